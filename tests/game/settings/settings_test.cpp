/*
 * Tests the settings module through its one global, settings::Current: Load reads settings.json
 * from the working directory into it, while Save and Change write it back using the same text that
 * Encode produces. Each test first sets Current and works inside a testsupport::ScratchDir, so
 * every test starts from a known value and the relative path "settings.json" belongs to that test
 * alone. Decode and the six-key reader check that the extra comfort keys stay readable by older
 * readers, and Width, Height and Change cover window sizing and the settings page rows.
 */
#include "game/settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "base/json.h"
#include "platform/app.h"
#include "platform/files.h"
#include "support/support.h"

namespace settings = game::settings;

namespace {
void writeFile(const std::string& path, const std::string& content) {
  // Binary mode writes the content byte for byte, and an empty content leaves an empty file.
  std::ofstream(path, std::ios::binary) << content;
}
// Dereferences the result without checking it, so it is only used on files a test has just
// written.
std::string readFile(const std::string& path) { return *platform::ReadWholeFile(path, platform::kSettingsFileLimit); }
}  // namespace

TEST(Settings, MissingFileGivesDefaultsAndWritesNothing) {
  testsupport::ScratchDir dir;
  // Current is emptied first, so the defaults checked below can only come from Load.
  settings::Current = {};
  ASSERT_TRUE(settings::Load());
  EXPECT_TRUE(settings::Current.Fullscreen);
  EXPECT_EQ(settings::Current.Lang, "ja");
  EXPECT_EQ(settings::Current.FXVolume, 5);
  EXPECT_EQ(settings::Current.MusicVolume, 5);
  EXPECT_EQ(settings::Current.Resolution, "");
  EXPECT_EQ(settings::Current.WindowedResolution, "");
  EXPECT_FALSE(std::filesystem::exists("settings.json"));
}

TEST(Settings, SaveWritesTheExactFormat) {
  testsupport::ScratchDir dir;
  settings::Current = {false, "en", 3, 10, "1280x720", "1280x720"};
  ASSERT_TRUE(settings::Save());
  // Two-space indent, keys in a fixed order, and no newline after the closing brace.
  EXPECT_EQ(readFile("settings.json"),
            "{\n  \"Fullscreen\": false,\n  \"Lang\": \"en\",\n  \"FXVolume\": 3,\n  \"MusicVolume\": 10,\n"
            "  \"Resolution\": \"1280x720\",\n  \"WindowedResolution\": \"1280x720\"\n}");
  // Only settings.json remains, so whatever Save writes on the way is gone once it returns.
  for (auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().filename(), "settings.json");  // no temporary file left
}

TEST(Settings, LoadMatchesKeysWithoutCaseAndKeepsZeroForMissingKeys) {
  testsupport::ScratchDir dir;
  writeFile("settings.json", R"({"fullscreen": true, "LANG": "zh-tw", "unknown": 1, "musicvolume": 7})");
  // Current starts from the defaults, yet FXVolume ends at 0: keys absent from the file take zero
  // values, not the defaults and not what was there before.
  settings::Current = settings::getDefaultSettings();
  ASSERT_TRUE(settings::Load());
  EXPECT_TRUE(settings::Current.Fullscreen);
  EXPECT_EQ(settings::Current.Lang, "zh-tw");
  EXPECT_EQ(settings::Current.MusicVolume, 7);
  EXPECT_EQ(settings::Current.FXVolume, 0);  // missing: zero, not the default 5
  EXPECT_EQ(settings::Current.WindowedResolution, "");
}

