/*
 * Turns a composition id and a sheet size into a plan, and later multiplies the grown elements as
 * that plan asks. Each id has its own branch that builds a region, places stem seeds in it and
 * sets flags for symmetry, wrapping, emblem or scatter. The plan's symmetry and wrap flags are
 * what replicate_elements reads after growth, so both halves must agree on their meaning. Lengths
 * derive from the sheet's size, mostly through a margin of 2% of its shorter side.
 */
#include "flowers/composition.hpp"

#include <algorithm>
#include <cmath>

#include "flowers/counts.hpp"
#include "flowers/fm.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {

// y grows downwards, so up is minus a quarter turn.
constexpr double kUp = -kPi / 2;

// Feeds the list in the unknown-id error, so a new branch in plan_composition needs its name here
// too.
const std::vector<std::string> kNames = {"panel",  "margin", "marginRight", "corner", "frame",    "header",
                                         "footer", "band",   "wreath",      "rosette", "tile",    "arch",
                                         "bouquet", "specimen", "emblem",   "scatter"};

// Traces the arch as one loop: along the foot, up the right side, over the curve and down its
// mirror image. The curve climbs from 0.42 of the height to about 0.02 of it.
Polyline arch_outline(double width, double height) {
  const double u = 0.47 * width;
  const double yb = 0.98 * height;
  const double ys = 0.42 * height;
  Polyline arc;
  for (int k = 0; k <= 16; ++k) {
    const double q = k / 16.0;
    // The cosine's angle stays at or below 1.05 radians, so the base of the power is positive.
    arc.push_back({width / 2 + u * fm::pow(fm::cos(1.05 * q), 1.1) - 0.5 * u * q, ys - 0.95 * ys * fm::sin(q * kPi / 2)});
  }
  Polyline out{{width / 2 - u, yb}, {width / 2 + u, yb}, {width / 2 + u, ys}};
  out.insert(out.end(), arc.begin(), arc.end());
  // Walks the right half backwards with x mirrored, so the outline goes on from the top down to
  // the left shoulder without a jump.
  for (int k = 16; k >= 0; --k) out.push_back({width - arc[k].x, arc[k].y});
  out.push_back({width - (width / 2 + u), ys});
  return out;
}

// Without a generator the lower bound is used, which makes the plan fixed.
double draw_range(Rng* rng, double a, double b) { return rng ? rng->range(a, b) : a; }

}  // namespace

const std::vector<std::string>& composition_names() { return kNames; }

