// Which parts of the screen a new frame changes, from its draw list alone:
// cheaper than comparing the pixels of two frames, and it tells the software
// path which parts to draw at all.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/sdl/renderer.h"

namespace platform::sdl {
namespace {

// Past this many boxes the closest are merged: each box is cleared, drawn
// and shown on its own, and an animation's scattered changes (a twinkle
// over a whole strip) need a few dozen.
constexpr std::size_t kMaxBoxes = 48;
// Two pictures are compared in tiles of this many pixels a side.
constexpr int kTile = 8;
// Picture pairs whose differences are kept: an animation's loop of frames.
constexpr std::size_t kMaxDiffs = 128;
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

bool sameButPicture(const DrawCommand& a, const DrawCommand& b) {
  // The same picture with other pixels (a glyph page) is no pair to compare.
  if (!a.image.Valid() || !b.image.Valid() || a.image.Data() == b.image.Data() || !(a.src == b.src)) return false;
  const ImageData &da = *a.image.Data(), &db = *b.image.Data();
  if (da.width != db.width || da.height != db.height) return false;
  const Transform &x = a.opts.geo, &y = b.opts.geo;
  return x.sx == y.sx && x.sy == y.sy && x.tx == y.tx && x.ty == y.ty && a.opts.color == b.opts.color;
}

}  // namespace

Rect DestinationOf(const DrawCommand& cmd, Rect part) {
  const Rect& s = cmd.src;
  const Transform& g = cmd.opts.geo;
  int vx0 = std::max(s.x, part.x) - s.x, vy0 = std::max(s.y, part.y) - s.y;
  int vx1 = std::min(s.x + s.w, part.x + part.w) - s.x, vy1 = std::min(s.y + s.h, part.y + part.h) - s.y;
  if (vx0 >= vx1 || vy0 >= vy1) return {cmd.box.x, cmd.box.y, 0, 0};
  int a = Snap(g.X(vx0)), b = Snap(g.X(vx1)), c = Snap(g.Y(vy0)), e = Snap(g.Y(vy1));
  if (b < a) std::swap(a, b);
  if (e < c) std::swap(c, e);
  const Rect& box = cmd.box;
  int x0 = std::max(box.x, a - 1), x1 = std::min(box.x + box.w, b + 1);
  int y0 = std::max(box.y, c - 1), y1 = std::min(box.y + box.h, e + 1);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

const std::vector<Rect>* DamageFinder::differences(const std::shared_ptr<ImageData>& a,
                                                   const std::shared_ptr<ImageData>& b) {
  for (PictureDiff& d : diffs_)
    if (d.a.lock() == a && d.b.lock() == b) return &d.tiles;
  const SDL_Surface* sa = a->surface;
  const SDL_Surface* sb = b->surface;
  if (!sa || !sb) return nullptr;
  if (diffs_.size() >= kMaxDiffs) diffs_.erase(diffs_.begin());
  PictureDiff& d = diffs_.emplace_back();
  d.a = a;
  d.b = b;
  // Equal when the bytes are, or when both are fully transparent.
  auto same = [](const std::uint8_t* p, const std::uint8_t* q) {
    return std::memcmp(p, q, 4) == 0 || (p[3] == 0 && q[3] == 0);
  };
  for (int ty = 0; ty < a->height; ty += kTile) {
    const int th = std::min(kTile, a->height - ty);
    for (int tx = 0; tx < a->width; tx += kTile) {
      const int tw = std::min(kTile, a->width - tx);
      bool differ = false;
      for (int y = ty; y < ty + th && !differ; ++y) {
        const auto* p = static_cast<const std::uint8_t*>(sa->pixels) + y * sa->pitch + tx * 4;
        const auto* q = static_cast<const std::uint8_t*>(sb->pixels) + y * sb->pitch + tx * 4;
        if (std::memcmp(p, q, static_cast<std::size_t>(tw) * 4) == 0) continue;
        for (int x = 0; x < tw && !differ; ++x) differ = !same(p + x * 4, q + x * 4);
      }
      if (!differ) continue;
      // Runs of tiles along a row are one box.
      if (!d.tiles.empty() && d.tiles.back().y == ty && d.tiles.back().x + d.tiles.back().w == tx)
        d.tiles.back().w += tw;
      else
        d.tiles.push_back({tx, ty, tw, th});
    }
  }
  return &d.tiles;
}

void DamageFinder::addReplaced(const DrawCommand& before, const DrawCommand& after) {
  Boxes boxes(out_, width_, height_);
  const std::vector<Rect>* tiles = differences(before.image.Data(), after.image.Data());
  if (!tiles) {
    boxes.add(before.box);
    boxes.add(after.box);
    return;
  }
  // A tile may hold pixels only the picture before showed: within either
  // picture's box, not just the new one's.
  DrawCommand both = after;
  both.box = unite(before.box, after.box);
  for (const Rect& t : *tiles) boxes.add(DestinationOf(both, t));
}

const std::vector<Rect>& DamageFinder::Find(std::span<const DrawCommand> before, std::span<const DrawCommand> after,
                                            int width, int height) {
  out_.clear();
  width_ = width, height_ = height;
  Boxes boxes(out_, width, height);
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
      if (i < n && i < m && sameButPicture(a[i], b[i])) {
        addReplaced(a[i], b[i]);
        continue;
      }
      if (i < n) boxes.add(a[i].box);
      if (i < m) boxes.add(b[i].box);
    }
    boxes.finish();
    return out_;
  }

  // t(i, j): the length of the longest common run of a[i..] and b[j..].
  table_.assign((n + 1) * (m + 1), 0);
  auto t = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return table_[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      t(i, j) = a[i] == b[j] ? static_cast<std::uint16_t>(t(i + 1, j + 1) + 1) : std::max(t(i + 1, j), t(i, j + 1));
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (a[i] == b[j]) {
      ++i, ++j;
    } else if (t(i + 1, j + 1) == t(i, j) && sameButPicture(a[i], b[j])) {
      // One picture drawn in place of the other, losing no common run.
      addReplaced(a[i++], b[j++]);
    } else if (t(i + 1, j) >= t(i, j + 1)) {
      boxes.add(a[i++].box);
    } else {
      boxes.add(b[j++].box);
    }
  }
  for (; i < n; ++i) boxes.add(a[i].box);
  for (; j < m; ++j) boxes.add(b[j].box);
  boxes.finish();
  return out_;
}

}  // namespace platform::sdl
