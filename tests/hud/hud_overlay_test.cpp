// The drawing over the battlefield through a real camera placed over a battle: culling, range rings and
// their labels per selection, rings partly behind the camera, move-mark fade, missiles, the fire plot,
// countermeasures of unseen helicopters, and tracers and blasts only without an effects object.

#include <fmt/format.h>

#include "hud_fixture.h"
#include "platform/render/camera3d.h"

namespace quarn {
namespace {

// Places units, shots and plots around one ground point, aims a real camera at it, and judges the
// overlay by the commands that hud->_draw_overlay() leaves on a recording canvas. Shapes are told
// apart by geometry: filled 22 x 20 boxes are unit markers, closed lines of 37, 29 or 33 points
// are range rings, supply circles and blast circles, and a 2.6 px stroke is a missile. The
// counting helpers draw afresh on every call, so state must be arranged before they are called and
// may be changed between two calls.
constexpr double PX = 10000.0;
constexpr double PZ = 10000.0;

// A battle on the older map without set-up, stand-in arms, and the battle camera over a ground point.
class OverlayTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // A skip in the base SetUp() returns only from that function, so it has to be checked again
    // before the battle is touched.
    if (IsSkipped()) return;
    use_stub_arms();
    attach();
    hud->camera = &camera;
    high_view();
  }

 public:
  // Open to the case tables, which arrange a battle through the fixture.
  double ground() const { return map.gy(PX, PZ); }
  // High above and south of the point: every ring up to 4200 m lies in front.
  void high_view() { camera.look_at_from({PX, ground() + 6000.0, PZ + 3000.0}, {PX, ground(), PZ}); }
  // Low and close: the far side of a long ring lies behind the camera.
  void low_view() { camera.look_at_from({PX, ground() + 300.0, PZ + 500.0}, {PX, ground(), PZ}); }
  // Projects with the same camera and the 1280 x 720 window, so position checks compare the
  // overlay's world-space arithmetic, not the projection itself.
  glm::vec2 screen_of(glm::dvec3 world) const {
    return camera.unproject_position(glm::vec3(world), {1280.0f, 720.0f});
  }

  // dx and dz are offsets in metres from the point the camera looks at. An enemy put here starts
  // unspotted, which the visibility cases rely on.
  Unit& put(std::string_view type_id, int team, double dx = 0.0, double dz = 0.0) {
    Unit* unit = game.spawn_unit(type_id, PX + dx, PZ + dz, team);
    EXPECT_NE(unit, nullptr) << type_id;
    return *unit;
  }
  RecordingCanvas drawn() {
    RecordingCanvas canvas;
    hud->_draw_overlay(canvas);
    return canvas;
  }
  // Unit marker boxes and ground rings (closed lines of 37 points) drawn.
  int markers() {
    int n = 0;
    // Kept in a named local because of_kind() hands out pointers to the canvas's commands; a
    // temporary would be gone before the loop body ran.
    const RecordingCanvas canvas = drawn();
    // The size is compared exactly and outlines are left out, so a marker counts once. A new
    // marker size in the HUD must be matched here.
    for (const DrawCommand* rect : canvas.of_kind(DrawKind::rect))
      n += rect->filled && rect->rect.size == glm::vec2(22, 20);
    return n;
  }
  // A closed ring repeats its first point, so 37 points are 36 segments.
  int rings(std::size_t points = 37) {
    int n = 0;
    const RecordingCanvas canvas = drawn();
    for (const DrawCommand* line : canvas.of_kind(DrawKind::polyline)) n += line->points.size() == points;
    return n;
  }
  std::vector<std::string> texts() { return drawn().texts(); }

  Camera3D camera;
  RecordingEffects effects{log};
};

