/*
 * Puts one shared Game into chosen situations and reports each rule as a named pass or fail. The
 * checks run in a fixed order and lean on each other at first: map_facts() picks the building and
 * vision() the units that the methods up to abilities() work with, and deck_rules() builds the
 * deck that decks_file() saves. From artillery_and_strike() on, the battle checks set up their own
 * matches and look their units up again. Random parts run on fixed seeds. When a needed unit is
 * missing, the names that depend on it are reported as failed, not left out.
 */
#include "checks/rule_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "checks/check_session.h"
#include "checks/check_text.h"
#include "sim/battle_settings.h"
#include "sim/combat.h"
#include "sim/deck.h"
#include "sim/deck_presets.h"

namespace quarn {

namespace {

// The bound is strict, and a NaN on either side gives false, so a broken value fails the check.
bool near(double a, double b, double tolerance) { return std::abs(a - b) < tolerance; }

// Takes void pointers so that const and non-const units fit in one list.
bool all_present(std::initializer_list<const void*> things) {
  return std::all_of(things.begin(), things.end(), [](const void* thing) { return thing != nullptr; });
}

std::string card_text(const DeckCard* card) {
  if (card == nullptr) return "null";
  return Json{{"id", card->id}, {"n", card->n}, {"ammo", card->ammo}, {"rounds", card->rounds}}.dump();
}

// Leaves y as it was; callers that need the right height set it from the map afterwards.
void move_to(Unit& unit, double x, double z) {
  unit.x = x;
  unit.z = z;
}

void clear_orders(Unit& unit) {
  unit.move_target.reset();
  unit.path.reset();
}

// A unit that dies drops out of the sum with all its hp, so a kill lowers the total just as a
// wound does.
double live_hp_of_team(const Game& game, int team) {
  double sum = 0.0;
  for (const Unit& unit : game.units) {
    if (!unit.dead && unit.team == team) sum += unit.hp;
  }
  return sum;
}

}  // namespace

RuleCheck::RuleCheck(CheckSession& session)
    : session_(session), game_(session.game), map_(session.map), out_(session.printer) {}

// The order is part of the checks: map_facts() and vision() fill members that later methods read,
// and deck_rules() has to come before decks_file().
void RuleCheck::run() {
  out_.start();
  map_facts();
  vision();
  shots();
  cook_off();
  garrison();
  transport();
  abilities();
  artillery_and_strike();
  deck_rules();
  decks_file();
  defender_and_forts();
  battle_ends();
  computer_difficulty();
  computer_transports();
  // Shared control and the tutorial write the settings file; it is put back after the last check.
  const UserFileBackup settings = CheckSession::backup_settings();
  shared_control();
  tutorial();
  settings.restore();
  out_.done();
}

void RuleCheck::check(std::string_view name, bool ok, std::string_view extra) { out_.check(name, ok, extra); }

// Reports every name as failed, so a missing unit cannot pass for a rule that holds.
void RuleCheck::skip(std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) check(name, false, "unit missing");
}

// Runs all n ticks, even if the battle ends on the way.
void RuleCheck::ticks(int n, double dt) {
  for (int i = 0; i < n; ++i) game_.tick(dt);
}

// An empty type matches every type and a negative team every team. Dead units are found too, so
// callers that need a live one set `dead` themselves. The pointer goes into the game's own unit
// list and is of no use after the next setup_match().
Unit* RuleCheck::last_of(std::string_view type_id, int team) const {
  for (auto it = game_.units.rbegin(); it != game_.units.rend(); ++it) {
    if ((type_id.empty() || it->type_id == type_id) && (team < 0 || it->team == team)) return &*it;
  }
  return nullptr;
}

// The same matching from the front of the list. The method is const but hands out a mutable unit,
// because game_ is a reference and its units are not part of this object's constness.
Unit* RuleCheck::first_of(std::string_view type_id, int team) const {
  for (Unit& unit : game_.units) {
    if ((type_id.empty() || unit.type_id == type_id) && (team < 0 || unit.team == team)) return &unit;
  }
  return nullptr;
}

