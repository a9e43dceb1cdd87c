#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "flowers/random.hpp"
#include "flowers/regions.hpp"
#include "flowers/space_field.hpp"

namespace quillora::flora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

/// A region over [0, cols] × [0, rows] whose unit cells are in or out by `bits`.
Region bit_region(const std::vector<bool>& bits, int cols, int rows) {
  return mask({0, 0, static_cast<double>(cols), static_cast<double>(rows)}, [bits, cols, rows](double x, double y) {
    const int c = static_cast<int>(std::floor(x));
    const int r = static_cast<int>(std::floor(y));
    return c >= 0 && c < cols && r >= 0 && r < rows && bits[static_cast<std::size_t>(r) * cols + c];
  });
}

/// The free distance of a cell by brute force: the nearest outside cell of
/// the working grid (a border ring around the field, three copies along each
/// wrapped direction), measured between cell centres, minus half a cell.
double brute_free(const std::vector<bool>& bits, int cols, int rows, bool wx, bool wy, int col, int row) {
  const int tx = wx ? 3 : 1, ty = wy ? 3 : 1;
  const int W = tx * cols + 2, H = ty * rows + 2;
  const int mc = 1 + (wx ? cols : 0) + col, mr = 1 + (wy ? rows : 0) + row;
  double best = kInf;
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      const bool border = r == 0 || c == 0 || r == H - 1 || c == W - 1;
      if (!border && bits[static_cast<std::size_t>((r - 1) % rows) * cols + (c - 1) % cols]) continue;
      const double d2 = static_cast<double>(c - mc) * (c - mc) + static_cast<double>(r - mr) * (r - mr);
      best = std::min(best, d2);
    }
  return std::min<double>(std::max(cols, rows), std::sqrt(best) - 0.5);
}

TEST(FloraSpaceField, OneLineTransformMatchesBruteForce) {
  Rng rng(17.0);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 1 + static_cast<int>(rng.integer(0, 40));
    std::vector<double> f;
    for (int i = 0; i < n; ++i) {
      const bool far = rng.chance(0.6);
      const double value = rng.range(0, 30);
      f.push_back(far ? 1e12 : std::floor(value));
    }
    std::vector<double> d = f;
    distance_transform_1d(d);
    for (int q = 0; q < n; ++q) {
      double best = kInf;
      for (int p = 0; p < n; ++p) best = std::min(best, static_cast<double>(q - p) * (q - p) + f[p]);
      ASSERT_EQ(d[q], best) << trial << " " << q;
    }
  }
}

TEST(FloraSpaceField, TransformMatchesBruteForceOnRandomMasks) {
  const struct {
    bool wx, wy;
  } wraps[] = {{false, false}, {true, false}, {true, true}, {false, true}};
  Rng rng(23.0);
  for (const auto& w : wraps)
    for (int trial = 0; trial < 12; ++trial) {
      const int cols = static_cast<int>(rng.integer(2, 17));
      const int rows = static_cast<int>(rng.integer(2, 13));
      const double fill = rng.range(0.5, 0.97);
      std::vector<bool> bits;
      for (int i = 0; i < cols * rows; ++i) bits.push_back(rng.chance(fill));
      const SpaceField field(bit_region(bits, cols, rows), 1, {w.wx, w.wy});
      ASSERT_EQ(field.cols, cols);
      ASSERT_EQ(field.rows, rows);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const std::size_t i = static_cast<std::size_t>(r) * cols + c;
          ASSERT_EQ(field.inside[i], bits[i] ? 1 : 0);
          const double expected = bits[i] ? brute_free(bits, cols, rows, w.wx, w.wy, c, r) : -1;
          ASSERT_EQ(field.free[i], static_cast<float>(expected))
              << "wrap " << w.wx << w.wy << " trial " << trial << " cell " << c << "," << r;
        }
    }
}

