// The flower engine's speed: median microseconds of its hot pieces.
// Usage: quillora-flora-bench ; prints one JSON line per measurement.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "flowers/geometry.hpp"
#include "flowers/noise.hpp"
#include "flowers/random.hpp"

namespace {

using namespace quillora::flora;

double median_us(int runs, const std::function<void()>& work) {
  work();  // warm up
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void report(const char* name, double us, double sink) {
  std::printf("{\"name\":\"%s\",\"medianUs\":%.2f,\"check\":%.6g}\n", name, us, sink);
}

}  // namespace

int main() {
  double sink = 0;
  const std::string text(10000, 'a');
  report("hashString 10k units", median_us(51, [&] { sink += hash_string(std::string_view(text)); }), sink);
  Rng rng(7.0);
  report("1e5 normal draws", median_us(21, [&] {
           for (int i = 0; i < 100000; ++i) sink += rng.normal();
         }), sink);
  ValueNoise noise(rng, 3);
  report("1e5 noise samples", median_us(21, [&] {
           for (int i = 0; i < 100000; ++i) sink += noise(i * 0.01);
         }), sink);
  const Polyline ring = ellipse_points({0, 0}, 50, 64);
  report("roughen 64 points x3", median_us(51, [&] { sink += roughen(ring, rng, 4, 3).size(); }), sink);
  return 0;
}
