// city_pack: turns the open-data extracts of the three real cities into the compact files the map
// generator reads.
//   city_pack <extracts folder> <output folder>
// The extracts folder holds one folder per city (buildings.csv.gz, roads.geojson.gz, water.geojson.gz,
// parks.geojson.gz, places.json); the output gets <city>/extract.qcx and <city>/places.json, the
// extract's places with a few added ones.

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "azimuthal_projection.h"
#include "cities/city_extract.h"
#include "core/files.h"
#include "core/json_util.h"

namespace fs = std::filesystem;
using namespace quarn;

namespace {

// Each id names the folder under both arguments and selects the rows of ADDED_PLACES.
constexpr const char* CITIES[] = {"manhattan", "tokyo", "sanfrancisco"};
constexpr double BOX_SIZE = 20000.0;
// Road lines come to 0.1 m; their bends are kept to half a metre.
constexpr double ROAD_TOLERANCE = 0.5;

// Places the maps need that the extracts do not name: the towers the world draws and a district the
// battle is fought over. Latitudes and longitudes from general knowledge, like the extracts' own.
struct AddedPlace {
  // Must equal an id of CITIES, or the row is never used.
  const char* city;
  const char* name;
  double lat, lon;
  // When empty, the written place gets no "note" entry.
  const char* note;
};
constexpr AddedPlace ADDED_PLACES[] = {
    {"manhattan", "One Vanderbilt", 40.7530, -73.9785, "completed 2020, after the extract's data"},
    {"manhattan", "Bank of America Tower", 40.7557, -73.9843, ""},
    {"manhattan", "30 Rockefeller Plaza", 40.7593, -73.9794, ""},
    {"manhattan", "432 Park Avenue", 40.7616, -73.9720, ""},
    {"tokyo", "West Shinjuku", 35.6905, 139.6940, "high-rise district centre, approximate"},
    {"tokyo", "Mode Gakuen Cocoon Tower", 35.6917, 139.6966, ""},
    {"sanfrancisco", "Salesforce Tower", 37.7897, -122.3972, ""},
};

std::optional<std::string> read_gzip(const fs::path& path, std::string& error) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path.string();
    return std::nullopt;
  }
  std::string out;
  char buffer[1 << 16];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
  // The loop ends on 0 at the end of the data and on a negative number after an error. The file is
  // closed in both cases before returning.
  const bool ok = got == 0;
  gzclose(file);
  if (!ok) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  return out;
}

// The fields of one CSV row of numbers.
bool parse_row(std::string_view line, std::vector<double>& fields) {
  // The caller passes the same vector for every row, so its memory is reused. An empty line gives
  // no fields and still succeeds; checking the count is left to the caller.
  fields.clear();
  while (!line.empty()) {
    const std::size_t comma = line.find(',');
    const std::string_view cell = line.substr(0, comma);
    double v = 0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    // The number must fill the whole cell: "1.5 " with a trailing space, or nothing between two
    // commas, fails the row.
    if (ec != std::errc() || end != cell.data() + cell.size()) return false;
    fields.push_back(v);
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return true;
}

bool read_buildings(const fs::path& path, CityExtract& city, std::string& error) {
  const auto text = read_gzip(path, error);
  if (!text) return false;
  std::string_view rest = *text;
  // This column order is what the indices f[0] to f[7] below rely on.
  const std::string_view header = "x,z,w,d,rot,h,area,hsrc";
  if (rest.substr(0, header.size()) != header) {
    error = path.string() + " does not start with the columns " + std::string(header);
    return false;
  }
  rest.remove_prefix(rest.find('\n') + 1);
  std::vector<double> f;
  int line_no = 1;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // The last row may lack a newline; the rest is then used up whole, which ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++line_no;
    if (line.empty()) continue;
    if (!parse_row(line, f) || f.size() != 8) {
      error = fmt::format("{} line {}: not 8 numbers", path.string(), line_no);
      return false;
    }
    // The values fill ExtractBuilding in the order of its members, so reordering those members
    // would silently mix up the columns. Any hsrc other than 0 counts as a measured height.
    city.buildings.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7] != 0});
  }
  return true;
}

