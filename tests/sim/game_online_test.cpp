/*
 * Checks one client of a lockstep match by playing the server by hand. An order given at tick T is
 * queued for tick T plus the input delay, sent as part of that tick's frame, and applied when the
 * frames for that tick come back and _online_advance runs it. deliver() plays the returning
 * frames; without a client the battle feeds on its own. Other tests pass commands straight to
 * _exec_online_cmd to see which ones a seat may give, or compare state_hash() to show that nothing
 * changed. The last one checks the shape of commands without a battle.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "sim/online_command.h"

namespace quarn {
namespace {

// The frames a client sent, by tick, for tests that play the server by hand.
class CapturingClient : public OnlineClient {
 public:
  bool offers_send_frame() const override { return true; }
  // A second frame for the same tick would replace the first in sent but still add an entry to
  // order, so the size of order reveals repeats.
  void send_frame(std::string_view /*match_id*/, long long tick, const Json& cmds) override {
    order.push_back(tick);
    sent[tick] = cmds;
  }
  std::vector<long long> order;
  std::map<long long, Json> sent;
};

// Stand-ins for the fire-support and air objects that write down the orders they are given.
class NotedFireSupport : public FireSupportArm {
 public:
  // Keeps a reference, so the list of notes has to exist for as long as orders can arrive.
  explicit NotedFireSupport(std::vector<std::string>& notes) : notes_(notes) {}
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  // A null gun or target is written as 0, which no unit has as its nid, so a note tells a missing
  // unit from a real one. Coordinates are rounded to whole numbers.
  FireRequestResult request_mission(int team, std::string_view kind, std::string_view id, Unit* unit,
                                    std::string_view mun, std::string_view mode, double x, double z,
                                    Unit* target) override {
    notes_.push_back(fmt::format("mission {} {} {} gun {} {} {} {:.0f} {:.0f} target {}", team, kind, id,
                                 unit ? unit->nid : 0, mun, mode, x, z, target ? target->nid : 0));
    return {};
  }

 private:
  std::vector<std::string>& notes_;
};

// Aircraft "AIR1" flies for team 0, "AIR2" for team 1.
class NotedAir : public AirArm {
 public:
  explicit NotedAir(std::vector<std::string>& notes) : notes_(notes) {}
  void setup(Game& /*game*/) override {}
  void tick(double /*dt*/) override {}
  ArmAnswer launch(int team, std::string_view type_id, std::string_view loadout_id, double x, double z) override {
    notes_.push_back(fmt::format("launch {} {} {} {:.0f} {:.0f}", team, type_id, loadout_id, x, z));
    return {};
  }
  // An unknown id gives -1, which matches no team, so orders to such an aircraft are refused like
  // orders to a foreign one.
  int aircraft_team(std::string_view id) const override { return id == "AIR1" ? 0 : id == "AIR2" ? 1 : -1; }
  bool order_move(std::string_view id, double x, double z) override {
    notes_.push_back(fmt::format("move {} {:.0f} {:.0f}", id, x, z));
    return true;
  }
  bool order_rtb(std::string_view id) override {
    notes_.push_back(fmt::format("rtb {}", id));
    return true;
  }

 private:
  std::vector<std::string>& notes_;
};

// Seat 0 on team 0 and seat 1 on team 1 are human; seat 5 runs team 2 by computer.
class GameOnlineTest : public BattleFixture {
 protected:
  // With no client the battle runs in loopback on its own frames. The seed is fixed, and the tick
  // length and input delay stay at their defaults of 50 ms and 4 ticks, on which the tick numbers
  // in the tests depend.
  void start(long long you_seat = 0, OnlineClient* client = nullptr) {
    OnlineMatchConfig cfg;
    cfg.match_id = "m1";
    cfg.you_seat = you_seat;
    cfg.seed = 7;
    cfg.start_at = 5000.0;
    cfg.seats = {OnlineSeat{0, 0, false, Json(), "a"}, OnlineSeat{1, 1, false, Json(), "b"},
                 OnlineSeat{5, 2, true, Json(), "ai"}};
    game.net = client;
    // Reads wall_ms at each call, so a test can move the time after set-up. Its initial 6000 is
    // already past start_at.
    game.wall_clock_ms = [this] { return wall_ms; };
    ASSERT_TRUE(game.setup_match(0, "us", false, {}, cfg));
  }

