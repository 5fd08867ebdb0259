/* FreeType's options for the browser build (scripts/build-web-libs): its defaults, less what the
   game's two cut DejaVu faces never need. They are TrueType outlines with no hinting programs, so
   every glyph goes through the auto-hinter whether or not the bytecode interpreter is built, and
   they carry no bitmaps, colour layers, variations or BDF data and are never compressed or in a
   Mac resource fork. Checked: the game's characters at 8 to 96 pixels, both faces, come out the
   same to the byte with and without these. The auto-hinter's CJK and Indic parts stay: without
   them some of the game's symbols are hinted differently. */
#include <freetype/config/ftoption.h>

#undef FT_CONFIG_OPTION_USE_LZW
#undef FT_CONFIG_OPTION_USE_ZLIB
#undef FT_CONFIG_OPTION_MAC_FONTS
#undef FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
#undef FT_CONFIG_OPTION_INCREMENTAL
#undef FT_CONFIG_OPTION_SVG
#undef TT_CONFIG_OPTION_EMBEDDED_BITMAPS
#undef TT_CONFIG_OPTION_COLOR_LAYERS
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_BDF
#undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#undef TT_CONFIG_OPTION_SUBPIXEL_HINTING
/* ftoption.h has already derived these from the options above. */
#undef TT_USE_BYTECODE_INTERPRETER
#undef TT_SUPPORT_SUBPIXEL_HINTING_INFINALITY
#undef TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL
#undef TT_SUPPORT_COLRV1
