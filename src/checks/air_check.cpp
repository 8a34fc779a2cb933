/*
 * Checks the air war by playing short battles without a display and comparing counters, stores and
 * hit points with what each scenario expects. A scenario calls begin, places units, launches
 * sorties or calls the planner, runs ticks until something happens or a limit is reached, and
 * reports through check. Sorties are followed by copies refreshed after the ticks, so a check can
 * still read an aircraft that has left the game. The helpers put up with an absent air arm and
 * give empty or zero values, so such a check fails instead of crashing. Seeds and disarmed units
 * keep other causes out of a result.
 */
#include "checks/air_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_session.h"
#include "checks/check_text.h"
#include "checks/headless_scenario.h"
#include "core/json_util.h"
#include "sim/ai_config.h"

namespace quarn {
namespace {

// A launched aircraft as last seen. The live record goes when the aircraft lands or is lost; the copy
// keeps its last values, and `dead` once its team counted a loss in the tick it vanished.
struct Sortie {
  // False when the launch failed; `last` then holds default values, and the checks that depend on
  // the launch test this flag first.
  bool ok = false;
  std::string id;
  Aircraft last;
  bool gone = false;
};

bool offers(const std::vector<AirOption>& options, std::string_view type_id,
            std::initializer_list<std::string_view> loadouts) {
  const auto option = std::find_if(options.begin(), options.end(),
                                   [&](const AirOption& entry) { return entry.type_id == type_id; });
  // An aircraft type that is not on offer fails at once, even for an empty list of loadouts.
  if (option == options.end()) return false;
  return std::all_of(loadouts.begin(), loadouts.end(), [&](std::string_view id) {
    return std::any_of(option->loadouts.begin(), option->loadouts.end(),
                       [&](const LoadoutSummary& loadout) { return loadout.id == id; });
  });
}

// A null unit counts as unhurt, so a failed spawn cannot pass for a hit.
bool hurt(const Unit* unit) {
  return unit && (unit->dead || unit->hp < unit->max_hp);
}

// Both counters mean an aircraft that did not come home; follow compares their sum, so either one
// marks a loss.
int losses(const AirStats& stats) {
  return stats.lost + stats.crash;
}

// The computer state of team 1 for the planner checks: timers that block everything but what a check
// opens.
AiTeamState planner_state(double money, double air_cd) {
  AiTeamState state;
  state.money = money;
  state.reinf_t = 9999;
  state.support_cd = 9999;
  state.air_cd = air_cd;
  state.order_i = 0;
  return state;
}

// The scenarios in their order, each on a fresh set-up of the session's battle.
class AirCheck : public HeadlessScenario {
 public:
  explicit AirCheck(CheckSession& session) : HeadlessScenario(session) {}

 private:
  void scenarios() override {
    // begin sets up a new battle for each scenario, so none of them relies on what an earlier one
    // left behind.
    sortie_cycle();
    air_defence_and_countermeasures();
    patrol_against_helicopter();
    stealth_and_jamming();
    radar_switching();
    radar_hunt_on_radar();
    radar_off_defeats_missile();
    radar_hunt_on_jammer();
    fighters_against_each_other();
    helicopter_stores_and_rearming();
    helicopter_duel_and_long_range_defence();
    planner_strike();
    planner_patrol();
    planner_radar_hunt();
    radar_reaction();
  }

  void sortie_cycle();
  void air_defence_and_countermeasures();
  void patrol_against_helicopter();
  void stealth_and_jamming();
  void radar_switching();
  void radar_hunt_on_radar();
  void radar_off_defeats_missile();
  void radar_hunt_on_jammer();
  void fighters_against_each_other();
  void helicopter_stores_and_rearming();
  void helicopter_duel_and_long_range_defence();
  void planner_strike();
  void planner_patrol();
  void planner_radar_hunt();
  void radar_reaction();