std::optional<Json> read_geojson(const fs::path& path, std::string& error) {
  const auto text = read_gzip(path, error);
  if (!text) return std::nullopt;
  auto doc = parse_json(*text, &error);
  if (!doc || !doc->is_object() || !doc->contains("features") || !(*doc)["features"].is_array()) {
    error = path.string() + ": not a GeoJSON feature collection " + error;
    return std::nullopt;
  }
  return doc;
}

// Appends to out, so callers pass an empty list. The first two numbers of a position are taken as
// x and z without any projection, and further ones such as an altitude are ignored. After a
// failure out still holds the points before the bad one.
bool to_points(const Json& coords, std::vector<GroundPoint>& out) {
  if (!coords.is_array()) return false;
  for (const Json& c : coords) {
    if (!c.is_array() || c.size() < 2 || !c[0].is_number() || !c[1].is_number()) return false;
    out.push_back({c[0].get<double>(), c[1].get<double>()});
  }
  return true;
}

// Drops the points of a line that lie within `tolerance` of the line through their neighbours that are
// kept (Douglas-Peucker).
std::vector<GroundPoint> simplified(const std::vector<GroundPoint>& pts, double tolerance) {
  if (pts.size() < 3) return pts;
  std::vector<char> keep(pts.size(), 0);
  keep.front() = keep.back() = 1;
  // A stack of index ranges takes the place of recursion, so a very long line cannot exhaust the
  // call stack. Both ends of a range are always points already kept.
  std::vector<std::pair<std::size_t, std::size_t>> spans{{0, pts.size() - 1}};
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    const double dx = pts[b].x - pts[a].x;
    const double dz = pts[b].z - pts[a].z;
    const double len = std::hypot(dx, dz);
    // Starts below any distance, so a range with no points inside it is never split.
    double worst = -1.0;
    std::size_t at = a;
    for (std::size_t k = a + 1; k < b; ++k) {
      const double ex = pts[k].x - pts[a].x;
      const double ez = pts[k].z - pts[a].z;
      // The cross product over the length is the distance from the line through a and b. With a at
      // (0, 0) and b at (10, 0), the point (5, 0.4) is 4 / 10 = 0.4 off and is dropped at a
      // tolerance of 0.5, unless something farther out splits the range. When the ends coincide,
      // as in a closed loop, the distance from that shared point is used, since the length would
      // be zero.
      const double off = len > 1e-9 ? std::abs(ex * dz - ez * dx) / len : std::hypot(ex, ez);
      if (off > worst) {
        worst = off;
        at = k;
      }
    }
    // The farthest point is kept and both halves are examined again, because points near the old
    // line may lie far from the new ones.
    if (worst > tolerance) {
      keep[at] = 1;
      spans.push_back({a, at});
      spans.push_back({at, b});
    }
  }
  std::vector<GroundPoint> out;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    if (keep[k]) out.push_back(pts[k]);
  }
  return out;
}

