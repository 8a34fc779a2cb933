#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ordnance_fixture.h"

namespace quarn {
namespace {

// An accepting or refusing answer of fire support.
template <typename Answer>
Answer answer(bool ok, const char* error = "") {
  // Works for any answer struct with ok and error and leaves the other fields at their defaults.
  // An empty error stands for a refusal without a reason, for which the game has to supply its own
  // text.
  Answer made;
  made.ok = ok;
  made.error = error;
  return made;
}

// A fire-support object answering as the test sets it and writing down the units and points it is asked
// about. A preview puts its target point 30 m off the asked one, as a clamp would.
class FakeSupport : public FireSupportArm {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  std::vector<const OffmapAsset*> get_offmap_assets(int team) const override {
    calls.push_back(fmt::format("offmap {}", team));
    return {&battery};
  }
  std::vector<UnitAsset> get_unit_assets(int team) const override {
    calls.push_back(fmt::format("units {}", team));
    return {UnitAsset{}};
  }
  SourcePreview preview_source(int team, std::string_view kind, std::string_view id, Unit* unit, std::string_view mun,
                               std::string_view mode) override {
    calls.push_back(fmt::format("source {} {} {} gun {} {} {}", team, kind, id, nid_of(unit), mun, mode));
    return source_answer;
  }
  FirePreview preview_at(int team, std::string_view kind, std::string_view id, Unit* unit, std::string_view mun,
                         std::string_view mode, double x, double z, Unit* target) override {
    calls.push_back(fmt::format("plot {} {} {} gun {} {} {} {:.0f} {:.0f} target {}", team, kind, id, nid_of(unit),
                                mun, mode, x, z, nid_of(target)));
    // The shift is applied to a copy, so plot_answer can be reused and offsets do not add up: each
    // preview lies 30 m from its own point, 7000 giving 7030.
    FirePreview preview = plot_answer;
    preview.tx = x + 30;
    preview.tz = z + 30;
    return preview;
  }
  FireRequestResult request_mission(int team, std::string_view kind, std::string_view id, Unit* unit,
                                    std::string_view mun, std::string_view mode, double x, double z,
                                    Unit* target) override {
    calls.push_back(fmt::format("mission {} {} {} gun {} {} {} {:.0f} {:.0f} target {}", team, kind, id, nid_of(unit),
                                mun, mode, x, z, nid_of(target)));
    return request_answer;
  }

  // Nids start at 1, so 0 in the log clearly means no unit.
  static int nid_of(const Unit* unit) { return unit ? unit->nid : 0; }

  OffmapAsset battery;
  SourcePreview source_answer = answer<SourcePreview>(true);
  FirePreview plot_answer = answer<FirePreview>(true);
  FireRequestResult request_answer = answer<FireRequestResult>(true);
  // Mutable because the two asset getters are const and still have to log their calls.
  mutable std::vector<std::string> calls;
};

// An air object that lets every sortie launch, built on whichever interface the battle holds it by.
using AirInterface = std::remove_reference_t<decltype(*std::declval<decltype(Game::air)&>())>;
class WillingAir : public AirInterface {
 public:
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  // Accepts any sortie, so an air order in these tests cannot fail for lack of a launch permit.
  ArmAnswer can_launch(int /*team*/, std::string_view /*type_id*/, std::string_view /*loadout_id*/) const override {
    return {true, ""};
  }
};

class GameSupportGatewaysTest : public OrdnanceFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    fresh_battle("us");
  }

  // A new set-up of the player's side with a fresh fire-support stand-in.
  void fresh_battle(const char* side) {
    start(side);
    auto owned = std::make_unique<FakeSupport>();
    support = owned.get();
    game.support = std::move(owned);
  }

  bool arm_battery(const char* mode = "ffe") {
    return game.request_support_targeting(0, "offmap", "us_tube_bty", nullptr, "HE", mode);
  }

  // No tick has run, so commands given now lie under the input delay itself. The subscript creates
  // an empty list when nothing was queued, so a size check fails plainly instead of throwing.
  const std::vector<Json>& queued() { return game.online_local_outbox[game.online_input_delay]; }

  FakeSupport* support = nullptr;
};

