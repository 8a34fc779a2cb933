/*
 * Finds the kind of a received JSON command and checks the fields that kind uses.
 * online_command_kind looks up the name under "a"; online_command_valid then wraps the command and
 * its bounds in a FieldCheck and joins that kind's checks with &&, so the first bad field rejects
 * the command. Nothing is modified. The checks cover shape, range and known names, not whether a
 * nid belongs to an existing unit, and keys that the kind does not use are ignored.
 */
#include "sim/online_command.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/ability_def.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr double POINT_MARGIN = 500.0;  // m beyond the map edges
// Counted in bytes, not characters: 21 three-byte UTF-8 characters (63 bytes) fit, 22 do not.
constexpr std::size_t MAX_TEXT = 64;
constexpr std::array<std::string_view, 4> EW_MODES{"comm", "radar", "nav", "off"};
constexpr std::array<std::string_view, 2> SOURCE_KINDS{"offmap", "unit"};
constexpr std::array<std::string_view, 4> FIRE_MODES{"ffe", "adjust", "suppress", "precision"};

bool is_one_of(std::string_view value, const auto& names) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

// The checks of one command's fields; an absent optional field passes.
class FieldCheck {
 public:
  FieldCheck(const Json& cmd, const OnlineCommandBounds& bounds) : cmd_(cmd), bounds_(bounds) {}

  // With required false only absence is forgiven; a value that is present must still be a valid
  // nid.
  bool nid(std::string_view key, bool required = true) const {
    const Json* value = json_field(cmd_, key);
    if (!value) return !required;
    return is_nid(*value);
  }

  // An empty list passes. Repeated nids are not detected, but each one counts towards the
  // unit_count limit.
  bool nid_list(std::string_view key) const {
    const Json* value = json_field(cmd_, key);
    if (!value || !value->is_array() || value->size() > bounds_.unit_count) return false;
    return std::all_of(value->begin(), value->end(), [this](const Json& entry) { return is_nid(entry); });
  }

  bool point() const { return coordinate("x") && coordinate("z"); }

  bool optional_bool(std::string_view key) const {
    const Json* value = json_field(cmd_, key);
    return !value || value->is_boolean();
  }

  // Both ends are included, and the test is on the value: for 0 to 2, 2.0 passes while 1.5 and 3
  // fail.
  bool optional_whole(std::string_view key, long long lo, long long hi) const {
    const Json* value = json_field(cmd_, key);
    if (!value) return true;
    const auto number = json_finite(*value);
    return number && std::floor(*number) == *number && *number >= static_cast<double>(lo) &&
           *number <= static_cast<double>(hi);
  }

  bool text(std::string_view key, bool required = true) const {
    const Json* value = json_field(cmd_, key);
    if (!value) return !required;
    // The type test must come first, since get_ref throws on a value that is not a string.
    return value->is_string() && !value->get_ref<const std::string&>().empty() &&
           value->get_ref<const std::string&>().size() <= MAX_TEXT;
  }

  template <typename Names>
  bool text_in(std::string_view key, const Names& names, bool required) const {
    const Json* value = json_field(cmd_, key);
    if (!value) return !required;
    return value->is_string() && is_one_of(value->get_ref<const std::string&>(), names);
  }

  bool unit_type(std::string_view key) const {
    // text() has to run first: it proves that the key exists and holds a string, so at() and get()
    // cannot throw. Without a map every type is rejected, and with it every deploy, airstrike and
    // air_sortie.
    return text(key) && bounds_.map && bounds_.map->unit_type(cmd_.at(std::string(key)).get<std::string>());
  }

  bool ability_key(std::string_view key) const {
    return text(key) && ability_def(cmd_.at(std::string(key)).get_ref<const std::string&>()) != nullptr;
  }

 private:
  // The upper limit keeps an accepted nid convertible to int: 2147483647 passes, 2147483648 does
  // not.
  static bool is_nid(const Json& value) {
    const auto number = json_finite(value);
    return number && std::floor(*number) == *number && *number >= 1.0 &&
           *number <= static_cast<double>(std::numeric_limits<int>::max());
  }

  // Both axes use the same width. With a map_size of 20000, values from -500 to 20500 pass, ends
  // included.
  bool coordinate(std::string_view key) const {
    const Json* value = json_field(cmd_, key);
    if (!value) return false;
    const auto number = json_finite(*value);
    return number && *number >= -POINT_MARGIN && *number <= bounds_.map_size + POINT_MARGIN;
  }

  // Held by reference, so the command and the bounds must outlive the check.
  const Json& cmd_;
  const OnlineCommandBounds& bounds_;
};

}  // namespace

std::optional<OnlineCommandKind> online_command_kind(const OnlineCommand& cmd) {
  if (!cmd.is_object()) return std::nullopt;
  const Json* name = json_field(cmd, "a");
  if (!name || !name->is_string()) return std::nullopt;
  const auto found = std::find(ONLINE_COMMAND_NAMES.begin(), ONLINE_COMMAND_NAMES.end(),
                               name->get_ref<const std::string&>());
  if (found == ONLINE_COMMAND_NAMES.end()) return std::nullopt;
  // The position in the name table becomes the enum value, so both must keep the same order: "ew"
  // is found at index 9, which is OnlineCommandKind::ew. Reordering only one of them would
  // silently turn commands into other kinds.
  return static_cast<OnlineCommandKind>(found - ONLINE_COMMAND_NAMES.begin());
}

// The kind is taken as given and not compared with the command's "a", so callers should pass what
// online_command_kind returned for the same command.
bool online_command_valid(const OnlineCommand& cmd, OnlineCommandKind kind, const OnlineCommandBounds& bounds) {
  if (!cmd.is_object()) return false;
  const FieldCheck check(cmd, bounds);
  switch (kind) {
    case OnlineCommandKind::deploy: return check.unit_type("id");
    case OnlineCommandKind::move: return check.nid_list("u") && check.point();
    case OnlineCommandKind::hold: return check.nid_list("u") && check.optional_bool("on");
    case OnlineCommandKind::stop: return check.nid_list("u");
    case OnlineCommandKind::ability: return check.nid("u") && check.ability_key("k");
    case OnlineCommandKind::garrison: return check.nid("u") && check.optional_whole("floor", 0, 2);
    case OnlineCommandKind::exit_garrison:
    case OnlineCommandKind::rearm: return check.nid("u");
    case OnlineCommandKind::board: return check.nid("u") && check.nid("v");
    case OnlineCommandKind::unload: return check.nid("v");
    case OnlineCommandKind::ew: return check.nid("u") && check.text_in("mode", EW_MODES, false);
    case OnlineCommandKind::radar: return check.nid("u") && check.optional_bool("on");
    case OnlineCommandKind::airstrike: return check.unit_type("id") && check.point();
    case OnlineCommandKind::air_sortie:
      return check.optional_whole("team", 0, 2) && check.unit_type("type") && check.text("loadout") && check.point();
    case OnlineCommandKind::air_order: return check.text("id") && check.point();
    case OnlineCommandKind::air_rtb: return check.text("id");
    case OnlineCommandKind::support:
      return check.optional_whole("team", 0, 2) && check.text_in("kind", SOURCE_KINDS, true) && check.text("id") &&
             check.text("mun", false) && check.text_in("mode", FIRE_MODES, false) && check.point() &&
             check.nid("u", json_string_or(cmd, "kind", "") == "unit") && check.nid("tgt", false);
  }
  // Reached only by a kind value outside the enum, which is rejected.
  return false;
}

}  // namespace quarn
