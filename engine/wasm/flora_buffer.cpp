#include "wasm/flora_buffer.hpp"

#include <unordered_map>

#include "flowers/paint_helpers.hpp"

namespace quillora::flora::wasm {
namespace {

constexpr const char* kBlends[] = {"multiply", "screen", "overlay", "soft-light"};

class Encoder {
 public:
  SceneBuffer out;

  void scene(const FloraScene& s) {
    head(s);
    ops(s.ops);
  }

  /// A growth frame straight from the finished drawing's ops.
  void frame(const FloraArt& art, double t) {
    head(art.scene);
    const std::size_t count_at = out.numbers.size();
    put(0);
    double count = 0;
    art.frame_pieces(t, [&](const SceneOp* first, std::size_t n, const std::array<double, 6>* matrix) {
      if (matrix) {
        // A group: no opacity, the matrix, no clip, the ops.
        put(2);
        put(-1);
        put(1);
        for (const double m : *matrix) put(m);
        put(0);
        put(static_cast<double>(n));
        count += 1;
      } else {
        count += static_cast<double>(n);
      }
      for (std::size_t k = 0; k < n; ++k) op(first[k]);
    });
    out.numbers[count_at] = count;
  }

 private:
  std::unordered_map<std::string, double> index_;

  void head(const FloraScene& s) {
    put(s.width);
    put(s.height);
    put(s.background ? 1 : 0);
    if (s.background) paint(*s.background);
  }

  void put(double v) { out.numbers.push_back(v); }

  void colour(const std::string& c) {
    const auto found = index_.find(c);
    if (found != index_.end()) return put(found->second);
    const double k = static_cast<double>(out.colours.size());
    index_.emplace(c, k);
    out.colours.push_back(c);
    put(k);
  }

  void paint(const Paint& p) {
    if (const auto* c = std::get_if<std::string>(&p)) {
      put(0);
      return colour(*c);
    }
    const Gradient& g = std::get<Gradient>(p);
    if (g.type == Gradient::Type::Linear) {
      put(1);
      put(g.from.x), put(g.from.y), put(g.to.x), put(g.to.y);
    } else {
      put(2);
      put(g.center.x), put(g.center.y), put(g.radius);
    }
    put(static_cast<double>(g.stops.size()));
    for (const GradientStop& s : g.stops) {
      put(s.at);
      colour(s.color);
      put(s.opacity ? *s.opacity : -1);
    }
  }

  void subs(const std::vector<Subpath>& list) {
    put(static_cast<double>(list.size()));
    for (const Subpath& s : list) {
      put((s.closed ? 1 : 0) | (s.smooth ? 2 : 0));
      put(static_cast<double>(s.pts.size()));
      for (const Point& p : s.pts) put(p.x), put(p.y);
      if (!s.smooth || s.pts.size() <= 2) {
        put(0);
        continue;
      }
      const CatmullRom curve = catmull_rom_segments(s);
      put(static_cast<double>(curve.segments.size()));
      for (const CubicSegment& c : curve.segments)
        put(c.c1.x), put(c.c1.y), put(c.c2.x), put(c.c2.y), put(c.end.x), put(c.end.y);
    }
  }

  void blend(const std::optional<std::string>& b) {
    double k = -1;
    for (int i = 0; i < 4; ++i)
      if (b && *b == kBlends[i]) k = i;
    put(k);
  }

  void ops(const std::vector<SceneOp>& list) {
    put(static_cast<double>(list.size()));
    for (const SceneOp& o : list) op(o);
  }

  void op(const SceneOp& op) {
    switch (op.kind) {
      case SceneOp::Kind::Fill:
        put(0);
        paint(op.paint);
        put(op.opacity ? *op.opacity : -1);
        blend(op.blend);
        subs(op.subs);
        break;
      case SceneOp::Kind::Stroke:
        put(1);
        paint(op.paint);
        put(op.opacity ? *op.opacity : -1);
        blend(op.blend);
        put(op.width);
        put(op.cap && *op.cap == "butt" ? 1 : 0);
        subs(op.subs);
        break;
      case SceneOp::Kind::Group:
        put(2);
        put(op.opacity ? *op.opacity : -1);
        put(op.matrix ? 1 : 0);
        if (op.matrix)
          for (const double m : *op.matrix) put(m);
        put(op.clip ? 1 : 0);
        if (op.clip) subs(*op.clip);
        ops(op.ops);
        break;
    }
  }
};

}  // namespace

SceneBuffer encode_scene(const FloraScene& scene) {
  Encoder e;
  e.scene(scene);
  return std::move(e.out);
}

SceneBuffer encode_frame(const FloraArt& art, double t) {
  Encoder e;
  e.frame(art, t);
  return std::move(e.out);
}

}  // namespace quillora::flora::wasm
