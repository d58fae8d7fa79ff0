#pragma once
// Scripts: a CSV file per scene becomes an ordered, read-only list of commands.
//
// A command of a scene kind is a std::variant over the kinds that scene kind
// accepts, in the order its rows are matched (the command table):
//   BasicScript  (story)  Skit Say GoTo Know Center Play Chapter Test Cake Action BasicWait
//   DayScript    (day)    Skit Select Know Show BG Pick Flash Label Jump If Else End Hide
//                         CutIn GoTo Open OpenPose Say Effect Health Judge Item Survivor
//                         Interrupt DaySlide Play FX Test
//   NightScript  (night and nightmisc)
//                         Skit S Q Allow Label Jump GoTo Wait Pose Misc Animation If Else
//                         End Play Cake Action Test
// A row's trimmed first field is looked up in that order, exactly and case
// sensitively; a Say matches every speaker id, so a speaker id equal to a later
// command word is read as dialogue. The same word may mean different kinds in
// different scene kinds ("wait", "pose").
//
// Scripts are shared: BasicScripts/DayScripts/NightScripts are shared pointers
// to a const vector; copying a state that holds one copies a pointer. A
// command's index in the vector identifies it (blank and comment rows take no
// index).
//
// Words and markers:
//   MainWord(cmd)                 the kind's command word; for Say its speaker id
//   BasicWords(cmd) / DayWords(cmd) / NightWord(cmd)
//                                 the kind's words in that scene kind (Say: every
//                                 speaker id of the catalogues, byte order)
//   IsContinuous(cmd) / IsInstant(cmd)
//   Expression/Message/Frames(const NightScript&)  the night continuous kinds'
//                                 answers (empty / 0 for instant kinds)
//   std::get_if<Say>(&cmd) etc. to reach a kind's fields; T::kWord is a kind's word.
//
// Loading:
//   BasicScriptFromCmd(word) / DayScriptFromCmd(word) / NightScriptFromCmd(word)
//       a new, empty command of the kind the word names, or
//       "unknown basic command: <word>" ("day", "night").
//   LoadBasicCSV(BasicCsvLoader(), "prologue", "en")  -> Result<BasicScripts>
//   LoadDayCSV(DayCsvLoader(), 1, "en")               -> Result<DayScripts>
//   LoadNightCSV(NightCsvLoader(), 1, "en")           -> Result<NightScripts>
//   LoadNightMiscCSV(NightCsvLoader(), "en")          -> Result<NightScripts>
//   Errors: a missing file or a CSV syntax error is returned unchanged; a bad
//   row stops loading with three messages nested, e.g.
//     failed to load script(basic prologue): failed to find basic script: unknown basic command: skt
//     failed to load script(day 1): failed to load day script: invalid bg name: grey
//     failed to load misc script: failed to load night script: invalid S row: [s a b c]
//   (the misc file and a night numbered 0 say "failed to load misc script").
//   Rows are checked against CurrentCatalogs() (catalogs.h): load the
//   catalogues before any script.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/errors.h"
#include "game/script/catalogs.h"
#include "game/script/command.h"
#include "lib/csv.h"

