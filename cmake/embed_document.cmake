# Writes a C++ source that defines `std::string_view FUNCTION()` returning the bytes of INPUT,
# so a page is part of the executable. Run as: cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -P
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
math(EXPR size "${hex_length} / 2")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <string_view>\n"
  "namespace brimlet {\n"
  "namespace { constexpr char kBytes[${size} + 1] = {${bytes}'\\0'}; }\n"
  "std::string_view ${FUNCTION}() { return {kBytes, ${size}}; }\n"
  "}  // namespace brimlet\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
