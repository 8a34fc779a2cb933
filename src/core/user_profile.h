#pragma once

#include <cstdint>
#include <string>

#include "core/json_util.h"

namespace quarn {

// The server's account record of a player, kept whole as it came; every member may be missing and
// each reader applies its own default.
class UserProfile {
 public:
  UserProfile() = default;
  // A record that is not an object counts as empty.
  explicit UserProfile(Json record);

  const Json& record() const { return record_; }
  bool empty() const { return record_.empty(); }

  std::int64_t id() const;            // 0
  std::string uid() const;            // the public player number, ""
  std::string username() const;       // ""
  std::string display_name() const;   // falls back to the user name
  int rating() const;                 // 1000
  int games() const;                  // 0
  int wins() const;                   // 0
  int losses() const;                 // 0
  int level() const;                  // 1
  std::string email() const;          // ""
  std::string phone() const;          // ""
  bool email_verified() const;        // false
  bool phone_verified() const;        // false

 private:
  Json record_ = Json::object();
};

}  // namespace quarn
