/*
 * Checks the per-language resource tables against small catalogue files written into a mounted
 * folder. Each test writes the catalogues and the shared data/musics.csv, calls Load, and reads
 * the results back through the getters, the All* tables and the script catalogues. The fixture
 * calls Reset before and after each test, so the global tables start unloaded and nothing carries
 * over. Failing loads are checked for their wrapped messages and for keeping the last whole set.
 * Separate tests cover Item::GetQuote, the day calendar of Time, and loading every shipped
 * language folder.
 */
#include "game/resource/resource.h"

#include <map>

#include <gtest/gtest.h>

#include "game/script/catalogs.h"
#include "lib/fs.h"
#include "support/assets.h"

namespace resource = game::resource;

namespace {

using Files = std::map<std::string, std::string>;

// One language's catalogues; `name` tags the texts so tests can tell languages apart.
Files catalogues(const std::string& name) {
  // Each file packs in the edge cases the parsers must handle: an empty name, a repeated key, a
  // signed "+226", a '#' comment row, a quoted comma, a quoted line break followed by a CRLF row
  // end, and JSON keys in mixed case beside an unknown key.
  return {
      {"speakers.csv", "id,name,red,green,blue\nm,,255,255,255\nrin," + name + "Rin,236,128,128\n"},
      {"faces.csv", "ID,Name,R,G,B,Left,Top,Right,Bottom\n"
                    "rin," + name + "Rin,236,128,128,-1,-1,-1,-1\n"
                    "moko,Moko,160,200,132,330,+226,390,302\n"
                    "moko,Moko2,1,2,3,4,5,6,7\n"},
      {"candidates.csv", "id,name\n# a comment row\nyes," + name + "Yes\nwhy,\"Why, though?\"\n"},
      {"scolds.csv", "reason,quote,extra field ignored\nsilent,\"" + name + "Say\nsomething.\"\r\nnoisy,Hush.\n"},
      {"items.json", R"({"ITEMS":[{"Id":"cup","NAME":")" + name +
                         R"(Cup","position":{"left":1,"Top":-2,"right":3,"bottom":4},"description":"A cup.",
                         "unknown":true,"quotes":[[{"speaker":"rin","statement":"Hi"}],[]]},
                         {"id":"peanuts","effect":{"appeal":25}}]})"},
  };
}

// Shared by every language, keyed by directory and id; the night row leaves loop_begins_at empty
// and the jingle row gives -1.
const char* kMusics =
    "directory,id,name,loop_begins_at,loop_ends_at\n"
    "bgm,day,Day,33.391,202.435\n"
    "bgm,night,Night,,30.000\n"
    "fx,jingle,Jingle,0,-1\n";

class ResourceTest : public ::testing::Test {
 protected:
  // Reset comes first so that IsLoaded is false when a test begins, whatever an earlier test left
  // behind.
  void SetUp() override {
    resource::Reset();
    writeLang("en", catalogues("en"));
    dir.Text("data/musics.csv", kMusics);
  }
  void TearDown() override { resource::Reset(); }

  // Writing one file again overwrites only that file, which is how the failure tests break a
  // single catalogue and keep the others good.
  void writeLang(const std::string& lang, const Files& files) {
    for (const auto& [name, content] : files) dir.Text("scripts/prod/" + lang + "/" + name, content);
  }

  testsupport::MountedDir dir;
};

