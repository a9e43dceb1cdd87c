/*
 * Draws one filler plant by turning a kind, a base point, an angle and a size into a flat list of
 * parts. build_spray draws a shared lean and curved spine, then passes the list to the builder
 * that matches the kind; some builders follow that spine and others lay out their own line from
 * the base. Floret records come from a table parsed once on first use, and small_flower turns a
 * record into parts. Random values go into named locals before use because C++ leaves the order of
 * argument evaluation open, and a changed draw order would alter the drawing for the same seed.
 */
#include "flowers/sprays.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "flowers/counts.hpp"
#include "flowers/data_tables.hpp"
#include "flowers/flower.hpp"
#include "flowers/fm.hpp"
#include "flowers/foliage.hpp"
#include "flowers/json_reader.hpp"
#include "flowers/random.hpp"

namespace quillora::flora {

namespace {

struct SprayTable {
  std::vector<std::string> names;
  int default_count = 0;
  std::vector<FlowerSpecies> florets;  // named by their ids
};

// Parsed on the first call and kept for the whole run, so references handed out by the accessors
// stay valid. A missing or mistyped entry leaves its field at the default.
const SprayTable& table() {
  static const SprayTable t = [] {
    SprayTable out;
    const auto json = parse_json(data_table("sprays.json"));
    if (!json) return out;  // the build checks the file is valid JSON
    if (const JsonValue* names = json->find("names"))
      for (const JsonValue& n : names->items) out.names.push_back(n.string);
    if (const JsonValue* d = json->find("defaultCount"); d && d->is_number()) out.default_count = whole_count(d->number, 9);
    // The record's key becomes the species name, which is what spray_floret compares ids with.
    if (const JsonValue* florets = json->find("florets"))
      for (const JsonValue& record : florets->members) out.florets.push_back(species_from_json(record.key, record));
    return out;
  }();
  return t;
}

// Moves the parts onto the end, so drawing order follows call order and the source vector is left
// with moved-from parts.
void append(std::vector<FlowerPart>& out, std::vector<FlowerPart>&& more) {
  out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

Point direction(double angle, double length) { return polar({0, 0}, angle, length); }

// A stem that curls up like a crook, with florets shrinking towards the curled end. The curl side
// is drawn first because both the starting lean and the turn at each step take its sign.
void cyme(std::vector<FlowerPart>& out, Rng& rng, Point base, double angle, double size, double r, int variant) {
  const bool curl_draw = rng.chance(0.5);
  const double c = curl_draw ? 1 : -1;
  // Starts 0.4 radians away from the curl, so the stem first leans out and then bends back over
  // itself.
  double heading = angle - 0.4 * c;
  Polyline points;
  Point p = base;
  for (int m = 0; m < 26; ++m) {
    points.push_back(p);
    // The turn grows from 0.02 radians at m = 0 to about 0.17 at m = 25, which keeps the lower
    // stem nearly straight and tightens the end. Each point is stored before the step, so
    // points[0] is the base itself.
    heading += c * (0.02 + 0.16 * fm::pow(m / 26.0, 2.2));
    p = polar(p, heading, 1.25 * size / 26);
  }
  out.push_back(spray_stem_part(points, 0.8 * r));
  // Even points from 8 to 24 carry the nine florets, leaving the lower stem bare; the upper bound
  // must stay below the 26 stored points. The sides alternate: m = 8 takes -1.4 and m = 10 takes
  // 1.4.
  for (int m = 8; m <= 24; m += 2) {
    const Point centre = polar(points[m], heading + (m % 4 != 0 ? 1.4 : -1.4), 0.05 * size);
    const double radius_draw = rng.range(0.9, 1.1);
    // Before the random factor, the radius falls from about 0.088 of size at m = 8 to 0.039 at m =
    // 24.
    const double radius = size * lerp(0.1, 0.035, fm::pow(m / 25.0, 1.5)) * radius_draw;
    const double facing = rng.range(0, kTau);
    const double tilt = rng.range(0, 34);
    Rng floret_rng = rng.fork(static_cast<double>(m));
    append(out, small_flower(spray_floret("fivePetalFloret"), floret_rng, centre, radius, facing, tilt, variant));
  }
  if (rng.chance(0.5)) {
    Rng bud_rng = rng.fork("b");
    append(out, build_bud(bud_rng, base, angle + 0.9, 0.14 * size, variant));
  }
}

// Rays fan out from the end of the spine, and each carries a smaller fan of florets on short
// stalks. The lean b must be the one the spine was built with: the spine ends heading along angle
// + b, so the fan is centred on the stem's own direction.
void umbel(std::vector<FlowerPart>& out, Rng& rng, const Polyline& spine, double angle, double b, double size, double r,
           int variant) {
  const Point E = spine.back();
  out.push_back(spray_stem_part(spine, r));
  const int rays = whole_count(rng.integer(11, 17));
  for (int d = 0; d < rays; ++d) {
    // Maps the ray number to -1 at one edge and 1 at the other: with 11 rays, d = 0, 5 and 10 give
    // -1, 0 and 1. The division needs at least two rays, which the drawn range ensures.
    const double g = 2.0 * d / (rays - 1) - 1;
    const double p = angle + b + 1.15 * g;
    const double length_draw = rng.range(0.92, 1.05);
    // The square term shortens the outermost rays to 0.82 of the middle one, giving the head a
    // domed outline.
    const double length = 0.62 * size * (1 - 0.18 * g * g) * length_draw;
    const Point R = polar(E, p, length);
    out.push_back(spray_stem_part({E, polar(E, p, 0.5 * length), R}, 0.32 * r));
    const int florets = whole_count(rng.integer(4, 7));
    for (int j = 0; j < florets; ++j) {
      // The same -1 to 1 mapping spreads the florets up to 0.65 radians either side of the ray, so
      // it too needs a count above one.
      const double dir = p + (2.0 * j / (florets - 1) - 1) * 0.65;
      const double pedicel_draw = rng.range(0.7, 1.1);
      const Point V = polar(R, dir, 0.1 * size * pedicel_draw);
      out.push_back(spray_stem_part({R, V}, 0.18 * r));
      Rng floret_rng = rng.fork(std::to_string(d) + "." + std::to_string(j));
      append(out, small_flower(spray_floret("fivePetalFloret"), floret_rng, V, 0.026 * size, dir, 20, variant));
    }
  }
}

// Recursive twig: depths 0 to 2 split into two or three children, and depth 3 ends in a floret, so
// one spray carries 8 to 27 florets. The label grows by the child's index ("g", "g0", "g01") and
// is forked from the shared rng, giving each twig its own key.
void gypsophila_branch(std::vector<FlowerPart>& out, Rng& rng, Point start, double dir, double length, int depth,
                       const std::string& label, double size, double r, int variant) {
  Rng g = rng.fork(label);
  const double swing = g.jit(0.2);
  const Point end = polar(start, dir + swing, length);
  // The midpoint keeps the original direction and the swing moves just the end, so the twig bends.
  // Thickness drops from 0.5 r at depth 0 to 0.26 r at depth 3.
  out.push_back(spray_stem_part({start, polar(start, dir, 0.5 * length), end}, r * (0.5 - 0.08 * depth)));
  if (depth == 3) {
    Rng floret_rng = g.fork("f");
    const double radius_draw = g.range(0.035, 0.05);
    const double tilt = g.range(0, 30);
    append(out, small_flower(spray_floret("fourPetalFloret"), floret_rng, end, size * radius_draw, dir, tilt, variant));
    return;
  }
  // The chance is drawn again at each test, but it matters only at i = 2, where it decides on a
  // third child. Drawing it once before the loop would shift the later draws of turn and shrink.
  for (int i = 0;; ++i) {
    const bool third = g.chance(0.4);
    if (!(i < 2 + (third ? 1 : 0))) break;
    const double turn = g.range(-0.75, 0.75);
    const double shrink = g.range(0.56, 0.78);
    gypsophila_branch(out, rng, end, dir + turn, length * shrink, depth + 1, label + std::to_string(i), size, r, variant);
  }
}

// Lavender and wheat share this layout of buds along the upper part of the spine, from 0.42 of its
// length to the tip, on alternating sides. The flag sets the count, length, spread, width and ink.
void ears(std::vector<FlowerPart>& out, Rng& rng, const Polyline& spine, double size, double r, int variant,
          bool lavender) {
  out.push_back(spray_stem_part(spine, r));
  const MeasuredLine along(spine);
  const int n = lavender ? 22 : 16;
  for (int i = 0; i < n; ++i) {
    const double d = lerp(0.42, 1, static_cast<double>(i) / (n - 1));
    const double s = i % 2 == 1 ? 1 : -1;
    // The sine arch makes buds longest at d = 0.71 and about 0.44 of that at both ends; at size
    // 100 a lavender bud runs from about 3.9 to 9 units. The clamp holds the angle within half a
    // turn, so the root isn't taken of a negative sine, and the floor of 1 keeps buds visible on
    // tiny sprays.
    const double len =
        std::max(1.0, size * (lavender ? 0.09 : 0.12) * fm::pow(fm::sin(kPi * clamp((d - 0.38) / 0.66, 0, 1)), 0.5));
    const PointOnLine on = along.point_at(d);
    Rng bud_rng = rng.fork(static_cast<double>(i));
    // A leaf outline serves as the bud: its kind and ink are replaced, its veins emptied and its
    // eye set to the point of attachment. build_leaf must return a part with veins present, since
    // they are dereferenced directly.
    FlowerPart bud = build_leaf(bud_rng, on.p, on.angle + s * (lavender ? 0.5 : 0.28), len, "ovate",
                                lavender ? 0.42 : 0.26, variant);
    bud.kind = "bud";
    bud.ink = lavender ? "bloom" : "gold";
    bud.veins->clear();
    bud.eye = on.p;
    out.push_back(std::move(bud));
  }
}

// Hangs along positive y whatever the angle: the angle shapes only the start of the curve, while
// its end lies size units along y from the base.
void wisteria(std::vector<FlowerPart>& out, Rng& rng, Point base, double angle, double size, double r, int variant) {
  const double sway = rng.jit(0.2 * size);
  const Polyline spine = hermite(base, direction(angle, 0.5 * size), polar(base, kPi / 2, size), Point{sway, size}, 20);
  out.push_back(spray_stem_part(spine, 0.7 * r));
  const MeasuredLine along(spine);
  for (int i = 0; i < 30; ++i) {
    const double g = lerp(0.06, 1, i / 29.0);
    const double s = i % 2 == 1 ? 1 : -1;
    // Florets shrink from about 0.072 of size near the base to 0.018 at the tip. The sideways
    // offset is a multiple of this radius, so the cluster tapers with them.
    const double rho = size * lerp(0.075, 0.018, g);
    const double offset_draw = rng.range(0.7, 1.2);
    const Point at = along.point_at(g).p;
    const Point centre{at.x + s * rho * offset_draw, at.y};
    Rng floret_rng = rng.fork(static_cast<double>(i));
    append(out, small_flower(spray_floret("peaFloret"), floret_rng, centre, rho, kPi / 2 + 0.6 * s, 62, variant));
  }
}

void hydrangea(std::vector<FlowerPart>& out, Rng& rng, const Polyline& spine, double size, double r, int variant) {
  out.push_back(spray_stem_part(spine, r));
  const Point E = spine.back();
  const double H = 0.42 * size;
  for (int i = 0; i < 36; ++i) {
    // The square root gives each floret an equal share of the disc's area, and the turn of about
    // 137.5 degrees, the golden angle, keeps them from lining up in spokes. Distance runs from
    // about 0.12 H to 0.99 H, and the tilt grows with it to nearly 36, rounding the head.
    const double distance = H * std::sqrt((i + 0.5) / 36);
    const double a = i * 2.39996;
    const Point at = polar(E, a, distance);
    Rng floret_rng = rng.fork(static_cast<double>(i));
    const double radius_draw = rng.range(0.82, 1.08);
    append(out, small_flower(spray_floret("fourPetalFloret"), floret_rng, at, 0.1 * size * radius_draw, a,
                             distance / H * 36, variant + (i % 3 == 0 ? 1 : 0)));
  }
}

// Berries on short stalks alternate along the spine from 0.35 of its length to the tip. Spacing
// divides by n - 1, so the count must stay above one.
void berries(std::vector<FlowerPart>& out, Rng& rng, const Polyline& spine, double size, double r, int variant) {
  out.push_back(spray_stem_part(spine, r));
  const int n = whole_count(rng.integer(5, 8));
  const MeasuredLine along(spine);
  for (int i = 0; i < n; ++i) {
    const double d = lerp(0.35, 1, static_cast<double>(i) / (n - 1));
    const double s = i % 2 == 1 ? 1 : -1;
    const PointOnLine on = along.point_at(d);
    const Point B = polar(on.p, on.angle + 0.8 * s, 0.13 * size);
    out.push_back(spray_stem_part({on.p, B}, 0.45 * r));
    const double radius_draw = rng.range(0.05, 0.07);
    out.push_back(build_berry(B, size * radius_draw, variant));
    // Even positions have s = -1, so the berry leans by -0.8 and its leaf by 0.9, on opposite
    // sides of the stem.
    if (i % 2 == 0) {
      Rng leaf_rng = rng.fork("l" + std::to_string(i));
      out.push_back(build_leaf(leaf_rng, on.p, on.angle - 0.9 * s, 0.26 * size, "ovate", 0.26));
    }
  }
}

// Twelve pairs of leaves shrink towards the tip, from about 0.21 of size at the lowest pair to
// 0.07 at the last. The side is part of the fork key, so the two leaves of a pair have separate
// keys.
void fern(std::vector<FlowerPart>& out, Rng& rng, const Polyline& spine, double size, double r) {
  out.push_back(spray_stem_part(spine, r));
  const MeasuredLine along(spine);
  for (int u = 1; u <= 12; ++u) {
    const double d = lerp(0.2, 1, u / 12.0);
    const PointOnLine on = along.point_at(d);
    for (const int s : {1, -1}) {
      Rng leaf_rng = rng.fork(std::to_string(u) + (s > 0 ? "1" : "-1"));
      out.push_back(build_leaf(leaf_rng, on.p, on.angle + 1.05 * s, 0.26 * size * (1 - 0.72 * d), "lobed", 0.26));
    }
  }
}

}  // namespace

const std::vector<std::string>& spray_names() { return table().names; }
int default_spray_count() { return table().default_count; }

const FlowerSpecies& spray_floret(std::string_view id) {
  const std::vector<FlowerSpecies>& florets = table().florets;
  for (const FlowerSpecies& f : florets)
    if (f.name == id) return f;
  // The fallback needs at least one floret in the table.
  return florets.front();
}

std::vector<FlowerPart> small_flower(const FlowerSpecies& floret, Rng& rng, Point centre, double radius, double facing,
                                     double tilt, int variant) {
  return build_flower(floret, rng, centre, radius, facing, tilt, variant, 0.4).parts;
}

std::vector<FlowerPart> build_spray(std::string_view kind, Rng& rng, Point base, double angle, double size, int variant) {
  std::vector<FlowerPart> out;
  // The floor takes over below size 37.5, so small sprays keep a visible stem.
  const double r = std::max(0.45, 0.012 * size);
  // Drawn before the kind is looked at, even for kinds that use neither the lean nor the spine;
  // moving it into the branches would change their later draws.
  const double b = rng.jit(0.5);
  const Polyline spine =
      hermite(base, direction(angle - 0.5 * b, size), polar(base, angle + 0.3 * b, size), direction(angle + b, size), 20);
  if (kind == "cyme") cyme(out, rng, base, angle, size, r, variant);
  else if (kind == "umbel") umbel(out, rng, spine, angle, b, size, r, variant);
  else if (kind == "gypsophila") gypsophila_branch(out, rng, base, angle, 0.42 * size, 0, "g", size, r, variant);
  else if (kind == "lavender" || kind == "wheat") ears(out, rng, spine, size, r, variant, kind == "lavender");
  else if (kind == "wisteria") wisteria(out, rng, base, angle, size, r, variant);
  else if (kind == "hydrangea") hydrangea(out, rng, spine, size, r, variant);
  else if (kind == "berries") berries(out, rng, spine, size, r, variant);
  else fern(out, rng, spine, size, r);
  return out;
}

}  // namespace quillora::flora