void RuleCheck::map_facts() {
  // builds is one flat array with BUILD_STRIDE numbers per building. The exact counts here belong
  // to this map's data and have to change along with it.
  const std::size_t buildings = map_.builds.size() / MapData::BUILD_STRIDE;
  check("map buildings == 3382", buildings == 3382, std::to_string(buildings));
  check("roster == 43", map_.roster.size() == 43, std::to_string(map_.roster.size()));
  check("roads == 697", map_.roads.size() == 697, std::to_string(map_.roads.size()));
  const auto& blocked = session_.cover.blocked;
  const auto cells = std::count_if(blocked.begin(), blocked.end(), [](std::uint8_t cell) { return cell != 0; });
  // The divisor is at least 1, so an empty grid gives 0 and fails the lower bound instead of
  // dividing by zero.
  const double fraction =
      static_cast<double>(cells) / static_cast<double>(std::max<std::size_t>(1, blocked.size()));
  check("LOS blocked fraction 0.5%~8%", fraction > 0.005 && fraction < 0.08, snapped(fraction, 3));

  // The bound leaves out an incomplete record at the end of the array.
  for (std::size_t i = 0; i + MapData::BUILD_STRIDE <= map_.builds.size(); i += MapData::BUILD_STRIDE) {
    const float* b = &map_.builds[i];
    // Keeps the first building that passes both limits for garrison() and tutorial(). Its numbers
    // are copied, so b0_ does not depend on the array. If none passes, b0_ stays empty, garrison()
    // reports its names as failed and the tutorial's garrison step is not carried out.
    if (b[5] > 12.0f && b[2] > 16.0f) {
      b0_ = Building{b[0], b[1], b[2], b[3]};
      break;
    }
  }
}

void RuleCheck::vision() {
  // A fixed seed, so that the unit count and the units picked below can be relied on.
  game_.setup_match(20261215);
  check("initial units == 17", game_.units.size() == 17, std::to_string(game_.units.size()));
  // These pointers are kept across later spawn_unit() calls, so the unit list has to leave its
  // elements in place while it grows. They serve until abilities(); the next setup_match() after
  // that replaces the units.
  p_tank_ = last_of("us_tank", 0);
  p_inf_ = last_of("us_inf", 0);
  p_ifv_ = last_of("us_ifv", 0);
  r_tank_ = first_of("ru_tank", 1);
  r_inf_ = first_of("ru_inf", 1);
  if (!all_present({p_tank_, p_inf_, p_ifv_, r_tank_, r_inf_})) {
    skip({"own unit visible", "far enemy hidden", "nearby enemy spotted"});
    return;
  }
  // Calls the vision step alone instead of a full game tick.
  game_._tick_vision(0.25);
  check("own unit visible", game_.is_visible_to_player(p_tank_));
  check("far enemy hidden", !game_.is_visible_to_player(r_tank_));

  // Looks for open ground around a point 140 m along x from the red tank. Seeing either the tank
  // or the infantry is enough for the check.
  const GroundPoint spot = session_.find_open_spot(r_tank_->x + 140.0, r_tank_->z);
  Unit* scout = game_.spawn_unit("us_tank", spot.x, spot.z, 0, 0.0);
  game_._tick_vision(0.25);
  check("nearby enemy spotted", game_.is_visible_to_player(r_tank_) || game_.is_visible_to_player(r_inf_));
  // Marked dead and not erased, which leaves the list and the pointers held into it as they are.
  if (scout) scout->dead = true;
}

void RuleCheck::shots() {
  if (!all_present({p_inf_, p_tank_, r_tank_})) {
    skip({"non-AA cannot hurt air", "cover reduces damage"});
    return;
  }
  Unit* heli = game_.spawn_unit("ru_heli", 8000, 12000, 1, 0.0);
  move_to(*p_inf_, 8050, 12000);
  int blocked = 0;
  // Starts as violated when the helicopter or the weapon is missing. The loop is then skipped and
  // the check fails with blocked=0.
  bool violated = heli == nullptr || !p_inf_->wpn;
  if (!violated) {
    game_.rng.seed(99);
    for (int i = 0; i < 60; ++i) {
      const ShotResult result =
          Combat::resolve(*p_inf_, *heli, game_.rng, {.wpn = &*p_inf_->wpn, .facing = 0.0, .cover = 1.0, .aim = 1.0});
      if (result.blocked) ++blocked;
      // A miss is fine; damage, or a hit not marked as blocked, is not. The check also wants at
      // least one blocked hit, so 60 plain misses would not pass.
      if (result.dmg != 0 || (result.hit && !result.blocked)) violated = true;
    }
    heli->dead = true;
  }
  check("non-AA cannot hurt air", blocked > 0 && !violated,
        fmt::format("blocked={} violated={}", blocked, bool_text(violated)));

  move_to(*p_tank_, 8000, 12000);
  move_to(*r_tank_, 8100, 12000);
  int raw_max = 0;
  int cov_max = 0;
  if (p_tank_->wpn) {
    game_.rng.seed(5);
    for (int i = 0; i < 120; ++i) {
      // Set again in each round, so both cover values meet a target with the same hp.
      r_tank_->hp = 99999;
      // Both cases draw in turn from the one seeded generator, so the sequence of shots repeats
      // from run to run.
      for (const double cover : {1.0, 0.45}) {
        const ShotResult result = Combat::resolve(*p_tank_, *r_tank_, game_.rng,
                                                  {.wpn = &*p_tank_->wpn, .facing = 1.5708, .cover = cover, .aim = 1.0});
        if (result.hit) {
          // The exact comparison works because `cover` is one of the two literals in the list, not
          // a computed value.
          int& best = cover == 1.0 ? raw_max : cov_max;
          best = std::max(best, result.dmg);
        }
      }
    }
  }
  // Compares the best hit of each series. With raw=100 the covered best may reach 60, while a
  // plain factor of 0.45 would give 45, which leaves room for spread. Both have to be above 0, so
  // a series without a hit fails.
  check("cover reduces damage", raw_max > 0 && cov_max > 0 && cov_max <= whole(raw_max * 0.6),
        fmt::format("raw={} cov={}", raw_max, cov_max));
}

