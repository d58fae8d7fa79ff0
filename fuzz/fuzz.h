#pragma once
// Shared bits of the libFuzzer targets: a broken invariant aborts, so
// libFuzzer keeps the input; a one-file source stands in for the asset tree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "lib/fs.h"

namespace fuzz {

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Every path reads as the same bytes.
class OneFile final : public lib::FileSystem {
 public:
  explicit OneFile(std::string_view text) : text_(text) {}
  util::Result<std::string_view> ReadFile(std::string_view) const override { return text_; }

 private:
  std::string_view text_;
};

}  // namespace fuzz
