// Premultiplied drawing and nearest scaling on every screen: SDL's software
// renderer, SDL's OpenGL renderer (when one can be made without a display),
// the headless runner's own screen, and the window's software path (that
// screen redrawn where the draw list changed and shown on a window surface).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/soft_screen.h"
#include "platform/sdl/present.h"
#include "platform/sdl/renderer.h"
#include "platform/text.h"
#include "support/png_writer.h"
#include "support/support.h"

using platform::Color;
using platform::Image;
using platform::Rect;

namespace {

// Alpha is left out, so only the colour is compared; the defaulted == and the operator<< below let
// gtest compare and print it.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb rgb(std::uint32_t p) { return {platform::R(p), platform::G(p), platform::B(p)}; }

// Fills a w by h RGBA buffer with one colour, four bytes a pixel in r, g, b, a order.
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

// Every case runs on SDL's renderers (as the window draws on a GPU), on the
// headless runner's own screen and on the window's software path: all must agree.
enum class Kind { SdlSoftware, SdlOpenGL, Soft, WindowSoft };
const char* kindName(Kind k) {
  switch (k) {
    case Kind::SdlSoftware: return "SdlSoftware";
    case Kind::SdlOpenGL: return "SdlOpenGL";
    case Kind::Soft: return "Soft";
    default: return "WindowSoft";
  }
}
// gtest uses PrintTo to show a Kind by name in failure messages.
void PrintTo(Kind k, std::ostream* os) { *os << kindName(k); }

// The window's software path as a screen: each call is one more command of
// the frame, shown at once through the presenter, so every draw goes through
// the damage of one frame against the last; pixels are read back from the
// window's surface.
class PresentedScreen : public platform::Screen, private platform::Game {
 public:
  // The presenter shows frames on this window, and ReadPixel reads them back from its surface.
  explicit PresentedScreen(SDL_Window* window)
      : window_(window), presenter_(platform::sdl::NewSoftPresenter(window)) {}

  // 64x32 is the size SetUp gives the window and every other screen.
  int Width() const override { return 64; }
  int Height() const override { return 32; }
  // A clear starts the command list again, so the next frame is only the background in the new
  // colour.
  void Clear(Color c) override {
    clear_ = c;
    calls_.clear();
    presenter_->Show(*this, false);
  }
  void DrawImage(const Image& img, const platform::DrawOptions& opts) override {
    calls_.push_back({img, opts});
    presenter_->Show(*this, false);
  }
  // A rectangle is stored as an empty Image whose geometry carries its size in sx and sy and its
  // place in tx and ty; Draw reads it back from the same fields.
  void FillRect(double x, double y, double w, double h, Color c) override {
    platform::DrawOptions op;
    op.geo = {w, h, x, y};
    op.color = c;
    calls_.push_back({Image(), op});
    presenter_->Show(*this, false);
  }
  // Debug text goes through DrawDebugText on this screen, so it reaches the presenter as ordinary
  // draw calls.
  void DebugPrint(const std::string& text, int x, int y) override { platform::DrawDebugText(*this, text, x, y); }
  // Takes four bytes at row y and column x of the window surface, converts them with the surface's
  // own format, and packs them as r, g, b high to low with alpha 0xff, the layout the tests
  // compare against.
  std::uint32_t ReadPixel(int x, int y) override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    Uint32 px;
    std::memcpy(&px, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | 0xff;
  }
  util::Status SavePNG(const std::string&) override { return util::Fail("not here"); }

 private:
  util::Status Update(const platform::InputSnapshot&) override { return {}; }
  // The presenter lays out and draws this object as the game, so the private Game side gives a
  // 64x32 layout and replays the calls.
  std::pair<int, int> Layout(int, int) override { return {64, 32}; }
  // Replays the frame in order: the clear colour over the whole screen first, then each command,
  // with an invalid image marking a rectangle.
  void Draw(platform::Screen& on) override {
    on.FillRect(0, 0, 64, 32, clear_);
    for (const auto& [img, op] : calls_) {
      if (img.Valid())
        on.DrawImage(img, op);
      else
        on.FillRect(op.geo.tx, op.geo.ty, op.geo.sx, op.geo.sy, op.color);
    }
  }

