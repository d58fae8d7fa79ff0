#pragma once
// A scratch folder mounted as the asset tree's "demo/" root for the
// lifetime of the object, so tests build their own frame folders.
#include <filesystem>
#include <string>

#include "lib/fs.h"
#include "support/demo_fixture.h"
#include "support/png_writer.h"
#include "support/support.h"

namespace testsupport {

class MountedDir {
 public:
  MountedDir() { lib::MountDirectory(dir_.Path().string(), true); }
  ~MountedDir() { lib::MountDirectory(""); }
  std::filesystem::path Path(const std::string& rel) const { return dir_.Path() / rel; }

  // Frames "<dir>/<prefix>_0000.png" ... of w x h pixels; frame i is the
  // colour (base + i, 0, 0).
  void Frames(const std::string& dir, const std::string& prefix, int n, int base = 0, int w = 1, int h = 1) const {
    for (int i = 0; i < n; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "%s_%04d.png", prefix.c_str(), i);
      WriteSolidPNG(Path(dir) / name, w, h, static_cast<std::uint8_t>(base + i), 0, 0);
    }
  }
  void Text(const std::string& rel, const std::string& text) const { WriteTextFile(Path(rel), text); }

 private:
  ScratchDir dir_;
};

}  // namespace testsupport
