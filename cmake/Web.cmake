# The browser build: the program on the web host as slopewright.js and
# slopewright.wasm, with the page (programs/page/index.html) beside them in
# SLOPEWRIGHT_WEB_OUTPUT_DIR, ready to be served as static files. Included by
# Components.cmake under Emscripten, after the program's libraries.
set(SLOPEWRIGHT_WEB_OUTPUT_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and its files are put")

# The Gothic font's file, compiled in: the page has no file system.
set(gothic_font_file ${SLOPEWRIGHT_HERSHEY_FONT_DIR}/gothiceng.jhf)
set(gothic_font_source ${CMAKE_BINARY_DIR}/generated/GothicFontText.cpp)
add_custom_command(
  OUTPUT ${gothic_font_source}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${gothic_font_file} -DOUTPUT=${gothic_font_source}
          -DNAME=kGothicFontText -DHEADER=page/EmbeddedGothicFont.h
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
  DEPENDS ${gothic_font_file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
  COMMENT "Embedding the Gothic stroked font")

slopewright_library(slopewright_web
  GLOBS src/hosts/web/*.cpp
  LINKS slopewright_console slopewright_keyboard slopewright_files)

add_executable(slopewright programs/page/main.cpp programs/page/EmbeddedGothicFont.cpp ${gothic_font_source})
target_include_directories(slopewright PRIVATE ${PROJECT_SOURCE_DIR}/programs)
target_link_libraries(slopewright PRIVATE slopewright_app slopewright_web)
set_target_properties(slopewright PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${SLOPEWRIGHT_WEB_OUTPUT_DIR}
  LINK_DEPENDS ${PROJECT_SOURCE_DIR}/programs/page/page.js)
# Asyncify lets the program's blocking waits return to the browser while
# they last; its stack holds the program's call chain at a wait.
target_link_options(slopewright PRIVATE
  -sENVIRONMENT=web
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_SlopewrightKeyDown,_SlopewrightPicturePng,_SlopewrightKeysSoFar
  -sEXPORTED_RUNTIME_METHODS=stackSave,stackRestore,stackAlloc,allocateUTF8OnStack,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sINITIAL_MEMORY=16777216
  --pre-js ${PROJECT_SOURCE_DIR}/programs/page/page.js)
# The page's own files, copied whenever they change.
set(page_sources ${PROJECT_SOURCE_DIR}/programs/page/index.html ${PROJECT_SOURCE_DIR}/programs/page/page.css)
set(page_files ${SLOPEWRIGHT_WEB_OUTPUT_DIR}/index.html ${SLOPEWRIGHT_WEB_OUTPUT_DIR}/page.css)
add_custom_command(
  OUTPUT ${page_files}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_sources} ${SLOPEWRIGHT_WEB_OUTPUT_DIR}/
  DEPENDS ${page_sources}
  COMMENT "Copying the page")
add_custom_target(page-files ALL DEPENDS ${page_files})