bool read_roads(const fs::path& path, CityExtract& city, std::string& error) {
  const auto doc = read_geojson(path, error);
  if (!doc) return false;
  for (const Json& f : (*doc)["features"]) {
    // A missing entry becomes an empty object, so such a feature reaches the check below and is
    // reported with its path.
    const Json& props = f.value("properties", Json::object());
    const Json& geometry = f.value("geometry", Json::object());
    const std::string cls = props.value("class", "");
    ExtractRoad road;
    const auto* known = std::find(std::begin(EXTRACT_ROAD_CLASSES), std::end(EXTRACT_ROAD_CLASSES), cls);
    // The tests run in this order and stop at the first that fails, so points are gathered only
    // for a LineString of a known class. One bad road rejects the whole file.
    if (known == std::end(EXTRACT_ROAD_CLASSES) || geometry.value("type", "") != "LineString" ||
        !to_points(geometry.value("coordinates", Json::array()), road.pts)) {
      error = path.string() + ": a road that is not a LineString of a known class: " + props.dump();
      return false;
    }
    // The position in the list of names is the enum value, which holds only while both stay in the
    // same order.
    road.cls = static_cast<ExtractRoadClass>(known - std::begin(EXTRACT_ROAD_CLASSES));
    road.pts = simplified(road.pts, ROAD_TOLERANCE);
    // The flags are numbers in the source, and an absent one counts as 0.
    road.bridge = props.value("bridge", 0) != 0;
    road.tunnel = props.value("tunnel", 0) != 0;
    road.name = props.value("name", "");
    city.roads.push_back(std::move(road));
  }
  return true;
}

bool read_polygons(const fs::path& path, std::vector<ExtractPolygon>& out, std::string& error) {
  const auto doc = read_geojson(path, error);
  if (!doc) return false;
  for (const Json& f : (*doc)["features"]) {
    const std::string cls = f.value("properties", Json::object()).value("class", "");
    const Json& geometry = f.value("geometry", Json::object());
    const std::string type = geometry.value("type", "");
    const Json coords = geometry.value("coordinates", Json::array());
    // A multipolygon becomes one polygon per part.
    const Json parts = type == "MultiPolygon" ? coords : Json::array({coords});
    if (type != "Polygon" && type != "MultiPolygon") {
      error = path.string() + ": a feature that is not a polygon";
      return false;
    }
    // A plain polygon was wrapped in a list of one above, so both kinds pass through the same
    // loop. The rings keep their order, and GeoJSON puts the outer one first, as ExtractPolygon
    // expects.
    for (const Json& part : parts) {
      ExtractPolygon polygon{cls, {}};
      for (const Json& ring : part) {
        polygon.rings.emplace_back();
        if (!to_points(ring, polygon.rings.back())) {
          error = path.string() + ": a ring that is not a list of points";
          return false;
        }
      }
      // A part without rings is left out rather than stored as an empty polygon.
      if (!polygon.rings.empty()) out.push_back(std::move(polygon));
    }
  }
  return true;
}

// The position of a building along a Z-order curve over 1 m cells: neighbours on the ground stay close in
// the list, which keeps the extract's position deltas small.
std::uint64_t z_order(const ExtractBuilding& b) {
  // The shift by 1000 keeps buildings up to 1 km beyond the west or north edge in order. The clamp
  // holds the cell within the 16 bits per axis that the key has room for; it affects only the
  // sorting, not the stored position.
  auto cell = [](double v) { return static_cast<std::uint64_t>(std::clamp(v + 1000.0, 0.0, 65535.0)); };
  const std::uint64_t x = cell(b.x);
  const std::uint64_t z = cell(b.z);
  std::uint64_t key = 0;
  // Weaves the bits together, x in the even places and z in the odd ones: cells x = 3 and z = 1
  // give 5 + 2 = 7.
  for (int bit = 0; bit < 16; ++bit) key |= ((x >> bit) & 1) << (2 * bit) | ((z >> bit) & 1) << (2 * bit + 1);
  return key;
}

// The centre of the projection string's "+lat_0=... +lon_0=...".
std::optional<AzimuthalProjection> projection_of(const Json& places) {
  const std::string text = places.value("projection", "");
  auto value = [&](std::string_view key) -> std::optional<double> {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    const char* from = text.data() + at + key.size();
    double v = 0;
    // Parsing stops at the first character that cannot belong to the number, so the text after the
    // value does no harm. A minus sign is accepted, as western longitudes need.
    const auto [end, ec] = std::from_chars(from, text.data() + text.size(), v);
    return ec == std::errc() ? std::optional(v) : std::nullopt;
  };
  const auto lat = value("+lat_0=");
  const auto lon = value("+lon_0=");
  if (!lat || !lon) return std::nullopt;
  return AzimuthalProjection(*lat, *lon, BOX_SIZE);
}

