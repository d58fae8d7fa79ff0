// The intro's captions follow the story's reveal rule at their own pace:
// from 20 updates after the picture shows, a letter every 2 updates in
// English and 4 otherwise, spaces and line breaks free; once whole, a caption
// stays whole.
#include "game/state/intro/intro.h"

#include <gtest/gtest.h>

#include "game/settings/settings.h"
#include "game/util/reveal.h"
#include "game/util/uitext.h"
#include "platform/input.h"
#include "support/input.h"
#include "support/support.h"

namespace {

TEST(IntroStateTest, CaptionRevealNeverShrinks) {
  platform::InputSnapshot in;
  testsupport::ScratchDir dir;  // no save slots: the intro cannot be skipped
  struct Case {
    const char* lang;
    int startAt;     // update on which the reveal starts (with no letter)
    int perLetter;   // updates per letter
    int completeAt;  // update on which the caption is whole
  } cases[] = {
      // "I only closed my eyes\nfor a minute.": 35 letters, 7 of them free;
      // after 28 due letters the free ones make it whole.
      {"en", 30, 2, 30 + 28 * 2},
      // "ほんの少しだけ、\n目を閉じただけだった。": 20 letters, the line break free.
      {"ja", 30, 4, 30 + 19 * 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    game::settings::Current.Lang = c.lang;
    util::ResetUIText();
    ASSERT_TRUE(util::LoadUIText(c.lang));
    auto whole = util::WrapForReveal(util::GetLocalizedText("intro", "frame0"));
    ASSERT_FALSE(whole.empty());
    game::state::Intro s;
    std::string last;
    for (int update = 1; update < 240; ++update) {
      ASSERT_TRUE(s.Update(testsupport::FrameOf(in)));
      if (update == 1) {
        EXPECT_EQ(s.TicksPerLetter(), c.perLetter);
      }
      ASSERT_EQ(s.FrameTick.phase, 0);
      if (update <= c.startAt) {
        ASSERT_EQ(s.ShownMsg, "") << update;
        continue;
      }
      if (update < c.startAt + c.perLetter) {
        EXPECT_EQ(s.ShownMsg, "") << update;
      }
      if (update == c.startAt + c.perLetter) {
        EXPECT_EQ(util::RevealLetters(s.ShownMsg, 99).Letters, 1);
      }
      ASSERT_EQ(s.ShownMsg.compare(0, last.size(), last), 0) << "shrank on update " << update;
      ASSERT_EQ(s.ShouldMessageFullyShown, update >= c.completeAt) << update;
      if (update >= c.completeAt) {
        ASSERT_EQ(s.ShownMsg, whole) << update;
      }
      last = s.ShownMsg;
    }
  }
  util::ResetUIText();
}

}  // namespace
