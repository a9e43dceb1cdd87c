#pragma once
// Shared by the flora tests: drawing from options text, and scene ops
// written out as text with every number at full precision (optionally with
// the colours left out) for comparisons.

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "flowers/flora.hpp"
#include "flowers/flora_growth.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::testing {

inline std::string exact(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

inline std::string subpaths_text(const std::vector<Subpath>& subs) {
  std::string out;
  for (const Subpath& s : subs) {
    out += s.closed ? "Z" : "O";
    out += s.smooth ? "s" : "l";
    for (const Point& p : s.pts) out += " " + exact(p.x) + "," + exact(p.y);
    out += ";";
  }
  return out;
}

/// Every field of every op; colours written as "c" when `colours` is false.
inline std::string ops_text(const std::vector<SceneOp>& ops, bool colours = true) {
  const auto colour = [&](const std::string& c) { return colours ? c : std::string("c"); };
  std::string out;
  for (const SceneOp& op : ops) {
    out += op.kind == SceneOp::Kind::Fill ? "fill(" : op.kind == SceneOp::Kind::Stroke ? "stroke(" : "group(";
    out += subpaths_text(op.subs);
    if (const std::string* c = std::get_if<std::string>(&op.paint)) {
      out += " paint " + colour(*c);
    } else {
      const Gradient& g = std::get<Gradient>(op.paint);
      out += g.type == Gradient::Type::Linear ? " linear " : " radial ";
      out += exact(g.from.x) + "," + exact(g.from.y) + " " + exact(g.to.x) + "," + exact(g.to.y) + " " +
             exact(g.center.x) + "," + exact(g.center.y) + " " + exact(g.radius);
      for (const GradientStop& s : g.stops)
        out += " " + exact(s.at) + ":" + colour(s.color) + (s.opacity ? "@" + exact(*s.opacity) : "");
    }
    out += " w" + exact(op.width) + " " + op.cap.value_or("") + " " + (op.opacity ? exact(*op.opacity) : "-") + " " +
           op.blend.value_or("");
    if (op.clip) out += " clip " + subpaths_text(*op.clip);
    if (op.matrix)
      for (const double m : *op.matrix) out += " m" + exact(m);
    if (!op.ops.empty()) out += " [" + ops_text(op.ops, colours) + "]";
    out += ")\n";
  }
  return out;
}

/// The drawing of the options, or an empty one after a failed expectation.
inline FloraArt draw(const std::string& json, KeptParts kept = KeptParts::Stems) {
  Outcome<FloraArt> art = flora(json, kept);
  EXPECT_TRUE(art.ok()) << json << ": " << art.error;
  return art.ok() ? std::move(*art.value) : FloraArt{};
}

/// The ops a copy holds in the finished scene.
inline std::vector<SceneOp> copy_ops(const FloraArt& art, const PaintedCopy& c) {
  const auto first = art.scene.ops.begin() + static_cast<std::ptrdiff_t>(c.first);
  return {first, first + static_cast<std::ptrdiff_t>(c.count)};
}

}  // namespace quillora::flora::testing