Outcome<CompositionPlan> plan_composition(std::string_view id, const CompositionOptions& o) {
  const double width = o.width;
  const double height = o.height;
  const double s = std::min(width, height);
  const double m = 0.02 * s;
  // On a 500 by 800 sheet m is 10, so this is 480 by 780 starting at (10, 10).
  const Region inner = rect_region(m, m, width - 2 * m, height - 2 * m);
  // Cuts the excluded rectangles, widened by the padding, out of a region. The rosette, tile and
  // emblem take their regions without it.
  const auto K = [&](const Region& r) { return keep_out(r, o.exclude, o.pad); };
  // The values follow the field order of CompositionPlan, so a field added there must be fitted in
  // here.
  const auto plan = [](Region region) {
    return CompositionPlan{std::move(region), {}, false, false, std::nullopt, 1, 1, false, false};
  };
  const double bottom = height - 1.5 * m;

  if (id == "panel") {
    CompositionPlan p = plan(K(inner));
    // The order of the two draws matters: swapping them would change the panel a given seed
    // produces.
    const double first = draw_range(o.rng, 0.18, 0.32);
    p.seeds.push_back({{width * first, bottom}, kUp - 0.1, 0.95});
    const double second = draw_range(o.rng, 0.66, 0.84);
    p.seeds.push_back({{width * second, bottom}, kUp + 0.1, 0.72});
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "margin" || id == "marginRight") {
    // A width of 800 gives max(240, 300) = 300, a width of 1200 gives 360, and a width of 200 is
    // used whole.
    const double T = o.thickness ? *o.thickness : std::max(0.3 * width, std::min(width, 300.0));
    if (id == "margin") {
      CompositionPlan p = plan(K(rect_region(m, m, T, height - 2 * m)));
      p.seeds = {{{m + 0.32 * T, bottom}, kUp + 0.06, 1}, {{m + 0.14 * T, bottom}, kUp + 0.3, 0.6}};
      return Outcome<CompositionPlan>::success(std::move(p));
    }
    const double x = width - T - m;
    CompositionPlan p = plan(K(rect_region(x, m, T, height - 2 * m)));
    // Mirror image of the left margin: 0.32 and 0.14 become 0.68 and 0.86, and the leans change
    // sign.
    p.seeds = {{{x + 0.68 * T, bottom}, kUp - 0.06, 1}, {{x + 0.86 * T, bottom}, kUp - 0.3, 0.6}};
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "corner") {
    // A given thickness can make the corner smaller than 0.75 of the shorter side but not larger.
    const double C = o.thickness ? std::min(0.75 * s, *o.thickness) : 0.75 * s;
    // The sum test slices off the square's far corner: with C = 100, (60, 60) is inside and (70,
    // 70) is not.
    CompositionPlan p = plan(K(mask({0, 0, C, C}, [C, m](double x, double y) { return x + y < 1.32 * C && x >= m && y >= m; })));
    // Both stems start at one point, one heading almost right and one almost down, each leaning
    // 0.2 towards the diagonal.
    p.seeds = {{{1.5 * m, 1.5 * m}, 0.2, 0.9}, {{1.5 * m, 1.5 * m}, kPi / 2 - 0.2, 0.9}};
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "frame") {
    const double T = o.thickness ? *o.thickness : 0.17 * s;
    CompositionPlan p = plan(K(subtract(inner, {rect_region(T, T, width - 2 * T, height - 2 * T)})));
    const double low = height - 1.5 * m - 0.4 * T;
    const double high = 1.5 * m + 0.4 * T;
    // Two stems leave the middle of the bottom side and two the middle of the top, in opposite
    // directions, to meet around the sides.
    p.seeds = {{{width / 2, low}, kPi, 0.95}, {{width / 2, low}, 0, 0.95}, {{width / 2, high}, kPi, 0.95},
               {{width / 2, high}, 0, 0.95}};
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "header" || id == "footer") {
    const double T = o.thickness ? *o.thickness : std::min(height, 0.24 * width);
    if (id == "header") {
      CompositionPlan p = plan(K(rect_region(m, 0.5 * m, width - 2 * m, T - m)));
      p.seeds = {{{2 * m, T / 2}, 0, 1}};
      return Outcome<CompositionPlan>::success(std::move(p));
    }
    CompositionPlan p = plan(K(rect_region(m, height - T + 0.5 * m, width - 2 * m, T - m)));
    p.seeds = {{{2 * m, height - T / 2}, 0, 1}};
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "band") {
    // The region reaches both side edges without a margin because the picture wraps there. The
    // stem's length of 1.2 lets it run past the seam.
    CompositionPlan p = plan(K(rect_region(0, m, width, height - 2 * m)));
    p.seeds = {{{0, height / 2}, 0, 1.2}};
    p.wrap_x = true;
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  const Point c{width / 2, height / 2};
  const double R = s / 2 - m;
  if (id == "wreath") {
    const double T = o.thickness ? *o.thickness : 0.42 * R;
    CompositionPlan p = plan(K(subtract(ellipse_region(c.x, c.y, R), {ellipse_region(c.x, c.y, R - T)})));
    // The middle of the ring at its lowest point; the two stems leave it in opposite directions
    // and climb the two halves.
    const Point at{c.x, c.y + R - T / 2};
    p.seeds = {{at, kPi, 1.45}, {at, 0, 1.45}};
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "rosette") {
    const double sectors = o.rng ? o.rng->integer(3, 6) : 3;
    // An even count, since replicate_elements alternates turned and mirrored slices: 3 sectors
    // give 6 slices of 60 degrees.
    const int n = 2 * whole_count(sectors, 1000);
    const double phi = kTau / n;
    const Polyline triangle{c, polar(c, -phi, 1.05 * R), {c.x + 1.05 * R, c.y}};
    // The test captures its values by copy because the region outlives this call.
    CompositionPlan p = plan(mask(bounds_of(triangle), [triangle, c, R](double x, double y) {
      return point_in_polygon({x, y}, triangle) && dist({x, y}, c) < R;
    }));
    // On the slice's centre line, a tenth of the radius out.
    p.seeds = {{polar(c, -phi / 2, 0.1 * R), -phi / 2, 0.4}};
    p.symmetry = RadialSymmetry{n, c};
    p.scale = 0.8;
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "tile") {
    // No margin, so growth can reach and cross the edges that wrapping joins.
    CompositionPlan p = plan(rect_region(0, 0, width, height));
    const double first = draw_range(o.rng, 0, kTau);
    const double second = draw_range(o.rng, 0, kTau);
    p.seeds = {{{0.2 * width, 0.3 * height}, first, 0.7}, {{0.7 * width, 0.72 * height}, second, 0.7}};
    p.wrap_x = p.wrap_y = true;
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "arch") {
    CompositionPlan p = plan(K(polygon_region(arch_outline(width, height))));
    const double y = 0.98 * height - m;
    p.seeds = {{{0.5 * width, y}, kUp, 0.92}, {{0.26 * width, y}, kUp + 0.1, 0.5}, {{0.74 * width, y}, kUp - 0.1, 0.5}};
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "bouquet") {
    const Point g{width / 2, 0.97 * height};
    const double A = std::min(0.82 * width, 1.1 * height);
    const double B = 0.92 * height;
    // A fan above the tie point g: inside an ellipse, within 1.15 radians (about 66 degrees) of
    // straight up, and clear of the side and top margins.
    CompositionPlan p = plan(K(mask({0, 0, width, height}, [=](double x, double y) {
      const double u = (x - g.x) / A;
      const double v = (y - g.y) / B;
      return std::sqrt(u * u + v * v) < 1 && std::abs(angle_to(g, {x, y}) - kUp) < 1.15 && m < x && x < width - m &&
             y > m;
    })));
    for (const double turn : {-0.7, -0.34, 0.0, 0.34, 0.7}) p.seeds.push_back({g, kUp + turn, turn == 0 ? 0.86 : 0.7});
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "specimen") {
    CompositionPlan p = plan(K(inner));
    // The last value sets crown, so this stem ends in a bloom.
    p.seeds = {{{width / 2, bottom}, kUp, 0.8, true}};
    p.density = 0.55;
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "emblem") {
    CompositionPlan p = plan(inner);
    p.emblem = true;
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  if (id == "scatter") {
    CompositionPlan p = plan(K(inner));
    p.scattered = true;
    p.density = 0.8;
    return Outcome<CompositionPlan>::success(std::move(p));
  }
  std::string known;
  for (const std::string& n : kNames) known += (known.empty() ? "" : ", ") + n;
  return Outcome<CompositionPlan>::failure("flora: unknown composition \"" + std::string(id) + "\". Known: " + known);
}

// Takes the elements by value so that originals can be moved instead of copied. Copies of one
// element stay next to each other, and symmetry takes precedence over wrapping.
std::vector<ElementCopy> replicate_elements(std::vector<GardenElement> elements, const CompositionPlan& plan,
                                            double width, double height) {
  std::vector<ElementCopy> out;
  if (plan.symmetry) {
    const int n = plan.symmetry->count;
    const Point c = plan.symmetry->center;
    for (GardenElement& e : elements) {
      // The element itself comes first; it is moved in once its copies are made.
      const std::size_t first = out.size();
      // A placeholder keeps the first place while the copies still read e. It is found again by
      // index, since growing the vector may move its contents.
      out.push_back({GardenElement{}, 0});
      for (int f = 1; f < n; ++f) {
        // Slices go in pairs. For n = 6, f = 1 mirrors without a turn, 2 and 3 turn by 120
        // degrees, 4 and 5 by 240, and odd ones are mirrored.
        const double turn = std::floor(f / 2) * 2 * kTau / n;
        const bool mirror = f % 2 == 1;
        const double cs = fm::cos(turn);
        const double sn = fm::sin(turn);
        const PointMap map = [=](const Polyline& points) {
          Polyline moved;
          moved.reserve(points.size());
          for (const Point& p : points) {
            const double x = p.x - c.x;
            // The flip about the horizontal line through the centre comes before the turn; the
            // other order would land in a different slice.
            const double y = mirror ? -(p.y - c.y) : p.y - c.y;
            moved.push_back({c.x + x * cs - y * sn, c.y + x * sn + y * cs});
          }
          return moved;
        };
        GardenElement copy = e;
        for (FlowerPart& part : copy.parts) part = map_part(part, map);
        copy.origin = map({e.origin}).front();
        out.push_back({std::move(copy), f});
      }
      if (n > 0) out[first].e = std::move(e);
      else out.pop_back();
    }
    return out;
  }
  if (plan.wrap_x || plan.wrap_y) {
    for (GardenElement& e : elements) {
      Polyline all;
      for (const FlowerPart& part : e.parts) all.insert(all.end(), part.outline.begin(), part.outline.end());
      const Bounds b = bounds_of(all);
      std::vector<double> xs{0};
      std::vector<double> ys{0};
      if (plan.wrap_x) {
        // What sticks out on the left is drawn again one width to the right, and the other edges
        // work alike. An element that merely touches an edge gets no copy.
        if (b[0] < 0) xs.push_back(width);
        if (b[2] > width) xs.push_back(-width);
      }
      if (plan.wrap_y) {
        if (b[1] < 0) ys.push_back(height);
        if (b[3] > height) ys.push_back(-height);
      }
      // The zero offsets come first in both lists, so the element itself gets number 0. Over the
      // left and top edges, 1 is shifted down, 2 right and 3 both ways.
      int number = 0;
      std::optional<std::size_t> itself;  // filled in last, when the copies no longer read it
      for (const double dx : xs)
        for (const double dy : ys) {
          if (dx == 0 && dy == 0) {
            itself = out.size();
            out.push_back({GardenElement{}, number++});
            continue;
          }
          const PointMap map = [=](const Polyline& points) {
            Polyline moved;
            moved.reserve(points.size());
            for (const Point& p : points) moved.push_back({p.x + dx, p.y + dy});
            return moved;
          };
          GardenElement copy = e;
          for (FlowerPart& part : copy.parts) part = map_part(part, map);
          copy.origin = {e.origin.x + dx, e.origin.y + dy};
          out.push_back({std::move(copy), number++});
        }
      // Moved last because the loop above copies from e.
      if (itself) out[*itself].e = std::move(e);
    }
    return out;
  }
  out.reserve(elements.size());
  for (GardenElement& e : elements) out.push_back({std::move(e), 0});
  return out;
}

}  // namespace quillora::flora
