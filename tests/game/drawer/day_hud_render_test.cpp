// The footer, header and gift windows drawn into real pixels over the room's
// background: the additive header colours, the dim of the history window and
// the alarm digits of a confirmation. With YORIE_DAY_SHOTS set, the frames
// are saved there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "day_hud_fixture.h"
#include "game/drawer/day/footer.h"
#include "game/drawer/day/gift.h"
#include "game/drawer/day/header.h"
#include "game/util/animation.h"
#include "platform/headless/soft_screen.h"

namespace dayhud {
namespace {

namespace dd = game::drawer::day;

class RenderTest : public DayHudTest {
 protected:
  struct Parts {
    dd::Header header;
    dd::Footer footer;
    dd::Gift gift;
  };
  static Parts parts(const Day& d) {
    auto h = dd::NewHeader();
    auto f = dd::NewFooter();
    auto g = dd::NewGift();
    EXPECT_TRUE(h && f && g);
    Parts p{std::move(*h), std::move(*f), std::move(*g)};
    const InputSnapshot in = at();  // the cursor on the neutral place
    EXPECT_TRUE(p.header.Update(d, 1, testsupport::FrameOf(in)));
    EXPECT_TRUE(p.footer.Update(d, testsupport::FrameOf(in)));
    EXPECT_TRUE(p.gift.Update(d, testsupport::FrameOf(in)));
    return p;
  }
  static void room(platform::Screen& s) {
    s.Clear(Color::Black());
    auto bg = util::LoadImage("images/room/background.png");
    ASSERT_TRUE(bg);
    s.DrawImage(*bg, game::layout::Option());
  }
  static void save(platform::Screen& s, const std::string& name, const Res& r) {
    const char* shots = std::getenv("YORIE_DAY_SHOTS");
    if (!shots) return;
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(s.SavePNG(std::string(shots) + "/" + name + "-" + r.name + ".png"));
  }
  // Pixels in the rectangle whose red stands well above green and blue.
  static int reddish(platform::Screen& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = s.ReadPixel(x, y);
        if (platform::R(p) > 200 && platform::R(p) > platform::G(p) + 80 && platform::R(p) > platform::B(p) + 80) ++n;
      }
    return n;
  }
};

TEST_F(RenderTest, HeaderDialogueHistoryPopupAndConfirmation) {
  for (const Res& r : {k1280, k1920}) {
    resolution(r);
    const double s = r.w / 960.0;
    auto data = newData();
    (*data.Survivors)[1].Appeal = 52;
    (*data.Survivors)[0].Health = -2;
    data.KnownCharacters = std::vector<std::string>{"rin", "moko"};
    auto d = load("skit,3\nm,It is morning in the drawer.\nrin,\"Morning, everyone. Did anybody sleep at all with that "
                  "noise last night?\"\nmoko,Not a wink.\npick\nm,Give something to someone.\nlabel,3,other,other\n"
                  "m,Thanks.\n",
                  data);
    startDay(d);
    resolution(k1920);  // clicks and drags are played at 1920x1080
    clickTo(d, "Not a wink.");
    resolution(r);
    {
      auto p = parts(d);
      platform::headless::SoftScreen screen(r.w, r.h);
      room(screen);
      p.header.Draw(screen, d);
      p.footer.Draw(screen, d);
      save(screen, "dialogue", r);
      // Moko's appeal 52 and Rin's health -2 glow red in the header.
      EXPECT_GT(reddish(screen, 0, 0, r.w, static_cast<int>(60 * s)), 10) << r.name;
      d.Dialogue.IsHistoryOpen = true;
      p.footer.DrawBacklog(screen, d);
      save(screen, "history", r);
      d.Dialogue.IsHistoryOpen = false;
    }
    {
      auto open = d;
      open.Stage.IsOpen = true;
      auto p = parts(open);
      platform::headless::SoftScreen screen(r.w, r.h);
      screen.Clear(Color::RGBA8(40, 30, 30, 255));
      p.footer.Draw(screen, open);
      save(screen, "open", r);
    }
    resolution(k1920);
    clickTo(d, "Give something to someone.");
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Choosing);
    for (const char* item : {"peanuts", "cup"}) {
      resolution(r);
      auto p = parts(d);
      platform::headless::SoftScreen screen(r.w, r.h);
      room(screen);
      p.gift.DrawPopup(screen, d, item, 0);
      save(screen, std::string("popup-") + item, r);
    }
    resolution(k1920);
    step(d, 1, at(510, 630));
    step(d, 1, Press(510, 630));
    step(d, 3, Held(720, 528));
    step(d, 1, release(720, 528));
    ASSERT_EQ(d.PickStatus(), game::state::PickStage::Confirming);
    resolution(r);
    {
      auto p = parts(d);
      platform::headless::SoftScreen screen(r.w, r.h);
      room(screen);
      p.header.Draw(screen, d);
      p.footer.Draw(screen, d);
      p.gift.Draw(screen, d);
      save(screen, "confirm", r);
      // 52 + 25: the new appeal in the alarm colour on the sub line.
      EXPECT_GT(reddish(screen, 0, static_cast<int>(195 * s), r.w, static_cast<int>(215 * s)), 10) << r.name;
    }
  }
}

}  // namespace
}  // namespace dayhud
