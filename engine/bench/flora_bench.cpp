// The flower engine's speed: median microseconds of its hot pieces.
// Usage: quillora-flora-bench ; prints one JSON line per measurement.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "flowers/flora.hpp"
#include "flowers/flower.hpp"
#include "flowers/foliage.hpp"
#include "flowers/geometry.hpp"
#include "flowers/materials.hpp"
#include "flowers/noise.hpp"
#include "flowers/palettes.hpp"
#include "flowers/random.hpp"
#include "flowers/regions.hpp"
#include "flowers/space_field.hpp"
#include "flowers/species.hpp"
#include "flowers/svg_writer.hpp"
#include "tools/flora_garden_setup.hpp"

// Heap bytes in use and their peak, counted by the global allocation functions.
namespace heap {
std::size_t live = 0;
std::size_t peak = 0;
}  // namespace heap

void* operator new(std::size_t n) {
  void* p = std::malloc(n + sizeof(std::max_align_t));
  if (!p) std::abort();
  *static_cast<std::size_t*>(p) = n;
  heap::live += n;
  heap::peak = std::max(heap::peak, heap::live);
  return static_cast<char*>(p) + sizeof(std::max_align_t);
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - sizeof(std::max_align_t);
  heap::live -= *reinterpret_cast<std::size_t*>(base);
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace quillora::flora;

double median_us(int runs, const std::function<void()>& work, bool warm_up = true) {
  if (warm_up) work();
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

  // The free-space field at its usual largest: 360 cells along each side.
  const Region disc = ellipse_region(180, 180, 176);
  SpaceField plain(disc, 1);
  report("transform 360x360", median_us(21, [&] {
           plain.init_distances();
           sink += plain.free[180 * 360 + 180];
         }), sink);
  SpaceField wrapped(disc, 1, {true, true});
  report("transform 360x360 wrapped both ways", median_us(21, [&] {
           wrapped.init_distances();
           sink += wrapped.free[180 * 360 + 180];
         }), sink);

  // largest on a field with a few hundred blooms stamped, as late in growth.
  Rng place(3.0);
  for (int i = 0; i < 300; ++i) {
    const double x = place.range(0, 360);
    const double y = place.range(0, 360);
    const double r = place.range(3, 14);
    plain.stamp_disc(x, y, r, 0.85, 40);
  }
  // Every cell within reach, as in a garden's last phase: the search then looks at the whole field (with
  // the reach left closed no cell qualifies, and both searches find nothing at once).
  plain.open_reach();
  std::vector<FieldSpot> avoid;
  for (int i = 0; i < 2000; ++i) {
    const double x = place.range(0, 360);
    const double y = place.range(0, 360);
    const double r = place.range(0, 4);
    avoid.push_back({x, y, r});
  }
  const double bare = median_us(31, [&] {
    const auto spot = plain.largest(1e9);
    sink += spot ? spot->r : 0;
  });
  report("largest, 0 avoid entries", bare, sink);
  const double avoiding = median_us(31, [&] {
    const auto spot = plain.largest(1e9, avoid);
    sink += spot ? spot->r : 0;
  });
  report("largest, 2000 avoid entries", avoiding, sink);
  std::printf("{\"name\":\"largest cost ratio (goal <= 2)\",\"ratio\":%.2f}\n", avoiding / bare);

  // 1,000 heads of every species at mixed tilts and facings.
  for (const FlowerSpecies& s : builtin_species()) {
    const std::string name = "1000 heads of " + s.name;
    report(name.c_str(), median_us(5, [&] {
             Rng heads(s.name);
             for (int i = 0; i < 1000; ++i) {
               const double facing = heads.range(0, kTau);
               const double tilt = heads.range(s.tilt[0], s.tilt[1]);
               Rng head = heads.fork(static_cast<double>(i));
               sink += build_flower(s, head, {100, 100}, 24, facing, tilt, 0).parts.size();
             }
           }), sink);
  }

  // Painting: a plant's parts (two heads, leaves, a bud, a stem) in each
  // material, with a labelled generator per part as a drawing forks them;
  // the figure is per part.
  std::vector<FlowerPart> plant;
  for (const char* id : {"camellia", "daisy"}) {
    Rng head(id);
    const FlowerSpecies species = *resolve_species(std::string(id)).value;
    for (FlowerPart& p : build_flower(species, head, {100, 100}, 40, -kPi / 2, 30, 0).parts) plant.push_back(std::move(p));
    for (FlowerPart& p : build_foliage(head, {100, 160}, -2, 50, species.leaf, true)) plant.push_back(std::move(p));
    for (FlowerPart& p : build_bud(head, {60, 140}, -2, 20, 1)) plant.push_back(std::move(p));
  }
  plant.push_back(stem_part({{100, 220}, {98, 160}, {100, 100}}, 2.4, 1.2));
  const PaletteInks inks = *PaletteInks::of(*resolve_palette(std::string("garden")).value).value;
  const Rng paint_root(5.0);
  for (const FloraMaterial& m : materials()) {
    const std::string name = "paint one part, " + m.name;
    const double us = median_us(31, [&] {
      for (std::size_t k = 0; k < plant.size(); ++k) {
        PaintContext context{paint_root.fork("paint0.0." + std::to_string(k)), &inks, 1, "#fdfcf7"};
        sink += m.paint(plant[k], context).size();
      }
    });
    report(name.c_str(), us / static_cast<double>(plant.size()), sink);
  }

  // Garden growth: the text bands beside a document (900 and 3800 wide at the
  // smallest bloom size and a high density; the default band), and a panel.
  const struct {
    const char* name;
    double width, height, bloom_size, density;
  } gardens[] = {
      {"grow panel 900x1000, bloom 18.4, density 0.9", 900, 1000, 18.4, 0.9},
      {"grow panel 3800x1000, bloom 18.4, density 0.9", 3800, 1000, 18.4, 0.9},
      {"grow panel 900x1000, bloom 71.3, density 0.72", 900, 1000, 71.3, 0.72},
  };
  for (const auto& g : gardens) {
    cli::GardenRequest request;
    request.width = g.width;
    request.height = g.height;
    request.bloom_size = g.bloom_size;
    request.density = g.density;
    request.seed = 3.0;
    report(g.name, median_us(5, [&] { sink += grow_request(request).value->garden.elements.size(); }), sink);
  }

  // Whole drawings as the interface asks for them (the cases of
  // e2e/bench/floraTimings.ts): flora, its SVG data URL, one growth frame,
  // and the peak heap of flora plus the data URL.
  std::string text_rects = "[";
  for (int k = 0; k < 24; ++k)
    text_rects += (k ? "," : "") + std::string("{\"x\":40,\"y\":") + std::to_string(30 + k * 38) +
                  ",\"width\":" + std::to_string(560 + (k % 3) * 60) + ",\"height\":22}";
  text_rects += "]";
  const std::string band = R"("style":"tovrel","composition":"panel","surface":"transparent","padding":10,"seed":7)";
  std::string blooms = "[";
  for (int k = 0; k < 200; ++k)
    blooms += (k ? "," : "") + std::string("{\"at\":[") + std::to_string(80 + (k % 20) * 115) + "," +
              std::to_string(80 + (k / 20) * 150) + "],\"radius\":" + std::to_string(20 + (k % 5) * 3) +
              ",\"facing\":" + std::to_string((k % 7) - 3) + ",\"flower\":" + std::to_string(k) + "}";
  blooms += "]";
  const struct {
    const char* name;
    std::string options;
  } drawings[] = {
      {"default band 900x1000",
       "{" + band + R"(,"width":900,"height":1000,"density":0.72,"bloomSize":71.3,"exclude":)" + text_rects + "}"},
      {"worst band 3800x1000",
       "{" + band + R"(,"width":3800,"height":1000,"density":0.9,"bloomSize":18.4,"exclude":)" + text_rects + "}"},
      {"garden of 200 blooms",
       R"({"width":2400,"height":1600,"seed":"bench","style":"minhwa","surface":"transparent","padding":2,)"
       R"("bloomSize":24,"density":0.7,"plant":{"stems":[],"blooms":)" + blooms + "}}"},
      {"margin strip 260x1300",
       R"({"style":"tovrel","composition":"margin","surface":"transparent","width":260,"height":1300,"seed":3})"},
  };
  for (const auto& d : drawings) {
    // The worst band takes seconds: timed once, without a warm-up.
    const bool slow = std::string(d.name).rfind("worst", 0) == 0;
    const int runs = slow ? 1 : 7;
    report(("flora, " + std::string(d.name)).c_str(),
           median_us(runs, [&] { sink += flora(d.options).value->stats.ops; }, !slow), sink);
    const FloraArt art = std::move(*flora(d.options).value);
    SvgOptions svg;
    svg.id_prefix = art.id_prefix;
    std::size_t url_bytes = 0;
    report(("data URL, " + std::string(d.name)).c_str(), median_us(runs, [&] {
             url_bytes = to_svg_data_url(art.scene, svg).size();
             sink += static_cast<double>(url_bytes);
           }, !slow), sink);
    report(("frame 0.5, " + std::string(d.name)).c_str(),
           median_us(runs, [&] { sink += static_cast<double>(art.frame(0.5).ops.size()); }, !slow), sink);
    // Peaks measured apart: a band is drawn from the scene and never written
    // as SVG, a garden is sent as its data URL.
    const std::size_t before = heap::live;
    heap::peak = before;
    std::size_t flora_peak = 0;
    {
      const FloraArt again = std::move(*flora(d.options).value);
      flora_peak = heap::peak - before;
      sink += static_cast<double>(to_svg_data_url(again.scene, svg).size());
    }
    std::printf("{\"name\":\"%s\",\"ops\":%d,\"urlBytes\":%zu,\"peakFloraHeapBytes\":%zu,\"peakHeapBytes\":%zu}\n",
                d.name, art.stats.ops, url_bytes, flora_peak, heap::peak - before);
  }
  return 0;
}
