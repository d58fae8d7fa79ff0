/*
 * Checks the CSV reader against a table of dialect cases, then the reader's line tracking, its
 * owned-text constructor, row formatting, and the helpers that open data and script files. Each
 * table case reads records one at a time until the end or the first error, then compares the
 * records and the error text together. The file tests use a mounted scratch directory whose files
 * SetUp writes before each test. Because SetUp writes them, OpenDataCSV and OpenScriptFile resolve
 * names inside that directory.
 */
#include "lib/csv.h"

#include <gtest/gtest.h>

#include "lib/fs.h"
#include "support/assets.h"

namespace lib {
namespace {

// One dialect case: the records come before any error, so a case can pass some good records and
// then fail.
struct DialectCase {
  const char* name;
  std::string input;
  std::vector<Record> want;
  std::string error;  // when set, the error text after the records in `want`
};

// ctest lists a case by its name, not by its bytes.
void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.name; }

class DialectTest : public ::testing::TestWithParam<DialectCase> {};

// Drives Read until it reports an error or the end, collecting each record in order.
TEST_P(DialectTest, ReadsRecords) {
  const DialectCase& c = GetParam();
  CSVReader r(c.input);
  std::vector<Record> got;
  std::string err;
  // Read has three outcomes: no value is an error, a value holding nothing is the end, and a value
  // holding a record is data.
  while (true) {
    auto rec = r.Read();
    if (!rec) {
      err = rec.error().Text();
      break;
    }
    // The end of input ends the loop without an error, so `err` stays empty.
    if (!*rec) break;
    got.push_back(**rec);
  }
  EXPECT_EQ(got, c.want);
  EXPECT_EQ(err, c.error);
  // After the end or an error the reader stays at the end.
  auto again = r.Read();
  ASSERT_TRUE(again.has_value());
  EXPECT_FALSE(again->has_value());
}

const DialectCase kDialect[] = {
    {"Empty", "", {}, ""},
    {"OneField", "a", {{"a"}}, ""},
    {"Fields", "a,b,c\n", {{"a", "b", "c"}}, ""},
    {"VariableCounts", "a\nb,c,d\ne,f\n", {{"a"}, {"b", "c", "d"}, {"e", "f"}}, ""},
    {"EmptyFields", ",,,\n", {{"", "", "", ""}}, ""},
    {"TrailingComma", "a,\n", {{"a", ""}}, ""},
    {"TrailingCommaAtEnd", "a,", {{"a", ""}}, ""},
    {"SpacesKept", " a , b \n", {{" a ", " b "}}, ""},
    {"CRLF", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}, ""},
    {"CRAtEnd", "a,b\r", {{"a", "b"}}, ""},
    {"LoneCRIsData", "a\rb,c\n", {{"a\rb", "c"}}, ""},
    {"EmptyLinesSkipped", "\n\na\n\r\n\nb\n\n", {{"a"}, {"b"}}, ""},
    {"Comment", "#x,y\na\n# z\n", {{"a"}}, ""},
    {"CommentAtEndNoNewline", "a\n#end", {{"a"}}, ""},
    {"HashAfterSpaceIsData", " #x,y\n", {{" #x", "y"}}, ""},
    {"HashInsideField", "a#b,#c\n", {{"a#b", "#c"}}, ""},
    {"Quoted", "\"a,b\",c\n", {{"a,b", "c"}}, ""},
    {"QuotedEmpty", "\"\",x\n", {{"", "x"}}, ""},
    {"DoubledQuote", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}, ""},
    {"QuotedLineBreak", "center,\"one\ntwo\"\nnext\n", {{"center", "one\ntwo"}, {"next"}}, ""},
    {"QuotedCRLFBecomesLF", "\"one\r\ntwo\"\r\n", {{"one\ntwo"}}, ""},
    {"QuotedLoneCRKept", "\"a\rb\"", {{"a\rb"}}, ""},
    {"QuotedHashLineIsData", "\"a\n#b\"\n", {{"a\n#b"}}, ""},
    {"QuotedEmptyLineKept", "\"a\n\nb\"\n", {{"a\n\nb"}}, ""},
    {"QuotedAtEnd", "a,\"b\"", {{"a", "b"}}, ""},
    {"QuotedThenCRAtEnd", "\"b\"\r", {{"b"}}, ""},
    {"Utf8", "ゆ,\"り,え\"\n", {{"ゆ", "り,え"}}, ""},
    {"BareQuote", "a,b\"c\n", {}, "csv line 1, column 4: quote in an unquoted field"},
    {"QuoteAfterSpace", "a\n \"b\"\n", {{"a"}}, "csv line 2, column 2: quote in an unquoted field"},
    {"TextAfterQuote", "\"ab\"c,d\n", {}, "csv line 1, column 5: text after a closing quote"},
    {"SpaceAfterQuote", "x,\"ab\" \n", {}, "csv line 1, column 7: text after a closing quote"},
    {"TextAfterMultilineQuote", "\"a\nbc\"d\n", {}, "csv line 2, column 4: text after a closing quote"},
    {"Unterminated", "a\nb,\"cd\nef\n", {{"a"}}, "csv line 2, column 3: quoted field never closed"},
    {"ColumnCountsCharacters", "ゆり,え\"\n", {}, "csv line 1, column 5: quote in an unquoted field"},
    {"LineCountsCommentsAndBlanks", "#c\n\nok\nx\"\n", {{"ok"}}, "csv line 4, column 2: quote in an unquoted field"},
};

