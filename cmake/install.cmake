# Installs rcsim to the usual places under any prefix, and packs that same
# tree as a Debian package (cpack -G DEB) and a tarball (cpack -G TGZ).
# Every installed path is relative to the prefix: the program finds its data
# folder, and the tools' commands their tools, from where they themselves
# lie, so a tree moved to another prefix keeps working.
include(GNUInstallDirs)

set(RCSIM_APP_ID org.example.rcsim CACHE STRING "The software centre's id of the application")
set(RCSIM_HOMEPAGE https://example.org/rcsim/ CACHE STRING "The project's home page, ending with /")

# The release: its version is the project's, its date and its maintainer
# are those of the changelog's newest entry, which must be that version's.
set(rcsim_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${rcsim_changelog} newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^rcsim \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "${rcsim_changelog}:1: the newest entry is not version ${PROJECT_VERSION}: ${newest}")
endif()
file(STRINGS ${rcsim_changelog} signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT signature MATCHES "^ -- (.+ <.+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "${rcsim_changelog}: the newest entry has no \" -- NAME <ADDRESS>  DATE\" line")
endif()
set(RCSIM_MAINTAINER ${CMAKE_MATCH_1})
set(day ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_4})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_3} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(RCSIM_RELEASE_DATE ${year}-${month}-${day})

set(rcsim_share ${CMAKE_INSTALL_DATADIR}/rcsim)
set(rcsim_made ${PROJECT_BINARY_DIR}/install)  # what the build makes for installing

# The program reads the installed data folder from its own folder, the same
# way under any prefix.
file(RELATIVE_PATH data_from_binary /${CMAKE_INSTALL_BINDIR} /${rcsim_share}/data)
target_compile_definitions(rcsim PRIVATE RCSIM_DATA_FROM_BINARY="${data_from_binary}")

install(TARGETS rcsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${rcsim_share}/data PATTERN README.md EXCLUDE)

# The model builders' tools: their modules in the tools folder, and one
# command each in bin/ (rcsim-obj2pol for tools/obj2pol.py). The
# generators of the bundled world and of the cosine table are for developers.
set(rcsim_tools obj2pol pol2obj check_model plot_flight contact_sheet sound_picture)
set(rcsim_tool_does_obj2pol "bring a Wavefront OBJ model into rcsim as a .POL model")
set(rcsim_tool_does_pol2obj "turn an rcsim .POL model into a Wavefront OBJ model")
set(rcsim_tool_does_check_model "check rcsim model files")
set(rcsim_tool_does_plot_flight "plot a flight from rcsim's telemetry")
set(rcsim_tool_does_contact_sheet "lay rcsim's frame dumps out as one picture")
set(rcsim_tool_does_sound_picture "picture the sound of an rcsim flight as a spectrogram")
file(GLOB tool_modules CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*.py)
list(FILTER tool_modules EXCLUDE REGEX "/gen_[a-z_]+\\.py$")
install(FILES ${tool_modules} DESTINATION ${rcsim_share}/tools)
file(RELATIVE_PATH tools_from_binary /${CMAKE_INSTALL_BINDIR} /${rcsim_share}/tools)

find_program(RCSIM_HELP2MAN help2man)
if(NOT RCSIM_HELP2MAN)
  message(WARNING "help2man not found (apt-get install help2man): the manual pages are not made or installed")
