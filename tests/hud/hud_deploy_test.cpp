// The deploy panel: rows, tags, enabled states, counts after a deploy, the plane card, an online deploy.

#include "hud_fixture.h"
#include "platform/render/rgba_image.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/vbox.h"
#include "sim/online_match_config.h"

namespace quarn {
namespace {

// Drives the deploy panel over a real battle and checks its rows against what the battle holds. A
// test sets up a side, opens the panel, presses a row or calls its handler, then polls so the HUD
// can catch up before the rows are read again. The constants below are whole row texts, so some
// serve both as expected output and as the text a click looks for. Where a test needs certain
// points or counts, it writes them straight into the battle.
constexpr const char* SANDBAG = "沙袋掩体   40 点   剩 6/6  范围内友军减伤 50%";
constexpr const char* MINE = "反坦克雷   30 点   剩 10/10  敌军载具进入即引爆";
constexpr const char* BARRIER = "路障铁丝   25 点   剩 6/6  范围内敌军地面单位减速 55%";
constexpr const char* TANK = "M1A2 艾布拉姆斯主战坦克    200 点    剩 1/1  [AP 30发]";
constexpr const char* INFANTRY = "步兵班 (M4A1)    60 点    剩 1/1  [FRAG 60发]";
constexpr const char* F35 = "F-35A 闪电 II 战斗机    300 点    剩 1/1";

class HudDeploy : public HudTest {
 protected:
  // The panel's rows top to bottom: headings as "# text", buttons as their text, "(off)" when disabled.
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const auto& child : hud->deploy_list->children()) {
      // Hidden children count as absent, here and in row_of, so a test sees just the rows a player
      // would.
      if (!child->visible()) continue;
      if (auto* heading = dynamic_cast<Label*>(child.get())) out.push_back("# " + heading->text());
      if (auto* row = dynamic_cast<Button*>(child.get()))
        out.push_back(row->text() + (row->disabled() ? " (off)" : ""));
    }
    return out;
  }
  // Gives the first visible child whose tid tag matches, or null when there is none or it is not a
  // button. After a poll, look the row up again rather than keep the pointer.
  Button* row_of(std::string_view type_id) const {
    for (const auto& child : hud->deploy_list->children()) {
      const std::string* tid = child->meta_as<std::string>("tid");
      if (child->visible() && tid && *tid == type_id) return dynamic_cast<Button*>(child.get());
    }
    return nullptr;
  }
  // A failed ASSERT leaves just this helper, so the calling test still runs on with the panel
  // closed.
  void open() {
    hud->_on_deploy_toggle();
    ASSERT_TRUE(hud->deploy_panel->visible());
  }
};

TEST_F(HudDeploy, AnAttackerSeesItsDeckByCategoryWithTags) {
  battle("us");
  open();
  const std::vector<std::string> shown = rows();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "# 侦察") << "no fortifications for an attacker";
  // Headings in the deck's category order, each followed by its cards.
  std::vector<std::string> headings;
  for (const std::string& line : shown) {
    if (line.starts_with("# ")) headings.push_back(line);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"# 侦察", "# 步兵", "# 载具", "# 支援", "# 航空", "# 空军"}));
  EXPECT_NE(std::find(shown.begin(), shown.end(), TANK), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), F35), shown.end())
      << "a plane card carries no ammunition tag";
  Button* tank = row_of("us_tank");
  ASSERT_NE(tank, nullptr);
  // The tag is checked for null before it is read. Its 1 agrees with the total in the row text, 剩
  // 1/1.
  ASSERT_NE(tank->meta_as<std::int64_t>("maxn"), nullptr);
  EXPECT_EQ(*tank->meta_as<std::int64_t>("maxn"), 1);
  EXPECT_EQ(hud->deploy_points_label->text(), "点数 900");
}

