// The player's air picture: which aircraft the minimap, the overlay and the air panel show.

#include "hud/air_visible.h"

#include <functional>

#include "hud_fixture.h"

namespace quarn {
namespace {

// A fire-support object whose radars reach a set range (what jamming would have left).
class RangedRadars : public StubFireSupport {
 public:
  // Ignores the unit, so a case sets the reach directly through the field below.
  double _radar_range(const Unit* /*unit*/) const override { return range; }
  double range = 3500.0;
};

// Used for both x and z, so distances in the cases are plain offsets along x.
constexpr double AT = 5000.0;

// A battle on the packaged roster without set-up: only the units and aircraft a case places.
class AirVisibleTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // A skip raised in the base set-up only returns from that function, so without this check the
    // rest would run on an unprepared game.
    if (IsSkipped()) return;
    auto air_arm = std::make_unique<StubAir>();
    // Taken before the move: the game owns the object, and this pointer lets cases edit its fleet.
    air = air_arm.get();
    game.air = std::move(air_arm);
  }
  Unit& put(std::string_view type_id, int team, double x = AT) {
    Unit* unit = game.spawn_unit(type_id, x, AT, team);
    EXPECT_NE(unit, nullptr) << type_id;
    return *unit;
  }
  // An enemy of team 0 at that distance east of the units.
  Aircraft enemy(double distance, double stealth = 1.0, int team = 1) const {
    // Only the default team makes this an enemy; the friendly cases pass team 0 or 2.
    Aircraft plane = aircraft("AIR9", team);
    plane.x = AT + distance;
    plane.z = AT;
    plane.stealth = stealth;
    return plane;
  }

  // Not owned, and valid only while the game keeps the stub as its air object.
  StubAir* air = nullptr;
};

// One sensor unit against one aircraft. The rows come in close pairs around a limit, so that both
// a range that is too long and one that is too short fail.
struct SensorCase {
  const char* what;
  const char* type_id;
  int team;
  std::function<void(Unit&)> arrange;
  double radar_range;  // of the fire-support object; 0 for none
  double distance;
  double stealth;
  bool seen;
};

TEST_F(AirVisibleTest, GroundSensorsByKindRangeAndStealth) {
  const auto deployed = [](Unit& unit) { unit.deployed = true; };
  const auto silent = [](Unit& unit) {
    unit.deployed = true;
    unit.radar_off = true;
  };
  const auto as_is = [](Unit&) {};
  // Radar reach is multiplied by the aircraft's stealth: 3500 * 0.55 = 1925, so 2000 m is unseen
  // and 1900 m seen. Jamming arrives through the range itself: 1750 * 1.0 falls short of 1800.
  // Recon differs, seeing 1150 m even at stealth 0.3.
  const SensorCase cases[] = {
      {"radar 3500 m, stealth 0.55 at 2000 m", "us_cbr", 0, deployed, 3500, 2000, 0.55, false},
      {"radar 3500 m, stealth 0.55 at 1900 m", "us_cbr", 0, deployed, 3500, 1900, 0.55, true},
      {"radar range as jamming left it", "us_cbr", 0, deployed, 1750, 1800, 1.0, false},
      {"radar without fire support: the type's vision", "us_cbr", 0, deployed, 0, 3400, 1.0, true},
      {"radar switched off", "us_cbr", 0, silent, 3500, 500, 1.0, false},
      {"radar setting up", "us_cbr", 0, as_is, 3500, 500, 1.0, false},
      {"an allied radar counts", "us_cbr", 2, deployed, 3500, 3000, 1.0, true},
      {"an enemy radar does not", "ru_cbr", 1, deployed, 3500, 500, 1.0, false},
      {"SAM in weapon range", "us_sam", 0, as_is, 0, 5900, 1.0, true},
      {"SAM, stealth shortens it", "us_sam", 0, as_is, 0, 5900, 0.8, false},
      {"SAM with its radar off", "us_sam", 0, silent, 0, 500, 1.0, false},
      {"infrared AA with its radar off", "us_aa", 0, silent, 0, 1700, 0.55, true},
      {"infrared AA, beyond range x stealth", "us_aa", 0, silent, 0, 1800, 0.55, false},
      {"radar AA with its radar off", "ru_aa", 2, silent, 0, 500, 1.0, false},
      {"recon 1200 m whatever the stealth", "ru_recon", 0, as_is, 0, 1150, 0.3, true},
      {"recon beyond its vision", "ru_recon", 0, as_is, 0, 1250, 1.0, false},
      {"helicopter vision", "us_heli", 0, as_is, 0, 1450, 0.55, true},
      {"drone vision", "us_drone", 0, as_is, 0, 2150, 0.55, true},
      {"infantry see no aircraft", "us_inf", 0, as_is, 0, 100, 1.0, false},
  };
  for (const SensorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves the row's unit as the only sensor, so an earlier unit cannot account for a sighting.
    game.units.clear();
    if (c.radar_range > 0) {
      auto radars = std::make_unique<RangedRadars>();
      radars->range = c.radar_range;
      game.support = std::move(radars);
    } else {
      // Without the object, radar cases fall back on the unit type's own vision.
      game.support = nullptr;
    }
    c.arrange(put(c.type_id, c.team));
    EXPECT_EQ(air_visible(&game, enemy(c.distance, c.stealth)), c.seen);
  }
}

