/*
 * Splits absolute web addresses into their parts, tells by text alone whether a host names this
 * machine, and percent-encodes text. parse_url cuts views out of its input from left to right,
 * copies them into a Url and returns nullopt at the first part it does not accept, so a caller
 * never gets a half-filled Url. The functions share no state. is_loopback_host can take the parsed
 * host as it is, because both use IPv6 addresses without brackets.
 */
#include "platform/net/url.h"

#include <algorithm>
#include <cctype>

namespace quarn {

std::optional<Url> parse_url(std::string_view text) {
  const auto colon = text.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  Url url;
  url.scheme = std::string(text.substr(0, colon));
  std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (url.scheme != "http" && url.scheme != "https" && url.scheme != "ws" && url.scheme != "wss") return std::nullopt;
  std::string_view rest = text.substr(colon + 3);
  const auto slash = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, slash);
  // A query straight after the authority gets the root path in front of it.
  const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  url.target = path.empty() || path.front() == '?' ? std::string("/").append(path) : std::string(path);
  // The empty check has to come before authority.front() below, which needs at least one
  // character.
  if (authority.find('@') != std::string_view::npos || authority.empty()) return std::nullopt;
  std::string_view port;
  // The brackets keep the colons of an IPv6 address apart from the port's: in "[::1]:8080" close
  // is 4, the host is "::1" and the port starts at index 6.
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    url.host = std::string(authority.substr(1, close - 1));
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      port = authority.substr(close + 2);
    }
  } else {
    const auto c = authority.rfind(':');
    url.host = std::string(authority.substr(0, c));
    if (c != std::string_view::npos) port = authority.substr(c + 1);
  }
  if (url.host.empty()) return std::nullopt;
  if (!port.empty()) {
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char ch) { return std::isdigit(ch); }))
      return std::nullopt;
    url.port = std::string(port);
  } else {
    url.port = url.secure() ? "443" : "80";
  }
  return url;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.x.y.z with four decimal parts.
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  std::size_t i = 0;
  // The bound includes size() so that a trailing dot yields one more, empty part: "127.0.0." comes
  // back with i at 8 and is refused.
  while (i <= host.size()) {
    const auto dot = host.find('.', i);
    const std::string_view part = host.substr(i, dot == std::string_view::npos ? std::string_view::npos : dot - i);
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    // std::stoi cannot throw here, since the part is one to three digits by now.
    if (std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    i = dot + 1;
  }
  return parts == 4;
}

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because std::isalnum needs a non-negative value and c >> 4 must stay within 0 to 15.
  // Byte 0xE9 becomes "%E9" through kHex[14] and kHex[9].
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace quarn
