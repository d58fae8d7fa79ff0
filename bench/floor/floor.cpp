// The floor of the window's costs: an empty SDL window with the renderer the
// game asks for and one moving rectangle, updated and shown 30 times a
// second. bench/perf.py measures the game against it.
//
// usage: floor [WIDTHxHEIGHT]   (default 1920x1080)
// With YORIE_PERF set, prints "perf: first frame NS cpu MS ms" to standard
// error once the first frame is presented: NS on the monotonic clock, MS the
// processor time spent until then.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <SDL.h>

namespace {

long long monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1920, height = 1080;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: floor [WIDTHxHEIGHT]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  const bool perf = std::getenv("YORIE_PERF") != nullptr;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 step = freq / 30;
  Uint64 next = SDL_GetPerformanceCounter();
  int x = 0;
  bool first = true;
  for (bool running = true; running;) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) running = false;
    x = (x + 4) % (width - 100);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 200, 40, 40, 255);
    SDL_Rect r{x, height / 2 - 50, 100, 100};
    SDL_RenderFillRect(renderer, &r);
    SDL_RenderPresent(renderer);
    if (first && perf)
      std::fprintf(stderr, "perf: first frame %lld cpu %.1f ms\n", monotonicNs(),
                   1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
    first = false;
    next += step;
    Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
    else next = now;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
