#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "online_relay.h"
#include "sim/online_command.h"

namespace quarn {
namespace {

constexpr long long TEN_MINUTES = 12000;  // ticks of 50 ms

// A command of a random kind with fields drawn from wide ranges: a share of them name units of
// other teams or of no one, points off the map, wrong types or unknown ids.
Json random_command(Rng& rng, int max_nid, const std::vector<std::string>& type_ids) {
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng.randi() % n); };
  const auto nid = [&] { return static_cast<int>(rng.randi() % static_cast<std::uint32_t>(max_nid + 3)) + 1; };
  const auto coordinate = [&] { return rng.randf_range(-1000.0f, 21000.0f); };
  const auto type_id = [&] { return pick(8) == 0 ? std::string("nope") : type_ids[pick(type_ids.size())]; };
  const char* const ability_keys[] = {"smoke", "mark", "burst", "harden", "warp"};
  const char* const ew_modes[] = {"comm", "radar", "nav", "off", "loud"};
  const char* const fire_modes[] = {"ffe", "adjust", "suppress", "precision"};

  const std::string_view kind = ONLINE_COMMAND_NAMES[pick(ONLINE_COMMAND_NAMES.size())];
  Json cmd{{"a", kind}};
  Json units = Json::array();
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
    auto field = std::next(cmd.begin(), static_cast<std::ptrdiff_t>(pick(cmd.size())));
    if (field.key() != "a") field.value() = "?";
  }
  return cmd;
}

// Battles on the fixture's map and roster, each a seat of one match behind an in-process relay.
class OnlineRelayTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    for (const UnitType& type : map.roster) type_ids.push_back(type.id);
  }

  // Seats 0.. on teams 0, 1, 2 in turn, every seat with its own deck; one battle per seat.
  void start(int seat_count) {
    OnlineMatchConfig cfg;
    cfg.match_id = "relay";
    cfg.seed = 4242;
    const Json attack =
        deck_to_json(deck_of({{"us_tank", 2}, {"us_inf", 4}, {"us_ifv", 2}, {"us_jet", 2}, {"us_heli", 1}}));
    const Json defend = deck_to_json(deck_of({{"ru_inf", 4}, {"ru_tank", 2}, {"ru_apc", 2}, {"ru_aa", 1}}));
    for (int seat = 0; seat < seat_count; ++seat) {
      const int team = seat % 3;
      cfg.seats.push_back(OnlineSeat{seat, team, false, team == 1 ? defend : attack, fmt::format("p{}", seat)});
    }
    relay = std::make_unique<OnlineRelay>(cfg.match_id);
    games.clear();
    for (int seat = 0; seat < seat_count; ++seat) {
      Game& client = *games.emplace_back(std::make_unique<Game>());
      client.map_data = &map;
      client.wall_clock_ms = [] { return 0.0; };
      relay->join(client, seat);
      cfg.you_seat = seat;
      ASSERT_TRUE(client.setup_match(0, seat % 3 == 1 ? "ru" : "us", false, {}, cfg));
    }
  }

  // Runs every battle to the given tick, the seats advancing at uneven paces; before each attempt a
  // seat may queue a random command and, when asked, an order to a unit of another team. Returns
  // every battle's digest after each of its ticks.
  std::vector<std::vector<std::uint64_t>> run(long long ticks, bool foreign_orders) {
    Rng pace(11);
    std::vector<Rng> orders;
    std::vector<Rng> foreign;
    for (std::size_t i = 0; i < games.size(); ++i) {
      orders.emplace_back(100 + i);
      foreign.emplace_back(200 + i);
    }
    std::vector<std::vector<std::uint64_t>> digests(games.size());
    for (bool running = true; running;) {
      running = false;
      for (std::size_t i = 0; i < games.size(); ++i) {
        Game& client = *games[i];
        if (client.online_tick >= ticks) continue;
        running = true;
        if (pace.randi() % 4 == 0) continue;
        if (orders[i].randi() % 3 == 0) client._queue_local_cmd(random_command(orders[i], client._next_nid, type_ids));
        if (foreign_orders) client._queue_local_cmd(order_to_another_team(client, foreign[i]));
        if (client._online_advance()) digests[i].push_back(client.state_hash());
      }
    }
    return digests;
  }

  // A unit order naming a living unit that is not of the battle's local team.
  static Json order_to_another_team(const Game& client, Rng& rng) {
    std::vector<int> others;
    for (const Unit& unit : client.units) {
      if (unit.team != client.local_team && !unit.dead) others.push_back(unit.nid);
    }
    const int nid = others[rng.randi() % others.size()];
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

  static void expect_equal_on_every_client(const std::vector<std::vector<std::uint64_t>>& digests, long long ticks) {
    for (std::size_t i = 0; i < digests.size(); ++i) {
      ASSERT_EQ(static_cast<long long>(digests[i].size()), ticks) << "client " << i;
    }
    for (long long t = 0; t < ticks; ++t) {
      for (std::size_t i = 1; i < digests.size(); ++i) {
        ASSERT_EQ(digests[i][static_cast<std::size_t>(t)], digests[0][static_cast<std::size_t>(t)])
            << "client " << i << " parts at tick " << t;
      }
    }
  }

  std::vector<std::string> type_ids;
  std::unique_ptr<OnlineRelay> relay;
  std::vector<std::unique_ptr<Game>> games;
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
    EXPECT_GT(games[0]->_next_nid, 18) << "no deployment ran";
    EXPECT_GT(units, 0);
  }
}

TEST_F(OnlineRelayTest, OrdersToUnitsOfAnotherTeamChangeNothing) {
  constexpr long long ticks = 1500;
  start(2);
  const auto plain = run(ticks, false);
  start(2);
  const auto with_foreign_orders = run(ticks, true);
  expect_equal_on_every_client(with_foreign_orders, ticks);
  EXPECT_EQ(with_foreign_orders[0], plain[0]);
}

}  // namespace
}  // namespace quarn
