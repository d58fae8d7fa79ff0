# Packs assets/demo (and the bitmap font) into one blob that is linked into
# the program with .incbin. The blob depends on every asset file, and the
# assembler source depends on the blob, so a changed asset rebuilds.
set(YORIE_FONT_FILE "/usr/share/fonts/X11/misc/b12.pcf.gz" CACHE FILEPATH "12 px bitmap font")
if(NOT EXISTS ${YORIE_FONT_FILE})
  message(FATAL_ERROR "font not found: ${YORIE_FONT_FILE} (apt-get install xfonts-efont-unicode)")
endif()

add_executable(yorie-pack ${CMAKE_SOURCE_DIR}/tools/pack/pack.cpp)

file(GLOB_RECURSE YORIE_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/demo/*)
set(YORIE_BLOB ${CMAKE_BINARY_DIR}/assets.blob)
add_custom_command(
  OUTPUT ${YORIE_BLOB}
  COMMAND yorie-pack ${YORIE_BLOB} demo=${CMAKE_SOURCE_DIR}/assets/demo fonts/b12.pcf.gz=${YORIE_FONT_FILE}
  DEPENDS yorie-pack ${YORIE_ASSET_FILES} ${YORIE_FONT_FILE}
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
