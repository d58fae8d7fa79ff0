// The parts of the screen a frame changes, found from its draw list, and
// the software path's promise built on them: redrawing only those parts of
// the last frame gives the new frame, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/headless/soft_screen.h"
#include "platform/sdl/renderer.h"
#include "support/png_writer.h"

using platform::Color;
using platform::Image;
using platform::Rect;

namespace platform {
void PrintTo(const Rect& r, std::ostream* o) { *o << "{" << r.x << "," << r.y << "," << r.w << "," << r.h << "}"; }
}  // namespace platform

namespace {

std::vector<std::uint8_t> pixels(int w, int h, std::uint32_t seed) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(rng());
    px[i + 1] = static_cast<std::uint8_t>(rng());
    px[i + 2] = static_cast<std::uint8_t>(rng());
    // Transparent, translucent and opaque pixels.
    const std::uint8_t alphas[] = {0, 0, 90, 255, 255, 255};
    px[i + 3] = alphas[rng() % 6];
  }
  return px;
}

Image picture(int w, int h, std::uint32_t seed) { return Image::FromRGBA(w, h, pixels(w, h, seed)); }

Image decoded(int w, int h, const std::vector<std::uint8_t>& px) {
  Image img = *Image::DecodePNG(testsupport::EncodePNG(w, h, px));
  (void)img.PixelAt(0, 0);  // decoded: its visible part is known
  return img;
}

// One thing drawn: a picture (scaled to w x h, negative w flips) or a
// filled rectangle.
struct Item {
  int pic;  // index into the pictures, or -1 for a rectangle
  double x, y, w, h;
  Color c = Color::White();
};
using Frame = std::vector<Item>;

class DamageTest : public ::testing::Test {
 protected:
  static constexpr int W = 64, H = 32;
  DamageTest() : screen_(W, H), frame(screen_) {
    for (int i = 0; i < 3; ++i) pics.push_back(picture(4 + i, 4, 7u + static_cast<std::uint32_t>(i)));
    // A decoded 8 x 8 picture whose visible part is the 4 x 4 square at (2, 2).
    std::vector<std::uint8_t> px(8 * 8 * 4, 0);
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) {
        std::uint8_t* p = &px[static_cast<std::size_t>(y * 8 + x) * 4];
        p[0] = static_cast<std::uint8_t>(40 * x), p[1] = 200, p[2] = static_cast<std::uint8_t>(30 * y);
        p[3] = x == 2 ? 120 : 255;
      }
    pics.push_back(decoded(8, 8, px));
    // Two frames of an animation, 32 x 16, differing in one pixel, (20, 3).
    auto frame0 = pixels(32, 16, 99);
    frame0[(3 * 32 + 20) * 4 + 3] = 255;
    auto frame1 = frame0;
    frame1[(3 * 32 + 20) * 4] ^= 0x80;
    pics.push_back(decoded(32, 16, frame0));
    pics.push_back(decoded(32, 16, frame1));
    // And two whose differences are scattered, the second with its top
    // rows transparent (its visible part smaller).
    auto frame2 = pixels(20, 12, 5), frame3 = frame2;
    std::mt19937 rng(3);
    for (int k = 0; k < 12; ++k) frame3[rng() % frame3.size()] ^= 0x5a;
    for (int k = 0; k < 20 * 3; ++k) frame3[static_cast<std::size_t>(k) * 4 + 3] = 0;
    pics.push_back(decoded(20, 12, frame2));
    pics.push_back(decoded(20, 12, frame3));
    // A 16 x 8 square with a dot at (14, 6), then the square alone.
    std::vector<std::uint8_t> dotted(16 * 8 * 4, 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) dotted[static_cast<std::size_t>(y * 16 + x) * 4 + 3] = 255;
    auto plain = dotted;
    dotted[(6 * 16 + 14) * 4 + 3] = 255;
    pics.push_back(decoded(16, 8, dotted));
    pics.push_back(decoded(16, 8, plain));
  }

  void draw(platform::Screen& on, const Frame& f, Color background = Color::Black()) {
    on.Clear(background);
    for (const Item& it : f) {
      if (it.pic < 0) {
        on.FillRect(it.x, it.y, it.w, it.h, it.c);
        continue;
      }
      const Image& img = pics[static_cast<std::size_t>(it.pic)];
      platform::DrawOptions op;
      op.geo.Scale(it.w / img.Width(), it.h / img.Height()).Translate(it.w < 0 ? it.x - it.w : it.x, it.y);
      op.color = it.c;
      on.DrawImage(img, op);
    }
  }

  std::vector<Image> pics;

 private:
  platform::headless::SoftScreen screen_;

 protected:
  platform::sdl::FrameList frame;
};

}  // namespace

