/*
 * Loads a map's terrain, objects, water, labels, roads and unit roster, and answers ground queries
 * on them. load_all_from tries the requested map first and falls back to the legacy one. Each
 * read_ helper fills one part of the MapData and reports a refusal through an error text, except
 * that roads can be missing without stopping the load. The data goes into a local MapData that
 * replaces the object at the very end. The queries check grid sizes themselves and return a
 * default when data is missing.
 */
#include "sim/map_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "core/base64.h"
#include "core/files.h"
#include "core/half_float.h"
#include "core/log.h"
#include "sim/json_field_reader.h"
#include "sim/json_long_strings.h"
#include "sim/plain_roads.h"

namespace quarn {

namespace fs = std::filesystem;

namespace {

constexpr int DEFAULT_HS = 256;
constexpr int DEFAULT_WATER_RES = 256;
// Keeps a scaled coordinate below 1, so the far edge still falls in the last cell: 0.9999 times
// 256 is 255.97, column 255.
constexpr double WATER_EDGE = 0.9999;
constexpr std::uint8_t WATER_ABOVE = 127;

// The bytes of a Base64 key; an absent key or empty text gives none.
bool decode_bytes(const Json& file, std::string_view key, std::vector<std::uint8_t>& out, std::string& error) {
  // Emptied first, so an absent key leaves no bytes from earlier use.
  out.clear();
  const Json* v = json_field(file, key);
  if (!v) return true;
  if (!v->is_string()) {
    error = fmt::format("\"{}\" is not Base64 text", key);
    return false;
  }
  auto bytes = base64_decode(v->get_ref<const std::string&>());
  if (!bytes) {
    error = fmt::format("\"{}\" is not valid Base64", key);
    return false;
  }
  out = std::move(*bytes);
  return true;
}

// Little-endian 32-bit floats of a Base64 key (bytes ÷ 4, rounded down).
bool decode_floats(const Json& file, std::string_view key, std::vector<float>& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!decode_bytes(file, key, bytes, error)) return false;
  // Ten bytes give two floats and the last two bytes are dropped.
  out.resize(bytes.size() / 4);
  if (out.empty()) return true;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
  } else {
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::uint8_t* b = &bytes[i * 4];
      // The top byte is widened to unsigned before the shift, because 128 or more shifted by 24
      // does not fit a signed int.
      const auto word = static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24);
      out[i] = std::bit_cast<float>(word);
    }
  }
  return true;
}

// A whole-number key, `fallback` when absent.
bool read_whole(const Json& file, std::string_view key, int fallback, int& out, std::string& error) {
  JsonFieldReader read(file);
  std::optional<int> value;
  read.whole(key, value);
  if (!read.ok()) {
    error = read.error();
    return false;
  }
  out = value.value_or(fallback);
  return true;
}

// Every half-precision value decoded once: a height grid holds a million of them.
const std::vector<float>& half_table() {
  // Built on the first call and shared from then on; the language runs this initialiser once even
  // when threads arrive together.
  static const std::vector<float> table = [] {
    std::vector<float> values(65536);
    for (std::size_t bits = 0; bits < values.size(); ++bits) values[bits] = half_to_float(static_cast<std::uint16_t>(bits));
    return values;
  }();
  return table;
}