TEST_F(ResourceTest, LoadFillsEveryTable) {
  EXPECT_FALSE(resource::IsLoaded());
  ASSERT_TRUE(resource::Load("en"));
  EXPECT_TRUE(resource::IsLoaded());

  EXPECT_EQ(resource::AllSpeakers.size(), 2u);
  EXPECT_EQ(resource::GetSpeaker("m").Name, "");
  // Only three channels are in the file; the alpha of 255 is filled in.
  EXPECT_EQ(resource::GetSpeaker("rin").Color, (resource::RGBA{236, 128, 128, 255}));
  EXPECT_EQ(resource::GetSpeaker("rin").Name, "enRin");

  const auto& rin = resource::GetFace("rin");
  EXPECT_EQ(rin.Position, (resource::Box{-1, -1, -1, -1}));
  EXPECT_EQ(rin.Color, (resource::RGBA{236, 128, 128, 255}));
  // A later row with the same key replaces the earlier one.
  EXPECT_EQ(resource::GetFace("moko").Name, "Moko2");
  // The earlier moko row, with its "+226", parses without error before the later row replaces it.
  EXPECT_EQ(resource::GetFace("moko").Position, (resource::Box{4, 5, 6, 7}));

  // The '#' comment row is skipped, so only yes and why count.
  EXPECT_EQ(resource::AllCandidates.size(), 2u);
  EXPECT_EQ(resource::GetCandidate("why").Name, "Why, though?");

  // The quoted line break stays in the quote, and the CRLF ending the row does not.
  EXPECT_EQ(resource::GetScold("silent").Quote, "enSay\nsomething.");
  EXPECT_EQ(resource::GetScold("noisy").Reason, "noisy");

  // "ITEMS", "NAME" and "Top" match their fields without regard to case, and "unknown" is ignored.
  const auto& cup = resource::GetItem("cup");
  EXPECT_EQ(cup.Name, "enCup");
  EXPECT_EQ(cup.Position, (resource::Box{1, -2, 3, 4}));
  EXPECT_EQ(cup.Description, "A cup.");
  // The second quote is an empty list, and it is still kept as an entry.
  ASSERT_EQ(cup.Quotes.size(), 2u);
  EXPECT_EQ(cup.Quotes[0], (resource::ItemQuote{{"rin", "Hi"}}));
  EXPECT_EQ(cup.Effect.Appeal, 0);  // no "effect"
  EXPECT_EQ(resource::GetItem("peanuts").Effect.Appeal, 25);

  auto day = resource::Music("bgm", "day");
  EXPECT_EQ(day.Name, "Day");
  // An exact float comparison holds because the file text and the literal parse to the same float.
  EXPECT_EQ(day.LoopBeginsAt, 33.391f);
  EXPECT_EQ(day.LoopEndsAt, 202.435f);
  auto night = resource::Music("bgm", "night");
  // An empty loop field reads as -1, the same value the jingle row writes out as "-1".
  EXPECT_EQ(night.LoopBeginsAt, -1.0f);
  EXPECT_EQ(night.LoopEndsAt, 30.0f);
  EXPECT_EQ(resource::Music("fx", "jingle").LoopEndsAt, -1.0f);

  // Missing keys give empty records.
  EXPECT_EQ(resource::Music("bgm", "none").ID, "");
  EXPECT_EQ(resource::Music("bgm", "none").LoopEndsAt, 0.0f);
  EXPECT_EQ(resource::GetScold("early").Quote, "");
  EXPECT_TRUE(resource::GetItem("none").Quotes.empty());
  EXPECT_EQ(resource::GetFace("none").Name, "");

  // Scripts are checked against these tables.
  const auto& c = game::script::CurrentCatalogs();
  EXPECT_TRUE(c.HasSpeaker("rin"));
  EXPECT_TRUE(c.HasFace("moko"));
  EXPECT_TRUE(c.HasCandidate("why"));
  EXPECT_FALSE(c.HasCandidate("no"));
  EXPECT_EQ(c.SpeakerIDs(), (std::vector<std::string>{"m", "rin"}));
}

