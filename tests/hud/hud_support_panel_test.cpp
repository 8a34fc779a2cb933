// The fire-support panel on a real battle with its arms: the list and detail views, quick fire,
// rebuilds, and the fire-plot panel. Clicks go through the tree.

#include <fmt/format.h>

#include "hud/hud_palette.h"
#include "hud_fixture.h"
#include "platform/ui/hbox.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

// Test base that finds buttons and labels by walking the HUD tree, for captions that carry
// changing figures after a fixed beginning.
class HudSupportPanel : public HudTest {
 protected:
  // The visible buttons whose text starts with that prefix, in tree order.
  std::vector<Button*> buttons_from(std::string_view prefix) const {
    std::vector<Button*> found;
    visit(*hud, [&](Node& node) {
      auto* button = dynamic_cast<Button*>(&node);
      if (button && button->is_visible_in_tree() && button->text().starts_with(prefix)) found.push_back(button);
    });
    return found;
  }
  ::testing::AssertionResult click_from(std::string_view prefix) {
    // Looks up the first match by prefix, then clicks by its full caption. The click still goes
    // through the tree, so a covered button fails here too.
    const std::vector<Button*> found = buttons_from(prefix);
    if (found.empty()) return ::testing::AssertionFailure() << "no button starts with \"" << prefix << "\"";
    return ui.click(found.front()->text());
  }
  // Every label text of the fire-support list, joined by line breaks.
  std::string list_text() const {
    std::string text;
    visit(*hud->support_list, [&](Node& node) {
      if (auto* label = dynamic_cast<Label*>(&node); label && label->is_visible_in_tree()) text += label->text() + "\n";
    });
    return text;
  }
  // A deployed gun of the player's team, standing ready.
  Unit& ready_gun(double x = 9000, double z = 12000) {
    Unit* gun = game.spawn_unit("us_arty", x, z, 0);
    EXPECT_NE(gun, nullptr);
    gun->deployed = true;
    // Well past the 5 s this gun type needs to deploy, so it counts as ready without time having
    // to run.
    gun->deploy_t = 10;
    return *gun;
  }
  // Visits the node before its children, depth first. This gives the tree order that
  // `buttons_from` relies on when the first match is taken.
  static void visit(Node& node, const std::function<void(Node&)>& each) {
    each(node);
    for (const auto& child : node.children()) visit(*child, each);
  }
};

TEST_F(HudSupportPanel, InTheDeployPhaseTheDetailViewRefusesAndAQuickFireArmsNothing) {
  battle("us");
  ASSERT_TRUE(ui.click("支援"));
  ASSERT_TRUE(click_from("155 榴弹炮连"));
  EXPECT_TRUE(ui.shows("不可用：仅作战阶段可呼叫火力支援"));
  ASSERT_NE(ui.button("选择目标（点击地图）"), nullptr);
  EXPECT_TRUE(ui.button("选择目标（点击地图）")->disabled());
  // Unlike the target button of the detail view, the quick-fire button stays pressable in this
  // phase. The press arms nothing, and the reason goes to the toast.
  ASSERT_TRUE(ui.click("高爆·急促"));
  EXPECT_FALSE(game.pending_support);
  EXPECT_EQ(game.toast_text, "仅作战阶段可呼叫火力支援");
}

TEST_F(HudSupportPanel, TheTutorialRefusesEveryPreview) {
  battle("us", true);
  // The gun is ready to fire, so the refusal below can come only from the tutorial and not from
  // the gun's own state.
  Unit& gun = ready_gun();
  game.select_unit(&gun);
  poll();
  ASSERT_TRUE(ui.click("火力任务"));
  EXPECT_TRUE(ui.shows("不可用：教程中不开放远程支援"));
}

