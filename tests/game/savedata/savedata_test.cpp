/*
 * Checks save slots: Data::Save writes exact JSON bytes to SavesDir/<language>/<n>.json, stamped
 * with a version and a SavedAt time; Load decodes a slot over an existing record; LoadSlotInfos
 * and SlotList list the slots and mark the damaged ones. The fixture fixes the clock through
 * SetClock, the zone through TZ and the language in the settings, so the written text is byte for
 * byte predictable. Further tests cover RFC 3339 time text, failed writes and hostile files in a
 * slot's place, the injectable slot check, range clamping, script keys, scolds, survivor
 * thresholds, and new-game data from data/initial.json.
 */
#include "game/savedata/savedata.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "game/settings/settings.h"
#include "lib/fs.h"
#include "platform/files.h"
#include "support/assets.h"

namespace fs = std::filesystem;
using namespace game::savedata;
using testsupport::LogCapture;
using testsupport::ScopedEnv;
using testsupport::MountedDir;

namespace {

// Builds the instant the fake clock returns, with the nanoseconds added to the whole seconds.
std::chrono::system_clock::time_point at(long long unixSeconds, long long nanos) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(unixSeconds) +
                                                                      std::chrono::nanoseconds(nanos)));
}

// 2026-12-15T07:21:50Z
constexpr long long kInstant = 1797319310;

// Plants files straight into the slot folder and bypasses Save, so a test can place bad or foreign
// content there.
void writeFile(const fs::path& p, const std::string& content) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SaveDataTest : public ::testing::Test {
 protected:
  // Slots live in a folder named after the chosen language, so Lang is set to "en". The clock is
  // fixed at kInstant plus 0.1234 s.
  void SetUp() override {
    game::settings::Current = game::settings::getDefaultSettings();
    game::settings::Current.Lang = "en";
    SetClock([] { return at(kInstant, 123400000); });
  }
  // Clearing the clock puts real time back for tests outside this fixture.
  void TearDown() override { SetClock(nullptr); }

  static Data sample() {
    Data d;
    d.Inventory = std::vector<Item>{{"ipod", true}, {"cup", false}};
    d.Survivors = std::vector<Survivor>{{"rin", true, 10, 3}, {"moko", false, 50, 0}};
    d.Progress = {"day", "1"};
    d.Chapter = "<one> & two";
    d.PlayerCharacter = "rin";
    d.Scolds["silent"] = 1;
    d.Scolds["early"] = 0;
    d.Backlog = std::vector<ScriptKey>{"main-0", "main-17"};
    d.EffectInQueue = {"taki", 25};
    return d;  // KnownCharacters absent
  }

  MountedDir dir;  // the working folder and the asset tree
  // POSIX zone names invert the sign, so "JST-9" is nine hours ahead of UTC and SavedAt shows
  // +09:00.
  ScopedEnv tz{"TZ", "JST-9"};
};

