#pragma once
// The spots a free-spot search avoids, bucketed over the field so that a
// cell meets only the entries that can cover it. Growth keeps one list for
// a whole phase, adding and forgetting entries as it goes.

#include <cstdint>
#include <vector>

#include "flowers/geometry.hpp"

namespace quillora::flora {

struct FieldSpot {
  double x = 0;
  double y = 0;
  double r = 0;
};

class AvoidList {
 public:
  /// Buckets of `bucket` units over cols × rows buckets from (x0, y0).
  AvoidList(double x0, double y0, double bucket, int cols, int rows);
  AvoidList(const std::vector<FieldSpot>& spots, double x0, double y0, double bucket, int cols, int rows);

  void add(const FieldSpot& spot);
  /// Forgets the entries whose centre lies nearer than r to p.
  void forget_near(Point p, double r);
  void clear();
  std::size_t size() const { return alive_; }
  /// The entries still held, in the order they were added.
  std::vector<FieldSpot> entries() const;

  /// True when an entry b lies nearer to c than max(b.r, 0.8·f) (the same
  /// test as a walk over every entry).
  bool covers(Point c, double f) const;

  /// Names what the list has covered so far: it stays the same while entries
  /// are only added (a cell covered then stays covered), and changes when
  /// one is forgotten or the list is cleared, copied or moved. Searches may
  /// remember what they found covered under one lineage.
  std::uint64_t lineage() const { return lineage_.value; }

 private:
  double x0_, y0_, bucket_;
  int cols_, rows_;
  bool grid_;
  std::vector<FieldSpot> spots_;
  std::vector<std::uint8_t> dead_;
  std::size_t alive_ = 0;

  /// A lineage no list has had yet. A copy, an assignment and what a move
  /// leaves behind each start a new one, so no two lists share one.
  struct Lineage {
    std::uint64_t value = next();
    Lineage() = default;
    Lineage(const Lineage&) {}
    Lineage(Lineage&& from) noexcept { from.renew(); }
    Lineage& operator=(const Lineage&) {
      renew();
      return *this;
    }
    Lineage& operator=(Lineage&& from) noexcept {
      renew();
      from.renew();
      return *this;
    }
    void renew() { value = next(); }
    static std::uint64_t next();
  };
  Lineage lineage_;

  /// Entries per bucket as singly linked lists in flat arrays: adding is
  /// O(1) without an allocation per bucket, and clearing resets the heads.
  struct Buckets {
    /// The first link of each bucket, −1 for none.
    std::vector<int> head;
    /// Per link: the entry and the next link of its bucket.
    std::vector<int> entry;
    std::vector<int> next;

    void reset(std::size_t buckets);
    void push(std::size_t bucket, int k);
  };
  /// Entries by the bucket of their centre (clamped into the grid).
  Buckets centres_;
  /// Entries by every bucket their own radius reaches.
  Buckets discs_;

  /// True when an entry of the bucket's list lies near the cell.
  bool any_near(const Buckets& lists, std::size_t bucket, Point c, double f) const;
  int col_of(double x) const;
  int row_of(double y) const;
  bool near(int k, Point c, double f) const;
  /// A margin added to radii when bucketing.
  static double slack(double x, double y, double r);
};

}  // namespace quillora::flora