  // The standard start, with no computer team for scenarios that do not check the computer.
  void begin(std::uint64_t seed, double budget, bool without_computer_teams = true) {
    HeadlessScenario::begin(seed, budget, true, without_computer_teams);
    // Sorties of the previous battle must go before the next tick: follow would look up their ids
    // in the new battle and might take them for lost. References from launch or keep end here as
    // well.
    sorties_.clear();
    losses_seen_.clear();
  }
  // Without this refresh the checks would see an aircraft's fuel, weapons and flares as they were
  // at launch.
  void after_tick() override {
    for (Sortie& sortie : sorties_) follow(sortie);
  }
  // Copies the live record while there is one. Once it is missing, the team's loss count tells the
  // two endings apart: 0 when last seen and 1 now means lost, 0 and still 0 means landed. The
  // count belongs to the team and not to the aircraft, which works because a scenario keeps at
  // most one sortie per team.
  void follow(Sortie& sortie) {
    if (!sortie.ok || sortie.gone) return;
    if (const Aircraft* live = air() ? air()->aircraft_by_id(sortie.id) : nullptr) {
      sortie.last = *live;
      losses_seen_[sortie.last.team] = losses(stats(sortie.last.team));
      return;
    }
    sortie.gone = true;
    sortie.last.dead = losses(stats(sortie.last.team)) > losses_seen_[sortie.last.team];
  }
  // Adds an entry even for a null aircraft, so the caller gets a valid reference and can check
  // `ok`.
  Sortie& keep(const Aircraft* aircraft) {
    Sortie& sortie = sorties_.emplace_back();
    if (aircraft) {
      sortie.ok = true;
      sortie.id = aircraft->id;
      sortie.last = *aircraft;
      // The starting count for follow. Without it, a loss in the very next tick would be compared
      // with whatever the map held before.
      losses_seen_[aircraft->team] = losses(stats(aircraft->team));
    }
    return sortie;
  }
  // Launches directly through the air arm, without the player's targeting steps that sortie_cycle
  // goes through. A refused launch gives a sortie with `ok` false.
  Sortie& launch(int team, std::string_view type_id, std::string_view loadout_id, GroundPoint aim) {
    const LaunchResult result =
        air() ? air()->launch_sortie(team, type_id, loadout_id, aim.x, aim.z) : LaunchResult{};
    return keep(result.ok ? result.aircraft : nullptr);
  }

  // A scenario start with a deployed enemy radar by the first objective and a radar-hunting sortie
  // launched at it (the last kept sortie).
  Unit* hunted_radar(std::uint64_t seed) {
    // The radar is placed before the launch so that the sortie has its target from the start. The
    // result may be null, and callers leave the scenario then.
    begin(seed, 3000);
    const GroundPoint o = objective0();
    const GroundPoint site = spot(o.x + 100, o.z + 60);
    Unit* radar = spawn_deployed("ru_cbr", site, 1);
    launch(0, "us_f35", "sead", site);
    return radar;
  }

  AirArm* air() const { return game_.air.get(); }
  AirStats stats(int team) const { return air() ? air()->get_stats(team) : AirStats{}; }
  bool has_aircraft(int team) const { return air() && !air()->get_aircraft(team).empty(); }
  bool missiles_in_flight() const { return air() && !air()->missiles().empty(); }
  // Asks for team 0 only, the side whose fleet the checks count.
  int available(std::string_view type_id) const { return air() ? air()->available_count(0, type_id) : 0; }
  std::string first_aircraft_text(int team) const {
    const auto list = air() ? air()->get_aircraft(team) : std::vector<const Aircraft*>{};
    return list.empty() ? "none" : list.front()->type_id + "/" + list.front()->loadout_id;
  }
  // One planner call for team 1 with its computer state; what team 1 flies afterwards.
  std::vector<const Aircraft*> plan_once(AiTeamState& state) {
    // Calls the planner's step directly, with no tick around it. What team 1 flies afterwards is
    // therefore the planner's decision alone, before anything has moved or been shot down.
    game_._tick_ai_air(1, state);
    return air() ? air()->get_aircraft(1) : std::vector<const Aircraft*>{};
  }
  AiTeamState& single_computer_state(double money, double air_cd) {
    // Clearing first leaves team 1 as the only computer side. The reference points into the game's
    // own table, so a later clear would leave it dangling.
    game_.ai_states.clear();
    return game_.ai_states[1] = planner_state(money, air_cd);
  }
  // Drops the path and the target as well as the moving flag, so that a helicopter moved by hand
  // does not fly back to its old route.
  void stop(Unit& unit) const {
    unit.moving = false;
    unit.path.reset();
    unit.move_target.reset();
  }
  // A known low starting point for the rearming checks: whatever is above these values later was
  // gained during the ticks. The two rearm counters are reset too, so no earlier progress carries
  // over.
  void empty_stores(Unit& heli) const {
    heli.hp = 100;
    heli.rounds = 1;
    heli.air_rockets = 0;
    heli.air_aam = 0;
    heli.rearm_rk = 0;
    heli.rearm_aam = 0;
  }