TEST_F(SaveDataTest, SavedSlotHasExactBytesAndRoundTrips) {
  Data d = sample();
  ASSERT_TRUE(d.Save(4));

  // Fields appear in a fixed order, the 0.1234 s fraction keeps only its significant digits, the
  // absent KnownCharacters is written as null, and the file ends with a newline.
  EXPECT_EQ(readFile("SavesDir/en/4.json"),
            "{\"Version\":\"0.0.1\",\"SavedAt\":\"2026-12-15T16:21:50.1234+09:00\","
            "\"Inventory\":[{\"ID\":\"ipod\",\"IsPresent\":true},{\"ID\":\"cup\",\"IsPresent\":false}],"
            "\"Survivors\":[{\"ID\":\"rin\",\"IsPresent\":true,\"Appeal\":10,\"Health\":3},"
            "{\"ID\":\"moko\",\"IsPresent\":false,\"Appeal\":50,\"Health\":0}],"
            "\"Progress\":{\"SceneName\":\"day\",\"SceneID\":\"1\"},"
            "\"Chapter\":\"\\u003cone\\u003e \\u0026 two\",\"PlayerCharacter\":\"rin\",\"KnownCharacters\":null,"
            "\"Scolds\":{\"early\":0,\"silent\":1},\"Backlog\":[\"main-0\",\"main-17\"],"
            "\"EffectInQueue\":{\"Target\":\"taki\",\"Appeal\":25}}\n");
  // The record itself is not stamped.
  EXPECT_EQ(d.Version, "");
  // Only the file carries Version and SavedAt; the Data passed to Save is left unchanged.
  EXPECT_TRUE(d.SavedAt.IsZero());

  Data back;
  // A stale list is set first, so the check below proves that a null in the file clears it.
  back.KnownCharacters = std::vector<std::string>{"stale"};
  ASSERT_TRUE(back.Load(4));
  Data want = d;
  want.Version = "0.0.1";
  // A Time is seconds, nanoseconds and offset in seconds: 9 * 3600 = 32400 for +09:00.
  want.SavedAt = {kInstant, 123400000, 9 * 3600};
  EXPECT_EQ(back.Version, want.Version);
  EXPECT_EQ(back.SavedAt, want.SavedAt);
  EXPECT_EQ(back.Inventory, want.Inventory);
  EXPECT_EQ(back.Survivors, want.Survivors);
  EXPECT_EQ(back.Progress, want.Progress);
  EXPECT_EQ(back.Chapter, want.Chapter);
  EXPECT_EQ(back.PlayerCharacter, want.PlayerCharacter);
  EXPECT_FALSE(back.KnownCharacters.has_value());  // null replaces the list
  EXPECT_EQ(back.Scolds, want.Scolds);
  EXPECT_EQ(back.Backlog, want.Backlog);
  EXPECT_EQ(back.EffectInQueue, want.EffectInQueue);
  // Saving what was loaded gives the same bytes.
  auto first = readFile("SavesDir/en/4.json");
  // Saving what was loaded gives identical bytes because the clock is fixed and decoding loses
  // nothing.
  ASSERT_TRUE(back.Save(4));
  EXPECT_EQ(readFile("SavesDir/en/4.json"), first);
}

// The fraction is trimmed to its significant digits: 500000000 ns gives ".5", 120000000 gives
// ".12", 1 gives ".000000001", and 0 gives none. A zero offset prints "Z". Parsing each text gives
// back an equal Time, offset included.
TEST_F(SaveDataTest, SavedAtFormat) {
  struct Case {
    const char* tz;
    long long nanos;
    const char* want;
  } cases[] = {
      {"UTC0", 0, "2026-12-15T07:21:50Z"},
      {"UTC0", 500000000, "2026-12-15T07:21:50.5Z"},
      {"UTC0", 1, "2026-12-15T07:21:50.000000001Z"},
      {"EST5", 120000000, "2026-12-15T02:21:50.12-05:00"},
      {"IST-5:30", 0, "2026-12-15T12:51:50+05:30"},
      {"XYZ+11", 0, "2026-12-14T20:21:50-11:00"},
  };
  for (const auto& c : cases) {
    ScopedEnv zone("TZ", c.tz);
    long long nanos = c.nanos;
    SetClock([nanos] { return at(kInstant, nanos); });
    Time t = Now();
    EXPECT_EQ(t.RFC3339(), c.want) << c.tz;
    auto parsed = Time::ParseRFC3339(c.want);
    ASSERT_TRUE(parsed) << c.want;
    EXPECT_EQ(*parsed, t) << c.want;
  }
  // The zero Time still formats as a full UTC timestamp with no fraction.
  EXPECT_EQ(Time{}.RFC3339(), "0001-01-01T00:00:00Z");
  // Rejected: a date alone, month 13, a day the month lacks, no zone, a dot with no digits, an
  // offset without its colon, and plain garbage.
  for (const char* bad : {"2026-12-15", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z", "2026-12-15T07:21:50",
                          "2026-12-15T07:21:50.Z", "2026-12-15T07:21:50+0900", "x"})
    EXPECT_FALSE(Time::ParseRFC3339(bad)) << bad;
}