  // Hands the battle the frames of tick t: each seat's commands in the given order.
  void deliver(long long t, std::initializer_list<std::pair<long long, Json>> seats) {
    // Keeps the seats in the order given, which is also the order in which their commands run.
    Json frames = Json::array();
    for (const auto& [seat, cmds] : seats) frames.push_back({{"seat", seat}, {"cmds", cmds}});
    game.online_on_frames(t, frames);
  }

  // Runs ticks until the next one is t, each with empty frames of both human seats.
  void run_empty_until(long long t) {
    // Each pass has to run exactly one tick. Delivering first matters, since a tick without frames
    // does not advance and the loop would not end.
    while (game.online_tick < t) {
      deliver(game.online_tick, {{0, Json::array()}, {1, Json::array()}});
      ASSERT_TRUE(game._online_advance());
    }
  }

  Unit& first_of_team(int team) {
    for (Unit& unit : game.units) {
      if (unit.team == team) return unit;
    }
    ADD_FAILURE() << "no unit of team " << team;
    return game.units.front();
  }

  double wall_ms = 6000.0;
};

// An order given at tick 0 travels with tick 4, so ticks 0 to 3 can carry none. Their frames still
// have to go out empty, because a tick does not run until its frames have arrived.
TEST_F(GameOnlineTest, FirstAdvanceSendsTheEmptyFramesOfTheInputDelay) {
  CapturingClient client;
  start(0, &client);
  EXPECT_FALSE(game._online_advance());  // nothing arrived: the tick holds
  EXPECT_EQ(client.order, (std::vector<long long>{0, 1, 2, 3}));
  for (const auto& [tick, cmds] : client.sent) EXPECT_EQ(cmds, Json::array()) << tick;
  EXPECT_FALSE(game._online_advance());
  EXPECT_EQ(client.order.size(), 4u);  // every tick's frame is sent once
  EXPECT_EQ(game.online_tick, 0);
}

TEST_F(GameOnlineTest, OrderGivenAtTickTenTravelsWithTickFourteen) {
  CapturingClient client;
  start(0, &client);
  run_empty_until(10);
  Unit& tank = first_of_team(0);
  game.select_unit(&tank);
  ASSERT_EQ(game.order_move_selected(9500, 12000), 1);
  EXPECT_FALSE(tank.move_target);  // queued, not applied
  ASSERT_EQ(game.online_local_outbox.count(14), 1u);

  run_empty_until(11);  // the advance of tick 10 sends up to tick 13
  EXPECT_EQ(client.sent.count(14), 0u);
  // The advance of tick 11 sends the frame of tick 11 + 3 = 14, so by then the queue for that tick
  // is closed.
  run_empty_until(12);
  ASSERT_EQ(client.sent.count(14), 1u);
  // Compares the exact text: the order names the unit by its nid, and the coordinates go out as
  // floating-point numbers.
  EXPECT_EQ(client.sent[14].dump(), fmt::format(R"([{{"a":"move","u":[{}],"x":9500.0,"z":12000.0}}])", tank.nid));

  run_empty_until(14);
  EXPECT_FALSE(tank.move_target);
  // The client's own order takes effect only through the returned frame, at the same tick as on
  // the other clients.
  deliver(14, {{0, client.sent[14]}, {1, Json::array()}});
  ASSERT_TRUE(game._online_advance());
  ASSERT_TRUE(tank.move_target);
  EXPECT_DOUBLE_EQ(tank.move_target->x, 9500);
}