void RuleCheck::cook_off() {
  bool cooked = false;
  game_.rng.seed(1234);
  // The effect depends on chance, so up to 80 fresh tanks are hit and the first one that loses its
  // ammunition ends the loop.
  for (int i = 0; i < 80 && !cooked; ++i) {
    Unit* tank = game_.spawn_unit("ru_tank", 8200, 12000, 1, 0.0);
    if (tank == nullptr) break;
    // 10000 hp against a hit of 1 keeps the tank from dying of the damage, and the full ammunition
    // below ties an empty count to the hit.
    tank->hp = 10000;
    tank->max_hp = 10000;
    tank->rounds = tank->rounds_max;
    ShotResult shot;
    shot.hit = true;
    shot.dmg = 1;
    shot.outcome = "pen";
    shot.tclass = "armor";
    shot.ammo = std::string("AP");  // a whole string: GCC 12's optimiser warns falsely on the literal here
    game_._hit_target(p_tank_, *tank, shot);
    cooked = tank->rounds <= 0;
    // Retired before the next one is spawned on the same spot.
    tank->dead = true;
  }
  check("cook-off can trigger on penetration", cooked);
}

void RuleCheck::garrison() {
  // Stands the squad 10 m beyond half the building's width: for a width of 20 that is 20 m from
  // the centre.
  Unit* squad = b0_ ? game_.spawn_unit("us_inf", b0_->x + b0_->w * 0.5 + 10.0, b0_->z, 0, 0.0) : nullptr;
  if (squad == nullptr) {
    skip({"garrison enter", "garrison cover stays 0.22 after cover tick", "garrison exit"});
    return;
  }
  // nearest_garrison() is asked first, so enter_garrison() is called only when there is a building
  // to enter.
  const bool entered = game_.nearest_garrison(squad) != nullptr && game_.enter_garrison(squad, 1);
  check("garrison enter", entered && squad->garrison && near(squad->cover, 0.22, 0.001));
  // One full tick lets the regular cover update run; it must not overwrite the value the garrison
  // set.
  game_.tick(0.05);
  check("garrison cover stays 0.22 after cover tick", near(squad->cover, 0.22, 0.001));
  game_.exit_garrison(squad);
  check("garrison exit", !squad->garrison);
  squad->dead = true;
  // `dead` was set directly, without _kill(), so the model is hidden by hand.
  if (squad->mesh) squad->mesh->set_visible(false);
}

void RuleCheck::transport() {
  if (!all_present({p_inf_, p_ifv_})) {
    skip({"board transport", "rider hidden", "unload transport", "vehicle death kills crew"});
    return;
  }
  const GroundPoint open = session_.find_open_spot(8700, 12150);
  move_to(*p_inf_, open.x, open.z);
  move_to(*p_ifv_, open.x + 20.0, open.z);
  // move_to() changed only x and z, so the height is brought in line with the ground at the new
  // place.
  p_ifv_->y = map_.gy(p_ifv_->x, p_ifv_->z);
  const bool boarded = game_.board_transport(p_inf_, p_ifv_);
  check("board transport", boarded && p_inf_->riding == p_ifv_ && p_ifv_->carry.size() == 1);
  check("rider hidden", HeadlessUnitModels::shown(p_inf_->mesh.get()) == false);
  const int unloaded = game_.unload_transport(p_ifv_);
  check("unload transport", unloaded == 1 && p_inf_->riding == nullptr && p_ifv_->carry.empty());

  // Puts the squad back near the vehicle, wherever unloading left it, so that it can board again
  // before the vehicle is destroyed.
  move_to(*p_inf_, open.x, open.z);
  p_inf_->dead = false;
  game_.board_transport(p_inf_, p_ifv_);
  game_._kill(*p_ifv_, nullptr);
  check("vehicle death kills crew", p_inf_->dead && p_inf_->riding == nullptr);
  // Brings both back to life with full hp, because abilities() still uses the vehicle.
  for (Unit* unit : {p_inf_, p_ifv_}) {
    unit->dead = false;
    unit->hp = unit->max_hp;
    if (unit->mesh) unit->mesh->set_visible(true);
  }
}

