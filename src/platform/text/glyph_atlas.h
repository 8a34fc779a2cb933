#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/ui/canvas_texture.h"

namespace quarn {

class Font;

// Where a rendered glyph sits: its page, its pixel rectangle there, and its offsets from the pen.
struct AtlasGlyph {
  std::shared_ptr<const CanvasTexture> page;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
};

// Rendered glyphs packed in rows onto white RGBA pages whose alpha is the coverage; a new page opens
// when one is full. Main thread only.
class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;

  static GlyphAtlas& shared();

  // The glyph at that size, rendered and packed on first use. Empty glyphs (spaces) have no page.
  const AtlasGlyph& glyph(const Font& font, std::uint32_t glyph_index, int size);
  std::size_t page_count() const { return pages_.size(); }
  std::size_t glyph_count() const { return glyphs_.size(); }

 private:
  struct Page {
    std::shared_ptr<CanvasTexture> texture;
    int shelf_y = 0;
    int shelf_height = 0;
    int cursor_x = 0;
  };
  bool place(Page& page, int w, int h, int& x, int& y);

  std::vector<Page> pages_;
  std::map<std::tuple<std::uint32_t, std::uint32_t, int>, AtlasGlyph> glyphs_;
};

}  // namespace quarn
