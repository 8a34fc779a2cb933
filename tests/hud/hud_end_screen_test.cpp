// The end screen: filled once, with the after-action sections its statistics call for.

#include "hud/hud_palette.h"
#include "hud_fixture.h"

namespace quarn {
namespace {

// Ends battles with chosen statistics and checks what the end screen makes of them. ArmsStats says
// which supporting arms exist and what each reports; end_with puts stubs with those numbers into a
// fresh battle, ends it and runs one frame. The table then compares the summary text, while the
// later tests look at the title, the detail, the pause and the buttons.
struct ArmsStats {
  bool support = true;
  bool ew = true;
  bool air = true;
  SupportTeamStats fire{};
  EwTeamStats jam{};
  AirStats flights{};
};

class HudEndScreen : public HudTest {
 protected:
  // Stand-in arms with these statistics, then the end of the battle and one frame.
  void end_with(const ArmsStats& s, bool win = true) {
    start();
    // The fixture gives the battle an arms factory, so all three are cleared first. A flag left
    // false then means no object at all, which differs from an object with zero statistics.
    game.support = nullptr;
    game.ew = nullptr;
    game.air = nullptr;
    if (s.support) {
      auto fire = std::make_unique<StubFireSupport>();
      fire->stats = s.fire;
      game.support = std::move(fire);
    }
    if (s.ew) {
      auto ew = std::make_unique<StubEw>();
      ew->stats = s.jam;
      game.ew = std::move(ew);
    }
    if (s.air) {
      auto air = std::make_unique<StubAir>();
      air->stats = s.flights;
      game.air = std::move(air);
    }
    // The table calls this once a row: each row gets a new battle, but all share the first row's
    // HUD.
    if (!hud) attach();
    game._end(win, win ? "攻方胜利 · 占领全部目标" : "攻方战败 · 时间耗尽");
    ui.step();
  }
};

TEST_F(HudEndScreen, TheSummaryHoldsTheSectionsItsStatisticsCallFor) {
  const std::string air_line =
      "空军：出击 1 · 返航 0 · 损失 0 · 命中/击落 0/0 · 空空 0 · 反辐射 0中/0失 · 防空 0 · 直升机火箭 0 次 · "
      "直升机补给 0 秒";
  struct Row {
    const char* what;
    ArmsStats s;
    std::string summary;
  };
  // Seconds are cut, not rounded: 0.6 reads 0, 12.9 reads 12 and 17.8 reads 17. In the full row
  // the losses are lost 1 + crash 1 = 2, and the air-to-air count is 2 from planes + 1 from
  // helicopters = 3. A blank line opens the summary and single breaks part its sections.
  const Row rows[] = {
      {"nothing used", {}, ""},
      {"one sortie", {.flights = {.sorties = 1}}, "\n\n" + air_line},
      {"half a second of jamming is not enough", {.jam = {.jam_seconds = 0.5}}, ""},
      {"jamming just over half a second",
       {.jam = {.jam_seconds = 0.6}},
       "\n\n电子战：干扰累计 0 秒 · 电子侦察 0 次"},
      {"one passive detection",
       {.jam = {.jam_seconds = 12.9, .esm_detections = 1}},
       "\n\n电子战：干扰累计 12 秒 · 电子侦察 1 次"},
      {"fire support without radar",
       {.fire = {.missions = 2, .rounds = 8, .hits = 3, .kills = 1, .intercepted = 1}},
       "\n\n火力支援：任务 2 · 射弹 8 · 命中 3 / 毁伤 1 · 拦截 1"},
      {"every section",
       {.fire = {.missions = 1, .rounds = 4, .cb_detections = 2},
        .jam = {.jam_seconds = 30.2, .esm_detections = 3},
        .flights = {.sorties = 3,
                    .lost = 1,
                    .crash = 1,
                    .returns = 1,
                    .aam_fired = 2,
                    .arm_hit = 1,
                    .arm_missed = 2,
                    .sam_fired = 5,
                    .heli_aam_fired = 1,
                    .heli_rockets = 4,
                    .heli_rearm_s = 17.8,
                    .hits = 6,
                    .kills = 2}},
       "\n\n火力支援：任务 1 · 射弹 4 · 命中 0 / 毁伤 0 · 拦截 0\n雷达：反炮兵定位 2 · 来袭告警 0"
       "\n电子战：干扰累计 30 秒 · 电子侦察 3 次"
       "\n空军：出击 3 · 返航 1 · 损失 2 · 命中/击落 6/2 · 空空 3 · 反辐射 1中/2失 · 防空 5 · 直升机火箭 4 "
       "次 · "
       "直升机补给 17 秒"},
      {"no fire-support object: no summary at all", {.support = false, .flights = {.sorties = 2}}, ""},
      {"no EW object: no EW section", {.ew = false, .flights = {.sorties = 1}}, "\n\n" + air_line},
  };
  for (const Row& row : rows) {
    end_with(row.s);
    // Asks for the text directly, so a row does not depend on the shared HUD's label being filled
    // again.
    EXPECT_EQ(hud->_support_after_action_text(), row.summary) << row.what;
  }
}

TEST_F(HudEndScreen, TheEndScreenIsFilledOnceAndNeverTouchedAgain) {
  end_with({.flights = {.sorties = 1}}, false);
  EXPECT_TRUE(hud->end_shown);
  EXPECT_TRUE(hud->end_overlay->visible());
  EXPECT_EQ(hud->end_title->text(), "战败");
  EXPECT_EQ(hud->end_title->color(), C_ENEMY);
  // rfind with position 0 can match only at the very start, so this tests a prefix and leaves the
  // rest of the air line open.
  EXPECT_EQ(hud->end_detail->text().rfind("攻方战败 · 时间耗尽\n\n空军：出击 1 · ", 0), 0u)
      << hud->end_detail->text();
  // The root's rating line replaces the detail and stays.
  hud->set_end_detail("战败 · 对局结束\n当前积分 1480（-20） · 总战绩 3 胜 4 负");
  // Half a second of frames gives the HUD the chance to write its own detail again, which it must
  // not take.
  ui.run_for(0.5);
  EXPECT_EQ(hud->end_detail->text(), "战败 · 对局结束\n当前积分 1480（-20） · 总战绩 3 胜 4 负");
  // A pause can no longer open.
  hud->open_pause_panel();
  EXPECT_FALSE(hud->pause_overlay->visible());
}

TEST_F(HudEndScreen, AWinReadsGreenAndOnlineTheFirstButtonStillRestarts) {
  end_with({}, true);
  EXPECT_EQ(hud->end_title->text(), "胜利");
  EXPECT_EQ(hud->end_title->color(), C_ALLY);
  EXPECT_EQ(hud->end_detail->text(), "攻方胜利 · 占领全部目标");
  hud->retitle_buttons("再来一局", "返回联机大厅");
  // Of the two titles just the second can be found on the screen, and a press on it asks the root
  // for a restart.
  EXPECT_FALSE(ui.shows("再来一局"));
  ui.run_for(0.4);  // the overlay's entrance is over
  ASSERT_TRUE(ui.click("返回联机大厅"));
  EXPECT_EQ(root.calls, std::vector<std::string>{"restart_battle"});
  EXPECT_EQ(sounds().back(), "play ui_ok 0.70");
}

}  // namespace
}  // namespace quarn
