/*
 * Pairs a listening unit with the unit it hears, adds two numbers, and puts all four fields under
 * the battle's digest.
 */
#pragma once

#include "sim/digest_lists.h"

namespace quarn {

struct Unit;

// A listener hearing one emitting unit without a break.
struct EsmTrack {
  Unit* listener = nullptr;
  Unit* signal = nullptr;
  double elapsed = 0;
  double refine_t = 0;
};

template <>
struct DigestLists<EsmTrack> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("listener", &EsmTrack::listener);
    field("signal", &EsmTrack::signal);
    field("elapsed", &EsmTrack::elapsed);
    field("refine_t", &EsmTrack::refine_t);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
// Four fields match four entries; an unlisted fifth stops the build.
static_assert(every_field_listed<EsmTrack>());

}  // namespace quarn
