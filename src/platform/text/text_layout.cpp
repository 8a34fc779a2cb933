/*
 * Breaks text into lines no wider than a limit, or clips it to one line. Both decode the text to
 * code points, pair each with its advance from the font and add these up, then encode the chosen
 * range back to UTF-8. Wrapping treats each newline-separated paragraph on its own and picks
 * breaks by the character classes defined here.
 */
#include "platform/text/text_layout.h"

#include <algorithm>

#include "core/utf8.h"
#include "platform/text/font.h"

namespace quarn {

namespace {

bool is_space(char32_t c) {
  return c == U' ' || c == U'\t';
}

bool in(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

// Advances that line up one to one with utf8_decode's code points.
std::vector<float> advances_of(const Font& font, std::string_view text, const std::vector<char32_t>& chars,
                               int size) {
  std::vector<float> advances = font.char_advances(text, size);
  // The two can disagree on the count, as for malformed UTF-8. Each character is then measured
  // alone, which loses kerning and ligatures but keeps the indices aligned.
  if (advances.size() == chars.size()) return advances;
  advances.clear();
  for (char32_t c : chars) advances.push_back(font.char_advance(c, size));
  return advances;
}

std::string encode(const std::vector<char32_t>& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += utf8_encode(chars[i]);
  return out;
}

void wrap_paragraph(const Font& font, std::string_view paragraph, int size, float max_width,
                    std::vector<TextLine>& lines) {
  const std::vector<char32_t> chars = utf8_decode(paragraph);
  const std::vector<float> advances = advances_of(font, paragraph, chars, size);
  const std::size_t n = chars.size();

  // Needs `i` of at least 1, as it looks at both neighbours. Spaces stay with the line before
  // them, and the punctuation rules win over both the space and the CJK rule.
  auto can_break_before = [&](std::size_t i) {
    const char32_t prev = chars[i - 1];
    const char32_t next = chars[i];
    if (is_space(next) || is_closing_punctuation(next) || is_opening_punctuation(prev)) return false;
    if (is_space(prev)) return true;
    return is_cjk_char(prev) || is_cjk_char(next);
  };
  // Trailing spaces count in neither the text nor the width.
  auto emit = [&](std::size_t from, std::size_t to) {
    std::size_t end = to;
    while (end > from && is_space(chars[end - 1])) --end;
    float width = 0.0f;
    for (std::size_t i = from; i < end; ++i) width += advances[i];
    lines.push_back({encode(chars, from, end), width});
  };

  std::size_t start = 0;
  while (true) {
    float width = 0.0f;
    std::size_t last_break = start;
    std::size_t i = start;
    std::size_t cut = n;
    for (; i < n; ++i) {
      if (i > start && can_break_before(i)) last_break = i;
      // Spaces may overhang the limit since `emit` trims them. Requiring `i > start` puts at least
      // one character on a line, so the loop advances even when the limit is narrower than a
      // character.
      if (max_width > 0.0f && i > start && !is_space(chars[i]) && width + advances[i] > max_width) {
        if (last_break > start) {
          // With advances of 10 and a limit of 45, "ab cd" overflows at "d"; the last break is
          // before "c", giving "ab" and "cd".
          cut = last_break;
        } else {
          // No break opportunity on the line: cut between characters, still never before closing
          // punctuation when there is room to carry one more character down.
          cut = i;
          if (is_closing_punctuation(chars[i]) && i > start + 1) cut = i - 1;
        }
        break;
      }
      width += advances[i];
    }
    if (i >= n) cut = n;
    emit(start, cut);
    if (cut >= n) break;
    start = cut;
  }
}

}  // namespace

bool is_cjk_char(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool is_closing_punctuation(char32_t c) {
  return in(c, U"。，、．：；？！）」』】》〉〕｝］〙〗…‥・”’％ー々〜～｡､!%),.:;?]}");
}

bool is_opening_punctuation(char32_t c) {
  return in(c, U"（「『【《〈〔｛［〘〖“‘([{");
}

std::vector<TextLine> wrap_text(const Font& font, std::string_view text, int size, float max_width) {
  std::vector<TextLine> lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t newline = text.find('\n', from);
    const std::string_view paragraph =
        text.substr(from, newline == std::string_view::npos ? text.npos : newline - from);
    // An empty paragraph still makes a line: "a\n" gives two lines and an empty text one.
    if (paragraph.empty()) {
      lines.push_back({});
    } else {
      wrap_paragraph(font, paragraph, size, max_width, lines);
    }
    if (newline == std::string_view::npos) break;
    from = newline + 1;
  }
  return lines;
}

// Stops at the first character that does not fit, even inside a word. Unlike in wrapping, a limit
// of 0 is a real limit here, not "unlimited".
std::string clip_text(const Font& font, std::string_view text, int size, float max_width) {
  const std::vector<char32_t> chars = utf8_decode(text);
  const std::vector<float> advances = advances_of(font, text, chars, size);
  float width = 0.0f;
  std::size_t count = 0;
  while (count < chars.size() && width + advances[count] <= max_width) width += advances[count++];
  return encode(chars, 0, count);
}

}  // namespace quarn
