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
  LINKS slopewright_console slopewright_keyboard slopewright_kit slopewright_files)

# The page's script: its modules (programs/page/script), the first of them
# written by the build from the program's own definitions of what the two
# share, joined into one script put in front of the generated one.
add_executable(page-protocol-module programs/page/ProtocolModule.cpp)
target_link_libraries(page-protocol-module PRIVATE slopewright_kit)
set_target_properties(page-protocol-module PROPERTIES SUFFIX ".js")
# Run under Node at build time, on its files. (Not through the toolchain's
# emulator, whose Node options this Node refuses.)
target_link_options(page-protocol-module PRIVATE -sENVIRONMENT=node -sNODERAWFS -sWASM_ASYNC_COMPILATION=0)
find_program(SLOPEWRIGHT_NODE NAMES node nodejs REQUIRED)
set(script_dir ${PROJECT_SOURCE_DIR}/programs/page/script)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/page)
set(protocol_module ${CMAKE_BINARY_DIR}/generated/page/protocol.js)
add_custom_command(
  OUTPUT ${protocol_module}
  COMMAND ${SLOPEWRIGHT_NODE} $<TARGET_FILE:page-protocol-module> ${protocol_module}
  DEPENDS page-protocol-module
  COMMENT "Writing the page script's protocol module")
# In order, each after those it imports; page.js, the entry, last.
set(script_modules ${protocol_module} ${script_dir}/fit.js ${script_dir}/device-field.js ${script_dir}/keys.js
    ${script_dir}/words.js ${script_dir}/saving.js ${script_dir}/guide.js ${script_dir}/sharing.js
    ${script_dir}/sound.js ${script_dir}/page.js)
set(page_script ${CMAKE_BINARY_DIR}/generated/page/page.js)
add_custom_command(
  OUTPUT ${page_script}
  COMMAND ${SLOPEWRIGHT_NODE} ${PROJECT_SOURCE_DIR}/cmake/JoinScriptModules.mjs ${page_script} ${script_modules}
  DEPENDS ${script_modules} ${PROJECT_SOURCE_DIR}/cmake/JoinScriptModules.mjs
  COMMENT "Joining the page's script")
add_custom_target(page-script DEPENDS ${page_script})

add_executable(slopewright programs/page/main.cpp programs/page/EmbeddedGothicFont.cpp ${gothic_font_source})
target_include_directories(slopewright PRIVATE ${PROJECT_SOURCE_DIR}/programs)
target_link_libraries(slopewright PRIVATE slopewright_app slopewright_web)
add_dependencies(slopewright page-script)
set_target_properties(slopewright PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${SLOPEWRIGHT_WEB_OUTPUT_DIR}
  LINK_DEPENDS ${page_script})
# Asyncify lets the program's blocking waits return to the browser while
# they last; its stack holds the program's call chain at a wait.
target_link_options(slopewright PRIVATE
  -sENVIRONMENT=web
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_SlopewrightKeyDown,_SlopewrightPicturePng,_SlopewrightKeysSoFar
  -sEXPORTED_RUNTIME_METHODS=stackSave,stackRestore,stackAlloc,allocateUTF8OnStack,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sINITIAL_MEMORY=16777216
  --pre-js ${page_script})
# The page's own files, copied whenever they change, and its icons, cut
# from the typical run's graph as the desktop icons are, by the build
# machine's replay tool and icon maker (192 = 96 x 2, 512 = 128 x 4; the
# picture has no transparency, so the same files serve as maskable icons).
set(SLOPEWRIGHT_HOST_REPLAY "" CACHE FILEPATH "The build machine's slopewright-replay, for the page's icons")
set(SLOPEWRIGHT_HOST_ICON_MAKER "" CACHE FILEPATH "The build machine's icon-maker, for the page's icons")
if(NOT SLOPEWRIGHT_HOST_REPLAY OR NOT SLOPEWRIGHT_HOST_ICON_MAKER)
  message(FATAL_ERROR "The page needs -DSLOPEWRIGHT_HOST_REPLAY=PATH and -DSLOPEWRIGHT_HOST_ICON_MAKER=PATH")
