/*
 * Checks the flat number-and-colour buffers that scenes are encoded into. OpsText walks a buffer
 * with one moving position and turns its ops back into text. One helper does this for a whole
 * scene, another for a frame plan, whose pieces either carry their ops or point into the finished
 * buffer. The tests compare these texts with a full encoding of the same frame. The art has to be
 * encoded before a plan uses its index, because the plan's offsets refer to that finished buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "flora_checks.hpp"
#include "flowers/flora.hpp"
#include "flowers/path_data.hpp"
#include "wasm/flora_buffer.hpp"

namespace quillora::flora::wasm {
namespace {

/// Reads ops of a scene buffer back as text, colours by name, so buffers
/// whose colour tables differ compare by what they draw.
class OpsText {
 public:
  // Holds references, so the buffer and the colour table must outlive the reader. The start
  // position lets a reader begin in the middle, at a piece's offset.
  OpsText(const SceneBuffer& b, const std::vector<std::string>& colours, std::size_t at)
      : b_(b), colours_(colours), pos_(at) {}

  std::string ops(std::size_t count) {
    std::string out;
    for (std::size_t k = 0; k < count; ++k) out += op();
    return out;
  }

  // The checked access throws when a misread layout runs past the end, so the test fails instead
  // of reading stray memory.
  double num() { return b_.numbers.at(pos_++); }

  /// Size and background.
  std::string head() {
    // Callers that drop this text still need the call, as it moves the position on to the op
    // count.
    std::string out = nums(2);
    if (num() == 1) out += paint();
    return out;
  }

 private:
  const SceneBuffer& b_;
  const std::vector<std::string>& colours_;
  std::size_t pos_;

  std::string n() {
    char text[32];
    // Seventeen significant digits tell any two different doubles apart, so rounding in the text
    // cannot hide a difference.
    std::snprintf(text, sizeof text, "%.17g ", num());
    return text;
  }
  std::string colour() { return colours_.at(static_cast<std::size_t>(num())) + " "; }
  std::string nums(int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += n();
    return out;
  }
  std::string paint() {
    const double kind = num();
    if (kind == 0) return colour();
    // Just the chosen branch reads: four numbers for a linear gradient, three for a radial one.
    // The stop count comes next in both.
    std::string out = kind == 1 ? "linear " + nums(4) : "radial " + nums(3);
    for (auto stops = static_cast<int>(num()); stops > 0; --stops) {
      out += n();
      out += colour();
      out += n();
    }
    return out;
  }
  std::string subs() {
    std::string out = "subs ";
    // The lengths stand in the data itself: 3 points and 2 curve segments take 1 + 1 + 6 + 1 + 12
    // = 21 numbers.
    for (auto count = static_cast<int>(num()); count > 0; --count) {
      out += n();
      const auto points = static_cast<int>(num());
      out += nums(2 * points);
      const auto segments = static_cast<int>(num());
      out += "curve ";
      out += nums(6 * segments);
    }
    return out;
  }
  std::string op() {
    const double kind = num();
    // One read per statement: the order of calls within one expression is not fixed.
    std::string out = kind == 2 ? "group " : kind == 0 ? "fill " : "stroke ";
    if (kind == 2) {
      out += n();
      // The matrix and the clip each follow a flag. When the flag is 0 no data follows, and
      // nothing is written to the text.
      if (num() == 1) out += "matrix ", out += nums(6);
      if (num() == 1) out += "clip ", out += subs();
      const auto count = static_cast<std::size_t>(num());
      out += "[";
      out += ops(count);
      return out + "] ";
    }
    out += paint();
    out += nums(kind == 1 ? 4 : 2);
    out += subs();
    return out + "\n";
  }
};

/// The text of a whole scene buffer's ops.
std::string scene_ops(const SceneBuffer& b) {
  OpsText r(b, b.colours, 0);
  r.head();
  return r.ops(static_cast<std::size_t>(r.num()));
}

/// A frame plan's ops written out, each piece read from where it points.
std::string plan_ops(const SceneBuffer& finished, const SceneBuffer& plan, double& op_count, double& pieces) {
  std::vector<std::string> colours = finished.colours;
  // Colour indexes in a plan run on from the finished table: with 5 finished colours, index 6 is
  // the plan's second own colour.
  colours.insert(colours.end(), plan.colours.begin(), plan.colours.end());
  OpsText r(plan, colours, 0);
  r.head();
  op_count = r.num();
  pieces = r.num();
  std::string out;
  for (auto n = static_cast<int>(pieces); n > 0; --n) {
    const double kind = r.num();
    if (kind == 2) {
      out += r.ops(static_cast<std::size_t>(r.num()));
      continue;
    }
    const auto at = static_cast<std::size_t>(r.num());
    const auto count = static_cast<std::size_t>(r.num());
    // A second reader follows the offset, so the position in the plan stays put. It uses the
    // finished buffer's own colour table.
    OpsText from(finished, finished.colours, at);
    if (kind == 0) {
      out += from.ops(count);
      continue;
    }
    std::string matrix;
    for (int k = 0; k < 6; ++k) {
      char text[32];
      std::snprintf(text, sizeof text, "%.17g ", r.num());
      matrix += text;
    }
    // Must match, character for character, what op() writes for a group whose first number is -1,
    // with a matrix and no clip.
    out += "group -1 matrix " + matrix + "[";
    out += from.ops(count);
    out += "] ";
  }
  return out;
}

TEST(SceneBuffer, FramePlansDrawWhatTheFramesHold) {
  // Stems that grow along their rib, blooms that open, copies that are finished.
  for (const char* options : {R"({"width": 220, "height": 160, "seed": "frames", "style": "tovrel"})",
                              R"({"width": 260, "height": 300, "seed": 3, "style": "delft", "composition": "margin"})"}) {
    SCOPED_TRACE(options);
    const FloraArt art = testing::draw(options);
    ArtIndex index;
    const SceneBuffer finished = encode_art(art, index);
    const SceneBuffer whole = encode_scene(art.scene);
    EXPECT_EQ(finished.numbers, whole.numbers);
    EXPECT_EQ(finished.colours, whole.colours);
    // Counted before it is written, the buffer is allocated once at its size (a worst band's is hundreds of MB).
    EXPECT_LE(finished.numbers.capacity(), finished.numbers.size() + 1);
    EXPECT_LE(whole.numbers.capacity(), whole.numbers.size() + 1);
    for (const double t : {0.0, 0.15, 0.4, 0.7, 1.0}) {
      SCOPED_TRACE(t);
      const FloraScene frame = art.frame(t);
      double op_count = -1;
      double pieces = -1;
      const std::string expected = scene_ops(encode_scene(frame));
      EXPECT_EQ(plan_ops(finished, encode_frame_plan(art, &index, t), op_count, pieces), expected);
      // Ops and pieces are counted apart, since one piece can stand for a run of several ops.
      EXPECT_EQ(op_count, static_cast<double>(frame.ops.size()));
      // Before the finished buffer is handed over, every piece is written out.
      double written_pieces = -1;
      // With an empty finished buffer, following an offset to read an op would throw, so this
      // passes only if the plan carries its ops itself.
      EXPECT_EQ(plan_ops(SceneBuffer{}, encode_frame_plan(art, nullptr, t), op_count, written_pieces), expected);
      EXPECT_EQ(op_count, static_cast<double>(frame.ops.size()));
      if (t == 0.0) {
        EXPECT_EQ(pieces, 0);
      }
    }
  }
}

/// The ops with every path simplified as the SVG writer simplifies it.
void simplify_ops(std::vector<SceneOp>& ops, double tolerance) {
  const auto simplify = [&](std::vector<Subpath>& subs) {
    for (Subpath& s : subs) s.pts = simplify_path(s.pts, s.closed, tolerance, s.smooth);
  };
  // Clips and nested groups hold paths too, so both are simplified; the recursion ends at an empty
  // op list.
  for (SceneOp& op : ops) {
    simplify(op.subs);
    if (op.clip) simplify(*op.clip);
    simplify_ops(op.ops, tolerance);
  }
}

TEST(SceneBuffer, ASimplifiedBufferAndItsFramesHoldThePathsTheSvgWriterWrites) {
  const FloraArt art = testing::draw(R"({"width": 260, "height": 300, "seed": 3, "style": "delft", "composition": "margin"})");
  const double tolerance = 0.5;
  ArtIndex index;
  // Set before encoding: encode_art gets the tolerance through the index, and the frame plans
  // below reuse it.
  index.tolerance = tolerance;
  const SceneBuffer finished = encode_art(art, index);
  FloraScene simple = art.scene;
  simplify_ops(simple.ops, tolerance);
  EXPECT_EQ(scene_ops(finished), scene_ops(encode_scene(simple)));
  EXPECT_EQ(scene_ops(encode_scene(art.scene, tolerance)), scene_ops(finished));
  // Guards against a tolerance that changes next to nothing: a buffer of 1000 numbers has to
  // shrink below 750.
  EXPECT_LT(finished.numbers.size(), encode_scene(art.scene).numbers.size() * 3 / 4);
  for (const double t : {0.0, 0.4, 1.0}) {
    SCOPED_TRACE(t);
    // The frame is taken first and simplified afterwards, so a path still growing at t is
    // simplified in its partial shape.
    FloraScene frame = art.frame(t);
    simplify_ops(frame.ops, tolerance);
    double op_count = -1;
    double pieces = -1;
    EXPECT_EQ(plan_ops(finished, encode_frame_plan(art, &index, t), op_count, pieces), scene_ops(encode_scene(frame)));
  }
}

}  // namespace
}  // namespace quillora::flora::wasm
