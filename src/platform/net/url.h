#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarn {

// The parts of an absolute http(s) or ws(s) address that the network clients need.
struct Url {
  std::string scheme;  // lower case: "http", "https", "ws", "wss"
  std::string host;    // without brackets for IPv6
  std::string port;    // explicit or the scheme's default
  std::string target;  // path and query, at least "/"

  bool secure() const { return scheme == "https" || scheme == "wss"; }
};

std::optional<Url> parse_url(std::string_view text);

// Plain (unencrypted) connections may only go to this machine: "localhost", 127.0.0.0/8 or ::1.
bool is_loopback_host(std::string_view host);

// Percent-encoding of every byte outside the unreserved set (letters, digits, "-._~").
std::string percent_encode(std::string_view text);

}  // namespace quarn
