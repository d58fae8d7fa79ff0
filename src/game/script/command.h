#pragma once
// The command records of the script language: one struct per command kind.
//
// Every kind has
//   - its fields, public, named as content authors know them;
//   - `util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs())`:
//     fills the fields from a row (index 0 is the trimmed command word) and
//     checks them; a row with fewer fields than the kind needs fails with
//     "row [<fields>] has N fields, needs M";
//   - `kWord`: its command word (Say has none: its words are the speaker ids);
//   - `kContinuous`: true for the continuous kinds (they stay current until
//     the scene is done with them), false for the instant ones.
// Night continuous kinds (S, Wait, Animation) also answer Expression(),
// Message() and Frames() (updates at 30 per second).
//
// Which kinds a scene kind accepts, in which order they are matched, and the
// scripts as lists are in script.h.
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "game/script/catalogs.h"
#include "lib/csv.h"

namespace game::script {

// A row of a script file.
using lib::Record;

// ---- Shared by several scene kinds -------------------------------------------

// A line of dialogue: the command word is the speaker id.
struct Say {
  static constexpr bool kContinuous = true;
  std::string SpeakerID, Statement;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Know {
  static constexpr std::string_view kWord = "know";
  static constexpr bool kContinuous = false;
  std::string Target;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Skit {
  static constexpr std::string_view kWord = "skit";
  static constexpr bool kContinuous = false;
  std::string ID;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Label {
  static constexpr std::string_view kWord = "label";
  static constexpr bool kContinuous = false;
  std::string Name, Option, Suboption;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Jump {
  static constexpr std::string_view kWord = "jump";
  static constexpr bool kContinuous = false;
  std::string Destination;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

enum class IfPredicate : int { TalkedTo = 0 };

struct If {
  static constexpr std::string_view kWord = "if";
  static constexpr bool kContinuous = false;
  std::string ID;
  IfPredicate Predicate = IfPredicate::TalkedTo;
  std::string Object;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Else {
  static constexpr std::string_view kWord = "else";
  static constexpr bool kContinuous = false;
  std::string ID;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct End {
  static constexpr std::string_view kWord = "end";
  static constexpr bool kContinuous = false;
  std::string ID;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct GoTo {
  static constexpr std::string_view kWord = "goto";
  static constexpr bool kContinuous = false;
  std::string SceneName, ID;  // ID empty when the row has none
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// A track to play, or (a bare row, or an empty directory and id) the music's
// end: at once in a story or night script, faded out in a day script (the
// loader of each kind settles which).
struct Play {
  static constexpr std::string_view kWord = "play";
  static constexpr bool kContinuous = false;
  enum class Music { Track, Stop, FadeOut };
  Music What = Music::Track;
  std::string Directory, ID;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct FX {
  static constexpr std::string_view kWord = "fx";
  static constexpr bool kContinuous = false;
  std::string Name;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// "test_ignore": how many commands the original script has at this point
// against this language's version; compared across languages, never run.
struct Test {
  static constexpr std::string_view kWord = "test_ignore";
  static constexpr bool kContinuous = false;
  int Original = 0, Localized = 0;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Cake {
  static constexpr std::string_view kWord = "cake";
  static constexpr bool kContinuous = false;
  std::string Name;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Action {
  static constexpr std::string_view kWord = "action";
  static constexpr bool kContinuous = false;
  std::vector<std::string> Names;  // never empty after Load
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// ---- Story only ----------------------------------------------------------------

struct BasicWait {
  static constexpr std::string_view kWord = "wait";
  static constexpr bool kContinuous = true;
  int Seconds = 0;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Center {
  static constexpr std::string_view kWord = "center";
  static constexpr bool kContinuous = true;
  std::string Statement;  // line breaks separate the caption's lines
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Chapter {
  static constexpr std::string_view kWord = "chapter";
  static constexpr bool kContinuous = false;
  std::string ID;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// ---- Day only ------------------------------------------------------------------

struct ShowCharacter {
  std::string Character, Expression;
  bool operator==(const ShowCharacter&) const = default;
};

struct PickOption {
  std::string Recipient, Item;  // a face id and an item id
  bool operator==(const PickOption&) const = default;
};

struct Select {
  static constexpr std::string_view kWord = "select";
  static constexpr bool kContinuous = false;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Show {
  static constexpr std::string_view kWord = "show";
  static constexpr bool kContinuous = false;
  std::vector<ShowCharacter> Characters;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct BG {
  static constexpr std::string_view kWord = "bg";
  static constexpr bool kContinuous = false;
  std::string Name;    // "black" or "room"
  std::string Effect;  // "", "fade" or "quake"
  std::string Option;  // fade: "in"/"out"; quake: "long"/"heavy"/"light"; else empty
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Pick {
  static constexpr std::string_view kWord = "pick";
  static constexpr bool kContinuous = false;
  std::vector<PickOption> Options;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Flash {
  static constexpr std::string_view kWord = "flash";
  static constexpr bool kContinuous = false;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Hide {
  static constexpr std::string_view kWord = "hide";
  static constexpr bool kContinuous = false;
  std::vector<std::string> Targets;  // face ids
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct CutIn {
  static constexpr std::string_view kWord = "cutin";
  static constexpr bool kContinuous = false;
  std::string ID;  // empty removes the picture
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Open {
  static constexpr std::string_view kWord = "open";
  static constexpr bool kContinuous = false;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct OpenPose {
  static constexpr std::string_view kWord = "pose";
  static constexpr bool kContinuous = false;
  std::string Expression;  // "", "smile" or "serious"
  std::string Pose;        // "normal", "pick", "cup", "black", "covermouth", "wipehands", "pinch"
  std::string Target;      // the pinched speaker; empty for other poses
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Effect {
  static constexpr std::string_view kWord = "effect";
  static constexpr bool kContinuous = false;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Health {
  static constexpr std::string_view kWord = "health";
  static constexpr bool kContinuous = false;
  std::string Target;  // a face id
  int Delta = 0;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Judge {
  static constexpr std::string_view kWord = "judge";
  static constexpr bool kContinuous = false;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// What an "item" or "survivor" line does: "add" brings its target into the
// room, "remove" takes it out.
enum class Presence { Add, Remove };

struct Item {
  static constexpr std::string_view kWord = "item";
  static constexpr bool kContinuous = false;
  Presence Operation = Presence::Add;
  std::string Target;     // an item id, not checked
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Survivor {
  static constexpr std::string_view kWord = "survivor";
  static constexpr bool kContinuous = false;
  Presence Operation = Presence::Add;
  std::string Target;     // a face id, not checked
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Interrupt {
  static constexpr std::string_view kWord = "interrupt";
  static constexpr bool kContinuous = true;
  std::string Name;  // "fade", "shift", "open_sliding_in", "lick", "squeeze", "eat", "swallow"
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct DaySlide {
  static constexpr std::string_view kWord = "slide";
  static constexpr bool kContinuous = false;
  std::string Target;     // a speaker id
  std::string Way;        // "in" or "out"
  std::string Direction;  // "left" or "right"
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// ---- Night only ----------------------------------------------------------------

struct S {
  static constexpr std::string_view kWord = "s";
  static constexpr bool kContinuous = true;
  std::string expression, msg;
  const std::string& Expression() const { return expression; }
  const std::string& Message() const { return msg; }
  int Frames() const { return 0; }
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Wait {
  static constexpr std::string_view kWord = "wait";
  static constexpr bool kContinuous = true;
  std::string expression;
  int seconds = 0;
  const std::string& Expression() const { return expression; }
  const std::string& Message() const;  // always empty
  int Frames() const { return seconds * 30; }
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Animation {
  static constexpr std::string_view kWord = "animation";
  static constexpr bool kContinuous = true;
  std::string Name;  // only "sigh"
  int frames = 0;
  const std::string& Expression() const { return Name; }
  const std::string& Message() const;  // always empty
  int Frames() const { return frames; }
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// The replies shown; those that may be picked ("nop" allowed among them).
struct Q {
  static constexpr std::string_view kWord = "q";
  static constexpr bool kContinuous = false;
  std::vector<std::string> Visibles, Availables;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// The replies shown; those that are acceptable (both lists may be empty).
struct Allow {
  static constexpr std::string_view kWord = "allow";
  static constexpr bool kContinuous = false;
  std::vector<std::string> Visibles, Alloweds;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

struct Pose {
  static constexpr std::string_view kWord = "pose";
  static constexpr bool kContinuous = false;
  std::string Pose;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

// Opens a block of the misc file ("scold" with a scold reason).
struct Misc {
  static constexpr std::string_view kWord = "misc";
  static constexpr bool kContinuous = false;
  std::string Name, Option;
  util::Status Load(const Record& row, const Catalogs& c = CurrentCatalogs());
};

}  // namespace game::script
