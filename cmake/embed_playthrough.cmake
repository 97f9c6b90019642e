# Writes a header holding the two playthrough scripts as string constants,
# so the program carries its own demo. Run with -DLANDSCAPE= -DPORTRAIT= -DOUT=.
file(READ "${LANDSCAPE}" landscape)
file(READ "${PORTRAIT}" portrait)
file(WRITE "${OUT}.tmp"
"// Generated from driver/playthrough/*.txt at build time.\n#pragma once\n\n"
"namespace driver {\n"
"inline constexpr const char* kPlaythroughLandscape = R\"JOYFUL(${landscape})JOYFUL\";\n"
"inline constexpr const char* kPlaythroughPortrait = R\"JOYFUL(${portrait})JOYFUL\";\n"
"}  // namespace driver\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
