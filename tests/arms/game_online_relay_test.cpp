/*
 * Runs several battles in one process as the seats of one online match and checks that their
 * states stay equal after each tick. The battles queue commands, an in-process relay joins them,
 * and each tick that a battle completes adds its state hash to that seat's list for comparison at
 * the end. A base fixture sets up the seats and advances them at uneven paces. One derived fixture
 * sends random, often invalid commands on a plain map, and the other plays a busy player on the
 * city map with the real supporting arms. The tests draw from generators with fixed seeds, so the
 * order of the draws is part of each scenario.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "arms/arms_factory.h"
#include "baked_city_world.h"
#include "arms/building_damage.h"
#include "sim/battle_fixture.h"
#include "core/files.h"
#include "sim/online_relay.h"
#include "sim/cover.h"
#include "sim/online_command.h"

namespace quarn {
namespace {

constexpr long long TEN_MINUTES = 12000;  // ticks of 50 ms

// A command of a random kind with fields drawn from wide ranges: a share of them name units of
// other teams or of no one, points off the map, wrong types or unknown ids.
Json random_command(Rng& rng, int max_nid, const std::vector<std::string>& type_ids) {
  // n must not be zero, because it is the divisor.
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng.randi() % n); };
  // Gives 1 to max_nid + 3. Callers pass the next free id, so with 18 the range is 1 to 21 and the
  // top ids name no unit yet.
  const auto nid = [&] { return static_cast<int>(rng.randi() % static_cast<std::uint32_t>(max_nid + 3)) + 1; };
  const auto coordinate = [&] { return rng.randf_range(-1000.0f, 21000.0f); };
  // One draw in eight gives an id that is on no roster.
  const auto type_id = [&] { return pick(8) == 0 ? std::string("nope") : type_ids[pick(type_ids.size())]; };
  const char* const ability_keys[] = {"smoke", "mark", "burst", "harden", "warp"};
  const char* const ew_modes[] = {"comm", "radar", "nav", "off", "loud"};
  const char* const fire_modes[] = {"ffe", "adjust", "suppress", "precision"};

  const std::string_view kind = ONLINE_COMMAND_NAMES[pick(ONLINE_COMMAND_NAMES.size())];
  Json cmd{{"a", kind}};
  Json units = Json::array();
  // The count, 0 to 4, is drawn once in the initializer. The list may be empty or name the same
  // unit twice, and it is drawn for each kind of command, even those that do not use it.
  for (std::size_t i = 0, n = pick(5); i < n; ++i) units.push_back(nid());
  if (kind == "move" || kind == "hold" || kind == "stop") cmd["u"] = units;
  if (kind == "ability" || kind == "garrison" || kind == "exit_garrison" || kind == "board" || kind == "ew" ||
      kind == "radar" || kind == "rearm") {
    cmd["u"] = nid();
  }
  if (kind == "board" || kind == "unload") cmd["v"] = nid();
  if (kind == "move" || kind == "airstrike" || kind == "air_sortie" || kind == "air_order" || kind == "support") {
    cmd["x"] = coordinate();
    cmd["z"] = coordinate();
  }
  if (kind == "hold" || kind == "radar") cmd["on"] = pick(2) == 0;
  if (kind == "ability") cmd["k"] = ability_keys[pick(5)];
  if (kind == "garrison") cmd["floor"] = static_cast<int>(pick(4));
  if (kind == "ew") cmd["mode"] = ew_modes[pick(5)];
  if (kind == "deploy" || kind == "airstrike") cmd["id"] = type_id();
  // Drawn without regard to the sender, so a command may claim another team.
  if (kind == "air_sortie" || kind == "support") cmd["team"] = static_cast<int>(pick(3));
  if (kind == "air_sortie") {
    cmd["type"] = type_id();
    cmd["loadout"] = "cas";
  }
  if (kind == "air_order" || kind == "air_rtb") cmd["id"] = "AIR" + std::to_string(pick(4));
  if (kind == "support") {
    cmd["kind"] = pick(2) == 0 ? "unit" : "offmap";
    cmd["id"] = "b1";
    cmd["mode"] = fire_modes[pick(4)];
    cmd["u"] = nid();
    cmd["tgt"] = nid();
  }
  if (pick(10) == 0) {  // one field of the wrong type
    // The command holds at least its kind, so the size passed to pick is never zero.
    auto field = std::next(cmd.begin(), static_cast<std::ptrdiff_t>(pick(cmd.size())));
    // The kind itself is left intact, so the command still reaches the handling of its kind with a
    // bad field; when the kind is drawn, nothing is spoiled.
    if (field.key() != "a") field.value() = "?";
  }
  return cmd;
}

// Every client has a digest for each tick, and all of them agree at each tick.
void expect_equal_on_every_client(const std::vector<std::vector<std::uint64_t>>& digests, long long ticks) {
  // The lengths are checked first, because the loops below index each list up to ticks.
  for (std::size_t i = 0; i < digests.size(); ++i) {
    ASSERT_EQ(static_cast<long long>(digests[i].size()), ticks) << "client " << i;
  }
  // Ticks form the outer loop, so the reported failure is the earliest tick at which a client
  // differs from client 0.
  for (long long t = 0; t < ticks; ++t) {
    for (std::size_t i = 1; i < digests.size(); ++i) {
      ASSERT_EQ(digests[i][static_cast<std::size_t>(t)], digests[0][static_cast<std::size_t>(t)])
          << "client " << i << " parts at tick " << t;
    }
  }
}

// Battles that are each a seat of one match behind an in-process relay.
class LockstepFixture : public BattleFixture {
 protected:
  // Seats 0.. on teams 0, 1, 2 in turn, each seat with the deck of its side; one battle per seat, set
  // up by prepare before it joins.
  template <typename Prepare>
  void start(int seat_count, const Deck& attack, const Deck& defend, Prepare&& prepare) {
    OnlineMatchConfig cfg;
    cfg.match_id = "relay";
    cfg.seed = 4242;
    // The seat list is completed before any battle is set up, since each battle is given the whole
    // of it.
    for (int seat = 0; seat < seat_count; ++seat) {
      const int team = seat % 3;
      cfg.seats.push_back(
          OnlineSeat{seat, team, false, deck_to_json(team == 1 ? defend : attack), fmt::format("p{}", seat)});
    }
    relay = std::make_unique<OnlineRelay>(cfg.match_id);
    games.clear();
    for (int seat = 0; seat < seat_count; ++seat) {
      // Each battle is held by pointer so that its address stays the same while the vector grows;
      // the relay is handed a reference to it.
      Game& client = *games.emplace_back(std::make_unique<Game>());
      client.map_data = &map;
      // A clock standing at zero keeps the speed of the machine out of the battles.
      client.wall_clock_ms = [] { return 0.0; };
      // Runs before joining and setup, so what it installs, such as the grid and the arms factory,
      // is there when the match is set up.
      prepare(client, seat);
      relay->join(client, seat);
      // The one field of the configuration that differs between the battles.
      cfg.you_seat = seat;
      // The side follows the same rule as the decks: team 1 defends with "ru", the others play
      // "us".
      ASSERT_TRUE(client.setup_match(0, seat % 3 == 1 ? "ru" : "us", false, {}, cfg));
    }
  }

  // Runs every battle to the given tick, the seats advancing at uneven paces; before each attempt a
  // seat may queue commands (orders(seat index, battle)). Returns every battle's digest after each of
  // its ticks.
  template <typename Orders>
  std::vector<std::vector<std::uint64_t>> run(long long ticks, Orders&& orders) {
    Rng pace(11);
    std::vector<std::vector<std::uint64_t>> digests(games.size());
    // Ends after a full pass in which each battle has already reached the last tick.
    for (bool running = true; running;) {
      running = false;
      for (std::size_t i = 0; i < games.size(); ++i) {
        Game& client = *games[i];
        if (client.online_tick >= ticks) continue;
        // Set before the random pause below, so a seat that sits out this pass still keeps the
        // loop going.
        running = true;
        // One attempt in four is skipped, so the seats drift apart and have to wait for one
        // another.
        if (pace.randi() % 4 == 0) continue;
        orders(i, client);
        // An attempt that completes no tick adds no digest and is repeated on a later pass. This
        // keeps entry t of each list at the same tick on all seats.
        if (client._online_advance()) digests[i].push_back(client.state_hash());
      }
    }
    return digests;
  }

  std::unique_ptr<OnlineRelay> relay;
  std::vector<std::unique_ptr<Game>> games;
};

// Battles on the fixture's map and roster, without grids or supporting arms.
class OnlineRelayTest : public LockstepFixture {
 protected:
  void SetUp() override {
    // The base comes first, because the roster read below belongs to the map it prepares.
    LockstepFixture::SetUp();
    for (const UnitType& type : map.roster) type_ids.push_back(type.id);
  }

  void start(int seat_count) {
    LockstepFixture::start(
        seat_count, deck_of({{"us_tank", 2}, {"us_inf", 4}, {"us_ifv", 2}, {"us_jet", 2}, {"us_heli", 1}}),
        deck_of({{"ru_inf", 4}, {"ru_tank", 2}, {"ru_apc", 2}, {"ru_aa", 1}}), [](Game&, int) {});
  }

  // Before each attempt a seat may queue a random command and, when asked, an order to a unit of
  // another team.
  std::vector<std::vector<std::uint64_t>> run(long long ticks, bool foreign_orders) {
    // Foreign orders draw from generators of their own, 200 + i beside 100 + i. Switching them on
    // therefore leaves the random commands unchanged, and a run with them can be compared with one
    // without.
    std::vector<Rng> orders;
    std::vector<Rng> foreign;
    for (std::size_t i = 0; i < games.size(); ++i) {
      orders.emplace_back(100 + i);
      foreign.emplace_back(200 + i);
    }
    return LockstepFixture::run(ticks, [&](std::size_t i, Game& client) {
      if (orders[i].randi() % 3 == 0)
        client._queue_local_cmd(random_command(orders[i], client._next_nid, type_ids));
      // Queued on each attempt, also on those that then complete no tick.
      if (foreign_orders) client._queue_local_cmd(order_to_another_team(client, foreign[i]));
    });
  }

  // A unit order naming a living unit that is not of the battle's local team.
  static Json order_to_another_team(const Game& client, Rng& rng) {
    // Needs at least one living unit of another team, because the size of this list is the divisor
    // below.
    std::vector<int> others;
    for (const Unit& unit : client.units) {
      if (unit.team != client.local_team && !unit.dead) others.push_back(unit.nid);
    }
    const int nid = others[rng.randi() % others.size()];
    // Move, hold and stop carry a list of ids and the others a single id, the same shapes that
    // random_command uses, so the orders are well formed and only the ownership is wrong.
    const Json choices[] = {
        {{"a", "move"}, {"u", {nid}}, {"x", 10000}, {"z", 10000}},
        {{"a", "hold"}, {"u", {nid}}},
        {{"a", "stop"}, {"u", {nid}}},
        {{"a", "ability"}, {"u", nid}, {"k", "smoke"}},
        {{"a", "garrison"}, {"u", nid}},
        {{"a", "exit_garrison"}, {"u", nid}},
        {{"a", "board"}, {"u", nid}, {"v", nid}},
        {{"a", "unload"}, {"v", nid}},
        {{"a", "ew"}, {"u", nid}, {"mode", "radar"}},
        {{"a", "radar"}, {"u", nid}, {"on", false}},
        {{"a", "rearm"}, {"u", nid}},
    };
    return choices[rng.randi() % std::size(choices)];
  }

  std::vector<std::string> type_ids;
};

TEST_F(OnlineRelayTest, TwoAndThreeSeatsStayEqualForTenMinutes) {
  for (int seats : {2, 3}) {
    SCOPED_TRACE(fmt::format("{} seats", seats));
    start(seats);
    const auto digests = run(TEN_MINUTES, false);
    expect_equal_on_every_client(digests, TEN_MINUTES);
    // Every seat sent every tick's frame exactly once.
    for (const auto& [seat, ticks] : relay->frames_sent) {
      for (const auto& [tick, count] : ticks) ASSERT_EQ(count, 1) << seat << " " << tick;
    }
    long long units = 0;
    for (const Unit& unit : games[0]->units) units += unit.dead ? 0 : 1;
    // Guards against an idle match: equal digests would say little if no unit had been deployed or
    // none were left alive.
    EXPECT_GT(games[0]->_next_nid, 18) << "no deployment ran";
    EXPECT_GT(units, 0);
  }
}

TEST_F(OnlineRelayTest, OrdersToUnitsOfAnotherTeamChangeNothing) {
  constexpr long long ticks = 1500;
  start(2);
  const auto plain = run(ticks, false);
  // A new match from the same seed and at the same pace, so the foreign orders are the only
  // difference from the first run.
  start(2);
  const auto with_foreign_orders = run(ticks, true);
  expect_equal_on_every_client(with_foreign_orders, ticks);
  // The check above covers the clients of the second match among themselves, so one list is enough
  // to compare the two matches.
  EXPECT_EQ(with_foreign_orders[0], plain[0]);
}

// The packaged city map with its grids, loaded once; each battle takes its own copy of the grids,
// which building damage changes.
struct CityField {
  MapData map;
  CoverGrid grid;
  Result loaded;
};

const CityField& manhattan() {
  // Built on the first call and kept for the whole process. A failed load is remembered in loaded,
  // which the fixture checks before it uses the map.
  static const CityField field = [] {
    CityField loaded_field;
    loaded_field.loaded = loaded_field.map.load_all_from(data_dir(), "manhattan");
    if (loaded_field.loaded) loaded_field.grid.build_for_map(loaded_field.map);
    return loaded_field;
  }();
  return field;
}

// The kinds a busy player deploys first; jammers, air defence and guns stay where they are put.
constexpr std::string_view OPENING[] = {"ew", "aa", "arty", "spg", "inf", "tank"};
constexpr std::string_view STAYING[] = {"ew", "aa", "sam", "arty", "spg", "radar"};

// The order numbered `given` of a busy player on the city map: the opening deployments, then further ones
// from its deck, moves onto the enemy, air sorties of every loadout, fire missions of the batteries and its
// own guns, jammer modes and radars, and now and then a random command.
Json busy_order(const Game& client, int team, std::size_t given, Rng& rng,
                const std::vector<std::string>& type_ids) {
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng.randi() % n); };
  // The side comes from the battle's own table, so unit, aircraft and battery names are built for
  // whichever side the team fields.
  const std::string side = client.team_roster_sides[static_cast<std::size_t>(Game::side_code(team))];
  std::vector<const Unit*> own;
  std::vector<const Unit*> enemies;
  for (const Unit& unit : client.units) {
    if (unit.dead) continue;
    // Units without a type are left out here, because of_kind reads the type; enemies are used
    // only for their position.
    if (unit.team == team && unit.type) own.push_back(&unit);
    if (Game::_is_enemy_team(team, unit.team)) enemies.push_back(&unit);
  }
  // Near an enemy unit, else on an objective.
  const auto aim = [&] {
    // Both offsets are drawn before the branch, so they cost the same two draws whether or not an
    // enemy is left.
    const double dx = rng.randf_range(-120.0f, 120.0f);
    const double dz = rng.randf_range(-120.0f, 120.0f);
    if (enemies.empty()) {
      const Objective& objective = client.objectives[pick(client.objectives.size())];
      return GroundPoint{objective.x + dx, objective.z + dz};
    }
    const Unit& enemy = *enemies[pick(enemies.size())];
    return GroundPoint{enemy.x + dx, enemy.z + dz};
  };
  const auto of_kind = [](const Unit* unit, std::span<const std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), unit->type->kind) != kinds.end();
  };
  const auto own_of_kind = [&](std::initializer_list<std::string_view> kinds) -> const Unit* {
    std::vector<const Unit*> found;
    for (const Unit* unit : own) {
      if (of_kind(unit, kinds)) found.push_back(unit);
    }
    // Returns null without a draw when no such unit is alive; the caller then falls back to a
    // random command.
    return found.empty() ? nullptr : found[pick(found.size())];
  };
  const auto deploy = [&](std::string_view kind) -> Json {
    for (const UnitType& type : client.map_data->roster) {
      // Takes the first roster entry of that kind and side. A kind that the side lacks still
      // yields an order, just without a type.
      if (type.side == side && type.kind == kind) return {{"a", "deploy"}, {"id", type.id}};
    }
    return {{"a", "deploy"}, {"id", ""}};
  };
  // The first six orders are fixed and draw nothing: number 0 deploys "ew" and number 5 "tank".
  // The later cases need such units to give orders to.
  if (given < std::size(OPENING)) return deploy(OPENING[given]);
  const std::string_view deployable[] = {"inf", "atgm", "tank", "ifv",  "ew",
                                         "aa",  "sam",  "arty", "heli", "drone"};
  const std::string_view loadouts[] = {"cas", "cap", "sead"};
  struct Battery {
    std::string_view id;
    std::string_view mun;
    std::string_view mode;
  };
  const Battery batteries[] = {{"tube_bty", "HE", "ffe"},          {"tube_bty", "FRAG", "suppress"},
                               {"tube_bty", "SMOKE", "ffe"},       {"tube_bty", "ILLUM", "ffe"},
                               {"rocket_bty", "AREA", "ffe"},      {"rocket_bty", "GMLRS", "precision"},
                               {"missile", "MISSILE", "precision"}};
  // Drawn before the switch, so the point costs its draws even in the cases that do not use it.
  const GroundPoint at = aim();
  // Nine equal chances: deployment has two of them, and 8 goes to the default. Cases 5 to 7 also
  // break out when no fitting unit is alive, and all of these end in the random command at the
  // bottom.
  switch (pick(9)) {
    case 0:
    case 1:
      return deploy(deployable[pick(std::size(deployable))]);
    case 2: {
      Json movers = Json::array();
      for (const Unit* unit : own) {
        // The kind is tested first, so a draw is made only for units that may move; about half of
        // those join the order. The list may end up empty.
        if (!of_kind(unit, STAYING) && pick(2) == 0) movers.push_back(unit->nid);
      }
      return {{"a", "move"}, {"u", movers}, {"x", at.x}, {"z", at.z}};
    }
    case 3:
      // For "us" this gives "us_a10" or "us_f35", otherwise the side's name with "_su25" or
      // "_su34". The loadout is drawn separately, so any aircraft may be asked for any of the
      // three.
      return {{"a", "air_sortie"},
              {"type",
               side + (pick(2) == 0 ? (side == "us" ? "_a10" : "_su25") : (side == "us" ? "_f35" : "_su34"))},
              {"loadout", loadouts[pick(std::size(loadouts))]},
              {"x", at.x},
              {"z", at.z}};
    case 4: {
      const Battery& battery = batteries[pick(std::size(batteries))];
      // The side completes the battery's name: "us" and "tube_bty" give "us_tube_bty".
      return {{"a", "support"},     {"kind", "offmap"},     {"id", side + "_" + std::string(battery.id)},
              {"mun", battery.mun}, {"mode", battery.mode}, {"x", at.x},
              {"z", at.z}};
    }
    case 5:
      if (const Unit* gun = own_of_kind({"arty", "spg", "mlrs"})) {
        return {{"a", "support"}, {"kind", "unit"}, {"id", ""},  {"u", gun->nid},
                {"mun", "HE"},    {"mode", "ffe"},  {"x", at.x}, {"z", at.z}};
      }
      break;
    case 6:
      if (const Unit* jammer = own_of_kind({"ew"})) {
        const char* const modes[] = {"comm", "radar", "nav"};
        return {{"a", "ew"}, {"u", jammer->nid}, {"mode", modes[pick(3)]}};
      }
      break;
    case 7:
      if (const Unit* emitter = own_of_kind({"radar", "aa", "sam", "ew"})) {
        // On three times in four, so that radars are mostly radiating and the anti-radar loadouts
        // have something to find.
        return {{"a", "radar"}, {"u", emitter->nid}, {"on", pick(4) != 0}};
      }
      break;
    default:
      break;
  }
  return random_command(rng, client._next_nid, type_ids);
}

// Battles on the packaged city map with its grids, a world that shows building damage and the real
// supporting arms, so that air sorties, fire missions, jamming and building damage all run.
class CityRelayTest : public LockstepFixture {
 protected:
  void SetUp() override {
    LockstepFixture::SetUp();
    ASSERT_TRUE(manhattan().loaded) << manhattan().loaded.error;
    // Copied into the fixture's own map, because the base hands the address of that one to the
    // battles.
    map = manhattan().map;
    for (const UnitType& type : map.roster) type_ids.push_back(type.id);
  }

  // What one battle needs around it. Each seat gets its own, so damage in one battle cannot show
  // up in another except through the simulation itself.
  struct Surroundings {
    CoverGrid grid;
    BakedCityWorld world;
  };

  void start(int seat_count) {
    surroundings.clear();
    LockstepFixture::start(seat_count,
                           deck_of({{"us_inf", 4},
                                    {"us_atgm", 1},
                                    {"us_tank", 2},
                                    {"us_ifv", 2},
                                    {"us_ew", 1},
                                    {"us_aa", 1},
                                    {"us_sam", 1},
                                    {"us_arty", 1},
                                    {"us_heli", 1},
                                    {"us_drone", 1},
                                    {"us_a10", 1},
                                    {"us_f35", 1}}),
                           deck_of({{"ru_inf", 4},
                                    {"ru_atgm", 1},
                                    {"ru_tank", 2},
                                    {"ru_ifv", 2},
                                    {"ru_ew", 1},
                                    {"ru_aa", 1},
                                    {"ru_spaa", 1},
                                    {"ru_spg", 1},
                                    {"ru_heli", 1},
                                    {"ru_drone", 1},
                                    {"ru_su25", 1},
                                    {"ru_su34", 1}}),
                           [this](Game& client, int) {
                             // Held by pointer, because the battle keeps plain addresses of the
                             // grid and the world while further seats are added.
                             Surroundings& own = *surroundings.emplace_back(std::make_unique<Surroundings>());
                             // A copy of the shared grid, taken before the battle starts to change
                             // it.
                             own.grid = manhattan().grid;
                             client.cover = &own.grid;
                             client.world_node = &own.world;
                             client.arms_factory = &arms;
                           });
  }

  std::vector<std::vector<std::uint64_t>> run(long long ticks) {
    std::vector<Rng> orders;
    for (std::size_t i = 0; i < games.size(); ++i) orders.emplace_back(300 + i);
    // Counts the orders of each seat separately, so each player goes through the whole opening.
    std::vector<std::size_t> given(games.size(), 0);
    return LockstepFixture::run(ticks, [&](std::size_t i, Game& client) {
      // About one attempt in six gives an order; the others only try to advance.
      if (orders[i].randi() % 6 != 0) return;
      // The count rises only when an order is queued, and the old value is passed, so a seat's
      // first order is number 0.
      client._queue_local_cmd(busy_order(client, client.local_team, given[i]++, orders[i], type_ids));
    });
  }

  std::vector<std::string> type_ids;
  ArmsFactory arms;
  std::deque<std::unique_ptr<Surroundings>> surroundings;
};

TEST_F(CityRelayTest, TwoAndThreeSeatsStayEqualWithEveryArmAtWork) {
  constexpr long long ticks = 4800;  // four minutes
  for (int seats : {2, 3}) {
    SCOPED_TRACE(fmt::format("{} seats", seats));
    start(seats);
    const auto digests = run(ticks);
    expect_equal_on_every_client(digests, ticks);
    // The digests have just been compared, so the totals of one battle stand for all.
    const Game& battle = *games[0];
    int sorties = 0;
    int missiles = 0;
    int missions = 0;
    double jamming = 0.0;
    // Two seats fill teams 0 and 1 and three seats teams 0 to 2, so the seat count is also the
    // number of teams.
    for (int team = 0; team < seats; ++team) {
      const AirStats air = battle.air->get_stats(team);
      sorties += air.sorties;
      missiles += air.sam_fired + air.aam_fired + air.arm_fired;
      missions += battle.support->get_team_stats(team).missions;
      jamming += battle.ew->get_team_stats(team).jam_seconds;
    }
    // A cast to a reference throws if the battle holds another kind of damage object, so the test
    // cannot go on with a wrong one.
    const auto& buildings = dynamic_cast<const BuildingDamage&>(*battle.bld_damage);
    int hit_buildings = 0;
    for (int i = 0; i < buildings.count(); ++i)
      hit_buildings += buildings.hp(i) < buildings.max_hp(i) ? 1 : 0;
    // Each total has to be above zero, since equal digests cover an arm only if it was actually
    // used during the match.
    EXPECT_GT(sorties, 0);
    EXPECT_GT(missiles, 0);
    EXPECT_GT(missions, 0);
    EXPECT_GT(jamming, 0.0);
    EXPECT_GT(hit_buildings, 0);
  }
}

}  // namespace
}  // namespace quarn