// Which of the four orders are armed, in the tap dispatch's order.
std::string armed_orders(const Game& game) {
  std::string armed;
  const auto add = [&](bool on, const char* name) {
    // Names are joined by single spaces without a leading one: with fort and air armed the result
    // is "fort air".
    if (on) armed += armed.empty() ? name : std::string(" ") + name;
  };
  add(!game.pending_fort.empty(), "fort");
  add(!game.pending_strike_type.empty(), "strike");
  add(game.pending_air.has_value(), "air");
  add(game.pending_support.has_value(), "support");
  return armed;
}

TEST_F(GameSupportGatewaysTest, ArmingAndEndingDisarmAsTheTableSays) {
  struct Case {
    const char* name;
    const char* side;
    std::function<bool(Game&)> act;
    const char* left_armed;
  };
  // The rules are not symmetric. A fire mission or an air sortie disarms the other three orders, a
  // plane strike disarms just the air sortie, and a fortification disarms just the plane strike.
  // Ending the battle or setting up a new one clears all four.
  const Case cases[] = {
      {"fire mission", "us",
       [](Game& g) { return g.request_support_targeting(0, "offmap", "us_tube_bty", nullptr, "HE", "ffe"); },
       "support"},
      {"air sortie", "us", [](Game& g) { return g.request_air_targeting(0, "us_a10", "cas"); }, "air"},
      {"plane strike", "us", [](Game& g) { return g.request_airstrike("us_jet"); }, "fort strike support"},
      {"fortification", "ru", [](Game& g) { return g.request_fort("mine"); }, "fort air support"},
      {"battle end", "us",
       [](Game& g) {
         g._end(false, "");
         return true;
       },
       ""},
      {"new set-up", "us", [](Game& g) { return static_cast<bool>(g.setup_match(12, "us")); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_battle(c.side);
    game.air = std::make_unique<WillingAir>();
    // The plane strike needs a us_jet card in the deck to be accepted.
    game.player_deck = deck_of({{"us_jet", 1}});
    // All four orders are written into their fields directly. Going through the request functions
    // would not do, as some of them disarm the others.
    game.pending_fort = "sandbag";
    game.pending_strike_type = "us_jet";
    game.pending_air = PendingAir{0, "us_a10", "cas"};
    game.pending_support = PendingSupport{0, "offmap", "us_rocket_bty", nullptr, "AREA", "ffe", std::nullopt};
    ASSERT_TRUE(c.act(game));
    EXPECT_EQ(armed_orders(game), c.left_armed);
  }
}

TEST_F(GameSupportGatewaysTest, ArmingRefusalsToastThePreviewsErrorOrTheirOwn) {
  struct Case {
    const char* name;
    bool ended;
    bool with_support;
    SourcePreview answer;
    const char* toast;
  };
  // Once the battle has ended the call is refused without a toast, even though the preview would
  // have accepted. The other refusals do show one: the preview's error if it has one, otherwise
  // the game's own text.
  const Case cases[] = {
      {"after the end", true, true, answer<SourcePreview>(true), ""},
      {"no fire-support object", false, false, answer<SourcePreview>(true), "支援系统未就绪"},
      {"refused with its error", false, true, answer<SourcePreview>(false, "该炮兵连冷却中（5 秒）"), "该炮兵连冷却中（5 秒）"},
      {"refused without an error", false, true, answer<SourcePreview>(false), "无法呼叫支援"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_battle("us");
    // Set before game.support is cleared in the next step, which destroys the object that support
    // points to.
    support->source_answer = c.answer;
    if (!c.with_support) game.support = nullptr;
    game.ended = c.ended;
    // A different order is armed beforehand to show that a refused request leaves it alone.
    game.pending_strike_type = "us_jet";
    EXPECT_FALSE(arm_battery());
    EXPECT_FALSE(game.pending_support);
    EXPECT_EQ(game.pending_strike_type, "us_jet") << "a refusal disarms nothing";
    EXPECT_EQ(game.toast_text, c.toast);
  }
}

TEST_F(GameSupportGatewaysTest, AssetsAndSourcePreviewComeFromFireSupport) {
  // Called without a team, so the default of -1 has to be turned into the player's team 0 before
  // fire support sees it.
  const SupportAssets mine = game.get_support_assets();
  ASSERT_EQ(mine.offmap.size(), 1u);
  EXPECT_EQ(mine.offmap.front(), &support->battery);
  EXPECT_EQ(mine.units.size(), 1u);
  game.get_support_assets(1);
  EXPECT_EQ(support->calls, (std::vector<std::string>{"offmap 0", "units 0", "offmap 1", "units 1"}))
      << "-1 asks for the player's team";

  Unit& gun = put("us_arty", 5000, 5000, 0);
  support->source_answer.eta = 12;
  EXPECT_DOUBLE_EQ(game.preview_support(0, "unit", "g1", &gun, "SMOKE", "adjust").eta, 12);
  EXPECT_EQ(support->calls.back(), fmt::format("source 0 unit g1 gun {} SMOKE adjust", gun.nid));
  EXPECT_FALSE(game.pending_support) << "a preview arms nothing";

  // Without a fire-support object both lists come back empty.
  game.support = nullptr;
  const SupportAssets none = game.get_support_assets();
  EXPECT_TRUE(none.offmap.empty());
  EXPECT_TRUE(none.units.empty());
}

TEST_F(GameSupportGatewaysTest, ArmedGunIsTheGivenOneOrTheOneThePreviewFound) {
  Unit& gun = put("us_arty", 5000, 5000, 0);
  Unit& other = put("us_arty", 6000, 5000, 0);
  // The preview names the other gun in all three requests below. A gun passed by the caller wins
  // over it, a null gun takes it, and an off-map battery stores neither.
  support->source_answer.unit = &other;
  ASSERT_TRUE(game.request_support_targeting(0, "unit", "g1", &gun, "HE", "ffe"));
  EXPECT_EQ(game.pending_support->unit, &gun);
  ASSERT_TRUE(game.request_support_targeting(0, "unit", "g2", nullptr, "HE", "ffe"));
  EXPECT_EQ(game.pending_support->unit, &other) << "found by its object id";
  ASSERT_TRUE(game.request_support_targeting(0, "offmap", "us_tube_bty", &gun, "HE", "ffe"));
  EXPECT_EQ(game.pending_support->unit, nullptr) << "an off-map battery has no gun";
}

TEST_F(GameSupportGatewaysTest, ArmPlotAndConfirmFireAtThePlottedPoint) {
  Unit& enemy = put("ru_tank", 7000, 7000, 1);
  ASSERT_TRUE(arm_battery("adjust"));
  EXPECT_EQ(game.toast_text, "点击目标地点（点中已发现敌军可获观察校射）");
  ASSERT_TRUE(game.pending_support);
  EXPECT_FALSE(game.pending_support->plot);

  support->plot_answer.eta = 20;
  const FirePreview preview = game.plot_support_target(7000, 7000, &enemy);
  EXPECT_TRUE(preview.ok);
  ASSERT_TRUE(game.pending_support->plot);
  const SupportPlot& plot = *game.pending_support->plot;
  EXPECT_DOUBLE_EQ(plot.x, 7030) << "the preview's point, not the tapped one";
  EXPECT_DOUBLE_EQ(plot.z, 7030);
  EXPECT_EQ(plot.unit, &enemy);
  EXPECT_DOUBLE_EQ(plot.preview.eta, 20);

  // Emptied so that the check at the end shows that a successful confirmation adds no toast.
  game.toast_text.clear();
  // The arguments (0, 0) must be ignored because a plot exists: the mission goes to the plotted
  // 7030, 7030 and to the plotted enemy.
  ASSERT_TRUE(game.confirm_support_at(0, 0));
  EXPECT_EQ(support->calls.back(), fmt::format("mission 0 offmap us_tube_bty gun 0 HE adjust 7030 7030 target {}",
                                               enemy.nid));
  EXPECT_FALSE(game.pending_support);
  EXPECT_EQ(game.toast_text, "");
}

TEST_F(GameSupportGatewaysTest, PlotCountsOnlyALiveEnemyAsTarget) {
  Unit& enemy = put("ru_tank", 7000, 7000, 1);
  // All three units stand on the same spot, so the target follows from the unit passed in, not
  // from the position.
  Unit& dead_enemy = put("ru_tank", 7000, 7000, 1);
  dead_enemy.dead = true;
  Unit& ally = put("us_tank", 7000, 7000, 2);
  struct Case {
    const char* name;
    Unit* given;
    int target_nid;
  };
  const Case cases[] = {
      {"live enemy", &enemy, enemy.nid},
      {"dead enemy", &dead_enemy, 0},
      {"allied attacker", &ally, 0},
      {"none", nullptr, 0},
  };
  ASSERT_TRUE(arm_battery());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Plotting again needs no new arming: each plot replaces the last one and the mission stays
    // pending.
    ASSERT_TRUE(game.plot_support_target(7000, 7000, c.given).ok);
    EXPECT_EQ(support->calls.back(),
              fmt::format("plot 0 offmap us_tube_bty gun 0 HE ffe 7000 7000 target {}", c.target_nid));
    EXPECT_EQ(FakeSupport::nid_of(game.pending_support->plot->unit), c.target_nid);
  }
}

TEST_F(GameSupportGatewaysTest, PlotRefusals) {
  struct Case {
    const char* name;
    bool armed;
    bool ended;
    bool with_support;
    FirePreview answer;
    const char* error;
    const char* toast;
    bool still_armed;
  };
  // The first three cases stop before fire support is asked: they return an error but show no
  // toast. In the last two the preview refuses; without an error text the returned error stays
  // empty, while the toast gets a general message.
  const Case cases[] = {
      {"nothing armed", false, false, true, answer<FirePreview>(true), "没有待命中的支援任务", "", false},
      {"after the end", true, true, true, answer<FirePreview>(true), "没有待命中的支援任务", "", true},
      {"no fire-support object", true, false, false, answer<FirePreview>(true), "没有待命中的支援任务", "", true},
      {"refused with its error", true, false, true, answer<FirePreview>(false, "目标超出火炮射程（5000 / 4200 m）"),
       "目标超出火炮射程（5000 / 4200 m）", "目标超出火炮射程（5000 / 4200 m）", true},
      {"refused without an error", true, false, true, answer<FirePreview>(false), "", "无法标定目标", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_battle("us");
    if (c.armed) {
      ASSERT_TRUE(arm_battery());
      // An accepted plot is stored first, so that the end of the loop can tell whether the refusal
      // kept or dropped it.
      ASSERT_TRUE(game.plot_support_target(5000, 5000).ok);
    }
    support->plot_answer = c.answer;
    if (!c.with_support) game.support = nullptr;
    game.ended = c.ended;
    game.toast_text.clear();
    const FirePreview preview = game.plot_support_target(6000, 6000);
    EXPECT_FALSE(preview.ok);
    EXPECT_EQ(preview.error, c.error);
    EXPECT_EQ(game.toast_text, c.toast);
    EXPECT_EQ(game.pending_support.has_value(), c.still_armed);
    // With nothing armed there is no pending order whose plot could be read.
    if (!c.still_armed) continue;
    const bool plot_kept = c.ended || !c.with_support;
    EXPECT_EQ(game.pending_support->plot.has_value(), plot_kept) << "only a refused preview drops the plot";
  }
}

TEST_F(GameSupportGatewaysTest, ClearingThePlotKeepsTheMissionArmedAndConfirmUsesTheArguments) {
  Unit& enemy = put("ru_tank", 7000, 7000, 1);
  ASSERT_TRUE(arm_battery());
  ASSERT_TRUE(game.plot_support_target(5000, 5000).ok);
  game.clear_support_plot();
  ASSERT_TRUE(game.pending_support);
  EXPECT_FALSE(game.pending_support->plot);
  // Without a plot the arguments count. The point arrives as 6100, 6200 without the 30 m shift,
  // because confirming asks for no new preview.
  ASSERT_TRUE(game.confirm_support_at(6100, 6200, &enemy));
  EXPECT_EQ(support->calls.back(),
            fmt::format("mission 0 offmap us_tube_bty gun 0 HE ffe 6100 6200 target {}", enemy.nid));
  game.clear_support_plot();
  EXPECT_FALSE(game.pending_support) << "clearing a plot arms nothing";
}

TEST_F(GameSupportGatewaysTest, ConfirmRefusalsLeaveNothingArmed) {
  struct Case {
    const char* name;
    bool armed;
    bool with_support;
    FireRequestResult answer;
    bool fired;
    const char* toast;
  };
  const Case cases[] = {
      {"nothing armed", false, true, answer<FireRequestResult>(true), false, ""},
      {"no fire-support object", true, false, answer<FireRequestResult>(true), false, ""},
      {"refused with its error", true, true, answer<FireRequestResult>(false, "战斗已结束"), false, "战斗已结束"},
      {"refused without an error", true, true, answer<FireRequestResult>(false), false, "呼叫失败"},
      {"accepted", true, true, answer<FireRequestResult>(true), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_battle("us");
    if (c.armed) {
      ASSERT_TRUE(arm_battery());
    }
    support->request_answer = c.answer;
    const std::size_t calls_before = support->calls.size();
    if (!c.with_support) game.support = nullptr;
    game.toast_text.clear();
    EXPECT_EQ(game.confirm_support_at(5000, 5000), c.fired);
    EXPECT_EQ(game.toast_text, c.toast);
    if (c.with_support) {
      // An armed order reaches fire support exactly once, whether it is accepted or refused; with
      // nothing armed no request is made.
      EXPECT_EQ(support->calls.size() - calls_before, c.armed ? 1u : 0u);
    }
    EXPECT_EQ(game.pending_support.has_value(), c.armed && !c.with_support)
        << "a confirmation that reaches fire support disarms first";
  }
}

TEST_F(GameSupportGatewaysTest, OnlineConfirmQueuesTheCommandAndItsExecutionFires) {
  Unit& gun = put("us_arty", 5000, 5000, 0);
  Unit& enemy = put("ru_tank", 7000, 7000, 1);
  struct Case {
    const char* name;
    bool gun_dead;
    bool target_dead;
    Json expected;
    const char* fired;  // the request the executed command makes; "" when it is dropped
  };
  // These are the fields common to all three cases. The keys u and tgt are added only where that
  // unit is alive at confirmation, so a dead unit is left out of the command rather than sent as
  // 0.
  const Json base{{"a", "support"}, {"team", 0},    {"kind", "unit"},    {"id", "g1"},
                  {"mun", "HE"},    {"mode", "ffe"}, {"x", 7030.0}, {"z", 7030.0}};
  Json with_both = base;
  with_both["u"] = gun.nid;
  with_both["tgt"] = enemy.nid;
  Json gun_only = base;
  gun_only["u"] = gun.nid;
  Json target_only = base;
  target_only["tgt"] = enemy.nid;
  // These strings must outlive the table, which keeps only their character pointers.
  const std::string fired_both = fmt::format("mission 0 unit g1 gun {} HE ffe 7030 7030 target {}", gun.nid, enemy.nid);
  const std::string fired_gun = fmt::format("mission 0 unit g1 gun {} HE ffe 7030 7030 target 0", gun.nid);
  const Case cases[] = {
      {"gun and target alive", false, false, with_both, fired_both.c_str()},
      {"target died", false, true, gun_only, fired_gun.c_str()},
      {"gun died", true, false, target_only, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts offline with both units alive, so arming and plotting succeed whatever the
    // previous case did.
    game.online = false;
    gun.dead = enemy.dead = false;
    ASSERT_TRUE(game.request_support_targeting(0, "unit", "g1", &gun, "HE", "ffe"));
    ASSERT_TRUE(game.plot_support_target(7000, 7000, &enemy).ok);
    // The deaths come after plotting, so the pending order still points to both units and
    // confirming has to check them again.
    gun.dead = c.gun_dead;
    enemy.dead = c.target_dead;
    game.online = true;
    game.online_local_outbox.clear();
    support->calls.clear();
    ASSERT_TRUE(game.confirm_support_at(0, 0));
    EXPECT_FALSE(game.pending_support);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued().front(), c.expected);
    EXPECT_TRUE(support->calls.empty()) << "nothing fires before the command comes back";

    // Both units are revived before execution, so the outcome depends on what the command carries.
    // Without tgt the gun still fires at the point, with target 0; without u the command is
    // dropped, because a unit mission needs its gun.
    gun.dead = enemy.dead = false;
    game._exec_online_cmd(0, 0, queued().front());
    EXPECT_EQ(support->calls.empty() ? std::string() : support->calls.back(), c.fired);
  }
}

}  // namespace
}  // namespace quarn
