// The information panel's lines and the top row, as the poll leaves them.

#include "hud/hud_palette.h"
#include "hud_fixture.h"
#include "sim/online_match_config.h"

namespace quarn {
namespace {

// The visible top-row buttons, left to right.
std::string top_row(const Hud& hud) {
  // Joins the captions in the fixed order of the list below. One string therefore checks
  // visibility, wording and order, and a button under a hidden parent counts as hidden.
  std::string text;
  for (Button* button :
       {hud.box_btn, hud.share_btn, hud.start_btn, hud.deploy_btn, hud.support_btn, hud.air_btn}) {
    if (!button->is_visible_in_tree()) continue;
    if (!text.empty()) text += " | ";
    text += button->text();
  }
  return text;
}

// A minimal online match for the row test: two seats, with the local player in seat 0.
OnlineMatchConfig loopback_match() {
  OnlineMatchConfig cfg;
  cfg.match_id = "m1";
  cfg.you_seat = 0;
  cfg.seed = 7;
  cfg.seats = {OnlineSeat{0, 0, false, Json(), "a"}, OnlineSeat{1, 1, false, Json(), "b"}};
  return cfg;
}

TEST_F(HudTest, TheTopRowShowsWhatTheBattleAllows) {
  struct Row {
    const char* what;
    std::function<void(Game&)> setup;
    const char* shown;
  };
  const Row rows[] = {
      {"attacker", [](Game& g) { ASSERT_TRUE(g.setup_match(1, "us")); },
       "框选 | 友军 AI | 开始战斗 | 部署 | 支援 | 空军"},
      {"attacker in the fight",
       [](Game& g) {
         ASSERT_TRUE(g.setup_match(1, "us"));
         g.start_fight();
       },
       "框选 | 友军 AI | 部署 | 支援 | 空军"},
      {"defender", [](Game& g) { ASSERT_TRUE(g.setup_match(1, "ru")); },
       "框选 | 开始战斗 | 部署 | 支援 | 空军"},
      {"tutorial", [](Game& g) { ASSERT_TRUE(g.setup_match(1, "us", true)); }, "框选 | 部署"},
      {"online", [](Game& g) { ASSERT_TRUE(g.setup_match(0, "us", false, {}, loopback_match())); },
       "框选 | 友军 AI | 部署 | 支援 | 空军"},
  };
  // The HUD is attached once, and each row then sets up a new battle under it. Every poll must
  // therefore undo what the row before it had shown or hidden.
  attach();
  for (const Row& row : rows) {
    row.setup(game);
    poll();
    EXPECT_EQ(top_row(*hud), row.shown) << row.what;
  }
}

TEST_F(HudTest, CaptionsFollowSharedControlAndTheRootsBoxMode) {
  battle();
  // The normal colour is pinned first, so that gold further down is a real change.
  EXPECT_EQ(hud->box_btn->look().text_normal, C_TEXT);
  // Both flags are written behind the HUD's back, so the captions can only come from the poll
  // reading them.
  root.box = true;
  game.share_ctrl = true;
  poll();
  EXPECT_EQ(hud->box_btn->text(), "框选 开");
  EXPECT_EQ(hud->box_btn->look().text_normal, C_GOLD);
  EXPECT_EQ(hud->share_btn->text(), "友军 手动");
  EXPECT_EQ(hud->share_btn->look().text_normal, C_GOLD);
  // The button flips the root's flag, and reads it back at once.
  ASSERT_TRUE(ui.click("框选 开"));
  EXPECT_FALSE(root.box);
  EXPECT_EQ(hud->box_btn->text(), "框选");
  EXPECT_EQ(hud->box_btn->look().text_normal, C_TEXT);
}

TEST_F(HudTest, TheClockReadsThePhaseAndNeverGoesBelowZero) {
  struct Row {
    BattlePhase phase;
    double left;
    const char* shown;
  };
  // Fight time is rounded up to whole seconds: 61.2 becomes 62 and reads 01:02, and 0.2 still
  // reads 00:01, so 00:00 means that time is really out. The deploy phase shows 30:00 whatever is
  // left, and the ended phase shows no time.
  const Row rows[] = {
      {BattlePhase::deploy, 1800.0, "部署阶段 · 30:00"},
      {BattlePhase::deploy, 12.0, "部署阶段 · 30:00"},
      {BattlePhase::fight, 1800.0, "作战 30:00"},
      {BattlePhase::fight, 61.2, "作战 01:02"},
      {BattlePhase::fight, 0.2, "作战 00:01"},
      {BattlePhase::fight, 0.0, "作战 00:00"},
      // The tutorial has no end check and runs on past its time.
      {BattlePhase::fight, -35.5, "作战 00:00"},
      {BattlePhase::ended, 100.0, "战斗结束"},
  };
  battle();
  for (const Row& row : rows) {
    game.phase = row.phase;
    game.match_left = row.left;
    poll();
    EXPECT_EQ(hud->time_label->text(), row.shown) << row.left;
  }
}

TEST_F(HudTest, PointsPulseOnAJumpOfTwentyFiveEitherWayButNotOnTheFirstPoll) {
  start();
  // Set before the HUD is attached, so its first poll already finds a large value. Going from
  // nothing to 900 must not count as a jump.
  game.war_points = 900.4;
  attach();
  // Polls to fix the old value, lets a running pulse die down, then changes the points and polls
  // again. The limit just above 1 keeps float noise from passing as a pulse.
  const auto pulsed_after = [&](double points) {
    poll();
    ui.run_for(0.3);  // any pulse is over
    game.war_points = points;
    poll();
    ui.step(2);
    return hud->points_label->scale().x > 1.0001f;
  };
  poll();
  ui.step(2);
  EXPECT_EQ(hud->points_label->text(), "战场点数  900");
  EXPECT_FLOAT_EQ(hud->points_label->scale().x, 1.0f) << "the first poll";
  // Each call compares with the value before it: 900 to 780 is a loss, 780 to 804 gains 24 and
  // stays below the limit, and 804 to 829 gains exactly 25, which already pulses.
  EXPECT_TRUE(pulsed_after(780.0)) << "900 to 780";
  EXPECT_FALSE(pulsed_after(804.0)) << "a gain of 24";
  EXPECT_TRUE(pulsed_after(829.0)) << "a gain of 25";
}

TEST_F(HudTest, ObjectiveLinesSayWhoHoldsItAndWhoIsTakingIt) {
  struct Row {
    int player_team;
    int owner;
    double hold;
    const char* line;
    Color color;
  };
  // `hold` runs from 1 for the attackers to -1 for the defenders, and the percentage is the way
  // gone from the owner's end: owner 0 at 0.5 gives (1 - 0.5) / 2 = 25%, owner 1 at -0.3 gives
  // 35%. Values outside are clamped, so -4.0 is full control and 2.5 is 100% taken. At 0.95 only
  // 2.5% is gone, and no contest is shown.
  const Row rows[] = {
      {0, 0, 1.0, "主城区 · 我方控制", C_ALLY},
      {2, 0, 1.0, "主城区 · 我方控制", C_ALLY},
      {0, 0, 0.95, "主城区 · 我方控制", C_ALLY},
      {0, 0, 0.5, "主城区 · 我方控制 · 被争夺 25%", C_GOLD},
      {0, 1, -1.0, "主城区 · 敌方控制", C_ENEMY},
      {0, 1, -0.5, "主城区 · 敌方控制 · 我方占领 25%", C_GOLD},
      {1, 0, 0.5, "主城区 · 敌方控制 · 我方占领 25%", C_GOLD},
      {1, 1, -0.3, "主城区 · 我方控制 · 被争夺 35%", C_GOLD},
      {1, 1, -4.0, "主城区 · 我方控制", C_ALLY},
      {2, 1, 2.5, "主城区 · 敌方控制 · 我方占领 100%", C_GOLD},
  };
  battle();
  for (const Row& row : rows) {
    // Teams 0 and 2 are on the same side, so they read the same owner alike; team 1 reads it the
    // other way round.
    game.player_team = row.player_team;
    game.objectives[0].owner = row.owner;
    game.objectives[0].hold = row.hold;
    poll();
    EXPECT_EQ(hud->obj_labels[0]->text(), row.line) << row.player_team << " " << row.hold;
    EXPECT_EQ(hud->obj_labels[0]->color(), row.color) << row.line;
  }
}

TEST_F(HudTest, OnlyTheFirstTwoObjectivesAreListed) {
  start();
  Objective far;
  far.id = "far";
  far.name = "远郊据点";
  far.x = far.z = 4000.0;
  far.r = 300.0;
  // The third objective is added before the HUD is attached, so it is there from the first poll
  // on.
  game.objectives.push_back(far);
  attach();
  poll();
  EXPECT_EQ(hud->obj_labels[0]->text(), "主城区 · 敌方控制");
  EXPECT_EQ(hud->obj_labels[1]->text(), "杭瑞高速 · 敌方控制");
  // Looks through all the recorded texts, not just the two labels, so the third name cannot turn
  // up elsewhere on the HUD.
  for (const std::string& text : ui.record().texts())
    EXPECT_EQ(text.find("远郊据点"), std::string::npos) << text;
}

TEST_F(HudTest, TheBuffLineNamesHeldBonusesForEachSide) {
  struct Row {
    const char* what;
    int player_team;
    std::vector<std::pair<int, const char*>> objectives;  // owner and buff name ("" for none)
    const char* line;
    Color color;
  };
  // Three forms: no buff at all, a dim list of every buff on offer while the attackers hold none,
  // and a gold list of just the held ones. Holding an objective without a buff does not count as
  // holding one, so the last row stays dim and names the other objective's.
  const Row rows[] = {
      {"no buff anywhere", 0, {{1, ""}, {1, ""}}, "攻方增益：无", C_DIM},
      {"buffs not held by the attackers",
       0,
       {{1, "宣传广播"}, {1, "园地瞭望"}},
       "据点增益：宣传广播 / 园地瞭望",
       C_DIM},
      {"one held by the attackers", 0, {{0, "宣传广播"}, {1, "园地瞭望"}}, "攻方增益：宣传广播", C_GOLD},
      {"both held, seen by the defender",
       1,
       {{0, "宣传广播"}, {0, "园地瞭望"}},
       "敌方增益：宣传广播 · 园地瞭望",
       C_GOLD},
      {"held without a buff", 0, {{0, ""}, {1, "园地瞭望"}}, "据点增益：园地瞭望", C_DIM},
  };
  battle();
  for (const Row& row : rows) {
    game.player_team = row.player_team;
    for (std::size_t i = 0; i < row.objectives.size(); ++i) {
      game.objectives[i].owner = row.objectives[i].first;
      const std::string name = row.objectives[i].second;
      // An empty name stands for an objective without a buff, not for a buff with an empty name.
      // The modifier is there only to fill the struct: no expected line mentions it.
      game.objectives[i].buff =
          name.empty() ? std::nullopt
                       : std::optional<ObjectiveBuff>(ObjectiveBuff{name, {{"deploy_cost_mul", 0.9}}});
    }
    poll();
    EXPECT_EQ(hud->buff_label->text(), row.line) << row.what;
    EXPECT_EQ(hud->buff_label->color(), row.color) << row.what;
  }
}

TEST_F(HudTest, TheEwLineTurnsGoldWhileOwnUnitsAreJammed) {
  battle();
  // The real EW object with no jammer on the field.
  EXPECT_EQ(hud->ew_label->text(), "电磁：我方干扰：无");
  EXPECT_EQ(hud->ew_label->color(), C_DIM);
  auto ew = std::make_unique<StubEw>();
  // Taken before ownership moves to the game, so that the status can still be changed. The
  // reference is good only while `game.ew` holds the stub, and clearing it below ends that.
  StubEw& stub = *ew;
  game.ew = std::move(ew);
  stub.status = "我方干扰：通信×1 · 受扰：雷达/导航";
  poll();
  EXPECT_EQ(hud->ew_label->text(), "电磁：我方干扰：通信×1 · 受扰：雷达/导航");
  EXPECT_EQ(hud->ew_label->color(), C_GOLD);
  // Without an EW object the line must be emptied, not left with its last status.
  game.ew = nullptr;
  poll();
  EXPECT_EQ(hud->ew_label->text(), "");
}

TEST_F(HudTest, TheTitleNamesTheMap) {
  battle();
  // The older map has no name of its own: its display name already carries the game's.
  EXPECT_EQ(hud->title_label->text(), "岚铠 · 洛弥");
  MapData city;
  city.name_text = "曼哈顿中城";
  hud->set_context({&game, &game, nullptr, &city, nullptr, nullptr});
  // The title changes with the context itself, without a poll, and a map with its own name gets
  // the game's name in front.
  EXPECT_EQ(hud->title_label->text(), "岚铠 · 曼哈顿中城");
}

}  // namespace
}  // namespace quarn
