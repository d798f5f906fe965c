# The page's bundle made ready for a static server, run after the page's
# files are in place: cmake -DPAGE_DIR=DIR -DWORKER=TEMPLATE -P web_bundle.cmake
#   - service_worker.js from its template, with the list of the bundle's
#     files and a hash of their contents, so that a new bundle is a new worker;
#   - a .gz and a .br copy beside every file that compresses, for servers
#     that send a pre-compressed copy to a browser that takes it.

find_program(BROTLI brotli)
find_program(GZIP gzip)
if(NOT BROTLI OR NOT GZIP)
  message(FATAL_ERROR "web_bundle.cmake: brotli and gzip are needed: apt-get install brotli gzip")
endif()

file(GLOB files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$|^service_worker\\.js$")
if(EXISTS ${PAGE_DIR}/plain/rcsim.wasm)
  list(APPEND files plain/rcsim.wasm)  # the build for browsers without WebAssembly SIMD
endif()
list(SORT files)
set(hashes "")
set(names "")
foreach(name ${files})
  if(IS_DIRECTORY ${PAGE_DIR}/${name})
    continue()
  endif()
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND hashes "${hash} ${name}\n")
  list(APPEND names "\"${name}\"")
endforeach()
string(SHA256 bundle_hash "${hashes}")
string(SUBSTRING ${bundle_hash} 0 16 BUNDLE_HASH)
list(JOIN names ", " BUNDLE_FILES)
configure_file(${WORKER} ${PAGE_DIR}/service_worker.js @ONLY)

file(GLOB compressible ${PAGE_DIR}/*.html ${PAGE_DIR}/*.css ${PAGE_DIR}/*.js ${PAGE_DIR}/*.wasm ${PAGE_DIR}/*.data
     ${PAGE_DIR}/*.webmanifest ${PAGE_DIR}/plain/*.wasm)
foreach(file ${compressible})
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} RESULT_VARIABLE gzip_status)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${file} RESULT_VARIABLE brotli_status)
  if(NOT gzip_status EQUAL 0 OR NOT brotli_status EQUAL 0)
    message(FATAL_ERROR "web_bundle.cmake: ${file}: cannot be compressed")
  endif()
endforeach()