TEST_F(HudSupportPanel, QuickFireRowsFollowTheGunKind) {
  battle("us");
  game.start_fight();
  ASSERT_TRUE(ui.click("支援"));
  for (const char* label : {"高爆·急促", "高爆·校射", "空爆·急促", "烟幕", "照明", "制导", "面积齐射", "面积压制",
                            "GMLRS精确", "战术导弹"}) {
    // With no gun on the map each caption appears once, from the off-map batteries alone.
    EXPECT_EQ(ui.find_all(label).size(), 1u) << label;
  }
  // A gun on the map gets the tube row of what it carries.
  ready_gun();
  // Forces the rebuild instead of waiting for the timer, and the layout after it puts the new rows
  // in place before they are searched.
  hud->_rebuild_support_list(true);
  ui.layout();
  // One button is the off-map battery's and the second belongs to the gun just placed.
  EXPECT_EQ(ui.find_all("高爆·急促").size(), 2u);
}

TEST_F(HudSupportPanel, AMunitionChangeResetsTheMode) {
  battle("us");
  game.start_fight();
  ASSERT_TRUE(ui.click("支援"));
  ASSERT_TRUE(click_from("155 榴弹炮连"));
  // Opening a battery already picks a munition and a mode, so a target can be chosen without
  // touching either row.
  EXPECT_EQ(hud->sup_sel.mun, "HE");
  EXPECT_EQ(hud->sup_sel.mode, "ffe");
  ASSERT_TRUE(ui.click("校射"));
  EXPECT_EQ(hud->sup_sel.mode, "adjust");
  EXPECT_TRUE(ui.shows("▶ 校射"));
  // The trailing space matters: it picks the munition button, whose caption goes on after the
  // name, and not a quick-fire button that reads just 烟幕.
  ASSERT_TRUE(click_from("烟幕 "));
  EXPECT_EQ(hud->sup_sel.mun, "SMOKE");
  EXPECT_EQ(hud->sup_sel.mode, "ffe") << "emptied, then SMOKE's first mode";
  // SMOKE offers no 校射. Had the old `adjust` been carried over, the choice would name a mode that
  // the munition lacks.
  EXPECT_FALSE(ui.shows("校射"));
  EXPECT_FALSE(buttons_from("▶ 烟幕 ").empty());
}

TEST_F(HudSupportPanel, AGunThatMovesOrBoardsLosesItsDetailView) {
  battle("us");
  game.start_fight();
  Unit& gun = ready_gun();
  game.select_unit(&gun);
  poll();
  ASSERT_TRUE(ui.click("火力任务"));
  ASSERT_NE(ui.button("高爆·急促"), nullptr);
  EXPECT_FALSE(ui.button("高爆·急促")->disabled());
  gun.moving = true;
  // A rebuild happens at a poll once the interval has passed, so the longest wait is the interval
  // plus one poll period.
  ui.run_for(Hud::PANEL_REBUILD_S + Hud::POLL_S);
  ASSERT_NE(ui.button("高爆·急促"), nullptr);
  EXPECT_TRUE(ui.button("高爆·急促")->disabled()) << "within 0.8 s";
  EXPECT_TRUE(ui.shows("不可用：火炮正在机动，需停车展开"));

  // A gun that is aboard another unit has no detail view at all, while one that is merely moving
  // keeps its view with the buttons disabled.
  gun.riding = &game.units.front();
  ui.run_for(Hud::PANEL_REBUILD_S + Hud::POLL_S);
  EXPECT_FALSE(ui.shows("← 返回火力列表")) << "the list view";
  EXPECT_FALSE(hud->sup_sel.empty()) << "the choice is kept";
  // Back works in layers: the first press gives up the kept choice and leaves the panel open.
  EXPECT_TRUE(hud->handle_back());
  EXPECT_TRUE(hud->sup_sel.empty()) << "the back key clears it first";
  EXPECT_TRUE(hud->support_panel->visible());
}

