# Installing Slopewright: the two programs, the desktop entry, the AppStream
# metainfo, the icons and the manual pages, laid out by GNUInstallDirs under
# CMAKE_INSTALL_PREFIX (DESTDIR is honoured by `cmake --install`). The Debian
# package is built from the same rules (Package.cmake).

include(GNUInstallDirs)

set(app_id org.slopewright.Slopewright)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(staged_dir ${CMAKE_BINARY_DIR}/packaging)

# The version number of project(), for both programs' --version.
configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.h.in ${CMAKE_BINARY_DIR}/generated/version/Version.h @ONLY)
add_library(slopewright_version INTERFACE)
target_include_directories(slopewright_version INTERFACE ${CMAKE_BINARY_DIR}/generated/version)
target_link_libraries(slopewright-replay PRIVATE slopewright_version)

install(TARGETS slopewright-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(SLOPEWRIGHT_WINDOW)
  target_link_libraries(slopewright PRIVATE slopewright_version)
  install(TARGETS slopewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${packaging_dir}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

configure_file(${packaging_dir}/${app_id}.metainfo.xml ${staged_dir}/${app_id}.metainfo.xml @ONLY)
install(FILES ${staged_dir}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: squares of the typical run's plot area (201 x 201 pixels), which is
# no whole multiple of any icon size, so each size is a square cut from it,
# scaled up by a whole factor. SIZE:SIDE:FACTOR, SIDE x FACTOR = SIZE. The
# sizes up to 64 show the plot 1:1; 128 and 256 double it so that its lines
# stay visible at the sizes a menu shows large.
set(icon_sizes 16:16:1 32:32:1 48:48:1 64:64:1 128:64:2 256:128:2)
add_executable(icon-maker tools/icon-maker/main.cpp)
target_link_libraries(icon-maker PRIVATE PNG::PNG)
set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files "")
foreach(entry IN LISTS icon_sizes)
  string(REGEX MATCH "^[0-9]+" size "${entry}")
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/slopewright.png)
endforeach()
set(typical_run_png ${CMAKE_BINARY_DIR}/icons/typical-run.png)
string(REPLACE ";" "," icon_list "${icon_sizes}")
# A cross build runs both tools through its emulator.
set(run_on_target "")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "$<SEMICOLON>" run_on_target)
  string(APPEND run_on_target "$<SEMICOLON>")
endif()
add_custom_command(
  OUTPUT ${icon_files} ${typical_run_png}
  COMMAND ${CMAKE_COMMAND}
          -DREPLAY=${run_on_target}$<TARGET_FILE:slopewright-replay>
          -DICON_MAKER=${run_on_target}$<TARGET_FILE:icon-maker>
          -DPICTURE=${typical_run_png}
          -DICON_DIR=${icon_dir}
          -DICONS=${icon_list}
          -P ${PROJECT_SOURCE_DIR}/cmake/RenderIcons.cmake
  DEPENDS slopewright-replay icon-maker ${PROJECT_SOURCE_DIR}/cmake/RenderIcons.cmake
  COMMENT "Rendering the icons from the typical run's graph"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages, compressed as Debian installs them (-n: no name or time
# stamp, so the build is reproducible).
set(man_pages slopewright.1 slopewright-replay.1)
set(man_files "")
foreach(page IN LISTS man_pages)
  configure_file(${packaging_dir}/${page} ${staged_dir}/${page} @ONLY)
  add_custom_command(
    OUTPUT ${staged_dir}/${page}.gz
    COMMAND gzip -9nf -k ${staged_dir}/${page}
    DEPENDS ${staged_dir}/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND man_files ${staged_dir}/${page}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_files})
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(${PROJECT_SOURCE_DIR}/cmake/Package.cmake)
