// Premultiplied drawing and nearest scaling on the software renderer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/headless/soft_screen.h"
#include "platform/sdl/renderer.h"

using platform::Color;
using platform::Image;

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb rgb(std::uint32_t p) { return {platform::R(p), platform::G(p), platform::B(p)}; }

Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return Image::FromRGBA(w, h, px);
}

// Every case runs on SDL's software renderer (as the window's renderer
// draws) and on the headless runner's own screen: both must agree.
enum class Kind { SdlSoftware, Soft };
void PrintTo(Kind k, std::ostream* os) { *os << (k == Kind::Soft ? "Soft" : "SdlSoftware"); }

class RendererTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::SdlSoftware) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
      renderer_ = SDL_CreateSoftwareRenderer(surface_);
      owned_ = std::make_unique<platform::sdl::RendererScreen>(renderer_, 64, 32);
    } else {
      owned_ = std::make_unique<platform::headless::SoftScreen>(64, 32);
    }
    screen = owned_.get();
    screen->Clear(Color::RGBA8(100, 100, 100, 255));
  }
  void TearDown() override {
    owned_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  platform::Screen* screen = nullptr;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<platform::Screen> owned_;
};

}  // namespace

TEST_P(RendererTest, PremultipliedColourScales) {
  struct Case {
    const char* name;
    Color color;
    Rgb want;
  };
  const std::vector<Case> cases = {
      {"red, alpha 30", Color::RGBA8(240, 0, 0, 30), {255, 88, 88}},
      {"alpha 0 adds light", Color::RGBA8(255, 255, 255, 0), {255, 255, 255}},
      {"alpha 0 adds a little", Color::RGBA8(20, 10, 0, 0), {120, 110, 100}},
      {"half black", Color::RGBA8(0, 0, 0, 128), {50, 50, 50}},
      {"opaque white", Color::White(), {255, 255, 255}},
      {"white at half alpha", Color::White().Scaled(0.5f), {177, 177, 177}},
  };
  int x = 0;
  for (const auto& c : cases) {
    // The same colour through an image and through a filled rectangle.
    platform::DrawOptions op;
    op.geo.Translate(x, 0);
    op.color = c.color;
    screen->DrawImage(solid(2, 2, 255, 255, 255, 255), op);
    screen->FillRect(x, 10, 2, 2, c.color);
    for (int y : {0, 10}) {
      Rgb got = rgb(screen->ReadPixel(x, y));
      EXPECT_NEAR(got.r, c.want.r, 1) << c.name << " y=" << y;
      EXPECT_NEAR(got.g, c.want.g, 1) << c.name << " y=" << y;
      EXPECT_NEAR(got.b, c.want.b, 1) << c.name << " y=" << y;
    }
    x += 4;
  }
}

TEST_P(RendererTest, TextureAlphaCombinesWithTheColourScale) {
  // A half-covered red texel scaled by premultiplied (0.5, 0.5, 0.5, 0.5).
  platform::DrawOptions op;
  op.color = Color::White().Scaled(0.5f);
  screen->DrawImage(solid(1, 1, 200, 0, 0, 128), op);
  Rgb got = rgb(screen->ReadPixel(0, 0));
  // 200*0.5*0.5 + 100*(1-0.25) = 50 + 75; 0 + 75
  EXPECT_NEAR(got.r, 125, 2);
  EXPECT_NEAR(got.g, 75, 2);
}

TEST_P(RendererTest, NearestScalingAtFourThirdsAndEightThirds) {
  // Three columns red, green, blue; scaled by 4/3 and 8/3 each destination
  // column takes the colour of the source column under its centre.
  std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  Image img = Image::FromRGBA(3, 1, px);
  const Rgb cols[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (auto [num, den, y] : std::vector<std::tuple<int, int, int>>{{4, 3, 0}, {8, 3, 10}}) {
    platform::DrawOptions op;
    op.geo.Scale(double(num) / den, double(num) / den).Translate(0, y);
    screen->DrawImage(img, op);
    int width = 3 * num / den;
    for (int dx = 0; dx < width; ++dx) {
      int src = std::min(2, int((dx + 0.5) * den / num));
      EXPECT_EQ(rgb(screen->ReadPixel(dx, y)), cols[src]) << num << "/" << den << " x=" << dx;
    }
    EXPECT_EQ(rgb(screen->ReadPixel(width, y)), (Rgb{100, 100, 100})) << "nothing past the scaled width";
  }
}

TEST_P(RendererTest, PositionsSnapToWholePixels) {
  platform::DrawOptions op;
  op.geo.Translate(2.4, 0.6);
  screen->DrawImage(solid(1, 1, 0, 0, 0, 255), op);
  EXPECT_EQ(rgb(screen->ReadPixel(2, 1)), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgb(screen->ReadPixel(3, 1)), (Rgb{100, 100, 100}));
  EXPECT_EQ(rgb(screen->ReadPixel(2, 0)), (Rgb{100, 100, 100}));
}

TEST_P(RendererTest, SubImagesAndFlips) {
  std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  Image img = Image::FromRGBA(3, 1, px);
  Image mid = img.SubImage({1, 0, 5, 1});  // clipped to the image
  EXPECT_EQ(mid.Width(), 2);
  screen->DrawImage(mid, {});
  EXPECT_EQ(rgb(screen->ReadPixel(0, 0)), (Rgb{0, 255, 0}));
  EXPECT_EQ(rgb(screen->ReadPixel(1, 0)), (Rgb{0, 0, 255}));
  platform::DrawOptions flip;
  flip.geo.Scale(-1, 1).Translate(3, 5);
  screen->DrawImage(img, flip);
  EXPECT_EQ(rgb(screen->ReadPixel(0, 5)), (Rgb{0, 0, 255}));
  EXPECT_EQ(rgb(screen->ReadPixel(2, 5)), (Rgb{255, 0, 0}));
}

TEST_P(RendererTest, StrokeRectDrawsInsideTheEdges) {
  screen->StrokeRect(10, 10, 6, 6, 1, Color::Black());
  EXPECT_EQ(rgb(screen->ReadPixel(10, 10)), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgb(screen->ReadPixel(15, 15)), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgb(screen->ReadPixel(12, 12)), (Rgb{100, 100, 100}));
  EXPECT_EQ(rgb(screen->ReadPixel(16, 16)), (Rgb{100, 100, 100}));
}

TEST(Image, DecodePNGRejectsGarbage) {
  std::vector<std::uint8_t> junk = {1, 2, 3, 4};
  EXPECT_FALSE(Image::DecodePNG(junk));
}

INSTANTIATE_TEST_SUITE_P(Screens, RendererTest, ::testing::Values(Kind::SdlSoftware, Kind::Soft),
                         [](const auto& info) { return info.param == Kind::Soft ? "Soft" : "SdlSoftware"; });