// Whatever time zone the C library accepts (up to 24:59:59 either way, and
// offsets of whole seconds), a saved slot reads back with its instant. An
// offset RFC 3339 cannot hold is written as UTC.
TEST_F(SaveDataTest, EveryWrittenTimeReadsBack) {
  // An offset RFC 3339 cannot hold is written as UTC. That covers offsets of 24 hours or more,
  // such as XYZ-24 and XYZ+24:59:59, and offsets with seconds, such as XYZ-1:00:30. "+23:59" is
  // still written as an offset. In every case the instant read back is the same.
  struct Case {
    const char* tz;
    const char* want;
  } cases[] = {
      {"JST-9", "2026-12-15T16:21:50.5+09:00"},
      {"XYZ-23:59", "2026-12-16T07:20:50.5+23:59"},
      {"XYZ-24", "2026-12-15T07:21:50.5Z"},
      {"XYZ-24:30", "2026-12-15T07:21:50.5Z"},
      {"XYZ+24:59:59", "2026-12-15T07:21:50.5Z"},
      {"XYZ-1:00:30", "2026-12-15T07:21:50.5Z"},
      {"XYZ+0:00:01", "2026-12-15T07:21:50.5Z"},
  };
  SetClock([] { return at(kInstant, 500000000); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    ScopedEnv zone("TZ", c.tz);
    ASSERT_TRUE(sample().Save(1));
    EXPECT_NE(readFile("SavesDir/en/1.json").find(fmt::format("\"SavedAt\":\"{}\"", c.want)), std::string::npos)
        << readFile("SavesDir/en/1.json");
    // The slot list, not only Load, must read the instant back to the nanosecond.
    auto infos = LoadSlotInfos();
    ASSERT_TRUE(infos.contains(1));
    EXPECT_FALSE(infos.at(1).Damaged);
    EXPECT_EQ(infos.at(1).SavedAt.unixSeconds, kInstant);
    EXPECT_EQ(infos.at(1).SavedAt.nanos, 500000000);
  }
  // Slots written by earlier versions in such a zone still read.
  auto old = Time::ParseRFC3339("2026-12-16T07:51:50+24:30");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->unixSeconds, kInstant);
}

// The folder is made on the first save, with full owner access and no write access for group or
// others.
TEST_F(SaveDataTest, SaveCreatesMissingFolders) {
  ASSERT_FALSE(fs::exists("SavesDir"));
  ASSERT_TRUE(sample().Save(3));
  EXPECT_TRUE(fs::is_directory("SavesDir/en"));
  EXPECT_TRUE(fs::is_regular_file("SavesDir/en/3.json"));
  struct stat st {};
  ASSERT_EQ(::stat("SavesDir/en", &st), 0);
  EXPECT_EQ(st.st_mode & 0700, 0700);
  EXPECT_EQ(st.st_mode & 0022, 0);  // never wider than 0755
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("SavesDir/en"), fs::directory_iterator()), 1);
}

// Lowering RLIMIT_FSIZE to 100 bytes makes the kernel refuse writes past that size. SIGXFSZ is
// ignored so that the refused write fails with an error instead of ending the process.
TEST_F(SaveDataTest, FailedWriteKeepsThePreviousSave) {
  ASSERT_TRUE(sample().Save(3));
  auto before = readFile("SavesDir/en/3.json");
  // A full disk, as far as this process can tell: writes past 100 bytes fail.
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit small = oldLimit;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Data other = sample();
  other.Chapter = "changed";
  // The limit and the signal are restored before any assertion, so a failing check cannot leave
  // them in force.
  auto st = other.Save(3);
  ::setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldSignal);
  ASSERT_FALSE(st);
  // The error names the slot's own path, even though the bytes were going to a temporary file that
  // is gone afterwards.
  EXPECT_TRUE(st.error().Text().starts_with("write SavesDir/en/3.json: ")) << st.error().Text();
  EXPECT_EQ(readFile("SavesDir/en/3.json"), before);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("SavesDir/en"), fs::directory_iterator()), 1);
}

TEST_F(SaveDataTest, SlotFolderCannotBeCreated) {
  // A plain file named SavesDir stops the language folder being made. Load fails too, because it
  // also makes the folder.
  writeFile("SavesDir", "a file in the way");
  auto st = sample().Save(1);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "mkdir SavesDir/en: Not a directory");
  Data d;
  EXPECT_FALSE(d.Load(1));
}

