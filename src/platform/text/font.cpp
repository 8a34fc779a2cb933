/*
 * Loads a face from memory, shapes text with HarfBuzz and renders glyphs with FreeType. Both
 * libraries work on one face object that holds a single current size, so methods that depend on
 * the size call `use_size` first. Shaping goes through a cache keyed by size and text, and the
 * width and advance queries are built on `shape`, so they share it. Glyphs the face lacks are
 * replaced from the fallback font before a run is cached. A font whose face did not load still
 * answers the queries, with empty runs and mostly zero metrics.
 */
#include "platform/text/font.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "core/files.h"
#include "core/log.h"
#include "core/utf8.h"

namespace quarn {

namespace {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kDefaultFontFace = 2;  // Simplified Chinese in the collection
// Arrows and geometric shapes, which the CJK face lacks in part (a subset of Noto Sans Mono).
constexpr std::string_view kSymbolsFontPath = "assets/fonts/NotoSansMono-Symbols.ttf";
// Reaching this count empties the whole cache; there is no eviction by age.
constexpr std::size_t kShapeCacheLimit = 4096;

// Initialised once, on first use. A failure is remembered as null, so the warning appears once and
// fonts constructed afterwards stay without a face.
FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      log_warn("FreeType could not be initialised");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  return library;
}

std::uint32_t next_font_id() {
  static std::uint32_t counter = 0;
  return ++counter;
}

FT_Face as_face(void* p) {
  return static_cast<FT_Face>(p);
}
hb_font_t* as_hb(void* p) {
  return static_cast<hb_font_t*>(p);
}

}  // namespace

Font::Font(std::string bytes, int face_index) : id_(next_font_id()), bytes_(std::move(bytes)) {
  FT_Library lib = freetype();
  if (!lib || bytes_.empty()) return;
  FT_Face face = nullptr;
  // FreeType reads from this buffer for as long as the face lives and does not copy it, which is
  // why the font keeps `bytes_` and must not change it.
  if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes_.data()),
                         static_cast<FT_Long>(bytes_.size()), face_index, &face) != 0) {
    return;
  }
  // Faces with only fixed bitmaps cannot be set to an arbitrary pixel size.
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return;
  }
  face_ = face;
  // A size has to be set before HarfBuzz wraps the face, since it takes its scale from the face's
  // current size.
  use_size(16);
  hb_font_ = hb_ft_font_create_referenced(face);
}

Font::~Font() {
  // The HarfBuzz font holds its own reference to the face, so it goes first; `FT_Done_Face` then
  // drops the last one while `bytes_` still exists.
  if (hb_font_) hb_font_destroy(as_hb(hb_font_));
  if (face_) FT_Done_Face(as_face(face_));
}

std::shared_ptr<Font> Font::default_font() {
  static std::shared_ptr<Font> font = [] {
    auto loaded = load_file(kDefaultFontPath, kDefaultFontFace);
    if (!loaded) {
      log_warn("default font {} is missing: text will not show", kDefaultFontPath);
      // Constructed directly because `from_bytes` would return null for an empty face. The symbols
      // fallback set below does not make it draw, as `shape` asks the fallback only after shaping
      // with its own face.
      loaded = std::shared_ptr<Font>(new Font(std::string(), 0));
    }
    if (auto symbols = load_file(data_path(kSymbolsFontPath))) {
      loaded->set_fallback(std::move(symbols));
    } else {
      log_warn("symbols font {} is missing: arrows and shapes show as boxes", kSymbolsFontPath);
    }
    return loaded;
  }();
  return font;
}

std::shared_ptr<Font> Font::load_file(const std::filesystem::path& path, int face_index) {
  auto bytes = read_file(path);
  if (!bytes) return nullptr;
  return from_bytes(std::move(*bytes), face_index);
}

std::shared_ptr<Font> Font::from_bytes(std::string bytes, int face_index) {
  std::shared_ptr<Font> font(new Font(std::move(bytes), face_index));
  if (!font->valid()) return nullptr;
  return font;
}

std::shared_ptr<Font> Font::load_file_or_default(const std::filesystem::path& path) {
  auto font = load_file(path);
  if (font) return font;
  log_warn("font {} could not be loaded, using the default font", path.string());
  return default_font();
}

int Font::clamp_size(int size) {
  return std::clamp(size, kMinSize, kMaxSize);
}

void Font::use_size(int size) const {
  size = clamp_size(size);
  // Skipping an unchanged size keeps repeated queries cheap. After a real change HarfBuzz must be
  // told, or it would go on shaping with the old scale.
  if (!face_ || size == current_size_) return;
  FT_Set_Pixel_Sizes(as_face(face_), 0, static_cast<FT_UInt>(size));
  current_size_ = size;
  if (hb_font_) hb_ft_font_changed(as_hb(hb_font_));
}