TEST_F(AirVisibleTest, DeadSensorsSeeNothing) {
  // A living recon unit sees to 1150 m in the table above, so at 100 m only its death can explain
  // the result.
  put("ru_recon", 0).dead = true;
  EXPECT_FALSE(air_visible(&game, enemy(100)));
}

// No ground units are placed, so the spotter alone decides. Its reach lies between 3000 and 3300 m
// and is not cut by stealth 0.55. Team 2 differs from the ground case: an allied radar reports to
// the player, an allied aircraft does not.
TEST_F(AirVisibleTest, OnlyThePlayersOwnAircraftSpotWithinRangeWhateverTheStealth) {
  struct Case {
    const char* what;
    int team;
    double distance;
    bool seen;
  } const cases[] = {
      {"own aircraft at 3000 m", 0, 3000, true},
      {"own aircraft at 3300 m", 0, 3300, false},
      {"allied aircraft at 3000 m", 2, 3000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Aircraft spotter = aircraft("AIR1", c.team);
    spotter.x = AT;
    spotter.z = AT;
    air->fleet = {spotter};
    EXPECT_EQ(air_visible(&game, enemy(c.distance, 0.55)), c.seen);
  }
}

TEST_F(AirVisibleTest, FriendlyAircraftAreAlwaysSeenAndNothingWithoutTheAirObject) {
  // No sensors are placed and 50000 m is beyond the ranges used above, so the results from here
  // depend on team alone.
  EXPECT_FALSE(air_visible(&game, enemy(50000)));
  EXPECT_TRUE(air_visible(&game, enemy(50000, 1.0, 0)));
  EXPECT_TRUE(air_visible(&game, enemy(50000, 1.0, 2)));
  // Sides are judged from the player's team: 0 and 2 belong together, and switching to 1 turns
  // both into enemies.
  game.player_team = 1;
  EXPECT_TRUE(air_visible(&game, enemy(50000, 1.0, 1)));
  EXPECT_FALSE(air_visible(&game, enemy(50000, 1.0, 2))) << "the attackers' aircraft are a defender's enemies";
  // This destroys the stub. The missing air object is checked ahead of team, so even the player's
  // own aircraft is now unseen, and a null game gives false at distance 0.
  game.air = nullptr;
  EXPECT_FALSE(air_visible(&game, enemy(50000, 1.0, 1)));
  EXPECT_FALSE(air_visible(nullptr, enemy(0)));
}

}  // namespace
}  // namespace quarn
