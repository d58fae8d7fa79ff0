#pragma once
// Whether a text stays inside the box it is drawn in: the text is drawn with
// the game's own drawing code on a screen that only records, and the glyph
// images it placed are compared with the box, in screen pixels.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/constant/constant.h"
#include "game/drawer/text.h"
#include "game/layout/screen/screen.h"

namespace testsupport {

// The resolutions every fit check lays its texts out at: all the game has.
// (The list's texts are literals, so each ends in a NUL.)
inline constexpr auto kFitResolutions = [] {
  std::array<const char*, game::constant::AllScreenSizes.size()> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = game::constant::AllScreenSizes[i].Text.data();
  return texts;
}();

// Loads a shipped language's catalogues and UI texts in place of the last
// one's, as the game does when the language changes.
::testing::AssertionResult LoadShippedLanguage(const std::string& lang);

// The smallest box around every image `draw` puts on the screen; all zero
// when it draws nothing.
game::layout::IntBox InkBox(const std::function<void(platform::Screen&)>& draw);
// A text as drawer::DrawText places it.
game::layout::IntBox TextInk(const platform::Face& face, std::string_view text, const game::drawer::TextPlacement& at);

// How far `ink` reaches out of `box`, in pixels, on its worst side; 0 when it
// fits (an empty ink box always fits).
int Overflow(const game::layout::IntBox& ink, const game::layout::IntBox& box);
// "12 px past the right edge" and the like, for failure messages.
std::string DescribeOverflow(const game::layout::IntBox& ink, const game::layout::IntBox& box);

}  // namespace testsupport