TEST(FloraSpaceField, NoFieldExceedsTheCellBound) {
  const struct {
    double width, height, cell;
  } rows[] = {{1e6, 24, 1}, {5000, 5000, 1}, {1e9, 1e9, 0.5}, {300, 200, 0}, {300, 200, kNan}, {300, 200, -4},
              {10, 10, kInf}, {0, 0, 1}};
  for (const auto& row : rows) {
    const SpaceField field(rect_region(0, 0, row.width, row.height), row.cell);
    EXPECT_LE(static_cast<double>(field.cols) * field.rows, 1 << 20) << row.width << " " << row.cell;
    EXPECT_GE(field.cols, 2);
    EXPECT_GE(field.rows, 2);
    EXPECT_GT(field.cell, 0);
    EXPECT_TRUE(std::isfinite(field.cell));
    EXPECT_EQ(field.free.size(), static_cast<std::size_t>(field.cols) * field.rows);
  }
  // A field within the bound keeps its cell.
  const SpaceField fine(rect_region(0, 0, 360, 200), 1);
  EXPECT_EQ(fine.cell, 1);
  EXPECT_EQ(fine.cols, 360);
  const SpaceField wide(rect_region(0, 0, 1e6, 24), 1);
  EXPECT_GE(wide.cell, 1e6 / (1 << 19));
}

TEST(FloraSpaceField, NonFinitePointsNeverBecomeIndexes) {
  SpaceField field(rect_region(0, 0, 40, 40), 2, {true, true});
  const std::vector<float> before = field.free;
  const double bad[][2] = {{kNan, 5}, {5, kNan}, {kInf, 5}, {5, -kInf}, {kNan, kNan}};
  for (const auto& p : bad) {
    EXPECT_EQ(field.index(p[0], p[1]), -1);
    EXPECT_EQ(field.at(p[0], p[1]), -1);
    field.stamp_disc(p[0], p[1], 5);
    field.mark_reach({p[0], p[1]}, 5);
  }
  EXPECT_EQ(field.free, before);
  for (const float r : field.reach) EXPECT_EQ(r, std::numeric_limits<float>::infinity());
  field.stamp_disc(10, 10, kNan);
  field.stamp_disc(10, 10, kInf);
  EXPECT_EQ(field.free, before);
  // A line with a broken point still stamps the rest of it.
  field.stamp_line({{4, 4}, {kNan, 1}, {30, 30}}, 2);
  EXPECT_LT(field.at(4, 4), 0);
  EXPECT_LT(field.at(30, 30), 0);
  EXPECT_GT(field.at(20, 4), 0);
}

TEST(FloraSpaceField, IndexesWrapAndStayInTheGrid) {
  const SpaceField plain(rect_region(10, 20, 40, 30), 2);
  const SpaceField wrapped(rect_region(10, 20, 40, 30), 2, {true, true});
  EXPECT_EQ(plain.index(10, 20), 0);
  EXPECT_EQ(plain.index(13, 20), 1);
  EXPECT_EQ(plain.index(9.9, 20), -1);
  EXPECT_EQ(plain.index(50, 20), -1);
  EXPECT_EQ(wrapped.index(9, 20), 19);  // −1 wraps to the last column
  EXPECT_EQ(wrapped.index(50 + 3, 20 + 30 + 1), 1);
  EXPECT_EQ(wrapped.wrapped(-30, 20), (Point{10, 20}));
}

TEST(FloraSpaceField, BandStampNearTheRightEdgeReachesTheLeftEdge) {
  SpaceField band(rect_region(0, 0, 200, 40), 2, {true, false});
  SpaceField plain(rect_region(0, 0, 200, 40), 2);
  const double left_before = band.at(3, 20);
  band.stamp_disc(198, 20, 10);
  plain.stamp_disc(198, 20, 10);
  EXPECT_LT(band.at(3, 20), left_before);
  EXPECT_LT(band.at(3, 20), 0);  // inside the disc across the seam
  EXPECT_GT(plain.at(3, 20), 0);
  // Before any stamp the band's free space runs across the seam: the top and bottom edges are the only limit.
  const SpaceField fresh(rect_region(0, 0, 200, 40), 2, {true, false});
  EXPECT_EQ(fresh.at(1, 21), fresh.at(101, 21));
}

TEST(FloraSpaceField, GradientPointsToFreeSpace) {
  SpaceField field(rect_region(0, 0, 100, 100), 2);
  field.stamp_disc(20, 50, 10);
  const Point g = field.gradient(35, 50);
  EXPECT_GT(g.x, 0.9);
  EXPECT_NEAR(std::sqrt(g.x * g.x + g.y * g.y), 1, 1e-12);
  SpaceField flat(rect_region(0, 0, 100, 100), 2);
  flat.free.assign(flat.free.size(), 5);
  EXPECT_EQ(flat.gradient(50, 50), (Point{0, 0}));
}