TEST_F(GameOnlineTest, LoopbackRunsOneTickPerStepWithItsOwnFrames) {
  start();
  // One millisecond before start_at. The offset set further down is added to the wall clock and
  // makes it 5000, which is just enough to start.
  wall_ms = 4999.0;
  game.online_step(0.05);
  EXPECT_FALSE(game.online_started);  // before the start time nothing happens
  game.online_clock_offset = 1.0;     // the server's clock is a millisecond ahead
  game.online_step(0.05);
  ASSERT_TRUE(game.online_started);
  EXPECT_EQ(game.online_tick, 1);
  // The first step sends ticks 0 to 3 to itself and uses up tick 0 at once, so four are marked as
  // sent and three still wait.
  EXPECT_EQ(game.online_frame_sent.size(), 4u);
  EXPECT_EQ(game.online_frames_in.size(), 3u);  // ticks 1..3 wait for their turn

  while (game.online_tick < 10) game.online_step(0.05);
  Unit& tank = first_of_team(0);
  game.select_unit(&tank);
  ASSERT_EQ(game.order_move_selected(9500, 12000), 1);
  // These steps run ticks 10 to 13. Tick 14, which carries the order, runs in the step after the
  // loop and leaves online_tick at 15.
  while (game.online_tick < 14) {
    game.online_step(0.05);
    EXPECT_FALSE(tank.move_target) << game.online_tick;
  }
  game.online_step(0.05);
  EXPECT_EQ(game.online_tick, 15);
  EXPECT_TRUE(tank.move_target);
  EXPECT_NEAR(game.clock, 15 * 0.05, 1e-9);
}

TEST_F(GameOnlineTest, MissingFramesHoldTheTickWithoutABacklog) {
  CapturingClient client;
  start(0, &client);
  // Frames of seat 0 alone are enough: the tick runs once the server has delivered its frames,
  // whichever seats they hold.
  deliver(0, {{0, Json::array()}});
  game.online_step(0.05);
  EXPECT_EQ(game.online_tick, 1);
  for (int i = 0; i < 5; ++i) {
    // Five steps add 0.4 s, but the time owed is kept to two ticks, 0.1 s, so a long wait does not
    // end in a burst of ticks. online_wait_t still counts the full 0.4 s.
    game.online_step(0.08);
    EXPECT_EQ(game.online_tick, 1);
    EXPECT_LE(game.online_acc, 2 * 0.05 + 1e-12);
  }
  EXPECT_NEAR(game.online_wait_t, 5 * 0.08, 1e-9);

  for (long long t = 1; t < 20; ++t) deliver(t, {{0, Json::array()}});
  // Half a second is worth ten ticks of 50 ms and frames for all of them are there, yet only ticks
  // 1 to 4 run.
  game.online_step(0.5);
  EXPECT_EQ(game.online_tick, 5);  // at most four ticks in one frame
  EXPECT_DOUBLE_EQ(game.online_wait_t, 0.0);
  EXPECT_DOUBLE_EQ(game.online_acc, 0.0);  // the late client drops the rest
}

TEST_F(GameOnlineTest, FramesOutsideTheWindowAreIgnored) {
  CapturingClient client;
  start(0, &client);
  run_empty_until(20);
  // Tick 19 has already run. The far edge of the window is inclusive: 20 + ONLINE_FRAME_WINDOW is
  // kept and one tick more is dropped.
  deliver(19, {{0, Json::array()}});
  deliver(20 + Game::ONLINE_FRAME_WINDOW + 1, {{0, Json::array()}});
  EXPECT_TRUE(game.online_frames_in.empty());
  deliver(20 + Game::ONLINE_FRAME_WINDOW, {{0, Json::array()}});
  EXPECT_EQ(game.online_frames_in.size(), 1u);
}

TEST_F(GameOnlineTest, OnlyHumanSeatsOfTheMatchCommand) {
  CapturingClient client;
  start(0, &client);
  Unit& ours = first_of_team(0);
  Unit& theirs = first_of_team(1);
  Unit& computer = first_of_team(2);
  const auto hold = [](const Unit& unit) { return Json::array({{{"a", "hold"}, {"u", {unit.nid}}}}); };
  // Bad entries are skipped one by one. The tick still runs, and the last entry, from seat 1,
  // still counts although an earlier one of that seat had commands that are no list.
  Json frames = Json::array();
  frames.push_back("junk");
  frames.push_back({{"seat", 5}, {"cmds", hold(computer)}});  // a computer seat
  frames.push_back({{"seat", 9}, {"cmds", hold(ours)}});      // no such seat
  frames.push_back({{"cmds", hold(ours)}});                   // no seat at all
  frames.push_back({{"seat", 1}, {"cmds", "hold"}});
  frames.push_back({{"seat", 1}, {"cmds", hold(theirs)}});
  game.online_on_frames(0, frames);
  ASSERT_TRUE(game._online_advance());
  EXPECT_FALSE(ours.hold_pos);
  EXPECT_FALSE(computer.hold_pos);
  EXPECT_TRUE(theirs.hold_pos);
  EXPECT_EQ(game.player_team, 0);  // restored after the commands
  EXPECT_FALSE(game.online_net_exec);
}