// After the exhibition card the language is cleared until the next player
// picks one: quick-save keys then have no slot folder to use.
TEST_F(SaveDataTest, NoSlotsBeforeALanguageIsChosen) {
  // With no language there is no slot folder, so both Save and Load fail with the same text and
  // nothing is created. Lang is restored before the checks.
  game::settings::Current.Lang = "";
  auto saved = sample().Save(3);
  Data d = sample();
  auto loaded = d.Load(3);
  game::settings::Current.Lang = "en";
  for (const auto& st : {saved, loaded}) {
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().Text(), "no language chosen yet, so there are no slots");
  }
  EXPECT_FALSE(fs::exists("SavesDir"));
}

TEST_F(SaveDataTest, LoadMissingSlot) {
  Data d = sample();
  auto st = d.Load(7);
  ASSERT_FALSE(st);
  EXPECT_EQ(st.error().Text(), "open SavesDir/en/7.json: file does not exist");
  // The NotExist kind lets a caller tell an empty slot from a damaged one.
  EXPECT_TRUE(st.error().Is(util::ErrorKind::NotExist));
  EXPECT_TRUE(fs::is_directory("SavesDir/en"));  // the folder is made even for a load
}

// Load decodes on top of the record's current values. Absent keys keep their values, Scolds merge
// key by key, nested objects such as Progress merge field by field, lists are replaced whole with
// defaults for their missing fields, keys match without regard to case, and unknown keys are
// ignored.
TEST_F(SaveDataTest, LoadDecodesOverTheRecord) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(const Data&)> check;
  } cases[] = {
      {"missing keys keep their values", R"({"Chapter":"day2"})",
       [](const Data& d) {
         EXPECT_EQ(d.Chapter, "day2");
         EXPECT_EQ(d.PlayerCharacter, "rin");
         EXPECT_EQ(d.Inventory->size(), 2u);
         EXPECT_EQ(d.Scolds.at("silent"), 1);
       }},
      {"no Scolds key keeps the scolds", R"({"Version":"0.0.1"})",
       [](const Data& d) { EXPECT_EQ(d.Scolds, (Scolds{{{"early", 0}, {"silent", 1}}})); }},
      {"Scolds merge", R"({"Scolds":{"noisy":0,"silent":0}})",
       [](const Data& d) { EXPECT_EQ(d.Scolds, (Scolds{{{"early", 0}, {"noisy", 0}, {"silent", 0}}})); }},
      {"keys without regard to case", R"({"inventory":[{"id":"napkin","ispresent":true}],"PROGRESS":{"scenename":"night"}})",
       [](const Data& d) {
         EXPECT_EQ(*d.Inventory, (std::vector<Item>{{"napkin", true}}));
         EXPECT_EQ(d.Progress, (Progress{"night", "1"}));  // SceneID kept
       }},
      {"a list is replaced whole", R"({"Survivors":[{"ID":"chio"}]})",
       [](const Data& d) { EXPECT_EQ(*d.Survivors, (std::vector<Survivor>{{"chio", false, 0, 0}})); }},
      {"unknown keys ignored", R"({"Extra":[1,2],"Chapter":"c"})",
       [](const Data& d) { EXPECT_EQ(d.Chapter, "c"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("SavesDir/en/9.json", c.file);
    Data d = sample();
    ASSERT_TRUE(d.Load(9));
    c.check(d);
  }
}

// The cases are: cut-off JSON, a wrongly typed field, an unreadable SavedAt, and a top-level
// array. The record changes only when the whole file decodes, even though "Chapter" comes before
// each fault.
TEST_F(SaveDataTest, BadSlotFileLeavesTheRecordAlone) {
  for (const char* file : {"{\"Chapter\":\"x\",", "{\"Chapter\":\"x\",\"Survivors\":[{\"Appeal\":\"high\"}]}",
                           "{\"Chapter\":\"x\",\"SavedAt\":\"yesterday\"}", "[1]"}) {
    writeFile("SavesDir/en/9.json", file);
    Data d = sample();
    EXPECT_FALSE(d.Load(9)) << file;
    EXPECT_EQ(d.Chapter, "<one> & two") << file;
  }
}

// Listing returns an empty map without creating the folder. The map is keyed by slot number and
// reads only the current language's folder.
TEST_F(SaveDataTest, LoadSlotInfos) {
  {
    auto infos = LoadSlotInfos();
    EXPECT_TRUE(infos.empty());
    EXPECT_FALSE(fs::exists("SavesDir"));  // listing does not make the folder
  }
  Data d = sample();
  ASSERT_TRUE(d.Save(2));
  d.Progress = {"night", "1"};
  ASSERT_TRUE(d.Save(5));
  auto infos = LoadSlotInfos();
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos.at(2).Progress, (Progress{"day", "1"}));
  EXPECT_EQ(infos.at(5).Progress, (Progress{"night", "1"}));
  EXPECT_EQ(infos.at(5).Version, "0.0.1");
  EXPECT_EQ(infos.at(5).SavedAt, (Time{kInstant, 123400000, 9 * 3600}));
  EXPECT_EQ(infos.at(5).Survivors, sample().Survivors);
  // Another language does not see them.
  game::settings::Current.Lang = "ja";
  EXPECT_TRUE(LoadSlotInfos().empty());
}

// A file that is there but cannot be read or decoded shows as damaged, not
// as an empty slot, so that saving over it asks first.
TEST_F(SaveDataTest, CorruptSlotIsListedAsDamagedAndLogged) {
  ASSERT_TRUE(sample().Save(1));
  ASSERT_TRUE(sample().Save(4));
  writeFile("SavesDir/en/2.json", "{\"Version\":");
  writeFile("SavesDir/en/3.json", "{\"SavedAt\":12}");
  // A folder standing at the slot path cannot be opened as a file.
  fs::create_directories("SavesDir/en/5.json");  // unreadable
  LogCapture log;
  auto infos = LoadSlotInfos();
  std::vector<std::pair<int, bool>> listed;
  for (auto& [n, slot] : infos) listed.emplace_back(n, slot.Damaged);
  EXPECT_EQ(listed, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, true}, {4, false}, {5, true}}));
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Lines()[0].starts_with("damaged save slot SavesDir/en/2.json: ")) << log.Lines()[0];
  EXPECT_EQ(log.Lines()[1], "damaged save slot SavesDir/en/3.json: SavedAt: want a date and time, found 12");
  EXPECT_TRUE(log.Lines()[2].starts_with("damaged save slot SavesDir/en/5.json: ")) << log.Lines()[2];
}