// The error names the file and what is wrong with it; the player reads it in main.log.
TEST(Settings, InvalidFileFailsToLoad) {
  struct Case {
    const char* content;
    const char* text;
  } cases[] = {
      {"{", "failed to load the settings file settings.json: invalid JSON: the text ends early"},
      {"[1,2]", "failed to load the settings file settings.json: want an object, found a list"},
      {R"({"Fullscreen": "yes"})", "failed to load the settings file settings.json: Fullscreen: want true or false, found \"yes\""},
      {R"({"FXVolume": 5.5})", "failed to load the settings file settings.json: FXVolume: want a whole number, found 5.5"},
      {"", "failed to load the settings file settings.json: invalid JSON: the text ends early"},
  };
  for (const auto& c : cases) {
    testsupport::ScratchDir dir;
    writeFile("settings.json", c.content);
    auto st = settings::Load();
    ASSERT_FALSE(st) << c.content;
    EXPECT_EQ(st.error().Text(), c.text);
  }
}

// Whatever stands in place of the file, Load returns at once with an error.
TEST(Settings, HostileFileFailsToLoadAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* text;
  };
  // Each plant puts something other than a small regular file at the path: a pipe whose open could
  // block, a link to an endless device, a folder, and a sparse 4 GiB file over the 65536-byte
  // limit.
  const std::vector<Case> cases = {
      {"named pipe", [] { ASSERT_EQ(::mkfifo("settings.json", 0644), 0); },
       "failed to load the settings file settings.json: open settings.json: not a regular file"},
      {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "settings.json"); },
       "failed to load the settings file settings.json: open settings.json: not a regular file"},
      {"folder", [] { std::filesystem::create_directory("settings.json"); },
       "failed to load the settings file settings.json: open settings.json: is a folder, not a file"},
      {"huge file",
       [] {
         writeFile("settings.json", "{}");
         std::filesystem::resize_file("settings.json", 1ull << 32);
       },
       "failed to load the settings file settings.json: read settings.json: larger than 65536 bytes"},
  };
  for (const auto& c : cases) {
    testsupport::ScratchDir dir;
    // An ASSERT failing inside a plant lambda returns only from the lambda, so Load still runs and
    // the case fails on its own checks.
    c.plant();
    auto st = settings::Load();
    ASSERT_FALSE(st) << c.name;
    EXPECT_EQ(st.error().Text(), c.text);
  }
}

// Values the game cannot use are held to what it can, so a hand-edited file
// never ends the game or overflows the settings page's arithmetic.
TEST(Settings, LoadHoldsLanguageAndVolumesToUsableValues) {
  struct Case {
    const char* json;
    const char* lang;
    int music, fx;
  } cases[] = {
      {R"({"Lang": "fr", "MusicVolume": 3, "FXVolume": 4})", "ja", 3, 4},
      {R"({"Lang": "", "MusicVolume": 10, "FXVolume": 0})", "ja", 10, 0},
      {R"({"MusicVolume": 2})", "ja", 2, 0},
      {R"({"Lang": "zh-cn", "MusicVolume": 2147483647, "FXVolume": -5})", "zh-cn", 10, 0},
      {R"({"Lang": "EN", "MusicVolume": 11, "FXVolume": 9})", "ja", 10, 9},
  };
  for (const auto& c : cases) {
    testsupport::ScratchDir dir;
    writeFile("settings.json", c.json);
    ASSERT_TRUE(settings::Load()) << c.json;
    EXPECT_EQ(settings::Current.Lang, c.lang) << c.json;
    EXPECT_EQ(settings::Current.MusicVolume, c.music) << c.json;
    EXPECT_EQ(settings::Current.FXVolume, c.fx) << c.json;
  }
}

TEST(Settings, RoundTrip) {
  testsupport::ScratchDir dir;
  settings::Settings s{true, "zh-cn", 0, 4, "2560x1440", "1920x1080"};
  settings::Current = s;
  ASSERT_TRUE(settings::Save());
  // Emptying Current between Save and Load means equality proves that every field came back from
  // the file.
  settings::Current = {};
  ASSERT_TRUE(settings::Load());
  EXPECT_EQ(settings::Current, s);
}

