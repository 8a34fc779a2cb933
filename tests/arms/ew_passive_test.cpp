/*
 * Checks passive listening: a deployed jammer tracks an enemy radar or jammer that radiates, and
 * after 1.5 s of unbroken tracking its team gets a contact with a random position error. Tracks
 * belong to one listener and one signal, while contacts belong to a team. The tests place units,
 * step the battle in tenths of a second and read esm_tracks, intel_contacts and the team
 * statistics. Tracks are built up by the ticks, so a change to a unit shows after the next step.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ew_fixture.h"

namespace quarn {
namespace {

constexpr double X = 5000.0;
constexpr double Z = 5000.0;

class EwPassiveTest : public EwFixture {
 protected:
  // A silent deployed jammer of team 0 listening at (X, Z).
  Unit& listener() { return put_deployed("us_ew", X, Z, 0, "off"); }

  Unit& radar(double x, double z) { return put_radar(x, z, 1); }

  // Steps until team's first contact appears; the seconds it took, or -1.
  double seconds_to_contact(int team, double limit) {
    // Rounding the step count keeps a quotient such as 0.3 / 0.1, which is just under 3 in
    // doubles, from losing a step.
    for (int i = 1; i <= std::lround(limit / 0.1); ++i) {
      step();
      if (!ew().get_intel_contacts(team).empty()) return i * 0.1;
    }
    return -1;
  }

  // Compares addresses, so both units must still be where they were when the track began. The cast
  // is needed because the fixture's ew() is not const.
  bool has_track(const Unit& from, const Unit& to) const {
    const auto& tracks = const_cast<EwPassiveTest*>(this)->ew().esm_tracks;
    return std::any_of(tracks.begin(), tracks.end(),
                       [&](const EsmTrack& track) { return track.listener == &from && track.signal == &to; });
  }
};

TEST_F(EwPassiveTest, SilentJammerLocatesAnEnemyRadarAfterContinuousListening) {
  listener();
  Unit& heard = radar(X, Z + 1200);
  run(1.0);
  EXPECT_TRUE(ew().get_intel_contacts(0).empty());
  // The first of the ten steps above starts the track, so 1.5 s more ends about 0.6 s from here;
  // 0.8 leaves room for rounding.
  const double found = seconds_to_contact(0, 0.8);
  EXPECT_GE(found, 0.5);  // 1.5 s of tracking after the step that starts the track
  ASSERT_GT(found, 0.0);

  const auto contacts = ew().get_intel_contacts(0);
  ASSERT_EQ(contacts.size(), 1u);
  const IntelContact& contact = *contacts[0];
  EXPECT_EQ(contact.team, 0);
  EXPECT_EQ(contact.signal_kind, "radar");
  EXPECT_EQ(contact.signal_mode, "radar");
  EXPECT_EQ(contact.source, "炮位侦察雷达");
  EXPECT_EQ(contact.src_id, FireSupport::object_id(heard));
  EXPECT_EQ(contact.sigma, 40.0);
  EXPECT_EQ(contact.refine_count, 0);
  EXPECT_EQ(contact.max, 18.0);
  // The error is random, so the check allows four times the 40 m sigma.
  EXPECT_LT(std::hypot(contact.x - heard.x, contact.z - heard.z), 160.0);
  EXPECT_EQ(ew()._find_intel_contact(0, contact.src_id), &contact);
  EXPECT_EQ(ew()._find_intel_contact(1, contact.src_id), nullptr);
  EXPECT_TRUE(ew().get_intel_contacts(1).empty());
  EXPECT_EQ(ew().get_team_stats(0).esm_detections, 1);
  EXPECT_EQ(ew().get_team_stats(1).esm_detections, 0);

  // One detection is announced three ways: a message, a radio sound and a line in the team's log.
  EXPECT_EQ(game.toast_text, "电子侦察：发现敌方辐射源（炮位侦察雷达） · 已标记坐标");
  EXPECT_NE(std::find(services.log.calls.begin(), services.log.calls.end(), "play radio 0.55"),
            services.log.calls.end());
  EXPECT_EQ(last_log(0),
            fmt::format("电子侦察：发现敌方炮位侦察雷达辐射源 → 坐标 {:.0f},{:.0f}", contact.x, contact.z));
}

// Replays the random draws: a copy of the generator taken before the step that makes the contact
// must give the same two errors.
TEST_F(EwPassiveTest, ContactErrorIsDrawnXThenZAroundTheTruePosition) {
  listener();
  Unit& heard = radar(X, Z + 1200);
  for (int i = 0; i < 30 && ew().intel_contacts.empty(); ++i) {
    Rng before = game.rng;
    step();
    if (ew().intel_contacts.empty()) continue;
    const double ex = before.randfn(0.0F, 40.0F);
    const double ez = before.randfn(0.0F, 40.0F);
    EXPECT_DOUBLE_EQ(ew().intel_contacts[0].x, heard.x + ex);
    EXPECT_DOUBLE_EQ(ew().intel_contacts[0].z, heard.z + ez);
    // Equal states show that the step drew these two numbers and nothing else. Another draw in the
    // same tick, or a swapped order, would break the replay.
    EXPECT_EQ(game.rng.state(), before.state());
  }
  ASSERT_EQ(ew().intel_contacts.size(), 1u);
}

TEST_F(EwPassiveTest, ContactsStayTwentyMetresInsideTheMap) {
  // About 1005 m from the radar, whose true coordinates of 5 are already below the 20 m limit;
  // with a 40 m sigma the raw estimate could even be negative.
  put_deployed("us_ew", 10, 10 + 1000, 0, "off");
  radar(5, 5);
  ASSERT_GT(seconds_to_contact(0, 3.0), 0.0);
  const IntelContact& contact = ew().intel_contacts[0];
  EXPECT_GE(contact.x, 20.0);
  EXPECT_GE(contact.z, 20.0);
}

// Each case changes one thing in a pair that would otherwise give a contact at 1200 m. No track
// may begin either, so the signal has to be refused before any time is counted.
TEST_F(EwPassiveTest, SignalsThatAreNotHeard) {
  struct Case {
    const char* name;
    std::function<void(Unit& listener, Unit& radar)> arrange;
  };
  const std::vector<Case> cases{
      {"radar beyond 3000 m", [](Unit&, Unit& r) { r.z = Z + 3001; }},
      {"radar switched off", [](Unit&, Unit& r) { r.radar_off = true; }},
      {"radar on the move", [](Unit&, Unit& r) { r.moving = true; }},
      {"radar not deployed",
       [](Unit&, Unit& r) {
         r.deployed = false;
         r.deploy_t = -100;
       }},
      {"own side's radar", [](Unit&, Unit& r) { r.team = 2; }},
      {"listener on the move", [](Unit& l, Unit&) { l.moving = true; }},
      {"listener still deploying",
       [](Unit& l, Unit&) {
         // deploy_t grows by the step time, so from -100 it reaches about -97 in this run.
         // Clearing deployed alone would let the jammer deploy again at 3 s.
         l.deployed = false;
         l.deploy_t = -100;
       }},
      {"listener garrisoned",
       [](Unit& l, Unit&) {
         // A garrison without a building is enough: being garrisoned counts, not the building
         // pointed to.
         l.garrison = Garrison{nullptr, 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(game.setup_match(3, "us"));
    game.units.clear();
    game.phase = BattlePhase::fight;
    Unit& l = listener();
    Unit& r = radar(X, Z + 1200);
    c.arrange(l, r);
    // Nearly twice the time a contact needs, so an empty list is not just a contact that is late.
    run(3.0);
    EXPECT_TRUE(ew().intel_contacts.empty());
    EXPECT_TRUE(ew().esm_tracks.empty());
  }
}

TEST_F(EwPassiveTest, NothingIsHeardOutsideTheFight) {
  listener();
  radar(X, Z + 1200);
  game.phase = BattlePhase::deploy;
  run(3.0);
  EXPECT_TRUE(ew().esm_tracks.empty());
  EXPECT_TRUE(ew().intel_contacts.empty());
}

// Follows one contact through its life: found with a 40 m sigma, estimated again with 18 m after 2
// s, renewed while the signal lasts and dropped after it ends.
TEST_F(EwPassiveTest, EmittingJammerIsLocatedAndReEstimatedWhileItRadiates) {
  Unit& ear = listener();
  Unit& enemy = put_deployed("ru_ew", X + 1500, Z, 1, "comm");
  ASSERT_GT(seconds_to_contact(0, 1.8), 0.0);
  // Held across many steps, so this relies on the contact being updated in place.
  const IntelContact* contact = ew().get_intel_contacts(0)[0];
  EXPECT_EQ(contact->signal_kind, "ew");
  EXPECT_EQ(contact->signal_mode, "comm");
  EXPECT_EQ(contact->source, "电子战车·通信干扰");
  EXPECT_EQ(contact->sigma, 40.0);

  run(1.9);
  EXPECT_EQ(contact->refine_count, 0);
  step();  // 2 s of tracking since the contact
  EXPECT_EQ(contact->refine_count, 1);
  EXPECT_EQ(contact->sigma, 18.0);
  EXPECT_LT(std::hypot(contact->x - enemy.x, contact->z - enemy.z), 18.0 * 5);
  run(0.3);
  // The new estimate changes the existing contact and adds no second one.
  EXPECT_EQ(ew().get_intel_contacts(0).size(), 1u);
  EXPECT_NEAR(contact->ttl, 18.0 - 0.1, 1e-9);  // renewed every step, then aged

  // Falling silent ends the track at the next step; the contact then lives 18 s after its last renewal.
  ASSERT_TRUE(ew().set_mode(enemy, "off"));
  step();
  EXPECT_FALSE(has_track(ear, enemy));
  ASSERT_EQ(ew().intel_contacts.size(), 1u);
  // The time left goes from 17.9 to 17.8 in the silent step and to about 0.1 here; one more step
  // uses it up.
  run(17.7);
  EXPECT_EQ(ew().intel_contacts.size(), 1u);
  step();
  EXPECT_TRUE(ew().intel_contacts.empty());
  EXPECT_EQ(ew().get_team_stats(0).esm_detections, 1);
}

TEST_F(EwPassiveTest, JammerInChangeoverIsNotHeard) {
  Unit& ear = listener();
  Unit& enemy = put_deployed("ru_ew", X + 1500, Z, 1, "comm");
  step();
  ASSERT_TRUE(has_track(ear, enemy));
  ASSERT_TRUE(ew().set_mode(enemy, "radar"));
  step();
  EXPECT_FALSE(has_track(ear, enemy));
  // 19 steps of the 2 s changeover. A track kept alive through it would have passed 1.5 s by now
  // and given a contact.
  run(1.8);
  EXPECT_TRUE(ew().intel_contacts.empty());
  run(0.2);  // heard again once it radiates: a new track starting from nothing
  EXPECT_TRUE(has_track(ear, enemy));
  EXPECT_TRUE(ew().intel_contacts.empty());
}

// Both jammers radiate and listen at the same time, and each contact is named after the mode of
// the enemy it heard.
TEST_F(EwPassiveTest, EachSideCountsItsOwnDetections) {
  put_deployed("us_ew", X, Z, 0, "comm");
  put_deployed("ru_ew", X + 1500, Z, 1, "nav");
  run(1.7);
  ASSERT_EQ(ew().get_intel_contacts(0).size(), 1u);
  ASSERT_EQ(ew().get_intel_contacts(1).size(), 1u);
  EXPECT_EQ(ew().get_intel_contacts(0)[0]->source, "电子战车·导航干扰");
  EXPECT_EQ(ew().get_intel_contacts(1)[0]->source, "电子战车·通信干扰");
  EXPECT_EQ(ew().get_team_stats(0).esm_detections, 1);
  EXPECT_EQ(ew().get_team_stats(1).esm_detections, 1);
}

TEST_F(EwPassiveTest, ListenersOfOneTeamShareTheContactButKeepTheirTracks) {
  Unit& first = listener();
  Unit& second = put_deployed("us_ew", X + 400, Z, 2, "off");
  Unit& heard = radar(X, Z + 1200);
  run(1.7);
  EXPECT_TRUE(has_track(first, heard));
  EXPECT_TRUE(has_track(second, heard));
  EXPECT_EQ(ew().get_intel_contacts(0).size(), 1u);
  EXPECT_EQ(ew().get_intel_contacts(2).size(), 1u);  // an ally's contact is its own
  EXPECT_EQ(ew().get_team_stats(0).esm_detections, 1);

  // A second listener for team 0. Its own track ripens within this run, but the team already has a
  // contact for that radar, so nothing is added or counted.
  put_deployed("us_ew", X - 400, Z, 0, "off");
  run(1.7);
  EXPECT_EQ(ew().get_intel_contacts(0).size(), 1u);
  EXPECT_EQ(ew().get_team_stats(0).esm_detections, 1);
}

// No step runs between the two hashes of a pair, so the difference can come from the edited field
// alone. A field left out of the digest would leave them equal.
TEST_F(EwPassiveTest, TracksAndContactsEnterTheBattleDigest) {
  listener();
  radar(X, Z + 1200);
  step();
  const std::uint64_t tracking = game.state_hash();
  ew().esm_tracks[0].elapsed += 0.05;
  EXPECT_NE(game.state_hash(), tracking);
  run(1.6);
  ASSERT_EQ(ew().intel_contacts.size(), 1u);
  const std::uint64_t located = game.state_hash();
  ew().intel_contacts[0].x += 1.0;
  EXPECT_NE(game.state_hash(), located);
}

}  // namespace
}  // namespace quarn
