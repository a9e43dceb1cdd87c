# The flower engine's math layer: musl's libm sources as Debian's emscripten
# package installs them (MIT licence), compiled into both builds with their
# symbols renamed (flowers/musl/fm_names.h), so that native tests speak for
# the shipped WebAssembly. Nothing of musl is committed. Gives quillora_fm.
find_path(QUILLORA_MUSL_MATH sin.c
  PATHS /usr/share/emscripten/system/lib/libc/musl/src/math
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUILLORA_MUSL_MATH)
  message(FATAL_ERROR "musl's math sources not found: install Debian's emscripten package")
endif()
get_filename_component(QUILLORA_MUSL_ROOT "${QUILLORA_MUSL_MATH}/../.." ABSOLUTE)

# libm.h and fp_arch.h alone, so no other musl header shadows a system one.
set(QUILLORA_FM_INCLUDE "${CMAKE_CURRENT_BINARY_DIR}/fm-include")
configure_file("${QUILLORA_MUSL_ROOT}/src/internal/libm.h" "${QUILLORA_FM_INCLUDE}/libm.h" COPYONLY)
configure_file("${QUILLORA_MUSL_ROOT}/arch/generic/fp_arch.h" "${QUILLORA_FM_INCLUDE}/fp_arch.h" COPYONLY)

set(QUILLORA_FM_SOURCES)
foreach(name sin cos __sin __cos __rem_pio2 __rem_pio2_large atan atan2 exp exp_data log log_data
             pow pow_data cbrt __math_divzero __math_invalid __math_oflow __math_uflow __math_xflow)
  list(APPEND QUILLORA_FM_SOURCES "${QUILLORA_MUSL_MATH}/${name}.c")
endforeach()

add_library(quillora_fm OBJECT ${QUILLORA_FM_SOURCES})
target_include_directories(quillora_fm PRIVATE "${QUILLORA_FM_INCLUDE}" "${QUILLORA_MUSL_MATH}")
# One optimisation level in every build; strict IEEE evaluation.
target_compile_options(quillora_fm PRIVATE
  -include "${CMAKE_CURRENT_SOURCE_DIR}/flowers/musl/fm_names.h"
  -O2 -ffp-contract=off -fno-fast-math -w -Werror=implicit-function-declaration)
set_target_properties(quillora_fm PROPERTIES POSITION_INDEPENDENT_CODE ON)
