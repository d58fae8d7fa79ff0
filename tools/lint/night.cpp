#include "night.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "game/script/catalogs.h"
#include "lib/csv.h"
#include "game/scripter/core/core.h"
#include "game/scripter/night/night.h"
#include "lib/fs.h"

namespace nightlint {

namespace {

namespace script = game::script;
using game::scripter::JumpDestination;

// The game's catalogues, except that every reply id is known: a missing one
// is then reported by line instead of stopping the load at the first.
class AnyReply final : public script::Catalogs {
 public:
  explicit AnyReply(const script::Catalogs& real) : real_(real) {}
  bool HasSpeaker(std::string_view id) const override { return real_.HasSpeaker(id); }
  bool HasFace(std::string_view id) const override { return real_.HasFace(id); }
  bool HasCandidate(std::string_view id) const override { return !id.empty(); }
  std::vector<std::string> SpeakerIDs() const override { return real_.SpeakerIDs(); }

 private:
  const script::Catalogs& real_;
};

struct File {
  std::string name;  // "night1.csv"
  std::string path;  // as messages name it
  script::NightScripts lines;
  std::vector<int> rows;  // the file line each command starts on

  const script::NightScript& at(std::size_t i) const { return (*lines)[i]; }
  std::size_t size() const { return lines->size(); }
};

// File lines of the commands, skipping what the loader skips (blank rows and
// rows whose first field is blank).
std::vector<int> commandLines(const std::string& path) {
  std::vector<int> out;
  auto r = lib::OpenCSV(path, false);
  if (!r) return out;
  while (true) {
    auto rec = r->Read();
    if (!rec || !*rec) break;
    const auto& row = **rec;
    if (row.empty() || script::TrimSpace(row[0]).empty()) continue;
    out.push_back(r->RecordLine());
  }
  return out;
}

bool has(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Where each scold reason can be given first.
struct Occasion {
  const File* file = nullptr;
  std::size_t index = 0;
};

class Checker {
 public:
  Checker(const script::Catalogs& catalogs, std::vector<util::Error>& out) : catalogs_(catalogs), out_(out) {}

  void Night(const File& f) {
    // The skits and the replies their questions make acceptable.
    std::map<std::string, std::set<std::string>, std::less<>> offered;
    std::string skit;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (const auto* k = std::get_if<script::Skit>(&f.at(i))) {
        skit = k->ID;
        offered[skit];
      }
      if (const auto* q = std::get_if<script::Q>(&f.at(i))) offered[skit].insert(q->Availables.begin(), q->Availables.end());
    }
    skit.clear();
    bool inSkit = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
      const auto& c = f.at(i);
      replies(f, i);
      if (const auto* k = std::get_if<script::Skit>(&c)) {
        skit = k->ID;
        inSkit = true;
      } else if (const auto* l = std::get_if<script::Label>(&c)) {
        auto it = offered.find(l->Name);
        if (it == offered.end() || !it->second.contains(l->Option))
          fail(f, i, fmt::format("label \"{},{}\": no q of skit {} offers the reply \"{}\"", l->Name, l->Option, l->Name,
                                 l->Option));
      } else if (const auto* j = std::get_if<script::Jump>(&c)) {
        const std::string& dest = j->Destination;
        if (dest == "origin") {
          fail(f, i, "jump to \"origin\" outside a scold scene");
        } else if ((dest == "back" || dest == "next") && !inSkit) {
          fail(f, i, fmt::format("jump \"{}\" before any skit line", dest));
        } else if (auto target = JumpDestination(dest, skit); !target) {
          fail(f, i, fmt::format("jump \"next\" from skit \"{}\", which is not a number", skit));
        } else if (!offered.contains(*target)) {
          if (dest == "next")
            fail(f, i, fmt::format("jump \"next\" from skit {} leads to skit {}, which no skit line opens", skit, *target));
          else
            fail(f, i, fmt::format("jump to skit \"{}\", which no skit line opens", *target));
        }
      }
    }
    skits_.push_back({&f, {}});
    for (const auto& [id, _] : offered) skits_.back().second.insert(id);
  }

