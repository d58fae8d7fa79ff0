# Packs assets/demo (and the bitmap font with its variants) into one blob that
# is linked into the program with .incbin. The blob depends on every asset
# file, and the assembler source depends on the blob, so a changed asset rebuilds.
set(YORIE_FONT_FILE "/usr/share/fonts/X11/misc/b12.pcf.gz" CACHE FILEPATH "12 px bitmap font")
if(NOT EXISTS ${YORIE_FONT_FILE})
  message(FATAL_ERROR "font not found: ${YORIE_FONT_FILE} (apt-get install xfonts-efont-unicode)")
endif()

add_executable(yorie-pack ${CMAKE_SOURCE_DIR}/tools/pack/pack.cpp)

# The font is embedded unpacked (FreeType reads it in place; nothing to
# inflate at start-up), in three variants made here from the same font (see
# tools/pack/fontvariant.cpp). Every variant keeps a blank column after each
# full-width letter (a few hundred of the font's are drawn a column to the
# right and touch the next one). Japanese and Chinese draw "…" and the dashes
# full-width, centred in the cell, and put the blank column of a half-width
# glyph after it (else "8年" touches); Traditional Chinese also sets "，" "。" "、"
# (and "；" "：" "！" "？" where the face has them off centre) in the middle of
# the cell. English keeps the face's half-width glyphs as they are.
add_executable(yorie-fontvariant ${CMAKE_SOURCE_DIR}/tools/pack/fontvariant.cpp)
target_link_libraries(yorie-fontvariant PRIVATE PkgConfig::ZLIB)
set(YORIE_FONT_PLAIN ${CMAKE_BINARY_DIR}/b12.pcf)
set(YORIE_FONT_CJK ${CMAKE_BINARY_DIR}/b12-cjk.pcf)
set(YORIE_FONT_ZH_TW ${CMAKE_BINARY_DIR}/b12-zh-tw.pcf)
set(YORIE_FONT_WIDE_MARKS 2026,2015,2014,2500)
add_custom_command(
  OUTPUT ${YORIE_FONT_PLAIN}
  COMMAND yorie-fontvariant ${YORIE_FONT_FILE} ${YORIE_FONT_PLAIN} --realign
  DEPENDS yorie-fontvariant ${YORIE_FONT_FILE}
  COMMENT "Unpacking the font"
  VERBATIM)
add_custom_command(
  OUTPUT ${YORIE_FONT_CJK}
  COMMAND yorie-fontvariant ${YORIE_FONT_FILE} ${YORIE_FONT_CJK} --realign --wide ${YORIE_FONT_WIDE_MARKS} --half-left
  DEPENDS yorie-fontvariant ${YORIE_FONT_FILE}
  COMMENT "Making the Japanese and Simplified Chinese variant of the font"
  VERBATIM)
add_custom_command(
  OUTPUT ${YORIE_FONT_ZH_TW}
  COMMAND yorie-fontvariant ${YORIE_FONT_FILE} ${YORIE_FONT_ZH_TW} --realign --wide ${YORIE_FONT_WIDE_MARKS} --half-left
          --centre FF0C,3002,3001,FF1B,FF1A,FF01,FF1F
  DEPENDS yorie-fontvariant ${YORIE_FONT_FILE}
  COMMENT "Making the Traditional Chinese variant of the font"
  VERBATIM)

file(GLOB_RECURSE YORIE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/demo/*)
set(YORIE_BLOB ${CMAKE_BINARY_DIR}/assets.blob)
add_custom_command(
  OUTPUT ${YORIE_BLOB}
  COMMAND yorie-pack ${YORIE_BLOB} demo=${CMAKE_SOURCE_DIR}/assets/demo fonts/b12.pcf=${YORIE_FONT_PLAIN}
          fonts/b12-cjk.pcf=${YORIE_FONT_CJK} fonts/b12-zh-tw.pcf=${YORIE_FONT_ZH_TW}
  DEPENDS yorie-pack ${YORIE_ASSET_FILES} ${YORIE_FONT_PLAIN} ${YORIE_FONT_CJK} ${YORIE_FONT_ZH_TW}
  COMMENT "Packing the asset tree"
  VERBATIM)
add_custom_target(yorie_blob DEPENDS ${YORIE_BLOB})

set(YORIE_BLOB_ASM ${CMAKE_BINARY_DIR}/assets_blob.S)
file(WRITE ${YORIE_BLOB_ASM}
"    .section .rodata
    .balign 16
    .global yorie_asset_blob
    .global yorie_asset_blob_end
yorie_asset_blob:
    .incbin \"${YORIE_BLOB}\"
yorie_asset_blob_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
set_source_files_properties(${YORIE_BLOB_ASM} PROPERTIES OBJECT_DEPENDS ${YORIE_BLOB})
add_library(yorie_assets STATIC ${YORIE_BLOB_ASM})
add_dependencies(yorie_assets yorie_blob)