// Whatever stands in place of a slot file, the slot list and a load return
// at once; the list shows the slot as damaged and the load leaves the record.
TEST_F(SaveDataTest, HostileSlotFiles) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"named pipe", [] { ASSERT_EQ(::mkfifo("SavesDir/en/2.json", 0644), 0); },
       "open SavesDir/en/2.json: not a regular file"},
      {"link to /dev/zero", [] { fs::create_symlink("/dev/zero", "SavesDir/en/2.json"); },
       "open SavesDir/en/2.json: not a regular file"},
      {"folder", [] { fs::create_directories("SavesDir/en/2.json"); },
       "open SavesDir/en/2.json: is a folder, not a file"},
      {"huge file",
       [] {
         writeFile("SavesDir/en/2.json", "{}");
         fs::resize_file("SavesDir/en/2.json", 1ull << 32);
       },
       "read SavesDir/en/2.json: larger than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("SavesDir");
    ASSERT_TRUE(sample().Save(1));
    c.plant();
    LogCapture log;
    auto infos = LoadSlotInfos();
    EXPECT_EQ(infos.size(), 2u);
    EXPECT_TRUE(infos.at(2).Damaged);
    EXPECT_TRUE(log.Contains(fmt::format("damaged save slot SavesDir/en/2.json: {}", c.error)));
    Data d = sample();
    auto st = d.Load(2);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().Text(), c.error);
    EXPECT_EQ(d.Chapter, sample().Chapter);
  }
}

