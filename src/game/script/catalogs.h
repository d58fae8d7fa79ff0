#pragma once
// What script rows are checked against while a script loads: the ids of the
// speakers, faces and candidates catalogues of the current language.
//
// The game's loaded catalogues are read through CurrentCatalogs(). The
// resource module's Load installs an implementation over its process-wide
// tables (SetCatalogs); until something is installed every id is unknown, so
// a script with dialogue fails to load. Tests and tools install a FixedCatalogs
// for a scope with ScopedCatalogs.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game::script {

class Catalogs {
 public:
  virtual ~Catalogs() = default;
  virtual bool HasSpeaker(std::string_view id) const = 0;
  virtual bool HasFace(std::string_view id) const = 0;
  virtual bool HasCandidate(std::string_view id) const = 0;
  // Every speaker id, in byte order: the words of a dialogue row.
  virtual std::vector<std::string> SpeakerIDs() const = 0;
};

// Plain sets of ids.
class FixedCatalogs final : public Catalogs {
 public:
  FixedCatalogs() = default;
  FixedCatalogs(std::set<std::string, std::less<>> speakers, std::set<std::string, std::less<>> faces,
                std::set<std::string, std::less<>> candidates)
      : speakers(std::move(speakers)), faces(std::move(faces)), candidates(std::move(candidates)) {}

  bool HasSpeaker(std::string_view id) const override { return speakers.contains(id); }
  bool HasFace(std::string_view id) const override { return faces.contains(id); }
  bool HasCandidate(std::string_view id) const override { return candidates.contains(id); }
  std::vector<std::string> SpeakerIDs() const override { return {speakers.begin(), speakers.end()}; }

  std::set<std::string, std::less<>> speakers, faces, candidates;
};

// The catalogues scripts are checked against (never null).
const Catalogs& CurrentCatalogs();
// Installs `c` (not owned; must outlive its use); nullptr installs the empty one.
void SetCatalogs(const Catalogs* c);

// Installs a catalogue for a scope and restores the previous one after.
class ScopedCatalogs {
 public:
  explicit ScopedCatalogs(const Catalogs& c) : previous_(&CurrentCatalogs()) { SetCatalogs(&c); }
  ~ScopedCatalogs() { SetCatalogs(previous_); }
  ScopedCatalogs(const ScopedCatalogs&) = delete;
  ScopedCatalogs& operator=(const ScopedCatalogs&) = delete;

 private:
  const Catalogs* previous_;
};

}  // namespace game::script