endif()
set(page_dir ${PROJECT_SOURCE_DIR}/programs/page)
set(site ${SLOPEWRIGHT_WEB_OUTPUT_DIR})
set(page_sources ${page_dir}/early-compile.js ${page_dir}/page.css ${page_dir}/manifest.webmanifest)
set(page_files ${site}/early-compile.js ${site}/page.css ${site}/manifest.webmanifest)
add_custom_command(
  OUTPUT ${page_files}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_sources} ${site}/
  DEPENDS ${page_sources}
  COMMENT "Copying the page")

set(web_icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(
  OUTPUT ${site}/icon-192.png ${site}/icon-512.png
  COMMAND ${CMAKE_COMMAND}
          -DREPLAY=${SLOPEWRIGHT_HOST_REPLAY}
          -DICON_MAKER=${SLOPEWRIGHT_HOST_ICON_MAKER}
          -DPICTURE=${CMAKE_BINARY_DIR}/icons/typical-run.png
          -DICON_DIR=${web_icon_dir}
          -DICONS=192:96:2,512:128:4
          -P ${PROJECT_SOURCE_DIR}/cmake/RenderIcons.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${web_icon_dir}/192x192/apps/slopewright.png ${site}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E copy ${web_icon_dir}/512x512/apps/slopewright.png ${site}/icon-512.png
  DEPENDS ${SLOPEWRIGHT_HOST_REPLAY} ${SLOPEWRIGHT_HOST_ICON_MAKER} ${PROJECT_SOURCE_DIR}/cmake/RenderIcons.cmake
  COMMENT "Rendering the page's icons from the typical run's graph")

# Each text file also compressed, as a server sends it (gzip, and brotli
# where Debian's brotli is installed), by the step below once it has written
# the two files that name the build; the icons are PNG, compressed already.
find_program(SLOPEWRIGHT_GZIP gzip REQUIRED)
find_program(SLOPEWRIGHT_BROTLI brotli)
if(NOT SLOPEWRIGHT_BROTLI)
  set(SLOPEWRIGHT_BROTLI "")
endif()
set(compressed_files index.html service-worker.js early-compile.js slopewright.js slopewright.wasm page.css
    manifest.webmanifest)
list(JOIN compressed_files "," compressed_list)
list(TRANSFORM compressed_files PREPEND ${site}/ OUTPUT_VARIABLE compressed_outputs)
list(TRANSFORM compressed_outputs APPEND .gz)

# index.html and service-worker.js name the build by its files, so a new
# build replaces the cached page whole.
set(cached_files early-compile.js slopewright.js slopewright.wasm page.css manifest.webmanifest icon-192.png icon-512.png)
list(JOIN cached_files "," cached_list)
add_custom_command(
  OUTPUT ${site}/index.html ${site}/service-worker.js ${compressed_outputs}
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DFILES=${cached_list}
          -DINDEX=${page_dir}/index.html -DWORKER=${page_dir}/service-worker.js
          -P ${PROJECT_SOURCE_DIR}/cmake/WebCache.cmake
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DFILES=${compressed_list} -DGZIP=${SLOPEWRIGHT_GZIP}
          -DBROTLI=${SLOPEWRIGHT_BROTLI} -P ${PROJECT_SOURCE_DIR}/cmake/Precompress.cmake
  DEPENDS slopewright ${page_files} ${site}/icon-192.png ${site}/icon-512.png
          ${page_dir}/index.html ${page_dir}/service-worker.js ${PROJECT_SOURCE_DIR}/cmake/WebCache.cmake
          ${PROJECT_SOURCE_DIR}/cmake/Precompress.cmake $<TARGET_FILE:slopewright>
  COMMENT "Naming the page's build and compressing its text files")
add_custom_target(page-files ALL DEPENDS ${site}/index.html ${site}/service-worker.js)