TEST(FloraSpaceField, LargestTiesInReadingOrderAndRespectsReachAndAvoid) {
  SpaceField field(rect_region(0, 0, 10, 10), 1);
  field.free.assign(field.free.size(), 1);
  field.free[3 * 10 + 7] = 4;  // (7, 3)
  field.free[6 * 10 + 2] = 4;  // (2, 6): equal, later in reading order
  field.free[8 * 10 + 8] = 3;
  const struct {
    const char* name;
    double max_reach;
    std::vector<FieldSpot> avoid;
    double x, y, r;
  } rows[] = {
      {"first of a tie", kInf, {}, 7.5, 3.5, 4},
      {"avoid the first", kInf, {{7.5, 3.5, 0}}, 2.5, 6.5, 4},  // radius 0 still avoids 0.8·free
      {"avoid both", kInf, {{7.5, 3.5, 0}, {2, 6, 1}}, 8.5, 8.5, 3},
      {"wide avoid", kInf, {{0, 0, 100}}, 0, 0, -1},
  };
  for (const auto& row : rows) {
    const std::optional<FieldSpot> spot = field.largest(row.max_reach, row.avoid);
    if (row.r < 0) {
      EXPECT_FALSE(spot) << row.name;
      continue;
    }
    ASSERT_TRUE(spot) << row.name;
    EXPECT_EQ(spot->x, row.x) << row.name;
    EXPECT_EQ(spot->y, row.y) << row.name;
    EXPECT_EQ(spot->r, row.r) << row.name;
  }
  // Reach: only cells near a stem point count.
  field.mark_reach({8.5, 8.5}, 1.5);
  EXPECT_EQ(field.reach[8 * 10 + 8], 0);
  const std::optional<FieldSpot> near = field.largest(1);
  ASSERT_TRUE(near);
  EXPECT_EQ(near->r, 3);
  EXPECT_FALSE(field.largest(-1));
}

/// `largest` as a plain walk: filter every cell first, then take the strict
/// maximum in reading order.
std::optional<FieldSpot> literal_largest(const SpaceField& field, double max_reach,
                                         const std::vector<FieldSpot>& avoid) {
  std::optional<FieldSpot> expected;
  for (int row = 0; row < field.rows; ++row)
    for (int col = 0; col < field.cols; ++col) {
      const std::size_t i = static_cast<std::size_t>(row) * field.cols + col;
      if (!field.inside[i] || field.reach[i] > max_reach) continue;
      const Point c = field.centre_of(col, row);
      bool clear = true;
      for (const FieldSpot& b : avoid)
        clear = clear && std::sqrt((c.x - b.x) * (c.x - b.x) + (c.y - b.y) * (c.y - b.y)) >=
                             std::max(b.r, 0.8 * field.free[i]);
      if (clear && (!expected || field.free[i] > expected->r)) expected = FieldSpot{c.x, c.y, field.free[i]};
    }
  return expected;
}

/// A stamp as a plain walk over the cells `for_near` visits.
void literal_stamp(SpaceField& field, double x, double y, double r, double factor, double around) {
  const double a = r * factor;
  field.for_near(x, y, a + around, [&](int i, double d) {
    if (d - a < field.free[static_cast<std::size_t>(i)]) field.free[static_cast<std::size_t>(i)] = static_cast<float>(d - a);
  });
}

TEST(FloraSpaceField, LargestAgreesWithTheLiteralScan) {
  Rng rng(31.0);
  for (int trial = 0; trial < 40; ++trial) {
    SpaceField field(ellipse_region(30, 20, 30, 20), 1.5);
    for (float& f : field.free) f = static_cast<float>(std::floor(rng.range(-3, 12)));
    for (float& r : field.reach) r = static_cast<float>(rng.range(0, 40));
    std::vector<FieldSpot> avoid;
    const int n = static_cast<int>(rng.integer(0, 12));
    for (int k = 0; k < n; ++k) {
      const double x = rng.range(0, 60);
      const double y = rng.range(0, 40);
      const double r = rng.range(0, 6);
      avoid.push_back({x, y, r});
    }
    const double max_reach = rng.range(5, 45);
    const std::optional<FieldSpot> expected = literal_largest(field, max_reach, avoid);
    const std::optional<FieldSpot> got = field.largest(max_reach, avoid);
    ASSERT_EQ(got.has_value(), expected.has_value()) << trial;
    if (got) {
      EXPECT_EQ(got->x, expected->x) << trial;
      EXPECT_EQ(got->y, expected->y) << trial;
      EXPECT_EQ(got->r, expected->r) << trial;
    }
  }
}

