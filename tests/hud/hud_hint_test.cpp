// The hint line: one message by a fixed priority, refreshed every frame.

#include "hud/hud_palette.h"
#include "hud_fixture.h"
#include "sim/pending_air.h"

namespace quarn {
namespace {

// Sets up rival claims on the HUD's hint line and checks which text and colour win, how long timed
// messages hold the line, and when the label fades. arrange() turns a Situation into game, HUD and
// root state, then a UI step lets the HUD rebuild the line before hint() reads it. Texts are
// compared whole, so a change of wording in the HUD has to be repeated here. The battle must exist
// before arrange() runs, because it writes straight into game and hud.
constexpr const char* THREAT = "导弹告警：我方航空器正被导弹锁定！（自动释放热焰弹/箔条规避）";
constexpr const char* SORTIE = "点击地图选择空军任务区域/目标（再点「空军」取消）";
constexpr const char* STRIKE = "点击地面选择空袭目标（再点「部署」可取消）";
constexpr const char* PLOTTED = "目标已标定：点「确认射击」/「重新选点」，或再点「支援」取消";
constexpr const char* UNPLOTTED = "点击目标地点：点中已发现敌军=有观察校射 · 再点「支援」取消";
constexpr const char* FORT = "点击部署区地面放置工事（再点「部署」可取消）";
constexpr const char* AIRCRAFT = "已选战机：点地图改任务区域/航点 · 自动攻击 · 「返航」撤离";
constexpr const char* BOX = "框选模式：单指拖出选框选中单位 · 再点「框选 开」切回平移";
constexpr const char* RESTING = "点选/移动 · 单指拖动平移 · 长按拖动或点「框选」框选 · 双指缩放/旋转/俯仰";

// What may compete for the line at once.
struct Situation {
  // Tested with >= 0, so -1 means no warning and team 0 is a real value. In the table teams 0 and
  // 2 raise the threat and team 1 does not.
  int warned_plane_team = -1;  // an aircraft of that team under missile warning
  int warned_heli_team = -1;   // a helicopter unit of that team under missile warning
  bool sortie = false;
  bool strike = false;
  bool fire = false;
  // Read only inside the fire branch of arrange(); without fire it changes nothing.
  bool plotted = false;
  bool fort = false;
  bool toast = false;
  bool notice = false;
  bool aircraft = false;
  bool box = false;
};

class HudHint : public HudTest {
 protected:
  // Adds claims but does not withdraw old ones: pending_air, pending_strike_type, pending_support
  // and pending_fort are only ever set here. A caller that arranges repeatedly needs a new battle
  // each time.
  void arrange(const Situation& s) {
    // Both timers go to zero before _toast() and _flash() below, so a message left from the
    // battle's start cannot take the line.
    game.toast_t = 0.0;
    hud->notice_t = 0.0;
    auto made = std::make_unique<StubAir>();
    // Taken before the move: game.air then owns the same heap object, so the reference stays good
    // while made becomes null.
    StubAir& air = *made;
    game.air = std::move(made);
    if (s.warned_plane_team >= 0) air.fleet.push_back(aircraft("AIR1", s.warned_plane_team, 1.0));
    if (s.aircraft) {
      air.fleet.push_back(aircraft("AIR2", 0));
      air.selected = "AIR2";
    }
    if (s.warned_heli_team >= 0) {
      const Unit* heli = game.spawn_unit(s.warned_heli_team == 1 ? "ru_heli" : "us_heli", 9000.0, 12000.0,
                                         s.warned_heli_team);
      ASSERT_NE(heli, nullptr);
      // heli is a pointer to const, so the warning timer is written through the lookup by nid.
      game._unit_by_nid(heli->nid)->air_rwr_t = 1.5;
    }
    if (s.sortie) game.pending_air = PendingAir{0, "us_a10", "cas"};
    if (s.strike) game.pending_strike_type = "us_a10";
    if (s.fire) {
      game.pending_support.emplace();
      game.pending_support->source_kind = "offmap";
      game.pending_support->source_id = "us_tube_bty";
      if (s.plotted) game.pending_support->plot.emplace();
    }
    if (s.fort) game.pending_fort = "mine";
    if (s.toast) game._toast("已下达部署：步兵班 (M4A1)");
    if (s.notice) hud->_flash("视角已归位");
    root.box = s.box;
  }
};

TEST_F(HudHint, TheFirstMatchingRowGivesTextAndColour) {
  struct Row {
    const char* what;
    Situation s;
    std::string text;
    Color color;
  };
  // Most rows drop the winner of an earlier one to expose the next in rank: sortie, strike and
  // fire give SORTIE, while strike, fire and fort give STRIKE. The initialisers must keep the
  // order in which Situation declares its fields.
  const Row rows[] = {
      {"everything at once",
       {.warned_plane_team = 0,
        .sortie = true,
        .strike = true,
        .fire = true,
        .fort = true,
        .toast = true,
        .notice = true,
        .aircraft = true,
        .box = true},
       THREAT,
       C_ENEMY},
      {"an allied aircraft warned", {.warned_plane_team = 2, .sortie = true}, THREAT, C_ENEMY},
      {"an allied helicopter warned", {.warned_heli_team = 2, .sortie = true}, THREAT, C_ENEMY},
      {"an enemy aircraft warned", {.warned_plane_team = 1, .sortie = true}, SORTIE, C_GOLD},
      {"an enemy helicopter warned", {.warned_heli_team = 1}, RESTING, C_DIM},
      {"sortie over strike", {.sortie = true, .strike = true, .fire = true}, SORTIE, C_GOLD},
      {"strike over fire", {.strike = true, .fire = true, .fort = true}, STRIKE, C_GOLD},
      {"plotted fire", {.fire = true, .plotted = true, .fort = true, .toast = true}, PLOTTED, C_GOLD},
      {"fire over a toast", {.fire = true, .toast = true}, UNPLOTTED, C_GOLD},
      {"fortification over a toast", {.fort = true, .toast = true}, FORT, C_GOLD},
      {"toast over notice", {.toast = true, .notice = true}, "已下达部署：步兵班 (M4A1)", C_GOLD},
      {"notice over a selected aircraft", {.notice = true, .aircraft = true}, "视角已归位", C_GOLD},
      {"selected aircraft over box mode", {.aircraft = true, .box = true}, AIRCRAFT, C_GOLD},
      {"box mode", {.box = true}, BOX, C_GOLD},
      {"nothing", {}, RESTING, C_DIM},
  };
  battle();
  for (const Row& row : rows) {
    // A start for each row, or the sortie of one row would still outrank the claims of the next.
    start();
    arrange(row.s);
    ui.step();
    EXPECT_EQ(hint(), row.text) << row.what;
    EXPECT_EQ(hud->hint_label->color(), row.color) << row.what;
  }
}

TEST_F(HudHint, AToastHiddenBehindAFireRequestShowsOnceTheRequestEndsIfStillRunning) {
  battle();
  game.start_fight();
  arrange({.fire = true, .toast = true});
  ui.step();
  EXPECT_EQ(hint(), UNPLOTTED);
  // No second toast is raised; the text expected next is the one arrange() raised behind the
  // request.
  game.cancel_pending_support();
  ui.step();
  EXPECT_EQ(hint(), "已下达部署：步兵班 (M4A1)");
  // The toast ages with battle time, the HUD's notice with frame time.
  for (int i = 0; i < 60; ++i) game.tick(0.05);
  // The 60 ticks of 0.05 s make 3 s of battle time, enough to outlast the toast.
  ui.step();
  EXPECT_EQ(hint(), RESTING);
  hud->_flash("视角已归位");
  // Together with the 0.2 s below this brackets the notice's life: still up after 2.5 s, gone
  // after 2.7 s.
  ui.run_for(2.5);
  EXPECT_EQ(hint(), "视角已归位");
  ui.run_for(0.2);
  EXPECT_EQ(hint(), RESTING);
}

TEST_F(HudHint, TheLineFadesInOnlyWhenItsTextChanges) {
  battle();
  // Lets any fade from the battle's start finish, so full opacity is the baseline for the change
  // below.
  ui.run_for(0.4);
  EXPECT_FLOAT_EQ(hud->hint_label->modulate().a, 1.0f);
  root.box = true;
  ui.step(2);
  EXPECT_LT(hud->hint_label->modulate().a, 1.0f);
  ui.run_for(0.3);
  EXPECT_FLOAT_EQ(hud->hint_label->modulate().a, 1.0f);
  // Box mode is still on, so each frame yields the same text; a refresh that restarted the fade
  // would pull the alpha below 1 here.
  ui.step(5);
  EXPECT_FLOAT_EQ(hud->hint_label->modulate().a, 1.0f) << "the same text again";
}

}  // namespace
}  // namespace quarn
