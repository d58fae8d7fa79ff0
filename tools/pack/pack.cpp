// Packs files into one blob: "YPAK", u32 count, then per entry u32 path
// length, path bytes, u64 offset, u64 size (offsets from the blob start),
// then the data. Entries are sorted by path bytes so listings come out in
// byte order without sorting at run time.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Writes v as four bytes, least significant first, so 0x01020304 goes out as 04 03 02 01; put64
// below does the same with eight bytes.
static void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
static void put64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

static std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The exception ends the run through main's catch with status 1, before anything is written.
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int main(int argc, char** argv) {
  // Needs OUT and at least one PREFIX=PATH; usage errors exit with 2, failures during packing with
  // 1.
  if (argc < 3) {
    std::cerr << "usage: yorie-pack OUT PREFIX=PATH...\n";
    return 2;
  }
  try {
    // A key given twice, by two arguments or a file and a directory entry, keeps the last path
    // assigned.
    std::map<std::string, fs::path> files;  // sorted by path bytes
    for (int i = 2; i < argc; ++i) {
      std::string arg = argv[i];
      auto eq = arg.find('=');
      if (eq == std::string::npos) throw std::runtime_error("bad argument " + arg);
      std::string prefix = arg.substr(0, eq);
      fs::path src = arg.substr(eq + 1);
      if (fs::is_directory(src)) {
        for (auto& e : fs::recursive_directory_iterator(src)) {
          if (!e.is_regular_file() || e.path().filename().string().starts_with(".")) continue;
          // With prefix "img" and file DIR/a/b.png the key is "img/a/b.png"; generic_string gives
          // forward slashes on every platform.
          std::string rel = fs::relative(e.path(), src).generic_string();
          files[prefix + "/" + rel] = e.path();
        }
      } else if (fs::exists(src)) {
        files[prefix] = src;
      }
    }
    std::string header = "YPAK";
    put32(header, static_cast<std::uint32_t>(files.size()));
    // The index size is known before any data is read, so offsets can count from the blob start:
    // for one entry "a", 8 + 4 + 1 + 16 = 29 is its data offset.
    std::size_t headerSize = header.size();
    for (auto& [path, _] : files) headerSize += 4 + path.size() + 16;
    std::string data;
    std::vector<std::string> contents;
    std::uint64_t offset = headerSize;
    for (auto& [path, src] : files) {
      std::string bytes = readAll(src);
      put32(header, static_cast<std::uint32_t>(path.size()));
      header += path;
      put64(header, offset);
      put64(header, bytes.size());
      offset += bytes.size();
      data += bytes;
    }
    // Writing to OUT.tmp and renaming afterwards means a failed write never replaces an existing
    // OUT.
    std::string tmp = std::string(argv[1]) + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << header << data;
      if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    fs::rename(tmp, argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "yorie-pack: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