TEST(FloraSpaceField, StampsReachAndSearchesStayLiteralThroughAGrowth) {
  // A growth-like sequence: stamps, reach marks, searches with long avoid
  // lists under changing reach limits, on plain and wrapped fields. Every
  // stamp must lower exactly the cells a walk over its square lowers, and
  // every search must find the spot the plain walk finds.
  for (const Wrap wrap : {Wrap{}, Wrap{true, false}, Wrap{true, true}}) {
    Rng rng(wrap.x ? (wrap.y ? 5.0 : 6.0) : 7.0);
    const Region region = subtract(rect_region(0, 0, 230, 150), {ellipse_region(140, 70, 30, 20)});
    SpaceField field(region, 1.7, wrap);
    SpaceField literal(region, 1.7, wrap);
    std::vector<FieldSpot> avoid;
    std::size_t longest = 0;
    double max_reach = 20;
    for (int step = 0; step < 240; ++step) {
      const double x = rng.range(-20, 250);
      const double y = rng.range(-20, 170);
      const double kind = rng.next();
      if (kind < 0.45) {
        const double r = rng.range(0.5, 14);
        const double around = rng.chance(0.5) ? 400 : rng.range(0, 30);
        field.stamp_disc(x, y, r, 0.9, around);
        literal_stamp(literal, x, y, r, 0.9, around);
        ASSERT_EQ(field.free, literal.free) << "step " << step;
      } else if (kind < 0.65) {
        const double r = rng.range(5, 40);
        field.mark_reach({x, y}, r);
        literal.mark_reach({x, y}, r);
      } else if (kind < 0.7) {
        if (avoid.size() > 40) avoid.clear();  // a new phase
      } else {
        avoid.push_back({x, y, rng.range(0, 12)});
        longest = std::max(longest, avoid.size());
        if (rng.chance(0.1)) max_reach = rng.chance(0.3) ? kInf : rng.range(0, 60);  // another phase's limit
        const std::optional<FieldSpot> got = field.largest(max_reach, avoid);
        const std::optional<FieldSpot> expected = literal_largest(literal, max_reach, avoid);
        ASSERT_EQ(got.has_value(), expected.has_value()) << "step " << step;
        if (got) {
          EXPECT_EQ(got->x, expected->x) << "step " << step;
          EXPECT_EQ(got->y, expected->y) << "step " << step;
          EXPECT_EQ(got->r, expected->r) << "step " << step;
        }
      }
    }
    EXPECT_GT(longest, 12u);  // long enough to be bucketed
    field.open_reach();
    literal.open_reach();
    const std::optional<FieldSpot> open = field.largest(0, avoid);
    const std::optional<FieldSpot> expected = literal_largest(literal, 0, avoid);
    ASSERT_EQ(open.has_value(), expected.has_value());
    if (open) {
      EXPECT_EQ(open->r, expected->r);
    }
  }
}