// A slot that decodes but that the slot check refuses is damaged: listed so,
// with its save time, and its load leaves the record alone.
TEST_F(SaveDataTest, SlotFailingTheSlotCheckIsDamaged) {
  // The slot check runs on each decoded slot. A failure marks the slot damaged in the list and
  // makes Load fail; the hook is cleared at the end of the test.
  SetSlotCheck([](const Data& d) -> util::Status {
    if (d.Progress.SceneName == "gone") return util::Fail("no such scene: gone 1");
    return {};
  });
  Data d = sample();
  ASSERT_TRUE(d.Save(1));
  d.Progress = {"gone", "1"};
  d.Chapter = "gone";
  ASSERT_TRUE(d.Save(2));
  LogCapture log;
  auto infos = LoadSlotInfos();
  EXPECT_EQ(infos.size(), 2u);
  EXPECT_FALSE(infos.at(1).Damaged);
  EXPECT_TRUE(infos.at(2).Damaged);
  EXPECT_EQ(infos.at(2).SavedAt, (Time{kInstant, 123400000, 9 * 3600}));
  EXPECT_EQ(infos.at(2).Progress, Progress{});  // nothing of a damaged slot is shown but its time
  EXPECT_TRUE(log.Contains("damaged save slot SavesDir/en/2.json: no such scene: gone 1"));
  Data into = sample();
  auto st = into.Load(2);
  ASSERT_FALSE(st);
  // Load wraps the check's message as "corrupt slot file <path>: ".
  EXPECT_EQ(st.error().Text(), "corrupt slot file SavesDir/en/2.json: no such scene: gone 1");
  EXPECT_EQ(into.Chapter, sample().Chapter);
  EXPECT_EQ(into.Progress, sample().Progress);
  EXPECT_TRUE(into.Load(1));
  SetSlotCheck(nullptr);
}

// The check sees the file on its own: a key the file lacks cannot be made
// good by what the running game holds.
TEST_F(SaveDataTest, SlotCheckSeesTheFileAlone) {
  // sample() has an inventory, but the file does not, and the check sees only what the file
  // decodes to.
  SetSlotCheck([](const Data& d) -> util::Status {
    if (!d.Inventory || d.Inventory->empty()) return util::Fail("no inventory");
    return {};
  });
  writeFile("SavesDir/en/3.json", R"({"Chapter":"c","Progress":{"SceneName":"day","SceneID":"1"}})");
  Data d = sample();
  EXPECT_FALSE(d.Load(3));
  EXPECT_EQ(d.Chapter, sample().Chapter);
  EXPECT_TRUE(LoadSlotInfos().at(3).Damaged);
  SetSlotCheck(nullptr);
}

// The menu's list reads a few files per update: thirty slot files at the
// size limit never all decode in one update.
TEST_F(SaveDataTest, SlotListReadsLargeFilesAFewPerUpdate) {
  // Backlog is filled with "main-17" entries, 10 bytes each with their comma. room / 10 entries
  // add at most room - 1 bytes, keeping the file just under kSlotFileLimit. A 31st file is outside
  // the slot range and is never read.
  Data big = sample();
  big.Backlog.emplace();
  const std::size_t room = platform::kSlotFileLimit - Encode(big).size();
  big.Backlog->assign(room / std::string("\"main-17\",").size(), "main-17");
  const std::string text = Encode(big);
  ASSERT_LE(text.size(), platform::kSlotFileLimit);
  ASSERT_GT(text.size(), platform::kSlotFileLimit - 16);
  for (int n = 1; n <= kSlotCount; ++n) writeFile(fmt::format("SavesDir/en/{}.json", n), text);
  writeFile("SavesDir/en/31.json", text);  // no slot of the list

  SlotList list;
  // A new list has nothing pending. Reread starts a pass, and each ReadSome reads only as much as
  // one update's budget allows.
  EXPECT_TRUE(list.IsComplete());
  list.Reread();
  int updates = 0;
  while (!list.IsComplete()) {
    const std::size_t before = list.size();
    list.ReadSome();
    ++updates;
    // One file at the limit is over the budget: one file per update.
    EXPECT_EQ(list.size(), before + 1);
  }
  EXPECT_EQ(updates, kSlotCount);
  EXPECT_EQ(list.size(), static_cast<std::size_t>(kSlotCount));
  EXPECT_FALSE(list.at(30).Damaged);

  // Small files: the whole list in one update; a slot read again is read anew.
  fs::remove_all("SavesDir");
  ASSERT_TRUE(sample().Save(2));
  ASSERT_TRUE(sample().Save(29));
  list.Reread();
  EXPECT_FALSE(list.IsRead(2));
  list.ReadSome();
  EXPECT_TRUE(list.IsComplete());
  EXPECT_EQ(list.size(), 2u);
  fs::remove("SavesDir/en/2.json");
  list.Reread(2);
  EXPECT_FALSE(list.IsRead(2));
  EXPECT_TRUE(list.IsRead(29));
  EXPECT_EQ(list.Find(2), nullptr);  // not known until read
  list.ReadSome();
  EXPECT_TRUE(list.IsComplete());
  EXPECT_FALSE(list.contains(2));
  EXPECT_TRUE(list.contains(29));
}