// Each error starts with "failed to load <table> resource: " and keeps its cause. Texts are
// compared by prefix because the cause may say more.
TEST_F(ResourceTest, FailuresAreWrappedByStep) {
  struct Case {
    const char* file;
    std::string content;
    std::string want;
  } cases[] = {
      {"speakers.csv", "", ""},  // removed below: missing file
      {"speakers.csv", "id,name,red,green,blue\nrin,Rin,1,2,x\n",
       "failed to load speaker resource: invalid colour channel: \"x\""},
      {"items.json", "{\"items\":[", "failed to load item resource: invalid JSON: the text ends early"},
      {"items.json", "{\"items\":[}", "failed to load item resource: invalid JSON at line 1, column 11"},
      {"items.json", R"({"items":[{"id":"cup","position":{"left":"far"}}]})",
       "failed to load item resource: items[0].position.left: want a whole number, found \"far\""},
      {"faces.csv", "ID,Name,R,G,B,Left,Top,Right,Bottom\nrin,Rin,256,0,0,1,1,1,1\n",
       "failed to load face resource: colour channel out of range (0 to 255): \"256\""},
      {"faces.csv", "ID,Name,R,G,B,Left,Top,Right,Bottom\nrin,Rin,-1,0,0,1,1,1,1\n",
       "failed to load face resource: invalid colour channel: \"-1\""},
      {"faces.csv", "ID,Name,R,G,B,Left,Top,Right,Bottom\nrin,Rin,1,0,0,1,1,1.5,1\n",
       "failed to load face resource: invalid whole number: \"1.5\""},
      {"candidates.csv", "id,name\nyes,Yes\nno\n",
       "failed to load candidate resource: demo/scripts/prod/en/candidates.csv: line 3: want 2 fields, got 1: [no]"},
      {"scolds.csv", "reason,quote\nsilent,\"unclosed\n", "failed to load scold resource: demo/scripts/prod/en/scolds.csv: csv line 2, column 8: quoted field never closed"},
  };
  // The first case has no content to write; instead it removes speakers.csv, and its empty want is
  // replaced by the file-not-found text below.
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + (": " + c.content));
    // Every case starts from a reset state and a full English set, so exactly one file is broken
    // at a time.
    resource::Reset();
    writeLang("en", catalogues("en"));
    if (first) {
      dir.Remove("scripts/prod/en/speakers.csv");
      first = false;
    } else {
      writeLang("en", {{c.file, c.content}});
    }
    auto st = resource::Load("en");
    ASSERT_FALSE(st);
    std::string want = c.want.empty()
                           ? "failed to load speaker resource: open demo/scripts/prod/en/speakers.csv: file does not exist"
                           : c.want;
    EXPECT_TRUE(st.error().Text().starts_with(want)) << st.error().Text();
    ASSERT_TRUE(st.error().Cause());
    // The loads here start from a reset state, so a failure leaves nothing loaded.
    EXPECT_FALSE(resource::IsLoaded());
  }

  // The music table's own messages.
  for (auto [content, want] : std::vector<std::pair<std::string, std::string>>{
           {"h\nbgm,day,Day,3O,1\n", "failed to load music resource: invalid number of seconds: \"3O\""},
           {"h\nbgm,day,Day, 3,1\n", "failed to load music resource: invalid number of seconds: \" 3\""},
           {"h\nbgm,day,Day,1,1e99\n", "failed to load music resource: number of seconds out of range: \"1e99\""},
           {"h\nbgm,day,Day,1\n", "failed to load music resource: demo/data/musics.csv: line 2: want 5 fields, got 4: [bgm day Day 1]"},
       }) {
    writeLang("en", catalogues("en"));
    dir.Text("data/musics.csv", content);
    auto st = resource::Load("en");
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().Text(), want);
  }
}

