#include "wasm/flora_buffer.hpp"

#include <functional>
#include <unordered_map>

#include "flowers/paint_helpers.hpp"
#include "flowers/path_data.hpp"

namespace quillora::flora::wasm {
namespace {

constexpr const char* kBlends[] = {"multiply", "screen", "overlay", "soft-light"};

class Encoder {
 public:
  SceneBuffer out;

  /// Paths are simplified to `tolerance` drawing units first (0: every point kept).
  explicit Encoder(double tolerance = 0) : tolerance_(tolerance) {}
  /// Colours found in `base` keep its indices; others continue after it.
  Encoder(const std::unordered_map<std::string, double>* base, double tolerance) : base_(base), tolerance_(tolerance) {}

  void scene(const FloraScene& s) {
    reserve([&] {
      head(s);
      ops(s.ops);
    });
    head(s);
    ops(s.ops);
  }

  /// The finished scene, noting where each top-level op starts.
  void art(const FloraArt& a, std::vector<double>& op_at) {
    reserve([&] {
      head(a.scene);
      for (const SceneOp& o : a.scene.ops) op(o);
    });
    head(a.scene);
    put(static_cast<double>(a.scene.ops.size()));
    op_at.clear();
    op_at.reserve(a.scene.ops.size() + 1);
    for (const SceneOp& o : a.scene.ops) {
      op_at.push_back(static_cast<double>(out.numbers.size()));
      op(o);
    }
    op_at.push_back(static_cast<double>(out.numbers.size()));
  }

  /// A growth frame: pieces of the finished buffer where the ops are the
  /// finished drawing's own, the rest written out; all written out without
  /// `op_at` (the finished buffer not handed over).
  void plan(const FloraArt& a, const std::vector<double>* op_at, double t) {
    head(a.scene);
    const std::size_t count_at = out.numbers.size();
    put(0);
    put(0);
    double count = 0;
    double pieces = 0;
    // The last plain piece, extended while the next one follows it in the scene.
    std::size_t run_at = 0;
    std::size_t run_end = 0;
    const SceneOp* const begin = a.scene.ops.data();
    const SceneOp* const end = begin + a.scene.ops.size();
    const std::less<const SceneOp*> before;
    a.frame_pieces(t, [&](const SceneOp* first, std::size_t n, const std::array<double, 6>* matrix) {
      if (n == 0 && !matrix) return;
      // Growing stems are painted anew for the frame: their ops are not in the scene.
      if (!op_at || before(first, begin) || before(end, first)) {
        put(2);
        if (matrix) {
          // One group: no opacity, the matrix, no clip, the ops.
          put(1);
          put(2);
          put(-1);
          put(1);
          for (const double m : *matrix) put(m);
          put(0);
        }
        put(static_cast<double>(n));
        for (std::size_t k = 0; k < n; ++k) op(first[k]);
        count += matrix ? 1 : static_cast<double>(n);
        pieces += 1;
        run_at = 0;
        return;
      }
      const auto k = static_cast<std::size_t>(first - begin);
      if (matrix) {
        put(1);
        put((*op_at)[k]);
        put(static_cast<double>(n));
        for (const double m : *matrix) put(m);
        count += 1;
        pieces += 1;
        run_at = 0;
        return;
      }
      count += static_cast<double>(n);
      if (run_at != 0 && run_end == k) {
        out.numbers[run_at] += static_cast<double>(n);
        run_end = k + n;
        return;
      }
      put(0);
      put((*op_at)[k]);
      run_at = out.numbers.size();
      put(static_cast<double>(n));
      run_end = k + n;
      pieces += 1;
    });
    out.numbers[count_at] = count;
    out.numbers[count_at + 1] = pieces;
  }

  std::unordered_map<std::string, double>& colour_index() { return index_; }

 private:
  const std::unordered_map<std::string, double>* base_ = nullptr;
  double tolerance_ = 0;
  PathSimplifier simplifier_;
  std::unordered_map<std::string, double> index_;
  /// Room for a smooth subpath's curve, kept from one to the next.
  std::vector<CubicSegment> segments_;