TEST_F(OverlayTest, NothingWithoutTheCameraOrTheMapData) {
  put("us_tank", 0);
  // Shows that the overlay does draw this tank, so the empty results below come from the missing
  // pointers.
  EXPECT_EQ(markers(), 1);
  hud->camera = nullptr;
  EXPECT_TRUE(drawn().commands().empty());
  // Put back so that the next check depends on the map data alone.
  hud->camera = &camera;
  hud->map_data = nullptr;
  EXPECT_TRUE(drawn().commands().empty());
}

TEST_F(OverlayTest, UnitMarkersCulledBehindTheCameraAndOffScreen) {
  low_view();
  put("us_tank", 0);
  put("us_tank", 0, 0.0, 2000.0);  // behind the camera
  put("us_tank", 0, 6000.0, 0.0);  // far off to the right
  EXPECT_EQ(markers(), 1);
  // Just off the right edge: drawn within 60 px of the screen, not beyond.
  const auto at_screen_x = [&](float x) {
    // Bisects for the offset east of the point whose ground position projects to column x. It
    // relies on the screen column growing with the offset and on the answer lying within 3000 m;
    // 60 halvings narrow that span beyond the precision of a double.
    double low = 0.0;
    double high = 3000.0;
    for (int i = 0; i < 60; ++i) {
      const double mid = (low + high) / 2.0;
      (screen_of({PX + mid, ground(), PZ}).x < x ? low : high) = mid;
    }
    return low;
  };
  game.units.clear();
  Unit& near_edge = put("us_inf", 0);
  near_edge.x = PX + at_screen_x(1320.0f);
  near_edge.z = PZ;
  // Markers are anchored 0.55 * 1.8 * unit_scale above the unit. Lowering it by that much puts the
  // anchor at the height at_screen_x() projected, otherwise perspective would shift its column.
  near_edge.y = ground() - 0.55 * 1.8 * game.unit_scale;  // its anchor on the ground
  EXPECT_EQ(markers(), 1) << "40 px off screen";
  near_edge.x = PX + at_screen_x(1360.0f);
  EXPECT_EQ(markers(), 0) << "80 px off screen";
}

TEST_F(OverlayTest, MarkersShowOnlyUnitsThePlayerSees) {
  put("us_tank", 0);
  Unit& hidden = put("ru_tank", 1, 200.0);
  EXPECT_EQ(markers(), 1);
  hidden.spotted = true;
  EXPECT_EQ(markers(), 2);
}

// One selection and the ring labels it should give, in drawing order. The number of labels is also
// the number of rings expected.
struct RingCase {
  const char* what;
  std::function<void(OverlayTest&)> arrange;
  std::vector<std::string> labels;
};