TEST_F(GameOnlineTest, SeatsDeployInTheServersOrder) {
  CapturingClient client;
  start(0, &client);
  // The local team draws on player_deck and the other on team_deck, so each seat needs its deck in
  // a different place.
  game.player_deck = deck_of({{"us_inf", 2}});
  game.team_deck[1] = deck_of({{"ru_inf", 2}});
  const int next = game._next_nid;
  // Seat 1 comes first in the frames and so gets the lower nid. If clients sorted the seats in
  // their own way, the same unit would have different nids on each of them.
  deliver(0, {{1, Json::array({{{"a", "deploy"}, {"id", "ru_inf"}}})},
              {0, Json::array({{{"a", "deploy"}, {"id", "us_inf"}}})}});
  ASSERT_TRUE(game._online_advance());
  EXPECT_EQ(unit_of(next).team, 1);
  EXPECT_EQ(unit_of(next + 1).team, 0);
  EXPECT_LT(game.team_money.at(1), Game::POINTS_START - 30);  // charged to the seat's own purse
}

// Orders of seat 1 (team 1) that name team 0's units, one kind a row: each changes nothing.
TEST_F(GameOnlineTest, OrdersToAnotherTeamsUnitsChangeNothing) {
  start();
  const int ours = first_of_team(0).nid;
  const Json orders[] = {
      {{"a", "move"}, {"u", {ours}}, {"x", 9000}, {"z", 9000}},
      {{"a", "hold"}, {"u", {ours}}},
      {{"a", "stop"}, {"u", {ours}}},
      {{"a", "ability"}, {"u", ours}, {"k", "smoke"}},
      {{"a", "garrison"}, {"u", ours}},
      {{"a", "exit_garrison"}, {"u", ours}},
      {{"a", "board"}, {"u", ours}, {"v", ours + 2}},
      {{"a", "unload"}, {"v", ours + 2}},
      {{"a", "radar"}, {"u", ours}, {"on", false}},
      {{"a", "rearm"}, {"u", ours}},
      {{"a", "airstrike"}, {"id", "us_jet"}, {"x", 9000}, {"z", 9000}},
  };
  // Both teams own the jet, so the airstrike row cannot fail merely for want of copies.
  game.player_deck = deck_of({{"us_jet", 2}});
  game.team_deck[1] = deck_of({{"us_jet", 2}});
  // Gives the stop order something to change if it got through.
  first_of_team(0).moving = true;
  const std::uint64_t before = game.state_hash();
  for (const Json& order : orders) {
    // Runs the order as seat 1 of team 1. Each result is compared with the digest from before the
    // first order, so the rows need no new set-up.
    game._exec_online_cmd(1, 1, order);
    EXPECT_EQ(game.state_hash(), before) << order.dump();
  }
}

// Arming an order is the local player's business: the other clients never see it.
TEST_F(GameOnlineTest, ArmingAStrikeLeavesTheDigestAlone) {
  start();
  game.player_deck = deck_of({{"us_jet", 2}});
  // Enough points for the request to succeed, so the digest is compared after a strike was really
  // armed.
  game.war_points = 5000.0;
  const std::uint64_t before = game.state_hash();
  ASSERT_TRUE(game.request_airstrike("us_jet"));
  EXPECT_EQ(game.state_hash(), before);
}

