/*
 * Describes one located enemy emitter and sorts its fields into those that enter the digest and
 * the one kept local to this program.
 */
#pragma once

#include <string>

#include "sim/digest_lists.h"

namespace quarn {

// An enemy emitter located by passive listening, owned by the listener's team.
struct IntelContact {
  int team = 0;
  double x = 0;
  double z = 0;
  double ttl = 0;
  double max = 0;
  std::string source;
  std::string signal_kind;  // "ew" or "radar"
  std::string signal_mode;
  std::string src_id;  // the emitting unit's object id
  double sigma = 0;
  double t = 0;
  int refine_count = 0;
};

// Each field belongs in one of the two lists below: digested for state that programs should agree
// on, local for state that may differ between them.
template <>
struct DigestLists<IntelContact> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("team", &IntelContact::team);
    field("x", &IntelContact::x);
    field("z", &IntelContact::z);
    field("ttl", &IntelContact::ttl);
    field("max", &IntelContact::max);
    field("source", &IntelContact::source);
    field("signal_kind", &IntelContact::signal_kind);
    field("signal_mode", &IntelContact::signal_mode);
    field("sigma", &IntelContact::sigma);
    field("t", &IntelContact::t);
    field("refine_count", &IntelContact::refine_count);
  }
  // A local field carries a written reason for staying out of the digest.
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("src_id", &IntelContact::src_id,
          "names the emitter by its address, which differs between programs");
  }
};
// Stops the build when the check finds a field missing from the lists, so a new field must be
// sorted as it is added.
static_assert(every_field_listed<IntelContact>());

}  // namespace quarn
