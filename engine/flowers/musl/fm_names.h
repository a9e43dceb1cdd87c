/* Force-included into every musl math source the flower engine compiles
 * (see engine/cmake/flora_math.cmake): gives each function and each shared
 * table a name of our own, so the copies never meet the C library's own
 * libm at link time, natively or under Emscripten. */
#ifndef QUILLORA_FM_NAMES_H
#define QUILLORA_FM_NAMES_H

/* The C library's own declarations first, under their own names. */
#include <math.h>

#define sin quillora_fm_sin
#define cos quillora_fm_cos
#define atan quillora_fm_atan
#define atan2 quillora_fm_atan2
#define exp quillora_fm_exp
#define log quillora_fm_log
#define pow quillora_fm_pow
#define cbrt quillora_fm_cbrt
#define __sin quillora_fm___sin
#define __cos quillora_fm___cos
#define __rem_pio2 quillora_fm___rem_pio2
#define __rem_pio2_large quillora_fm___rem_pio2_large
#define __exp_data quillora_fm___exp_data
#define __log_data quillora_fm___log_data
#define __pow_log_data quillora_fm___pow_log_data
#define __math_divzero quillora_fm___math_divzero
#define __math_invalid quillora_fm___math_invalid
#define __math_oflow quillora_fm___math_oflow
#define __math_uflow quillora_fm___math_uflow
#define __math_xflow quillora_fm___math_xflow
/* Declared by libm.h but not compiled here; renamed so no declaration
 * clashes with the C library's. */
#define __tan quillora_fm___tan
#define __expo2 quillora_fm___expo2
#define __rem_pio2f quillora_fm___rem_pio2f
#define __sindf quillora_fm___sindf
#define __cosdf quillora_fm___cosdf
#define __tandf quillora_fm___tandf
#define __expo2f quillora_fm___expo2f
#define __rem_pio2l quillora_fm___rem_pio2l
#define __sinl quillora_fm___sinl
#define __cosl quillora_fm___cosl
#define __tanl quillora_fm___tanl
#define __polevll quillora_fm___polevll
#define __p1evll quillora_fm___p1evll
#define __signgam quillora_fm___signgam
#define __lgamma_r quillora_fm___lgamma_r
#define __lgammaf_r quillora_fm___lgammaf_r
#define __math_xflowf quillora_fm___math_xflowf
#define __math_uflowf quillora_fm___math_uflowf
#define __math_oflowf quillora_fm___math_oflowf
#define __math_divzerof quillora_fm___math_divzerof
#define __math_invalidf quillora_fm___math_invalidf
#define __math_invalidl quillora_fm___math_invalidl

/* math.h was read before the renaming: declare the renamed functions too, or
 * a source calling one of them (atan2.c calls atan) gets an implicit int
 * declaration and reads a wrong return value. */
double sin(double);
double cos(double);
double atan(double);
double atan2(double, double);
double exp(double);
double log(double);
double pow(double, double);
double cbrt(double);

/* Plain IEEE operations only: no fused multiply-add in either build. */
#undef __FP_FAST_FMA

#ifndef hidden
#define hidden __attribute__((__visibility__("hidden")))
#endif

#endif
