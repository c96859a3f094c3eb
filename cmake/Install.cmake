# Installing Slopewright.

# The version number of project(), for both programs' --version.
configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.h.in ${CMAKE_BINARY_DIR}/generated/version/Version.h @ONLY)
add_library(slopewright_version INTERFACE)
target_include_directories(slopewright_version INTERFACE ${CMAKE_BINARY_DIR}/generated/version)
target_link_libraries(slopewright-replay PRIVATE slopewright_version)

if(SLOPEWRIGHT_WINDOW)
  target_link_libraries(slopewright PRIVATE slopewright_version)
endif()