TEST_F(OverlayTest, RingsAndLabelsPerSelection) {
  // Returns the same unit, so a case can select it and set a further field in one expression.
  const auto select = [](Unit& unit) -> Unit& {
    unit.selected = true;
    return unit;
  };
  const std::vector<RingCase> cases = {
      {"a jammed radar",
       [&](OverlayTest& t) {
         select(t.put("us_cbr", 0)).deployed = true;
         t.stub_support->radar_range = 3000.0;
       },
       {"雷达覆盖·受扰 3000m"}},
      {"a radar barely jammed",
       [&](OverlayTest& t) {
         // Brackets the jammed label: a range of 3000 m gets it and 3400 m does not, both below
         // the 3500 m set before each case.
         select(t.put("us_cbr", 0)).deployed = true;
         t.stub_support->radar_range = 3400.0;
       },
       {"雷达覆盖 3400m"}},
      {"a silent radar",
       [&](OverlayTest& t) { select(t.put("us_cbr", 0)).radar_off = true; },
       {"雷达关机 3500m"}},
      {"a silent EW vehicle",
       [&](OverlayTest& t) { select(t.put("us_ew", 0)).ew_mode = "off"; },
       {"电子侦察 3000m", "干扰范围 1800m"}},
      {"a jamming EW vehicle",
       [&](OverlayTest& t) {
         // Selected and emitting at once, yet two rings are expected in all: the emitter's ring
         // takes the place of the plain jamming range and is not added to it.
         Unit& jammer = select(t.put("us_ew", 0));
         jammer.emitting = true;
         t.stub_ew->emitters = {{&jammer, 0, jammer.x, jammer.z, "comm", 1800, 1}};
       },
       {"电子侦察 3000m", "通信干扰 1800m"}},
      {"a gun", [&](OverlayTest& t) { select(t.put("us_arty", 0)); }, {"射程 9000m"}},
      {"ten tanks",
       [&](OverlayTest& t) {
         // Ten are selected but eight labels are expected, which pins the cap on range rings.
         for (int i = 0; i < 10; ++i) select(t.put("us_tank", 0, 30.0 * i));
       },
       std::vector<std::string>(8, "射程 1900m")},
      {"an allied tank", [&](OverlayTest& t) { select(t.put("us_tank", 2)); }, {}},
      {"a hidden enemy jammer",
       [&](OverlayTest& t) {
         Unit& jammer = t.put("ru_ew", 1, 500.0);
         t.stub_ew->emitters = {{&jammer, 1, jammer.x, jammer.z, "comm", 1800, 1}};
       },
       {}},
      {"a revealed enemy jammer",
       [&](OverlayTest& t) {
         Unit& jammer = t.put("ru_ew", 1, 500.0);
         jammer.revealed = 2.0;
         // The radius differs from the 1800 m used above, so the label shows that the range is
         // read from the emitter entry.
         t.stub_ew->emitters = {{&jammer, 1, jammer.x, jammer.z, "comm", 1500, 1}};
       },
       {"通信干扰 1500m"}},
  };
  for (const RingCase& c : cases) {
    game.units.clear();
    // Emitters point at units, so they are cleared along with them. The radar range is reset below
    // because the radar cases change it.
    stub_ew->emitters.clear();
    stub_support->radar_range = 3500.0;
    c.arrange(*this);
    std::vector<std::string> labels;
    for (const std::string& text : texts()) {
      // Keeps ring labels such as "射程 1900m", which end in m and contain a space, and drops other
      // text on the overlay.
      if (text.ends_with("m") && text.find(' ') != std::string::npos) labels.push_back(text);
    }
    EXPECT_EQ(labels, c.labels) << c.what;
    EXPECT_EQ(rings(), static_cast<int>(c.labels.size())) << c.what;
  }
}

TEST_F(OverlayTest, RingColoursTellJammedAndSilentRadarsApart) {
  Unit& radar = put("us_cbr", 0);
  radar.selected = true;
  radar.deployed = true;
  const auto colour = [&] {
    const RecordingCanvas canvas = drawn();
    for (const DrawCommand* line : canvas.of_kind(DrawKind::polyline)) {
      if (line->points.size() == 37) return colour_text(line->colors[0]);
    }
    return std::string("none");
  };
  EXPECT_EQ(colour(), "8cd9ff@0.45");
  stub_support->radar_range = 3000.0;
  EXPECT_EQ(colour(), "ff7359@0.50");
  // The range is still 3000 m, so this also shows that a switched-off radar's grey wins over the
  // jammed colour.
  radar.radar_off = true;
  EXPECT_EQ(colour(), "999999@0.30");
}

TEST_F(OverlayTest, NoRingsWithoutARoot) {
  put("us_tank", 0).selected = true;
  hud->main_node = nullptr;
  EXPECT_EQ(rings(), 0);
  EXPECT_EQ(markers(), 1);
}

TEST_F(OverlayTest, ARingPartlyBehindTheCameraIsLeftOutButKeepsItsLabel) {
  // The camera stands 500 m south of the tank, so a ring of 1900 m runs well past it.
  low_view();
  put("us_tank", 0).selected = true;
  EXPECT_EQ(rings(), 0);
  // Held in one vector, since the begin and end given to std::find must belong to the same
  // container.
  const std::vector<std::string> shown = texts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "射程 1900m"), shown.end());
}

