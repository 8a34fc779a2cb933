// The compact city extract: what goes in comes back to the kept precision, and damaged files are
// refused with a reason.

#include "cities/city_extract.h"

#include <gtest/gtest.h>
#include <zstd.h>

namespace quarn {
namespace {

// Sends a small hand-made city through encode_city_extract and decode_city_extract and compares
// the parts, then gives the decoder broken input it must refuse. Both tests start from small_city,
// whose coordinates, sizes and angles already lie on the precision the format keeps; finer values
// would fail the 1e-9 checks. Damage is made in two ways, by altering a good encoding or by
// packing chosen contents into a sound frame, so that faults in the wrapping and faults inside it
// are both reached.
CityExtract small_city() {
  CityExtract city;
  city.buildings = {{3292.9, -0.6, 47.0, 27.0, 0.502, 5.0, 985.3, false},
                    {19999.9, 20004.3, 1917.0, 451.0, -1.571, 541.0, 40000.0, true},
                    {12.5, 8.0, 2.0, 1.5, 0.0, 3.1, 3.0, true}};
  // Covers an empty name, one multi-byte name shared by two roads of different class, negative
  // coordinates and a road without points.
  city.roads = {{ExtractRoadClass::rail, false, true, "", {{196.2, 7887.9}, {0.0, 7831.3}}},
                {ExtractRoadClass::primary, true, false, "山手線", {{-3.5, 2.0}, {10.1, 12.2}, {20.0, -0.1}}},
                {ExtractRoadClass::service, false, false, "山手線", {{5.0, 5.0}, {6.0, 6.0}}},
                {ExtractRoadClass::motorway, true, true, "Broadway", {}}};
  // The first polygon has a second ring inside its first, with a different number of points; the
  // last park has neither class nor rings.
  city.water = {{"ocean", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{10, 10}, {20, 10}, {20, 20}}}},
                {"river", {{{5.5, 5.5}, {6.5, 5.5}, {6.0, 7.0}}}}};
  city.parks = {{"wood", {{{1, 1}, {2, 1}, {2, 2}}}}, {"", {}}};
  return city;
}

void expect_points(const std::vector<GroundPoint>& got, const std::vector<GroundPoint>& want) {
  // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
  // carries on with its next list.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].x, want[k].x, 1e-9) << k;
    EXPECT_NEAR(got[k].z, want[k].z, 1e-9) << k;
  }
}

TEST(CityExtract, ComesBackAsWrittenToTheKeptPrecision) {
  const CityExtract city = small_city();
  std::string error;
  const auto back = decode_city_extract(encode_city_extract(city), &error);
  ASSERT_TRUE(back) << error;

  ASSERT_EQ(back->buildings.size(), city.buildings.size());
  for (std::size_t k = 0; k < city.buildings.size(); ++k) {
    SCOPED_TRACE(k);
    const ExtractBuilding& a = city.buildings[k];
    const ExtractBuilding& b = back->buildings[k];
    // These six fields must return unchanged, while the area only comes close. For the first
    // building, 985.3 of 47 x 27 = 1269 is 48.9 steps of 1/63; kept as 49, it returns as 987, well
    // within the half step of about 10 allowed below.
    for (const auto field : {&ExtractBuilding::x, &ExtractBuilding::z, &ExtractBuilding::w, &ExtractBuilding::d,
                             &ExtractBuilding::rot, &ExtractBuilding::h}) {
      EXPECT_NEAR(b.*field, a.*field, 1e-9);
    }
    // The area is kept as a share of the rectangle, in 1/63 steps (and never above it).
    EXPECT_NEAR(b.area, std::min(a.area, a.w * a.d), a.w * a.d / 126 + 1e-9);
    EXPECT_EQ(b.measured, a.measured);
  }

  ASSERT_EQ(back->roads.size(), city.roads.size());
  for (std::size_t k = 0; k < city.roads.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(back->roads[k].cls, city.roads[k].cls);
    EXPECT_EQ(back->roads[k].bridge, city.roads[k].bridge);
    EXPECT_EQ(back->roads[k].tunnel, city.roads[k].tunnel);
    EXPECT_EQ(back->roads[k].name, city.roads[k].name);
    expect_points(back->roads[k].pts, city.roads[k].pts);
  }

  for (const auto list : {&CityExtract::water, &CityExtract::parks}) {
    ASSERT_EQ((*back.*list).size(), (city.*list).size());
    for (std::size_t k = 0; k < (city.*list).size(); ++k) {
      const ExtractPolygon& a = (city.*list)[k];
      const ExtractPolygon& b = (*back.*list)[k];
      EXPECT_EQ(b.cls, a.cls);
      ASSERT_EQ(b.rings.size(), a.rings.size());
      for (std::size_t r = 0; r < a.rings.size(); ++r) expect_points(b.rings[r], a.rings[r]);
    }
  }
}

// A header and a sound zstd frame of the given contents.
std::string packed(const std::string& contents) {
  // The bound is the largest size the compressed data can take, so the frame cannot run out of
  // room; the resize then cuts it to the length really written.
  std::string frame(ZSTD_compressBound(contents.size()), '\0');
  frame.resize(ZSTD_compress(frame.data(), frame.size(), contents.data(), contents.size(), 1));
  return "QCX1" + frame;
}

TEST(CityExtract, RefusesDamagedFiles) {
  const std::string good = encode_city_extract(small_city());
  std::string not_packed = good;
  // Keeps the four header bytes, so the refusal has to come from what follows them.
  not_packed.replace(4, std::string::npos, "plain text, not a zstd frame");
  std::string bit_flipped = good;
  bit_flipped[good.size() / 2] = static_cast<char>(bit_flipped[good.size() / 2] ^ 0x55);
  // The last two bodies hold zero bytes, so they need their length of 11 spelled out; built from
  // the bare literal, the string would end at the first zero.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no header", good.substr(4)},
      {"another header", "QCX2" + good.substr(4)},
      {"not packed", not_packed},
      {"cut short", good.substr(0, good.size() - 7)},
      {"bit flipped", bit_flipped},
      {"no extract inside", packed("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff")},
      {"a count beyond the contents", packed("\x80\x80\x80\x80\x10")},
      // One road without points: class 1 and name 0 make a sound extract, these do not.
      {"a road class beyond the list", packed(std::string("\x00\x01\x00\x00\x09\x00\x00\x00\x00\x00\x00", 11))},
      {"a name beyond the table", packed(std::string("\x00\x01\x00\x05\x01\x00\x00\x00\x00\x00\x00", 11))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared anew for each case, so a reason left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(decode_city_extract(c.bytes, &error));
    EXPECT_FALSE(error.empty());
  }
  // The control for the two road cases: the same hand-made body with a valid class and name
  // decodes, so their refusal comes from the changed byte and not from the way the body is built.
  EXPECT_TRUE(decode_city_extract(packed(std::string("\x00\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 11))));
}

}  // namespace
}  // namespace quarn
