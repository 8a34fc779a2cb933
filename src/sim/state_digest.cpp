/*
 * Reduces each kind of value to 64-bit words and folds them one after another into value_, so the
 * result depends on the order of the calls.
 */
#include "sim/state_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "sim/cover.h"
#include "sim/offmap_asset.h"
#include "sim/unit.h"
#include "sim/unit_type.h"

namespace quarn {

void StateDigest::add_word(std::uint64_t word) {
  value_ ^= word;
  // The multiplier is odd, so multiplying modulo 2^64 loses nothing and two different values stay
  // different.
  value_ *= 1099511628211ull;
}

void StateDigest::add_real(double v) {
  add_word(std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v));
}

void StateDigest::add_text(std::string_view text) {
  // The last word is padded with zero bytes, so the length keeps "a" apart from "a" followed by a
  // zero byte.
  add_integer(static_cast<long long>(text.size()));
  for (std::size_t at = 0; at < text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, std::min(sizeof word, text.size() - at));
    add_word(word);
  }
}

void StateDigest::add_reference(const Unit* unit) {
  add_integer(unit ? unit->nid : 0);
}

void StateDigest::add_reference(const CoverBuilding* building) {
  add_integer(building ? building->bid : -1);
}

void StateDigest::add_reference(const OffmapAsset* asset) {
  add_text(asset ? std::string_view(asset->id) : "");
}

void StateDigest::add_reference(const UnitType* type) {
  add_text(type ? std::string_view(type->id) : "");
}

}  // namespace quarn