// Sums of points from a slot (appeal plus a gift) stay inside int.
TEST_F(SaveDataTest, PointsAndScoldsAreHeldToTheirRanges) {
  // Decode clamps points to plus or minus kPointsLimit and scold counts to 0 or 1: 2147483647
  // gives 1 and -5 gives 0.
  struct Case {
    const char* file;
    int appeal, health, gift, scold;
  } cases[] = {
      {R"({"Survivors":[{"Appeal":2147483647,"Health":-2147483648}],"EffectInQueue":{"Appeal":2147483647},"Scolds":{"noisy":2147483647}})",
       kPointsLimit, -kPointsLimit, kPointsLimit, 1},
      {R"({"Survivors":[{"Appeal":-2147483648,"Health":2147483647}],"EffectInQueue":{"Appeal":-2147483648},"Scolds":{"noisy":-5}})",
       -kPointsLimit, kPointsLimit, -kPointsLimit, 0},
      {R"({"Survivors":[{"Appeal":49,"Health":3}],"EffectInQueue":{"Appeal":20},"Scolds":{"noisy":1}})", 49, 3, 20, 1},
  };
  for (const auto& c : cases) {
    Data d;
    ASSERT_TRUE(Decode(c.file, d)) << c.file;
    EXPECT_EQ((*d.Survivors)[0].Appeal, c.appeal) << c.file;
    EXPECT_EQ((*d.Survivors)[0].Health, c.health) << c.file;
    EXPECT_EQ(d.EffectInQueue.Appeal, c.gift) << c.file;
    EXPECT_EQ(d.Scolds.at("noisy"), c.scold) << c.file;
  }
}

// An older file keeps its nine-digit fraction and its -08:00 offset. Wall gives the clock fields
// in the saved offset, not in the test's TZ. A null Survivors reads as absent, while an empty
// Backlog is present but empty.
TEST_F(SaveDataTest, ReadsAnExistingPlayersSave) {
  writeFile("SavesDir/en/1.json",
            "{\"Version\":\"0.0.1\",\"SavedAt\":\"2024-03-02T21:04:05.987654321-08:00\",\"Inventory\":[{\"ID\":"
            "\"peanuts\",\"IsPresent\":false}],\"Survivors\":null,\"Progress\":{\"SceneName\":\"basic\",\"SceneID\":"
            "\"chapter1\"},\"Chapter\":\"chapter1\",\"PlayerCharacter\":\"rin\",\"KnownCharacters\":[\"rin\",\"debug\"],"
            "\"Scolds\":{\"noisy\":1},\"Backlog\":[],\"EffectInQueue\":{\"Target\":\"\",\"Appeal\":0}}\n");
  Data d;
  ASSERT_TRUE(d.Load(1));
  EXPECT_EQ(d.SavedAt.RFC3339(), "2024-03-02T21:04:05.987654321-08:00");
  auto wall = d.SavedAt.Wall();
  EXPECT_EQ((std::vector<int>{wall.year, wall.month, wall.day, wall.hour, wall.minute, wall.second}),
            (std::vector<int>{2024, 3, 2, 21, 4, 5}));
  EXPECT_FALSE(d.Survivors.has_value());
  EXPECT_EQ(d.Backlog, std::vector<ScriptKey>{});
  EXPECT_EQ(d.Scolds.at("noisy"), 1);
}