void RuleCheck::abilities() {
  if (!all_present({p_tank_, p_ifv_, r_inf_})) {
    skip({"smoke ability", "harden ability", "burst ability fires twice"});
    return;
  }
  const GroundPoint spot = session_.find_open_spot(8700, 12100);
  move_to(*p_tank_, spot.x, spot.z);
  const bool smoke = game_.use_ability(p_tank_, "smoke");
  // One tick between the order and the test, so the cloud is part of a running game when the sight
  // line is checked.
  game_.tick(0.05);
  // The sight line runs 200 m along x, straight through the tank's position, where the smoke
  // should break it.
  check("smoke ability", smoke && !game_.smoke_clouds.empty() &&
                             !game_._los_clear(p_tank_->x - 100.0, p_tank_->z, p_tank_->x + 100.0, p_tank_->z));
  const bool harden = game_.use_ability(p_tank_, "harden");
  check("harden ability", harden && p_tank_->harden > 0.0);
  // No tick runs between the two readings of the counter, so the growth comes from use_ability()
  // itself and not from other units firing.
  const long long shots_before = game_.stat_shots;
  move_to(*r_inf_, p_ifv_->x + 300.0, p_ifv_->z);
  // Revived as a target 300 m from the vehicle, and marked dead again once the burst is counted.
  r_inf_->dead = false;
  const bool burst = game_.use_ability(p_ifv_, "burst");
  const long long growth = game_.stat_shots - shots_before;
  check("burst ability fires twice", burst && growth >= 2, std::to_string(growth));
  r_inf_->dead = true;
}

void RuleCheck::artillery_and_strike() {
  // Replaces the units of the earlier matches, so the pointers set in vision() must not be used
  // from here on.
  game_.setup_match(4242);
  game_.phase = BattlePhase::fight;
  Unit* gun = game_.spawn_unit("us_arty", 9000, 12200, 0, 0.0);
  Unit* squad = game_.spawn_unit("ru_inf", 9200, 12200, 1, 0.0);
  if (!all_present({gun, squad})) {
    skip({"artillery launches shell", "artillery splash damages target"});
  } else {
    // Sets the position once more, so the target is 200 m from the gun's spawn point wherever
    // spawning put it.
    move_to(*squad, 9200, 12200);
    const double hp_before = squad->hp;
    game_._fire(*gun, *squad);
    check("artillery launches shell", game_.shells.size() == 1);
    // At most 200 ticks, which is 10 s of game time; the loop stops as soon as no shell is left.
    for (int i = 0; i < 200; ++i) {
      game_.tick(0.05);
      if (game_.shells.empty()) break;
    }
    check("artillery splash damages target", !game_.shells.empty() || squad->hp < hp_before || squad->dead,
          fmt::format("hp={}", whole(squad->hp)));
  }

  game_.ai_states.clear();
  game_.war_points = 1000;
  // The request only marks the strike as pending. The availability count is compared around the
  // confirmation, which is where it is used up.
  const bool requested = game_.request_airstrike("us_a10");
  check("airstrike request (pending)", requested && game_.pending_strike_type == "us_a10");
  // Looks up with find(), so that reading the count does not add an entry; no entry means none
  // used.
  const auto used_of = [this] {
    const auto it = game_.used_avail.find("us_a10");
    return it == game_.used_avail.end() ? 0 : it->second;
  };
  const int used_before = used_of();
  const std::size_t strikes_before = game_.strikes.size();
  const bool confirmed = game_.confirm_airstrike(10430, 11758);
  check("airstrike confirm deducts",
        confirmed && game_.pending_strike_type.empty() && used_of() == used_before + 1 &&
            game_.strikes.size() == strikes_before + 1,
        fmt::format("strikes={} pts={}", game_.strikes.size(), whole(game_.war_points)));
  check("airstrike def is us_a10", std::any_of(game_.strikes.begin(), game_.strikes.end(), [](const PlaneStrike& strike) {
          return strike.def != nullptr && strike.def->id == "us_a10";
        }));
  // Up to 20 s of game time. Planes and bombs are separate lists, and the strike is over only when
  // both are empty.
  for (int i = 0; i < 400; ++i) {
    game_.tick(0.05);
    if (game_.strikes.empty() && game_.bombs.empty()) break;
  }
  check("airstrike completes (strikes/bombs empty)", game_.strikes.empty() && game_.bombs.empty(),
        fmt::format("strikes={} bombs={}", game_.strikes.size(), game_.bombs.size()));

  // No tick runs between the two sums, so a lower total is due to the blast alone.
  const double hp_before = live_hp_of_team(game_, 1);
  game_.apply_blast(10430, 11758, 190, 0, "ATGM", nullptr, {});
  const double hp_after = live_hp_of_team(game_, 1);
  check("apply_blast damages enemies", hp_after < hp_before,
        fmt::format("{} -> {}", whole(hp_before), whole(hp_after)));
}