// Checks the grid size, then the byte count, then the values, so that each step can rely on the
// one before.
bool read_heights(const Json& file, MapData& map, std::string& error) {
  if (!read_whole(file, "hs", DEFAULT_HS, map.HS, error)) return false;
  // sample_h blends each point with its next neighbour, which a grid one sample wide does not
  // have.
  if (map.HS < 2) {
    error = fmt::format("\"hs\" is {}, the height grid needs at least 2", map.HS);
    return false;
  }
  if (!json_field(file, "hgrid")) {
    error = "\"hgrid\" is missing";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  if (!decode_bytes(file, "hgrid", bytes, error)) return false;
  // Both sides are widened before multiplying, since the square of a large hs would overflow int.
  const auto samples = static_cast<std::uint64_t>(map.HS) * static_cast<std::uint64_t>(map.HS);
  // Two bytes make one height. Surplus bytes are accepted and ignored.
  if (bytes.size() / 2 < samples) {
    error = fmt::format("\"hgrid\" holds {} heights, hs {} needs {}", bytes.size() / 2, map.HS, samples);
    return false;
  }
  const std::vector<float>& halves = half_table();
  map.H.resize(samples);
  // The low byte comes first: the bytes 00 3C make the index 0x3C00.
  for (std::size_t k = 0; k < map.H.size(); ++k) map.H[k] = halves[bytes[2 * k] | std::size_t{bytes[2 * k + 1]} << 8];
  // Half floats with exponent 31 (infinities too) read as not-a-number: no ground has such a height.
  const auto bad = std::find_if(map.H.begin(), map.H.end(), [](float h) { return std::isnan(h); });
  if (bad != map.H.end()) {
    const auto k = static_cast<std::size_t>(bad - map.H.begin());
    // Given as column, then row: with hs 256, sample 513 is (1, 2).
    error = fmt::format("\"hgrid\" sample ({}, {}) is not a number", k % static_cast<std::size_t>(map.HS),
                        k / static_cast<std::size_t>(map.HS));
    return false;
  }
  return true;
}

bool read_objects(const Json& file, MapData& map, std::string& error) {
  if (!decode_floats(file, "builds", map.builds, error) || !decode_floats(file, "trees", map.trees, error) ||
      !decode_floats(file, "ruins", map.ruins, error) || !decode_floats(file, "rubble", map.rubble, error) ||
      !decode_bytes(file, "colors", map.colors, error) || !decode_bytes(file, "roofs", map.roofs, error) ||
      !decode_bytes(file, "styles", map.styles, error)) {
    return false;
  }
  // The count must be taken after the builds are decoded, as the colour and style tables are
  // measured against it.
  const auto count = static_cast<std::size_t>(map.building_count());
  // Colours are required for every building. Roofs are not checked here, since has_roofs tells
  // whether that table is long enough.
  if (map.colors.size() < count * MapData::COLOR_STRIDE) {
    error = fmt::format("\"colors\" holds {} bytes for {} buildings", map.colors.size(), count);
    return false;
  }
  // An absent style table is allowed, and building_style then gives its default.
  if (!map.styles.empty() && map.styles.size() < count) {
    error = fmt::format("\"styles\" holds {} bytes for {} buildings", map.styles.size(), count);
    return false;
  }
  // Integer division leaves a partial last tree out of the count.
  const int whole_trees = static_cast<int>(map.trees.size() / MapData::TREE_STRIDE);
  if (!read_whole(file, "tree_n", whole_trees, map.tree_n, error)) return false;
  if (map.tree_n < 0 || map.tree_n > whole_trees) {
    // A wrong tree count is corrected with a warning instead of refusing the map. With 100 trees
    // given, a tree_n of 120 becomes 100.
    log_warn("map {}: tree_n {} outside the {} trees given; using {}", map.map_id, map.tree_n, whole_trees,
             std::clamp(map.tree_n, 0, whole_trees));
    map.tree_n = std::clamp(map.tree_n, 0, whole_trees);
  }
  return true;
}

bool read_water(const Json& file, MapData& map, std::string& error) {
  // A resolution of 0 means no water, and is_water returns false for it at once. Legacy maps and
  // files with no grid text keep this state.
  map.water_res = 0;
  map.water_data.clear();
  const Json* grid = json_field(file, "water_grid");
  if (map.is_legacy || !grid || (grid->is_string() && grid->get_ref<const std::string&>().empty())) return true;
  if (!decode_bytes(file, "water_grid", map.water_data, error)) return false;
  return read_whole(file, "water_res", DEFAULT_WATER_RES, map.water_res, error);
}

bool read_meta_and_labels(const Json& file, MapData& map, std::string& error) {
  JsonFieldReader read(file);
  std::optional<double> size_m;
  std::optional<std::string> name, subtitle;
  read.number("size_m", size_m);
  read.text("name", name);
  read.text("subtitle", subtitle);
  if (!read.ok()) {
    error = read.error();
    return false;
  }
  // An absent key keeps the value the MapData already has.
  map.size_m = size_m.value_or(map.size_m);
  // The sampling functions divide by size_m, so it must be positive.
  if (map.size_m <= 0.0) {
    error = fmt::format("\"size_m\" is {}, it must be above 0", map.size_m);
    return false;
  }
  map.name_text = name.value_or(map.name_text);
  map.subtitle = subtitle.value_or(map.subtitle);
  if (const Json* markers = json_field(file, "markers")) map.markers = *markers;
  // Nothing reads the centre: a malformed one is left at its default rather than refusing the map.
  JsonFieldReader loose(file);
  if (const auto center = loose.point("center")) map.center = *center;
  if (const Json* meta = json_field(file, "meta")) {
    // The meta block writes its reason straight into the caller's error text. Its heights are
    // needed later for a city map's base_y and ve.
    auto parsed = parse_map_meta(*meta, &error);
    if (!parsed) return false;
    map.meta = std::move(*parsed);
  }
  return true;
}

// Gives an empty or partial list with a warning in the log when the file is missing or malformed,
// so roads alone do not make a map unusable.
std::vector<Road> read_roads(const fs::path& path) {
  std::vector<Road> roads;
  const auto text = read_file(path);
  if (!text) {
    log_warn("roads: cannot read {}; the map has no roads", path.string());
    return roads;
  }
  // The plain reader gets the first try, and text it does not take goes on to the general JSON
  // parser.
  if (auto plain = read_plain_roads(*text)) return std::move(*plain);
  std::string error;
  const auto document = parse_json(*text, &error);
  if (!document || !document->is_array()) {
    log_warn("roads: {}; the map has no roads", path.string() + (document ? " is not a JSON array" : ": " + error));
    return roads;
  }
  int skipped = 0;
  for (const Json& entry : *document) {
    JsonFieldReader read(entry);
    std::optional<int> t;
    std::optional<double> w;
    read.whole("t", t);
    read.number("w", w);
    Road road;
    road.pts = read.points("pts");
    if (!entry.is_object() || !read.ok()) {
      // A malformed entry costs only itself; the other roads are kept and the total is logged
      // once.
      ++skipped;
      continue;
    }
    road.t = t.value_or(road.t);
    road.w = w.value_or(road.w);
    roads.push_back(std::move(road));
  }
  if (skipped > 0) log_warn("roads: {} skipped {} malformed roads", path.string(), skipped);
  return roads;
}

// Loads one map's files into `map`; the reason when the map file cannot be used.
std::string load_map_files(MapData& map, const fs::path& data_root, std::string_view id, bool legacy) {
  // Set before the readers run: read_water tests is_legacy and the tree count warning prints
  // map_id.
  map.is_legacy = legacy;
  map.map_id = legacy ? "legacy" : std::string(id);
  map.base_dir = legacy ? data_root / "data" : data_root / "maps" / fs::path(id);
  const fs::path file_path = map.base_dir / "map.json";

  const auto text = read_file(file_path);
  if (!text) return "cannot read " + file_path.string();
  std::string error;
  auto file = parse_json_lifting_long_strings(*text, &error);
  if (!file) return file_path.string() + ": " + error;
  if (!file->is_object()) return file_path.string() + " is not a JSON object";
  // The chain stops at the first reader that fails, so error holds that reader's reason.
  if (!read_heights(*file, map, error) || !read_objects(*file, map, error) || !read_meta_and_labels(*file, map, error) ||
      !read_water(*file, map, error)) {
    return file_path.string() + ": " + error;
  }
  if (legacy) {
    map.base_y = MapData::LEGACY_BASE_Y;
    map.ve = MapData::LEGACY_VE;
    map.ground_path = data_root / "assets" / "ground.jpg";
    map.minimap_path = map.ground_path;
    map.mask_path.clear();
  } else {
    // Taken from the meta block, so this has to follow read_meta_and_labels.
    map.base_y = map.meta.hbase;
    map.ve = map.meta.hve;
    map.ground_path = map.base_dir / "ground.jpg";
    map.minimap_path = map.base_dir / "minimap.jpg";
    map.mask_path = map.base_dir / "mask.png";
  }
  // Moved after the last reader, because file is not to be read once its contents are gone.
  map.map_json = std::move(*file);
  map.roads = read_roads(map.base_dir / "roads.json");
  return {};
}

}  // namespace

