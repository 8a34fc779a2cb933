// The minimap: its fourteen layers in order, colours by absolute team and by relation, enemy jammers
// only while seen, objective outlines by the player's side, and taps and drags that focus the camera.

#include <fmt/format.h>

#include "hud_fixture.h"

namespace quarn {
namespace {

constexpr double MID = 10000.0;

// One drawing call as "kind colour", enough to tell the layers apart.
std::string signature(const DrawCommand& command) {
  const char* kinds[] = {"rect",    "style",   "line",     "arc",  "circle",
                         "polygon", "texture", "gradient", "text", "xform"};
  std::string text = kinds[static_cast<int>(command.kind)];
  if (command.kind == DrawKind::rect && !command.filled) text += "-outline";
  if (!command.colors.empty()) text += " " + colour_text(command.colors.front());
  return text;
}

// A battle on the packaged older map without set-up: only what a case places, with stand-in arms.
class MinimapTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    if (IsSkipped()) return;
    use_stub_arms();
    attach();
  }
  Unit& put(std::string_view type_id, int team, double x = MID, double z = MID) {
    Unit* unit = game.spawn_unit(type_id, x, z, team);
    EXPECT_NE(unit, nullptr) << type_id;
    return *unit;
  }
  RecordingCanvas drawn() {
    RecordingCanvas canvas;
    hud->_draw_minimap(canvas);
    return canvas;
  }
  std::vector<std::string> signatures() {
    std::vector<std::string> list;
    const RecordingCanvas canvas = drawn();
    for (const DrawCommand& command : canvas.commands()) list.push_back(signature(command));
    return list;
  }
  // The filled dots drawn at a minimap point, by colour.
  std::vector<std::string> dots_at(glm::vec2 at) {
    std::vector<std::string> list;
    const RecordingCanvas canvas = drawn();
    for (const DrawCommand* dot : canvas.of_kind(DrawKind::circle)) {
      if (glm::distance(dot->points[0], at) < 0.01f) list.push_back(colour_text(dot->colors[0]));
    }
    return list;
  }
  int arcs_drawn() {
    const RecordingCanvas canvas = drawn();
    return static_cast<int>(canvas.of_kind(DrawKind::arc).size());
  }
};

TEST_F(MinimapTest, DrawsItsLayersInOrder) {
  Objective held;
  held.x = 5000;
  held.z = 5000;
  held.r = 600;
  held.owner = 0;
  game.objectives = {held};
  game.smoke_clouds = {{MID, MID, 380, 10, 18}};
  stub_support->illum = {{MID, MID, 420, 20, 22}};
  Unit& jammer = put("us_ew", 0, 4000, 4000);
  stub_ew->emitters = {{&jammer, 0, 4000, 4000, "comm", 1800, 1}};
  stub_support->contacts = {cb_contact(6000, 6000)};
  stub_ew->intel = {intel_contact(7000, 7000, 9)};
  stub_support->warnings = {radar_warning(8000, 8000, 30)};
  Unit& heli = put("us_heli", 0, 9000, 9000);
  heli.air_rwr_t = 1.0;
  Aircraft own = aircraft("AIR1", 0, 1.0);
  own.x = 12000;
  own.z = 12000;
  stub_air->fleet = {own};
  stub_air->selected = "AIR1";

  const std::vector<std::string> expected = {
      "rect 0b0d0c@1.00",          // background
      "texture ffffff@0.88",       // map image
      "line 66ff88@1.00",          // objective held by the player's side
      "circle bfc2c7@0.35",        // smoke
      "arc fff2c7@0.65",           // illumination
      "arc b366ff@0.62",           // jammer in its mode's colour
      "circle ff9e40@0.95",        // counter-battery contact
      "circle 59d9ff@0.95",        // intelligence contact
      "arc ff5a5a@1.00",           // incoming-fire warning
      "circle 3a86e0@1.00",        // the jammer vehicle
      "circle 3a86e0@1.00",        // the helicopter
      "arc ff5a5a@1.00",           // the helicopter's missile warning
      "circle 3a86e0@1.00",        // own aircraft
      "arc c9a227@1.00",           // selected
      "arc ff5a5a@1.00",           // under missile warning
      "arc c9a227@1.00",           // camera target
      "rect-outline b08d2a@1.00",  // border
  };
  ASSERT_TRUE(hud->minimap_tex) << "the older map's picture loads";
  EXPECT_EQ(signatures(), expected);
}

TEST_F(MinimapTest, ArmsMissingLeaveTheirLayersOut) {
  game.support = nullptr;
  game.ew = nullptr;
  game.air = nullptr;
  put("us_tank", 0);
  EXPECT_EQ(signatures(),
            (std::vector<std::string>{"rect 0b0d0c@1.00", "texture ffffff@0.88", "circle 3a86e0@1.00",
                                      "arc c9a227@1.00", "rect-outline b08d2a@1.00"}));
}