  void head(const FloraScene& s) {
    put(s.width);
    put(s.height);
    put(s.background ? 1 : 0);
    if (s.background) paint(*s.background);
  }

  /// While true, writing only counts the numbers it would write.
  bool counting_ = false;
  std::size_t counted_ = 0;

  /// Makes room for what `write` writes, counted by a dry run: a large
  /// scene's buffer is allocated once, at its size, never doubled (growing
  /// it step by step copied and zeroed it several times over, most of the
  /// time a garden's hand-over took). Paths to simplify are simplified for
  /// the count too: that is a small part of the cost of writing them.
  template <class Write>
  void reserve(Write&& write) {
    counting_ = true;
    counted_ = 0;
    write();
    counting_ = false;
    out.numbers.reserve(out.numbers.size() + counted_ + 1);
  }

  void put(double v) {
    if (counting_) {
      ++counted_;
      return;
    }
    out.numbers.push_back(v);
  }

  void colour(const std::string& c) {
    if (counting_) return put(0);
    if (base_) {
      const auto known = base_->find(c);
      if (known != base_->end()) return put(known->second);
    }
    const auto found = index_.find(c);
    if (found != index_.end()) return put(found->second);
    const double k = static_cast<double>((base_ ? base_->size() : 0) + out.colours.size());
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

  void subs(const std::vector<Subpath>& given) {
    const std::vector<Subpath>& list = tolerance_ > 0 ? simplified(given) : given;
    // Sized once and written in place: subpaths are most of a buffer.
    std::size_t need = 1;
    for (const Subpath& s : list) {
      const std::size_t n = s.pts.size();
      need += 3 + 2 * n + (s.smooth && n > 2 ? 6 * (s.closed ? n : n - 1) : 0);
    }
    if (counting_) {
      counted_ += need;
      return;
    }
    std::vector<double>& numbers = out.numbers;
    std::size_t at = numbers.size();
    numbers.resize(at + need);
    double* w = numbers.data() + at;
    *w++ = static_cast<double>(list.size());
    for (const Subpath& s : list) {
      *w++ = (s.closed ? 1 : 0) | (s.smooth ? 2 : 0);
      *w++ = static_cast<double>(s.pts.size());
      for (const Point& p : s.pts) *w++ = p.x, *w++ = p.y;
      if (!s.smooth || s.pts.size() <= 2) {
        *w++ = 0;
        continue;
      }
      catmull_rom_segments(s.pts, s.closed, segments_);
      *w++ = static_cast<double>(segments_.size());
      for (const CubicSegment& c : segments_)
        *w++ = c.c1.x, *w++ = c.c1.y, *w++ = c.c2.x, *w++ = c.c2.y, *w++ = c.end.x, *w++ = c.end.y;
    }
  }

  /// The subpaths with their points simplified as the SVG writer does, corners of smooth paths kept.
  const std::vector<Subpath>& simplified(const std::vector<Subpath>& list) {
    simple_.resize(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
      const Subpath& s = list[k];
      simple_[k].closed = s.closed;
      simple_[k].smooth = s.smooth;
      if (simplifier_.run(s.pts, s.closed, tolerance_, s.smooth)) simple_[k].pts = simplifier_.kept();
      else simple_[k].pts = s.pts;
    }
    return simple_;
  }
  std::vector<Subpath> simple_;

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

SceneBuffer encode_scene(const FloraScene& scene, double tolerance) {
  Encoder e(tolerance);
  e.scene(scene);
  return std::move(e.out);
}

SceneBuffer encode_art(const FloraArt& art, ArtIndex& index) {
  Encoder e(index.tolerance);
  e.art(art, index.op_at);
  index.colours = std::move(e.colour_index());
  return std::move(e.out);
}

SceneBuffer encode_frame_plan(const FloraArt& art, const ArtIndex* index, double t) {
  Encoder e(index ? &index->colours : nullptr, index ? index->tolerance : 0);
  e.plan(art, index ? &index->op_at : nullptr, t);
  return std::move(e.out);
}

}  // namespace quillora::flora::wasm
