/*
 * Tests the interface texts. LoadUIText(lang) reads section,key,text records from that language's
 * ui.csv into a shared table read by GetLocalizedText. ExpandText fills ${name} placeholders, and
 * AllLanguages lists the selectable languages. Because loads merge into the shared table, the
 * fixture resets it before and after each test.
 */
#include "game/util/uitext.h"


#include <gtest/gtest.h>

#include "game/constant/constant.h"
#include "lib/fs.h"
#include "support/assets.h"

namespace util {
namespace {

class UITextTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps entries from leaking between tests.
  void SetUp() override { ResetUIText(); }
  void TearDown() override { ResetUIText(); }
  void Write(const std::string& lang, const std::string& text) { dir_.Text("scripts/prod/" + lang + "/ui.csv", text); }
  testsupport::MountedDir dir_;
};

TEST_F(UITextTest, LooksUpBySectionAndKeyPerLanguage) {
  // Shown rules: comment and blank lines are skipped and CRLF is accepted. Quoted fields may span
  // lines, and fields past the third are ignored.
  Write("en",
        "# interface texts\n"
        "day,save,Save\r\n"
        "\n"
        "chapter,3,Chapter 3,\n"
        "confirm,head,\"Give ${item}\nto ${face}?\"\n"
        "title,start,Start\n"
        "title,start,New Game\n"
        "day,only-en,x\n");
  Write("ja", "day,save,セーブ\n");
  ASSERT_TRUE(LoadUIText("en"));
  EXPECT_EQ(GetLocalizedText("day", "save"), "Save");
  EXPECT_EQ(GetLocalizedText("chapter", "3"), "Chapter 3");  // the stray comma's field is ignored
  EXPECT_EQ(GetLocalizedText("confirm", "head"), "Give ${item}\nto ${face}?");
  EXPECT_EQ(GetLocalizedText("title", "start"), "New Game");  // the later record wins
  // An unknown section or key gives an empty string, not an error.
  EXPECT_EQ(GetLocalizedText("day", "nothing"), "");
  EXPECT_EQ(GetLocalizedText("nothing", "save"), "");
  // Loading Japanese over English only replaces the keys Japanese has.
  ASSERT_TRUE(LoadUIText("ja"));
  EXPECT_EQ(GetLocalizedText("day", "save"), "セーブ");
  EXPECT_EQ(GetLocalizedText("day", "only-en"), "x");  // never cleared, only replaced
}

TEST_F(UITextTest, MissingFileIsTheOpenError) {
  Write("en", "day,save,Save\n");
  auto st = LoadUIText("xx");
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "open demo/scripts/prod/xx/ui.csv: file does not exist");
  // Is(NotExist) lets a caller tell a missing file from a syntax error.
  EXPECT_TRUE(st.error().Is(ErrorKind::NotExist));
}

TEST_F(UITextTest, SyntaxErrorKeepsTheRecordsBeforeIt) {
  Write("en", "day,save,Save\nday,load,Lo\"ad\nday,quit,Quit\n");
  auto st = LoadUIText("en");
  ASSERT_FALSE(st);
  EXPECT_NE(st.error().Text().find("line 2"), std::string::npos) << st.error().Text();
  EXPECT_EQ(GetLocalizedText("day", "save"), "Save");
  EXPECT_EQ(GetLocalizedText("day", "quit"), "");
}

TEST_F(UITextTest, ShortRecordsDoNotBreakLoading) {
  // Records with fewer than three fields are skipped and loading goes on.
  Write("en", "lonely\nday,empty\nday,save,Save\n");
  ASSERT_TRUE(LoadUIText("en"));
  EXPECT_EQ(GetLocalizedText("day", "empty"), "");
  EXPECT_EQ(GetLocalizedText("day", "save"), "Save");
}

TEST(ExpandTextTest, Placeholders) {
  struct Case {
    std::string text;
    TextValues values;
    std::string want;
  };
  // Names match in any case, and a missing value expands to nothing. A $ not followed by { stays
  // as it is, so "$${a}" keeps the first $.
  const Case cases[] = {
      {"${date} ${scene}", {{"date", "1"}, {"scene", "Night"}}, "1 Night"},
      {"${date} ${scene}", {}, " "},
      {"${DATE}/${Date}", {{"date", "3"}}, "3/3"},
      {"Give ${item} to ${face}?", {{"ITEM", "a crumb"}, {"Face", "Tom"}}, "Give a crumb to Tom?"},
      {"${attribute}: ${original} → ${new} (${diff})",
       {{"attribute", "Appeal"}, {"original", "10"}, {"new", "35"}, {"diff", "+25"}},
       "Appeal: 10 → 35 (+25)"},
      {"$5 {x} $ {} $$", {{"x", "no"}}, "$5 {x} $ {} $$"},
      {"$${a}", {{"a", "1"}}, "$1"},
      {"${}", {}, ""},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    auto r = ExpandText(c.text, c.values);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(*r, c.want) << c.text;
  }
}

TEST(ExpandTextTest, UnterminatedPlaceholderIsAnError) {
  // A ${ with no closing brace is an error, even at the very end of the text.
  for (const char* text : {"${date", "a ${b} ${", "${"}) EXPECT_FALSE(ExpandText(text, {{"date", "1"}})) << text;
}

TEST(LanguagesTest, TableInLaunchMenuOrder) {
  const auto& l = game::constant::AllLanguages;
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].ID, "ja");
  EXPECT_EQ(l[0].LocalizedName, "日本語");
  EXPECT_EQ(l[1].ID, "en");
  EXPECT_EQ(l[1].LocalizedName, "English");
  EXPECT_EQ(l[2].ID, "zh-cn");
  EXPECT_EQ(l[2].LocalizedName, "简体中文");
  EXPECT_EQ(l[3].ID, "zh-tw");
  EXPECT_EQ(l[3].LocalizedName, "繁體中文");
}

TEST(ShippedUITextTest, EveryLanguageLoads) {
  // This test runs outside the fixture, so it resets the shared table itself.
  for (const auto& l : game::constant::AllLanguages) EXPECT_TRUE(LoadUIText(l.ID)) << l.ID;
  ResetUIText();
}

}  // namespace
}  // namespace util
