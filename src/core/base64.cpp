/*
 * Turns bytes into Base64 text and back. Both directions share one alphabet: encoding indexes it,
 * and decoding uses the inverse table built from it at compile time, where -1 marks a character
 * outside it. Decoding runs a fast loop over clean groups of four and hands over to a slower
 * character loop at the first group that holds anything else.
 */
#include "core/base64.h"

#include <array>

namespace quarn {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> make_decode_table() {
  std::array<std::int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = make_decode_table();

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::string base64_encode(const std::uint8_t* data, std::size_t size) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = size - i;
  if (rest == 1) {
    const std::uint32_t v = std::uint32_t{data[i]} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string base64_encode(const std::vector<std::uint8_t>& bytes) {
  return base64_encode(bytes.data(), bytes.size());
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  // An upper bound that the last resize cuts down to n: 7 characters reserve 1 * 3 + 3 = 6 bytes
  // and yield 5.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t n = 0;
  std::size_t i = 0;
  // Whole groups of four alphabet characters, the bulk of a long text, four at a time.
  for (; i + 4 <= text.size(); i += 4) {
    const int a = kDecode[static_cast<unsigned char>(text[i])];
    const int b = kDecode[static_cast<unsigned char>(text[i + 1])];
    const int c = kDecode[static_cast<unsigned char>(text[i + 2])];
    const int d = kDecode[static_cast<unsigned char>(text[i + 3])];
    // A single -1 makes the OR negative, so one test covers all four. i still points at this
    // group, and the slow loop reads it again.
    if ((a | b | c | d) < 0) break;
    const auto v = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
    out[n++] = static_cast<std::uint8_t>(v >> 16);
    out[n++] = static_cast<std::uint8_t>(v >> 8);
    out[n++] = static_cast<std::uint8_t>(v);
  }
  // The rest one character at a time: white space, padding and errors.
  std::uint32_t acc = 0;
  int bits = 0;
  int quantum = 0;  // characters of the current group of four, padding included
  int padding = 0;
  for (const char c : text.substr(i)) {
    if (is_space(c)) continue;
    if (c == '=') {
      // Padding can only fill the third and fourth places of a group: "TQ==" passes, "T=" does
      // not.
      if (quantum < 2) return std::nullopt;
      ++padding;
      ++quantum;
      if (quantum == 4) quantum = 0;
      continue;
    }
    if (padding > 0) return std::nullopt;  // data after padding
    const std::int8_t v = kDecode[static_cast<unsigned char>(c)];
    if (v < 0) return std::nullopt;
    // At most 6 bits are still waiting before this shift, so older ones may fall off the top of
    // acc.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[n++] = static_cast<std::uint8_t>((acc >> bits) & 0xFF);
    }
    quantum = (quantum + 1) % 4;
  }
  // A lone last character carries 6 bits, too few for a byte.
  if (quantum == 1) return std::nullopt;
  // Padding may be left out, but once begun it must complete its group: "TQ=" fails.
  if (padding > 0 && quantum != 0) return std::nullopt;
  out.resize(n);
  return out;
}

}  // namespace quarn