void RuleCheck::deck_rules() {
  const RosterView roster{map_.roster, map_.roster_by_id};
  // Each edit below returns a new deck and leaves its input alone, so the variants built from `df`
  // do not affect one another.
  const Deck df = default_deck("us", roster);
  const DeckCard* inf_card = find_card(df, "us_inf");
  const int copies = inf_card ? inf_card->n : 0;
  // A missing card gives -1 here but 0 in `copies`, so a card absent from both decks cannot count
  // as equal.
  const auto copies_in = [](const Deck& deck) {
    const DeckCard* card = find_card(deck, "us_inf");
    return card ? card->n : -1;
  };
  const Deck df2 = bump(df, "us", "us_inf", 1, roster);
  const Deck df3 = bump(df2, "us", "us_inf", -1, roster);
  // Asking for 100 more is refused as a whole: the count stays where it was and is not raised to
  // the limit.
  const Deck df4 = bump(df, "us", "us_inf", 100, roster);
  // Kept in a member because decks_file() saves this very deck and looks for HE and 12 again.
  // Fields given as nullopt are not part of the change.
  card_deck_ = set_card(df, "us_tank", {.n = std::nullopt, .ammo = "HE", .rounds = 12}, roster);
  const Deck df6 = set_card(df, "us_tank", {.n = std::nullopt, .ammo = std::nullopt, .rounds = 999}, roster);
  const Deck df7 = set_card(df, "us_tank", {.n = std::nullopt, .ammo = std::nullopt, .rounds = 1}, roster);
  const auto tank_rounds = [](const Deck& deck) {
    const DeckCard* card = find_card(deck, "us_tank");
    return card ? card->rounds : -1;
  };

  check("default US deck valid", valid_deck(df, roster));
  check("default deck respects category caps", std::all_of(CATS.begin(), CATS.end(), [&](const DeckCategory& cat) {
          return cat_points(df, cat.id, roster) <= cat.cap + CAP_TOLERANCE;
        }));
  check("default deck contains us_inf", inf_card != nullptr, card_text(inf_card));
  check("bump +1 adds copy", copies_in(df2) == copies + 1);
  check("bump -1 removes copy", copies_in(df3) == copies);
  check("bump beyond avail rejected", copies_in(df4) == copies);
  const DeckCard* patched = find_card(card_deck_, "us_tank");
  check("set_card ammo/rounds", patched && patched->ammo == "HE" && patched->rounds == 12, card_text(patched));
  check("rounds clamp to 60", tank_rounds(df6) == 60);
  check("rounds clamp to 6", tank_rounds(df7) == 6);
}

void RuleCheck::decks_file() {
  const RosterView roster{map_.roster, map_.roster_by_id};
  // Taken before save_deck() writes, and put back only after the deployment check, because the
  // match set-up in between works with the saved deck.
  const UserFileBackup backup = CheckSession::backup_decks();
  save_deck("us", card_deck_);
  const Deck loaded = load_deck("us", roster);
  const DeckCard* card = find_card(loaded, "us_tank");
  check("deck save/load round-trip", card && card->ammo == "HE" && card->rounds == 12, card_text(card));

  // Has to follow the save: the deployed tank is expected to carry the HE and 12 rounds that were
  // just written.
  game_.setup_match(31337, "us");
  const int remaining_before = game_.remaining_avail("us_tank");
  const double points_before = game_.war_points;
  const Unit* tank = game_.deploy_unit("us_tank");
  // "null" stands for no tank, no weapon and no ammunition type alike.
  const std::string ammo = tank && tank->wpn ? tank->wpn->ammo.value_or("null") : "null";
  check("deploy uses deck card ammo/rounds",
        tank && ammo == "HE" && whole(tank->rounds_max) == 12 && whole(tank->rounds) == 12, "ammo=" + ammo);
  check("deploy deducts points & remaining", tank && game_.remaining_avail("us_tank") == remaining_before - 1 &&
                                                 game_.war_points < points_before);
  backup.restore();
}

