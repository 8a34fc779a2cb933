/*
 * Turns a CityExtract into a compact byte string and back. The encoder rounds each quantity to
 * whole units, appends them column by column to a Writer as variable-length integers, and
 * compresses that payload into one zstd frame behind a short mark. The decoder checks the mark and
 * the frame, then walks the payload with a Reader whose failure flag stays set, so a run of reads
 * can be tested once at its end. The payload carries no field tags: each write function has a read
 * twin that must take the same fields in the same order and keep the same running deltas.
 */
#include "city_extract.h"

#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace quarn {

namespace {

// Stands uncompressed in front of the zstd frame, so a foreign file is refused before anything is
// unpacked.
constexpr std::string_view MAGIC = "QCX1";
constexpr int ZSTD_LEVEL = 19;
constexpr double METRE_UNITS = 10.0;    // coordinates, sizes and heights in 0.1 m
constexpr double RADIAN_UNITS = 1000.0;  // rotations in 0.001 rad
// 63 is the largest step that still fits one byte: signed_number doubles it to 126, below the 128
// where a second byte starts.
constexpr std::int64_t FILL_STEPS = 63;
// 1 GiB, the bound on the buffer allocated from the size a frame claims for itself.
constexpr unsigned long long MAX_PAYLOAD = 1ull << 30;

// Rounds to the nearest unit, halves away from zero: 12.34 m at 10 units per metre is stored as
// 123 and reads back as 12.3.
std::int64_t units(double v, double per) { return std::llround(v * per); }

class Writer {
 public:
  // Seven bits per byte, lowest first, with the high bit set while more bytes follow: 300 becomes
  // AC 02. Values below 128 take one byte, which is why the columns aim for small numbers.
  void unsigned_number(std::uint64_t v) {
    while (v >= 0x80) {
      bytes_.push_back(static_cast<char>(v | 0x80));
      v >>= 7;
    }
    bytes_.push_back(static_cast<char>(v));
  }
  void signed_number(std::int64_t v) {
    // The sign goes into the lowest bit so that small negative numbers stay short: 1 becomes 2, -1
    // becomes 1, -3 becomes 5. Adding 1 before negating keeps the smallest 64-bit value from
    // overflowing.
    unsigned_number(v < 0 ? (static_cast<std::uint64_t>(-(v + 1)) << 1) | 1 : static_cast<std::uint64_t>(v) << 1);
  }
  void text(const std::string& s) {
    unsigned_number(s.size());
    bytes_ += s;
  }
  // Points as deltas from the point before, across the whole list of lines.
  void points(const std::vector<GroundPoint>& pts, std::int64_t& last_x, std::int64_t& last_z) {
    // Each point is rounded before the difference is taken, so rounding errors do not add up along
    // a line: 10.04 and 10.08 become 100 and 101, written as 100 and 1. The caller holds last_x
    // and last_z, which carry over to its next call.
    for (const GroundPoint& p : pts) {
      const std::int64_t x = units(p.x, METRE_UNITS);
      const std::int64_t z = units(p.z, METRE_UNITS);
      signed_number(x - last_x);
      signed_number(z - last_z);
      last_x = x;
      last_z = z;
    }
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A cursor over bytes it does not own, so the buffer must outlive it. Once ok_ is false nothing
// sets it back, and further numbers read as 0 without moving the cursor.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  void fail() { ok_ = false; }
  // Whether n more items of at least `bytes_each` bytes can follow; fails the reader if not.
  bool room_for(std::uint64_t n, std::uint64_t bytes_each = 1) {
    // The cursor never passes the end, so the subtraction cannot wrap, and dividing the bytes left
    // avoids the overflow that multiplying a huge n could cause.
    if (n > (bytes_.size() - at_) / bytes_each) ok_ = false;
    return ok_;
  }
  std::uint64_t unsigned_number() {
    std::uint64_t v = 0;
    // At most ten bytes make up a 64-bit number. Running off the end, or a tenth byte that still
    // announces another, drops out of the loop and fails the reader.
    for (int shift = 0; ok_ && shift < 64; shift += 7) {
      if (at_ >= bytes_.size()) break;
      const auto b = static_cast<unsigned char>(bytes_[at_++]);
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return v;
    }
    ok_ = false;
    return 0;
  }
  std::int64_t signed_number() {
    const std::uint64_t u = unsigned_number();
    // Undoes the encoding of Writer::signed_number: 5 is odd, so it gives -2 - 1 = -3.
    return (u & 1) ? -static_cast<std::int64_t>(u >> 1) - 1 : static_cast<std::int64_t>(u >> 1);
  }
  std::string text() {
    const std::uint64_t n = unsigned_number();
    if (!room_for(n)) return {};
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }
  std::vector<GroundPoint> points(std::uint64_t n, std::int64_t& last_x, std::int64_t& last_z) {
    std::vector<GroundPoint> pts;
    // A point takes at least two bytes, one per coordinate. Checking this first keeps a damaged
    // count from reserving more memory than the remaining bytes justify.
    if (!room_for(n, 2)) return pts;
    pts.reserve(n);
    for (std::uint64_t k = 0; k < n; ++k) {
      last_x += signed_number();
      last_z += signed_number();
      pts.push_back({static_cast<double>(last_x) / METRE_UNITS, static_cast<double>(last_z) / METRE_UNITS});
    }
    return pts;
  }
  bool at_end() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// A text field of every item as a table of its distinct values in first-use order, then one index per
// item into it (0 for the empty text).
template <typename Item>
void write_names(Writer& out, const std::vector<Item>& items, std::string Item::*field) {
  // The names "A", "", "B", "A" give the table A, B and the column 1, 0, 2, 1. The table holds
  // pointers into the items, which therefore must not change until it is written.
  std::map<std::string, std::uint64_t> indices;
  std::vector<const std::string*> names;
  std::vector<std::uint64_t> column;
  for (const Item& item : items) {
    const std::string& name = item.*field;
    if (name.empty()) {
      column.push_back(0);
      continue;
    }
    const auto [it, added] = indices.try_emplace(name, names.size() + 1);
    if (added) names.push_back(&name);
    column.push_back(it->second);
  }
  out.unsigned_number(names.size());
  for (const std::string* name : names) out.text(*name);
  for (const std::uint64_t index : column) out.unsigned_number(index);
}

template <typename Item>
void read_names(Reader& in, std::vector<Item>& items, std::string Item::*field) {
  // Slot 0 is filled with the empty text beforehand, so the stored indices apply directly. The
  // caller must have sized the items already, as one index is read for each.
  std::vector<std::string> names{""};
  const std::uint64_t n = in.unsigned_number();
  if (!in.room_for(n)) return;
  for (std::uint64_t k = 0; k < n && in.ok(); ++k) names.push_back(in.text());
  for (Item& item : items) {
    const std::uint64_t index = in.unsigned_number();
    if (index >= names.size()) {
      in.fail();
      return;
    }
    item.*field = names[index];
  }
}

// The footprint area is kept as its share of the rectangle's area in 1/63 steps.
std::int64_t fill_steps(const ExtractBuilding& b) {
  const double rectangle = b.w * b.d;
  // A 20 x 10 m rectangle with a 150 m² footprint has a share of 0.75, stored as 47 and read back
  // as about 149.2 m². A rectangle without area would divide by zero and gets the full share
  // instead.
  return rectangle > 0 ? std::llround(std::clamp(b.area / rectangle, 0.0, 1.0) * static_cast<double>(FILL_STEPS))
                       : FILL_STEPS;
}

void write_buildings(Writer& out, const std::vector<ExtractBuilding>& buildings) {
  out.unsigned_number(buildings.size());
  // One column per field; positions and rotations as deltas from the row before, which a converter
  // keeps small by ordering neighbours together.
  auto delta_column = [&](double per, double ExtractBuilding::*field) {
    // Every column starts again from zero, so its first value is stored whole; read_buildings
    // resets its sum in the same way.
    std::int64_t last = 0;
    for (const ExtractBuilding& b : buildings) {
      const std::int64_t v = units(b.*field, per);
      out.signed_number(v - last);
      last = v;
    }
  };
  delta_column(METRE_UNITS, &ExtractBuilding::x);
  delta_column(METRE_UNITS, &ExtractBuilding::z);
  delta_column(RADIAN_UNITS, &ExtractBuilding::rot);
  // Sizes and heights are stored as they are, without deltas, and read_buildings must pass false
  // for the same three columns.
  for (const ExtractBuilding& b : buildings) out.signed_number(units(b.w, METRE_UNITS));
  for (const ExtractBuilding& b : buildings) out.signed_number(units(b.d, METRE_UNITS));
  for (const ExtractBuilding& b : buildings) out.signed_number(units(b.h, METRE_UNITS));
  for (const ExtractBuilding& b : buildings) out.signed_number(fill_steps(b));
  for (const ExtractBuilding& b : buildings) out.unsigned_number(b.measured ? 1 : 0);
}

std::vector<ExtractBuilding> read_buildings(Reader& in) {
  const std::uint64_t n = in.unsigned_number();
  std::vector<ExtractBuilding> buildings;
  // A building has eight columns of at least one byte each, so this bounds n before the resize.
  if (!in.room_for(n, 8)) return buildings;
  buildings.resize(n);
  auto column = [&](double per, double ExtractBuilding::*field, bool delta) {
    std::int64_t last = 0;
    for (ExtractBuilding& b : buildings) {
      const std::int64_t v = in.signed_number();
      last = delta ? last + v : v;
      b.*field = static_cast<double>(last) / per;
    }
  };
  column(METRE_UNITS, &ExtractBuilding::x, true);
  column(METRE_UNITS, &ExtractBuilding::z, true);
  column(RADIAN_UNITS, &ExtractBuilding::rot, true);
  column(METRE_UNITS, &ExtractBuilding::w, false);
  column(METRE_UNITS, &ExtractBuilding::d, false);
  column(METRE_UNITS, &ExtractBuilding::h, false);
  // Needs w and d from the columns before it, since the number read is only a share of their
  // product.
  for (ExtractBuilding& b : buildings) b.area = b.w * b.d * static_cast<double>(in.signed_number()) / static_cast<double>(FILL_STEPS);
  for (ExtractBuilding& b : buildings) b.measured = in.unsigned_number() != 0;
  return buildings;
}

void write_roads(Writer& out, const std::vector<ExtractRoad>& roads) {
  out.unsigned_number(roads.size());
  write_names(out, roads, &ExtractRoad::name);
  for (const ExtractRoad& r : roads) out.unsigned_number(static_cast<std::uint64_t>(r.cls));
  // Bit 0 is the bridge and bit 1 the tunnel, so a road marked as both stores 3.
  for (const ExtractRoad& r : roads) out.unsigned_number((r.bridge ? 1u : 0u) | (r.tunnel ? 2u : 0u));
  // All the counts come before the first point, because the points run on from road to road with
  // nothing between them.
  for (const ExtractRoad& r : roads) out.unsigned_number(r.pts.size());
  std::int64_t x = 0, z = 0;
  for (const ExtractRoad& r : roads) out.points(r.pts, x, z);
}

std::vector<ExtractRoad> read_roads(Reader& in) {
  const std::uint64_t n = in.unsigned_number();
  std::vector<ExtractRoad> roads;
  // The least a road can take: one byte each for name index, class, flags and point count.
  if (!in.room_for(n, 4)) return roads;
  roads.resize(n);
  read_names(in, roads, &ExtractRoad::name);
  for (ExtractRoad& r : roads) {
    const std::uint64_t cls = in.unsigned_number();
    // An unknown class number fails the reader, and decode_city_extract then drops the whole city.
    if (cls >= std::size(EXTRACT_ROAD_CLASSES)) in.fail();
    r.cls = static_cast<ExtractRoadClass>(cls);
  }
  for (ExtractRoad& r : roads) {
    const std::uint64_t flags = in.unsigned_number();
    r.bridge = (flags & 1) != 0;
    r.tunnel = (flags & 2) != 0;
  }
  std::vector<std::uint64_t> counts;
  for (std::size_t k = 0; k < roads.size(); ++k) counts.push_back(in.unsigned_number());
  std::int64_t x = 0, z = 0;
  for (std::size_t k = 0; k < roads.size() && in.ok(); ++k) roads[k].pts = in.points(counts[k], x, z);
  return roads;
}

void write_polygons(Writer& out, const std::vector<ExtractPolygon>& polygons) {
  out.unsigned_number(polygons.size());
  write_names(out, polygons, &ExtractPolygon::cls);
  for (const ExtractPolygon& p : polygons) {
    out.unsigned_number(p.rings.size());
    for (const auto& ring : p.rings) out.unsigned_number(ring.size());
  }
  std::int64_t x = 0, z = 0;
  for (const ExtractPolygon& p : polygons) {
    for (const auto& ring : p.rings) out.points(ring, x, z);
  }
}

std::vector<ExtractPolygon> read_polygons(Reader& in) {
  const std::uint64_t n = in.unsigned_number();
  std::vector<ExtractPolygon> polygons;
  // One byte for the class index and one for the ring count is the least a polygon takes.
  if (!in.room_for(n, 2)) return polygons;
  polygons.resize(n);
  read_names(in, polygons, &ExtractPolygon::cls);
  // The ring sizes of all polygons are stored ahead of the points, so they are collected here
  // before any ring can be read.
  std::vector<std::vector<std::uint64_t>> ring_sizes(n);
  for (auto& sizes : ring_sizes) {
    const std::uint64_t rings = in.unsigned_number();
    if (!in.room_for(rings)) return polygons;
    for (std::uint64_t k = 0; k < rings; ++k) sizes.push_back(in.unsigned_number());
  }
  std::int64_t x = 0, z = 0;
  for (std::size_t k = 0; k < polygons.size() && in.ok(); ++k) {
    for (std::uint64_t size : ring_sizes[k]) polygons[k].rings.push_back(in.points(size, x, z));
  }
  return polygons;
}

}  // namespace

std::string encode_city_extract(const CityExtract& city) {
  Writer payload;
  write_buildings(payload, city.buildings);
  write_roads(payload, city.roads);
  write_polygons(payload, city.water);
  write_polygons(payload, city.parks);
  const std::string& raw = payload.bytes();
  std::string out(MAGIC);
  // Room for the largest result zstd can produce; the unused tail is cut off below, once the
  // packed size is known.
  out.resize(MAGIC.size() + ZSTD_compressBound(raw.size()));
  // With the frame's checksum, so that a damaged file is refused rather than read wrong.
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, ZSTD_LEVEL);
  ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
  // The payload goes in with a single call, so the frame header records its size, which
  // decode_city_extract requires.
  const std::size_t packed =
      ZSTD_compress2(context, out.data() + MAGIC.size(), out.size() - MAGIC.size(), raw.data(), raw.size());
  ZSTD_freeCCtx(context);
  out.resize(MAGIC.size() + packed);
  return out;
}

std::optional<CityExtract> decode_city_extract(std::string_view bytes, std::string* error) {
  auto fail = [&](const char* reason) -> std::optional<CityExtract> {
    if (error) *error = reason;
    return std::nullopt;
  };
  // Input shorter than the mark gives a shorter piece here and is refused too, so the substr below
  // always starts within the bytes.
  if (bytes.substr(0, MAGIC.size()) != MAGIC) return fail("not a city extract (no QCX1 header)");
  const std::string_view frame = bytes.substr(MAGIC.size());
  const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
  // The claimed size is checked before the buffer is allocated from it.
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > MAX_PAYLOAD)
    return fail("the extract's zstd frame is damaged");
  std::string raw(size, '\0');
  const std::size_t got = ZSTD_decompress(raw.data(), raw.size(), frame.data(), frame.size());
  if (ZSTD_isError(got) || got != size) return fail("the extract's zstd frame is damaged");

  Reader in(raw);
  CityExtract city;
  city.buildings = read_buildings(in);
  if (in.ok()) city.roads = read_roads(in);
  if (in.ok()) city.water = read_polygons(in);
  if (in.ok()) city.parks = read_polygons(in);
  // Bytes left over count as damage just like missing ones, since the sections must use up the
  // payload exactly.
  if (!in.ok() || !in.at_end()) return fail("the extract's contents are cut short or malformed");
  return city;
}

}  // namespace quarn