TEST_F(OverlayTest, SupplyCirclesForASelectedGunOrHelicopter) {
  stub_support->supply = {{PX + 300.0, PZ, 450.0}};
  put("us_tank", 0).selected = true;
  EXPECT_EQ(rings(29), 0);
  // The tank stays selected, so the circle that appears is due to the helicopter.
  put("us_heli", 0, 100.0).selected = true;
  EXPECT_EQ(rings(29), 1);
  const std::vector<std::string> shown = texts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "弹药补给点 450m"), shown.end());
}

TEST_F(OverlayTest, MoveMarksFadeOverTheirLastSixTenths) {
  struct Case {
    double life;
    float alpha;
  };
  // Alpha is the remaining life over 0.6, capped at 1: 0.3 gives 0.5 and 2.0 gives 1. The mark's
  // last value stays 2.0 throughout, so the fade does not scale with it. At zero life the arc is
  // still drawn, fully transparent.
  for (const Case c : {Case{2.0, 1.0f}, Case{0.6, 1.0f}, Case{0.3, 0.5f}, Case{0.0, 0.0f}}) {
    game.move_marks = {{PX, PZ, c.life, 2.0}};
    const RecordingCanvas canvas = drawn();
    const auto arcs = canvas.of_kind(DrawKind::arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->colors[0].a, c.alpha, 1e-6) << c.life;
    EXPECT_EQ(canvas.of_kind(DrawKind::polyline).size(), 2u) << "the cross's two strokes";
  }
}

TEST_F(OverlayTest, MissilesRunFromTailToHeadTowardTheirTarget) {
  Aircraft target = aircraft("AIR1", 0);
  target.x = PX;
  target.y = ground() + 400.0;
  target.z = PZ;
  stub_air->fleet = {target};
  AirMissile missile;
  missile.kind = "sam";
  missile.target_kind = "air";
  missile.target_id = "AIR1";
  missile.x = PX - 800.0;
  missile.z = PZ;
  missile.y0 = ground() + 10.0;
  missile.t = 1.0;
  missile.T = 2.0;
  stub_air->flying = {missile};
  const glm::dvec3 start{missile.x, missile.y0, missile.z};
  const glm::dvec3 end{target.x, target.y, target.z};
  // Finds the missile by its stroke width and returns a copy, because the canvas ends with the
  // call.
  const auto line = [&]() -> std::optional<DrawCommand> {
    const RecordingCanvas canvas = drawn();
    for (const DrawCommand* stroke : canvas.of_kind(DrawKind::polyline)) {
      if (stroke->width == 2.6f) return *stroke;
    }
    return std::nullopt;
  };
  const auto trail = line();
  ASSERT_TRUE(trail);
  EXPECT_EQ(colour_text(trail->colors[0]), "ffb24a@0.85");
  // With t = 1 of T = 2 the head is at 0.5 of the straight path to the target, and the tail trails
  // it by 0.18, at 0.32.
  const glm::vec2 tail = screen_of(start + (end - start) * 0.32);
  const glm::vec2 head = screen_of(start + (end - start) * 0.5);
  EXPECT_NEAR(glm::distance(trail->points.front(), tail), 0.0f, 0.5f);
  EXPECT_NEAR(glm::distance(trail->points.back(), head), 0.0f, 0.5f);

  stub_air->flying[0].kind = "arm";
  // The head is now at 0.05, and 0.05 - 0.18 would lie before the launch point, so the tail is
  // held at 0.
  stub_air->flying[0].t = 0.1;  // the tail stays at the start
  const auto early = line();
  ASSERT_TRUE(early);
  EXPECT_EQ(colour_text(early->colors[0]), "ff7a3a@0.85");
  EXPECT_NEAR(glm::distance(early->points.front(), screen_of(start)), 0.0f, 0.5f);

  stub_air->flying[0].target_id = "AIR404";
  EXPECT_FALSE(line()) << "no target, no missile";
}

