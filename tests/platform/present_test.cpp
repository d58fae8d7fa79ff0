// How the window chooses to show its frames, and where a screen of another
// size than the window shows in it.
#include <gtest/gtest.h>

#include "platform/sdl/present.h"

namespace {

// ChoosePath takes the RENDERER value asked for, the renderer's name and the GL renderer string,
// and returns whether frames go the software way and why. An empty or unknown value such as
// "sometimes" lets the strings decide. "software" and "gpu" override them, except that "gpu" with
// no accelerated renderer still ends up in software drawing.
TEST(Present, ThePathFollowsTheRendererUnlessOneIsAskedFor) {
  struct Case {
    const char* asked;
    const char* renderer;
    const char* gl;
    bool software;
    const char* why;
  };
  const Case cases[] = {
      {"", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true, "the renderer draws on the processor"},
      {"", "opengl", "softpipe", true, "the renderer draws on the processor"},
      {"", "opengles2", "Software Rasterizer", true, "the renderer draws on the processor"},
      {"", "software", "", true, "the renderer draws on the processor"},
      {"", "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, "the renderer draws on a GPU"},
      {"", "direct3d11", "", false, "the renderer draws on a GPU"},
      {"", "", "", true, "there is no accelerated renderer"},
      {"software", "opengl", "AMD Radeon", true, "asked for by RENDERER=software"},
      {"gpu", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false, "asked for by RENDERER=gpu"},
      {"gpu", "", "", false,
       "asked for by RENDERER=gpu, but there is no accelerated renderer: SDL's software renderer draws"},
      {"sometimes", "opengl", "llvmpipe", true, "the renderer draws on the processor"},
  };
  for (const auto& c : cases) {
    auto got = platform::sdl::ChoosePath(c.asked, c.renderer, c.gl);
    EXPECT_EQ(got.software, c.software) << c.asked << " / " << c.renderer << " / " << c.gl;
    EXPECT_EQ(got.why, c.why) << c.asked << " / " << c.renderer << " / " << c.gl;
  }
}

// Viewport scales the logical screen to fit the window and keeps its shape. For example, 1920x1080
// in 1280x1024 scales by the smaller ratio 1280/1920, giving 1280x720 with (1024-720)/2 = 152
// above. In 1366x768 the height ratio gives a width of 1365.33, which becomes 1365.
TEST(Present, AScreenOfAnotherSizeIsCentredAndScaledToFit) {
  struct Case {
    int lw, lh, ww, wh;
    SDL_Rect want;
  };
  const Case cases[] = {
      {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
      {1920, 1080, 1280, 720, {0, 0, 1280, 720}},
      {1920, 1080, 1366, 768, {0, 0, 1365, 768}},  // a hair wider than 16:9
      {1920, 1080, 1280, 1024, {0, 152, 1280, 720}},  // bars above and below
      {1280, 720, 2560, 1080, {320, 0, 1920, 1080}},  // bars left and right
  };
  for (const auto& c : cases) {
    SDL_Rect got = platform::sdl::Viewport(c.lw, c.lh, c.ww, c.wh);
    // Fields are compared one by one because SDL_Rect, a C struct, has no operator==.
    EXPECT_TRUE(got.x == c.want.x && got.y == c.want.y && got.w == c.want.w && got.h == c.want.h)
        << c.lw << "x" << c.lh << " in " << c.ww << "x" << c.wh << ": " << got.x << "," << got.y << " " << got.w
        << "x" << got.h;
  }
}

}  // namespace