// A reader that knows only the six keys every settings file has (any case,
// other keys ignored), as another program that reads our files would.
settings::Settings readSixKeys(std::string_view text) {
  using util::JsonValue;
  settings::Settings s;
  auto root = util::ParseJson(text);
  EXPECT_TRUE(root);
  // A parse failure is already reported above; the default-constructed settings are returned so
  // the caller's comparison fails without crashing.
  if (!root) return s;
  util::JsonDecoder dec;
  // Keys the table does not list are skipped, which is how the comfort keys go unseen.
  dec.Object(*root, {
      {"Fullscreen", [&](const JsonValue& v) { dec.Bool(v, s.Fullscreen); }},
      {"Lang", [&](const JsonValue& v) { dec.String(v, s.Lang); }},
      {"FXVolume", [&](const JsonValue& v) { dec.Int(v, s.FXVolume); }},
      {"MusicVolume", [&](const JsonValue& v) { dec.Int(v, s.MusicVolume); }},
      {"Resolution", [&](const JsonValue& v) { dec.String(v, s.Resolution); }},
      {"WindowedResolution", [&](const JsonValue& v) { dec.String(v, s.WindowedResolution); }},
  });
  EXPECT_TRUE(dec.Result());
  return s;
}

// Text speed and auto-advance follow the six keys, only when set: the six
// keys' text is the same, a six-key reader reads the same six values, and
// ours reads the comforts back.
TEST(Settings, ComfortsAreExtraKeysAfterTheOthers) {
  using Speed = settings::TextSpeed;
  struct Case {
    Speed speed;
    bool autoAdvance;
    const char* extra;  // what follows the six keys
  } cases[] = {
      {Speed::Normal, false, ""},
      {Speed::Slow, false, ",\n  \"TextSpeed\": \"slow\""},
      {Speed::Fast, true, ",\n  \"TextSpeed\": \"fast\",\n  \"AutoAdvance\": true"},
      {Speed::Normal, true, ",\n  \"AutoAdvance\": true"},
  };
  // Any six-key file carries these values; the cases vary only the two comforts on top.
  const settings::Settings six{false, "zh-tw", 3, 7, "1280x720", "1280x720"};
  std::string sixText = settings::Encode(six);
  // Dropping the last two characters, the "\n}", leaves the text ending just after the last
  // six-key value, so each case's extra keys can be appended before the brace is put back.
  sixText.resize(sixText.size() - 2);  // without "\n}"
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    settings::Settings s = six;
    // Normal speed and auto-advance off are written as nothing, so a file with both looks exactly
    // like a six-key file.
    s.TextSpeed = c.speed;
    s.AutoAdvance = c.autoAdvance;
    const std::string text = settings::Encode(s);
    EXPECT_EQ(text, sixText + c.extra + "\n}");
    // The comforts change nothing that a six-key reader sees.
    EXPECT_EQ(readSixKeys(text), six);
    settings::Settings back;
    ASSERT_TRUE(settings::Decode(text, back));
    EXPECT_EQ(back, s);
  }
}

// A file without the comforts' keys (every file written before them) reads
// as the scenes' own pace with auto-advance off, whatever was set before;
// a speed this version does not know reads the same way.
TEST(Settings, MissingOrUnknownComfortsReadAsDefaults) {
  // The three files leave the comfort keys out, give an unknown "warp", or give "NORMAL" under
  // lowercase keys. Since Current is set to Fast and on before each Load, reading back Normal and
  // off proves that Load resets them.
  for (const char* json : {R"({"Lang": "en", "MusicVolume": 4})", R"({"Lang": "en", "TextSpeed": "warp"})",
                           R"({"Lang": "en", "textspeed": "NORMAL", "autoadvance": false})"}) {
    testsupport::ScratchDir dir;
    writeFile("settings.json", json);
    settings::Current.TextSpeed = settings::TextSpeed::Fast;
    settings::Current.AutoAdvance = true;
    ASSERT_TRUE(settings::Load()) << json;
    EXPECT_EQ(settings::Current.TextSpeed, settings::TextSpeed::Normal) << json;
    EXPECT_FALSE(settings::Current.AutoAdvance) << json;
  }
  testsupport::ScratchDir dir;
  // Key case is ignored here too, and "slow" and true are read back as set.
  writeFile("settings.json", R"({"TEXTSPEED": "slow", "autoAdvance": true})");
  ASSERT_TRUE(settings::Load());
  EXPECT_EQ(settings::Current.TextSpeed, settings::TextSpeed::Slow);
  EXPECT_TRUE(settings::Current.AutoAdvance);
}