TEST_F(HudSupportPanel, RebuildsKeepTheScrollAndWaitForTheFingerToLift) {
  battle("us");
  game.start_fight();
  // Eight guns in a row, x from 9000 to 9210, make the list long enough to scroll beyond the 120
  // set below.
  for (int i = 0; i < 8; ++i) ready_gun(9000 + 30.0 * i, 12000);
  ASSERT_TRUE(ui.click("支援"));
  ui.run_for(0.5);
  ASSERT_GT(hud->support_scroll->max_scroll(), 120.0f);
  hud->support_scroll->set_scroll(120.0f);
  Node* first_row = hud->support_list->children().front().get();
  root.fingers[0] = {200.0f, 400.0f};
  // Two seconds is more than enough for a rebuild to fall due, so an unchanged first row means
  // that the finger held it back. Rebuilding then could delete the button being pressed.
  ui.run_for(2.0);
  EXPECT_EQ(hud->support_list->children().front().get(), first_row) << "no rebuild under a finger";
  root.fingers.clear();
  // The overdue rebuild must come with the very next poll and not after a fresh interval. The step
  // then lets the new rows settle before the scroll is compared.
  poll();
  ui.step();
  EXPECT_NE(hud->support_list->children().front().get(), first_row) << "rebuilt at the first poll after";
  EXPECT_FLOAT_EQ(hud->support_scroll->scroll(), 120.0f);
}

TEST_F(HudSupportPanel, ADangerClosePlotShowsItsLinesInRedAndStillConfirms) {
  battle("us");
  game.start_fight();
  const Unit& own = game.units.front();
  ASSERT_TRUE(game.request_support_targeting(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe"));
  // The target lies 40 from an own unit, and the plot must still be accepted: danger close is a
  // warning, not a refusal.
  ASSERT_TRUE(game.plot_support_target(own.x + 40, own.z, nullptr).ok);
  poll();
  ASSERT_TRUE(hud->support_plot_panel->visible());
  const std::string text = hud->support_plot_label->text();
  // `p` refers into the pending request, so everything read through it comes before the confirming
  // click, which ends the plot.
  const FirePreview& p = game.pending_support->plot->preview;
  EXPECT_TRUE(text.starts_with(fmt::format("目标标定：坐标 {:.0f}, {:.0f} · ", game.pending_support->plot->x,
                                           game.pending_support->plot->z)));
  EXPECT_NE(text.find(fmt::format("危险距离：落点约 {} m 内有友军，可能误伤！", std::lround(p.friendly_dist))),
            std::string::npos)
      << text;
  EXPECT_EQ(hud->support_plot_label->color(), C_ENEMY);
  ASSERT_TRUE(ui.click("危险距离 · 确认射击"));
  EXPECT_EQ(game.support->get_missions(0).size(), 1u);
  EXPECT_FALSE(hud->support_plot_panel->visible());
}

TEST_F(HudSupportPanel, ReplotAbortAndTheSupportButtonCancel) {
  battle("us");
  game.start_fight();
  // Each way out below uses up the plot or the whole request, so every branch has to arm and plot
  // anew.
  const auto arm_and_plot = [&] {
    ASSERT_TRUE(game.request_support_targeting(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe"));
    ASSERT_TRUE(game.plot_support_target(10430, 11000, nullptr).ok);
    poll();
    ASSERT_TRUE(hud->support_plot_panel->visible());
  };
  arm_and_plot();
  ASSERT_TRUE(ui.click("重新选点"));
  // Replotting drops the plot but keeps the request armed, so the player can pick another point.
  // The request is then cancelled by hand to give the next branch a clean start.
  EXPECT_TRUE(game.pending_support);
  EXPECT_FALSE(game.pending_support->plot);
  EXPECT_FALSE(hud->support_plot_panel->visible());
  game.cancel_pending_support();

  arm_and_plot();
  ASSERT_TRUE(ui.click("取消呼叫"));
  // Aborting drops the whole request, unlike replotting, and says so in a notice.
  EXPECT_FALSE(game.pending_support);
  EXPECT_EQ(hud->notice_text, "已取消火力支援请求");

  // Armed but not plotted: here the support button has two jobs, cancelling the request and
  // opening the panel, which starts at the top.
  ASSERT_TRUE(game.request_support_targeting(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe"));
  ASSERT_TRUE(ui.click("支援"));
  EXPECT_FALSE(game.pending_support);
  EXPECT_TRUE(hud->support_panel->visible());
  EXPECT_FLOAT_EQ(hud->support_scroll->scroll(), 0.0f);
}

}  // namespace
}  // namespace quarn