TEST_F(GameOnlineTest, SupportingArmsOrdersRunOnlyForTheSeatsOwnTeam) {
  start();
  std::vector<std::string> notes;
  // Put in place after start(), so that the set-up of the match cannot replace them.
  game.support = std::make_unique<NotedFireSupport>(notes);
  game.air = std::make_unique<NotedAir>(notes);
  const int gun = first_of_team(1).nid;
  const int target = first_of_team(0).nid;
  struct Case {
    Json cmd;
    std::string noted;  // empty: nothing reaches the object
  };
  // A command without a team acts for the seat's own team, here 1, and one that names another team
  // is dropped. Absent mun and mode become HE and ffe. An unknown nid such as 999 stops a mission
  // of kind unit, which needs its gun, but not an offmap one, where it is noted as 0. The target
  // may belong to the enemy.
  const Case cases[] = {
      {{{"a", "support"}, {"kind", "unit"}, {"id", "g"}, {"x", 900}, {"z", 800}, {"u", gun}, {"tgt", target}},
       fmt::format("mission 1 unit g gun {} HE ffe 900 800 target {}", gun, target)},
      {{{"a", "support"}, {"team", 1}, {"kind", "offmap"}, {"id", "b1"}, {"mun", "SMOKE"}, {"mode", "adjust"},
        {"x", 5}, {"z", 6}, {"u", 999}},
       "mission 1 offmap b1 gun 0 SMOKE adjust 5 6 target 0"},
      {{{"a", "support"}, {"team", 0}, {"kind", "offmap"}, {"id", "b1"}, {"x", 5}, {"z", 6}}, ""},
      {{{"a", "support"}, {"kind", "unit"}, {"id", "0x55d0"}, {"x", 5}, {"z", 6}, {"u", 999}}, ""},
      {{{"a", "air_sortie"}, {"type", "us_jet"}, {"loadout", "cas"}, {"x", 7}, {"z", 8}}, "launch 1 us_jet cas 7 8"},
      {{{"a", "air_sortie"}, {"team", 2}, {"type", "us_jet"}, {"loadout", "cas"}, {"x", 7}, {"z", 8}}, ""},
      {{{"a", "air_order"}, {"id", "AIR2"}, {"x", 1}, {"z", 2}}, "move AIR2 1 2"},
      {{{"a", "air_order"}, {"id", "AIR1"}, {"x", 1}, {"z", 2}}, ""},
      {{{"a", "air_rtb"}, {"id", "AIR2"}}, "rtb AIR2"},
      {{{"a", "air_rtb"}, {"id", "AIR9"}}, ""},
  };
  for (const Case& c : cases) {
    notes.clear();
    game._exec_online_cmd(1, 1, c.cmd);
    EXPECT_EQ(notes, c.noted.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.noted})
        << c.cmd.dump();
  }
}

TEST_F(GameOnlineTest, AirstrikeNeedsAPlaneOfTheSeatsSideCopiesAndPoints) {
  struct Case {
    const char* name;
    int team;
    const char* type;
    int copies;
    double money;
    bool launched;
  };
  // A strike costs 150, so 900 points leave 750 and 149 are one too few. Each refused row has a
  // single reason.
  const Case cases[] = {
      {"own plane", 0, "us_jet", 1, 900, true},
      {"other side's plane", 1, "us_jet", 1, 900, false},
      {"not a plane", 0, "us_tank", 1, 900, false},
      {"unknown type", 0, "xx_jet", 1, 900, false},
      {"no copies left", 0, "us_jet", 0, 900, false},
      {"too few points", 0, "us_jet", 1, 149, false},
  };
  for (const Case& c : cases) {
    // The local seat is on team 1, so team 0 uses team_deck and team_money while player_deck and
    // war_points serve team 1. Filling both leaves the plane's side as the only reason to refuse
    // team 1.
    start(1);
    game.team_deck[0] = deck_of({{c.type, c.copies}});
    game.player_deck = deck_of({{c.type, c.copies}});
    game.team_money[0] = c.money;
    game.war_points = c.money;
    EXPECT_EQ(game._do_airstrike_team(c.team, c.type, 9000, 12000), c.launched) << c.name;
    EXPECT_EQ(game.strikes.size(), c.launched ? 1u : 0u) << c.name;
    if (c.launched) {
      EXPECT_EQ(game.strikes[0].team, 0);
      EXPECT_DOUBLE_EQ(game.team_money[0], c.money - 150) << c.name;
      EXPECT_EQ(game.remaining_avail(c.type, 0), c.copies - 1) << c.name;
    }
  }
}