// Neither a dot nor a slash passes, so an accepted id names a single folder directly under maps.
bool MapData::is_valid_map_id(std::string_view id) {
  if (id.empty() || id.size() > 32) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Result MapData::load_all(std::string_view id) { return load_all_from(data_dir(), id); }

// A failure leaves the object as it was, since nothing is assigned to it before both the map and
// the roster have loaded.
Result MapData::load_all_from(const fs::path& data_root, std::string_view id) {
  MapData loaded;
  bool city = is_valid_map_id(id);
  if (!city) {
    // Logs the length, not the text, as a refused id may hold any bytes. The doubled braces print
    // as single ones.
    log_warn("map id of {} bytes is not [a-z0-9_]{{1,32}}; loading the legacy map", id.size());
  } else {
    // This overload reports a file system error as false instead of throwing, which leads to the
    // legacy map.
    std::error_code ignored;
    city = fs::exists(data_root / "maps" / fs::path(id) / "map.json", ignored);
  }
  if (city) {
    const std::string error = load_map_files(loaded, data_root, id, false);
    if (!error.empty()) {
      log_warn("map {}: {}; loading the legacy map", id, error);
      // Drops whatever the failed load had filled in, so none of it mixes with the legacy map.
      loaded = MapData{};
      city = false;
    }
  }
  if (!city) {
    const std::string error = load_map_files(loaded, data_root, "legacy", true);
    // There is nothing further to fall back on, so this failure goes to the caller.
    if (!error.empty()) {
      log_warn("legacy map: {}", error);
      return Result::failure("地图文件无法载入：" + error);
    }
  }

  std::string error;
  auto rows = read_roster(data_root / "data" / "roster.json", &error);
  if (!rows) {
    log_warn("roster: {}", error);
    return Result::failure("单位表无法载入：" + error);
  }
  loaded.roster = std::move(*rows);
  // The index holds positions in the roster, not pointers, so it stays right when loaded is moved.
  loaded.roster_by_id = index_roster(loaded.roster);
  *this = std::move(loaded);
  return Result::success();
}

// Blends the four samples around the point. A height grid that is too small for HS gives 0.
double MapData::sample_h(double x, double z) const {
  if (HS < 2 || H.size() < static_cast<std::size_t>(HS) * static_cast<std::size_t>(HS)) return 0.0;
  // Just below the last index, so that the sample at i + 1 exists. With HS 256 the limit is
  // 254.999, which makes i at most 254.
  const double top = HS - 1.001;
  // Written as max(0, min(v, top)) so that not-a-number lands on 0 too.
  const double u = std::max(0.0, std::min(x / size_m * (HS - 1), top));
  const double v = std::max(0.0, std::min(z / size_m * (HS - 1), top));
  const int i = static_cast<int>(u);
  const int j = static_cast<int>(v);
  const double fu = u - i;
  const double fv = v - j;
  const std::size_t row = static_cast<std::size_t>(j) * static_cast<std::size_t>(HS);
  const std::size_t next_row = row + static_cast<std::size_t>(HS);
  const double a = H[row + static_cast<std::size_t>(i)];
  const double b = H[row + static_cast<std::size_t>(i) + 1];
  const double c = H[next_row + static_cast<std::size_t>(i)];
  const double d = H[next_row + static_cast<std::size_t>(i) + 1];
  // Blends along x in both rows, then between the rows. With a 10, b 20, c 30, d 40, fu 0.25 and
  // fv 0.5, the rows give 12.5 and 32.5 and the result is 22.5.
  return (a * (1.0 - fu) + b * fu) * (1.0 - fv) + (c * (1.0 - fu) + d * fu) * fv;
}

// Turns a stored height into a scaled one above the base: a sample of 130 with base_y 100 and ve 2
// gives 60.
double MapData::gy(double x, double z) const { return (sample_h(x, z) - base_y) * ve; }

bool MapData::is_water(double x, double z) const {
  if (water_res <= 0) return false;
  const auto res = static_cast<std::size_t>(water_res);
  // The loader does not compare the water bytes with the resolution, so a short grid is caught
  // here and reads as dry.
  if (water_data.size() < res * res) return false;
  const double u = std::max(0.0, std::min(x / size_m, WATER_EDGE));
  const double v = std::max(0.0, std::min(z / size_m, WATER_EDGE));
  const auto column = static_cast<std::size_t>(u * water_res);
  const auto row = static_cast<std::size_t>(v * water_res);
  return water_data[row * res + column] > WATER_ABOVE;
}

// Without a style for this building the answer is 2, and stored values above 4 are lowered to 4.
int MapData::building_style(int bid) const {
  if (styles.empty() || bid < 0 || static_cast<std::size_t>(bid) >= styles.size()) return 2;
  return std::min<int>(styles[static_cast<std::size_t>(bid)], 4);
}

// With no buildings even an empty roof table is long enough.
bool MapData::has_roofs() const {
  return roofs.size() >= static_cast<std::size_t>(building_count()) * COLOR_STRIDE;
}

// The pointer leads into roster, so it must not be kept across a later load, which replaces that
// list. An unknown id gives null.
const UnitType* MapData::unit_type(std::string_view id) const {
  const auto it = roster_by_id.find(id);
  return it == roster_by_id.end() ? nullptr : &roster[it->second];
}

}  // namespace quarn