TEST_F(HudDeploy, ADefenderGetsTheFortificationsEnabledOnlyInTheDeployPhase) {
  battle("ru");
  open();
  const std::vector<std::string> shown = rows();
  // The range below reaches five rows in, so a shorter list has to stop the test first.
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
            (std::vector<std::string>{"# 防御工事 · 仅部署阶段", SANDBAG, MINE, BARRIER, "# 侦察"}));
  // The tenth mine placed.
  game.fort_left["mine"] = 0;
  poll();
  // Row 0 is the heading and row 1 the sandbags, so index 2 is the mine. With 0 of 10 left it is
  // off even while the deploy phase lasts.
  EXPECT_EQ(rows()[2], "反坦克雷   30 点   剩 0/10  敌军载具进入即引爆 (off)");
  ASSERT_TRUE(ui.click("开始战斗"));
  poll();
  const std::vector<std::string> fighting = rows();
  // The offset of 1 skips the heading. The sandbags and the wire still have all 6 copies, so it is
  // the start of the fight that turns them off.
  EXPECT_EQ(std::vector<std::string>(fighting.begin() + 1, fighting.begin() + 4),
            (std::vector<std::string>{std::string(SANDBAG) + " (off)",
                                      "反坦克雷   30 点   剩 0/10  敌军载具进入即引爆 (off)",
                                      std::string(BARRIER) + " (off)"}));
}

TEST_F(HudDeploy, TheMenuCheckRunCountsFortificationButtonsByTheirTag) {
  battle("ru");
  hud->_on_deploy_toggle();
  int forts = 0;
  // The lambda is held in a std::function captured by reference because it calls itself. It
  // descends through every child, so the buttons count at whatever depth they sit.
  std::function<void(const Node&)> count = [&](const Node& node) {
    for (const auto& child : node.children()) {
      if (child->has_meta("fort") && dynamic_cast<const Button*>(child.get())) ++forts;
      count(*child);
    }
  };
  count(*hud->deploy_panel);
  EXPECT_TRUE(hud->deploy_panel->visible());
  EXPECT_EQ(forts, 3);
}

TEST_F(HudDeploy, AFortificationButtonArmsThePlacementAndClosesThePanel) {
  battle("ru");
  open();
  ASSERT_TRUE(ui.click(MINE));
  EXPECT_EQ(game.pending_fort, "mine");
  EXPECT_FALSE(hud->deploy_panel->visible());
  // One frame passes before the hint is read; the checks above need none.
  ui.step();
  EXPECT_EQ(hint(), "点击部署区地面放置工事（再点「部署」可取消）");
}

TEST_F(HudDeploy, AnEmptyDeckGivesAnEmptyPanelForADefenderToo) {
  start("ru");
  // battle() would set up and attach in one go. The two halves are called apart so that the deck
  // is already empty when the HUD arrives.
  game.player_deck = Deck{};
  attach();
  open();
  EXPECT_TRUE(rows().empty());
}

TEST_F(HudDeploy, ADeployShowsOneCopyFewerAndFewerPointsWithinAPoll) {
  battle("us");
  open();
  const std::size_t before = game.units.size();
  ASSERT_TRUE(ui.click(INFANTRY));
  EXPECT_EQ(game.units.size(), before + 1);
  EXPECT_EQ(hud->notice_text, "已部署 步兵班 (M4A1)");
  poll();
  const std::vector<std::string> after = rows();
  EXPECT_NE(std::find(after.begin(), after.end(), "步兵班 (M4A1)    60 点    剩 0/1  [FRAG 60发] (off)"),
            after.end());
  // The attackers began with 900 points and the infantry costs 60, which leaves 840. The unit
  // itself stands at once; the row and the points are read after the poll.
  EXPECT_EQ(hud->deploy_points_label->text(), "点数 840");
}

TEST_F(HudDeploy, UnitButtonsTestTheRosterCostEvenUnderADiscount) {
  battle("us");
  // One point short of the tank's 200 but well above the 100 it would cost at half price. A button
  // that tested the discounted price would therefore be enabled.
  game.war_points = 199.0;
  // The attackers hold a bonus that would make the tank cost 100.
  game.objectives[0].owner = 0;
  game.objectives[0].buff = ObjectiveBuff{"补给", {{"deploy_cost_mul", 0.5}}};
  open();
  EXPECT_TRUE(row_of("us_tank")->disabled());
  EXPECT_FALSE(row_of("us_inf")->disabled());
  // A press that comes before the refresh.
  const std::size_t before = game.units.size();
  // The handler is called directly because the button is disabled. It has to refuse by its own
  // check, whatever the button shows.
  hud->_on_deploy_pressed("us_tank");
  EXPECT_EQ(hud->notice_text, "战场点数不足");
  game.war_points = 900.0;
  // With points back at 900 and the tank's single copy used, the refusal can come only from the
  // count, hence the other notice.
  game.used_avail["us_tank"] = 1;
  hud->_on_deploy_pressed("us_tank");
  EXPECT_EQ(hud->notice_text, "没有可用次数了");
  EXPECT_EQ(game.units.size(), before);
}

