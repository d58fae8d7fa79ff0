/*
 * Tests the debug switches read from the DEBUG and HIDE_CURSOR environment variables, and the
 * debug keys for loading, saving and skipping a scene. ScopedEnv sets a variable for its scope.
 */
#include "game/util/debug.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "support/input.h"
#include "support/support.h"

using platform::Key;

namespace {
using testsupport::Keys;
}  // namespace

TEST(Debug, ModeFromTheVariable) {
  struct Case {
    const char* value;
    bool debug, print;
  };
  // The match is exact: "True" and "yes" leave both off, while "noprint" turns on debug mode
  // without printing.
  for (Case c : {Case{"1", true, true}, Case{"TRUE", true, true}, Case{"true", true, true},
                 Case{"noprint", true, false}, Case{"yes", false, false}, Case{"True", false, false},
                 Case{nullptr, false, false}}) {
    testsupport::ScopedEnv env("DEBUG", c.value);
    EXPECT_EQ(util::IsDebug(), c.debug) << (c.value ? c.value : "unset");
    EXPECT_EQ(util::IsDebugPrint(), c.print) << (c.value ? c.value : "unset");
  }
}

TEST(Debug, CursorHiddenOnlyInDebugMode) {
  // HIDE_CURSOR=1 hides the cursor only while DEBUG is on, and HIDE_CURSOR=0 shows it again.
  testsupport::ScopedEnv hide("HIDE_CURSOR", "1");
  {
    testsupport::ScopedEnv env("DEBUG", nullptr);
    EXPECT_FALSE(util::IsCursorHidden());
  }
  testsupport::ScopedEnv env("DEBUG", "1");
  EXPECT_TRUE(util::IsCursorHidden());
  testsupport::ScopedEnv show("HIDE_CURSOR", "0");
  EXPECT_FALSE(util::IsCursorHidden());
}

TEST(Debug, KeysCountOnTheUpdateTheyGoDown) {
  struct Case {
    const char* name;
    const char* debug;
    platform::InputSnapshot in;
    int load, save;
    bool skip;
  };
  // F1 to F4 load slots 1 to 4 and F5 to F8 save slots 1 to 4. A key counts only on the update it
  // goes down (count 1). With F2 and F3 both down, slot 2 is chosen. Slot 0 in the table means
  // none found.
  const std::vector<Case> cases = {
      {"F2 and F3 load slot 2", "1", Keys({{Key::F2, 1}, {Key::F3, 1}}), 2, 0, false},
      {"held F1 does not load", "1", Keys({{Key::F1, 2}, {Key::F4, 1}}), 4, 0, false},
      {"F5 saves slot 1", "noprint", Keys({{Key::F5, 1}}), 0, 1, false},
      {"held F5 saves once", "1", Keys({{Key::F5, 2}}), 0, 0, false},
      {"F8 saves slot 4", "1", Keys({{Key::F8, 1}}), 0, 4, false},
      {"Q skips", "1", Keys({{Key::Q, 1}}), 0, 0, true},
      {"held Q does not", "1", Keys({{Key::Q, 3}}), 0, 0, false},
      {"no debug mode", "yes", Keys({{Key::F1, 1}, {Key::F5, 1}, {Key::Q, 1}}), 0, 0, false},
  };
  for (const auto& c : cases) {
    testsupport::ScopedEnv env("DEBUG", c.debug);
    auto l = util::DebugLoad(c.in);
    auto s = util::DebugSave(c.in);
    EXPECT_EQ(l.found ? l.slot : 0, c.load) << c.name;
    EXPECT_EQ(s.found ? s.slot : 0, c.save) << c.name;
    EXPECT_EQ(util::DebugSkipToNextScene(c.in), c.skip) << c.name;
  }
}

TEST(Debug, PrintHoldsOnlyThePointerLine) {
  util::DebugPrint p;
  p.Lines = {"old", "lines"};
  // Update replaces all lines with one holding the pointer's x and y.
  p.Update(testsupport::At(640, 7));
  EXPECT_EQ(p.Lines, (std::vector<std::string>{"640 7"}));
}