TEST_F(DamageTest, BoxesOfWhatChanged) {
  const Item bg{-1, 0, 0, W, H, Color::RGBA8(40, 40, 40, 255)};
  const Item a{0, 10, 10, 4, 4}, b{1, 4, 4, 5, 4};
  auto at = [](Item it, double x, double y) {
    it.x = x, it.y = y;
    return it;
  };
  auto tinted = [](Item it, Color c) {
    it.c = c;
    return it;
  };
  struct Case {
    const char* name;
    Frame before, after;
    std::vector<Rect> want;
    bool repaint = false;  // the picture's pixels change between the frames
  };
  const Case cases[] = {
      {"nothing changed: nothing to show", {bg, a, b}, {bg, a, b}, {}},
      {"a sprite moved a little: the union of its boxes", {bg, a}, {bg, at(a, 12, 11)}, {{10, 10, 6, 5}}},
      {"a sprite moved far: its old and new boxes", {bg, a}, {bg, at(a, 50, 20)}, {{10, 10, 4, 4}, {50, 20, 4, 4}}},
      {"a full-screen fade: the whole frame",
       {bg, a, {-1, 0, 0, W, H, Color::Black().Scaled(0.2f)}},
       {bg, a, {-1, 0, 0, W, H, Color::Black().Scaled(0.3f)}},
       {{0, 0, W, H}}},
      {"a sprite's colour", {bg, a, b}, {bg, tinted(a, Color::White().Scaled(0.5f)), b}, {{10, 10, 4, 4}}},
      {"one more sprite on top", {bg, a}, {bg, a, b}, {{4, 4, 5, 4}}},
      {"a sprite gone", {bg, a, b}, {bg, b}, {{10, 10, 4, 4}}},
      {"two sprites drawn in the other order: the one left out of the common run",
       {bg, a, at(b, 12, 12)},
       {bg, at(b, 12, 12), a},
       {{10, 10, 4, 4}}},
      {"a sprite leaving the screen: clipped to it", {bg, at(a, 62, 30)}, {bg, at(a, 61, 30)}, {{61, 30, 3, 2}}},
      {"off the screen entirely: nothing", {bg, at(a, 70, 0)}, {bg, at(a, 80, 0)}, {}},
      {"a flipped sprite moved", {bg, {0, 10, 10, -4, 4}}, {bg, {0, 11, 10, -4, 4}}, {{10, 10, 5, 4}}},
      {"a picture whose pixels changed (a glyph page)", {bg, a, b}, {bg, a, b}, {{10, 10, 4, 4}}, true},
      {"a fractional position: the boxes snap as drawing does", {bg, a}, {bg, at(a, 10.6, 10.4)}, {{10, 10, 5, 4}}},
      {"a picture with a transparent margin: its visible part, and a pixel round it",
       {bg, {3, 10, 10, 8, 8}},
       {bg, {3, 20, 10, 8, 8}},
       {{11, 11, 6, 6}, {21, 11, 6, 6}}},
      {"an animation's next frame in place: the tile where the two differ, and a pixel round it",
       {bg, {4, 10, 10, 32, 16}, b},
       {bg, {5, 10, 10, 32, 16}, b},
       {{25, 10, 10, 9}}},
      {"the next frame without a dot the last one showed: the dot's tile",
       {bg, {8, 10, 10, 16, 8}},
       {bg, {9, 10, 10, 16, 8}},
       {{17, 10, 9, 8}}},
      {"the next frame elsewhere: both boxes", {bg, {4, 10, 10, 32, 16}}, {bg, {5, 11, 10, 32, 16}}, {{10, 10, 33, 16}}},
  };
  for (const auto& c : cases) {
    draw(frame, c.before);
    frame.Render();
    if (c.repaint) ++pics[0].Data()->version;
    draw(frame, c.after);
    EXPECT_EQ(frame.Damage(), c.want) << c.name;
  }
}

TEST_F(DamageTest, TheWholeFrameWhenNothingIsOnShowOrTheBackgroundChanged) {
  const Frame f{{0, 10, 10, 4, 4}};
  draw(frame, f);
  EXPECT_EQ(frame.Damage(), (std::vector<Rect>{{0, 0, W, H}})) << "nothing rendered yet";
  frame.Render();
  draw(frame, f, Color::White());
  EXPECT_EQ(frame.Damage(), (std::vector<Rect>{{0, 0, W, H}})) << "another background";
}