TEST(FloraSpaceField, SearchesWithAKeptListStayLiteral) {
  // Growth keeps one avoid list for a phase, and searches remember which
  // cells it covered while it only grows. Small fields with many searches
  // between changes, so that remembered blocks are met again: after a stamp
  // lowers a covered cell (a cover reaches 0.8 of the free value), after a
  // reach mark opens cells, after entries are forgotten or cleared.
  for (int trial = 0; trial < 60; ++trial) {
    Rng rng(100.0 + trial);
    const Region region = rect_region(0, 0, 70, 50);
    SpaceField field(region, 1);
    SpaceField literal(region, 1);
    AvoidList kept = field.avoid_list();
    std::vector<FieldSpot> avoid;
    const double max_reach = trial % 2 ? kInf : 12;
    for (int step = 0; step < 120; ++step) {
      const double x = rng.range(0, 70);
      const double y = rng.range(0, 50);
      const double kind = rng.next();
      if (kind < 0.15) {
        const double r = rng.range(0.5, 6);
        field.stamp_disc(x, y, r, 0.9, 8);
        literal_stamp(literal, x, y, r, 0.9, 8);
      } else if (kind < 0.25) {
        field.mark_reach({x, y}, 10);
        literal.mark_reach({x, y}, 10);
      } else if (kind < 0.3) {
        const double r = rng.range(3, 20);
        std::erase_if(avoid, [&](const FieldSpot& e) { return dist({e.x, e.y}, {x, y}) < r; });
        kept.forget_near({x, y}, r);
      } else if (kind < 0.32) {
        avoid.clear();
        kept.clear();
      } else {
        if (kind < 0.6) {
          // Near the freest open cell, radius 0: covered through its free value only.
          const std::optional<FieldSpot> top = literal_largest(literal, max_reach, avoid);
          const FieldSpot entry = top ? FieldSpot{top->x + 0.3, top->y, 0} : FieldSpot{x, y, rng.range(0, 3)};
          avoid.push_back(entry);
          kept.add(entry);
        }
        const std::optional<FieldSpot> got = field.largest(max_reach, kept);
        const std::optional<FieldSpot> expected = literal_largest(literal, max_reach, avoid);
        ASSERT_EQ(got.has_value(), expected.has_value()) << "trial " << trial << ", step " << step;
        if (got) {
          ASSERT_EQ(got->x, expected->x) << "trial " << trial << ", step " << step;
          ASSERT_EQ(got->y, expected->y) << "trial " << trial << ", step " << step;
          ASSERT_EQ(got->r, expected->r) << "trial " << trial << ", step " << step;
        }
      }
    }
  }
}

TEST(FloraSpaceField, ACopiedOrMovedListIsSearchedAsItself) {
  // A search remembers which cells a list covered; a list that holds fewer
  // entries (the copy taken before an add, what a move leaves) must not be
  // taken for it.
  SpaceField field(rect_region(0, 0, 120, 80), 2);
  const std::optional<FieldSpot> open = field.largest(kInf, field.avoid_list());
  ASSERT_TRUE(open.has_value());
  const FieldSpot cover{open->x, open->y, 30};
  for (const bool move : {false, true}) {
    AvoidList list = field.avoid_list();
    AvoidList other = list;
    if (move) other = std::move(list);
    AvoidList& grown = move ? other : list;
    AvoidList& bare = move ? list : other;
    grown.add(cover);
    const std::optional<FieldSpot> elsewhere = field.largest(kInf, grown);
    ASSERT_TRUE(elsewhere.has_value());
    EXPECT_GE(dist({elsewhere->x, elsewhere->y}, {open->x, open->y}), 30);
    const std::optional<FieldSpot> again = field.largest(kInf, bare);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->x, open->x);
    EXPECT_EQ(again->y, open->y);
  }
}

TEST(FloraSpaceField, EmptyInteriorAndEmptiness) {
  const SpaceField empty(mask({0, 0, 50, 50}, [](double, double) { return false; }), 2);
  EXPECT_FALSE(empty.largest(kInf));
  EXPECT_EQ(empty.emptiness(0), 0);
  for (const float f : empty.free) EXPECT_EQ(f, -1);
  SpaceField field(rect_region(0, 0, 40, 40), 2);
  EXPECT_EQ(field.emptiness(-1), 1);
  EXPECT_EQ(field.emptiness(1e9), 0);
  field.stamp_disc(20, 20, 1e3, 1, 0);
  EXPECT_EQ(field.emptiness(0), 0);
}

TEST(FloraSpaceField, StampsLowerFreeValuesNearby) {
  SpaceField field(rect_region(0, 0, 100, 100), 1);
  field.stamp_disc(50, 50, 10, 1, 5);  // a = 10, visited within 15
  EXPECT_NEAR(field.at(50.5, 50.5), std::sqrt(0.5) - 10, 1e-6);
  EXPECT_NEAR(field.at(55.5, 50.5), std::sqrt(5.5 * 5.5 + 0.25) - 10, 1e-5);
  EXPECT_EQ(field.at(70.5, 50.5), 29.5f);  // beyond the reach: untouched (the wall is nearer)
  field.stamp_line({{0.5, 10.5}, {1, 10.5}, {90.5, 10.5}}, 1, 30);
  EXPECT_LT(field.at(0.5, 10.5), 0);
  EXPECT_LT(field.at(90.5, 10.5), 0);
  EXPECT_GT(field.at(45.5, 10.5), 0);  // the second point is nearer than the step: only the ends were stamped
}

}  // namespace
}  // namespace quillora::flora
