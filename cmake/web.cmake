# The browser build: the same subsystem libraries compiled to WebAssembly,
# the browser backend and driver instead of the desktop's, and the page that
# loads them. Configured through the "web" preset (Debian's emscripten).
# The platform folder builds its page backend and its PNG writer for the
# browser by itself (src/platform/CMakeLists.txt).

set(RCSIM_WINDOW OFF CACHE BOOL "No SDL2 window in the browser" FORCE)

# EM_ASM's JavaScript names its arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)

# The simulator is built twice: for WebAssembly's 128-bit vectors, which the
# page loads where the browser runs them (web/wasm_build.js), and plain, for
# browsers that do not, as the page's plain/rcsim.wasm. The plain build is
# this project configured again without the vectors, in a folder of its own;
# RCSIM_WEB_PLAIN_INTO tells it the page it builds for.
set(RCSIM_WEB_PLAIN_INTO "" CACHE PATH "Build only the plain simulator, for this page folder's plain/")
if(NOT RCSIM_WEB_PLAIN_INTO)
  add_compile_options(-msimd128)
  add_link_options(-msimd128)
endif()

# The linker's JavaScript optimiser needs Debian's node modules (node-acorn)
# on the module path, however the build is started.
set(RCSIM_NODE_MODULES /usr/share/nodejs CACHE PATH "Where Debian's node modules are installed")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${RCSIM_NODE_MODULES})

foreach(folder ${RCSIM_FOLDERS})
  add_subdirectory(src/${folder})
endforeach()

# The page's files all go into one folder that a static web server can serve.
set(RCSIM_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
set(RCSIM_WEB_WORLD ${PROJECT_SOURCE_DIR}/data CACHE PATH "The world folder packed into the page")
file(GLOB_RECURSE web_data_files CONFIGURE_DEPENDS ${RCSIM_WEB_WORLD}/*)

add_executable(rcsim_web ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(rcsim_web PRIVATE rcsim_run)
set_target_properties(rcsim_web PROPERTIES
  OUTPUT_NAME rcsim
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${RCSIM_PAGE_DIR}
  LINK_DEPENDS "${web_data_files}")
# The world's files are packed into rcsim.data and appear under /data.
# rcsim.js defines createRcsim(settings): each call is a new simulator with
# memory of its own, so a flight flown again starts from nothing. The page
# takes a finished run's key listeners off the window through JSEvents.
target_link_options(rcsim_web PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=createRcsim"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,JSEvents,UTF8ToString]"
  "SHELL:--preload-file ${RCSIM_WEB_WORLD}@/data")

if(RCSIM_WEB_PLAIN_INTO)
  # Only the program: its JavaScript and the packed world are the same in
  # both builds, and the page belongs to the build that asked for this one.
  add_custom_target(rcsim_web_plain_copy ALL
                    COMMAND ${CMAKE_COMMAND} -E make_directory ${RCSIM_WEB_PLAIN_INTO}/plain
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${RCSIM_PAGE_DIR}/rcsim.wasm
                            ${RCSIM_WEB_PLAIN_INTO}/plain)
  add_dependencies(rcsim_web_plain_copy rcsim_web)
  return()
endif()

include(ExternalProject)
ExternalProject_Add(rcsim_web_plain
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/plain
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DRCSIM_TESTS=OFF -DRCSIM_WERROR=${RCSIM_WERROR} -DRCSIM_WEB_WORLD=${RCSIM_WEB_WORLD}
             -DRCSIM_WEB_PLAIN_INTO=${RCSIM_PAGE_DIR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target rcsim_web_plain_copy
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# The page, its style and its scripts, copied beside what the linker writes.
file(GLOB web_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.css
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.webmanifest ${PROJECT_SOURCE_DIR}/web/*.png)
foreach(file ${web_page_files})
  get_filename_component(name ${file} NAME)
  configure_file(${file} ${RCSIM_PAGE_DIR}/${name} COPYONLY)
endforeach()
# Then the service worker that keeps the bundle offline, and the bundle's
# compressed copies (cmake/web_bundle.cmake).
add_custom_command(OUTPUT ${RCSIM_PAGE_DIR}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${RCSIM_PAGE_DIR} -DWORKER=${PROJECT_SOURCE_DIR}/web/service_worker.js.in
          -P ${PROJECT_SOURCE_DIR}/cmake/web_bundle.cmake
  DEPENDS rcsim_web ${web_page_files} ${PROJECT_SOURCE_DIR}/web/service_worker.js.in
          ${PROJECT_SOURCE_DIR}/cmake/web_bundle.cmake
  COMMENT "Service worker and compressed copies of the page's bundle")
add_custom_target(rcsim_web_bundle ALL DEPENDS ${RCSIM_PAGE_DIR}/service_worker.js)
add_dependencies(rcsim_web_bundle rcsim_web_plain)  # its plain/rcsim.wasm is in the bundle

if(RCSIM_TESTS)
  enable_testing()
  # Same replay, same frame: the canvas in headless Chromium against the
  # native headless program's frame dump.
  set(RCSIM_NATIVE_BINARY ${PROJECT_SOURCE_DIR}/build/release/rcsim CACHE FILEPATH
      "The desktop program whose headless frame dumps the page must match")
  add_test(NAME web_page_in_headless_chromium
           COMMAND node ${PROJECT_SOURCE_DIR}/web/e2e_test.mjs
                   --page ${RCSIM_PAGE_DIR} --native ${RCSIM_NATIVE_BINARY}
                   --data ${RCSIM_WEB_WORLD} --fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/web
                   --work ${PROJECT_BINARY_DIR}/e2e)
  # The page's Lighthouse scores, the bundle served with its compressed
  # copies; its performance, a timing, is the benchmarks' (bench/run.sh).
  add_test(NAME web_page_lighthouse COMMAND node ${PROJECT_SOURCE_DIR}/web/lighthouse_check.mjs --page ${RCSIM_PAGE_DIR}
                                            --categories accessibility,best-practices,seo)
endif()
