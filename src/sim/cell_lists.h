#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quarn {

// One list of grid-cell indices per building, all kept in one array: list i is filled while it is the
// last one begun, and read as a span.
class CellLists {
 public:
  void clear() {
    cells_.clear();
    starts_.assign(1, 0);
  }
  // Begins the next list; lists are numbered from 0 in the order they are begun.
  void begin_list() { starts_.push_back(starts_.back()); }
  // Adds a cell to the last list begun.
  void add(int cell) {
    cells_.push_back(cell);
    ++starts_.back();
  }

  std::size_t size() const { return starts_.size() - 1; }
  std::span<const int> operator[](std::size_t list) const {
    return {cells_.data() + starts_[list], cells_.data() + starts_[list + 1]};
  }
  std::size_t memory_bytes() const { return cells_.capacity() * sizeof(int) + starts_.capacity() * sizeof(std::uint32_t); }

 private:
  std::vector<int> cells_;
  std::vector<std::uint32_t> starts_{0};
};

}  // namespace quarn
