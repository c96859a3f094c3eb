# The Debian package (`make package`): CPack's DEB generator over the install
# rules, installed under /usr. dpkg-shlibdeps computes the libraries' packages
# from the binaries. Of the two font packages only the Hershey fonts are read
# at run time (the title and credits lettering); the console fonts are turned
# into glyph tables during the build, so they are needed to build, not to run.

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/slopewright)
install(FILES ${packaging_dir}/copyright DESTINATION ${doc_dir})
configure_file(${packaging_dir}/changelog ${staged_dir}/changelog @ONLY)
add_custom_command(
  OUTPUT ${staged_dir}/changelog.gz
  COMMAND gzip -9nf -k ${staged_dir}/changelog
  DEPENDS ${staged_dir}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${staged_dir}/changelog.gz)
install(FILES ${staged_dir}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slopewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Slopewright developers <slopewright@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graph a straight line from two points or its equation")
# CPack puts the summary above this as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Slopewright graphs one straight line on a fixed plot twenty units wide and
high. Say whether you know two points of the line or its rise, run and
Y-intercept, type the numbers, and it draws the line across the plot; given
two points it also writes the line's equation, each number in a scientific
form whose last digits show how the 48-bit reals it computes with were
rounded.
.
The program runs in a 640 x 480, 16-colour window. slopewright-replay runs
it without a window from a script of keys and writes the picture as PNG.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hershey-fonts-data")
# The window's PrintScreen asks xdg-user-dir for the pictures folder and
# falls back to ~/Pictures without it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-user-dirs")
include(CPack)
