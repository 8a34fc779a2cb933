/*
 * Counts, cuts, trims, decodes and encodes UTF-8 text. The length, cut and decode loops share
 * sequence_length and step one byte forward where it returns 0, so bad input cannot stall them.
 * They therefore agree on what one code point is: utf8_decode returns as many entries as
 * utf8_length counts.
 */
#include "core/utf8.h"

namespace quarn {
namespace {

// Length of the valid sequence starting at text[i], or 0 when the byte there starts none.
std::size_t sequence_length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n;
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong two-byte forms, and leads above F4 would exceed U+10FFFF;
  // these and stray continuation bytes give 0.
  if (lead >= 0xC2 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  else return 0;
  // Refuses a sequence cut off by the end of the text before its missing bytes are read.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t n = sequence_length(text, i);
    i += n == 0 ? 1 : n;
  }
  return count;
}

std::string utf8_cut(std::string_view text, std::size_t max_code_points) {
  std::size_t i = 0;
  // i stops only between sequences: for the bytes 61 E4 B8 AD 62 and a limit of 2 it goes from 0
  // to 1 to 4, and four bytes are returned.
  for (std::size_t count = 0; i < text.size() && count < max_code_points; ++count) {
    const std::size_t n = sequence_length(text, i);
    i += n == 0 ? 1 : n;
  }
  return std::string(text.substr(0, i));
}

std::string utf8_trim(std::string_view text) {
  static constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  auto is_ascii_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  bool changed = true;
  // A pass takes at most one character off each end; repeating until nothing changes clears runs
  // that mix both kinds of space.
  while (changed && !text.empty()) {
    changed = false;
    if (is_ascii_space(text.front())) { text.remove_prefix(1); changed = true; }
    else if (text.starts_with(kIdeographicSpace)) { text.remove_prefix(3); changed = true; }
    // The front step may have removed the last character, and back() on an empty view is
    // undefined.
    if (text.empty()) break;
    if (is_ascii_space(text.back())) { text.remove_suffix(1); changed = true; }
    else if (text.ends_with(kIdeographicSpace)) { text.remove_suffix(3); changed = true; }
  }
  return std::string(text);
}

std::vector<char32_t> utf8_decode(std::string_view text) {
  std::vector<char32_t> out;
  // A code point takes at least one byte, so the byte count is an upper bound and the vector does
  // not regrow.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequence_length(text, i);
    if (n == 0) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    const auto b0 = static_cast<unsigned char>(text[i]);
    char32_t cp;
    // The lead byte gives the high bits and each continuation byte six more: E4 B8 AD becomes
    // 0x4000 | 0xE00 | 0x2D = U+4E2D.
    if (n == 1) cp = b0;
    else if (n == 2) cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
    else if (n == 3) cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    else cp = ((b0 & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
              ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The reverse of the bit split in utf8_decode: U+4E2D is below 0x10000, so it takes three bytes,
// E4 B8 AD.
std::string utf8_encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace quarn
