# The version the program tells (--version): the project's, and the commit it
# was built from when built from a clone. The commit is looked up at every
# build, and the header rewritten only when it changes, so that a new commit
# rebuilds the one file that includes it.
set(rcsim_version_header ${PROJECT_BINARY_DIR}/generated/build_version.h)
add_custom_target(rcsim_build_version
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DHEADER=${rcsim_version_header} -P ${PROJECT_SOURCE_DIR}/cmake/write_version.cmake
  BYPRODUCTS ${rcsim_version_header}
  VERBATIM)
add_library(rcsim_version INTERFACE)
target_include_directories(rcsim_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
add_dependencies(rcsim_version rcsim_build_version)
