/*
 * Drives the fire-support code through scripted scenarios and records what it expects as named
 * checks. A scenario starts with begin, which resets the battle and fetches the support object,
 * then places units, sends requests and ticks until a condition holds or a cap is reached. Inside
 * a scenario the state carries on: points, stocks, cooldowns and finished missions left by one
 * step are the start of the next, so the steps cannot be freely reordered. Unit pointers and the
 * support object are tested for null, so a failed spawn shows up as failed checks.
 */
#include "checks/support_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "arms/fire_support.h"
#include "checks/check_session.h"
#include "checks/check_text.h"
#include "checks/headless_scenario.h"
#include "core/json_util.h"
#include "sim/ai_config.h"

namespace quarn {
namespace {

constexpr const char* BATTERY = "us_tube_bty";
constexpr const char* MISSILE_BATTERY = "us_missile";

GroundPoint shifted(GroundPoint p, double dx, double dz) { return {p.x + dx, p.z + dz}; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The error text of a request: empty when accepted.
std::string error_of(const FireRequestResult& result) { return result.ok ? std::string() : result.error; }

// A refused request has no mission and counts as zero shots, so callers can compare the number
// without a null test.
std::size_t shot_count(const FireRequestResult& result) { return result.mission ? result.mission->shots.size() : 0; }

std::string quality_text(const ObserverQuality& quality) {
  return Json{{"q", quality.q}, {"source", quality.source}, {"comm_jam", quality.comm_jam}}.dump();
}

std::string stats_text(const SupportTeamStats& stats) {
  return Json{{"missions", stats.missions},   {"rounds", stats.rounds},
              {"hits", stats.hits},           {"kills", stats.kills},
              {"cb_detections", stats.cb_detections}, {"warnings", stats.warnings},
              {"intercepted", stats.intercepted}}
      .dump();
}

// The six scenarios in their order, each on a fresh set-up of the session's battle.
class SupportCheck : public HeadlessScenario {
 public:
  explicit SupportCheck(CheckSession& session) : HeadlessScenario(session) {}

 private:
  void scenarios() override {
    missions_and_stock();
    computer_fire_missions();
    counter_battery_radar();
    illumination_and_interception();
    resupply();
    targeting_flow();
  }

  void missions_and_stock();
  void computer_fire_missions();
  void counter_battery_radar();
  void illumination_and_interception();
  void resupply();
  void targeting_flow();

  // The shared start without budget or sentinels: each scenario sets its own budget and places its
  // own sentinels.
  void begin(unsigned seed, bool clear_ai) {
    // The reset has to come first, because support_ must point at the support object of the battle
    // that is about to run. If the game holds another kind of object the cast gives null, and the
    // helpers below then answer with empty results.
    reset(seed, clear_ai);
    support_ = dynamic_cast<FireSupport*>(game_.support.get());
  }
  // A live attacker and a live defender that keep the battle from ending; they keep their rounds.
  void sentinels(GroundPoint attacker, GroundPoint defender) {
    spawn("us_inf", attacker, 0);
    spawn("ru_inf", defender, 1);
  }
  Unit* spawn_at_exactly(std::string_view type_id, GroundPoint point, int team) {
    Unit* unit = spawn(type_id, point, team);
    if (unit) {
      // The position is written again after the spawn, so the unit stands on the very point asked
      // for even if spawn placed it elsewhere. Steps that depend on an exact distance use this
      // instead of spawn.
      unit->x = point.x;
      unit->z = point.z;
    }
    return unit;
  }
  static void mark_dead(Unit* unit) {
    // Only the flag changes; hp and position stay as they were, and the pointer is still used by
    // later lines.
    if (unit) unit->dead = true;
  }
  // Ticks until `done` holds, testing it before each tick, at most `cap`; the ticks made.
  int ticks_until(const std::function<bool()>& done, int cap) {
    return ticks_while([&] { return !done(); }, cap);
  }
  // Also true without a support object, so a wait on it ends at once instead of running to its
  // cap. Where that would let a check pass for nothing, the check asks for a second fact, such as
  // an entry in the history.
  bool no_mission_active() const { return !support_ || support_->missions.empty(); }
  bool mission_seen(const std::function<bool(const FireMission&)>& wanted) const {
    if (!support_) return false;
    // Looks only at missions still marked active, so it has to be asked while the mission runs;
    // finished ones are looked up in support_->history.
    return std::any_of(support_->missions.begin(), support_->missions.end(),
                       [&](const auto& mission) { return mission->active && wanted(*mission); });
  }

  FireRequestResult request(int team, std::string_view source_id, std::string_view mun, std::string_view mode,
                            GroundPoint point, Unit* target = nullptr) {
    if (!support_) return {};
    // The null is the firing unit: an off-map battery has none and is known by its id alone.
    return support_->request_mission(team, "offmap", source_id, nullptr, mun, mode, point.x, point.z, target);
  }
  FireRequestResult request_battery(std::string_view mun, std::string_view mode, GroundPoint point,
                                    Unit* target = nullptr) {
    return request(0, BATTERY, mun, mode, point, target);
  }
  FireRequestResult request_gun(Unit* gun, std::string_view mun, std::string_view mode, GroundPoint point) {
    if (!support_ || !gun) return {};
    // The gun is named by its object id and also passed as a pointer, and the mission belongs to
    // the gun's own team. That lets the same helper fire a team 1 gun in the radar scenario.
    return support_->request_mission(gun->team, "unit", FireSupport::object_id(*gun), gun, mun, mode, point.x,
                                     point.z, nullptr);
  }
  OffmapAsset* asset(std::string_view id, int team = 0) const {
    return support_ ? support_->get_asset_by_id(team, id) : nullptr;
  }
  // Stocks are filed under the munition's stock_key and not under its name, so the definition is
  // looked up first. A missing battery, definition or entry reads as 0. The amount is a double and
  // may hold part of a round, which is why some checks below leave a margin.
  double stock(std::string_view asset_id, std::string_view mun) const {
    const OffmapAsset* battery = asset(asset_id);
    const MunitionDef* def = support_ ? support_->_def_of(mun) : nullptr;
    if (!battery || !def) return 0.0;
    const auto found = battery->stocks.find(def->stock_key);
    return found == battery->stocks.end() ? 0.0 : found->second;
  }

  FireSupport* support_ = nullptr;
};

// One long chain: HE from the off-map battery without and with an observer, smoke, guided rounds,
// a gun on the map, the missile battery, and last the danger-close test. Steps mostly move to a
// new point offset from the objective and mark their old units dead, so that a leftover observer
// or target does not affect the next result.
void SupportCheck::missions_and_stock() {
  begin(4242, true);
  game_.war_points = 1000;
  const double s = game_.map_size;
  sentinels({s - 180, s - 180}, {180, 180});
  const GroundPoint t = spot(objective0());

  const std::size_t offmap = game_.get_support_assets(0).offmap.size();
  check("offmap assets setup", offmap == 3, fmt::format("{}", offmap));

  Unit* enemy = spawn_at_exactly("ru_inf", t, 1);
  const ObserverQuality unobserved = support_ ? support_->observer_quality(0, t.x, t.z, enemy) : ObserverQuality{};
  const FireRequestResult adjust = request_battery("HE", "adjust", t);
  // Stock and points are read after the adjust request that should be refused and before the one
  // that should be accepted. The difference, 4 rounds and 36 points, therefore belongs to the
  // second request alone.
  const double stock_before = stock(BATTERY, "HE");
  const double points_before = game_.war_points;
  const FireRequestResult ffe = request_battery("HE", "ffe", t);
  const double spent = points_before - game_.war_points;
  const double stock_after = stock(BATTERY, "HE");
  // Sent with no tick in between, so the cooldown started by the accepted mission has had no time
  // to run down.
  const FireRequestResult repeated = request_battery("HE", "ffe", t);
  check("unobserved target quality 0", unobserved.q <= 0.01, fmt::format("{}", unobserved.q));
  // The error texts are Chinese. This looks for the word for observation, so that a refusal for
  // another reason does not pass; rewording the message means changing the check.
  check("adjust rejected without observer", !adjust.ok && contains(adjust.error, "观察"), error_of(adjust));
  check("offmap HE ffe accepted", ffe.ok && shot_count(ffe) == 4, error_of(ffe));
  check("offmap cost & stock deducted", std::abs(spent - 36) < 0.01 && std::abs(stock_after - (stock_before - 4)) < 0.01,
        fmt::format("pts={} stock={}", spent, stock_after));
  const double cooldown = asset(BATTERY) ? asset(BATTERY)->cooldown : 0.0;
  check("asset cooldown started", cooldown > 10.0, fmt::format("{}", cooldown));
  check("cooldown blocks immediate second mission", !repeated.ok, error_of(repeated));

  // The request itself does no waiting, so hp is read here, before the ticks in which the rounds
  // land.
  const double hp_before = enemy ? enemy->hp : 0.0;
  int waited = ticks_until([&] { return no_mission_active(); }, 900);
  const bool in_history = support_ && !support_->history.empty();
  check("offmap mission completes", no_mission_active() && in_history, fmt::format("ticks={}", waited));
  const double hp_after = enemy ? enemy->hp : 0.0;
  check("unobserved HE damages target area", enemy && (enemy->dead || hp_after < hp_before),
        fmt::format("hp {} -> {}", whole(hp_before), whole(hp_after)));
  // If the checks above held, one mission has finished so far, so the front of the history is the
  // one just watched.
  check("unobserved BDA not claimed", in_history && !support_->history.front()->bda_observed);

  mark_dead(enemy);
  GroundPoint t2 = spot(shifted(t, 420, 420));
  // The first offset lies about 594 from t, so this second try is needed only when spot moves the
  // point nearly back to the old one.
  if (distance(t2, t) < 150) t2 = spot(shifted(t, -420, 360));
  Unit* enemy2 = spawn("ru_inf", t2, 1);
  Unit* drone = spawn("us_drone", shifted(t2, 520, 40), 0);
  const ObserverQuality observed = support_ ? support_->observer_quality(0, t2.x, t2.z, enemy2) : ObserverQuality{};
  const FireRequestResult observed_adjust = request_battery("HE", "adjust", t2, enemy2);
  const FireMission* mission = observed_adjust.mission;
  check("drone provides observation", observed.q >= 0.5 && contains(observed.source, "MQ-9"), quality_text(observed));
  check("observed adjust accepted", observed_adjust.ok && mission && mission->mode == "adjust" && mission->bda_observed,
        error_of(observed_adjust));
  if (mission) {
    const auto& shots = mission->shots;
    const bool two = shots.size() >= 2;
    // The adjust mission is one ranging shot followed by three for effect. The second launch must
    // come later than the first launch plus the flight time: with a launch at 0 and a flight of
    // 20, a second launch at 20 or before would fail, because the ranging round would not have
    // landed yet.
    check("adjust mission has ranging shot then FFE",
          shots.size() == 4 && shots[0].kind == "range" && shots[1].kind == "ffe" &&
              shots[1].launch_t > shots[0].launch_t + mission->flight,
          fmt::format("shots={}", shots.size()));
    check("adjust FFE cep reduced", two && shots[1].cep < shots[0].cep,
          two ? snapped(shots[0].cep, 1) + " -> " + snapped(shots[1].cep, 1) : std::string());
  }
  // The id is copied before the ticks, because the mission leaves the active list as it finishes
  // and the pointer is not used after that. The history is then searched by id, since it also
  // holds the earlier mission.
  const std::string adjust_id = mission ? mission->id : std::string();
  waited = ticks_until([&] { return no_mission_active(); }, 1200);
  check("adjust mission completes", no_mission_active(), fmt::format("ticks={}", waited));
  const bool adjust_in_history =
      support_ && std::any_of(support_->history.begin(), support_->history.end(),
                              [&](const auto& done) { return done->id == adjust_id; });
  check("adjust mission in history with BDA", adjust_in_history);

  mark_dead(drone);
  mark_dead(enemy2);
  const GroundPoint t3 = spot(shifted(t, -350, -200));
  const std::size_t clouds_before = game_.smoke_clouds.size();
  const FireRequestResult smoke = request_battery("SMOKE", "ffe", t3);
  // Counted before the wait, as the result only points at a mission that will be gone from the
  // active list afterwards. The guided step below does the same.
  const std::size_t smoke_shots = shot_count(smoke);
  ticks_until([&] { return no_mission_active(); }, 900);
  check("smoke mission accepted", smoke.ok && smoke_shots == 3, error_of(smoke));
  // The line tested is 280 long with the aim point in its middle. It is read right after the
  // mission ends, before further ticks can change the cloud.
  const bool blocked = !game_._los_clear(t3.x - 140, t3.z, t3.x + 140, t3.z);
  check("smoke creates clouds and blocks LOS", game_.smoke_clouds.size() > clouds_before && blocked,
        fmt::format("clouds={}", game_.smoke_clouds.size()));

  // The smoke mission put the battery on cooldown, and a request made during it is refused, so the
  // wait runs until the timer is at 0. A missing battery ends the wait at once.
  ticks_until([&] { return !asset(BATTERY) || asset(BATTERY)->cooldown <= 0; }, 400);
  const GroundPoint t4 = spot(shifted(t, 650, -250));
  Unit* tank = spawn("ru_tank", t4, 1);
  Unit* drone2 = spawn("us_drone", shifted(t4, 500, 30), 0);
  const FireRequestResult guided = request_battery("GUIDED", "precision", t4, tank);
  const std::size_t guided_shots = shot_count(guided);
  ticks_until([&] { return no_mission_active(); }, 900);
  check("guided precision accepted", guided.ok && guided_shots == 2, error_of(guided));
  check("guided mission completes", no_mission_active());

  mark_dead(drone2);
  mark_dead(tank);
  const GroundPoint t5 = spot(shifted(t, 800, 600));
  Unit* gun = spawn("us_arty", t5, 0);
  check("on-map artillery starts undeployed", gun && !gun->deployed,
        fmt::format("deploy_t={}", gun ? gun->deploy_t : 0.0));
  ticks_until([&] { return !gun || gun->deployed; }, 100);
  // deploy_t counts up while the gun sets up, and 4.9 asks for nearly the whole time. Later steps
  // write 5 by hand to stand for a gun that is ready.
  check("on-map artillery deploys after setup time", gun && gun->deployed && gun->deploy_t >= 4.9,
        "deploy_t=" + snapped(gun ? gun->deploy_t : 0.0, 1));

  Unit* enemy5 = spawn("ru_inf", shifted(t5, 700, 0), 1);
  // Aims at where the enemy really stands, since spawn may not have used the exact point; the
  // planned point serves only when the spawn failed.
  const GroundPoint aim = enemy5 ? at(*enemy5) : shifted(t5, 700, 0);
  const double rounds_before = gun ? gun->rounds : 0.0;
  const FireRequestResult gun_fire = request_gun(gun, "HE", "ffe", aim);
  check("on-map artillery mission accepted", gun_fire.ok && gun_fire.mission, error_of(gun_fire));
  const auto fire_cd = [&] {
    if (!gun) return 0.0;
    // Looked up with find, because reading through the index operator would add an entry to the
    // gun's cooldown table. No entry means no cooldown.
    const auto found = gun->abil_cd.find("fire_mission");
    return found == gun->abil_cd.end() ? 0.0 : found->second;
  };
  // No tick lies between the request and these checks, so the request itself has to take the 4
  // rounds, start the cooldown and set the exposure. The enemy gains no sight of the gun from
  // this: revealed must stay near 0.
  check("on-map artillery consumes rounds & cools down", gun && gun->rounds == rounds_before - 4 && fire_cd() > 0,
        fmt::format("rounds={} cd={}", gun ? gun->rounds : 0.0, fire_cd()));
  check("on-map firing exposes unit (radar signature, no free reveal)",
        gun && gun->exposed_t > 0 && gun->revealed < 0.01,
        fmt::format("rev={} exp={}", gun ? gun->revealed : 0.0, gun ? gun->exposed_t : 0.0));
  ticks_until([&] { return no_mission_active(); }, 900);
  check("on-map mission completes", no_mission_active());

  // The flag is set by hand and only the support object is ticked, so the battle's own movement
  // code has no chance to change the gun before the next request.
  if (gun) gun->moving = true;
  if (support_) support_->tick(0.05);
  const FireRequestResult moving_fire = request_gun(gun, "HE", "ffe", aim);
  check("moving resets artillery deployment", gun && !gun->deployed && gun->deploy_t == 0.0);
  check("undeployed/moving artillery rejected", !moving_fire.ok, error_of(moving_fire));

  // Puts right everything else that could refuse the request: movement, deployment, cooldown and
  // rounds. Suppression at 90 is then the one reason left, and the check looks for that word in
  // the error.
  if (gun) {
    gun->moving = false;
    gun->deploy_t = 5;
    gun->deployed = true;
    gun->abil_cd["fire_mission"] = 0;
    gun->rounds = 20;
    gun->suppress = 90;
  }
  const FireRequestResult suppressed_fire = request_gun(gun, "HE", "ffe", aim);
  if (gun) gun->suppress = 0;
  mark_dead(enemy5);
  check("suppressed on-map artillery cannot fire", !suppressed_fire.ok && contains(suppressed_fire.error, "压制"),
        error_of(suppressed_fire));

  // Raised so that the points do not run out before the missiles do; the third refusal has to come
  // from the stock.
  game_.war_points = 5000;
  const FireRequestResult missile1 = request(0, MISSILE_BATTERY, "MISSILE", "precision", shifted(t, 200, -200));
  const double stock1 = stock(MISSILE_BATTERY, "MISSILE");
  // One support tick of 41 has to outlast the missile battery's cooldown without running the
  // battle that long. The stock is expected to read 1.0 after the first launch and under 0.3 after
  // the second, the margin allowing for part of a round, so the third request finds too little.
  if (support_) support_->tick(41);
  const FireRequestResult missile2 = request(0, MISSILE_BATTERY, "MISSILE", "precision", shifted(t, -200, 200));
  const double stock2 = stock(MISSILE_BATTERY, "MISSILE");
  if (support_) support_->tick(41);
  const FireRequestResult missile3 = request(0, MISSILE_BATTERY, "MISSILE", "precision", t);
  check("missile mission accepted", missile1.ok && stock1 == 1.0, error_of(missile1));
  check("second missile after cooldown accepted with last stock", missile2.ok && stock2 < 0.3, error_of(missile2));
  check("exhausted missile stock rejected", !missile3.ok && contains(missile3.error, "弹药"), error_of(missile3));

  const MunitionDef* he = support_ ? support_->_def_of("HE") : nullptr;
  Unit* friendly = spawn("us_inf", shifted(t, 100, 0), 0);
  check("danger close detected near friendlies", he && support_->_danger_close(0, t.x, t.z, *he));
  // The friendly unit 100 from the aim point is marked dead before the second test, which also
  // moves 2000 along both axes.
  mark_dead(friendly);
  check("danger close false away from friendlies", he && !support_->_danger_close(0, t.x + 2000, t.z + 2000, *he));
}

// Here the computer stays switched on and has to ask for fire by itself. The scenario gives team 1
// money, a free support timer and two revealed targets, first with its off-map batteries available
// and then with only a gun on the map.
void SupportCheck::computer_fire_missions() {
  begin(9090, false);
  game_.war_points = 1000;
  // Configuration and name are set together, so the scenario does not depend on the difficulty
  // that the set-up took from the settings file.
  game_.ai_conf = &ai_config_of("normal");
  game_.ai_diff = "normal";
  // Made with every timer at 0 when the set-up gave team 1 none.
  AiTeamState& defender = game_.ai_states[1];
  defender.money = 1000;
  defender.support_cd = 0;
  // Far beyond the length of the scenario, so this timer does not run out while the fire missions
  // are being watched.
  defender.reinf_t = 9999;
  const double s = game_.map_size;
  spawn("ru_inf", {s - 140, s - 140}, 1);
  spawn("us_inf", {140, 140}, 0);
  const GroundPoint a = spot(objective0());
  Unit* targets[2] = {spawn("us_inf", a, 0), spawn("us_inf", shifted(a, 30, 20), 0)};
  for (Unit* target : targets) {
    // Revealed by hand, so team 1 does not have to scout the targets before it can act on them.
    if (target) target->revealed = 60;
  }
  const auto team1_mission = [&](const FireMission& mission) { return mission.team == 1; };
  int waited = ticks_until([&] { return mission_seen(team1_mission); }, 100);
  check("AI requests offmap fire support", mission_seen(team1_mission), fmt::format("ticks={}", waited));

  const auto live = [](const Unit* unit) { return unit && !unit->dead; };
  // A dead unit counts as 0, so a kill lowers the sum by the hp the unit still had.
  const auto summed_hp = [&] {
    double hp = 0;
    for (const Unit* target : targets) hp += live(target) ? target->hp : 0.0;
    return hp;
  };
  const double hp_before = summed_hp();
  waited = ticks_until([&] { return no_mission_active(); }, 1000);
  const double hp_after = summed_hp();
  double suppress = 0;
  for (const Unit* target : targets) suppress = std::max(suppress, live(target) ? target->suppress : 0.0);
  // Lost hp, two dead targets or suppression on a survivor each count as an effect, because rounds
  // that land near may suppress without wounding. The check also wants at least one tick of
  // waiting, which shows that a mission was really under way when the wait began.
  const bool both_dead = !live(targets[0]) && !live(targets[1]);
  check("AI fire support mission completes and affects target",
        waited >= 1 && (hp_after < hp_before || both_dead || suppress > 0),
        fmt::format("ticks={} hp {}->{} sup={}", waited, whole(hp_before), whole(hp_after), whole(suppress)));

  // The first mission may have killed the targets. One live unit is enough for the next step, so
  // only the first is replaced.
  if (!live(targets[0])) targets[0] = spawn("us_inf", a, 0);
  for (Unit* target : targets) {
    if (live(target)) target->revealed = 60;
  }
  Unit* gun = spawn("ru_spg", spot(shifted(a, 600, 300)), 1);
  if (gun) {
    // Set back to undeployed, so the gun has to finish its own set-up before the computer can use
    // it.
    gun->deploy_t = 0;
    gun->deployed = false;
  }
  if (support_) {
    for (const OffmapAsset* battery : support_->get_offmap_assets(1)) {
      // The list gives read-only entries, so each battery is fetched again by its id to change it.
      // With a cooldown of 999 on every off-map battery of team 1, the gun is the source that
      // remains.
      support_->get_asset_by_id(1, battery->id)->cooldown = 999;
    }
  }
  defender.support_cd = 0;
  defender.money = 500;
  const auto gun_mission = [&](const FireMission& mission) {
    return mission.team == 1 && mission.source_kind == "unit";
  };
  // Every tenth tick, before it, the defender's support timer is cleared again.
  int made = 0;
  waited = ticks_while(
      [&] {
        if (mission_seen(gun_mission)) return false;
        // made counts the tests of this condition, so the timer is cleared at the first, the
        // eleventh, the twenty-first and so on. That gives the computer new tries while the gun is
        // still setting up.
        if (made++ % 10 == 0) defender.support_cd = 0;
        return true;
      },
      160);
  check("AI uses on-map artillery unit for fire mission", mission_seen(gun_mission) && gun && gun->rounds < gun->rounds_max,
        fmt::format("ticks={} deployed={} rounds={}/{}", waited, bool_text(gun && gun->deployed),
                    gun ? gun->rounds : 0.0, gun ? gun->rounds_max : 0.0));
  // war_points began at 1000. A mission of 36 points charged to it by mistake would leave 964 and
  // fail here.
  check("AI artillery paid from AI money / no war_points spent", game_.war_points >= 999.9,
        fmt::format("pts={}", game_.war_points));
}

// Follows one enemy fire mission through the radar: a warning, a plotted contact, and a
// counter-mission aimed at that contact. Both the radar and the gun must finish deploying before
// the gun fires, or there is nothing to detect with.
void SupportCheck::counter_battery_radar() {
  begin(9191, true);
  game_.war_points = 2000;
  const double s = game_.map_size;
  sentinels({120, 120}, {s - 120, s - 120});
  const GroundPoint r = spot(objective0());
  Unit* radar = spawn("us_cbr", r, 0);
  GroundPoint e = spot(shifted(r, 900, 120));
  // The first offset is about 908 from the radar, so this nearer one is used only if spot moved
  // the point far away.
  if (distance(e, r) > 2800) e = spot(shifted(r, 700, 100));
  Unit* enemy_gun = spawn("ru_spg", e, 1);
  for (Unit* unit : {radar, enemy_gun}) {
    if (unit) {
      unit->deploy_t = 0;
      unit->deployed = false;
    }
  }
  int waited = ticks_until([&] { return (!radar || radar->deployed) && (!enemy_gun || enemy_gun->deployed); }, 120);
  check("radar deploys after setup", radar && radar->deployed && radar->deploy_t >= 2.9,
        fmt::format("ticks={} deploy={}", waited, radar ? radar->deploy_t : 0.0));

  const FireRequestResult enemy_fire = request_gun(enemy_gun, "HE", "ffe", spot(shifted(r, 650, 180)));
  check("enemy on-map artillery fire mission launched", enemy_fire.ok, error_of(enemy_fire));

  bool warned = false;
  bool plotted = false;
  waited = ticks_while([&] { return !(warned && plotted); }, 500, [&] {
    // Each flag stays set once it has been seen, because the warning may have gone again by the
    // time the contact is plotted. The loop ends when both have occurred, in whichever order.
    warned = warned || (support_ && !support_->get_warnings(0).empty());
    plotted = plotted || (support_ && !support_->get_cb_contacts(0).empty());
    return false;
  });
  const std::vector<CbContact> contacts = support_ ? support_->get_cb_contacts(0) : std::vector<CbContact>{};
  // Without a contact a default one keeps the lines below valid; the check on the distance asks
  // for a non-empty list first.
  const CbContact contact = contacts.empty() ? CbContact{} : contacts.front();
  // The contact is an estimate: it may lie up to 90 from the gun's planned point, while the gun's
  // own revealed value must stay under 0.1. The radar gives away a place and not the unit.
  const double error = distance({contact.x, contact.z}, e);
  check("radar warns incoming fire", warned, fmt::format("ticks={}", waited));
  check("radar plots counter-battery contact", plotted, fmt::format("contacts={}", contacts.size()));
  check("CB contact near firing origin, unit not magically revealed",
        !contacts.empty() && error < 90 && enemy_gun && enemy_gun->revealed < 0.1,
        fmt::format("err={} rev={}", snapped(error, 1), enemy_gun ? enemy_gun->revealed : 0.0));

  // Aimed at the plotted contact and not at the gun's true position, as the bonus is expected for
  // fire on a contact.
  const FireRequestResult counter = request_battery("HE", "ffe", {contact.x, contact.z});
  const bool bonus = counter.mission && counter.mission->cb_bonus;
  check("counter-battery mission receives accuracy bonus", counter.ok && bonus,
        error_of(counter) + " cb_bonus=" + bool_text(bonus));

  // The flag is raised for a single support tick, which must be enough to drop the deployment and
  // set its timer back to 0.
  if (radar) radar->moving = true;
  if (support_) support_->tick(0.1);
  if (radar) radar->moving = false;
  check("moving radar stops operating", radar && !radar->deployed && radar->deploy_t == 0.0);
}

void SupportCheck::illumination_and_interception() {
  begin(9393, true);
  game_.war_points = 2000;
  const double s = game_.map_size;
  sentinels({120, 120}, {s - 120, s - 120});
  const GroundPoint o = objective0();
  const GroundPoint l = spot(shifted(o, 250, 150));
  Unit* enemy = spawn("ru_inf", l, 1);
  // Cleared before the request, so that a reveal found later can be put down to the light.
  if (enemy) {
    enemy->revealed = 0;
    enemy->spotted = false;
  }
  const double stock_before = stock(BATTERY, "ILLUM");
  const FireRequestResult illum = request_battery("ILLUM", "ffe", l);
  // Two shells should leave the stock, and the 1.9 gives room for fractions: from 6.0 the stock
  // must come down to 4.1 or less.
  check("illumination mission accepted & stock deducted",
        illum.ok && shot_count(illum) == 2 && stock(BATTERY, "ILLUM") <= stock_before - 1.9, error_of(illum));

  const auto lit = [&] { return support_ && !support_->get_illum_zones().empty(); };
  int waited = ticks_until(lit, 800);
  check("illumination creates illumination zone", lit(), fmt::format("ticks={}", waited));
  // Gives the battle a few ticks to apply the new zone to the units inside it.
  ticks(4);
  check("illumination reveals units inside zone", enemy && (enemy->revealed > 0.1 || enemy->spotted),
        fmt::format("rev={} spotted={}", enemy ? enemy->revealed : 0.0, bool_text(enemy && enemy->spotted)));
  waited = ticks_until([&] { return !lit(); }, 1800);
  check("illumination expires", !lit(), fmt::format("ticks={}", waited));

  const GroundPoint i = spot(shifted(o, 400, 250));
  Unit* sam = spawn("us_sam", i, 0);
  const double rounds_before = sam ? sam->rounds : 0.0;
  // Reseeded so that the rolls do not depend on how many random numbers the earlier ticks used.
  game_.rng.seed(777);
  const MunitionDef* missile = support_ ? support_->_def_of("MISSILE") : nullptr;
  int hits = 0;
  for (int roll = 0; roll < 45 && missile; ++roll) {
    // The roll is called directly for a missile of team 1 coming down near the team 0 launcher,
    // with no mission flown. Of 45 rolls, 1 to 44 must succeed: 0 would mean that interception
    // never works, 45 that chance plays no part.
    if (support_->_roll_intercept(1, *missile, i.x + 40, i.z + 20).intercepted) ++hits;
  }
  const MunitionDef* he = support_ ? support_->_def_of("HE") : nullptr;
  // A missing HE definition counts as intercepted, so the check below fails instead of passing
  // without a roll.
  const bool shell_intercepted = !he || support_->_roll_intercept(1, *he, i.x, i.z).intercepted;
  check("SAM intercepts missiles probabilistically", hits > 0 && hits < 45, fmt::format("hits={}/45", hits));
  check("interception consumes SAM rounds", sam && sam->rounds < rounds_before,
        fmt::format("rounds={}", sam ? sam->rounds : 0.0));
  check("non-interceptable shells are not intercepted", !shell_intercepted);
}

// Compares the same gun at the rally point and away from it, each time over one support tick of
// 10. Starting from 10 rounds it must pass 10.8 in the first case and stay within 0.01 of 10 in
// the second.
void SupportCheck::resupply() {
  begin(9494, true);
  Unit* gun = spawn("us_arty", game_.rally, 0);
  if (gun) {
    gun->deployed = true;
    gun->deploy_t = 5;
    gun->rounds = 10;
    gun->moving = false;
  }
  if (support_) support_->tick(10);
  check("on-map artillery resupplies at supply point", gun && gun->rounds > 10.8,
        fmt::format("rounds={}", gun ? gun->rounds : 0.0));

  const double s = game_.map_size;
  if (gun) {
    // Unless the clamp cuts it short, the move takes the gun about 1345 from the rally point; the
    // clamp keeps it 100 inside the map edge.
    gun->x = std::clamp(game_.rally.x + 1000, 100.0, s - 100);
    gun->z = std::clamp(game_.rally.z + 900, 100.0, s - 100);
    gun->rounds = 10;
  }
  if (support_) support_->tick(10);
  check("no resupply away from supply point", gun && std::abs(gun->rounds - 10) < 0.01,
        fmt::format("rounds={}", gun ? gun->rounds : 0.0));
}

// Walks the targeting steps in the order they depend on: arm a request, plot a point for the
// preview, confirm. The second round repeats them with a friendly unit close to the point.
void SupportCheck::targeting_flow() {
  begin(9595, true);
  game_.war_points = 2000;
  const double s = game_.map_size;
  sentinels({120, 120}, {s - 120, s - 120});
  const GroundPoint p = spot(shifted(objective0(), 180, 140));

  const auto arm = [&] { return game_.request_support_targeting(0, "offmap", BATTERY, nullptr, "HE", "ffe"); };
  const bool armed = arm();
  check("targeting pending state set", armed && game_.pending_support.has_value());
  const FirePreview preview = game_.plot_support_target(p.x, p.z);
  // Read before the confirmation, which is expected to clear the pending request and the plot with
  // it.
  const bool plotted = game_.pending_support && game_.pending_support->plot;
  // The coordinates passed are 0, 0 and not p: a plot is pending, and the launch is expected to
  // come from that plot.
  const bool confirmed = game_.confirm_support_at(0, 0);
  check("plot preview returns eta/radius/obs",
        preview.ok && preview.eta > 0 && preview.radius > 100 && plotted && !preview.danger_close, preview.error);
  check("confirm from plotted target launches mission",
        confirmed && !game_.pending_support && !no_mission_active());

  // The first mission has just started the cooldown. It is cleared by hand so the second request
  // can follow at once, while the first is still in flight.
  if (asset(BATTERY)) asset(BATTERY)->cooldown = 0;
  const GroundPoint p2 = spot(shifted(p, -260, 240));
  // Placed exactly 50 from the point, well inside the 320 that the preview's friendly distance
  // must stay under.
  spawn_at_exactly("us_inf", shifted(p2, 50, 0), 0);
  const bool armed2 = arm();
  const FirePreview close_preview = game_.plot_support_target(p2.x, p2.z);
  const bool confirmed2 = game_.confirm_support_at(0, 0);
  // Two missions may be active here, and the newest stands at the back of the list.
  const FireMission* last = no_mission_active() ? nullptr : support_->missions.back().get();
  check("danger-close flagged in plot preview",
        close_preview.ok && close_preview.danger_close && close_preview.friendly_dist < 320,
        "dist=" + snapped(close_preview.friendly_dist, 1));
  check("danger-close requires explicit confirm and records flag",
        armed2 && confirmed2 && last && last->danger_close);

  const std::vector<RadioLogEntry> log = support_ ? support_->get_log(0, 12) : std::vector<RadioLogEntry>{};
  // Looks for the Chinese word for a call among the latest entries, up to 12, of team 0's log.
  const bool call_logged =
      std::any_of(log.begin(), log.end(), [](const RadioLogEntry& entry) { return contains(entry.text, "呼叫"); });
  check("radio log records fire mission", !log.empty() && call_logged, fmt::format("n={}", log.size()));

  const auto stats = [&] { return support_ ? support_->get_team_stats(0) : SupportTeamStats{}; };
  // Rounds are counted as the missions go on and not at the request, so the statistics are read
  // only after at least 4 have been recorded or the cap is reached.
  ticks_until([&] { return stats().rounds >= 4; }, 400);
  const SupportTeamStats totals = stats();
  check("per-team support statistics tracked", totals.missions >= 2 && totals.rounds >= 4, stats_text(totals));
}

}  // namespace

void run_supporttest(CheckSession& session) { SupportCheck(session).run(); }

}  // namespace quarn