namespace game::script {

using BasicScript = std::variant<Skit, Say, GoTo, Know, Center, Play, Chapter, Test, Cake, Action, BasicWait>;
using DayScript = std::variant<Skit, Select, Know, Show, BG, Pick, Flash, Label, Jump, If, Else, End, Hide, CutIn,
                               GoTo, Open, OpenPose, Say, Effect, Health, Judge, Item, Survivor, Interrupt, DaySlide,
                               Play, FX, Test>;
using NightScript = std::variant<Skit, S, Q, Allow, Label, Jump, GoTo, Wait, Pose, Misc, Animation, If, Else, End, Play,
                                 Cake, Action, Test>;

using BasicScripts = std::shared_ptr<const std::vector<BasicScript>>;
using DayScripts = std::shared_ptr<const std::vector<DayScript>>;
using NightScripts = std::shared_ptr<const std::vector<NightScript>>;

// ---- Words and markers -----------------------------------------------------------

std::string_view MainWord(const BasicScript& cmd);
std::string_view MainWord(const DayScript& cmd);
std::string_view MainWord(const NightScript& cmd);

std::vector<std::string> BasicWords(const BasicScript& cmd);
std::vector<std::string> DayWords(const DayScript& cmd);
std::string_view NightWord(const NightScript& cmd);

bool IsContinuous(const BasicScript& cmd);
bool IsContinuous(const DayScript& cmd);
bool IsContinuous(const NightScript& cmd);
inline bool IsInstant(const BasicScript& cmd) { return !IsContinuous(cmd); }
inline bool IsInstant(const DayScript& cmd) { return !IsContinuous(cmd); }
inline bool IsInstant(const NightScript& cmd) { return !IsContinuous(cmd); }

const std::string& Expression(const NightScript& cmd);
const std::string& Message(const NightScript& cmd);
int Frames(const NightScript& cmd);

// ---- Commands from words ---------------------------------------------------------

util::Result<BasicScript> BasicScriptFromCmd(std::string_view word, const Catalogs& c = CurrentCatalogs());
util::Result<DayScript> DayScriptFromCmd(std::string_view word, const Catalogs& c = CurrentCatalogs());
util::Result<NightScript> NightScriptFromCmd(std::string_view word, const Catalogs& c = CurrentCatalogs());

// ---- Loaders -----------------------------------------------------------------------

// Where a scene's script lives. Replace a loader to read scripts from elsewhere.
class BasicLoader {
 public:
  virtual ~BasicLoader() = default;
  virtual const lib::FileSystem& FS() const { return lib::AssetFS(); }
  virtual std::string Path(std::string_view id, std::string_view lang) const = 0;
};
class DayLoader {
 public:
  virtual ~DayLoader() = default;
  virtual const lib::FileSystem& FS() const { return lib::AssetFS(); }
  virtual std::string Path(int id, std::string_view lang) const = 0;
};
class NightLoader {
 public:
  virtual ~NightLoader() = default;
  virtual const lib::FileSystem& FS() const { return lib::AssetFS(); }
  virtual std::string Path(int id, std::string_view lang) const = 0;
  virtual std::string MiscPath(std::string_view lang) const = 0;
};

// The asset tree's script folders: "scripts/prod/<lang>/basic/<id>.csv",
// ".../day<n>.csv", ".../night<n>.csv" and ".../nightmisc.csv".
class BasicCsvLoader final : public BasicLoader {
 public:
  std::string Path(std::string_view id, std::string_view lang) const override;
};
class DayCsvLoader final : public DayLoader {
 public:
  std::string Path(int id, std::string_view lang) const override;
};
class NightCsvLoader final : public NightLoader {
 public:
  std::string Path(int id, std::string_view lang) const override;
  std::string MiscPath(std::string_view lang) const override;
};

// ---- Loading -----------------------------------------------------------------------

util::Result<BasicScripts> LoadBasicCSV(const BasicLoader& loader, std::string_view id, std::string_view lang);
util::Result<DayScripts> LoadDayCSV(const DayLoader& loader, int id, std::string_view lang);
util::Result<NightScripts> LoadNightCSV(const NightLoader& loader, int id, std::string_view lang);
util::Result<NightScripts> LoadNightMiscCSV(const NightLoader& loader, std::string_view lang);

// The same, over CSV text already in memory (fuzzers, tools); `id` only names the
// script in messages.
util::Result<BasicScripts> ParseBasicScript(std::string_view text, std::string_view id);
util::Result<DayScripts> ParseDayScript(std::string_view text, int id);
util::Result<NightScripts> ParseNightScript(std::string_view text, int id);

// The file line (from 1) each command of a script file starts on, read as the
// loaders read it: blank rows and rows with a blank first field take no index.
util::Result<std::vector<int>> CommandLines(const lib::FileSystem& fs, std::string_view path);

// White space of both ends removed (ASCII and Unicode spaces, as first fields are).
std::string_view TrimSpace(std::string_view s);

}  // namespace game::script