  SDL_Window* window_;
  std::unique_ptr<platform::sdl::Presenter> presenter_;
  Color clear_ = Color::Black();
  std::vector<std::pair<Image, platform::DrawOptions>> calls_;
};

// Runs every case once for each Kind; SetUp builds that kind of screen on a 64x32 target, and
// TearDown frees what it made.
class RendererTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    switch (GetParam()) {
      case Kind::SdlSoftware:
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        break;
      case Kind::WindowSoft:
        // WindowSoft needs a video subsystem but no display, so it uses the offscreen driver and
        // skips the case if that cannot start.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        // video_ records the init so that TearDown quits the subsystem only when this case started
        // it.
        video_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, 64, 32, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        owned_ = std::make_unique<PresentedScreen>(window_);
        break;
      case Kind::SdlOpenGL: {
        // The offscreen video driver gives an OpenGL renderer with no display (Mesa's EGL).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        video_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, 64, 32, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        // An accelerated request can give another renderer or none, so the case is skipped unless
        // SDL reports "opengl".
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || std::string(info.name) != "opengl")
          GTEST_SKIP() << "no OpenGL renderer offscreen";
        break;
      }
      case Kind::Soft: owned_ = std::make_unique<platform::headless::SoftScreen>(64, 32); break;
    }
    // Runs after the switch, so both SDL kinds are wrapped in the same RendererScreen.
    if (renderer_) owned_ = std::make_unique<platform::sdl::RendererScreen>(renderer_, 64, 32);
    screen = owned_.get();
    // Every case starts on grey 100, the value the tests expect wherever nothing was drawn.
    screen->Clear(Color::RGBA8(100, 100, 100, 255));
  }
  void TearDown() override {
    // The screen goes first because it draws through the renderer and window freed after it.
    owned_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  platform::Screen* screen = nullptr;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool video_ = false;
  std::unique_ptr<platform::Screen> owned_;
};

// A 5 x 4 picture with a transparent margin, opaque and translucent pixels.
std::vector<std::uint8_t> marginPicture() {
  // Every pixel starts at zero, which is fully transparent; only columns 1 to 3 of rows 1 and 2
  // are set, and the alphas 120 and 60 are the translucent ones.
  std::vector<std::uint8_t> px(5 * 4 * 4, 0);
  auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = &px[static_cast<std::size_t>(y * 5 + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  };
  set(1, 1, 250, 0, 0, 255);
  set(2, 1, 0, 250, 0, 255);
  set(3, 1, 0, 0, 250, 120);
  set(1, 2, 200, 200, 0, 60);
  set(2, 2, 10, 20, 30, 255);
  set(3, 2, 90, 0, 90, 255);
  return px;
}

}  // namespace

