#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quarn {

class Font;

// One glyph of a shaped run: offsets and advance in pixels, `cluster` the byte offset in the text of
// the character it belongs to, `face` the font whose glyph index `glyph` is (the shaping font, or its
// fallback for a character the shaping font lacks).
struct ShapedGlyph {
  const Font* face = nullptr;
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;
  float x_advance = 0.0f;
  float x_offset = 0.0f;
  float y_offset = 0.0f;
};

struct ShapedText {
  std::vector<ShapedGlyph> glyphs;
  float width = 0.0f;
};

// A rendered glyph: coverage bytes, `left` and `top` the offsets of its top-left corner from the pen on
// the baseline (top is upward).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> coverage;
};

// A font face (FreeType) shaped with HarfBuzz at whole pixel sizes. Shaped runs are cached per text and
// size. Characters the face lacks are shaped from its fallback face when it has one. Main thread only.
class Font {
 public:
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 400;

  // Noto Sans CJK SC, the interface's default face, with the packaged symbols face (arrows and
  // geometric shapes such as "▸") as its fallback; never null (an empty face if the file is missing,
  // which draws nothing and measures 0).
  static std::shared_ptr<Font> default_font();
  // A font file (TrueType, OpenType, collections, WOFF and WOFF2); nothing when it cannot be read.
  static std::shared_ptr<Font> load_file(const std::filesystem::path& path, int face_index = 0);
  static std::shared_ptr<Font> from_bytes(std::string bytes, int face_index = 0);
  // The font at `path`, else the default font.
  static std::shared_ptr<Font> load_file_or_default(const std::filesystem::path& path);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A process-unique number (keys the glyph atlas).
  std::uint32_t id() const { return id_; }
  bool valid() const { return face_ != nullptr; }
  // Shapes the characters this face lacks; set before the first shaping (cached runs keep their glyphs).
  void set_fallback(std::shared_ptr<const Font> fallback) { fallback_ = std::move(fallback); }

  std::shared_ptr<const ShapedText> shape(std::string_view text, int size) const;
  // Texts shaped afresh so far (what the cache did not hold).
  std::uint64_t shapes_made() const { return shapes_made_; }
  float string_width(std::string_view text, int size) const;
  // The advance of each code point of the text, in order (what a character adds to a line's width).
  std::vector<float> char_advances(std::string_view text, int size) const;
  float char_advance(char32_t code_point, int size) const;
  // Whether this face itself has the character (its fallback not asked).
  bool has_char(char32_t code_point) const;

  float ascent(int size) const;
  // Below the baseline, positive.
  float descent(int size) const;
  float line_height(int size) const;

  GlyphBitmap rasterize(std::uint32_t glyph, int size) const;

  static int clamp_size(int size);

 private:
  Font(std::string bytes, int face_index);
  void use_size(int size) const;
  void shape_missing_from_fallback(std::string_view text, int size, ShapedText& shaped) const;

  std::uint32_t id_;
  std::string bytes_;
  void* face_ = nullptr;     // FT_Face
  void* hb_font_ = nullptr;  // hb_font_t*
  std::shared_ptr<const Font> fallback_;
  mutable int current_size_ = 0;
  mutable std::unordered_map<std::string, std::shared_ptr<const ShapedText>> shape_cache_;
  mutable std::uint64_t shapes_made_ = 0;
};

}  // namespace quarn