TEST_F(GameOnlineTest, ServerEndsTheBattle) {
  struct Case {
    long long you_seat;
    int winner;
    const char* message;
    bool win;
    const char* text;
  };
  // The same winner gives a win or a loss depending on the team of the local seat. With an empty
  // message the text is the bare word without the separator.
  const Case cases[] = {
      {1, 1, "对手已离开对局", true, "胜利 · 对手已离开对局"},
      {0, 1, "对局结束", false, "战败 · 对局结束"},
      {0, 0, "", true, "胜利"},
      {1, 0, "", false, "战败"},
  };
  for (const Case& c : cases) {
    start(c.you_seat);
    Unit& mover = first_of_team(0);
    mover.move_target = GroundPoint{1, 1};
    game.pending_strike_type = "us_jet";
    game.online_finish_from_server(c.winner, c.message);
    EXPECT_TRUE(game.ended);
    EXPECT_EQ(game.phase, BattlePhase::ended);
    EXPECT_FALSE(game.online_running);
    EXPECT_EQ(game.online_winner_team, c.winner);
    EXPECT_EQ(game.result_win, c.win) << c.text;
    EXPECT_EQ(game.result_text, c.text);
    EXPECT_FALSE(mover.move_target);
    EXPECT_TRUE(game.pending_strike_type.empty());
    game.online_abort("late");  // a second end changes nothing
    EXPECT_EQ(game.result_text, c.text);
  }
}

TEST_F(GameOnlineTest, AbortEndsAsALossAndStopsTheDriver) {
  start();
  game.online_abort("对手已离开对局");
  EXPECT_TRUE(game.online_aborted);
  EXPECT_FALSE(game.online_running);
  EXPECT_FALSE(game.result_win);
  EXPECT_EQ(game.result_text, "对局中断 · 对手已离开对局");
  // A whole second past the start time would run ticks if the driver were still on; instead no
  // frame is even sent.
  game.online_step(1.0);
  EXPECT_EQ(game.online_tick, 0);
  EXPECT_TRUE(game.online_frame_sent.empty());

  // Offline, none of the online operations acts.
  ASSERT_TRUE(game.setup_match(3, "us"));
  // The match set up without a config has to drop the online state and the ended flag of the
  // aborted one, or the checks below would see them.
  game.online_finish_from_server(0, "");
  game.online_abort("x");
  game.online_on_frames(0, Json::array());
  game.online_step(1.0);
  EXPECT_FALSE(game.ended);
  EXPECT_TRUE(game.online_frames_in.empty());
}

TEST_F(GameOnlineTest, SetUpRefusesTimingsTheLockstepCannotRun) {
  // Each pair puts one value out of range and leaves the other at its default. The config is
  // filled in directly here, so setup_match has to check the limits itself and cannot rely on the
  // parser.
  for (const auto& [tick_ms, delay] : {std::pair{9, 4}, std::pair{1001, 4}, std::pair{50, 0}, std::pair{50, 65}}) {
    OnlineMatchConfig cfg;
    cfg.seed = 1;
    cfg.tick_ms = tick_ms;
    cfg.input_delay = delay;
    EXPECT_FALSE(game.setup_match(0, "us", false, {}, cfg)) << tick_ms << " " << delay;
  }
}

