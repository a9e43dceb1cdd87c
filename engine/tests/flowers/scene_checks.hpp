#pragma once
// Checks on painted scene operations shared by the flower tests: exact
// equality, the colours used, and a one-line-per-op description to compare
// against a recipe.

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "flowers/js_number.hpp"
#include "flowers/scene.hpp"

namespace quillora::flora::testing {

inline bool same_paint(const Paint& a, const Paint& b) {
  if (a.index() != b.index()) return false;
  if (const auto* s = std::get_if<std::string>(&a)) return *s == std::get<std::string>(b);
  const Gradient& x = std::get<Gradient>(a);
  const Gradient& y = std::get<Gradient>(b);
  if (x.type != y.type || !(x.from == y.from) || !(x.to == y.to) || !(x.center == y.center) || x.radius != y.radius ||
      x.stops.size() != y.stops.size())
    return false;
  for (std::size_t i = 0; i < x.stops.size(); ++i)
    if (x.stops[i].at != y.stops[i].at || x.stops[i].color != y.stops[i].color || x.stops[i].opacity != y.stops[i].opacity)
      return false;
  return true;
}

inline bool same_subs(const std::vector<Subpath>& a, const std::vector<Subpath>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].pts != b[i].pts || a[i].closed != b[i].closed || a[i].smooth != b[i].smooth) return false;
  return true;
}

/// Every field of every op equal, groups compared recursively.
inline bool same_ops(const std::vector<SceneOp>& a, const std::vector<SceneOp>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const SceneOp& x = a[i];
    const SceneOp& y = b[i];
    if (x.kind != y.kind || !same_subs(x.subs, y.subs) || !same_paint(x.paint, y.paint) || x.width != y.width ||
        x.cap != y.cap || x.opacity != y.opacity || x.blend != y.blend || x.matrix != y.matrix ||
        x.clip.has_value() != y.clip.has_value() || (x.clip && !same_subs(*x.clip, *y.clip)) || !same_ops(x.ops, y.ops))
      return false;
  }
  return true;
}

/// Every colour an op list paints with: plain colours and gradient stops.
inline void collect_colours(const std::vector<SceneOp>& ops, std::set<std::string>& out) {
  for (const SceneOp& op : ops) {
    if (op.kind == SceneOp::Kind::Group) {
      collect_colours(op.ops, out);
      continue;
    }
    if (const auto* s = std::get_if<std::string>(&op.paint)) out.insert(*s);
    else
      for (const GradientStop& stop : std::get<Gradient>(op.paint).stops) out.insert(stop.color);
  }
}

inline std::set<std::string> colours_of(const std::vector<SceneOp>& ops) {
  std::set<std::string> out;
  collect_colours(ops, out);
  return out;
}

/// Every point of every subpath and clip finite.
inline bool finite_ops(const std::vector<SceneOp>& ops) {
  const auto finite = [](const std::vector<Subpath>& subs) {
    for (const Subpath& s : subs)
      for (const Point& p : s.pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
  };
  for (const SceneOp& op : ops) {
    if (!finite(op.subs) || (op.clip && !finite(*op.clip)) || !finite_ops(op.ops)) return false;
    if (op.kind == SceneOp::Kind::Stroke && !std::isfinite(op.width)) return false;
  }
  return true;
}

/// One line per op, a group's ops indented below it by two blanks:
/// "fill|stroke", the paint ("#rrggbb", "linear" or "radial"), "w=" width,
/// "o=" opacity, "b=" blend, "cap=" cap and "n=" the number of subpaths;
/// "group" with "clip" and "o=". Numbers rounded to 4 decimals.
inline void describe_into(const std::vector<SceneOp>& ops, const std::string& indent, std::vector<std::string>& out) {
  const auto num = [](double v) { return js_number_text(round_to(v, 4)); };
  for (const SceneOp& op : ops) {
    std::ostringstream line;
    line << indent;
    if (op.kind == SceneOp::Kind::Group) {
      line << "group";
      if (op.clip) line << " clip";
      if (op.opacity) line << " o=" << num(*op.opacity);
      out.push_back(line.str());
      describe_into(op.ops, indent + "  ", out);
      continue;
    }
    line << (op.kind == SceneOp::Kind::Fill ? "fill " : "stroke ");
    if (const auto* s = std::get_if<std::string>(&op.paint)) line << *s;
    else line << (std::get<Gradient>(op.paint).type == Gradient::Type::Linear ? "linear" : "radial");
    if (op.kind == SceneOp::Kind::Stroke) line << " w=" << num(op.width);
    if (op.opacity) line << " o=" << num(*op.opacity);
    if (op.blend) line << " b=" << *op.blend;
    if (op.cap) line << " cap=" << *op.cap;
    line << " n=" << op.subs.size();
    out.push_back(line.str());
  }
}

inline std::vector<std::string> describe(const std::vector<SceneOp>& ops) {
  std::vector<std::string> out;
  describe_into(ops, "", out);
  return out;
}

}  // namespace quillora::flora::testing