// A load replaces every table or none: a catalogue that fails, whichever it
// is and however far it was read, leaves the last language's set whole.
TEST_F(ResourceTest, AFailedLoadKeepsTheWholeLastSet) {
  ASSERT_TRUE(resource::Load("en"));
  // Reads one value from each table, all of them set by the English load above.
  auto expectEnglish = [] {
    EXPECT_EQ(resource::GetSpeaker("rin").Name, "enRin");
    EXPECT_EQ(resource::GetItem("cup").Name, "enCup");
    EXPECT_EQ(resource::AllFaces.size(), 2u);
    EXPECT_EQ(resource::GetFace("rin").Name, "enRin");
    EXPECT_EQ(resource::GetCandidate("yes").Name, "enYes");
    EXPECT_EQ(resource::GetScold("silent").Quote, "enSay\nsomething.");
    EXPECT_EQ(resource::Music("bgm", "day").Name, "Day");
  };
  // Each file broken on its last row, after good ones; data/musics.csv is
  // shared by every language and read after all but the scolds.
  const std::pair<const char*, const char*> broken[] = {
      {"scripts/prod/ja/speakers.csv", "id,name,red,green,blue\nyorie,Yorie,1,2,3\nbad,Bad,1,2\n"},
      {"scripts/prod/ja/items.json", R"({"items":[{"id":"stamp"},{"id":7}]})"},
      {"scripts/prod/ja/faces.csv",
       "ID,Name,R,G,B,Left,Top,Right,Bottom\ntaki,Taki,1,2,3,4,5,6,7\nchio,Chio,1,2,300,4,5,6,7\n"},
      {"scripts/prod/ja/candidates.csv", "id,name\nno,No\nlone\n"},
      {"data/musics.csv", "directory,id,name,loop_begins_at,loop_ends_at\nbgm,day,Dawn,1,2\nbgm,x,X,a,1\n"},
      {"scripts/prod/ja/scolds.csv", "reason,quote\nloud,Loud.\n\"open\n"},
  };
  // For each case the whole ja set is written and then one file is broken on its last row.
  // musics.csv is written back to kMusics after each case because every language reads it, and a
  // broken copy would fail the later cases and the zh load.
  for (const auto& [path, content] : broken) {
    SCOPED_TRACE(path);
    writeLang("ja", catalogues("ja"));
    dir.Text(path, content);
    ASSERT_FALSE(resource::Load("ja"));
    EXPECT_TRUE(resource::IsLoaded());
    expectEnglish();
    dir.Text("data/musics.csv", kMusics);
  }

  // A whole load of another language replaces everything.
  writeLang("zh", catalogues("zh"));
  // A clean load of a third language replaces every table, showing that the kept English set was
  // not stuck.
  ASSERT_TRUE(resource::Load("zh"));
  EXPECT_EQ(resource::GetSpeaker("rin").Name, "zhRin");
  EXPECT_EQ(resource::GetFace("rin").Name, "zhRin");
  EXPECT_EQ(resource::GetCandidate("yes").Name, "zhYes");
}

// GetQuote returns the first quote whose speakers are all among the survivors, or an empty quote
// if none qualifies. For {moko}, the first quote needs rin and the second also needs taki, so the
// result is empty. The order of the survivors does not matter.
TEST(ItemTest, GetQuote) {
  resource::Item item;
  item.Quotes = {{{"rin", "a"}}, {{"moko", "b"}, {"taki", "c"}}};
  struct Case {
    std::vector<std::string> survivors;
    resource::ItemQuote want;
  } cases[] = {
      {{"moko", "taki"}, {{"moko", "b"}, {"taki", "c"}}},
      {{"moko"}, {}},
      {{"taki", "rin", "moko"}, {{"rin", "a"}}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(item.GetQuote(c.survivors), c.want);
  // An empty quote at index 1 needs no speaker, so for {moko, taki} it is chosen ahead of the
  // quote at index 2.
  item.Quotes.insert(item.Quotes.begin() + 1, resource::ItemQuote{});
  EXPECT_EQ(item.GetQuote({"moko", "taki"}), resource::ItemQuote{});  // an empty set qualifies at once
}

// The day id maps to midnight UTC of a calendar date. Id 1 is the first date listed, each further
// id adds one day (31 is thirty days on), and 0 is the day before.
TEST(TimeTest, CalendarOfDays) {
  using namespace std::chrono;
  util::TickCounter zero;
  struct Case {
    int id;
    sys_days want;
  } cases[] = {
      {1, year{2008} / October / 4},
      {2, year{2008} / October / 5},
      {31, year{2008} / November / 3},
      {0, year{2008} / October / 3},
  };
  for (const auto& c : cases) EXPECT_EQ(resource::Time(c.id, "day", zero), sys_seconds{c.want}) << c.id;
}

// Reads the real scripts/prod tree rather than the fixture's files, and treats every entry in it
// as a language. The reset before each load makes each one start unloaded, and the last reset
// leaves nothing loaded for later tests.
TEST(ShippedCatalogues, EveryLanguageLoads) {
  auto langs = lib::ReadDir("scripts/prod");
  ASSERT_TRUE(langs);
  for (const auto& entry : *langs) {
    const std::string& lang = entry.name;
    resource::Reset();
    auto st = resource::Load(lang);
    EXPECT_TRUE(st) << lang << ": " << st.error().Text();
  }
  resource::Reset();
}

}  // namespace
