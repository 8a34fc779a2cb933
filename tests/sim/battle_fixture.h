#pragma once

#include <string>

#include <gtest/gtest.h>

#include "cover_fixture.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "temp_user_dir.h"

namespace quarn {

// A battle on the legacy map with the small test roster, no grids and no outside services.
class BattleFixture : public TempUserDirTest {
 protected:
  void SetUp() override {
    TempUserDirTest::SetUp();
    std::string error;
    auto roster = read_roster(std::string(QUARN_TEST_FIXTURES) + "/battle/roster.json", &error);
    ASSERT_TRUE(roster) << error;
    map.map_id = "legacy";
    map.is_legacy = true;
    map.roster = std::move(*roster);
    map.roster_by_id = index_roster(map.roster);
    game.map_data = &map;
    game.real_time_s = [this] { return now; };
  }

  // Puts the battle on a 480 m map with grids over the given blocks.
  void use_grid(const std::vector<testing_grids::Box>& boxes) {
    grid = testing_grids::city_grid(boxes);
    grid.compute_main_component();
    map.size_m = 480;
    game.cover = &grid;
  }

  void drop_from_roster(const std::string& id) {
    std::erase_if(map.roster, [&](const UnitType& type) { return type.id == id; });
    map.roster_by_id = index_roster(map.roster);
  }

  // A deck holding one card per (id, copies) pair, filed under its type's category.
  Deck deck_of(std::initializer_list<std::pair<const char*, int>> cards) const {
    Deck deck;
    for (const auto& [id, n] : cards) {
      const UnitType* type = map.unit_type(id);
      DeckCard card;
      card.id = id;
      card.n = n;
      deck.lists[type ? type->category() : "veh"].push_back(card);
    }
    return deck;
  }

  Unit& unit_of(int nid) {
    Unit* unit = game._unit_by_nid(nid);
    EXPECT_NE(unit, nullptr);
    return *unit;
  }

  MapData map;
  CoverGrid grid;
  Game game;
  double now = 100.0;
};

}  // namespace quarn