TEST_F(MinimapTest, UnitsByAbsoluteTeamAircraftByRelation) {
  struct Case {
    int player;
    int unit_team;
    int plane_team;
    const char* unit_colour;
    const char* plane_colour;
  };
  const Case cases[] = {
      {0, 0, 0, "3a86e0@1.00", "3a86e0@1.00"},
      {0, 2, 2, "e0b432@1.00", "e0b432@1.00"},
      {1, 1, 1, "e04a32@1.00", "3a86e0@1.00"},  // a defender's own aircraft show blue
      {1, 1, 0, "e04a32@1.00", "e04a32@1.00"},  // and an enemy one it sees red
  };
  const double s = 170.0 / game.map_data->size_m;
  for (const Case& c : cases) {
    game.units.clear();
    game.player_team = c.player;
    game.local_team = c.player;
    // A radar of the defender's that sees the enemy aircraft 500 m off.
    Unit& unit = put(c.player == 1 && c.plane_team == 0 ? "ru_cbr" : "us_tank", c.unit_team, 4000, 4000);
    unit.deployed = true;
    Aircraft plane = aircraft("AIR1", c.plane_team);
    plane.x = unit.x + 500;
    plane.z = unit.z;
    stub_air->fleet = {plane};
    SCOPED_TRACE(fmt::format("player {} unit {} plane {}", c.player, c.unit_team, c.plane_team));
    EXPECT_EQ(dots_at({static_cast<float>(unit.x * s), static_cast<float>(unit.z * s)}),
              std::vector<std::string>{c.unit_colour});
    EXPECT_EQ(dots_at({static_cast<float>(plane.x * s), static_cast<float>(plane.z * s)}),
              std::vector<std::string>{c.plane_colour});
  }
}

TEST_F(MinimapTest, EnemyJammersOnlyWhileSpottedOrRevealed) {
  struct Case {
    const char* what;
    int team;
    bool spotted;
    double revealed;
    bool drawn;
  };
  const Case cases[] = {
      {"hidden enemy", 1, false, 0.0, false},
      {"spotted enemy", 1, true, 0.0, true},
      {"revealed enemy", 1, false, 0.06, true},
      {"reveal nearly over", 1, false, 0.05, false},
      {"own", 0, false, 0.0, true},
      {"allied", 2, false, 0.0, true},
  };
  for (const Case& c : cases) {
    game.units.clear();
    Unit& jammer = put(c.team == 1 ? "ru_ew" : "us_ew", c.team);
    jammer.spotted = c.spotted;
    jammer.revealed = c.revealed;
    stub_ew->emitters = {{&jammer, c.team, MID, MID, "comm", 1800, 1}};
    // Only the camera target's ring besides the jammer's.
    EXPECT_EQ(arcs_drawn(), c.drawn ? 2 : 1) << c.what;
  }
  stub_ew->emitters.front().unit = nullptr;
  EXPECT_EQ(arcs_drawn(), 1) << "an emitter whose unit is gone";
}

TEST_F(MinimapTest, ObjectivesOutlinedByThePlayersSide) {
  struct Case {
    int player;
    int owner;
    const char* colour;
  };
  const Case cases[] = {{0, 0, "66ff88@1.00"},
                        {2, 0, "66ff88@1.00"},
                        {1, 0, "ff5a5a@1.00"},
                        {1, 1, "66ff88@1.00"},
                        {0, 1, "ff5a5a@1.00"}};
  Objective objective;
  objective.x = 6000;
  objective.z = 6000;
  objective.r = 500;
  for (const Case& c : cases) {
    game.player_team = c.player;
    objective.owner = c.owner;
    game.objectives = {objective};
    const RecordingCanvas canvas = drawn();
    const auto lines = canvas.of_kind(DrawKind::polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(colour_text(lines[0]->colors[0]), c.colour) << "player " << c.player << " owner " << c.owner;
    EXPECT_EQ(lines[0]->points.size(), 5u) << "a closed square";
    EXPECT_NEAR(lines[0]->points[0].x, 5500 * 170.0 / game.map_data->size_m, 1e-3);
  }
}

// Window points of the minimap: its top-left corner is 12 px in from the bottom right of 1280 x 720.
glm::vec2 minimap_window_point(glm::vec2 fraction) {
  return glm::vec2(1280.0f - 12.0f - 170.0f, 720.0f - 12.0f - 170.0f) + 170.0f * fraction;
}

TEST_F(MinimapTest, TapsAndDragsFocusTheCameraInsideTheMap) {
  const double size = game.map_data->size_m;
  ui.click_at(minimap_window_point({0.5f, 0.5f}));
  ui.touch(0, minimap_window_point({0.0f, 0.0f}), true);
  ui.tree.handle_input(InputEvent{TouchDragEvent{0, minimap_window_point({0.25f, 0.75f}), {1.0f, 1.0f}}});
  ui.touch(0, minimap_window_point({0.25f, 0.75f}), false);
  ui.mouse(minimap_window_point({0.999f, 0.1f}), true);
  ui.tree.handle_input(
      InputEvent{MouseMotionEvent{minimap_window_point({0.6f, 0.1f}), {-1.0f, 0.0f}, true, false}});
  ui.mouse(minimap_window_point({0.6f, 0.1f}), false);
  ui.tree.handle_input(
      InputEvent{MouseMotionEvent{minimap_window_point({0.7f, 0.7f}), {1.0f, 1.0f}, false, false}});
  const auto focus = [](double x, double z) { return fmt::format("set_camera_focus {:.1f} {:.1f}", x, z); };
  EXPECT_EQ(root.calls, (std::vector<std::string>{
                            focus(size / 2, size / 2),
                            focus(50, 50),  // a corner: 50 m inside
                            focus(size / 4, size * 3 / 4),
                            focus(size - 50, size / 10),
                            focus(size * 0.6, size / 10),
                        }));
  EXPECT_TRUE(ui.field->presses.empty()) << "the minimap keeps its presses from the battlefield";
}

TEST_F(MinimapTest, WithoutARootNothingMoves) {
  hud->main_node = nullptr;
  ui.click_at(minimap_window_point({0.5f, 0.5f}));
  EXPECT_TRUE(root.calls.empty());
  EXPECT_EQ(arcs_drawn(), 0) << "no camera target without a root";
}

}  // namespace
}  // namespace quarn
