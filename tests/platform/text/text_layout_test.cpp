/*
 * Checks line wrapping and clipping of Chinese and Latin text. Widths are derived from the font's
 * own advances, so the cases ask for room for a number of characters and don't depend on exact
 * glyph sizes. Chinese may break between characters except around punctuation, Latin breaks at
 * spaces, and a word too long for a line is cut.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include "core/utf8.h"
#include "platform/text/font.h"

namespace quarn {
namespace {

constexpr int kSize = 20;

std::shared_ptr<Font> font() {
  return Font::default_font();
}

std::string joined(const std::vector<TextLine>& lines) {
  std::string out;
  for (const TextLine& line : lines) out += line.text;
  return out;
}

TEST(TextLayout, ChineseParagraphWrapsAtTheWidthWithoutSplittingACharacter) {
  const std::string text =
      "点击地图上的城市标签，镜头将推近该地区并过渡到真实卫星影像。选择战区后将开始渲染城市与战场模型。";
  const float glyph = font()->char_advance(U'点', kSize);
  ASSERT_GT(glyph, 0.0f);
  // Half a character to spare: seven fit and an eighth doesn't, whatever the rounding.
  const float width = glyph * 7.5f;
  const auto lines = wrap_text(*font(), text, kSize, width);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(joined(lines), text);  // nothing lost, nothing doubled
  for (const TextLine& line : lines) {
    EXPECT_LE(line.width, width + 0.01f) << line.text;
    // A character cut in the middle of its bytes would decode to the replacement character, which
    // the source text doesn't contain.
    for (char32_t c : utf8_decode(line.text)) EXPECT_NE(c, U'\uFFFD') << "a character was cut: " << line.text;
    EXPECT_FALSE(is_closing_punctuation(utf8_decode(line.text).front())) << line.text;
  }
  // Every full line holds seven characters unless punctuation had to move.
  EXPECT_EQ(utf8_length(lines[0].text), 7u);
}

TEST(TextLayout, ClosingPunctuationIsCarriedWithThePreviousCharacter) {
  const float glyph = font()->char_advance(U'城', kSize);
  // Room for exactly four characters: "。" would start the second line, so "区" moves down with it.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // In the second case "。" would be the fifth character and may not start a line, so "始" goes down
  // with it. In the fourth the closing bracket just fits as the fourth. In the last the opening
  // bracket would fit but may not end a line, so it moves down.
  const std::vector<Case> cases = {
      {"选择初始战区。", {"选择初始", "战区。"}}, {"选择初始。战区", {"选择初", "始。战区"}},
      {"选择初始，", {"选择初", "始，"}},         {"（选择）初始战区", {"（选择）", "初始战区"}},
      {"选择初（始战区", {"选择初", "（始战区"}},
  };
  for (const Case& c : cases) {
    const auto lines = wrap_text(*font(), c.text, kSize, glyph * 4.2f);
    std::vector<std::string> texts;
    for (const TextLine& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, c.lines) << c.text;
  }
}

TEST(TextLayout, LatinBreaksAtSpacesAndDropsThem) {
  // The extra unit keeps rounding from pushing "SELECT A" over the limit.
  const float width = font()->string_width("SELECT A", kSize) + 1.0f;
  const auto lines = wrap_text(*font(), "SELECT A THEATER NOW", kSize, width);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "SELECT A");
  EXPECT_EQ(lines[1].text, "THEATER");
  EXPECT_EQ(lines[2].text, "NOW");
}

TEST(TextLayout, LineBreaksEmptyParagraphsAndOverlongWords) {
  // A width of 0 turns wrapping off, so just the line breaks split the text, and the empty
  // paragraph keeps a line of its own.
  const auto lines = wrap_text(*font(), "甲\n\nABCDEFGHIJ", kSize, 0.0f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, "");
  const float narrow = font()->string_width("ABC", kSize) + 0.5f;
  const auto cut = wrap_text(*font(), "ABCDEFGHIJ", kSize, narrow);
  // No space is involved here, so the pieces must join up to the whole word again.
  EXPECT_EQ(joined(cut), "ABCDEFGHIJ");
  for (const TextLine& line : cut) EXPECT_LE(line.width, narrow);
  // Narrower than one character: one character per line, never an endless loop.
  EXPECT_EQ(wrap_text(*font(), "城市", kSize, 1.0f).size(), 2u);
}

TEST(TextLayout, ClipKeepsTheLongestStartThatFits) {
  const float glyph = font()->char_advance(U'城', kSize);
  EXPECT_EQ(clip_text(*font(), "曼哈顿中城", kSize, glyph * 3.5f), "曼哈顿");
  EXPECT_EQ(clip_text(*font(), "曼哈顿中城", kSize, glyph * 10.0f), "曼哈顿中城");
  // Here a width of 0 means no room at all, unlike in wrap_text, where it means no limit.
  EXPECT_EQ(clip_text(*font(), "曼哈顿", kSize, 0.0f), "");
}

}  // namespace
}  // namespace quarn
