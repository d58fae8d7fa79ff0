// Which parts of the screen a new frame changes, from its draw list alone:
// cheaper than comparing the pixels of two frames, and it tells the software
// path which parts to draw at all.
#include <algorithm>
#include <cstdint>

#include "platform/sdl/renderer.h"

namespace platform::sdl {
namespace {

// More boxes than this cost more in per-box work (each is cleared, drawn and
// shown on its own) than the pixels their merging adds.
constexpr std::size_t kMaxBoxes = 8;
// The longest-common-run table is (n + 1) x (m + 1) entries of the lists'
// differing middles; past this, commands are only matched place by place.
constexpr std::size_t kMaxTable = 1 << 16;

std::int64_t area(const Rect& r) { return std::int64_t(r.w) * r.h; }

Rect unite(const Rect& a, const Rect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

class Boxes {
 public:
  Boxes(std::vector<Rect>& out, int width, int height) : out_(out), width_(width), height_(height) {}

  void add(Rect r) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, width_), y1 = std::min(r.y + r.h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    r = {x0, y0, x1 - x0, y1 - y0};
    // Boxes that cost no more drawn as one are merged; overlapping ones may
    // stay apart (drawing a part twice gives the same pixels).
    for (std::size_t k = 0; k < out_.size();) {
      Rect u = unite(out_[k], r);
      if (area(u) <= area(out_[k]) + area(r)) {
        r = u;
        out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(k));
        k = 0;
      } else {
        ++k;
      }
    }
    out_.push_back(r);
  }

  void finish() {
    while (out_.size() > kMaxBoxes) {
      // Merge the two whose union adds the fewest pixels.
      std::size_t bi = 0, bj = 1;
      std::int64_t best = INT64_MAX;
      for (std::size_t i = 0; i < out_.size(); ++i)
        for (std::size_t j = i + 1; j < out_.size(); ++j) {
          std::int64_t grow = area(unite(out_[i], out_[j])) - area(out_[i]) - area(out_[j]);
          if (grow < best) best = grow, bi = i, bj = j;
        }
      Rect u = unite(out_[bi], out_[bj]);
      out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(bj));
      out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(bi));
      add(u);
    }
  }

 private:
  std::vector<Rect>& out_;
  int width_, height_;
};

}  // namespace

void FindDamage(std::span<const DrawCommand> before, std::span<const DrawCommand> after, int width, int height,
                std::vector<Rect>& out, std::vector<std::uint16_t>& scratch) {
  out.clear();
  Boxes boxes(out, width, height);
  // What both lists begin and end with is common to both.
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  auto a = before.subspan(head, before.size() - head - tail);
  auto b = after.subspan(head, after.size() - head - tail);
  const std::size_t n = a.size(), m = b.size();

  if ((n + 1) * (m + 1) > kMaxTable) {
    // Too long to match fully: the same command at the same place matches.
    for (std::size_t i = 0; i < std::max(n, m); ++i) {
      if (i < n && i < m && a[i] == b[i]) continue;
      if (i < n) boxes.add(a[i].box);
      if (i < m) boxes.add(b[i].box);
    }
    boxes.finish();
    return;
  }

  // t[i][j]: the length of the longest common run of a[i..] and b[j..].
  scratch.assign((n + 1) * (m + 1), 0);
  auto t = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return scratch[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      t(i, j) = a[i] == b[j] ? static_cast<std::uint16_t>(t(i + 1, j + 1) + 1) : std::max(t(i + 1, j), t(i, j + 1));
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (a[i] == b[j]) {
      ++i, ++j;
    } else if (t(i + 1, j) >= t(i, j + 1)) {
      boxes.add(a[i++].box);
    } else {
      boxes.add(b[j++].box);
    }
  }
  for (; i < n; ++i) boxes.add(a[i].box);
  for (; j < m; ++j) boxes.add(b[j].box);
  boxes.finish();
}

}  // namespace platform::sdl
