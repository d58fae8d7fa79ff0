// The credits file: rows in file order, spacer rows, multi-line fields, and
// every way a file can be unusable; then the shipped credits of each language.
#include "game/util/staff.h"

#include <gtest/gtest.h>

#include "lib/fs.h"
#include "support/assets.h"
#include "support/support.h"

namespace {

TEST(StaffTest, LoadStaffs) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no staffs.csv
    std::vector<util::Staff> want;
    const char* wantError;
  } cases[] = {
      {"rows in file order", "# title,name\nDirection,The lead\n,\nTools,\"Two\nlines\"\n",
       {{"Direction", "The lead"}, {"", ""}, {"Tools", "Two\nlines"}}, nullptr},
      {"CRLF and blank lines", "Art,Desk\r\n\r\nMusic,Box\r\n", {{"Art", "Desk"}, {"Music", "Box"}}, nullptr},
      {"empty file", "", {}, nullptr},
      {"only comments", "# nothing yet\n", {}, nullptr},
      {"missing file", nullptr, {}, "failed to open staffs.csv: "},
      {"syntax error", "Art,Desk\nMusic,\"Box\n",
       {}, "failed to read staffs.csv: demo/scripts/prod/en/staffs.csv: csv line 2, column 7: quoted field never closed"},
      {"one field", "Art,Desk\n\nEngine\n",
       {}, "failed to read staffs.csv: demo/scripts/prod/en/staffs.csv: line 3: a credits row is a title and a name, got 1 field(s): [Engine]"},
      {"unquoted comma", "Translation,Japanese, Chinese\n",
       {}, "failed to read staffs.csv: demo/scripts/prod/en/staffs.csv: line 1: a credits row is a title and a name, got 3 field(s): [Translation Japanese  Chinese]"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto got = [&] {  // the tree goes before the checks
      testsupport::MountedDir dir;
      if (tc.file) dir.Text("scripts/prod/en/staffs.csv", tc.file);
      return util::LoadStaffs("en");
    }();
    if (tc.wantError) {
      ASSERT_FALSE(got);
      EXPECT_TRUE(got.error().Text().starts_with(tc.wantError)) << got.error().Text();
      EXPECT_NE(got.error().Cause(), nullptr);
      continue;
    }
    ASSERT_TRUE(got) << got.error().Text();
    EXPECT_EQ(*got, tc.want);
  }
}

// Every translation has the English rows: the same count, spacers in the
// same places, no empty title or name elsewhere.
TEST(StaffTest, ShippedCreditsMirrorTheEnglishRows) {
  auto en = util::LoadStaffs("en");
  ASSERT_TRUE(en) << en.error().Text();
  ASSERT_FALSE(en->empty());
  for (const char* lang : {"en", "ja", "zh-cn", "zh-tw"}) {
    SCOPED_TRACE(lang);
    auto got = util::LoadStaffs(lang);
    ASSERT_TRUE(got) << got.error().Text();
    ASSERT_EQ(got->size(), en->size());
    for (std::size_t i = 0; i < en->size(); ++i) {
      bool spacer = (*en)[i].Title.empty() && (*en)[i].Name.empty();
      EXPECT_EQ((*got)[i].Title.empty(), spacer) << "row " << i;
      EXPECT_EQ((*got)[i].Name.empty(), spacer) << "row " << i;
    }
  }
}

}  // namespace
