// quillora-flora flowers | foliage | field: the builders' shapes painted flat
// (one colour per ink, darker or lighter by shade), for looking at geometry.
//
//   flowers [--seed S] [--tilts 0,45,80] [--species rose,lily] [--detail D] [--out FILE]
//   foliage [--seed S] [--out FILE]
//   field [--composition band] [--width W] [--height H] [--cell C] [--stamp x,y,r]... [--out FILE]

#include "tools/flora_shape_commands.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "flowers/composition.hpp"
#include "flowers/flower.hpp"
#include "flowers/foliage.hpp"
#include "flowers/js_number.hpp"
#include "flowers/random.hpp"
#include "flowers/space_field.hpp"
#include "flowers/species.hpp"
#include "flowers/sprays.hpp"

namespace quillora::flora::cli {

namespace {

std::string num(double x) { return js_number_text(round_to(x, 2)); }

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string item; std::getline(s, item, ',');) out.push_back(item);
  return out;
}

/// The value after `name`, or `fallback`.
std::string option(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

Seed seed_of(const std::vector<std::string>& args) {
  const std::string text = option(args, "--seed", "1");
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  if (!text.empty() && *end == '\0') return n;
  return text;
}

int emit(const std::vector<std::string>& args, const std::string& svg) {
  const std::string path = option(args, "--out", "");
  if (path.empty()) {
    std::fwrite(svg.data(), 1, svg.size(), stdout);
    return 0;
  }
  std::ofstream out(path, std::ios::binary);
  out << svg;
  if (!out) {
    std::fprintf(stderr, "flora: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

class FlatSvg {
 public:
  FlatSvg(double width, double height) : width_(width), height_(height) {}

  void text(double x, double y, const std::string& label) {
    body_ << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" font-size=\"9\" font-family=\"sans-serif\">"
          << label << "</text>\n";
  }
  void rect(double x, double y, double w, double h, const std::string& fill) {
    body_ << "<rect x=\"" << num(x) << "\" y=\"" << num(y) << "\" width=\"" << num(w) << "\" height=\"" << num(h)
          << "\" fill=\"" << fill << "\" shape-rendering=\"crispEdges\"/>\n";
  }
  void part(const FlowerPart& p) {
    const std::string colour = tone(p);
    if (p.open && p.rib) {
      body_ << "<path d=\"" << line(*p.rib, false) << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\""
            << num(std::max(0.4, p.widths ? (*p.widths)[0] : 0.6)) << "\" stroke-linecap=\"round\"/>\n";
      return;
    }
    std::string d;
    if (p.cluster)
      for (const Polyline& c : *p.cluster) d += line(c, true);
    else
      d = line(p.outline, true);
    body_ << "<path d=\"" << d << "\" fill=\"" << colour << "\" stroke=\"#2b2b2b\" stroke-width=\"0.3\"/>\n";
    if (p.veins && !p.veins->empty()) {
      std::string v;
      for (const Polyline& vein : *p.veins) v += line(vein, false);
      body_ << "<path d=\"" << v << "\" fill=\"none\" stroke=\"#00000040\" stroke-width=\"0.3\"/>\n";
    }
  }
  std::string finish() const {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width_) + "\" height=\"" + num(height_) +
           "\" viewBox=\"0 0 " + num(width_) + " " + num(height_) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fbf8f1\"/>\n" +
           body_.str() + "</svg>\n";
  }

 private:
  static std::string line(const Polyline& points, bool closed) {
    std::string d;
    for (std::size_t i = 0; i < points.size(); ++i)
      d += (i == 0 ? "M" : "L") + num(points[i].x) + " " + num(points[i].y);
    if (closed && !points.empty()) d += "Z";
    return d;
  }
  /// A flat colour per ink and variant, darkened (shade > 0) or lightened.
  static std::string tone(const FlowerPart& p) {
    static const int blooms[][3] = {{214, 92, 120}, {236, 170, 60}, {150, 110, 200}, {240, 236, 226}};
    int rgb[3] = {90, 130, 70};
    const auto set = [&](int r, int g, int b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
    if (p.ink == "bloom") set(blooms[((p.variant % 4) + 4) % 4][0], blooms[((p.variant % 4) + 4) % 4][1], blooms[((p.variant % 4) + 4) % 4][2]);
    else if (p.ink == "heart") set(120, 60, 40);
    else if (p.ink == "gold") set(230, 180, 50);
    else if (p.ink == "stem") set(80, 110, 55);
    const double k = std::max(-1.0, std::min(1.0, p.shade));
    char out[8];
    int c[3];
    for (int i = 0; i < 3; ++i) c[i] = static_cast<int>(k > 0 ? rgb[i] * (1 - 0.5 * k) : rgb[i] + (255 - rgb[i]) * -0.6 * k);
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c[0], c[1], c[2]);
    return out;
  }

  double width_, height_;
  std::ostringstream body_;
};

}  // namespace

int run_flowers(const std::vector<std::string>& args) {
  std::vector<double> tilts;
  for (const std::string& t : split(option(args, "--tilts", "0,45,80"))) tilts.push_back(std::strtod(t.c_str(), nullptr));
  std::vector<std::string> ids = species_names();
  if (const std::string chosen = option(args, "--species", ""); !chosen.empty()) ids = split(chosen);
  const double detail = std::strtod(option(args, "--detail", "1").c_str(), nullptr);
  const Rng root(seed_of(args));
  const double cell = 120;
  FlatSvg svg(cell * static_cast<double>(tilts.size()) + 90, cell * static_cast<double>(ids.size()));
  for (std::size_t row = 0; row < ids.size(); ++row) {
    const Outcome<FlowerSpecies> species = resolve_species(ids[row]);
    if (!species.ok()) {
      std::fprintf(stderr, "%s\n", species.error.c_str());
      return 1;
    }
    svg.text(4, cell * static_cast<double>(row) + cell / 2, ids[row]);
    for (std::size_t col = 0; col < tilts.size(); ++col) {
      Rng rng = root.fork(ids[row] + "/" + js_number_text(tilts[col]));
      const Point centre{90 + cell * (static_cast<double>(col) + 0.5), cell * (static_cast<double>(row) + 0.5)};
      const Flower head = build_flower(*species.value, rng, centre, 0.4 * cell, -kPi / 2, tilts[col], 0, detail);
      svg.part(stem_part({head.anchor, {head.anchor.x, cell * (static_cast<double>(row) + 1)}}, 1.5, 1));
      for (const FlowerPart& p : head.parts) svg.part(p);
    }
  }
  return emit(args, svg.finish());
}

int run_foliage(const std::vector<std::string>& args) {
  const Rng root(seed_of(args));
  static const char* const kinds[] = {"ovate", "lance", "serrate", "heart", "lobed", "spatulate",
                                      "strap", "palmate", "ivy",    "ginkgo", "fern", "feather"};
  const double cell = 110;
  FlatSvg svg(cell * 12, cell * 4.2);
  for (int i = 0; i < 12; ++i) {
    Rng rng = root.fork(std::string("leaf/") + kinds[i]);
    svg.text(cell * i + 4, 12, kinds[i]);
    for (const FlowerPart& p : build_foliage(rng, {cell * (i + 0.5), cell - 6}, -kPi / 2, 55, kinds[i], true)) svg.part(p);
  }
  const std::vector<std::string>& sprays = spray_names();
  for (std::size_t i = 0; i < sprays.size(); ++i) {
    Rng rng = root.fork("spray/" + sprays[i]);
    const double x = cell * (static_cast<double>(i) + 0.5) * 12 / 9;
    svg.text(x - 30, cell + 12, sprays[i]);
    for (const FlowerPart& p : build_spray(sprays[i], rng, {x, 2 * cell - 6}, -kPi / 2, 80, 0)) svg.part(p);
  }
  const double angles[] = {0, kPi / 2, kPi};
  for (int i = 0; i < 3; ++i) {
    Rng rng = root.fork("wisteria/" + std::to_string(i));
    svg.text(cell * (2 * i + 0.2), 2 * cell + 12, "wisteria at " + num(angles[i]));
    for (const FlowerPart& p : build_spray("wisteria", rng, {cell * (2 * i + 1), 2 * cell + 20}, angles[i], 80, 2)) svg.part(p);
  }
  Rng small = root.fork("small");
  for (const FlowerPart& p : build_bud(small, {cell * 7, 3 * cell}, -kPi / 2, 40, 1)) svg.part(p);
  svg.part(build_tendril(small, {cell * 8.5, 3 * cell}, -kPi / 2, 50));
  for (const FlowerPart& p : build_spray("berries", small, {cell * 10, 4 * cell}, -kPi / 2, 90, 0)) svg.part(p);
  return emit(args, svg.finish());
}

int run_field(const std::vector<std::string>& args) {
  const double width = std::strtod(option(args, "--width", "360").c_str(), nullptr);
  const double height = std::strtod(option(args, "--height", "120").c_str(), nullptr);
  const double cell = std::strtod(option(args, "--cell", "3").c_str(), nullptr);
  Rng rng = Rng(seed_of(args)).fork("plan");
  CompositionOptions o;
  o.width = width;
  o.height = height;
  o.rng = &rng;
  const Outcome<CompositionPlan> plan = plan_composition(option(args, "--composition", "band"), o);
  if (!plan.ok()) {
    std::fprintf(stderr, "%s\n", plan.error.c_str());
    return 1;
  }
  SpaceField field(plan.value->region, cell, {plan.value->wrap_x, plan.value->wrap_y});
  bool stamped = false;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--stamp") continue;
    const std::vector<std::string> v = split(args[i + 1]);
    if (v.size() != 3) return 2;
    field.stamp_disc(std::strtod(v[0].c_str(), nullptr), std::strtod(v[1].c_str(), nullptr),
                     std::strtod(v[2].c_str(), nullptr));
    stamped = true;
  }
  if (!stamped) field.stamp_disc(width - 5, height / 2, 0.2 * height);  // a disc at the right edge
  const double limit = std::max(field.width, field.height);
  FlatSvg svg(width, height);
  for (int r = 0; r < field.rows; ++r)
    for (int c = 0; c < field.cols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * field.cols + c;
      std::string fill = "#808080";
      if (field.inside[i]) {
        const double f = field.free[i];
        const double t = f <= 0 ? 0 : std::min(1.0, std::sqrt(f / (0.25 * limit)));
        char out[8];
        std::snprintf(out, sizeof out, "#%02x%02x%02x", static_cast<int>(255 * t), static_cast<int>(60 + 150 * t),
                      static_cast<int>(255 * (1 - t)));
        fill = f <= 0 ? "#200000" : out;
      }
      svg.rect(field.x0 + c * field.cell, field.y0 + r * field.cell, field.cell, field.cell, fill);
    }
  return emit(args, svg.finish());
}

}  // namespace quillora::flora::cli
