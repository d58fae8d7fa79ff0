find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
pkg_check_modules(AUDIO REQUIRED IMPORTED_TARGET libmpg123 vorbisfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# On X11 the window code talks to the X server itself in two places: a lost
# connection is logged before the game ends, and full screen is made without
# a window manager. SDL already loads libX11 there; without it both are left out.
pkg_check_modules(X11 IMPORTED_TARGET x11)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-std=c++23")
set(CMAKE_REQUIRED_LIBRARIES stdc++_libbacktrace)
check_cxx_source_compiles("
#include <stacktrace>
int main() { auto s = std::stacktrace::current(); return s.size() > 1000; }
" YORIE_HAVE_STACKTRACE)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LIBRARIES)
