/*
 * Finds display text in the header's small fixed tables, scanning by key or indexing by rank, with
 * a fallback for input that has no entry.
 */
#include "hud/hud_tables.h"

#include <algorithm>

namespace quarn {

std::string_view kind_tag(std::string_view kind) {
  for (const KindTag& row : KIND_TAG) {
    if (row.kind == kind) return row.tag;
  }
  return "?";
}

std::string_view rank_name(int rank) {
  return RANK_NAMES[static_cast<std::size_t>(std::clamp(rank, 0, 2))];
}

std::string abil_name(std::string_view key) {
  for (const AbilityName& row : ABIL_NAMES) {
    if (row.key == key) return std::string(row.name);
  }
  return std::string(key);
}

}  // namespace quarn