  void Misc(const File& f) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      replies(f, i);
      const auto* m = std::get_if<script::Misc>(&f.at(i));
      if (m && m->Name == "scold") {
        scenes_.insert(m->Option);
        if (!endsWithOrigin(f, i)) fail(f, i, fmt::format("scold scene \"{}\" does not end with a jump to \"origin\"", m->Option));
      }
      // Named skits are looked for in the night being played.
      if (const auto* j = std::get_if<script::Jump>(&f.at(i))) {
        const std::string& dest = j->Destination;
        if (dest == "origin" || dest == "back" || dest == "next") continue;
        for (const auto& [night, skits] : skits_)
          if (!skits.contains(dest))
            fail(f, i, fmt::format("jump to skit \"{}\", which {} has no skit line for", dest, night->name));
      }
    }
  }

  // Every reason some reply can earn needs its scold scene.
  void Scenes(const File& misc) {
    for (const auto& [reason, at] : occasions_)
      if (!scenes_.contains(reason))
        fail(*at.file, at.index,
             fmt::format("a reply here can earn the scold \"{}\", but {} has no scold scene for it", reason, misc.name));
  }

 private:
  // The replies a q or allow names, and the scolds they make possible.
  void replies(const File& f, std::size_t i) {
    const auto& c = f.at(i);
    const std::vector<std::string>* visibles = nullptr;
    const std::vector<std::string>* acceptable = nullptr;
    const char* word = "";
    bool question = false;
    if (const auto* q = std::get_if<script::Q>(&c)) {
      visibles = &q->Visibles, acceptable = &q->Availables, word = "q", question = true;
    } else if (const auto* a = std::get_if<script::Allow>(&c)) {
      visibles = &a->Visibles, acceptable = &a->Alloweds, word = "allow";
    } else {
      return;
    }
    for (const auto& id : *visibles)
      if (!catalogs_.HasCandidate(id))
        fail(f, i, fmt::format("{} names the reply \"{}\", which the candidates catalogue lacks", word, id));
    bool wrong = std::any_of(visibles->begin(), visibles->end(), [&](const auto& id) { return !has(*acceptable, id); });
    if (wrong) possible(game::scripter::kWrongAnswer, f, i);
    if (question) possible(game::scripter::kSilent, f, i);
    if (!visibles->empty()) {
      possible(game::scripter::kEarly, f, i);
      // Replies to remarks count up; even one remark can be answered three
      // times in a row when offences replay it.
      if (!question) possible(game::scripter::kNoisy, f, i);
    }
  }

  void possible(std::string_view reason, const File& f, std::size_t i) {
    occasions_.try_emplace(std::string(reason), Occasion{&f, i});
  }

  static bool endsWithOrigin(const File& f, std::size_t scene) {
    std::optional<std::size_t> last;
    for (std::size_t i = scene + 1; i < f.size() && !std::holds_alternative<script::Misc>(f.at(i)); ++i)
      if (!std::holds_alternative<script::Test>(f.at(i))) last = i;
    if (!last) return false;
    const auto* j = std::get_if<script::Jump>(&f.at(*last));
    return j && j->Destination == "origin";
  }

  void fail(const File& f, std::size_t i, const std::string& problem) {
    int line = i < f.rows.size() ? f.rows[i] : 0;
    out_.push_back(util::Error(fmt::format("{}: line {}: {}", f.path, line, problem)));
  }

  const script::Catalogs& catalogs_;
  std::vector<util::Error>& out_;
  std::map<std::string, Occasion> occasions_;  // in the order of the reasons' names
  std::set<std::string> scenes_;
  std::vector<std::pair<const File*, std::set<std::string>>> skits_;
};