// Colours are premultiplied, so a pixel becomes colour plus background times (1 - alpha). For red
// at alpha 30 over 100: 240 + 100 * 225/255 = 328, which clamps to 255, and green gets 0 + 88.
// With alpha 0 the colour is simply added: 20 + 100 = 120. White scaled by 0.5 gives 127.5 + 50,
// about 177.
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
      {"tinted, opaque", Color::RGBA8(200, 100, 50, 255), {200, 100, 50}},
      {"tinted at half alpha", Color::RGBA8(100, 50, 0, 128), {150, 100, 50}},
  };
  int x = 0;
  for (const auto& c : cases) {
    // The same colour through an image and through a filled rectangle.
    platform::DrawOptions op;
    // Each case has its own 4-pixel column, image at row 0 and rectangle at row 10, so the eight
    // cases never overlap on the 64-wide screen.
    op.geo.Translate(x, 0);
    op.color = c.color;
    screen->DrawImage(solid(2, 2, 255, 255, 255, 255), op);
    screen->FillRect(x, 10, 2, 2, c.color);
    for (int y : {0, 10}) {
      Rgb got = rgb(screen->ReadPixel(x, y));
      // A tolerance of 1 allows for each backend rounding the blend its own way.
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
  // Green has no texel part, so only the background term is left: 100 * 0.75.
  EXPECT_NEAR(got.g, 75, 2);
}

TEST_P(RendererTest, NearestScalingAtFourThirdsAndEightThirds) {
  // Three columns red, green, blue; scaled by 4/3 and 8/3 each destination
  // column takes the colour of the source column under its centre.
  std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  Image img = Image::FromRGBA(3, 1, px);
  const Rgb cols[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // At 4/3 the width is 4; the centres 0.5, 1.5, 2.5 and 3.5 map back to 0.375, 1.125, 1.875 and
  // 2.625, so the columns read red, green, green, blue. At 8/3 the width is 8, drawn on row 10 so
  // the two scalings do not overlap.
  for (auto [num, den, y] : std::vector<std::tuple<int, int, int>>{{4, 3, 0}, {8, 3, 10}}) {
    platform::DrawOptions op;
    op.geo.Scale(double(num) / den, double(num) / den).Translate(0, y);
    screen->DrawImage(img, op);
    int width = 3 * num / den;
    for (int dx = 0; dx < width; ++dx) {
      // The clamp keeps the last destination column from mapping past source column 2.
      int src = std::min(2, int((dx + 0.5) * den / num));
      EXPECT_EQ(rgb(screen->ReadPixel(dx, y)), cols[src]) << num << "/" << den << " x=" << dx;
    }
    // The pixel just past the scaled width must still be the grey background.
    EXPECT_EQ(rgb(screen->ReadPixel(width, y)), (Rgb{100, 100, 100})) << "nothing past the scaled width";
  }
}

// Positions round to the nearest pixel: 2.4 becomes 2 and 0.6 becomes 1, and the checks on either
// side show the pixel did not spread.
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
  // A part 5 wide from column 1 of a 3-wide image keeps only the 2 columns that exist.
  Image mid = img.SubImage({1, 0, 5, 1});  // clipped to the image
  EXPECT_EQ(mid.Width(), 2);
  screen->DrawImage(mid, {});
  EXPECT_EQ(rgb(screen->ReadPixel(0, 0)), (Rgb{0, 255, 0}));
  EXPECT_EQ(rgb(screen->ReadPixel(1, 0)), (Rgb{0, 0, 255}));
  platform::DrawOptions flip;
  // Mirroring maps source column 0 to -1..0, and the shift of 3 puts it at x 2, so blue lands at x
  // 0 and red at x 2 on row 5.
  flip.geo.Scale(-1, 1).Translate(3, 5);
  screen->DrawImage(img, flip);
  EXPECT_EQ(rgb(screen->ReadPixel(0, 5)), (Rgb{0, 0, 255}));
  EXPECT_EQ(rgb(screen->ReadPixel(2, 5)), (Rgb{255, 0, 0}));
}

// A 6x6 stroke of width 1 at 10,10 covers columns and rows 10 to 15 only; its inside and the pixel
// at 16 stay grey.
TEST_P(RendererTest, StrokeRectDrawsInsideTheEdges) {
  screen->StrokeRect(10, 10, 6, 6, 1, Color::Black());
  EXPECT_EQ(rgb(screen->ReadPixel(10, 10)), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgb(screen->ReadPixel(15, 15)), (Rgb{0, 0, 0}));
  EXPECT_EQ(rgb(screen->ReadPixel(12, 12)), (Rgb{100, 100, 100}));
  EXPECT_EQ(rgb(screen->ReadPixel(16, 16)), (Rgb{100, 100, 100}));
}

TEST_P(RendererTest, LargeFillsBlendLikeSmallOnes) {
  // Over a background of many values, a large rectangle (drawn a row at a
  // time on the headless screen) and small ones must give the same pixels.
  std::vector<std::uint8_t> ramp(32 * 16 * 4);
  for (std::size_t i = 0; i < ramp.size(); i += 4) {
    ramp[i] = static_cast<std::uint8_t>(i / 4 * 7);
    ramp[i + 1] = static_cast<std::uint8_t>(255 - i / 4);
    ramp[i + 2] = static_cast<std::uint8_t>(i / 4 * 3);
    ramp[i + 3] = 255;
  }
  Image background = Image::FromRGBA(32, 16, ramp);
  // The colours include alphas 0, 1, 254 and 255 and full transparency, where a large fill done a
  // row at a time could round differently from small ones.
  for (Color c : {Color::RGBA8(240, 0, 0, 30), Color::RGBA8(0, 0, 0, 128), Color::RGBA8(20, 10, 0, 0),
                  Color::RGBA8(10, 200, 90, 255), Color::RGBA8(255, 255, 255, 1), Color::RGBA8(250, 3, 128, 254),
                  Color::RGBA8(0, 0, 0, 0)}) {
    platform::DrawOptions right;
    right.geo.Translate(32, 0);
    // The background is drawn again for each colour, so fills from the colour before never pile
    // up.
    screen->DrawImage(background, {});
    screen->DrawImage(background, right);
    // One 32x16 fill on the left half, 128 fills of 2x2 on the right; each pixel must match its
    // partner 32 to the right, alpha included.
    screen->FillRect(0, 0, 32, 16, c);
    for (int y = 0; y < 16; y += 2)
      for (int x = 32; x < 64; x += 2) screen->FillRect(x, y, 2, 2, c);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(screen->ReadPixel(x, y), screen->ReadPixel(x + 32, y)) << "at " << x << "," << y;
  }
}

TEST_P(RendererTest, DecodedPicturesDrawLikePixelsGivenWhole) {
  // A decoded picture is drawn from its runs, without its margin; pixels
  // given whole are drawn plainly. Both must give the same pixels.
  auto px = marginPicture();
  auto decoded = Image::DecodePNG(testsupport::EncodePNG(5, 4, px));
  ASSERT_TRUE(decoded);
  Image whole = Image::FromRGBA(5, 4, px);
  struct Case {
    const char* name;
    double sx, sy;
    Color color;
  };
  const Case cases[] = {
      {"1x", 1, 1, Color::White()},
      {"2x", 2, 2, Color::White()},
      {"4x", 4, 4, Color::White()},
      {"5x3", 5, 3, Color::White()},
      {"3x2, tinted", 3, 2, Color::RGBA8(100, 50, 0, 128)},
      {"3/2", 1.5, 1.5, Color::White()},
      {"flipped 2x", -2, 2, Color::White()},
      {"half alpha", 2, 2, Color::White().Scaled(0.5f)},
  };
  for (const auto& c : cases) {
    screen->Clear(Color::RGBA8(100, 100, 100, 255));
    // The two copies are 32 pixels apart, so each pixel on the left is compared with the one 32 to
    // the right; the .3 offsets make both snap the same way.
    for (auto [img, x] : {std::pair<const Image*, double>{&whole, 1.3}, {&*decoded, 33.3}}) {
      platform::DrawOptions op;
      // A negative scale mirrors the image to the left of its origin, so flipped draws move 15
      // pixels right to stay in their own half.
      op.geo.Scale(c.sx, c.sy).Translate(c.sx < 0 ? x + 15 : x, 2);
      op.color = c.color;
      screen->DrawImage(*img, op);
    }
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(screen->ReadPixel(x, y), screen->ReadPixel(x + 32, y)) << c.name << " at " << x << "," << y;
  }
}

TEST_P(RendererTest, EnlargedPicturesDrawLikePixelsGivenWhole) {
  // The margin picture enlarged three times, with a wider margin: a texture
  // holds it at its source size and draws it magnified where that gives the
  // same pixels, and whole where it would not.
  auto small = marginPicture();
  // Each source pixel becomes a 3x3 block in columns 0 to 14; columns 15 to 17 stay transparent,
  // which widens the right margin.
  std::vector<std::uint8_t> px(18 * 12 * 4, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 15; ++x)
      for (int c = 0; c < 4; ++c)
        px[static_cast<std::size_t>(y * 18 + x) * 4 + c] = small[static_cast<std::size_t>(y / 3 * 5 + x / 3) * 4 + c];
  Image whole = Image::FromRGBA(18, 12, px);
  struct Case {
    const char* name;
    double sx, sy;
    Rect part;  // empty: the whole picture
    bool packed;  // drawn from the texture at the source size (SDL's renderers)
    Color color = Color::White();
  };
  // One decoded picture through every case in turn: the first cases draw
  // it packed; the first one that cannot unpacks it, and the rest must
  // still agree.
  const Case cases[] = {
      {"2x", 2, 2, {}, true},
      {"4/3", 4.0 / 3, 4.0 / 3, {}, true},
      {"8/3", 8.0 / 3, 8.0 / 3, {}, true},
      {"2/3", 2.0 / 3, 2.0 / 3, {}, true},
      {"1x2, tinted", 1, 2, {}, true, Color::RGBA8(100, 50, 0, 128)},
      {"aligned part 4/3", 4.0 / 3, 4.0 / 3, {3, 3, 9, 6}, true},
      {"part cut inside the margin, 2x", 2, 2, {1, 2, 14, 9}, true},
      {"the same part at 4/3", 4.0 / 3, 4.0 / 3, {1, 2, 14, 9}, false},
      {"unaligned part", 2, 2, {4, 2, 8, 7}, false},
      {"3/2", 1.5, 1.5, {}, false},
      {"1x", 1, 1, {}, false},
      {"flipped", -1, 1, {}, false},
  };
  // Decoded once outside the loop, because the cases depend on the packed or unpacked state the
  // earlier ones leave behind.
  auto decoded = Image::DecodePNG(testsupport::EncodePNG(18, 12, px));
  ASSERT_TRUE(decoded);
  for (const auto& c : cases) {
    // shown[0] is the whole pixels and shown[1] the decoded picture, each drawn alone on a fresh
    // grey screen.
    std::vector<std::uint32_t> shown[2];
    for (int i = 0; i < 2; ++i) {
      screen->Clear(Color::RGBA8(100, 100, 100, 255));
      const Image& img = i ? *decoded : whole;
      platform::DrawOptions op;
      op.geo.Scale(c.sx, c.sy).Translate(c.sx < 0 ? 20.3 : 1.3, 0.4);
      op.color = c.color;
      // A part with zero width stands for the whole picture.
      screen->DrawImage(c.part.w ? img.SubImage(c.part) : img, op);
      for (int y = 0; y < 32; ++y)
        // Colour only: SDL's software renderer keeps a destination alpha that
        // differs between scaled and unscaled copies; nothing ever reads it.
        for (int x = 0; x < 64; ++x) shown[i].push_back(screen->ReadPixel(x, y) | 0xff);
    }
    for (std::size_t p = 0; p < shown[0].size(); ++p)
      ASSERT_EQ(shown[0][p], shown[1][p]) << c.name << " at " << p % 64 << "," << p / 64;
    // Only SDL's renderers keep the picture in a texture, so packScale is checked on them alone:
    // 3, the enlargement factor, while packed, and 1 once unpacked.
    if (GetParam() != Kind::Soft && GetParam() != Kind::WindowSoft) {
      EXPECT_EQ(decoded->Data()->packScale, c.packed ? 3 : 1) << c.name;
    }
  }
}

// The name function puts each Kind by name into the test names.
INSTANTIATE_TEST_SUITE_P(Screens, RendererTest,
                         ::testing::Values(Kind::SdlSoftware, Kind::SdlOpenGL, Kind::Soft, Kind::WindowSoft),
                         [](const auto& info) { return kindName(info.param); });

TEST(Image, DecodePNGChecksTheHeaderAndDecodesOnFirstUse) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string want;
  };
  auto good = testsupport::EncodePNG(5, 4, marginPicture());
  auto zeroWide = good;
  // In the PNG layout, bytes 16 to 19 hold the IHDR width after the 8-byte signature and the
  // chunk's length and type; zeroing them gives a width of 0 with the height of 4 left alone.
  zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;
  const Case cases[] = {
      {"garbage", {1, 2, 3, 4}, "png: not a PNG file"},
      {"signature only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "png: not a PNG file"},
      {"zero width", zeroWide, "png: unsupported size 0x4"},
  };
  for (const auto& c : cases) {
    auto img = Image::DecodePNG(c.bytes);
    ASSERT_FALSE(img) << c.name;
    EXPECT_EQ(img.error().Text(), c.want) << c.name;
  }

  auto img = Image::DecodePNG(good);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->Width(), 5);
  EXPECT_EQ(img->Height(), 4);
  // Loading reads the header only: the size is known, but no pixels exist yet.
  EXPECT_EQ(img->Data()->surface, nullptr) << "nothing decoded before the pixels are wanted";
  // PixelAt decodes on demand and packs r, g, b and a high to low, so the pixel set to (250, 0, 0,
  // 255) reads back as 0xfa0000ff.
  EXPECT_EQ(img->PixelAt(1, 1), 0xfa0000ffu);
  EXPECT_EQ(img->PixelAt(3, 1), 0x0000fa78u);
  // The decode also analyses the picture: translucent pixels make it not opaque, and the visible
  // area is the 3x2 block at 1,1 that marginPicture set.
  EXPECT_TRUE(img->Data()->analysed);
  EXPECT_FALSE(img->Data()->opaque);
  EXPECT_EQ(img->Data()->visible, (platform::Rect{1, 1, 3, 2}));
}