void RuleCheck::defender_and_forts() {
  game_.setup_match(555, "ru");
  // An empty type with a team number picks the first unit of that team, whatever it is.
  const Unit* defender = first_of("", 1);
  const Unit* attacker = first_of("", 0);
  check("defender side team==1", game_.player_team == 1 && game_.player_side == "ru");
  check("defender deck is RU",
        find_card(game_.player_deck, "ru_tank") != nullptr && find_card(game_.player_deck, "us_tank") == nullptr);
  check("defender commands red only", game_.commandable(defender) && attacker && !game_.commandable(attacker));
  check("defender sees own / hidden enemy",
        game_.is_visible_to_player(defender) && attacker && !game_.is_visible_to_player(attacker));
  check("defender owns objectives",
        !game_.objectives.empty() && game_.objectives[0].owner == 1 && game_.owned_count() == 2);
  const int remaining_before = game_.remaining_avail("ru_inf");
  const double points_before = game_.war_points;
  const Unit* squad = game_.deploy_unit("ru_inf");
  // Tests a square around the objective, not a circle: with r = 700, a unit 600 m off along both
  // axes is inside, although it is about 849 m from the centre.
  const bool inside = squad && std::any_of(game_.objectives.begin(), game_.objectives.end(), [&](const Objective& o) {
                        return std::abs(squad->x - o.x) <= o.r && std::abs(squad->z - o.z) <= o.r;
                      });
  check("defender deploy inside objective", squad && squad->team == 1 && inside &&
                                                game_.remaining_avail("ru_inf") == remaining_before - 1 &&
                                                game_.war_points < points_before);

  // The forts are placed around the second objective, so without it all six names are reported as
  // failed.
  if (game_.objectives.size() < 2) {
    skip({"fort request pending", "fort place in deploy zone", "sandbag cover own only",
          "fort rejected outside deploy zone", "barrier slows enemy ground", "mine triggers on enemy armor"});
    return;
  }
  // A round sum makes the cost easy to read: one sandbag takes it from 1000 to 960, and 5 sandbags
  // are left.
  game_.war_points = 1000;
  game_.phase = BattlePhase::deploy;
  const Objective hwy = game_.objectives[1];
  const bool requested = game_.request_fort("sandbag");
  check("fort request pending", requested && game_.pending_fort == "sandbag");
  const GroundPoint sandbag{hwy.x + 120.0, hwy.z + 80.0};
  const bool placed = game_.confirm_fort(sandbag.x, sandbag.z);
  check("fort place in deploy zone",
        placed && game_.forts.size() == 1 && game_.fort_left["sandbag"] == 5 && near(game_.war_points, 960, 0.1),
        fmt::format("forts={} pts={}", game_.forts.size(), game_.war_points));
  // Asks for the same place once for each team: the owner gets the 0.5 cover, the other side the
  // neutral 1.0.
  check("sandbag cover own only", near(game_.fort_at(sandbag.x, sandbag.z, 1).cover, 0.5, 0.001) &&
                                      near(game_.fort_at(sandbag.x, sandbag.z, 0).cover, 1.0, 0.001));

  // Filled up again, so any charge for the refused placement would show. The fort count has to
  // stay at the one sandbag.
  game_.war_points = 1000;
  game_.request_fort("barrier");
  const bool outside = game_.confirm_fort(6000, 10000);
  check("fort rejected outside deploy zone",
        !outside && game_.forts.size() == 1 && near(game_.war_points, 1000, 0.1));
  // Requested afresh, so this placement does not depend on what the refusal did to the pending
  // request.
  game_.request_fort("barrier");
  const GroundPoint barrier{hwy.x - 100.0, hwy.z};
  game_.confirm_fort(barrier.x, barrier.z);
  // The other way round from the sandbag: the enemy is slowed to 0.45 and the owner keeps 1.0.
  check("barrier slows enemy ground", near(game_.fort_at(barrier.x, barrier.z, 0).slow, 0.45, 0.001) &&
                                          near(game_.fort_at(barrier.x, barrier.z, 1).slow, 1.0, 0.001));

  game_.war_points = 1000;
  game_.request_fort("mine");
  const GroundPoint mine{hwy.x + 200.0, hwy.z + 100.0};
  game_.confirm_fort(mine.x, mine.z);
  Unit* tank = last_of("us_tank", 0);
  if (tank == nullptr) {
    skip({"mine triggers on enemy armor"});
    return;
  }
  move_to(*tank, mine.x, mine.z);
  // Full hp, so that any loss after the ticks shows in the check.
  tank->hp = tank->max_hp;
  const std::size_t forts_before = game_.forts.size();
  game_.phase = BattlePhase::fight;
  // Gives the battle its full time, so the clock does not end it while the mine is being tested.
  game_.match_left = Game::MATCH_TIME;
  ticks(12, 0.05);
  // The mine has to be used up, so exactly one fort disappears. Adding 1 to the current count
  // avoids subtracting from an unsigned number.
  check("mine triggers on enemy armor",
        game_.forts.size() + 1 == forts_before && (tank->dead || tank->hp < tank->max_hp),
        fmt::format("forts {}->{} hp={}", forts_before, game_.forts.size(), whole(tank->hp)));
}

void RuleCheck::battle_ends() {
  enum class Step { kill_defenders, kill_attackers, run_out_of_time, take_objectives };
  struct EndCase {
    unsigned seed;
    Step step;
    std::string_view name;
    bool win;
  };
  // `win` is seen from the player, who is the defender in all four cases. Each case has its own
  // seed and a fresh match, so no ending carries over.
  const std::array<EndCase, 4> cases = {{
      {556, Step::kill_defenders, "defender loses if all red dead", false},
      {557, Step::kill_attackers, "defender wins if all attackers dead", true},
      {558, Step::run_out_of_time, "defender wins on time while holding", true},
      {559, Step::take_objectives, "defender loses if attackers take both objectives", false},
  }};
  for (const EndCase& c : cases) {
    game_.setup_match(c.seed, "ru");
    game_.phase = BattlePhase::fight;
    game_.match_left = Game::MATCH_TIME;
    switch (c.step) {
      case Step::kill_defenders:
      case Step::kill_attackers:
        for (Unit& unit : game_.units) {
          // The comparison picks the side: for kill_defenders it holds for team 1, for
          // kill_attackers for every other team, so allied attackers die as well.
          if (!unit.dead && (unit.team == 1) == (c.step == Step::kill_defenders)) game_._kill(unit, nullptr);
        }
        break;
      case Step::run_out_of_time:
        // A few ticks of normal battle come first; then the clock is set to 0 while the objectives
        // are still held.
        ticks(5, 0.05);
        game_.match_left = 0;
        break;
      case Step::take_objectives:
        for (Objective& objective : game_.objectives) objective.owner = 0;
        break;
    }
    // Asks for the result directly, so no further tick can change the situation just set up.
    game_._check_end();
    check(c.name, game_.ended && game_.result_win == c.win, game_.result_text);
  }
}

