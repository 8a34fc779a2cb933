// The roster reader on any document: it takes it whole or refuses it with a reason, and every row it
// takes answers the rules' questions.
#include <cmath>

#include "core/json_util.h"
#include "fuzz_check.h"
#include "sim/unit_type.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  using fuzzing::check;
  const auto document = parse_json(fuzzing::text_of(data, size));
  // Text that is not JSON never reaches the roster reader, so it counts as a pass.
  if (!document) return 0;
  std::string error;
  const auto roster = parse_roster(*document, &error);
  if (!roster) {
    check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  // A roster comes from an array only, with one type per row and none dropped.
  check(document->is_array() && roster->size() == document->size(), "rows kept");
  const RosterIndex index = index_roster(*roster);
  for (std::size_t i = 0; i < roster->size(); ++i) {
    const UnitType& type = (*roster)[i];
    const auto found = index.find(type.id);
    // Ids may repeat, and the index must hold the last row. With the same id in rows 0 and 2 it
    // holds 2, which passes for both; an index holding 0 would fail at row 2.
    check(found != index.end() && found->second >= i, "index to the last row of an id");
    check((*roster)[found->second].id == type.id, "index to another id");
    for (const double value : {type.full_hp(), type.move_speed(), type.sight_range(), type.deploy_cost(),
                               type.fly_height(), type.model_size().w}) {
      check(std::isfinite(value), "a rule value that is not a finite number");
    }
    // A row may have no weapon.
    if (type.wpn) check(std::isfinite(type.wpn->shot_interval()), "a shot interval that is not a finite number");
    (void)type.short_label("role");
  }
  return 0;
}
