# The program's libraries, one per source directory, and its executables.
# Sources are collected per directory so that adding a file needs no edit here.

function(slopewright_library name)
  cmake_parse_arguments(ARG "" "" "GLOBS;EXCLUDE;LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_GLOBS})
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${excluded}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# Bitmap glyphs for font 0 and the console echo, converted from the console
# fonts at build time. The converter runs on the build machine: a cross build
# takes one built natively (an imported executable).
set(SLOPEWRIGHT_HOST_FONT_CONVERTER "" CACHE FILEPATH "A bitmap-font-converter built for the build machine (cross builds)")
if(SLOPEWRIGHT_HOST_FONT_CONVERTER)
  add_executable(bitmap-font-converter IMPORTED)
  set_target_properties(bitmap-font-converter PROPERTIES IMPORTED_LOCATION ${SLOPEWRIGHT_HOST_FONT_CONVERTER})
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "A cross build needs -DSLOPEWRIGHT_HOST_FONT_CONVERTER=PATH, a native bitmap-font-converter")
else()
  add_executable(bitmap-font-converter tools/bitmap-font-converter/main.cpp)
  target_link_libraries(bitmap-font-converter PRIVATE slopewright_text ZLIB::ZLIB)
endif()
set(glyph_source ${CMAKE_BINARY_DIR}/generated/BitmapGlyphs.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${glyph_source}
  COMMAND $<TARGET_FILE:bitmap-font-converter>
          ${SLOPEWRIGHT_CONSOLE_FONT_DIR}/Uni2-VGA8.psf.gz
          ${SLOPEWRIGHT_CONSOLE_FONT_DIR}/Uni2-VGA16.psf.gz
          ${glyph_source}
  DEPENDS bitmap-font-converter
          ${SLOPEWRIGHT_CONSOLE_FONT_DIR}/Uni2-VGA8.psf.gz
          ${SLOPEWRIGHT_CONSOLE_FONT_DIR}/Uni2-VGA16.psf.gz
  COMMENT "Converting the VGA console fonts to glyph tables")

