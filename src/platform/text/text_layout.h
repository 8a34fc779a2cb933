#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn {

class Font;

struct TextLine {
  std::string text;
  float width = 0.0f;
};

// Characters that may end a line without a space before the next one (CJK scripts and their
// punctuation, full-width forms).
bool is_cjk_char(char32_t c);
// Closing punctuation ("。", "，", "）", "」", "!", ...) never starts a line.
bool is_closing_punctuation(char32_t c);
// Opening punctuation ("（", "「", "“", ...) never ends a line.
bool is_opening_punctuation(char32_t c);

// Splits text into lines no wider than `max_width` (no limit when it is 0 or less): at line breaks, after
// spaces, and between CJK characters, keeping closing punctuation off the start of a line and opening
// punctuation off its end. A word wider than the whole width is cut between characters. Spaces where a
// line is broken are dropped.
std::vector<TextLine> wrap_text(const Font& font, std::string_view text, int size, float max_width);

// The longest start of one line of text that fits `max_width`, never cutting inside a character.
std::string clip_text(const Font& font, std::string_view text, int size, float max_width);

}  // namespace quarn
