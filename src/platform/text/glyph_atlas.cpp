/*
 * Renders each glyph once per font, size and index, and packs it into the last page. Lookups go
 * through `glyphs_`, whose entries are not erased, so returned references stay valid.
 */
#include "platform/text/glyph_atlas.h"

#include "platform/text/font.h"

namespace quarn {

namespace {
constexpr int kPadding = 1;
}

GlyphAtlas& GlyphAtlas::shared() {
  static GlyphAtlas atlas;
  return atlas;
}

// Fills shelves left to right, leaving a pixel between glyphs. On a new page a 20x30 glyph lands
// at (1, 1) and the next at x = 22; the following shelf's glyphs start at y = 32.
bool GlyphAtlas::place(Page& page, int w, int h, int& x, int& y) {
  if (page.cursor_x + w + kPadding > kPageSize) {
    page.shelf_y += page.shelf_height + kPadding;
    page.shelf_height = 0;
    page.cursor_x = 0;
  }
  if (page.shelf_y + h + kPadding > kPageSize) return false;
  x = page.cursor_x + kPadding;
  y = page.shelf_y + kPadding;
  page.cursor_x += w + kPadding;
  page.shelf_height = std::max(page.shelf_height, h);
  return true;
}

const AtlasGlyph& GlyphAtlas::glyph(const Font& font, std::uint32_t glyph_index, int size) {
  size = Font::clamp_size(size);
  const auto key = std::make_tuple(font.id(), glyph_index, size);
  if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const GlyphBitmap bitmap = font.rasterize(glyph_index, size);
  AtlasGlyph placed;
  placed.width = bitmap.width;
  placed.height = bitmap.height;
  placed.left = bitmap.left;
  placed.top = bitmap.top;
  // Sides of at most 1023 plus the padding fit an empty page, so the second `place` succeeds.
  // Larger glyphs keep their metrics but get no page.
  if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width < kPageSize && bitmap.height < kPageSize) {
    int x = 0;
    int y = 0;
    if (pages_.empty() || !place(pages_.back(), bitmap.width, bitmap.height, x, y)) {
      pages_.push_back({std::make_shared<CanvasTexture>(kPageSize, kPageSize), 0, 0, 0});
      place(pages_.back(), bitmap.width, bitmap.height, x, y);
    }
    std::vector<std::uint8_t> rgba(bitmap.coverage.size() * 4u);
    for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
      rgba[4 * i] = 255;
      rgba[4 * i + 1] = 255;
      rgba[4 * i + 2] = 255;
      rgba[4 * i + 3] = bitmap.coverage[i];
    }
    pages_.back().texture->write_region(x, y, bitmap.width, bitmap.height, rgba.data());
    placed.page = pages_.back().texture;
    placed.x = x;
    placed.y = y;
  }
  // Glyphs without a page are stored too, so they are not rendered again.
  return glyphs_.emplace(key, placed).first->second;
}

}  // namespace quarn
