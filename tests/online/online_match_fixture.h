#pragma once

#include <memory>
#include <string>

#include "online_ui_fixture.h"
#include "sim/map_data.h"

namespace quarn::testing_online {

// The packaged legacy map's roster, which checks the uploaded decks; loaded once.
inline const MapData& roster_map() {
  static const std::unique_ptr<MapData> map = [] {
    auto loaded = std::make_unique<MapData>();
    EXPECT_TRUE(loaded->load_all("legacy")) << "no packaged legacy map";
    return loaded;
  }();
  return *map;
}

// Overlays of signed-in players of a server whose queue fills and whose draft turns end quickly.
class OnlineMatchTest : public OnlineUiTest {
 protected:
  OnlineMatchTest() {
    testing_net::MatchRules rules;
    rules.fill_seconds = 0.8;
    rules.pick_seconds = 1.5;
    rules.seed = 7;
    server_.set_match_rules(rules);
  }

  // A signed-in player's overlay, opened with the action and its lobby entry's requests answered.
  OnlineUi& player(const std::string& name, std::string_view action = "") {
    Net& net = logged_in(name);
    OnlineUi& ui = overlay(net);
    ui.map_data = &roster_map();
    ui.open(action);
    settle();
    return ui;
  }
  // Steps until the server has seen no new request for a while: the lobby entry's requests are done.
  void settle() {
    std::size_t seen = server_.request_log().size();
    for (int quiet = 0; quiet < 8;) {
      step_frames(1, 0.02);
      const std::size_t now = server_.request_log().size();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
    }
  }
  ::testing::AssertionResult reaches(OnlineUi& ui, OverlayMode mode) {
    if (step_until([&] { return ui.mode == mode; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mode " << static_cast<int>(ui.mode) << ", not " << static_cast<int>(mode);
  }
  static std::vector<Button*> enabled(OnlineUi& ui, std::string_view prefix) {
    return all_of<Button>(ui, [&](Button& b) { return b.text().rfind(prefix, 0) == 0 && !b.disabled(); });
  }
};

}  // namespace quarn::testing_online