std::shared_ptr<const ShapedText> Font::shape(std::string_view text, int size) const {
  size = clamp_size(size);
  std::string key = std::to_string(size);
  // The separator keeps size and text apart: without it, size 1 with "6a" and size 16 with "a"
  // would both give "16a".
  key.push_back('\x1f');
  key.append(text);
  if (const auto it = shape_cache_.find(key); it != shape_cache_.end()) return it->second;

  ++shapes_made_;
  auto shaped = std::make_shared<ShapedText>();
  if (face_ && hb_font_ && !text.empty()) {
    use_size(size);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(as_hb(hb_font_), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    shaped->glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      ShapedGlyph g;
      g.face = this;
      // After `hb_shape` the `codepoint` field holds a glyph index, no longer a character.
      g.glyph = infos[i].codepoint;
      g.cluster = infos[i].cluster;
      // Positions come in 1/64 pixel: an advance of 640 is 10 pixels.
      g.x_advance = static_cast<float>(positions[i].x_advance) / 64.0f;
      g.x_offset = static_cast<float>(positions[i].x_offset) / 64.0f;
      g.y_offset = static_cast<float>(positions[i].y_offset) / 64.0f;
      shaped->width += g.x_advance;
      shaped->glyphs.push_back(g);
    }
    hb_buffer_destroy(buffer);
    if (fallback_) shape_missing_from_fallback(text, size, *shaped);
  }
  // Runs already handed out survive the clearing, because callers share ownership of them.
  if (shape_cache_.size() >= kShapeCacheLimit) shape_cache_.clear();
  shape_cache_.emplace(std::move(key), shaped);
  return shaped;
}

// Each character shaped to the missing glyph (index 0) is shaped again from the fallback face, which
// takes its place when it has the character.
void Font::shape_missing_from_fallback(std::string_view text, int size, ShapedText& shaped) const {
  // Sorted because right-to-left runs list their clusters in descending order. The next greater
  // cluster then marks where a character's bytes end: in "a▸b" the clusters are 0, 1 and 4, so the
  // arrow is the 3 bytes from offset 1.
  std::vector<std::uint32_t> clusters;
  for (const ShapedGlyph& g : shaped.glyphs) clusters.push_back(g.cluster);
  std::sort(clusters.begin(), clusters.end());
  std::vector<ShapedGlyph> glyphs;
  glyphs.reserve(shaped.glyphs.size());
  // Summed anew, since replacement glyphs have advances of their own.
  shaped.width = 0.0f;
  for (const ShapedGlyph& g : shaped.glyphs) {
    bool replaced = false;
    if (g.glyph == 0) {
      const auto next = std::upper_bound(clusters.begin(), clusters.end(), g.cluster);
      const std::size_t end = next == clusters.end() ? text.size() : *next;
      const auto from_fallback = fallback_->shape(text.substr(g.cluster, end - g.cluster), size);
      const bool found = !from_fallback->glyphs.empty() &&
                         std::none_of(from_fallback->glyphs.begin(), from_fallback->glyphs.end(),
                                      [](const ShapedGlyph& f) { return f.glyph == 0; });
      // All or nothing: if the fallback lacks part of the cluster, the original missing glyph
      // stays.
      if (found) {
        for (ShapedGlyph f : from_fallback->glyphs) {
          // The fallback saw only the cut-out piece, so its offsets start at 0 and are moved back
          // to the full text.
          f.cluster += g.cluster;
          shaped.width += f.x_advance;
          glyphs.push_back(f);
        }
        replaced = true;
      }
    }
    if (!replaced) {
      shaped.width += g.x_advance;
      glyphs.push_back(g);
    }
  }
  shaped.glyphs = std::move(glyphs);
}

float Font::string_width(std::string_view text, int size) const {
  return shape(text, size)->width;
}

std::vector<float> Font::char_advances(std::string_view text, int size) const {
  // Byte offset of each code point's start, then every glyph's advance goes to the code point that
  // holds its cluster.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point.
    if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) starts.push_back(i);
  }
  std::vector<float> advances(starts.size(), 0.0f);
  const auto shaped = shape(text, size);
  for (const ShapedGlyph& g : shaped->glyphs) {
    // The last start not beyond the cluster is the one before `upper_bound`. For "éa" the starts
    // are 0 and 2, so cluster 2 goes to entry 1. A ligature's whole advance lands on its first
    // code point and the others keep 0.
    const auto it = std::upper_bound(starts.begin(), starts.end(), static_cast<std::size_t>(g.cluster));
    if (it == starts.begin()) continue;
    advances[static_cast<std::size_t>(it - starts.begin()) - 1] += g.x_advance;
  }
  return advances;
}

float Font::char_advance(char32_t code_point, int size) const {
  return string_width(utf8_encode(code_point), size);
}

bool Font::has_char(char32_t code_point) const {
  return face_ && FT_Get_Char_Index(as_face(face_), static_cast<FT_ULong>(code_point)) != 0;
}

float Font::ascent(int size) const {
  if (!face_) return 0.0f;
  use_size(size);
  return static_cast<float>(as_face(face_)->size->metrics.ascender) / 64.0f;
}

float Font::descent(int size) const {
  if (!face_) return 0.0f;
  use_size(size);
  // FreeType's descender is negative below the baseline, hence the sign change.
  return -static_cast<float>(as_face(face_)->size->metrics.descender) / 64.0f;
}

float Font::line_height(int size) const {
  // Without a face the size itself stands in, so lines still take up height.
  if (!face_) return static_cast<float>(clamp_size(size));
  use_size(size);
  return static_cast<float>(as_face(face_)->size->metrics.height) / 64.0f;
}

// The index belongs to this face alone, so a shaped glyph must be rendered by the font in its
// `face`. A glyph that fails to load or render gives an empty bitmap.
GlyphBitmap Font::rasterize(std::uint32_t glyph, int size) const {
  GlyphBitmap out;
  if (!face_) return out;
  use_size(size);
  FT_Face face = as_face(face_);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT) != 0) return out;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int row = 0; row < out.height; ++row) {
    // FreeType's rows may be padded, while `coverage` is packed tightly: with width 5 and pitch 8,
    // row 2 is read from byte 16 and written at 10.
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(src, src + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
  }
  return out;
}

}  // namespace quarn
