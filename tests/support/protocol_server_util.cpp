/*
 * Gives the protocol server its random tokens and codes, password hashes, request target parsing,
 * timestamps and masked contact names. The functions keep no state between calls; what must last,
 * such as a salt and its hash, is written to the caller's strings. Failures of the OpenSSL random
 * source or key derivation are thrown as runtime_error, whereas malformed percent escapes pass
 * through as text.
 */
#include "support/protocol_server_util.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "core/base64.h"

namespace quarn::testing_net {

namespace {

constexpr int kHashRounds = 10000;

std::vector<std::uint8_t> random_bytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("RAND_bytes");
  return bytes;
}

std::string password_hash(const std::string& password, const std::string& salt) {
  std::uint8_t out[32];
  // The salt goes in as its Base64 text, not as decoded bytes; set_password and password_matches
  // share this function, so they agree on that.
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        kHashRounds, EVP_sha256(), sizeof out, out) != 1) {
    throw std::runtime_error("PBKDF2");
  }
  return base64_encode(out, sizeof out);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Standard Base64 of 32 random bytes: "+", "/" and "=" turn up as in real servers' tokens.
std::string random_token() { return base64_encode(random_bytes(32)); }

std::string random_code() {
  std::uint32_t value = 0;
  for (std::uint8_t b : random_bytes(4)) value = (value << 8) | b;
  const std::string digits = std::to_string(value % 1000000);
  // Pads to six digits: a value of 5000042 leaves 42, which becomes "000042". The remainder has at
  // most six digits, so the subtraction can't wrap.
  return std::string(6 - digits.size(), '0') + digits;
}

void set_password(std::string& salt, std::string& hash, const std::string& password) {
  salt = base64_encode(random_bytes(16));
  hash = password_hash(password, salt);
}

bool password_matches(const std::string& salt, const std::string& hash, const std::string& password) {
  // An account whose hash is empty matches no password, not even an empty one.
  if (hash.empty()) return false;
  const std::string attempt = password_hash(password, salt);
  // The sizes are compared first because CRYPTO_memcmp reads hash.size() bytes from both buffers.
  return attempt.size() == hash.size() && CRYPTO_memcmp(attempt.data(), hash.data(), hash.size()) == 0;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two more characters after the "%". "%2B" gives 2 and 11, so 43, which is "+"; "%zz" or
    // a trailing "%4" is copied unchanged. A plain "+" stays a plus and does not become a space.
    const int high = text[i] == '%' && i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
    const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
    if (low < 0) {
      out += text[i];
      continue;
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string split_target(std::string_view target, std::map<std::string, std::string>& query) {
  const auto mark = target.find('?');
  if (mark == std::string_view::npos) return std::string(target);
  std::string_view rest = target.substr(mark + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const auto eq = pair.find('=');
    // Split first and decoded after, so an encoded "&" or "=" stays inside its value. "a=1&b&a=2"
    // leaves a as "2" and b empty: the last duplicate wins.
    query[percent_decode(pair.substr(0, eq))] = eq == std::string_view::npos ? "" : percent_decode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return std::string(target.substr(0, mark));
}

std::string iso_now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string masked(std::string_view target) {
  const auto at = target.find('@');
  // Keeps at most one character before the "@"; with nothing before it the result starts with
  // "***".
  if (at != std::string_view::npos) return std::string(target.substr(0, std::min<std::size_t>(at, 1))) + "***" + std::string(target.substr(at));
  // Three leading and four trailing characters would show all of a text this short, so just the
  // first is kept.
  if (target.size() <= 7) return std::string(target.substr(0, 1)) + "****";
  return std::string(target.substr(0, 3)) + "****" + std::string(target.substr(target.size() - 4));
}

}  // namespace quarn::testing_net