void RuleCheck::computer_difficulty() {
  // The difficulty reaches the set-up through the settings file, which is put back as it was afterwards.
  const UserFileBackup settings = CheckSession::backup_settings();
  // Saved before setup_match(), because the set-up is where the difficulty is taken over.
  BattleSettings::_save_string_setting("ai_diff", "easy");
  game_.setup_match(700, "us");
  const Unit* red = first_of("", 1);
  check("ai easy config applied to units", game_.ai_diff == "easy" && red && near(red->aim_mul, 0.82, 0.001) &&
                                               game_.ai_conf->maxUnits == 14);

  BattleSettings::_save_string_setting("ai_diff", "hard");
  game_.setup_match(701, "us");
  // Counted right after the set-up, so units present from the start do not pass for
  // reinforcements.
  const int red_before = game_.alive_count(1);
  const int yellow_before = game_.alive_count(2);
  // 40 ticks of 0.5 s make 20 s. start_fight() is not called here, so the time passes in the
  // deployment phase.
  ticks(40, 0.5);
  const int red_after = game_.alive_count(1);
  const int yellow_after = game_.alive_count(2);
  check("ai reinforces during deploy on hard",
        red_after > red_before && yellow_after > yellow_before && near(game_.ai_conf->maxUnits, 26, 0.01),
        fmt::format("red {}->{} yellow {}->{}", red_before, red_after, yellow_before, yellow_after));
  settings.restore();
}

void RuleCheck::computer_transports() {
  game_.setup_match(720, "us");
  // Both units belong to team 2, the computer-led ally.
  Unit* ifv = last_of("us_ifv", 2);
  Unit* squad = last_of("us_inf", 2);
  if (!all_present({ifv, squad})) {
    skip({"AI transport boards nearby infantry"});
  } else {
    // The squad starts about 78 m from the vehicle: 60 m along x and 50 m along z.
    move_to(*ifv, 9300, 12600);
    move_to(*squad, 9240, 12550);
    for (Unit* unit : {ifv, squad}) {
      unit->y = map_.gy(unit->x, unit->z);
      clear_orders(*unit);
    }
    game_.start_fight();
    // Cleared a second time, so that orders given when the fight starts do not pull the two apart.
    clear_orders(*ifv);
    clear_orders(*squad);
    bool rode = false;
    for (int i = 0; i < 100; ++i) {
      game_.tick(0.05);
      // Remembers a ride once it has been seen, since the squad may board and get off again within
      // the 100 ticks.
      rode = rode || squad->riding == ifv;
    }
    check("AI transport boards nearby infantry", rode,
          fmt::format("riding_now={} wait={}", bool_text(squad->riding == ifv), bool_text(squad->ai_wait_transport)));
  }

  game_.setup_match(721, "us");
  Unit* tank = last_of("us_tank", 0);
  Unit* infantry = last_of("us_inf", 0);
  const Unit* carrier = last_of("us_ifv", 0);
  if (!all_present({tank, infantry, carrier})) {
    skip({"only infantry can board transports"});
    return;
  }
  // Puts both at the same point, about 28 m from the vehicle, so distance cannot explain why only
  // one of them may board.
  for (Unit* unit : {tank, infantry}) move_to(*unit, carrier->x + 20.0, carrier->z + 20.0);
  check("only infantry can board transports", !game_.can_board(tank, carrier) && game_.can_board(infantry, carrier));
}

void RuleCheck::shared_control() {
  // Forces the setting off before the set-up, so the default is tested whatever the user had
  // chosen.
  BattleSettings::_save_bool_setting("share_ctrl", false);
  game_.setup_match(600, "us");
  Unit* ally = first_of("", 2);
  if (ally == nullptr) {
    skip({"ally not commandable by default", "share ctrl makes ally commandable", "shared ally can be ordered",
          "toggle share off returns ally to AI"});
  } else {
    check("ally not commandable by default", !game_.commandable(ally));
    game_.toggle_share();
    check("share ctrl makes ally commandable", game_.share_ctrl && game_.commandable(ally));
    game_.select_unit(ally);
    // The return value counts the units that took the order; exactly the one selected ally should.
    const int moved = game_.order_move_selected(ally->x + 50.0, ally->z);
    check("shared ally can be ordered", moved == 1 && ally->move_target.has_value());
    game_.toggle_share();
    check("toggle share off returns ally to AI", !game_.share_ctrl && !game_.commandable(ally));
  }
  // The same switch for a defender must leave sharing off.
  game_.setup_match(601, "ru");
  game_.toggle_share();
  check("defender cannot enable share ctrl", !game_.share_ctrl);
}