// New reads data/initial.json from the assets and leaves Version and SavedAt unset, as Save never
// put them there.
TEST_F(SaveDataTest, NewGameData) {
  dir.Text("data/initial.json", R"({"Inventory":[{"ID":"ipod","IsPresent":true}],"Survivors":[{"ID":"rin","IsPresent":true,"Appeal":10,"Health":5}],
    "Progress":{"SceneName":"basic","SceneID":"prologue"},"Chapter":"prologue","PlayerCharacter":"rin",
    "KnownCharacters":["rin","debug"],"Scolds":{},"Backlog":[]})");
  auto [d, st] = New();
  ASSERT_TRUE(st);
  EXPECT_EQ(d.Version, "");
  EXPECT_TRUE(d.SavedAt.IsZero());
  EXPECT_EQ(*d.Inventory, (std::vector<Item>{{"ipod", true}}));
  EXPECT_EQ(d.Progress, (Progress{"basic", "prologue"}));
  EXPECT_EQ(*d.KnownCharacters, (std::vector<std::string>{"rin", "debug"}));
}

TEST_F(SaveDataTest, NewGameDataErrors) {
  {
    auto [d, st] = New();
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().Text(),
              "failed to read initial resource data: open demo/data/initial.json: file does not exist");
  }
  // Filled as far as it went, and handed back with the error.
  dir.Text("data/initial.json", R"({"Chapter":"prologue","Inventory":5})");
  auto [d, st] = New();
  ASSERT_FALSE(st);
  EXPECT_TRUE(st.error().Text().starts_with("failed to unmarshal initial resource json: ")) << st.error().Text();
  EXPECT_EQ(d.Chapter, "prologue");
}

// The page is the text before the first dash. The index comes from the digits after it, so "3-4"
// gives 3 and "x" gives 0 with ok still true. Only a key without a dash is not ok.
TEST(ScriptKeyTest, Parse) {
  struct Case {
    const char* key;
    const char* page;
    int index;
    bool ok;
  } cases[] = {
      {"main-12", "main", 12, true}, {"main-0", "main", 0, true}, {"main-x", "main", 0, true},
      {"a-3-4", "a", 3, true},       {"main", "main", 0, false},
  };
  for (const auto& c : cases) {
    auto p = Parse(c.key);
    EXPECT_EQ(p.page, c.page) << c.key;
    EXPECT_EQ(p.index, c.index) << c.key;
    EXPECT_EQ(p.ok, c.ok) << c.key;
  }
  EXPECT_EQ(NewScriptKey("main", 17), "main-17");
}

// The first Add inserts 0 and the second raises the count to 1, where it stays.
TEST(ScoldsTest, AddThreeTimesStaysAtOne) {
  Scolds s;
  s.Add("noisy");
  EXPECT_EQ(s.at("noisy"), 0);
  s.Add("noisy");
  EXPECT_EQ(s.at("noisy"), 1);
  s.Add("noisy");
  EXPECT_EQ(s.at("noisy"), 1);
}

TEST(SurvivorTest, Thresholds) {
  // The survivor's own test and the one the day screen colours by agree at the edge.
  const std::pair<int, bool> cases[] = {{49, false}, {50, true}, {-50, false}, {kPointsLimit, true}};
  for (const auto& [appeal, full] : cases) {
    EXPECT_EQ((Survivor{"a", true, appeal, 1}.IsFull()), full) << appeal;
    EXPECT_EQ(IsFullAppeal(appeal), full) << appeal;
  }
  // A survivor is insane exactly when Health is 0.
  EXPECT_TRUE((Survivor{"a", true, 0, 0}.IsInsane()));
  EXPECT_FALSE((Survivor{"a", true, 0, 1}.IsInsane()));
}

}  // namespace

namespace {

// The new-game file that ships with the game decodes and holds a whole game.
TEST(ShippedNewGameData, Decodes) {
  // Reads the shipped data/initial.json, which holds eight items and the four survivors in this
  // order.
  auto [d, st] = New();
  ASSERT_TRUE(st) << st.error().Text();
  ASSERT_TRUE(d.Inventory);
  EXPECT_EQ(d.Inventory->size(), 8u);
  ASSERT_TRUE(d.Survivors);
  std::vector<std::string> ids;
  for (const auto& s : *d.Survivors) ids.push_back(s.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"rin", "moko", "chio", "taki"}));
  EXPECT_EQ(d.Progress, (Progress{"basic", "prologue"}));
  EXPECT_TRUE(d.SavedAt.IsZero());
  EXPECT_TRUE(d.Scolds.empty());
}

}  // namespace
