// The selection panel on a real battle: readouts and order rows over the kinds of selection, signature
// rebuilds, ability cooldowns, and buttons that outlive their battle.

#include <fmt/format.h>

#include <functional>

#include "hud_fixture.h"
#include "platform/ui/flow_box.h"

namespace quarn {
namespace {

// Test base that reads the rows back as captions and sets selections by writing the units'
// `selected` flags, followed by a poll so that the panel catches up.
class HudSelection : public HudTest {
 public:
  // Captions of the direct child buttons, in child order. Buttons queued for deletion are skipped:
  // a rebuilt row can still hold its old ones, and they would show up beside the new captions.
  std::vector<std::string> row(const Control* box) const {
    std::vector<std::string> captions;
    for (const auto& child : box->children()) {
      auto* button = dynamic_cast<Button*>(child.get());
      if (button && !button->is_queued_for_deletion()) captions.push_back(button->text());
    }
    return captions;
  }
  std::vector<std::string> orders_row() const { return row(hud->action_row); }
  std::vector<std::string> skills_row() const { return row(hud->skill_row); }
  // Spawns 400 along x from the first unit, and `dx` keeps several units of one case apart. Cases
  // hold the returned references across further spawns, so units must not move in memory when one
  // is added.
  Unit& put(const char* type_id, int team = 0, double dx = 0) {
    const Unit& anchor = game.units.front();
    Unit* unit = game.spawn_unit(type_id, anchor.x + 400 + dx, anchor.z, team);
    EXPECT_NE(unit, nullptr) << type_id;
    return *unit;
  }
  // Clears every flag first, so the selection is exactly the given units whatever was selected
  // before.
  void select(std::initializer_list<Unit*> units) {
    for (Unit& unit : game.units) unit.selected = false;
    for (Unit* unit : units) unit->selected = true;
    poll();
  }
};

// One selection with what the panel must show for it. `orders` is compared whole, order included,
// while `readout_lines` are searched for anywhere in the readout.
struct RowCase {
  const char* what;
  std::function<std::vector<Unit*>(HudSelection&)> arrange;
  std::vector<std::string> orders;
  std::vector<std::string> readout_lines;  // each must appear
  const char* absent = nullptr;            // must not appear
};

TEST_F(HudSelection, ReadoutAndOrderRowsByKindOfSelection) {
  const RowCase cases[] = {
      {"an EW vehicle in mode radar",
       [](HudSelection& t) {
         Unit& ew = t.put("us_ew");
         // The ▶ mark moves to the mode in use. The cases below leave `ew_mode` alone and expect
         // the mark on 通信, the mode a new vehicle starts in.
         ew.ew_mode = "radar";
         ew.deployed = true;
         return std::vector<Unit*>{&ew};
       },
       {"通信", "▶ 雷达", "导航", "静默", "固守", "停止"},
       {"电子战：已展开 · 干扰：雷达干扰 · 被动监听 3000m"}},
      {"an EW vehicle standing 1.5 s",
       [](HudSelection& t) {
         Unit& ew = t.put("us_ew");
         // Progress is standing time over the 3 s that the line itself names: 1.5 / 3 gives 50%.
         ew.deploy_t = 1.5;
         return std::vector<Unit*>{&ew};
       },
       {"▶ 通信", "雷达", "导航", "静默", "固守", "停止"},
       {"电子战：展开中 50%（停车 3 秒）"}},
      {"an EW vehicle in a changeover",
       [](HudSelection& t) {
         Unit& ew = t.put("us_ew");
         ew.deployed = true;
         // The 1.6 s left reads as whole seconds, 2s, in both places of the line.
         ew.ew_mode_cd = 1.6;
         return std::vector<Unit*>{&ew};
       },
       {"▶ 通信", "雷达", "导航", "静默", "固守", "停止"},
       {"电子战：模式切换中 2s · 切换 2s · 被动监听 3000m"}},
      {"an infrared AA unit",
       [](HudSelection& t) { return std::vector<Unit*>{&t.put("us_aa")}; },
       {"固守", "停止"},
       {"M1097 复仇者防空车"},
       "防空雷达"},
      {"a radar-seeker AA unit",
       [](HudSelection& t) { return std::vector<Unit*>{&t.put("us_sam")}; },
       {"雷达关机", "固守", "停止"},
       {"防空雷达：开机（可发射雷达导弹，会被反辐射导弹锁定）"}},
      {"a gun at 4.99 of 5 s",
       [](HudSelection& t) {
         Unit& gun = t.put("us_arty");
         // 4.99 / 5 is 99.8%, yet the line must say 99%. The figure is cut and not rounded, so
         // 100% cannot appear before the gun is ready.
         gun.deploy_t = 4.99;
         return std::vector<Unit*>{&gun};
       },
       {"火力任务", "固守", "停止"},
       {"展开中 99%"}},
      {"three units, two holding",
       [](HudSelection& t) {
         Unit& a = t.put("us_inf", 0, 0);
         Unit& b = t.put("us_inf", 0, 20);
         Unit& c = t.put("us_aa", 0, 40);
         a.hold_pos = true;
         // The two holding units are of different types, so the hold count must run over the whole
         // selection, while the type lines group by type: both squads merge into one ×2 line.
         c.hold_pos = true;
         return std::vector<Unit*>{&a, &b, &c};
       },
       {"固守", "停止"},
       {"已选 3 个单位", "步兵班 (M4A1) ×2", "其中 2 个单位固守（原地开火）"}},
      {"an enemy unit",
       [](HudSelection& t) { return std::vector<Unit*>{&t.put("ru_inf", 1)}; },
       {},
       {"（敌方单位）"}},
      {"an allied unit under computer control",
       [](HudSelection& t) { return std::vector<Unit*>{&t.put("us_inf", 2)}; },
       {},
       {"压制 0/100"}},
  };
  battle("us");
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one battle, and units of earlier cases stay on the field. The flags are
    // therefore cleared after each arrangement, before the case's own units are selected.
    const std::vector<Unit*> units = c.arrange(*this);
    for (Unit& unit : game.units) unit.selected = false;
    for (Unit* unit : units) unit->selected = true;
    poll();
    EXPECT_EQ(orders_row(), c.orders);
    for (const std::string& line : c.readout_lines) {
      EXPECT_NE(hud->sel_label->text().find(line), std::string::npos) << hud->sel_label->text();
    }
    // Checked in both directions: the enemy line must be there for team 1 and missing for every
    // other case. The allied unit of team 2 gets no orders either, but must not be called an
    // enemy.
    EXPECT_EQ(hud->sel_label->text().find("（敌方单位）") != std::string::npos, units.front()->team == 1);
    if (c.absent) {
      EXPECT_EQ(hud->sel_label->text().find(c.absent), std::string::npos) << hud->sel_label->text();
    }
  }
}

TEST_F(HudSelection, RowsStayBetweenUnchangedPollsAndFollowHoldAtOnce) {
  battle("us");
  Unit& tank = put("us_tank");
  select({&tank});
  ASSERT_EQ(orders_row(), (std::vector<std::string>{"固守", "停止"}));
  // The address of the first button stands for the whole row: a rebuild would put a new button
  // there, so an equal pointer after two polls means that the row was left alone.
  const Node* first = hud->action_row->children().front().get();
  poll();
  poll();
  EXPECT_EQ(hud->action_row->children().front().get(), first) << "unchanged signature";
  ASSERT_TRUE(ui.click("固守"));
  EXPECT_TRUE(tank.hold_pos);
  EXPECT_EQ(hud->notice_text, "已设置固守：原地不动，仍会自动开火");
  EXPECT_EQ(orders_row(), (std::vector<std::string>{"解除固守", "停止"})) << "rebuilt without waiting for a poll";
  // The row has already changed at the click, but the readout's hold mark is looked for only after
  // a poll.
  poll();
  EXPECT_NE(hud->sel_label->text().find(" · 固守"), std::string::npos);
}

TEST_F(HudSelection, AbilityCooldownsShowEveryFrameAndAPressActsForEverySelectedUnit) {
  battle("us");
  game.start_fight();
  Unit& squad = put("us_inf", 0, 0);
  Unit& gunners = put("us_inf", 0, 30);
  select({&squad, &gunners});
  ASSERT_EQ(skills_row(), (std::vector<std::string>{"烟幕", "规避"}));
  // One press has to reach both selected squads, hence the check of `harden` on each.
  ASSERT_TRUE(ui.click("规避"));
  EXPECT_GT(squad.harden, 0.0);
  EXPECT_GT(gunners.harden, 0.0);
  // The remaining time is rounded up: 12.3 shows as 13. A plain frame step follows instead of a
  // poll, because the caption and the disabled state must keep up between polls.
  squad.abil_cd["harden"] = 12.3;
  ui.step();
  ASSERT_NE(ui.button("规避 13"), nullptr);
  EXPECT_TRUE(ui.button("规避 13")->disabled());
  // At zero the number goes from the caption and the button can be pressed again, still with no
  // poll.
  squad.abil_cd["harden"] = 0.0;
  ui.step();
  ASSERT_NE(ui.button("规避"), nullptr);
  EXPECT_FALSE(ui.button("规避")->disabled());
}

TEST_F(HudSelection, AnAircraftSelectionShowsItsOwnRowAndGivesWayWhenDeselected) {
  battle("us");
  game.start_fight();
  const LaunchResult sortie = game.air->launch_sortie(0, "us_a10", "cas", 10000, 11000);
  ASSERT_TRUE(sortie.ok) << sortie.error;
  ASSERT_TRUE(game.select_air(sortie.aircraft->id));
  poll();
  EXPECT_EQ(orders_row(), (std::vector<std::string>{"返航", "取消选中"}));
  const Aircraft& plane = *sortie.aircraft;
  // The expected text is built from the aircraft's live values, HP rounded up and speed to the
  // nearest whole number. No time may be stepped between the poll and this line, or the two could
  // drift apart.
  EXPECT_TRUE(hud->sel_label->text().starts_with(fmt::format("{} · 近距空中支援 · 进入/作战\nHP {} / {} · 速度 {} m/s",
                                                             plane.name, std::ceil(plane.hp), std::ceil(plane.max_hp),
                                                             std::lround(plane.speed))))
      << hud->sel_label->text();
  ASSERT_TRUE(ui.click("返航"));
  EXPECT_EQ(sortie.aircraft->state, "rtb");
  // An aircraft sent home stays selected, so the row must still offer 取消选中 after this poll.
  poll();
  ASSERT_TRUE(ui.click("取消选中"));
  poll();
  EXPECT_TRUE(orders_row().empty());
  EXPECT_TRUE(hud->sel_label->text().starts_with("未选中单位"));
}

// A button built in one battle names its units there: pressed after the next set-up, when another unit
// has its nid (and perhaps its address), it does nothing.
TEST_F(HudSelection, AButtonOfAnOlderSetUpDoesNothing) {
  battle("us");
  Unit& tank = game.units.front();
  select({&tank});
  // Despite the variable's name this is the 固守 (hold) button, which is why the check further down
  // reads `hold_pos`.
  Button* stop_then = ui.button("固守");
  ASSERT_NE(stop_then, nullptr);
  const int nid = tank.nid;
  // A support choice stamped with the current `setup_serial`. The next set-up has another serial,
  // and that mismatch is what makes the HUD drop the choice.
  hud->sup_sel = {"unit", "x", nid, game.setup_serial, "HE", "ffe"};
  ASSERT_TRUE(game.setup_match(20260102, "us"));
  // Emitted directly and before any frame is stepped: the next step empties the row, and the old
  // button may go with it.
  stop_then->pressed.emit();
  const Unit* same_nid = game._unit_by_nid(nid);
  // Without a unit of the same nid in the new battle the test would prove nothing, so its
  // existence is asserted first.
  ASSERT_NE(same_nid, nullptr);
  EXPECT_FALSE(same_nid->hold_pos);
  ui.step();
  EXPECT_TRUE(hud->sup_sel.empty()) << "the choice of an older battle is dropped";
  EXPECT_TRUE(orders_row().empty());
}

}  // namespace
}  // namespace quarn