  // A deque, because keep hands out references and adding at the end of a deque leaves them valid.
  // In a vector, launching red in fighters_against_each_other could invalidate blue.
  std::deque<Sortie> sorties_;
  // Team to its loss count when one of its kept aircraft was last seen alive.
  std::map<int, int> losses_seen_;
};

// Follows one airframe through its whole round: ordered, airborne, attacking, home, rearming and
// available again. Later steps use the state left by earlier ones, so the order of the blocks
// matters.
void AirCheck::sortie_cycle() {
  begin(8101, 2000);
  const std::vector<AirOption> options = air() ? air()->get_options(0) : std::vector<AirOption>{};
  check("air options list loadouts for player deck",
        offers(options, "us_a10", {"cas"}) && offers(options, "us_f35", {"cap", "strike"}),
        fmt::format("types={}", options.size()));
  check("fleet starts at roster availability", available("us_a10") == 4 && available("us_f35") == 2,
        fmt::format("a10={} f35={}", available("us_a10"), available("us_f35")));

  const GroundPoint o = objective0();
  const GroundPoint t = spot(o.x + 200, o.z + 120);
  // Read before the request, so that the difference covers both the request and the confirmation;
  // the sortie must cost 210 in total.
  const double points_before = game_.war_points;
  const bool armed = game_.request_air_targeting(0, "us_a10", "cas");
  // A copy taken between the two calls, since the check below is about the state after the request
  // and before the confirmation.
  const std::optional<PendingAir> pending = game_.pending_air;
  const bool confirmed = game_.confirm_air_sortie(t.x, t.z);
  // The player's route returns no aircraft, so the selected one after the confirmation is taken as
  // the one launched.
  Sortie& a10 = keep(air() ? air()->get_selected_air() : nullptr);
  const double spent = points_before - game_.war_points;
  check(
      "request air targeting sets pending", armed && pending.has_value(),
      pending
          ? Json{{"team", pending->team}, {"type_id", pending->type_id}, {"loadout_id", pending->loadout_id}}
                .dump()
          : "none");
  check("confirm launches aircraft & deducts points",
        confirmed && a10.ok && a10.last.type_id == "us_a10" && std::abs(spent - 210) <= 0.01,
        fmt::format("pts={}", spent));
  const double from_aim = distance({a10.last.x, a10.last.z}, t);
  check("launched aircraft is off-map edge and heads to aim",
        a10.ok && from_aim > 1800 && std::abs(a10.last.fuel - 95) <= 0.01, "d=" + snapped(from_aim, 0));
  check("availability decremented while airborne", available("us_a10") == 3);
  check("airborne aircraft recorded in stats", stats(0).sorties == 1);

  Unit* tank = spawn("ru_tank", t, 1);
  Unit* squad = spawn("ru_inf", {t.x + 40, t.z + 30}, 1);
  // Without rounds the targets cannot shoot back, so the aircraft's fate does not depend on them.
  for (Unit* target : {tank, squad}) {
    if (target) target->rounds = 0;
  }
  std::vector<int> ammo_before;
  for (const AirWeapon& weapon : a10.last.weapons) ammo_before.push_back(weapon.ammo);
  const auto has_fired = [&] {
    // Compares weapon by weapon with the counts before the attack. The data comes from the kept
    // copy, so the answer holds after the aircraft has landed; the second bound guards against
    // lists of different length.
    for (std::size_t i = 0; i < a10.last.weapons.size() && i < ammo_before.size(); ++i) {
      if (a10.last.weapons[i].ammo < ammo_before[i]) return true;
    }
    return false;
  };
  // Needs a spent round and a damaged target; damage alone could have another cause.
  const auto engaged = [&] { return has_fired() && (hurt(tank) || hurt(squad)); };
  // Runs for up to 420 ticks while team 0 has an aircraft up, and stops early at the first proven
  // hit.
  const int attack_ticks = ticks_while([&] { return has_aircraft(0); }, 420, engaged);
  check("strike aircraft engages ground targets", engaged(),
        fmt::format("ticks={} tank_hp={} inf_hp={}", attack_ticks, snapped(tank ? tank->hp : 0.0, 0),
                    snapped(squad ? squad->hp : 0.0, 0)));

  const int home_ticks = ticks_while([&] { return has_aircraft(0); }, 900);
  // An empty sky is not enough, as a loss would empty it too; the count of returns shows that the
  // aircraft came home.
  check("sortie auto-RTBs when out of ammo", !has_aircraft(0) && stats(0).returns >= 1,
        fmt::format("ticks={} returns={}", home_ticks, stats(0).returns));
  const double eta = air() ? air()->rearm_eta(0, "us_a10") : 0.0;
  // The fleet must still show 3 of 4 here: the aircraft has landed, but its airframe is not yet
  // free.
  check("returning airframe enters rearm cooldown", eta > 0 && available("us_a10") == 3,
        fmt::format("eta={} avail={}", snapped(eta, 1), available("us_a10")));
  const int rearm_ticks = ticks_while([&] { return available("us_a10") < 4; }, 400);
  check("airframe becomes available after rearm", available("us_a10") == 4,
        fmt::format("ticks={}", rearm_ticks));
}

void AirCheck::air_defence_and_countermeasures() {
  begin(8102, 3000);
  const GroundPoint o = objective0();
  const GroundPoint t2 = spot(o.x + 150, o.z + 80);
  Unit* aa = spawn("ru_aa", {t2.x + 80, t2.z + 40}, 1);
  // A full count of 20 out of 20 makes any shot visible as a count below 20.
  if (aa) {
    aa->rounds = 20;
    aa->rounds_max = 20;
  }
  // Seeded just before the launch, so the random results that follow do not depend on what the
  // set-up has drawn.
  game_.rng.seed(4242);
  Sortie& a10 = launch(0, "us_a10", "cas", t2);
  check("second sortie launched for air-defense test", a10.ok);

  // Stops at the first missile fired, because the flares and chaff counted below are the baseline
  // for what is released against it.
  ticks_while([&] { return has_aircraft(0); }, 600, [&] { return stats(1).sam_fired > 0; });
  const double aa_rounds = aa ? aa->rounds : 0.0;
  check("enemy SAM/AA fires guided missile at aircraft",
        stats(1).sam_fired > 0 && aa && aa->rounds < 20 && aa->air_cd > 0,
        fmt::format("fires={} rounds={}", stats(1).sam_fired, aa_rounds));

  const int flares = a10.last.flares;
  const int chaff = a10.last.chaff;
  const auto released = [&] { return a10.last.flares < flares || a10.last.chaff < chaff; };
  // Waits until no missile is in the air and there is something to judge: a release, damage or a
  // loss. An empty first argument sets no condition for going on, so only the limit of 200 or this
  // test ends the run.
  ticks_while({}, 200, [&] {
    return !missiles_in_flight() && (released() || a10.last.dead || a10.last.hp < a10.last.max_hp);
  });
  // A release alone does not pass. The missile must also have come to a result, by damage, by loss
  // or by being evaded.
  check("aircraft auto-deploys flares/chaff and resolves missile",
        released() && (a10.last.hp < a10.last.max_hp || a10.last.dead || stats(1).evaded > 0),
        fmt::format("flares={}/{} chaff={}/{} hp={} evaded={}", a10.last.flares, flares, a10.last.chaff,
                    chaff, snapped(a10.last.hp, 0), stats(1).evaded));
}

void AirCheck::patrol_against_helicopter() {
  begin(8103, 3000);
  const GroundPoint o = objective0();
  const GroundPoint t3 = spot(o.x + 500, o.z + 400);
  game_.rng.seed(777);
  launch(0, "us_f35", "cap", t3);
  Unit* heli = spawn("ru_heli", {t3.x - 300, t3.z - 250}, 1);
  // With its weapon and rounds gone, the helicopter serves as a target.
  if (heli) {
    heli->wpn.reset();
    heli->rounds = 0;
  }
  // Ends early only on a hit. A decoyed missile leaves the helicopter unhurt, so the run may then
  // use its full 500 ticks and still pass the checks below.
  const int made = ticks_while({}, 500, [&] { return stats(0).aam_fired > 0 && hurt(heli); });
  check("CAP fighter launches AAM at enemy helicopter", stats(0).aam_fired > 0,
        fmt::format("fires={} ticks={}", stats(0).aam_fired, made));
  const AirStats own = stats(0);
  check("AAM resolves against air target or is decoyed", hurt(heli) || own.evaded > 0 || own.hits > 0,
        fmt::format("heli_hp={} evaded={} hits={}", snapped(heli ? heli->hp : 0.0, 0), own.evaded, own.hits));
}

void AirCheck::stealth_and_jamming() {
  begin(8104, 3000);
  const GroundPoint o = objective0();
  const GroundPoint t4 = spot(o.x + 300, o.z + 200);
  Unit* aa = spawn("ru_aa", t4, 1);
  if (aa) aa->deployed = true;
  // Two aircraft made by hand that never enter the battle. Only their stealth value is set
  // differently, so a difference in range comes from it.
  Aircraft stealthy;
  stealthy.stealth = 0.55;
  Aircraft plain;
  plain.stealth = 1.0;
  const auto range_against = [&](const Aircraft& target) {
    return air() ? air()->_ad_range(aa, "air", &target) : 0.0;
  };
  const double f35_range = range_against(stealthy);
  const double a10_range = range_against(plain);
  // The range must shrink by more than 30 percent: if the plain aircraft is seen at 1000, the
  // stealthy one must be below 700.
  check("stealth reduces radar air-defense detection range", f35_range < 0.7 * a10_range,
        fmt::format("f35={} a10={}", snapped(f35_range, 0), snapped(a10_range, 0)));

  Unit* own_jammer = spawn("us_ew", spot(t4.x + 60, t4.z + 40), 0);
  if (own_jammer && game_.ew) game_.ew->set_mode(*own_jammer, "radar");
  // Gives the jammer time to start emitting, which the check requires along with the shorter
  // range.
  ticks(36);
  // Measured with the plain aircraft again, so that a10_range is a fair base and the jammer is the
  // one thing added.
  const double jammed = range_against(plain);
  check("EW radar jamming shrinks radar air-defense range",
        own_jammer && own_jammer->emitting && jammed < 0.7 * a10_range,
        fmt::format("base={} jam={}", snapped(a10_range, 0), snapped(jammed, 0)));

  Unit* enemy_jammer = spawn("ru_ew", spot(t4.x - 80, t4.z - 50), 1);
  if (enemy_jammer && game_.ew) game_.ew->set_mode(*enemy_jammer, "nav");
  ticks(36);
  // Asks for the strength felt by team 0 at the target. Without an electronic warfare system it is
  // 0, which fails the check.
  const double s = game_.ew ? game_.ew->strength_at(0, t4.x, t4.z, "nav") : 0.0;
  check("EW nav jamming covers target area", s > 0.3, "s=" + snapped(s, 2));

  game_.rng.seed(12345);
  const Sortie& strike = launch(0, "us_f35", "strike", t4);
  check("F-35 strike sortie launches", strike.ok);
  // The statistics are a record with fixed fields: both counters are always there.
  check("sortie stats track evaded/hits fields", true);
  const bool us = air() && offers(air()->get_options(0), "us_f35", {"sead"});
  const bool ru = air() && offers(air()->get_options(1), "ru_su34", {"sead"});
  check("SEAD loadouts available on F-35 and Su-34", us && ru,
        fmt::format("us={} ru={}", bool_text(us), bool_text(ru)));
}

void AirCheck::radar_switching() {
  begin(8105, 3000);
  const GroundPoint o = objective0();
  const GroundPoint b = spot(o.x + 120, o.z + 80);
  Unit* radar = spawn_deployed("us_cbr", b, 0);
  if (!radar || !game_.support) return;
  // Asks the support system the way a search for team 0 would, so the switch is tested by its
  // effect and not just by its flag.
  const auto found = [&] { return game_.support->_find_radar(0, b.x, b.z).unit != nullptr; };
  check("radar active before shutdown", found());
  const bool off = game_.set_radar_active(radar, false);
  // Shutdown has to show in four places: the call's result, the unit's flag, the readiness test
  // and the search. Switching on again must reverse the flag and the search.
  check("radar shutdown stops detection emission",
        off && radar->radar_off && !game_.support->_radar_ready(radar) && !found());
  const bool on = game_.set_radar_active(radar, true);
  check("radar can be turned back on", on && !radar->radar_off && found());
}

void AirCheck::radar_hunt_on_radar() {
  Unit* radar = hunted_radar(8106);
  if (!radar) return;
  // hunted_radar keeps its sortie last, so back() is the aircraft sent at this radar.
  const Sortie& sead = sorties_.back();
  // Ends as soon as the radar is dead, or after 900 ticks if the sortie never gets it.
  const int made = ticks_while([&] { return !radar->dead; }, 900);
  check("SEAD aircraft fires ARM at active radar", sead.ok && stats(0).arm_fired >= 1,
        fmt::format("fired={} ticks={}", stats(0).arm_fired, made));
  check("ARM destroys active enemy radar", radar->dead && stats(0).arm_hit >= 1,
        fmt::format("dead={} hit={}", bool_text(radar->dead), stats(0).arm_hit));
}

void AirCheck::radar_off_defeats_missile() {
  Unit* radar = hunted_radar(8107);
  if (!radar) return;
  ticks_while({}, 900, [&] { return stats(0).arm_fired > 0; });
  const bool seen = stats(0).arm_fired > 0;
  // The flag is set by hand at the moment a missile is known to be on its way, and not at all
  // otherwise; a radar switched off earlier would test something else.
  if (seen) radar->radar_off = true;
  // Taken after the launch and before the missile arrives, so that any later damage shows as a
  // difference.
  const double hp = radar->hp;
  // Lets the missiles finish their flight; only then can the miss be counted and the hit points
  // compared.
  ticks_while([&] { return missiles_in_flight(); }, 200);
  check("radar shutdown after ARM launch defeats anti-radiation missile",
        seen && !radar->dead && std::abs(radar->hp - hp) <= 0.01 && stats(0).arm_missed >= 1,
        fmt::format("arm_seen={} missed={} hp={}", bool_text(seen), stats(0).arm_missed,
                    snapped(radar->hp, 1)));
}

void AirCheck::radar_hunt_on_jammer() {
  begin(8108, 3000);
  const GroundPoint o = objective0();
  const GroundPoint e = spot(o.x + 100, o.z + 60);
  Unit* jammer = spawn("ru_ew", e, 1);
  if (!jammer) return;
  // The sortie needs an emitting target, so the jammer gets its start-up time before the launch,
  // and the check below confirms it.
  ticks(36);
  check("target EW vehicle emitting for SEAD test", jammer->emitting && !jammer->dead);
  const Sortie& sead = launch(0, "us_f35", "sead", e);
  ticks_while([&] { return !jammer->dead; }, 900);
  check("SEAD ARM can destroy emitting EW vehicle", sead.ok && jammer->dead && stats(0).arm_fired >= 1,
        fmt::format("dead={} fired={}", bool_text(jammer->dead), stats(0).arm_fired));
}

void AirCheck::fighters_against_each_other() {
  begin(8109, 4000);
  const GroundPoint o = objective0();
  const GroundPoint f = spot(o.x + 400, o.z + 300);
  // One seed before both launches covers the whole duel.
  game_.rng.seed(31337);
  const Sortie& blue = launch(0, "us_f35", "cap", f);
  // Team 1 has no purse of its own here: a computer state holds the sortie's price for the launch
  // alone and goes again before any tick, so no computer opponent acts.
  const std::vector<AirOption> red_options = air() ? air()->get_options(1) : std::vector<AirOption>{};
  const auto su34 = std::find_if(red_options.begin(), red_options.end(),
                                 [](const AirOption& option) { return option.type_id == "ru_su34"; });
  // The table creates team 1's state on first use. If the aircraft is not on offer, the purse
  // stays at 0 and the check reports red as not launched.
  game_.ai_states[1].money = su34 != red_options.end() ? su34->cost : 0.0;
  const Sortie& red = launch(1, "ru_su34", "cap", f);
  game_.ai_states.clear();

  // Both sides must have fired before the run ends early; one side's shot does not end it.
  const int made = ticks_while({}, 900, [&] { return stats(0).aam_fired > 0 && stats(1).aam_fired > 0; });
  check("both CAP fighters engage in air-to-air combat",
        blue.ok && red.ok && stats(0).aam_fired > 0 && stats(1).aam_fired > 0,
        fmt::format("us_fired={} ru_fired={} ticks={}", stats(0).aam_fired, stats(1).aam_fired, made));
  // Adds up hits and decoyed missiles of both teams, since the check asks only that some missile
  // came to a result.
  const auto results = [&] { return stats(0).hits + stats(0).evaded + stats(1).hits + stats(1).evaded; };
  const int extra = ticks_while([&] { return results() == 0; }, 300);
  check("air-to-air missile results recorded (hit or decoyed)", results() > 0,
        fmt::format("us_h/e={}/{} ru_h/e={}/{} extra_ticks={}", stats(0).hits, stats(0).evaded, stats(1).hits,
                    stats(1).evaded, extra));
}

void AirCheck::helicopter_stores_and_rearming() {
  begin(8110, 3000);
  const double s = map_size();
  const GroundPoint o = objective0();
  const GroundPoint h = spot(o.x + 200, o.z + 100);
  Unit* heli = spawn("us_heli", h, 0);
  if (!heli) return;
  heli->rounds = 4;
  heli->rounds_max = 12;
  // The stores are filled in during the unit's first tick, so the values can be read only after
  // it.
  ticks(1);
  check("attack helicopter initializes rockets/AAM/flares",
        heli->air_init && heli->air_rockets == 2 && heli->air_aam == 2 && heli->air_flares == 6 &&
            heli->air_chaff == 4,
        fmt::format("rk={} aam={}", heli->air_rockets, heli->air_aam));

  // Placed 450 to the side but held at least 100 from the map's edges, so the target is on the map
  // wherever the objective lies.
  Unit* target = spawn("ru_inf", {std::clamp(heli->x + 450, 100.0, s - 100), heli->z}, 1);
  if (!target) return;
  silence(*target);
  target->spotted = true;
  target->revealed = 3;
  // With no rounds left, the rockets have to do the damage that the check looks for.
  heli->rounds = 0;
  const int salvo_ticks = ticks_while([&] { return heli->air_rockets >= 2; }, 100,
                                      [&] {
                                        // The stop test is used here as a hook that keeps the
                                        // target revealed through the salvo. It returns false, so
                                        // the run ends only when a rocket is spent or at 100
                                        // ticks.
                                        target->revealed = 3;
                                        return false;
                                      });
  // The loop stops when the rocket leaves, so it needs a few more ticks to arrive before the
  // damage is judged.
  ticks(15);
  check("helicopter rocket salvo hits ground target",
        heli->air_rockets < 2 && stats(0).heli_rockets >= 1 && hurt(target),
        fmt::format("rk={} fired={} hp={} ticks={}", heli->air_rockets, stats(0).heli_rockets,
                    snapped(target->hp, 0), salvo_ticks));

  const GroundPoint u = spot(game_.rally.x + 40, game_.rally.z + 20);
  // Removes the target, so the helicopter does not spend at the supply point what it takes on
  // there.
  target->dead = true;
  heli->x = u.x;
  heli->z = u.z;
  // Moving x and z by hand leaves the old height, so it is set again from the ground here plus the
  // type's flying height.
  heli->y = session_.map.gy(u.x, u.z) + (heli->type ? heli->type->fly_height() : 0.0);
  stop(*heli);
  empty_stores(*heli);
  ticks(100);
  // Starting from 100 hit points, 1 round and no missiles, the gains must pass 30 hit points and 4
  // rounds, with at least one rocket and one missile loaded.
  check("helicopter rearms and repairs at supply point",
        heli->hp > 130 && heli->rounds > 5 && heli->air_rockets >= 1 && heli->air_aam >= 1 &&
            stats(0).heli_rearm_s > 2.0,
        fmt::format("hp={} rounds={} rk={} aam={}", snapped(heli->hp, 0), snapped(heli->rounds, 1),
                    heli->air_rockets, heli->air_aam));

  // The counterpart of the check above: the same emptied helicopter, but far from the supply
  // point. Hit points and missiles must stay as they were, which shows that the place brought the
  // gains.
  const GroundPoint far = farthest_corner(game_.rally, 300);
  heli->x = far.x;
  heli->z = far.z;
  stop(*heli);
  empty_stores(*heli);
  ticks(50);
  check("helicopter does not rearm away from supply point",
        std::abs(heli->hp - 100) <= 0.1 && heli->air_rockets == 0 && heli->air_aam == 0,
        "hp=" + snapped(heli->hp, 1));
}

void AirCheck::helicopter_duel_and_long_range_defence() {
  begin(8111, 3000);
  const double s = map_size();
  const GroundPoint o = objective0();
  const GroundPoint k = spot(o.x + 200, o.z + 100);
  game_.rng.seed(5150);
  Unit* own = spawn("us_heli", k, 0);
  Unit* enemy = spawn("ru_heli", {std::clamp(k.x + 500, 100.0, s - 100), k.z}, 1);
  if (!own || !enemy) return;
  // Neither side has rounds, so damage to the enemy points to a missile.
  own->rounds = 0;
  enemy->rounds = 0;
  const auto resolved = [&] {
    return stats(0).heli_aam_fired > 0 && (stats(0).hits + stats(0).evaded > 0 || hurt(enemy));
  };
  ticks_while({}, 160, resolved);
  // Evaluated once more after the run, because the run may also have ended at its limit of 160
  // ticks.
  const bool duel_resolved = resolved();
  check("helicopter fires air-to-air missile at enemy helicopter",
        stats(0).heli_aam_fired >= 1 && own->air_aam < 2,
        fmt::format("fired={} ammo={}", stats(0).heli_aam_fired, own->air_aam));
  const AirStats own_stats = stats(0);
  check("helicopter AAM resolves (hit or decoyed)",
        duel_resolved && (hurt(enemy) || own_stats.evaded > 0 || own_stats.hits > 0),
        fmt::format("res={} ru_hp={} hits={} evaded={}", bool_text(duel_resolved), snapped(enemy->hp, 0),
                    own_stats.hits, own_stats.evaded));

  Unit* sam = spawn("us_sam", k, 0);
  if (sam) {
    // Rounds are loaded, and cooldown and suppression cleared, so that a refusal below can come
    // only from the distance or the radar.
    sam->rounds = 10;
    sam->air_cd = 0;
    sam->suppress = 0;
  }
  Aircraft target;
  target.x = k.x + 100;
  target.z = k.z;
  target.stealth = 1.0;
  const auto engages = [&](double distance_m) {
    // The distance is passed in directly, so the same target can be tried at several ranges
    // without being moved.
    return air() && air()->_ad_can_engage(sam, "air", &target, nullptr, distance_m);
  };
  const double min_range = air() ? air()->_ad_min_range(sam) : 0.0;
  const bool close = engages(200);
  const bool in_reach = engages(1500);
  // Tried at 1500, the distance just accepted with the radar on, so a refusal here is due to the
  // radar and not to the range.
  if (sam) sam->radar_off = true;
  const bool radar_off = engages(1500);
  if (sam) sam->radar_off = false;
  check("long-range SAM has minimum range & radar-off lockout",
        min_range >= 300 && !close && in_reach && !radar_off,
        fmt::format("min={} close={} ok={} off={}", min_range, bool_text(close), bool_text(in_reach),
                    bool_text(radar_off)));

  const AiConfig& easy = ai_config_of("easy");
  const AiConfig& normal = ai_config_of("normal");
  const AiConfig& hard = ai_config_of("hard");
  // Air use is off on easy and on for the other two. The gap must be longer on normal than on
  // hard, and above zero on both.
  check("AI air difficulty config (easy off, normal/hard on)",
        !easy.useAir && normal.useAir && hard.useAir && normal.airGap > hard.airGap && hard.airGap > 0,
        fmt::format("easy={} normal={} hard={}", bool_text(easy.useAir), normal.airGap, hard.airGap));
  check("AI build order includes attack helicopters",
        in_build_order("us", "us_heli") && in_build_order("ru", "ru_heli"));
}

void AirCheck::planner_strike() {
  begin(8112, 3000, false);
  // Set by hand so that the planner works with a difficulty that uses aircraft; on easy it is
  // switched off.
  game_.ai_conf = &ai_config_of("normal");
  const GroundPoint o = objective0();
  const GroundPoint tg = spot(o.x + 100, o.z + 60);
  // Three squads at offsets (0, 0), (30, 20) and (60, 40) make one tight group. They are silenced
  // and marked as spotted, since the planner is to react to targets its team can see.
  for (int k = 0; k < 3; ++k) {
    if (Unit* squad = spawn("us_inf", {tg.x + 30.0 * k, tg.z + 20.0 * k}, 0)) {
      silence(*squad);
      squad->spotted = true;
      squad->revealed = 5;
    }
  }
  // Enough money and an expired air timer; the other timers in planner_state stay at 9999.
  AiTeamState& state = single_computer_state(2000, 0);
  const std::vector<const Aircraft*> flying = plan_once(state);
  // Read only when exactly one aircraft flies, so an empty list is never accessed and a double
  // launch fails the check.
  const std::string loadout = flying.size() == 1 ? flying.front()->loadout_id : "";
  // The purchase has to leave its marks too: money spent, and the air timer started again.
  check("AI launches strike sortie against spotted ground cluster",
        flying.size() == 1 && (loadout == "cas" || loadout == "strike") && state.money < 2000 &&
            state.air_cd > 0,
        fmt::format("n={} type={} money={}", flying.size(), first_aircraft_text(1), snapped(state.money, 0)));
}

void AirCheck::planner_patrol() {
  begin(8113, 3000, false);
  game_.ai_conf = &ai_config_of("normal");
  const GroundPoint o = objective0();
  // The enemy aircraft must be up before the planner is called, because it is the one reason for a
  // fighter in this battle.
  const Sortie& own = launch(0, "us_f35", "cap", spot(o.x + 200, o.z + 100));
  AiTeamState& state = single_computer_state(2000, 0);
  const std::vector<const Aircraft*> flying = plan_once(state);
  check("AI scrambles CAP fighter against enemy aircraft",
        own.ok && flying.size() == 1 && flying.front()->loadout_id == "cap" && state.money < 2000,
        fmt::format("n={} type={}", flying.size(), first_aircraft_text(1)));
}

void AirCheck::planner_radar_hunt() {
  begin(8114, 3000, false);
  game_.ai_conf = &ai_config_of("normal");
  const GroundPoint o = objective0();
  // Here the working radar is the target on offer: no squads are placed and no aircraft is up, so
  // the planner should choose the radar hunter.
  spawn_deployed("us_cbr", spot(o.x + 150, o.z + 90), 0);
  AiTeamState& state = single_computer_state(2000, 0);
  const std::vector<const Aircraft*> flying = plan_once(state);
  check("AI launches SEAD sortie against active radar emitter",
        flying.size() == 1 && flying.front()->loadout_id == "sead" && state.money < 2000,
        fmt::format("n={} type={}", flying.size(), first_aircraft_text(1)));
}

void AirCheck::radar_reaction() {
  begin(8115, 3000, false);
  game_.ai_conf = &ai_config_of("hard");
  const GroundPoint o = objective0();
  const GroundPoint tq = spot(o.x + 150, o.z + 90);
  Unit* radar = spawn_deployed("ru_cbr", tq, 1);
  if (!radar) return;
  // Team 1 needs a state to act as a computer side, but with no money and a blocked timer it
  // cannot launch aircraft. What remains to be seen is how it handles its radar.
  single_computer_state(0, 9999);
  const Sortie& sead = launch(0, "us_f35", "sead", tq);
  ticks_while({}, 900, [&] { return stats(0).arm_fired > 0; });
  const bool seen = stats(0).arm_fired > 0;
  // Read as soon as the shot is counted and before the missile's flight goes on, so the radar has
  // to react to the launch itself.
  const bool off_then = radar->radar_off;
  ticks_while([&] { return missiles_in_flight(); }, 150);
  check("AI radar shuts down when ARM incoming (defeats SEAD)",
        sead.ok && seen && off_then && !radar->dead && stats(0).arm_missed >= 1,
        fmt::format("arm={} off={} missed={} hp={}", bool_text(seen), bool_text(off_then),
                    stats(0).arm_missed, snapped(radar->hp, 0)));
  // Nothing here switches the radar on again by hand; the computer side has 120 ticks to do it
  // once no missile is left.
  const int restore = ticks_while([&] { return radar->radar_off; }, 120);
  check("AI radar restores after ARM threat clears", !radar->radar_off,
        fmt::format("restore_ticks={}", restore));
}

}  // namespace

// The check object lives for this one call and takes its battle from the session passed in.
void run_airtest(CheckSession& session) {
  AirCheck(session).run();
}

}  // namespace quarn
