#pragma once
// The state of one garden's growth and the operations its phases are made
// of. garden.cpp runs the phases in order; every random choice comes from a
// fork of the growth generator named after the decision it makes.

#include <optional>
#include <string>
#include <vector>

#include "flowers/garden.hpp"
#include "flowers/random.hpp"
#include "flowers/stem_grid.hpp"

namespace quillora::flora {

/// The density the counts use: clamped to 0.1..1.6 (a NaN density counts as
/// the default 0.85). Leaf spacing uses the density as given.
double count_density(double density);

/// A place on a stem where a branch may start.
struct StemPoint {
  Point p;
  double tangent = 0;
  /// The stem's half-width there.
  double width = 0;
  /// The stem element's id.
  int element = -1;
  /// How many branches already start here.
  int used = 0;
};

/// Where a pocket stem enters the region and how far it has to go.
struct StemEntry {
  Point at;
  double heading = 0;
  double length = 0;
};

/// A branch line from a stem point to a target.
struct Branch {
  Polyline line;
  /// Index into the grower's stem points.
  std::size_t from = 0;
};

class GardenGrower {
 public:
  /// Sets up the free-space field; `o.unit` must be positive and finite.
  explicit GardenGrower(const GardenOptions& o);

  const GardenOptions& o;
  SpaceField field;
  Rng rng;
  std::vector<GardenElement> elements;
  std::vector<StemPoint> stems;
  /// The stem points' positions, bucketed.
  std::vector<Point> stem_at;
  StemGrid stem_grid;
  /// Spots `largest` skips until something grows near them.
  AvoidList excluded;
  double unit;
  /// How far from a stem point a bloom may be placed.
  double reach_limit;
  /// The density clamped for counts, and that clamped again to at most 1.
  double density;
  double density_lerp;
  /// The longer side of the region's bounds.
  double longer_side;

  // --- state (garden_grower.cpp)
  /// Appends an element with the next id and `born` value; returns its id.
  int add(const std::string& type, int layer, std::vector<FlowerPart> parts, Point origin, int parent);
  /// Keeps points at least a cell apart as stem points and marks reach around them.
  void add_stem_points(const Polyline& line, double w0, double w1, int element);
  /// The point when it is free enough, else the nearest freer point in rings around it.
  std::optional<Point> settle(Point p) const;
  /// The nearest stem point (first of equals), or nothing without stems.
  std::optional<std::size_t> nearest_stem(Point p) const;
  /// Forgets the excluded spots within r of the point.
  void clear_near(Point p, double r);
  /// True when no outline or cluster point of the parts is forbidden.
  bool clear(const std::vector<FlowerPart>& parts) const;
  bool clear(const FlowerPart& part) const;
  bool forbidden(Point p) const { return o.forbid && o.forbid(p); }
  /// The nearest place near the region's edge from which a stem can reach the point.
  std::optional<StemEntry> entry(Point p) const;
  /// Lifts the reach limit: every cell counts as within reach.
  void open_field();

  // --- stems (garden_stems.cpp)
  /// Grows a main stem from a seed; its id, or nothing when it did not grow.
  std::optional<int> main_stem(const StemSeed& seed, int index);
  /// A bloom at a point (a crowned stem, the emblem); its anchor, or nothing
  /// when its shapes touch a forbidden point.
  std::optional<Point> bloom_at(Point at, double facing, double radius, int parent);
  /// A curved branch from a nearby stem point to the target, if one fits
  /// (nothing changes until it is committed).
  std::optional<Branch> branch_to(Point target, double heading, double max_distance) const;
  /// Adds the branch as a stem and counts it at its stem point; its id.
  int commit_branch(const Branch& branch, double fraction = 0.62);
  /// The caller's stems and blooms, left out where they hold a non-finite number.
  void plant(const PlantedGarden& planted);

  // --- phases (garden_phases.cpp)
  void phase_blooms(long long count, double min_radius);
  void phase_leaves(int first_id = 0);
  /// How far a leaf at the point can reach in that direction, up to `wanted`.
  double fit_leaf(Point p, double angle, double wanted) const;
  void phase_sprays(double min_radius, long long count);
  /// Stems into regions cut off by keep-out areas; the element count before.
  int phase_pockets(double min_radius, long long count);
  void phase_fill(double min_radius, long long count);

 private:
  int born_ = 0;
  int variant_pick(Rng& g) const;
  /// The stem part of a branch about to be committed from a stem point.
  FlowerPart branch_part(const Polyline& line, const StemPoint& from) const;
};

}  // namespace quillora::flora