void RuleCheck::tutorial() {
  // The last argument asks for the tutorial, which has four units and an objective of radius 700.
  game_.setup_match(602, "us", true);
  // Looked up before anything is deployed, so the squad deployed in step 3 is not mistaken for the
  // one used in steps 8 to 10.
  Unit* enemy = last_of("", 1);
  Unit* t_inf = last_of("us_inf", -1);
  Unit* t_ifv = last_of("us_ifv", -1);
  check("tutorial setup", game_.tutorial_mode && game_.phase == BattlePhase::fight && game_.units.size() == 4 &&
                              !game_.objectives.empty() && near(game_.objectives[0].r, 700.0, 1e-9));
  check("tutorial enemy hp 110", enemy && near(enemy->hp, 110, 0.01));
  const auto step_is = [this](int step) { return game_.tut_step == step; };

  // Gives the tutorial a known starting camera. The distance then goes from 1900 to 1700, and that
  // change completes step 0. Each later stage works alike: do the deed, run one tutorial tick,
  // expect the next number.
  game_.tut_cam0 = Json{{"dist", 1900}, {"tx", 10060}, {"tz", 11620}, {"yaw", 0.785}, {"pitch", 0.46}};
  game_.cam_dist_now = 1700;
  game_._tick_tutorial(0.7);
  check("tutorial step 0 camera -> 1", step_is(1));

  // Takes a unit of team 0 that is neither the infantry nor the vehicle, so those two stay unmoved
  // for the boarding steps.
  Unit* mover = nullptr;
  for (Unit& unit : game_.units) {
    if (unit.team == 0 && &unit != t_inf && &unit != t_ifv) {
      mover = &unit;
      break;
    }
  }
  if (mover) game_.select_unit(mover);
  game_._tick_tutorial(0.7);
  check("tutorial step 1 select -> 2", step_is(2));
  if (mover) game_.order_move_selected(mover->x + 40.0, mover->z);
  game_._tick_tutorial(0.7);
  check("tutorial step 2 move -> 3", step_is(3));
  const Unit* deployed = game_.deploy_unit("us_inf");
  game_._tick_tutorial(0.7);
  check("tutorial step 3 deploy -> 4", step_is(4) && deployed != nullptr);
  if (!game_.objectives.empty()) game_.objectives[0].owner = 0;
  game_._tick_tutorial(0.7);
  check("tutorial step 4 capture -> 5", step_is(5));
  if (enemy) game_._kill(*enemy, nullptr);
  game_._tick_tutorial(0.7);
  check("tutorial step 5 clear enemy -> 6", step_is(6));
  // Steps 6, 7 and 11 are passed by the manual call, with no deed and no tick.
  game_.tut_manual_next();
  check("tutorial step 6 manual -> 7", step_is(7));
  game_.tut_manual_next();
  check("tutorial step 7 manual -> 8", step_is(8));

  bool boarded = false;
  if (all_present({t_inf, t_ifv})) {
    // Moves the vehicle to 20 m from the squad and sets both alive, so boarding fails neither on
    // distance nor on losses from earlier steps.
    move_to(*t_ifv, t_inf->x + 20.0, t_inf->z);
    t_inf->dead = false;
    t_ifv->dead = false;
    boarded = game_.board_transport(t_inf, t_ifv);
  }
  game_._tick_tutorial(0.7);
  check("tutorial step 8 board -> 9", boarded && step_is(9));
  if (t_ifv) game_.unload_transport(t_ifv);
  game_._tick_tutorial(0.7);
  check("tutorial step 9 unload -> 10", step_is(10));
  // Uses the building chosen in map_facts(), again from 10 m outside its edge. Without it the step
  // stays at 10 and the next check fails.
  if (t_inf && b0_) {
    move_to(*t_inf, b0_->x + b0_->w * 0.5 + 10.0, b0_->z);
    t_inf->dead = false;
    game_.enter_garrison(t_inf, 0);
  }
  game_._tick_tutorial(0.7);
  check("tutorial step 10 garrison -> 11", step_is(11));
  game_.tut_manual_next();
  check("tutorial completes after step 11", step_is(12) && game_.tut_done);
  // The default is false, so a missing entry fails the check. run() puts the user's settings back
  // afterwards.
  check("tutorial_done saved", BattleSettings::_load_bool_setting("tutorial_done", false));
}

}  // namespace quarn
