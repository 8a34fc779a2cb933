#pragma once

#include "sim/digest_lists.h"

namespace quarn {

// The purse and timers of one computer-run team.
struct AiTeamState {
  double money = 0;
  double reinf_t = 0;
  double support_cd = 0;
  double air_cd = 0;
  int order_i = 0;  // next position in the build order
};

template <>
struct DigestLists<AiTeamState> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("money", &AiTeamState::money);
    field("reinf_t", &AiTeamState::reinf_t);
    field("support_cd", &AiTeamState::support_cd);
    field("air_cd", &AiTeamState::air_cd);
    field("order_i", &AiTeamState::order_i);
  }
  template <typename Visit>
  static constexpr void local(Visit&&) {}
};
static_assert(every_field_listed<AiTeamState>());

}  // namespace quarn