TEST_F(OverlayTest, TheFirePlotsLabelAndBlastCircle) {
  struct Case {
    bool danger;
    double radius;
    std::vector<std::string> labels;
    int circles;
  };
  // An ETA of 12.2 is rounded up to 13. The friendly distance of 86.6 shows as 87, and only when
  // danger_close is set. A radius of 0.5 m drops the circle but keeps the label.
  const Case cases[] = {
      {false, 150.0, {"目标标定 · ETA 13s"}, 1},
      {true, 150.0, {"危险距离 · ETA 13s", "最近友军 87m"}, 1},
      {false, 0.5, {"目标标定 · ETA 13s"}, 0},
  };
  for (const Case& c : cases) {
    PendingSupport pending;
    pending.source_kind = "offmap";
    SupportPlot plot;
    plot.x = PX;
    plot.z = PZ;
    plot.preview.eta = 12.2;
    plot.preview.radius = c.radius;
    plot.preview.danger_close = c.danger;
    plot.preview.friendly_dist = 86.6;
    pending.plot = plot;
    game.pending_support = pending;
    // No units are placed, so the plot's labels must be the only text on the overlay.
    EXPECT_EQ(texts(), c.labels);
    EXPECT_EQ(rings(33), c.circles);
  }
}

TEST_F(OverlayTest, AnUnseenEnemyHelicoptersCountermeasuresShow) {
  // Left unspotted on purpose: flares and warning are expected although no marker is.
  Unit& heli = put("ru_heli", 1);
  heli.air_flare_t = 1.0;
  heli.air_rwr_t = 1.0;
  const RecordingCanvas canvas = drawn();
  int flares = 0;
  for (const DrawCommand* dot : canvas.of_kind(DrawKind::circle))
    flares += colour_text(dot->colors[0]) == "ffb840@0.90";
  EXPECT_EQ(flares, 4);
  EXPECT_EQ(canvas.texts(), std::vector<std::string>{"导弹告警! 自动释放干扰弹"});
  EXPECT_EQ(markers(), 0) << "the helicopter itself stays unseen";
}

TEST_F(OverlayTest, TracersAndBlastsOnlyWithoutAnEffectsObject) {
  const double y = ground() + 20.0;
  // 0.2 s left of 0.4 s gives the alpha of 0.5 checked below.
  game.tracers = {{{PX, y, PZ}, {PX + 200.0, y, PZ}, 0.2, 0.4, {1.0, 0.8, 0.3}}};
  game.booms = {{{PX, y, PZ}, 0.5, 1.0}};
  Shell shell;
  shell.from = {PX - 500.0, y, PZ};
  // The target is a ground point of x and z only; its height is given separately in y1.
  shell.to = {PX, PZ};
  shell.y1 = ground();
  shell.age = 1.0;
  shell.T = 2.0;
  shell.apex = 100.0;
  game.shells = {shell};
  const RecordingCanvas plain = drawn();
  EXPECT_EQ(plain.of_kind(DrawKind::polyline).size(), 1u) << "the tracer";
  EXPECT_EQ(plain.of_kind(DrawKind::circle).size(), 4u) << "the shell's two discs and the blast's two";
  EXPECT_NEAR(plain.of_kind(DrawKind::polyline)[0]->colors[0].a, 0.5f, 1e-6);
  game.vfx = &effects;
  const RecordingCanvas with_effects = drawn();
  EXPECT_TRUE(with_effects.of_kind(DrawKind::polyline).empty());
  // The blast's two discs go and the shell's two remain.
  EXPECT_EQ(with_effects.of_kind(DrawKind::circle).size(), 2u) << "shells stay the overlay's";
  // effects belongs to this fixture and is destroyed before the base fixture's game, so the
  // pointer is cleared first.
  game.vfx = nullptr;
}

}  // namespace
}  // namespace quarn