// Labels of a night that no reply can lead to. A label plays when the line of
// a q ends with an acceptable reply of that name; a reply is only clicked
// where it is drawn, and only the first three offered for a line have a
// place. Labels for replies no q accepts at all are reported by the Checker.
void checkLabelsReached(const File& f, std::vector<util::Error>& out) {
  constexpr std::size_t kPlaces = 3;
  std::set<std::pair<std::string, std::string>> reached, accepted;
  std::vector<std::pair<std::string, bool>> offered;  // the next line's replies: id, acceptable
  bool question = false;
  std::string skit;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& c = f.at(i);
    auto offer = [&](const std::vector<std::string>& visibles, const std::vector<std::string>& fine) {
      for (const auto& id : visibles) offered.emplace_back(id, has(fine, id));
    };
    if (const auto* k = std::get_if<script::Skit>(&c)) {
      skit = k->ID;
    } else if (const auto* q = std::get_if<script::Q>(&c)) {
      question = true;
      offer(q->Visibles, q->Availables);
      for (const auto& id : q->Availables) accepted.insert({skit, id});
    } else if (const auto* a = std::get_if<script::Allow>(&c)) {
      offer(a->Visibles, a->Alloweds);
    } else if (std::holds_alternative<script::S>(c) || std::holds_alternative<script::Wait>(c) ||
               std::holds_alternative<script::Animation>(c)) {
      // A reply that is also offered as a wrong one is scolded.
      for (std::size_t j = 0; question && j < std::min(offered.size(), kPlaces); ++j)
        if (std::none_of(offered.begin(), offered.end(),
                         [&](const auto& o) { return o.first == offered[j].first && !o.second; }))
          reached.insert({skit, offered[j].first});
      offered.clear();
      question = false;
    }
  }
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto* l = std::get_if<script::Label>(&f.at(i));
    if (!l || !accepted.contains({l->Name, l->Option}) || reached.contains({l->Name, l->Option})) continue;
    std::string why = l->Option == "nop"
                          ? "silence at a question is scolded, never answered \"nop\""
                          : fmt::format("no q of skit {} shows the reply \"{}\" among the first {} it offers, the only ones "
                                        "with a place on screen",
                                        l->Name, l->Option, kPlaces);
    int line = i < f.rows.size() ? f.rows[i] : 0;
    out.push_back(util::Error(fmt::format("{}: line {}: label \"{},{}\" is never reached: {}", f.path, line, l->Name,
                                          l->Option, why)));
  }
}

}  // namespace

Result Lint(const std::string& lang, const std::vector<int>& nights, bool hasMisc) {
  Result out;
  const script::Catalogs& real = script::CurrentCatalogs();
  AnyReply relaxed(real);
  const script::NightCsvLoader loader;

  std::vector<File> files;
  auto load = [&](const std::string& path, auto&& read) -> File* {
    ++out.checked;
    script::ScopedCatalogs scope(relaxed);
    auto r = read();
    if (!r) {
      out.failures.push_back(r.error());
      return nullptr;
    }
    out.loaded.push_back(*r);
    std::string name = path.substr(path.rfind('/') + 1);
    files.push_back({name, lib::FsPath(path), *r, commandLines(path)});
    return &files.back();
  };
  files.reserve(nights.size() + 1);
  for (int n : nights) load(loader.Path(n, lang), [&] { return script::LoadNightCSV(loader, n, lang); });
  const File* misc = nullptr;
  if (hasMisc || !nights.empty())
    misc = load(loader.MiscPath(lang), [&] { return script::LoadNightMiscCSV(loader, lang); });

  Checker check(real, out.failures);
  for (const auto& f : files)
    if (&f != misc) check.Night(f);
  for (const auto& f : files)
    if (&f != misc) checkLabelsReached(f, out.failures);
  // Without the misc script there are no scenes to look for.
  if (misc) {
    check.Misc(*misc);
    check.Scenes(*misc);
  }
  return out;
}

}  // namespace nightlint
