#pragma once
// The flower engine's transcendental functions. They come from one copy of
// musl's libm compiled into both the native and the WebAssembly build, so a
// drawing is the same to the last bit wherever it is made. Engine code calls
// these and never the <cmath> ones (a test checks); sqrt, floor, trunc and
// fmod are exact in IEEE arithmetic and may come from <cmath>.

extern "C" {
double quillora_fm_sin(double);
double quillora_fm_cos(double);
double quillora_fm_atan2(double, double);
double quillora_fm_exp(double);
double quillora_fm_log(double);
double quillora_fm_pow(double, double);
double quillora_fm_cbrt(double);
}

namespace quillora::flora::fm {

inline double sin(double x) { return quillora_fm_sin(x); }
inline double cos(double x) { return quillora_fm_cos(x); }
inline double atan2(double y, double x) { return quillora_fm_atan2(y, x); }
inline double exp(double x) { return quillora_fm_exp(x); }
inline double log(double x) { return quillora_fm_log(x); }
inline double pow(double x, double y) { return quillora_fm_pow(x, y); }
inline double cbrt(double x) { return quillora_fm_cbrt(x); }

}  // namespace quillora::flora::fm
