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

// The menus' buttons start with "▸", which the Chinese face lacks.
TEST(Font, CharactersTheChineseFaceLacksAreShapedFromTheSymbolsFace) {
  const auto font = Font::default_font();
  ASSERT_FALSE(font->has_char(U'▸'));
  const std::string text = "▸ 开始 →";
  const auto shaped = font->shape(text, 24);
  ASSERT_EQ(shaped->glyphs.size(), 6u);
  for (const ShapedGlyph& g : shaped->glyphs) EXPECT_NE(g.glyph, 0u) << "missing glyph at byte " << g.cluster;
  const ShapedGlyph& arrow = shaped->glyphs.front();
  ASSERT_NE(arrow.face, font.get());
  EXPECT_TRUE(arrow.face->has_char(U'▸'));
  EXPECT_EQ(shaped->glyphs[1].face, font.get());
  EXPECT_EQ(shaped->glyphs[2].cluster, 4u);  // byte offsets stay those of the whole text

  // The advances measure the fallback glyphs: each character gets its own, and they add up to the width.
  const auto advances = font->char_advances(text, 24);
  ASSERT_EQ(advances.size(), 6u);
  EXPECT_GT(advances[0], 8.0f);
  EXPECT_GT(advances[5], 8.0f);
  float sum = 0.0f;
  for (float a : advances) sum += a;
  EXPECT_NEAR(sum, shaped->width, 0.01f);

  // The atlas renders it from its own face: a filled triangle, not the empty box of the missing glyph.
  GlyphAtlas& atlas = GlyphAtlas::shared();
  const AtlasGlyph& drawn = atlas.glyph(*arrow.face, arrow.glyph, 24);
  ASSERT_NE(drawn.page, nullptr);
  EXPECT_GT(drawn.height, 5);
  const int mid_y = drawn.y + drawn.height / 2;
  float centre = 0.0f;
  for (int x = drawn.x; x < drawn.x + drawn.width / 2; ++x) centre = std::max(centre, drawn.page->pixel(x, mid_y).a);
  EXPECT_GT(centre, 0.9f);
  // The same glyph index of the other face is another atlas entry.
  EXPECT_NE(&atlas.glyph(*font, arrow.glyph, 24), &drawn);
}

TEST(Font, ACharacterNeitherFaceHasKeepsTheMissingGlyph) {
  const auto font = Font::default_font();
  const auto shaped = font->shape("A\U0001F680B", 24);  // a rocket: in neither face
  ASSERT_EQ(shaped->glyphs.size(), 3u);
  EXPECT_EQ(shaped->glyphs[1].glyph, 0u);
  EXPECT_EQ(shaped->glyphs[1].face, font.get());
  EXPECT_GT(shaped->glyphs[1].x_advance, 0.0f);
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