TEST(OnlineCommandSchema, ChecksEveryKindsFields) {
  MapData map;
  UnitType tank;
  tank.id = "us_tank";
  map.roster.push_back(tank);
  // Built after the roster is filled, since a type added later would not be in the index.
  map.roster_by_id = index_roster(map.roster);
  const OnlineCommandBounds bounds{1000.0, 3, &map};
  struct Case {
    const char* cmd;
    bool valid;
  };
  // On a map of 1000, coordinates from -500 to 1500 pass and -501 does not. A list of three units
  // passes and one of four fails. The check covers form only: an airstrike with us_tank is valid
  // here because the type is in the roster, and _do_airstrike_team is what refuses it as no plane.
  const Case cases[] = {
      {R"({"a":"deploy","id":"us_tank"})", true},
      {R"({"a":"deploy","id":"ru_tank"})", false},
      {R"({"a":"deploy"})", false},
      {R"({"a":"move","u":[1,2,3],"x":-500,"z":1500})", true},
      {R"({"a":"move","u":[1,2,3,1],"x":0,"z":0})", false},
      {R"({"a":"move","u":[1],"x":-501,"z":0})", false},
      {R"({"a":"move","u":[1],"x":"0","z":0})", false},
      {R"({"a":"move","u":[1],"z":0})", false},
      {R"({"a":"move","u":[0],"x":0,"z":0})", false},
      {R"({"a":"move","u":[1.5],"x":0,"z":0})", false},
      {R"({"a":"move","u":1,"x":0,"z":0})", false},
      {R"({"a":"hold","u":[2]})", true},
      {R"({"a":"hold","u":[2],"on":1})", false},
      {R"({"a":"stop","u":[]})", true},
      {R"({"a":"ability","u":1,"k":"smoke"})", true},
      {R"({"a":"ability","u":1,"k":"fly"})", false},
      {R"({"a":"garrison","u":1,"floor":2})", true},
      {R"({"a":"garrison","u":1,"floor":3})", false},
      {R"({"a":"garrison","u":1,"floor":0.5})", false},
      {R"({"a":"exit_garrison","u":"1"})", false},
      {R"({"a":"board","u":1,"v":2})", true},
      {R"({"a":"board","u":1})", false},
      {R"({"a":"unload","v":2})", true},
      {R"({"a":"ew","u":1,"mode":"nav"})", true},
      {R"({"a":"ew","u":1,"mode":"loud"})", false},
      {R"({"a":"radar","u":1})", true},
      {R"({"a":"rearm","u":-1})", false},
      {R"({"a":"airstrike","id":"us_tank","x":10,"z":10})", true},
      {R"({"a":"airstrike","id":"us_tank","x":10,"z":1e300})", false},
      {R"({"a":"air_sortie","team":2,"type":"us_tank","loadout":"cas","x":1,"z":1})", true},
      {R"({"a":"air_sortie","team":3,"type":"us_tank","loadout":"cas","x":1,"z":1})", false},
      {R"({"a":"air_sortie","type":"us_tank","loadout":"","x":1,"z":1})", false},
      {R"({"a":"air_order","id":"AIR3","x":1,"z":1})", true},
      {R"({"a":"air_rtb","id":7})", false},
      {R"({"a":"support","kind":"unit","id":"g","x":1,"z":1,"u":2,"tgt":3})", true},
      {R"({"a":"support","kind":"unit","id":"g","x":1,"z":1,"u":"0x1f"})", false},
      {R"({"a":"support","kind":"unit","id":"0x55d0","x":1,"z":1})", false},
      {R"({"a":"support","kind":"offmap","id":"b1","x":1,"z":1})", true},
      {R"({"a":"support","kind":"orbit","id":"g","x":1,"z":1})", false},
      {R"({"a":"support","kind":"offmap","id":"b1","mode":"walk","x":1,"z":1})", false},
  };
  for (const Case& c : cases) {
    const Json cmd = Json::parse(c.cmd);
    const auto kind = online_command_kind(cmd);
    // Stops the test on a missing kind, because the next line dereferences it.
    ASSERT_TRUE(kind) << c.cmd;
    EXPECT_EQ(online_command_valid(cmd, *kind, bounds), c.valid) << c.cmd;
  }
  // An unknown name, a name that is no string and a command that is no object all give no kind, so
  // they never reach the field checks.
  EXPECT_FALSE(online_command_kind(Json::parse(R"({"a":"fort"})")));
  EXPECT_FALSE(online_command_kind(Json::parse(R"({"a":3})")));
  EXPECT_FALSE(online_command_kind(Json::parse(R"(["move"])")));
}

}  // namespace
}  // namespace quarn