TEST(Image, ABrokenBodyDrawsNothingAndIsLoggedOnce) {
  auto bytes = testsupport::EncodePNG(5, 4, marginPicture());
  bytes.erase(bytes.end() - 30, bytes.end());  // cut into the pixel data
  auto img = Image::DecodePNG(bytes);
  ASSERT_TRUE(img) << "only the header is read at load";
  // The capture starts after loading, so the one line expected comes from the draws and the read,
  // not from the load.
  testsupport::LogCapture log;
  platform::headless::SoftScreen screen(8, 8);
  screen.Clear(Color::Black());
  screen.DrawImage(*img, {});
  screen.DrawImage(*img, {});
  EXPECT_EQ(screen.ReadPixel(1, 1), 0x000000ffu);
  EXPECT_EQ(img->PixelAt(1, 1), 0u);
  // Two draws and a PixelAt of the broken picture give a single log line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("png: ")) << log.Lines()[0];
}

TEST(Image, TheSameBytesShareOnePicture) {
  auto bytes = testsupport::EncodePNG(5, 4, marginPicture());
  auto copy = bytes;
  auto a = Image::DecodePNG(bytes), b = Image::DecodePNG(bytes), c = Image::DecodePNG(copy);
  ASSERT_TRUE(a && b && c);
  // a and b come from one byte vector and share their data; c has equal bytes in another vector
  // and gets its own, so sharing follows the buffer given, not equal contents alone.
  EXPECT_EQ(a->Data(), b->Data()) << "one file loaded twice";
  EXPECT_NE(a->Data(), c->Data()) << "another file with the same bytes";
  // Bytes that changed in place are another picture.
  bytes[bytes.size() - 20] ^= 1;
  auto d = Image::DecodePNG(bytes);
  ASSERT_TRUE(d);
  EXPECT_NE(a->Data(), d->Data());
}

