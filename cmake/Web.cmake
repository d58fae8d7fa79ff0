# The browser build (emcmake, called by web.sh). The third-party libraries are
# static archives in YORIE_WEB_PREFIX, built once by web.sh; they are given the
# desktop build's target names, so the layers link them the same way.
set(YORIE_WEB_PREFIX "" CACHE PATH "where web.sh installed the third-party libraries")
set(YORIE_WEB_BLOB "" CACHE FILEPATH "the asset blob made by the desktop build's packer")
if(NOT EXISTS ${YORIE_WEB_PREFIX}/lib/libSDL2.a OR NOT EXISTS ${YORIE_WEB_BLOB})
  message(FATAL_ERROR "build the browser version with ./web.sh")
endif()

function(yorie_web_lib name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${YORIE_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                        "${YORIE_WEB_PREFIX}/include;${YORIE_WEB_PREFIX}/include/SDL2;${YORIE_WEB_PREFIX}/include/freetype2"
                        INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
yorie_web_lib(PkgConfig::SDL2 SDL2_image SDL2)
yorie_web_lib(PkgConfig::AUDIO mpg123 vorbisfile vorbis ogg)
yorie_web_lib(PkgConfig::FREETYPE freetype z)
yorie_web_lib(PkgConfig::ZLIB z)
yorie_web_lib(PkgConfig::UTF8PROC utf8proc)
target_compile_definitions(PkgConfig::UTF8PROC INTERFACE UTF8PROC_STATIC)
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${YORIE_WEB_PREFIX}/include
                      INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${YORIE_WEB_PREFIX}/include)
add_library(Threads::Threads INTERFACE IMPORTED)

# The game throws and catches (a fault in a script is caught and reported):
# the compiler's default would abort at the throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The browser's standard library may lack C++23's <expected>: the base layer
# brings the part the game uses.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS "-std=c++2b")
check_include_file_cxx(expected YORIE_HAVE_EXPECTED)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT YORIE_HAVE_EXPECTED)
  include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/base/compat)
endif()

# The desktop window loop and its X11 helpers, and the folder watcher (the
# browser has no folders to watch) stay out; src/platform/web takes their place.
set(YORIE_EXCLUDED_SOURCES "/src/platform/sdl/(window|x11)\\.cpp$|/src/platform/watcher\\.cpp$")

# The blob goes into the module's data like the desktop's .incbin does.
set(YORIE_BLOB_ASM ${CMAKE_BINARY_DIR}/assets_blob.c)
file(WRITE ${YORIE_BLOB_ASM}
"__asm__(
    \".section .rodata.yorie_asset_blob,\\\"\\\",@\\n\"
    \".globl yorie_asset_blob\\n\"
    \".globl yorie_asset_blob_end\\n\"
    \".p2align 4\\n\"
    \"yorie_asset_blob:\\n\"
    \".incbin \\\"${YORIE_WEB_BLOB}\\\"\\n\"
    \"yorie_asset_blob_end:\\n\"
    \".byte 0\\n\"
    \".size yorie_asset_blob, yorie_asset_blob_end - yorie_asset_blob\\n\"
    \".size yorie_asset_blob_end, 1\\n\");
")
set_source_files_properties(${YORIE_BLOB_ASM} PROPERTIES OBJECT_DEPENDS ${YORIE_WEB_BLOB})
add_library(yorie_assets STATIC ${YORIE_BLOB_ASM})

# The page's module: build-web/yorie.js and yorie.wasm.
function(yorie_web_page)
  add_executable(yorie-web ${CMAKE_SOURCE_DIR}/web/main.cpp)
  target_link_libraries(yorie-web PRIVATE yorie_core)
  set_target_properties(yorie-web PROPERTIES OUTPUT_NAME yorie SUFFIX .js)
  target_link_options(yorie-web PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','dynCall']" -sDYNCALLS=1
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js)
endfunction()
