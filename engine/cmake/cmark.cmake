# cmark-gfm from Debian 12's source package, fetched at configure time into
# build/third_party (never committed) and built with the engine, natively and
# under Emscripten alike. Gives the target quillora::cmark.
get_filename_component(QUILLORA_ROOT "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(QUILLORA_THIRD_PARTY "${QUILLORA_ROOT}/build/third_party")
set(CMARK_SRC "${QUILLORA_THIRD_PARTY}/cmark-gfm-0.29.0.gfm.6")

execute_process(
  COMMAND bash "${QUILLORA_ROOT}/scripts/fetch-cmark.sh" "${QUILLORA_THIRD_PARTY}"
  RESULT_VARIABLE CMARK_FETCH_RESULT)
if(NOT CMARK_FETCH_RESULT EQUAL 0)
  message(FATAL_ERROR "could not prepare the cmark-gfm sources")
endif()

set(CMARK_TESTS OFF CACHE BOOL "" FORCE)
set(CMARK_SHARED OFF CACHE BOOL "" FORCE)
set(CMARK_STATIC ON CACHE BOOL "" FORCE)
add_subdirectory("${CMARK_SRC}" "${CMAKE_BINARY_DIR}/cmark-gfm" EXCLUDE_FROM_ALL)

add_library(quillora_cmark INTERFACE)
add_library(quillora::cmark ALIAS quillora_cmark)
target_link_libraries(quillora_cmark INTERFACE libcmark-gfm-extensions_static libcmark-gfm_static)
target_include_directories(quillora_cmark SYSTEM INTERFACE
  "${CMARK_SRC}/src" "${CMARK_SRC}/extensions"
  "${CMAKE_BINARY_DIR}/cmark-gfm/src" "${CMAKE_BINARY_DIR}/cmark-gfm/extensions")
target_compile_definitions(quillora_cmark INTERFACE CMARK_GFM_STATIC_DEFINE CMARK_GFM_EXTENSIONS_STATIC_DEFINE)

# Third-party code builds with its own warnings silenced.
target_compile_options(libcmark-gfm_static PRIVATE -w)
target_compile_options(libcmark-gfm-extensions_static PRIVATE -w)
