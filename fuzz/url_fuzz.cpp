// The address reader on any text: what it takes has a known scheme, a host, a numeric port and a target
// from "/"; percent-encoding leaves only unreserved characters and decodes back to the text.
#include <algorithm>
#include <cctype>

#include "fuzz_check.h"
#include "platform/net/url.h"

namespace quarn {
namespace {

bool unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

int hex_value(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

}  // namespace
}  // namespace quarn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  using fuzzing::check;
  const std::string_view text = fuzzing::text_of(data, size);
  if (const auto url = parse_url(text)) {
    check(url->scheme == "http" || url->scheme == "https" || url->scheme == "ws" || url->scheme == "wss", "scheme");
    check(!url->host.empty(), "an empty host");
    check(!url->port.empty() && url->port.size() <= 5 &&
              std::all_of(url->port.begin(), url->port.end(), [](unsigned char c) { return std::isdigit(c); }),
          "a port that is not a number");
    check(url->target.starts_with("/"), "a target not from /");
    (void)is_loopback_host(url->host);
  }
  (void)is_loopback_host(text);

  const std::string encoded = percent_encode(text);
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%') {
      check(i + 2 < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(encoded[i + 2])),
            "a cut or malformed escape");
      decoded += static_cast<char>(hex_value(encoded[i + 1]) * 16 + hex_value(encoded[i + 2]));
      i += 2;
    } else {
      check(unreserved(static_cast<unsigned char>(encoded[i])), "a reserved character left unencoded");
      decoded += encoded[i];
    }
  }
  check(decoded == text, "percent-encoding does not decode back");
  return 0;
}