# One library per folder of src/; each links only the folders it may include
# (scripts/check-includes.py holds the table). The program's own libraries,
# from text up to app, link no file, PNG or deflate code.
slopewright_library(slopewright_ending GLOBS src/ending/*.cpp)
slopewright_library(slopewright_text GLOBS src/text/*.cpp)
slopewright_library(slopewright_num GLOBS src/num/*.cpp LINKS slopewright_ending)
slopewright_library(slopewright_trace GLOBS src/trace/*.cpp LINKS slopewright_text)

slopewright_library(slopewright_screen
  GLOBS src/screen/*.cpp
  LINKS slopewright_ending slopewright_text slopewright_trace)
target_sources(slopewright_screen PRIVATE ${glyph_source})

slopewright_library(slopewright_console
  GLOBS src/console/*.cpp
  LINKS slopewright_screen)

slopewright_library(slopewright_graph
  GLOBS src/graph/*.cpp
  LINKS slopewright_num slopewright_console)

slopewright_library(slopewright_app
  GLOBS src/app/*.cpp
  LINKS slopewright_graph slopewright_num slopewright_console)

# Key codes, the physical keys and the key-script syntax, shared by every host.
slopewright_library(slopewright_keyboard
  GLOBS src/keyboard/*.cpp
  LINKS slopewright_console slopewright_text)

# Files and formats: PNG pictures, output files written whole, font files.
slopewright_library(slopewright_files
  GLOBS src/files/*.cpp
  LINKS slopewright_screen)
target_compile_definitions(slopewright_files PRIVATE
  SLOPEWRIGHT_HERSHEY_FONT_DIR="${SLOPEWRIGHT_HERSHEY_FONT_DIR}")

# What the hosts share, and the run engine with them: the key record, the
# words and titles for the waits, the screen in words. Not a host itself.
slopewright_library(slopewright_kit
  GLOBS src/hosts/kit/*.cpp
  LINKS slopewright_console slopewright_keyboard slopewright_text)

if(EMSCRIPTEN)
  include(cmake/Web.cmake)
  return()
endif()

# The hosts, side by side under src/hosts.
slopewright_library(slopewright_headless
  GLOBS src/hosts/headless/*.cpp
  LINKS slopewright_console slopewright_keyboard)

# The run engine: the whole program on the headless host, driven by a key
# script, with its pictures, trace and ending; the replay tool and the tests
# run it.
slopewright_library(slopewright_run
  GLOBS src/run/*.cpp
  LINKS slopewright_app slopewright_headless slopewright_kit slopewright_files)

# The replay tool's command line and its batch.
slopewright_library(slopewright_replay
  GLOBS programs/replay/*.cpp programs/replay/batch/*.cpp
  EXCLUDE "/main\\.cpp$"
  LINKS slopewright_run Threads::Threads)
target_include_directories(slopewright_replay PUBLIC ${PROJECT_SOURCE_DIR}/programs)
add_executable(slopewright-replay programs/replay/main.cpp)
target_link_libraries(slopewright-replay PRIVATE slopewright_replay)
# Every replay run is a fresh process, and loading the shared C++ runtime
# cost a run more than drawing its picture; linked as a static
# position-independent executable it starts like a small C program. (A
# plain -static executable sorts every unwind table entry at its first
# exception, and every run ends in one.) Dropping the unused sections of
# the static libraries leaves fewer pages to fault in.
if(SLOPEWRIGHT_STATIC_REPLAY AND NOT SLOPEWRIGHT_SANITIZE AND NOT SLOPEWRIGHT_FUZZ)
  target_link_options(slopewright-replay PRIVATE -static-pie -Wl,--gc-sections)
  # A run faults its code in, and the kernel maps the neighbouring pages
  # around each fault: with the functions a run calls scattered among those
  # it never does (the batch and its threads, the tool's refusals) nearly
  # every page of the code ends up in its memory. LLD lays the functions
  # out in the order of programs/replay/hot-functions.txt
  # (scripts/hot-functions.sh writes it, on x86-64), so a run maps in a few
  # stretches.
  find_program(SLOPEWRIGHT_LLD ld.lld)
  if(SLOPEWRIGHT_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    target_link_options(slopewright-replay PRIVATE -fuse-ld=lld
      -Wl,--symbol-ordering-file=${PROJECT_SOURCE_DIR}/programs/replay/hot-functions.txt
      -Wl,--no-warn-symbol-ordering
      # The relocations of its pointers (tables of names, vtables), which
      # the start-up applies before anything runs, packed as bitmaps: a
      # fortieth of the bytes to read.
      -Wl,--pack-dyn-relocs=relr)
    set_property(TARGET slopewright-replay APPEND PROPERTY
      LINK_DEPENDS ${PROJECT_SOURCE_DIR}/programs/replay/hot-functions.txt)
  endif()
endif()

if(SLOPEWRIGHT_WINDOW)
  # The window host.
  slopewright_library(slopewright_window
    GLOBS src/hosts/window/*.cpp src/hosts/window/layout/*.cpp
    LINKS slopewright_console slopewright_keyboard slopewright_kit slopewright_files)
  # SDL is the window's own business: nothing that links the window sees it.
  # The X library, under SDL on X11, is asked about the window's endings;
  # a thread wakes SDL's event wait for a stop signal.
  find_package(X11 REQUIRED)
  find_package(Threads REQUIRED)
  target_link_libraries(slopewright_window PRIVATE PkgConfig::SDL2 X11::X11 Threads::Threads)
  add_executable(slopewright programs/window/main.cpp)
  target_link_libraries(slopewright PRIVATE slopewright_app slopewright_window slopewright_files)
  # SDL and its libraries are shared, but the C++ runtime need not be: it
  # held a quarter of the symbol bindings the loader makes at every start.
  if(NOT SLOPEWRIGHT_SANITIZE AND NOT SLOPEWRIGHT_FUZZ)
    target_link_options(slopewright PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  endif()
endif()

# The browser's key handling, built natively too for its tests.
slopewright_library(slopewright_web_keys
  GLOBS src/hosts/web/DomKeys.cpp
  LINKS slopewright_keyboard)
