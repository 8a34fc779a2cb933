/*
 * Reads typed values out of a JSON account record at each call, with nothing cached. The
 * constructor makes sure record_ is an object, and each getter looks up its key there and falls
 * back to a default when it finds no usable value. Counts and ratings pass through int_or, while
 * id keeps its 64 bits.
 */
#include "core/user_profile.h"

#include <algorithm>
#include <limits>

namespace quarn {

namespace {
// A missing key and a value json_integer turns down both give the fallback. A whole number outside
// the int range is clamped, not wrapped: 3000000000 becomes 2147483647.
int int_or(const Json& record, std::string_view key, int fallback) {
  const Json* value = json_field(record, key);
  const auto whole = value ? json_integer(*value) : std::nullopt;
  if (!whole) return fallback;
  return static_cast<int>(std::clamp<std::int64_t>(*whole, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}
}  // namespace

UserProfile::UserProfile(Json record) {
  if (record.is_object()) record_ = std::move(record);
}

std::int64_t UserProfile::id() const {
  const Json* id = json_field(record_, "id");
  return id ? json_integer(*id).value_or(0) : 0;
}

std::string UserProfile::uid() const { return json_string_or(record_, "uid", ""); }

std::string UserProfile::username() const { return json_string_or(record_, "username", ""); }

// An empty display_name counts as missing, so the user name takes its place.
std::string UserProfile::display_name() const {
  std::string name = json_string_or(record_, "display_name", "");
  return name.empty() ? username() : name;
}

int UserProfile::rating() const { return int_or(record_, "rating", 1000); }
int UserProfile::games() const { return int_or(record_, "games", 0); }
int UserProfile::wins() const { return int_or(record_, "wins", 0); }
int UserProfile::losses() const { return int_or(record_, "losses", 0); }
int UserProfile::level() const { return int_or(record_, "level", 1); }
std::string UserProfile::email() const { return json_string_or(record_, "email", ""); }
std::string UserProfile::phone() const { return json_string_or(record_, "phone", ""); }
bool UserProfile::email_verified() const { return json_bool_or(record_, "email_verified", false); }
bool UserProfile::phone_verified() const { return json_bool_or(record_, "phone_verified", false); }

}  // namespace quarn