// The extract's places with this city's added places, projected into the box.
std::optional<std::string> add_places(const fs::path& path, const std::string& city_id, std::string& error) {
  auto doc = read_json_file(path, &error);
  // The projection is sought only in a document that was read; the check below then covers both
  // failures with one message.
  const auto projection = doc ? projection_of(*doc) : std::nullopt;
  if (!doc || !doc->contains("places") || !(*doc)["places"].is_object() || !projection) {
    error = path.string() + ": no places with a projection " + error;
    return std::nullopt;
  }
  // An added place replaces one of the same name in the extract.
  for (const AddedPlace& added : ADDED_PLACES) {
    // city_id is a std::string, so this compares the text and not the pointers.
    if (added.city != city_id) continue;
    const GroundPoint at = projection->to_box(added.lat, added.lon);
    Json place = {{"lat", added.lat},
                  {"lon", added.lon},
                  {"x", std::round(at.x * 10) / 10},
                  {"z", std::round(at.z * 10) / 10},
                  {"inside_box", at.x >= 0 && at.z >= 0 && at.x <= BOX_SIZE && at.z <= BOX_SIZE},
                  {"added", true}};
    if (*added.note) place["note"] = added.note;
    (*doc)["places"][added.name] = place;
  }
  return doc->dump(1) + "\n";
}

bool pack_city(const fs::path& from, const fs::path& to, std::string& error) {
  CityExtract city;
  // Every input, the places included, is read before anything is written, so bad input leaves
  // earlier output files untouched.
  if (!read_buildings(from / "buildings.csv.gz", city, error) || !read_roads(from / "roads.geojson.gz", city, error) ||
      !read_polygons(from / "water.geojson.gz", city.water, error) ||
      !read_polygons(from / "parks.geojson.gz", city.parks, error)) {
    return false;
  }
  // The city is known by the last part of its folder's path, which main builds from CITIES.
  const std::string city_id = from.filename().string();
  std::optional<std::string> places = add_places(from / "places.json", city_id, error);
  if (!places) return false;
  // Must come before the encoding, whose deltas follow the list order. A stable sort keeps
  // buildings with equal keys in source order, so the same input gives the same list.
  std::stable_sort(city.buildings.begin(), city.buildings.end(),
                   [](const ExtractBuilding& a, const ExtractBuilding& b) { return z_order(a) < z_order(b); });
  const std::string packed = encode_city_extract(city);
  // The pairs hold pointers, so the packed bytes are not copied into the list.
  for (const auto& [name, bytes] : {std::pair<const char*, const std::string*>{"extract.qcx", &packed},
                                    std::pair<const char*, const std::string*>{"places.json", &*places}}) {
    const Result r = write_file_atomic(to / name, *bytes);
    if (!r.ok) {
      error = r.error;
      return false;
    }
  }
  fmt::print("{}: {} buildings, {} roads, {} water and {} park polygons, {:.2f} MB\n", from.filename().string(),
             city.buildings.size(), city.roads.size(), city.water.size(), city.parks.size(),
             static_cast<double>(packed.size()) / 1e6);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage exits with 2, a city that could not be packed with 1.
  if (argc != 3) {
    fmt::print(stderr, "usage: city_pack <extracts folder> <output folder>\n");
    return 2;
  }
  for (const char* id : CITIES) {
    std::string error;
    // The first city that fails ends the run; the files of the cities before it stay in place.
    if (!pack_city(fs::path(argv[1]) / id, fs::path(argv[2]) / id, error)) {
      fmt::print(stderr, "city_pack {}: {}\n", id, error);
      return 1;
    }
  }
  return 0;
}