TEST_F(DamageTest, ManyScatteredChangesMergeIntoAFewDozenBoxes) {
  // 96 sprites, each moved a pixel down, too far apart to merge on their own.
  Frame before, after;
  for (int i = 0; i < 96; ++i) {
    before.push_back({0, (i % 16) * 4.0, (i / 16) * 5.0, 2, 2});
    after.push_back({0, (i % 16) * 4.0, (i / 16) * 5.0 + 1, 2, 2});
  }
  draw(frame, before);
  frame.Render();
  draw(frame, after);
  const auto& boxes = frame.Damage();
  EXPECT_LE(boxes.size(), 48u);
  EXPECT_GE(boxes.size(), 2u) << "not one box over everything";
  // Still covering every changed pixel.
  for (const Item& it : after)
    for (int y = static_cast<int>(it.y) - 1; y < it.y + it.h; ++y)
      for (int x = static_cast<int>(it.x); x < it.x + it.w; ++x) {
        bool covered = false;
        for (const Rect& r : boxes) covered |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        EXPECT_TRUE(covered) << x << "," << y;
      }
}

TEST_F(DamageTest, RedrawingOnlyTheDamageGivesTheWholeFrame) {
  // A screen kept up to date part by part, as the window's software path
  // keeps it, against each frame drawn whole: seeded random frames of
  // moving, scaled, flipped, tinted, added, removed and reordered pictures,
  // an animation's frames drawn in place of each other, fades and
  // rectangles, partly off the screen.
  platform::headless::SoftScreen kept(W, H), whole(W, H);
  std::mt19937 rng(12345);
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto item = [&]() -> Item {
    const int pic = static_cast<int>(rng() % 11) - 1;
    const double scales[] = {1, 2, 4, 1.5, 4.0 / 3, 0.5};
    double s = scales[rng() % 6];
    const Image* img = pic < 0 ? nullptr : &pics[static_cast<std::size_t>(pic)];
    Item it{pic, real(-8, W), real(-8, H), s * (img ? img->Width() : real(1, 20)), s * (img ? img->Height() : real(1, 12))};
    if (pic >= 0 && rng() % 5 == 0) it.w = -it.w;
    const Color colours[] = {Color::White(), Color::White().Scaled(0.5f), Color::RGBA8(200, 100, 0, 255),
                             Color::RGBA8(240, 0, 0, 30), Color::Black().Scaled(0.4f)};
    it.c = colours[rng() % 5];
    return it;
  };
  Frame f;
  for (int i = 0; i < 6; ++i) f.push_back(item());
  for (int n = 0; n < 600; ++n) {
    draw(frame, f);
    if (n == 0) {
      frame.Render();  // the first frame is drawn whole
      kept.Clear(Color::Black());
      frame.Replay(kept);
    } else {
      for (const Rect& r : frame.Damage()) {
        kept.SetClip(r);
        frame.Replay(kept, &r);
      }
      kept.ResetClip();
      frame.MarkRendered();
    }
    draw(whole, f);
    ASSERT_EQ(kept.Bytes(), whole.Bytes()) << "frame " << n;
    // The next frame: a few changes, often none.
    for (int k = static_cast<int>(rng() % 3); k > 0; --k) {
      const std::size_t i = f.empty() ? 0 : rng() % f.size();
      switch (rng() % 7) {
        case 0: if (!f.empty()) f[i].x += real(-3, 3), f[i].y += real(-3, 3); break;
        case 1: if (!f.empty()) f[i] = item(); break;
        case 2: f.insert(f.begin() + static_cast<std::ptrdiff_t>(i), item()); break;
        case 3: if (!f.empty()) f.erase(f.begin() + static_cast<std::ptrdiff_t>(i)); break;
        case 4: if (f.size() > 1) std::swap(f[i], f[(i + 1) % f.size()]); break;
        case 5: if (!f.empty()) f[i].c = f[i].c.Scaled(0.8f); break;
        case 6:  // an animation's other frame
          if (!f.empty() && f[i].pic >= 4) f[i].pic = f[i].pic < 6 ? 9 - f[i].pic : f[i].pic < 8 ? 13 - f[i].pic : 17 - f[i].pic;
          break;
      }
    }
  }
}