TEST_F(HudDeploy, APlaneCardLeadsToTheAirPanelWithoutDeploying) {
  battle("us");
  open();
  const std::size_t before = game.units.size();
  ASSERT_TRUE(ui.click(F35));
  EXPECT_FALSE(hud->deploy_panel->visible());
  EXPECT_TRUE(hud->air_panel->visible());
  EXPECT_EQ(hud->notice_text, "固定翼战机请在「空军」面板选择挂载后指定任务区域出击");
  EXPECT_EQ(game.units.size(), before);
  EXPECT_EQ(game.remaining_avail("us_f35"), 1);
}

TEST_F(HudDeploy, AnOnlineDeployShowsTheBattlesToastAndTheCountOnceTheCommandHasRun) {
  OnlineMatchConfig cfg;
  cfg.match_id = "m1";
  cfg.you_seat = 0;
  cfg.seed = 7;
  cfg.start_at = 1000.0;
  cfg.seats = {OnlineSeat{0, 0, false, Json(), "a"}, OnlineSeat{1, 1, false, Json(), "b"}};
  double wall_ms = 2000.0;
  // The clock reads the local by reference, so raising wall_ms in the loop below moves the
  // battle's time.
  game.wall_clock_ms = [&wall_ms] { return wall_ms; };
  // start() passes no match config, so the online battle is set up here directly, with the player
  // in seat 0.
  ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  attach();
  poll();
  open();
  const std::size_t before = game.units.size();
  ASSERT_TRUE(ui.click(INFANTRY));
  ui.step();
  EXPECT_EQ(hint(), "已下达部署：步兵班 (M4A1)");
  EXPECT_EQ(hud->notice_t, 0.0) << "no notice of the HUD's own";
  EXPECT_EQ(game.units.size(), before) << "the command has not run yet";
  poll();
  // A whole poll later the row still reads 1/1: the count follows the command's execution, not the
  // press.
  EXPECT_EQ(row_of("us_inf")->text(), INFANTRY);
  // The loopback plays the frames back; the command runs after the input delay.
  for (int i = 0; i < 20; ++i) {
    // Wall clock and step advance together, 50 ms and 0.05 s a turn, so the 20 turns cover one
    // second.
    wall_ms += 50.0;
    game.online_step(0.05);
  }
  EXPECT_EQ(game.units.size(), before + 1);
  poll();
  EXPECT_EQ(row_of("us_inf")->text(), "步兵班 (M4A1)    60 点    剩 0/1  [FRAG 60发]");
  EXPECT_TRUE(row_of("us_inf")->disabled());
}

TEST_F(HudDeploy, ACardImageBecomesTheRowsIconAtMostFiftyFourPixelsWide) {
  const std::filesystem::path cards = dir_ / "data" / "assets" / "cards";
  std::filesystem::create_directories(cards);
  // The bytes are PNG under a .jpg name, and the icon is expected all the same. At 108 x 80 the
  // image is twice the allowed width, so it halves to 54 x 40.
  ASSERT_TRUE(RgbaImage(108, 80, {200, 160, 40, 255}).save_png(cards / "us_tank.jpg"));
  start("us");
  attach();
  // Pointed at the temporary folder before the panel opens, so that the rows look for their card
  // images there.
  hud->data_root = dir_ / "data";
  open();
  // The icons each row draws.
  const RecordingCanvas drawn = ui.record();
  const auto icons_of = [&](std::string_view type_id) {
    std::vector<glm::ivec2> sizes;
    for (const DrawCommand* command : drawn.of_kind(DrawKind::texture_rect)) {
      // A texture belongs to a row when the control that drew it is that row's button, so other
      // textures on the screen do not count.
      if (drawn.placement_of(*command).control == row_of(type_id) && command->texture) {
        sizes.emplace_back(command->texture->width(), command->texture->height());
      }
    }
    return sizes;
  };
  EXPECT_EQ(icons_of("us_tank"), std::vector<glm::ivec2>{glm::ivec2(54, 40)});
  EXPECT_TRUE(icons_of("us_inf").empty()) << "no image, no icon";
}

}  // namespace
}  // namespace quarn