// Each test is named by the case's name, so every name must be unique and contain only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Csv, DialectTest, ::testing::ValuesIn(kDialect),
                         [](const auto& info) { return std::string(info.param.name); });

// The reported line is where a record starts, even when its quoted field spans lines.
TEST(CsvReader, RecordLineIsWhereTheRecordBegan) {
  CSVReader r("#c\na\n\"b\nc\",d\ne\n");
  std::vector<int> lines;
  while (true) {
    auto rec = r.Read();
    ASSERT_TRUE(rec.has_value());
    if (!*rec) break;
    lines.push_back(r.RecordLine());
  }
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 5}));
}

// The string is a temporary that ends with the statement, so the later reads work only because the
// reader keeps its own text.
TEST(CsvReader, FromStringOwnsItsText) {
  CSVReader r = CSVReader::FromString(std::string("x,y\n"));
  auto all = r.ReadAll();
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(*all, (std::vector<Record>{{"x", "y"}}));
}

// Fields are joined by single spaces, so an empty field shows as two spaces in a row.
TEST(CsvFormat, RowPrintsInSquareBrackets) {
  EXPECT_EQ(FormatRow({}), "[]");
  EXPECT_EQ(FormatRow({"a"}), "[a]");
  EXPECT_EQ(FormatRow({"test_ignore", "1", "x"}), "[test_ignore 1 x]");
  EXPECT_EQ(FormatRow({"a", "", "c"}), "[a  c]");
}

class CsvFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Text("data/musics.csv", "directory,id\nbgm,a\n");
    // The header `"x"y` has text after a closing quote, so reading the header fails.
    dir_.Text("data/badheader.csv", "\"x\"y\nbgm,a\n");
    dir_.Text("scripts/prod/en/items.json", "{\"items\":[]}");
  }
  testsupport::MountedDir dir_;
};

// With true, the header record is read and dropped. With false, it comes back as the first of two
// records.
TEST_F(CsvFilesTest, OpenDataCSVSkipsTheHeader) {
  auto r = OpenDataCSV("musics.csv", true);
  ASSERT_TRUE(r.has_value()) << r.error().Text();
  auto all = r->ReadAll();
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(*all, (std::vector<Record>{{"bgm", "a"}}));

  auto noHeader = OpenDataCSV("musics.csv", false);
  ASSERT_TRUE(noHeader.has_value());
  EXPECT_EQ(noHeader->ReadAll()->size(), 2u);
}

TEST_F(CsvFilesTest, HeaderErrorIsReturned) {
  auto r = OpenDataCSV("badheader.csv", true);
  ASSERT_FALSE(r.has_value());
  // The parse error is prefixed with the file's full path under demo/.
  EXPECT_EQ(r.error().Text(), "demo/data/badheader.csv: csv line 1, column 4: text after a closing quote");
}

TEST_F(CsvFilesTest, MissingFileIsNotExist) {
  auto r = OpenDataCSV("nope.csv", false);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Text(), "open demo/data/nope.csv: file does not exist");
  // The error's kind lets callers test for a missing file without matching its text.
  EXPECT_TRUE(r.error().Is(util::ErrorKind::NotExist));
}

// Script files live under scripts/prod/<language>/, so a language folder that was never written
// gives a not-exist error.
TEST_F(CsvFilesTest, OpenScriptFileReadsTheLanguageFolder) {
  EXPECT_EQ(ScriptPath("day1.csv", "zh-tw"), "scripts/prod/zh-tw/day1.csv");
  auto r = OpenScriptFile("items.json", "en");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, "{\"items\":[]}");
  auto missing = OpenScriptFile("items.json", "ja");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().Text(), "open demo/scripts/prod/ja/items.json: file does not exist");
}

}  // namespace
}  // namespace lib