TEST(Image, ATextureTakesThePixelsOfAPNG) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    platform::sdl::RendererScreen screen(renderer, 16, 16);
    auto img = Image::DecodePNG(testsupport::EncodePNG(5, 4, marginPicture()));
    ASSERT_TRUE(img);
    Image given = Image::FromRGBA(5, 4, marginPicture());
    screen.DrawImage(*img, {});
    screen.DrawImage(given, {});
    // After drawing, the decoded picture gives up its pixels, since they can be decoded again from
    // the bytes.
    EXPECT_EQ(img->Data()->surface, nullptr);
    EXPECT_NE(given.Data()->surface, nullptr) << "pixels given whole cannot be had again";
    // The read decodes again and finds (10, 20, 30, 255), the pixel set at 2,2.
    EXPECT_EQ(img->PixelAt(2, 2), 0x0a141eff) << "decoded again when read";
  }
  // The inner block ends first, so the screen and the images are gone before the renderer and
  // surface they used.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

namespace {

// The window's frame list over SDL's software renderer.
class FrameListTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: the surface, the software renderer on it, the screen
  // over the renderer, and the frame list over the screen.
  FrameListTest()
      : target_(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(SDL_CreateSoftwareRenderer(target_)),
        screen_(renderer_, 32, 32),
        frame(screen_) {}
  ~FrameListTest() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  // One frame: a picture at x and a rectangle of colour c.
  void draw(const Image& img, double x, Color c) {
    // Each frame is a clear, the picture at x on row 0, and a 4x4 rectangle at 0,20 in colour c.
    frame.Clear(Color::Black());
    platform::DrawOptions op;
    op.geo.Translate(x, 0);
    frame.DrawImage(img, op);
    frame.FillRect(0, 20, 4, 4, c);
  }

 private:
  SDL_Surface* target_;
  SDL_Renderer* renderer_;
  platform::sdl::RendererScreen screen_;

 protected:
  platform::sdl::FrameList frame;
};

}  // namespace