TEST(Settings, ResolutionSizes) {
  struct Case {
    const char* r;
    int w, h;
  };
  for (Case c : {Case{"1280x720", 1280, 720}, Case{"1920x1080", 1920, 1080}, Case{"2560x1440", 2560, 1440},
                 Case{"", 1920, 1080}, Case{"800x600", 1920, 1080}}) {
    EXPECT_EQ(settings::Width(c.r), c.w) << c.r;
    EXPECT_EQ(settings::Height(c.r), c.h) << c.r;
  }
}

// dec is the decrease arrow. Window size steps between 1280x720 and 1920x1080, and from empty or
// 2560x1440 goes to 1920x1080 backward and to 1280x720 forward. Leaving full screen with no window
// size picks one by monitor width: 1920 and 1366 give 1280x720, 2560 gives 1920x1080. Volumes stop
// at 0 and 10, and text speed stops at slow and fast.
TEST(Settings, ChangeTable) {
  struct Case {
    const char* name;
    settings::Settings before;
    settings::Row row;
    bool dec;
    settings::Settings after;
    bool writes;
    // Only the cases about leaving full screen set this; every other case uses 1920.
    int monitor = 1920;  // width of the monitor the window is on
  };
  using S = settings::Settings;
  using Speed = settings::TextSpeed;
  using settings::Row;
  const std::vector<Case> cases = {
      {"toggle full screen", S{false, "en", 5, 5, "1280x720", "1280x720"}, Row::Fullscreen, true,
       S{true, "en", 5, 5, "1280x720", "1280x720"}, true},
      {"window size forward", S{false, "en", 5, 5, "1280x720", "1280x720"}, Row::WindowSize, false,
       S{false, "en", 5, 5, "1280x720", "1920x1080"}, true},
      {"window size backward wraps", S{false, "en", 5, 5, "1280x720", "1280x720"}, Row::WindowSize, true,
       S{false, "en", 5, 5, "1280x720", "1920x1080"}, true},
      {"window size back again", S{false, "en", 5, 5, "1920x1080", "1920x1080"}, Row::WindowSize, false,
       S{false, "en", 5, 5, "1920x1080", "1280x720"}, true},
      {"window size in full screen", S{true, "en", 5, 5, "1920x1080", "1280x720"}, Row::WindowSize, false,
       S{true, "en", 5, 5, "1920x1080", "1280x720"}, false},
      // A fresh install has no window size; a window always gets one.
      {"window size empty forward", S{false, "en", 5, 5, "", ""}, Row::WindowSize, false, S{false, "en", 5, 5, "", "1280x720"}, true},
      {"window size empty backward", S{false, "en", 5, 5, "", ""}, Row::WindowSize, true, S{false, "en", 5, 5, "", "1920x1080"},
       true},
      {"window size 2560 backward", S{false, "en", 5, 5, "", "2560x1440"}, Row::WindowSize, true,
       S{false, "en", 5, 5, "", "1920x1080"}, true},
      {"to a window with none chosen, 1920 monitor", S{true, "ja", 5, 5, "1920x1080", ""}, Row::Fullscreen, false,
       S{false, "ja", 5, 5, "1920x1080", "1280x720"}, true, 1920},
      {"to a window with none chosen, 2560 monitor", S{true, "ja", 5, 5, "2560x1440", ""}, Row::Fullscreen, false,
       S{false, "ja", 5, 5, "2560x1440", "1920x1080"}, true, 2560},
      {"to a window with none chosen, 1366 monitor", S{true, "ja", 5, 5, "", ""}, Row::Fullscreen, false,
       S{false, "ja", 5, 5, "", "1280x720"}, true, 1366},
      {"to a window with none chosen, 1280 monitor", S{true, "ja", 5, 5, "1280x720", ""}, Row::Fullscreen, false,
       S{false, "ja", 5, 5, "1280x720", "1280x720"}, true, 1280},
      {"to a window with 2560 chosen by hand", S{true, "ja", 5, 5, "", "2560x1440"}, Row::Fullscreen, false,
       S{false, "ja", 5, 5, "", "1920x1080"}, true, 3840},
      {"to a window keeps the size chosen", S{true, "ja", 5, 5, "2560x1440", "1920x1080"}, Row::Fullscreen, false,
       S{false, "ja", 5, 5, "2560x1440", "1920x1080"}, true, 1280},
      {"to full screen keeps an empty size", S{false, "ja", 5, 5, "", ""}, Row::Fullscreen, false, S{true, "ja", 5, 5, "", ""},
       true},
      {"music up held at 10", S{false, "en", 5, 10, "", ""}, Row::MusicVolume, false, S{false, "en", 5, 10, "", ""}, true},
      {"music down", S{false, "en", 5, 10, "", ""}, Row::MusicVolume, true, S{false, "en", 5, 9, "", ""}, true},
      {"fx down held at 0", S{false, "en", 0, 5, "", ""}, Row::FXVolume, true, S{false, "en", 0, 5, "", ""}, true},
      {"fx up", S{false, "en", 0, 5, "", ""}, Row::FXVolume, false, S{false, "en", 1, 5, "", ""}, true},
      {"no row still writes", S{false, "en", 2, 2, "", ""}, Row::None, false, S{false, "en", 2, 2, "", ""}, true},
      {"text speed up", S{false, "en", 5, 5, "", ""}, Row::TextSpeed, false,
       S{false, "en", 5, 5, "", "", Speed::Fast, false}, true},
      {"text speed down", S{false, "en", 5, 5, "", ""}, Row::TextSpeed, true,
       S{false, "en", 5, 5, "", "", Speed::Slow, false}, true},
      {"text speed held at fast", S{false, "en", 5, 5, "", "", Speed::Fast, false}, Row::TextSpeed, false,
       S{false, "en", 5, 5, "", "", Speed::Fast, false}, true},
      {"text speed held at slow", S{false, "en", 5, 5, "", "", Speed::Slow, true}, Row::TextSpeed, true,
       S{false, "en", 5, 5, "", "", Speed::Slow, true}, true},
      {"auto-advance on", S{false, "en", 5, 5, "", ""}, Row::AutoAdvance, false,
       S{false, "en", 5, 5, "", "", Speed::Normal, true}, true},
      {"auto-advance off, either arrow", S{false, "en", 5, 5, "", "", Speed::Slow, true}, Row::AutoAdvance, true,
       S{false, "en", 5, 5, "", "", Speed::Slow, false}, true},
  };
  for (const auto& c : cases) {
    testsupport::ScratchDir dir;
    // Change reads the monitor width from the platform window, so it is set before Current.
    platform::Window().monitorWidth = c.monitor;
    settings::Current = c.before;
    ASSERT_TRUE(settings::Change(c.row, c.dec)) << c.name;
    EXPECT_EQ(settings::Current, c.after) << c.name;
    // In full screen the window size row changes nothing and writes no file; every other row
    // writes, even Row::None.
    EXPECT_EQ(std::filesystem::exists("settings.json"), c.writes) << c.name;
    if (c.writes) {
      // The written file is exactly Encode of the new settings.
      EXPECT_EQ(readFile("settings.json"), settings::Encode(c.after)) << c.name;
    }
  }
  // Restored so that later tests see the 1920 default again.
  platform::Window().monitorWidth = 1920;
}

TEST(Settings, SaveFailureIsReturned) {
  testsupport::ScratchDir dir;
  std::filesystem::create_directory("settings.json");  // a folder in the way
  settings::Current = settings::getDefaultSettings();
  // Save cannot write over a folder, so Change returns false.
  EXPECT_FALSE(settings::Change(settings::Row::MusicVolume, false));
}
