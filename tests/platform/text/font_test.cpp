#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/glyph_atlas.h"

namespace quarn {
namespace {

TEST(Font, DefaultFontShapesChineseWithOneAdvancePerCharacter) {
  const auto font = Font::default_font();
  ASSERT_TRUE(font->valid());
  EXPECT_TRUE(font->has_char(U'岚'));
  const auto advances = font->char_advances("岚铠 A·B", 24);
  ASSERT_EQ(advances.size(), 6u);
  EXPECT_NEAR(advances[0], 24.0f, 0.5f);  // CJK glyphs are one em wide
  EXPECT_NEAR(advances[1], 24.0f, 0.5f);
  float sum = 0.0f;
  for (float a : advances) sum += a;
  EXPECT_NEAR(sum, font->string_width("岚铠 A·B", 24), 0.01f);
  EXPECT_GT(font->ascent(24), 0.0f);
  EXPECT_GT(font->descent(24), 0.0f);
}

TEST(Font, ShapingIsCachedPerTextAndSize) {
  const auto font = Font::default_font();
  const auto a = font->shape("确认进入该战区", 18);
  EXPECT_EQ(a, font->shape("确认进入该战区", 18));
  EXPECT_NE(a, font->shape("确认进入该战区", 19));
  EXPECT_NEAR(font->shape("确认进入该战区", 36)->width, 2.0f * a->width, 1.0f);
}

TEST(Font, MissingOrCorruptFileFallsBackToTheDefault) {
  EXPECT_EQ(Font::load_file("/nonexistent/font.woff2"), nullptr);
  EXPECT_EQ(Font::from_bytes("not a font"), nullptr);
  EXPECT_EQ(Font::load_file_or_default("/nonexistent/font.woff2"), Font::default_font());
}

TEST(GlyphAtlas, PacksEachGlyphOnceWithinItsPage) {
  const auto font = Font::default_font();
  GlyphAtlas& atlas = GlyphAtlas::shared();
  const auto shaped = font->shape("战区", 30);
  ASSERT_EQ(shaped->glyphs.size(), 2u);
  const AtlasGlyph& first = atlas.glyph(*font, shaped->glyphs[0].glyph, 30);
  const std::size_t count = atlas.glyph_count();
  const AtlasGlyph& again = atlas.glyph(*font, shaped->glyphs[0].glyph, 30);
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(atlas.glyph_count(), count);
  ASSERT_NE(first.page, nullptr);
  EXPECT_GT(first.width, 10);
  EXPECT_LE(first.x + first.width, GlyphAtlas::kPageSize);
  const AtlasGlyph& second = atlas.glyph(*font, shaped->glyphs[1].glyph, 30);
  const bool apart = second.x >= first.x + first.width || second.y >= first.y + first.height ||
                     first.x >= second.x + second.width || first.y >= second.y + second.height;
  EXPECT_TRUE(apart);
  // The coverage landed on the page: some pixel of the glyph is opaque.
  float most = 0.0f;
  for (int y = first.y; y < first.y + first.height; ++y) {
    for (int x = first.x; x < first.x + first.width; ++x) most = std::max(most, first.page->pixel(x, y).a);
  }
  EXPECT_GT(most, 0.9f);
}

}  // namespace
}  // namespace quarn
