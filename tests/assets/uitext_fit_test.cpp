// Every UI text of every language, laid out with the real font and the
// screens' own layout into the box it is drawn in, at each resolution. A
// text that reaches out of its box is named with its language, key,
// resolution and how many pixels it spills.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/layout/day/layout.h"
#include "game/layout/night/night.h"
#include "game/layout/window/window.h"
#include "game/resource/resource.h"
#include "game/settings/settings.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"
#include "game/windowdrawer/menudrawer/menudrawer.h"
#include "support/fit.h"

namespace {

using game::drawer::TextPlacement;
using game::layout::IntBox;
using game::layout::Pixel;
using game::layout::Pixelf;
using platform::Align;

const std::vector<std::string> kLangs = {"en", "ja", "zh-cn", "zh-tw"};

// A box on the 960-unit grid in screen pixels, with every pixel it touches.
IntBox units(double l, double t, double r, double b) {
  auto at = [](double u) { return Pixelf(u).ToFloat64(); };
  return {static_cast<int>(std::floor(at(l))), static_cast<int>(std::floor(at(t))),
          static_cast<int>(std::ceil(at(r))), static_cast<int>(std::ceil(at(b)))};
}

double px(double u) { return Pixelf(u).ToFloat64(); }

const std::string& ui(const char* section, const std::string& key) { return util::GetLocalizedText(section, key); }

std::string expand(const std::string& text, const util::TextValues& values) {
  auto r = util::ExpandText(text, values);
  EXPECT_TRUE(r) << text;
  return r ? *r : text;
}

struct Placed {
  std::string key;   // what the text is: a ui key, or a key and what fills it
  std::string text;
  TextPlacement at;
  IntBox box;        // the room it has
};

// The texts of the menu window: page titles, the settings rows, what a slot
// row says on its top line, and the window's messages. Texts keep 9 units
// from the edge of the frame they sit in, as the slot rows' texts do.
void menuTexts(std::vector<Placed>& out) {
  for (const char* mode : {"save", "load", "settings"})
    out.push_back({fmt::format("day.{}", mode), ui("day", mode), {0, px(320), px(50)}, units(320, 40, 640, 69)});

  const auto rows = game::layout::MenuSlots();
  const auto settingsRows = game::layout::SettingsRows();
  const auto arrows = game::layout::SettingsArrowIcons();
  for (const auto& [row, label, choices] : game::settings::AllRowTexts()) {
    const int at = static_cast<int>(row) - 1;
    const auto& r = settingsRows[at];
    const double cy = Pixelf((r.Top + r.Bottom) / 2.0).ToFloat64();
    out.push_back({fmt::format("settings.{}", label), ui("settings", label),
                   {0, px(340), cy, platform::Color::White(), Align::Start, Align::Center},
                   units(340, r.Top, arrows[at].Left.Left - 4, r.Bottom)});
    // The choices sit in the dark readout between the arrows, 9 units in.
    std::vector<std::string> texts;
    for (const auto& k : choices) texts.push_back(ui("settings", k));
    const auto boxes = game::layout::SettingsOptions(row, texts);
    const auto readout = game::layout::SettingsReadout(row);
    for (std::size_t i = 0; i < texts.size(); ++i)
      out.push_back({"settings." + choices[i], texts[i],
                     {0, double(boxes[i].Left), double(boxes[i].Cy()), platform::Color::White(), Align::Start,
                      Align::Center},
                     units(readout.Left + 9, readout.Top, readout.Right - 9, readout.Bottom)});
  }
  // Auto-advance's mark, right-aligned above the day's skip icon.
  out.push_back({"day.auto", ui("day", "auto"),
                 {0, px(938), px(454), platform::Color::White(), Align::End, Align::Center}, units(860, 440, 950, 468)});

  // A slot's top line: its number on the left, what it holds right-aligned.
  const auto& b = rows[0];
  const IntBox room = units(b.Left + 9 + 36, b.Top, b.Right - 9, b.Top + 28);
  const TextPlacement right{0, px(b.Right - 9), px(b.Top + 9), platform::Color::White(), Align::End};
  const std::vector<std::pair<std::string, game::savedata::Progress>> progress = {
      {"menu.scene_day", {"day", "30"}},          {"menu.scene_night", {"night", "30"}},
      {"menu.scene_zzz", {"zzz", "30"}},          {"menu.scene_demoend", {"demoend", ""}},
      {"menu.story_prologue", {"basic", "prologue"}}, {"menu.story_chapter1", {"basic", "chapter1"}}};
  for (const auto& [key, p] : progress)
    out.push_back({"menu.progress_format with " + key, game::menudrawer::Menu::formatMessageFromProgress(p), right,
                   room});
  out.push_back({"menu.damaged", ui("menu", "damaged"), right, room});
  for (const char* key : {"load_failed", "save_failed", "settings_failed"})
    out.push_back({fmt::format("menu.{}", key), ui("menu", key),
                   {0, px(480), px(430), platform::Color::White(), Align::Center, Align::Center},
                   units(320, 400, 640, 460)});
}

// Confirmation dialogs, the day's gift confirmation and its result.
void dialogTexts(std::vector<Placed>& out) {
  const TextPlacement head{1, px(480), px(190), platform::Color::White(), Align::Center, Align::Center};
  const IntBox headRoom = units(220, 140, 740, 240);
  const auto buttons = game::layout::ConfirmOptions();
  auto answers = [&](const std::string& prefix) {
    for (const auto& [option, b] : buttons)
      out.push_back({"confirm." + prefix + option, ui("confirm", prefix + option),
                     {1, Pixelf((b.Left + b.Right) / 2.0).ToFloat64(), Pixelf((b.Top + b.Bottom) / 2.0).ToFloat64(),
                      platform::Color::White(), Align::Center, Align::Center},
                     units(b.Left, b.Top, b.Right, b.Bottom)});
  };
  for (const char* id : {"exit-title", "exit", "newgame", "overwrite-save", "overwrite-load", "save-demo"}) {
    out.push_back({fmt::format("confirm.{}_head", id), ui("confirm", std::string(id) + "_head"), head, headRoom});
    answers(std::string(id) + "_");
  }
  answers("");

  // The gift windows (560 x 200 at y 130, 560 x 100 at y 178), with every
  // item and every survivor's name.
  for (const auto& [itemID, item] : game::resource::AllItems)
    for (const auto& [faceID, face] : game::resource::AllFaces) {
      const util::TextValues v = {{"item", item.Name}, {"face", face.Name}};
      const std::string with = " with " + itemID + " and " + faceID;
      out.push_back({"confirm.head" + with, expand(ui("confirm", "head"), v),
                     {1, px(480), px(170), platform::Color::White(), Align::Center}, units(220, 140, 740, 195)});
      out.push_back({"result.msg" + with, expand(ui("result", "msg"), v),
                     {1, px(480), px(228), platform::Color::White(), Align::Center, Align::Center},
                     units(220, 188, 740, 268)});
    }
  out.push_back({"confirm.sub", expand(ui("confirm", "sub"), {{"attribute", ui("day", "appeal")}, {"original", "100"},
                                                              {"new", "125"}, {"diff", "+25"}}),
                 {1, px(480), px(200), platform::Color::White(), Align::Center}, units(220, 195, 740, 240)});
}

// The day's header and footer, the night's intro card and game over.
void sceneTexts(std::vector<Placed>& out) {
  // The chapter and the date share the header's left end with nothing up to
  // the survivors' blocks, which start at 240 units with four survivors.
  for (const char* ch : {"prologue", "1", "2", "3", "epilogue"})
    out.push_back({fmt::format("chapter.{}", ch), ui("chapter", ch),
                   {0, px(22), px(18), platform::Color::White(), Align::Start, Align::Center}, units(22, 6, 240, 30)});
  for (const auto& [nav, b] : game::layout::HeaderNavs())
    out.push_back({"day." + nav, ui("day", nav),
                   {0, px(b.Left), px(b.Cy()), platform::Color::White(), Align::Start, Align::Center},
                   units(b.Left, b.Top, b.Right, b.Bottom)});
  for (const auto& icon : game::layout::FooterIcons())
    out.push_back({"day." + icon.Name, ui("day", icon.Name),
                   {0, double(Pixel(icon.Box.Left).ToInt() - Pixel(8).ToInt()), double(Pixel(icon.Box.Cy()).ToInt()),
                    platform::Color::White(), Align::End, Align::Center},
                   units(700, icon.Box.Top, icon.Box.Left, icon.Box.Bottom)});

  // The intro card's top bar is 120 units high; its buttons are their boxes.
  out.push_back({"menu.progress_format with menu.scene_night",
                 expand(ui("menu", "progress_format"), {{"date", "30"}, {"scene", ui("menu", "scene_night")}}),
                 {1, px(480), px(60), platform::Color::White(), Align::Center, Align::Center}, units(20, 0, 940, 120)});
  for (const auto& [nav, b] : game::layout::night::IntroNavs())
    out.push_back({"day." + nav + " on the night's card", ui("day", nav),
                   {1, Pixelf((b.Left + b.Right) / 2.0).ToFloat64(), Pixelf((b.Top + b.Bottom) / 2.0).ToFloat64(),
                    platform::Color::White(), Align::Center, Align::Center},
                   units(b.Left, b.Top, b.Right, b.Bottom)});
  out.push_back({"night.click_to_start", ui("night", "click_to_start"),
                 {1, px(game::layout::night::kIntroPromptX), px(game::layout::night::kIntroPromptY),
                  platform::Color::White(), Align::Center, Align::Center},
                 units(20, 0, 940, 120)});
  // The retry button's blob is 150 x 50 at (405, 380).
  out.push_back({"gameover.retry", ui("gameover", "retry"),
                 {2, px(480), px(405), platform::Color::White(), Align::Center, Align::Center},
                 units(405, 380, 555, 430)});
}

// Texts on a screen of their own keep 20 units from its edges; the first
// intro caption stands in the picture's calm left half.
void screenTexts(std::vector<Placed>& out) {
  const auto& lang = game::settings::Current.Lang;
  const IntBox screen = units(20, 20, 940, 520);
  const TextPlacement centred{2, px(480), px(270), platform::Color::White(), Align::Center, Align::Center};
  out.push_back({"preface.msg", ui("preface", "msg"), centred, screen});
  auto caption = [&](const char* key) { return util::fontutil::WrapText(ui("intro", key), 56, lang); };
  out.push_back({"intro.frame0", caption("frame0"),
                 {1, px(240), game::layout::kNightGrid.ToScreen(90), platform::Color::White(), Align::Center,
                  Align::Center},
                 units(0, 20, 480, 520)});
  out.push_back({"intro.frame1", caption("frame1"),
                 {1, px(480), game::layout::kNightGrid.ToScreen(155), platform::Color::White(), Align::Center,
                  Align::Center},
                 screen});
  for (const char* key : {"msg", "click_to_restart"})
    out.push_back({fmt::format("demoend.{}", key), ui("demoend", key),
                   {1, px(480), px(270), platform::Color::White(), Align::Center, Align::Center}, screen});
  out.push_back({"notice.logfile", ui("notice", "logfile"), {0, px(6), px(6)}, units(6, 6, 954, 534)});
}

TEST(UITextFit, EveryTextStaysInItsBox) {
  const auto saved = game::settings::Current;
  for (const auto& lang : kLangs) {
    game::settings::Current.Lang = lang;
    ASSERT_TRUE(testsupport::LoadShippedLanguage(lang));
    const auto face = util::fontutil::LoadFont();
    for (const char* res : testsupport::kFitResolutions) {
      game::settings::Current.Resolution = res;
      game::settings::Current.WindowedResolution = res;
      std::vector<Placed> texts;
      menuTexts(texts);
      dialogTexts(texts);
      sceneTexts(texts);
      screenTexts(texts);
      for (const auto& t : texts) {
        EXPECT_FALSE(t.text.empty()) << lang << " " << t.key << " is empty";
        const IntBox ink = testsupport::TextInk(face, t.text, t.at);
        if (testsupport::Overflow(ink, t.box) > 0)
          ADD_FAILURE() << lang << " " << t.key << " at " << res << ": \"" << t.text << "\" "
                        << testsupport::DescribeOverflow(ink, t.box);
      }
    }
  }
  util::ResetUIText();
  game::resource::Reset();
  game::settings::Current = saved;
}

// The helper itself: a text drawn past a box's edge is caught by the pixel.
TEST(UITextFit, OverflowCountsThePixelsPastEachEdge) {
  const auto saved = game::settings::Current;
  game::settings::Current.Lang = "en";
  game::settings::Current.Resolution = "1920x1080";
  const auto face = util::fontutil::LoadFont();
  const IntBox ink = testsupport::TextInk(face, "MMMM", {0, 100, 50});
  ASSERT_GT(ink.Right, ink.Left);
  EXPECT_EQ(testsupport::Overflow(ink, ink), 0);
  EXPECT_EQ(testsupport::Overflow(ink, {ink.Left, ink.Top, ink.Right - 7, ink.Bottom}), 7);
  EXPECT_EQ(testsupport::DescribeOverflow(ink, {ink.Left + 3, ink.Top, ink.Right, ink.Bottom - 2}),
            "3 px past the left edge, 2 px past the bottom edge");
  EXPECT_EQ(testsupport::Overflow({}, {0, 0, 1, 1}), 0);
  game::settings::Current = saved;
}

}  // namespace
