# cmake -DSOURCE_DIR=... -DVERSION=... -DHEADER=... -P write_version.cmake:
# writes HEADER with the version and the commit of SOURCE_DIR's checkout
# ("" outside a clone; "-modified" when tracked files differ from it).
set(commit "")
find_program(GIT git)
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
string(CONCAT text "// Written by cmake/write_version.cmake at every build.\n#pragma once\n\n"
                "#define RCSIM_VERSION \"${VERSION}\"\n#define RCSIM_COMMIT \"${commit}\"  // empty outside a clone\n")
set(old "")
if(EXISTS ${HEADER})
  file(READ ${HEADER} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${HEADER} "${text}")
endif()
