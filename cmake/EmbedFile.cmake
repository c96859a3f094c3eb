# Writes a C++ source that defines `slopewright::NAME`, a std::string_view
# holding the text of INPUT, for files the program needs where it has no file
# system (the browser). Run as a build step:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=kName -DHEADER=dir/Name.h -P EmbedFile.cmake
file(READ "${INPUT}" text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "EmbedFile: ${INPUT} contains the raw string's closing delimiter")
endif()
file(WRITE "${OUTPUT}.new"
  "// Generated from ${INPUT} by cmake/EmbedFile.cmake; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace slopewright {\n\n"
  "const std::string_view ${NAME} = R\"embedded(${text})embedded\";\n\n"
  "}  // namespace slopewright\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
