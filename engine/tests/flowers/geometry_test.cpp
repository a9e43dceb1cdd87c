/*
 * Pins down the numeric ground the flowers are built on: scalar and point helpers, polylines,
 * outlines, regions, value noise and the fm math functions. Expected values are mostly small
 * enough to work out by hand, with exact equality where the arithmetic allows it and a tolerance
 * elsewhere. Where randomness is involved, a second generator with the same seed shows how many
 * draws were taken, because later results depend on that count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flowers/fm.hpp"
#include "flowers/geometry.hpp"
#include "flowers/noise.hpp"
#include "flowers/random.hpp"
#include "flowers/regions.hpp"

namespace quillora::flora {
namespace {

// An empty polyline counts as finite.
bool all_finite(const Polyline& points) {
  for (const Point& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

TEST(FloraGeometry, ScalarHelpers) {
  EXPECT_EQ(lerp(2, 4, 0.25), 2.5);
  EXPECT_EQ(clamp(5, 0, 1), 1);
  EXPECT_EQ(clamp(-5, 0, 1), 0);
  EXPECT_EQ(clamp(0.5, 2, 1), 1);  // lo > hi gives hi
  // NaN has to pass through; std::max(0.0, NAN), for one, would return 0 and hide it.
  EXPECT_TRUE(std::isnan(clamp(NAN, 0, 1)));
  EXPECT_EQ(smoothstep(0, 1, 0.5), 0.5);
  EXPECT_EQ(smoothstep(0, 1, 2), 1);
  // The signed shorter turn from the first angle to the second: going up from 0.1 to τ - 0.1 is
  // nearly a full circle, so the answer is -0.2.
  EXPECT_NEAR(angle_diff(0.1, kTau - 0.1), -0.2, 1e-12);
  EXPECT_NEAR(angle_diff(-3, 3), 6 - kTau, 1e-12);
  EXPECT_NEAR(kGoldenAngle, 2.39996, 1e-5);
}

TEST(FloraGeometry, PointHelpers) {
  EXPECT_EQ(dist({0, 0}, {3, 4}), 5);
  EXPECT_NEAR(angle_to({0, 0}, {0, -1}), -kPi / 2, 1e-15);
  const Point p = polar({1, 1}, kPi / 2, 2);
  EXPECT_NEAR(p.x, 1, 1e-15);
  EXPECT_NEAR(p.y, 3, 1e-15);
  // Scaling comes before turning: (1, 0) becomes (2, 0), a quarter turn makes it (0, 2), and the
  // move gives (10, 22). Turning first would have used the y scale and given 23.
  const Polyline placed = place_points({{1, 0}}, 10, 20, kPi / 2, 2, 3);
  EXPECT_NEAR(placed[0].x, 10, 1e-12);
  EXPECT_NEAR(placed[0].y, 22, 1e-12);
}

TEST(FloraGeometry, WalksAndTrimsPolylines) {
  // The corner is doubled on purpose, so a segment of no length lies in the middle of the walk.
  const Polyline line = {{0, 0}, {10, 0}, {10, 0}, {10, 10}};
  EXPECT_EQ(polyline_length(line), 20);
  // Three quarters of 20 is 15, which is 5 units up the second leg, where the direction is π/2.
  const PointOnLine mid = point_at(line, 0.75);
  EXPECT_EQ(mid.p, (Point{10, 5}));
  EXPECT_NEAR(mid.angle, kPi / 2, 1e-15);
  const PointOnLine one = point_at({{3, 4}}, 0.5);
  EXPECT_EQ(one.p, (Point{3, 4}));
  EXPECT_EQ(one.angle, 0);
  // Fractions beyond 1 stop at the last point.
  EXPECT_EQ(point_at(line, 7).p, (Point{10, 10}));
  // Even a trim to nothing returns two points, so the result is still a line.
  EXPECT_EQ(trim_polyline(line, 0), (Polyline{{0, 0}, {0, 0}}));
  EXPECT_EQ(trim_polyline(line, 1.5), line);
  EXPECT_EQ(trim_polyline(line, 0.25), (Polyline{{0, 0}, {5, 0}}));
  // The cut falls exactly on the doubled corner, which must appear only once in the result.
  EXPECT_EQ(trim_polyline(line, 0.5), (Polyline{{0, 0}, {10, 0}}));
}

TEST(FloraGeometry, HermiteRibbonAndEllipse) {
  // Four steps make five points. Tangents equal to the chord give a straight, even run, so the
  // middle lies at x = 5.
  const Polyline h = hermite({0, 0}, {10, 0}, {10, 0}, {10, 0}, 4);
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h.front(), (Point{0, 0}));
  EXPECT_EQ(h.back(), (Point{10, 0}));
  EXPECT_NEAR(h[2].x, 5, 1e-12);
  // The function gives half the width at t: 1, 1.5 and 2. The outline runs out along one side and
  // returns along the other.
  const Polyline r = ribbon({{0, 0}, {10, 0}, {20, 0}}, [](double t) { return 1 + t; });
  EXPECT_EQ(r, (Polyline{{0, 1}, {10, 1.5}, {20, 2}, {20, -2}, {10, -1.5}, {0, -1}}));
  EXPECT_EQ(ribbon({{5, 5}}, [](double) { return 1.0; }), (Polyline{{5, 5}, {5, 5}}));  // zero tangent left as is
  // Radii 3 and 1 with four points around (1, 2): the first is (4, 2), the second (1, 3).
  const Polyline e = ellipse_points({1, 2}, 3, 4, 1.0);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_NEAR(e[0].x, 4, 1e-12);
  EXPECT_NEAR(e[1].y, 3, 1e-12);
}

TEST(FloraGeometry, RoughenKeepsAZeroLengthEdgeFinite) {
  // Two equal neighbours once divided by a zero edge length and spread NaN.
  const Polyline outline = {{0, 0}, {10, 0}, {10, 0}, {0, 10}};
  Rng rng(3.0);
  const Polyline out = roughen(outline, rng, 4, 2);
  // Each pass doubles the number of points: 4, 8, 16.
  ASSERT_EQ(out.size(), 16u);
  EXPECT_TRUE(all_finite(out));
  EXPECT_EQ(out[4], (Point{10, 0}));  // the degenerate edge's midpoint stayed put (pass 2 keeps it)
  // The draw is still made: the sequence matches an outline without the fault.
  Rng with_fault(3.0);
  Rng without(3.0);
  roughen(outline, with_fault, 4, 2);
  roughen({{0, 0}, {10, 0}, {10, 1}, {0, 10}}, without, 4, 2);
  EXPECT_EQ(with_fault.state(), without.state());
}

TEST(FloraGeometry, BoundsCentroidAndEvenOdd) {
  EXPECT_EQ(bounds_of({{1, 5}, {-2, 3}}), (Bounds{-2, 3, 1, 5}));
  // No points give the origin, not a division by zero.
  EXPECT_EQ(centroid({}), (Point{0, 0}));
  EXPECT_EQ(centroid({{0, 0}, {2, 4}}), (Point{1, 2}));
  // A pentagram: its centre is covered twice, so even–odd leaves it out.
  Polyline star;
  // Steps of 4π/5 visit every second corner of a pentagon, which makes the edges cross.
  for (int k = 0; k < 5; ++k) star.push_back(polar({0, 0}, -kPi / 2 + k * 4 * kPi / 5, 10));
  EXPECT_FALSE(point_in_polygon({0, 0}, star));
  // Inside the upper tip, which is covered once.
  EXPECT_TRUE(point_in_polygon({0, -7}, star));
}

TEST(FloraGeometry, RegionsContainTheirEdges) {
  const Region r = rect_region(0, 0, 10, 5);
  EXPECT_TRUE(r.contains(10, 5));
  EXPECT_FALSE(r.contains(10.01, 5));
  const Region e = ellipse_region(0, 0, 4, 2);
  EXPECT_TRUE(e.contains(4, 0));
  EXPECT_TRUE(e.contains(0, -2));
  // (3/4)² + (1.5/2)² is 1.125, just over 1, although the point lies within the bounds.
  EXPECT_FALSE(e.contains(3, 1.5));
  EXPECT_EQ(e.bounds(), (Bounds{-4, -2, 4, 2}));
  const Region holed = subtract(r, {rect_region(2, 2, 2, 2)});
  EXPECT_FALSE(holed.contains(3, 3));
  EXPECT_TRUE(holed.contains(1, 1));
  EXPECT_TRUE(keep_out(r, {}).same_as(r));
  // The padding widens the rectangle to x from 40 to 70, so 41 is out and 39 stays in.
  const Region kept = keep_out(rect_region(0, 0, 100, 100), {{50, 50, 10, 10}}, 10);
  EXPECT_FALSE(kept.contains(41, 55));  // 9 units left of the rectangle
  EXPECT_TRUE(kept.contains(39, 55));
  // The predicate alone decides: y = 9 is far outside the given bounds and still contained.
  const Region m = mask({0, 0, 1, 1}, [](double x, double) { return x < 0.5; });
  EXPECT_TRUE(m.contains(0.2, 9));
  EXPECT_FALSE(m.contains(0.7, 0));
}

TEST(FloraGeometry, ValueNoiseIsSmoothBoundedAndWraps) {
  Rng rng(5.0);
  Rng shadow(5.0);
  const ValueNoise noise(rng, 3);
  for (int i = 0; i < 192; ++i) shadow.next();
  EXPECT_EQ(rng.state(), shadow.state());  // 64 draws per octave
  for (double x = -300; x < 300; x += 0.37) {
    const double v = noise(x);
    ASSERT_GE(v, -1);
    ASSERT_LE(v, 1);
    // A tiny step may change the value only slightly, also where one lattice cell meets the next.
    ASSERT_LT(std::abs(noise(x + 1e-4) - v), 1e-2) << x;
  }
  // Octave 0 repeats every 64 units; octave 1 every 32: the sum every 64.
  EXPECT_NEAR(noise(3.3), noise(3.3 + 64), 1e-12);
  EXPECT_TRUE(std::isnan(noise(NAN)));
}

TEST(FloraGeometry, ValueNoiseLatticeHoldsTheDrawsInOrder) {
  // One octave at whole x is its lattice value: draw x + 1 as jit(1),
  // whichever cell is asked first.
  Rng rng(9.0);
  Rng shadow(9.0);
  const ValueNoise noise(rng, 1);
  std::vector<double> lattice;
  for (int i = 0; i < 64; ++i) lattice.push_back(shadow.jit(1));
  // Starts away from 0 and wraps both ways: -1 reads entry 63, 64 reads 0 and 130 reads 2.
  for (const int x : {37, 0, 63, 5, 37, -1, 64, 130})
    EXPECT_EQ(noise(x), lattice[static_cast<std::size_t>(((x % 64) + 64) % 64)]) << x;
}

TEST(FloraGeometry, MathLayerAnswersLikeTheLibrary) {
  // The musl copies are within an ulp of glibc; equality on exact cases.
  EXPECT_EQ(fm::sin(0), 0);
  EXPECT_EQ(fm::cos(0), 1);
  EXPECT_EQ(fm::exp(0), 1);
  EXPECT_EQ(fm::log(1), 0);
  EXPECT_EQ(fm::pow(2, 10), 1024);
  EXPECT_EQ(fm::cbrt(27), 3);
  EXPECT_EQ(fm::atan2(0, -1), kPi);
  // Every function against the C library's, which is within an ulp or so.
  const auto near = [](double a, double b) { return std::abs(a - b) <= 4e-16 * std::max(1.0, std::abs(b)); };
  for (double x = -20; x < 20; x += 0.731) {
    const double y = 0.37 * x + 0.1;
    // Keeps the arguments of log and pow above zero.
    const double p = std::abs(x) + 0.01;
    EXPECT_TRUE(near(fm::sin(x), std::sin(x))) << x;
    EXPECT_TRUE(near(fm::cos(x), std::cos(x))) << x;
    EXPECT_TRUE(near(fm::atan2(y, x), std::atan2(y, x))) << x;
    EXPECT_TRUE(near(fm::atan2(x, y), std::atan2(x, y))) << x;
    EXPECT_TRUE(near(fm::exp(x), std::exp(x))) << x;
    EXPECT_TRUE(near(fm::log(p), std::log(p))) << x;
    EXPECT_TRUE(near(fm::pow(p, 2.4), std::pow(p, 2.4))) << x;
    EXPECT_TRUE(near(fm::cbrt(x), std::cbrt(x))) << x;
  }
}

}  // namespace
}  // namespace quillora::flora