TEST_F(FrameListTest, AFrameIsSameOnlyWhenItDrawsTheSame) {
  Image img = Image::FromRGBA(5, 4, marginPicture());
  draw(img, 0, Color::White());
  EXPECT_FALSE(frame.SameAsRendered()) << "nothing rendered yet";
  frame.Render();
  // The opaque pixel at 2,2 of the picture drawn at x 0 reads (10, 20, 30, 255).
  EXPECT_EQ(frame.ReadPixel(2, 2), 0x0a141effu);

  struct Case {
    const char* name;
    double x;
    Color c;
    bool same;
  };
  const Case cases[] = {
      {"the same frame", 0, Color::White(), true},
      {"a picture moved", 1, Color::White(), false},
      {"a rectangle's colour", 0, Color::RGBA8(1, 0, 0, 255), false},
  };
  // No Render happens in this loop, so each case is compared with the first rendered frame, not
  // with the case before it.
  for (const auto& c : cases) {
    draw(img, c.x, c.c);
    EXPECT_EQ(frame.SameAsRendered(), c.same) << c.name;
  }
  draw(img, 0, Color::White());
  frame.FillRect(0, 0, 1, 1, Color::White());
  EXPECT_FALSE(frame.SameAsRendered()) << "one more rectangle";
  draw(img, 0, Color::White());
  // Equal commands still differ when an image's data is marked dirty.
  img.Data()->dirty = true;  // a glyph page that took new glyphs
  EXPECT_FALSE(frame.SameAsRendered()) << "a picture that changed";
}

TEST_F(FrameListTest, RenderDrawsEveryCommandInOrder) {
  Image img = Image::FromRGBA(5, 4, marginPicture());
  draw(img, 10, Color::RGBA8(0, 0, 200, 255));
  frame.StrokeRect(20, 20, 6, 6, 1, Color::White());
  // The commands render in order: the picture at x 10 puts its 2,2 pixel at 12,2, the blue
  // rectangle covers 1,21, and the stroke's corner is white while its inside keeps the black of
  // the clear.
  frame.Render();
  EXPECT_EQ(frame.ReadPixel(12, 2), 0x0a141effu);
  EXPECT_EQ(frame.ReadPixel(1, 21), 0x0000c8ffu);
  EXPECT_EQ(frame.ReadPixel(20, 20), 0xffffffffu);
  EXPECT_EQ(frame.ReadPixel(22, 22), 0x000000ffu);
}