endif()
find_program(RCSIM_GZIP gzip REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# rcsim_manual_page(NAME SECTION COMMAND [OPTIONS help2man options...]
# [DEPENDS files and targets...]): NAME.SECTION.gz from COMMAND's --help,
# installed in the manual's SECTION.
function(rcsim_manual_page name section command)
  if(NOT RCSIM_HELP2MAN)
    return()
  endif()
  set(page ${rcsim_made}/man/${name}.${section})
  cmake_parse_arguments(arg "" "" "DEPENDS;OPTIONS" ${ARGN})
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${RCSIM_HELP2MAN} --no-info --no-discard-stderr --section=${section}
            --version-string=${PROJECT_VERSION} ${arg_OPTIONS} --output=${page} ${command}
    COMMAND ${RCSIM_GZIP} -9nf ${page}
    DEPENDS ${arg_DEPENDS} VERBATIM)
  add_custom_target(${name}_manual_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

rcsim_manual_page(rcsim 6 $<TARGET_FILE:rcsim>
  OPTIONS --include=${PROJECT_SOURCE_DIR}/packaging/rcsim.h2m
  DEPENDS rcsim ${PROJECT_SOURCE_DIR}/packaging/rcsim.h2m)

foreach(tool ${rcsim_tools})
  string(REPLACE _ - command rcsim-${tool})
  set(tools_folder ${tools_from_binary})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/tool_command.py.in ${rcsim_made}/bin/${command} @ONLY)
  install(PROGRAMS ${rcsim_made}/bin/${command} DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The same command run from the source tree, for its manual page.
  set(tools_folder ${PROJECT_SOURCE_DIR}/tools)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/tool_command.py.in ${rcsim_made}/source-commands/${command} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  rcsim_manual_page(${command} 1 ${rcsim_made}/source-commands/${command}
    OPTIONS "--name=${rcsim_tool_does_${tool}}"
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/${tool}.py ${PROJECT_SOURCE_DIR}/packaging/tool_command.py.in)
endforeach()

# The icon: the trainer as the model viewer draws it, at the icon theme's sizes.
set(icon_sizes 48 128 256)
set(icons "")
foreach(size ${icon_sizes})
  list(APPEND icons ${rcsim_made}/icons/${size}/rcsim.png)
  install(FILES ${rcsim_made}/icons/${size}/rcsim.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/draw_icon.py $<TARGET_FILE:rcsim>
          ${PROJECT_SOURCE_DIR}/data ${rcsim_made}/icons ${icon_sizes}
  DEPENDS rcsim ${PROJECT_SOURCE_DIR}/packaging/draw_icon.py ${PROJECT_SOURCE_DIR}/data/TRAINER.POL
          ${PROJECT_SOURCE_DIR}/data/qorvan.pal
  VERBATIM)
add_custom_target(rcsim_icons ALL DEPENDS ${icons})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/rcsim.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/rcsim.metainfo.xml.in ${rcsim_made}/rcsim.metainfo.xml @ONLY)
install(FILES ${rcsim_made}/rcsim.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README-data.md)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
add_custom_command(OUTPUT ${rcsim_made}/changelog.gz
  COMMAND ${RCSIM_GZIP} -9nc ${rcsim_changelog} > ${rcsim_made}/changelog.gz
  DEPENDS ${rcsim_changelog})
add_custom_target(rcsim_changelog ALL DEPENDS ${rcsim_made}/changelog.gz)
install(FILES ${rcsim_made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The packages: the same tree, under /usr in the Debian package and under
# the tarball's own folder in the tarball.
set(CPACK_PACKAGE_NAME rcsim)
set(CPACK_PACKAGE_VENDOR "The rcsim developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flight simulator for a radio-controlled model aircraft")
set(CPACK_PACKAGE_HOMEPAGE_URL ${RCSIM_HOMEPAGE})
set(CPACK_PACKAGE_FILE_NAME rcsim-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RCSIM_MAINTAINER})
# Debian keeps the section "games" for packages whose programs lie in
# /usr/games; this one's lies in bin/, as under any other prefix.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; the tools'
# commands need Python, and some tools one more package each, which they
# name when it is missing: plotting (matplotlib), the painter's-order check
# (numpy), contact sheets (PIL), sound pictures (sox).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS python3)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-matplotlib, python3-numpy, python3-pil, sox")
set(CPACK_PACKAGE_DESCRIPTION [[You are the pilot standing on the flying field: the view never leaves your
eyes and turns every frame to follow the aircraft, a high-wing trainer or a
quadcopter, flown with the keyboard, a gamepad, a joystick or an RC
transmitter plugged in by USB. Comes with a flying field and a demo flight,
and with tools to bring in your own aircraft from a 3D program
(rcsim-obj2pol) and to plot flights (rcsim-plot-flight).]])
include(CPack)
