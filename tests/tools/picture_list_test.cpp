// The picture tool's lists against the data and the committed pictures: the menu and the loading screen
// rely on a card for every roster type, a background for every city map and time of day, and ten artworks.

#include "picture_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "loading_shots.h"
#include "shell/city_info.h"
#include "sim/settings_file.h"
#include "sim/unit_type.h"

namespace quarn::pictures {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = QUARN_TEST_SOURCE_DIR;

// A roster that cannot be read is recorded as a failure without stopping the test, and the caller
// gets an empty list. A caller that needs unit types must therefore assert that the list is not
// empty, as the next test does.
std::vector<UnitType> packaged_roster() {
  std::string error;
  auto roster = read_roster(SOURCE / "data/roster.json", &error);
  EXPECT_TRUE(roster) << error;
  return roster.value_or(std::vector<UnitType>{});
}

TEST(PictureList, NamesACardPerRosterTypeABackgroundPerMapAndTimeAndTenArtworks) {
  const std::vector<UnitType> roster = packaged_roster();
  ASSERT_FALSE(roster.empty());
  const std::vector<std::string> paths = all_pictures(roster);
  // The set drops repeated paths, so equal sizes prove that no picture is listed twice.
  const std::set<std::string> named(paths.begin(), paths.end());
  EXPECT_EQ(named.size(), paths.size()) << "a picture is named twice";
  for (const UnitType& type : roster)
    EXPECT_TRUE(named.contains("assets/cards/" + type.id + ".jpg")) << type.id;
  for (const CityInfo& city : city_infos()) {
    for (const std::string_view time : TIME_PRESET_VALUES) {
      EXPECT_TRUE(named.contains("assets/menu_bg/" + std::string(city.id) + "_" + std::string(time) + ".jpg"))
          << city.id << " " << time;
    }
  }
  // Only the first and last artwork are looked up by name; those between them are held by the
  // total at the end.
  for (const char* artwork : {"assets/ui/loading/load_01.jpg", "assets/ui/loading/load_10.jpg"}) {
    EXPECT_TRUE(named.contains(artwork)) << artwork;
  }
  for (const char* faction : {"assets/ui/prematch/flag_fed.png", "assets/ui/prematch/flag_ptia.png",
                              "assets/ui/prematch/flag_tokyo.png"}) {
    EXPECT_TRUE(named.contains(faction)) << faction;
  }
  // The exact total catches extra paths, which the lookups above would let pass. The 6 takes in
  // the three flags; three more paths are counted here but not looked up.
  EXPECT_EQ(paths.size(),
            LOADING_COUNT + city_infos().size() * TIME_PRESET_VALUES.size() + roster.size() + 6);
}

TEST(PictureList, EveryPictureIsCommittedAndNoFixedLobbyBackgroundHidesThem) {
  for (const std::string& path : all_pictures(packaged_roster())) {
    // Paths are resolved against the source tree, not the build's data folder, because these
    // pictures are committed rather than generated.
    EXPECT_TRUE(fs::is_regular_file(SOURCE / path)) << path << " is missing: run scripts/make-pictures";
  }
  // The menu shows a fixed lobby background instead of every per-map one whenever it exists.
  EXPECT_FALSE(fs::exists(SOURCE / "assets/ui/lobby_bg.jpg"));
  EXPECT_FALSE(fs::exists(SOURCE / "assets/ui/lobby_bg.png"));
}

TEST(LoadingShots, ShowEveryCityAndEveryTimeOfDayFromTheirOwnLists) {
  ASSERT_EQ(loading_shots().size(), static_cast<std::size_t>(LOADING_COUNT));
  std::set<std::string_view> cities;
  std::set<std::string_view> times;
  for (const LoadingShot& shot : loading_shots()) {
    EXPECT_NE(find_city_info(shot.city), nullptr) << shot.city;
    EXPECT_NE(std::find(TIME_PRESET_VALUES.begin(), TIME_PRESET_VALUES.end(), shot.time),
              TIME_PRESET_VALUES.end())
        << shot.time;
    EXPECT_GT(shot.dist, 0.0);
    cities.insert(shot.city);
    times.insert(shot.time);
  }
  // The loop has checked each shot against the known cities and times, so distinct counts as large
  // as those lists mean that none is left out.
  EXPECT_EQ(cities.size(), city_infos().size());
  EXPECT_EQ(times.size(), TIME_PRESET_VALUES.size());
}

}  // namespace
}  // namespace quarn::pictures
