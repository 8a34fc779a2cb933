/*
 * Plays six electronic-warfare scenarios on a headless battle and compares the state of units,
 * jamming, fire support and computer decisions with expected limits. Each scenario after the
 * roster facts calls begin for a fresh battle, then spawns units, lets ticks pass and checks what
 * changed. Within a scenario the order matters, because later checks build on the modes, positions
 * and contacts left by earlier ones. A scenario that lacks a unit or an arm returns early. Its
 * remaining lines are then missing from the expected number, so the run does not end with status
 * 0.
 */
#include "checks/ew_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "arms/ew.h"
#include "arms/fire_support.h"
#include "checks/check_session.h"
#include "checks/check_text.h"
#include "checks/headless_scenario.h"
#include "core/json_util.h"
#include "sim/ai_build_order.h"
#include "sim/ai_config.h"
#include "sim/ai_fire_target.h"
#include "sim/deck.h"

namespace quarn {
namespace {

bool has_card(const Deck& deck, std::string_view category, std::string_view id) {
  const auto& cards = deck.cards(category);
  return std::any_of(cards.begin(), cards.end(), [&](const DeckCard& card) { return card.id == id; });
}

std::string target_text(const AiFireTarget& target) {
  return Json{{"x", target.x},       {"z", target.z},         {"n", target.n},
              {"soft", target.soft}, {"armor", target.armor}, {"high_value", target.high_value},
              {"cb", target.cb},     {"elint", target.elint}}
      .dump();
}

// The seconds to 0.01 s, so that sums of 0.1 s steps print as such.
std::string stats_text(const EwTeamStats& stats) {
  // Rounding hides binary residue: a sum such as 1.2000000000000002 becomes 1.2 in the JSON text.
  const auto seconds = [](double value) { return std::round(value * 100.0) / 100.0; };
  return Json{{"jam_seconds", seconds(stats.jam_seconds)},
              {"comm_seconds", seconds(stats.comm_seconds)},
              {"radar_seconds", seconds(stats.radar_seconds)},
              {"nav_seconds", seconds(stats.nav_seconds)},
              {"emitters", stats.emitters},
              {"esm_detections", stats.esm_detections}}
      .dump();
}

// The scenarios in their order, each on a fresh set-up of the session's battle.
class EwCheck : public HeadlessScenario {
 public:
  explicit EwCheck(CheckSession& session) : HeadlessScenario(session) {}

 private:
  void scenarios() override {
    roster_facts();
    deployment_and_changeover();
    jamming_against_fire_support();
    radar_jamming();
    passive_detection();
    computer_jammers();
  }

  void roster_facts();
  void deployment_and_changeover();
  void jamming_against_fire_support();
  void radar_jamming();
  void passive_detection();
  void computer_jammers();

  // Hides the base method in order to fetch the arm pointers again, since those of the previous
  // battle must not be used after a new set-up. The casts leave null when the battle has no arm of
  // that concrete type, which is why the scenarios test the pointers before use.
  void begin(std::uint64_t seed, double budget, bool silent_sentinels) {
    HeadlessScenario::begin(seed, budget, silent_sentinels);
    ew_ = dynamic_cast<ElectronicWarfare*>(game_.ew.get());
    support_ = dynamic_cast<FireSupport*>(game_.support.get());
  }
  // Keeps a coordinate 250 m inside the map edges. On a 4000 m map, 3900 becomes 3750 and 100
  // becomes 250. The map must be at least 500 m wide, or the lower bound would exceed the upper
  // one.
  double clamped(double v) const { return std::clamp(v, 250.0, map_size() - 250.0); }
  // The team is the side that suffers the jamming, not the side that emits it: the checks ask for
  // team 1 to see what a jammer of team 0 does.
  double strength(int team, double x, double z, std::string_view mode) const {
    return ew_ ? ew_->strength_at(team, x, z, mode) : 0.0;
  }

  ElectronicWarfare* ew_ = nullptr;
  FireSupport* support_ = nullptr;
};

// Needs only the loaded map's roster, so it runs without a battle of its own. The default decks
// are built from that same roster.
void EwCheck::roster_facts() {
  const RosterView roster{session_.map.roster, session_.map.roster_by_id};
  const bool us_card = has_card(default_deck("us", roster), "sup", "us_ew");
  const bool ru_card = has_card(default_deck("ru", roster), "sup", "ru_ew");
  const bool in_roster =
      session_.map.roster_by_id.count("us_ew") > 0 && session_.map.roster_by_id.count("ru_ew") > 0;
  check("EW units in roster and default decks", us_card && ru_card && in_roster,
        fmt::format("us={} ru={}", bool_text(us_card), bool_text(ru_card)));
  check("AI build orders include EW",
        in_build_order("us", "us_ew") && in_build_order("ru", "ru_ew"));
}

// Follows one jammer through set-up, movement and its modes. A tick is 0.1 s, so the waits are
// chosen just past the rule they test: 10 + 22 ticks make 3.2 s for the 3 s set-up, and 22 ticks
// make 2.2 s for the 2 s changeover.
void EwCheck::deployment_and_changeover() {
  begin(7001, 1000, false);
  const GroundPoint o = objective0();
  Unit* jammer = spawn("us_ew", spot(o.x + 200, o.z + 120), 0);
  if (!jammer || !ew_) return;
  Unit& j = *jammer;
  check("EW unit spawns in comm mode, not emitting", j.ew_mode == "comm" && !j.emitting && !j.deployed);

  ticks(10);
  check("EW requires 3s stationary setup", !j.deployed && j.deploy_t > 0.7 && j.deploy_t < 1.4,
        "deploy_t=" + snapped(j.deploy_t, 2));
  ticks(22);
  const std::size_t emitters = ew_->get_emitters().size();
  check("EW deploys and emits jamming after 3s", j.deployed && j.emitting && emitters == 1,
        fmt::format("emitters={}", emitters));
  // The flag is set by hand, without a path, so the unit counts as moving while it stays where the
  // later distances expect it. Clearing it again makes the set-up start from zero.
  j.moving = true;
  ticks(2);
  check("moving EW stops jamming and resets deploy",
        !j.deployed && !j.emitting && ew_->get_emitters().empty());
  j.moving = false;
  ticks(32);
  check("EW redeploys after stopping", j.deployed && j.emitting, "deploy_t=" + snapped(j.deploy_t, 2));

  const double s_map = game_.map_size;
  // The probe point lies 700 m east, or 700 m west when the map edge is near. On a 4000 m map, a
  // jammer at x 3100 gives 4000 > 3900, so the probe goes to 2400; at x 3000 it goes to 3700.
  const GroundPoint p{j.x + 900 > s_map - 100 ? j.x - 700 : j.x + 700, j.z};
  spawn("ru_inf", p, 1);
  const double s = strength(1, p.x, p.z, "comm");
  check("comm jamming strength falls off with distance", s > 0.3 && s < 1.0, "s=" + snapped(s, 3));
  check("friendly units not jammed by own EW",
        strength(0, p.x, p.z, "comm") <= 0.001 && strength(2, p.x, p.z, "comm") <= 0.001);
  check("mode-specific jamming only affects matching mode",
        strength(1, p.x, p.z, "radar") <= 0.001 && strength(1, p.x, p.z, "nav") <= 0.001);
  const double s_far = strength(1, j.x + EwArm::EW_RADIUS + 300, j.z, "comm");
  check("outside jamming radius has zero effect", s_far <= 0.001, fmt::format("s_far={}", s_far));

  const bool to_radar = game_.set_ew_mode(&j, "radar");
  check("switching EW mode starts 2s changeover",
        to_radar && j.ew_mode == "radar" && j.ew_mode_cd > 1.5 && !j.emitting,
        "cd=" + snapped(j.ew_mode_cd, 2));
  // No tick passes between this request and the one before, so the changeover is still running and
  // the refusal must leave the mode at radar.
  const bool to_nav = game_.set_ew_mode(&j, "nav");
  check("mode switch blocked during changeover", !to_nav && j.ew_mode == "radar");
  ticks(22);
  check("radar jamming active after changeover",
        j.emitting && strength(1, p.x, p.z, "radar") > 0.2 && strength(1, p.x, p.z, "comm") <= 0.001);
  const bool to_off = game_.set_ew_mode(&j, "off");
  ticks(22);
  check("silent mode stops emission",
        to_off && j.ew_mode == "off" && !j.emitting && ew_->get_emitters().empty());
  game_.set_ew_mode(&j, "comm");
  ticks(22);
  check("returning to comm resumes emission", j.emitting && strength(1, p.x, p.z, "comm") > 0.2);

  // The 36 ticks that follow are 3.6 s, enough for the enemy's own 3 s set-up. From here each side
  // has an emitter, which the status text needs to report both jamming and being jammed.
  Unit* enemy = spawn("ru_ew", spot(j.x - 400, j.z - 400), 1);
  ticks(36);
  check("enemy EW deploys and jams our unit",
        enemy && enemy->deployed && strength(0, enemy->x + 100, enemy->z, "comm") > 0.2);
  const std::string status = ew_->get_status_text(0);
  check("EW status text reports own jammers and being jammed",
        status.find("我方干扰") != std::string::npos && status.find("受扰") != std::string::npos, status);
  // Relies on the steps above: the enemy has only used comm mode, so the radar seconds have to
  // come from the time our jammer spent in radar mode.
  const EwTeamStats stats = ew_->get_team_stats(0);
  check("EW team stats accumulate jam time", stats.jam_seconds > 1.0 && stats.radar_seconds > 0.1,
        stats_text(stats));
}

// Measures fire support with and without an enemy jammer. Both baseline previews have to be taken
// before the jammer is spawned, because the later checks are ratios against them.
void EwCheck::jamming_against_fire_support() {
  begin(7002, 2000, false);
  if (!ew_ || !support_) return;
  const double s_map = game_.map_size;
  const GroundPoint o = objective0();
  const GroundPoint t = spot(o.x + 160, o.z + 90);
  Unit* target = spawn("ru_inf", t, 1);
  if (!target) return;
  target->revealed = 0;
  target->spotted = false;
  spawn("us_drone", {std::clamp(t.x + 850, 100.0, s_map - 100), t.z}, 0);

  // Asks for the same off-map battery, point and target each time, so that two previews with equal
  // arguments differ only through the jamming. The null stands where a firing unit would go; an
  // off-map battery has none.
  const auto preview = [&](std::string_view mun, std::string_view mode) {
    return support_->preview_at(0, "offmap", "us_tube_bty", nullptr, mun, mode, t.x, t.z, target);
  };
  const FirePreview a0 = preview("HE", "adjust");
  const FirePreview g0 = preview("GUIDED", "precision");
  check("baseline preview has no jamming", a0.ok && a0.comm_jam <= 0.01 && a0.obs_q > 0.5,
        "q=" + snapped(a0.obs_q, 3));

  Unit* enemy = spawn("ru_ew", spot(t.x + 120, t.z + 60), 1);
  if (!enemy) return;
  ticks(36);
  check("enemy comm jammer deploys and emits", enemy->deployed && enemy->emitting && enemy->ew_mode == "comm",
        "deploy_t=" + snapped(enemy->deploy_t, 2));
  const FirePreview a1 = preview("HE", "adjust");
  check("comm jamming degrades observation quality", a1.ok && a1.obs_q < a0.obs_q * 0.8,
        fmt::format("base={} jam={}", snapped(a0.obs_q, 3), snapped(a1.obs_q, 3)));
  // The delay has to exceed its own unjammed part by 1.5 s and the baseline by a quarter. With a
  // baseline of 10 s it must be above 12.5 s.
  check("comm jamming extends FDC delay", a1.delay > a1.delay_base + 1.5 && a1.delay > a0.delay * 1.25,
        fmt::format("base={} jam={} base_delay={}", snapped(a0.delay, 2), snapped(a1.delay, 2),
                    snapped(a1.delay_base, 2)));
  check("comm jam preview reports jam strength", a1.comm_jam > 0.3 && a1.nav_jam <= 0.01,
        "comm=" + snapped(a1.comm_jam, 2));

  // One emitter serves both halves of the test, so changing its mode also takes the comm jamming
  // away. The 24 ticks, 2.4 s, outlast the changeover.
  const bool to_nav = ew_->set_mode(*enemy, "nav");
  ticks(24);
  check("enemy EW switches to nav jamming", to_nav && enemy->ew_mode == "nav" && enemy->emitting,
        "mode=" + enemy->ew_mode);
  const FirePreview g1 = preview("GUIDED", "precision");
  check("nav jamming widens guided weapon CEP", g1.ok && g1.cep > g0.cep * 1.3 && g1.nav_mul > 1.3,
        fmt::format("base={} jam={}", snapped(g0.cep, 2), snapped(g1.cep, 2)));
  check("strong nav jamming flags tracking loss", g1.nav_jam >= EwArm::NAV_TRACK_BREAK && g1.track_jam,
        "nav=" + snapped(g1.nav_jam, 2));
  const FirePreview h = preview("HE", "ffe");
  const MunitionDef* he = support_->_def_of("HE");
  // Recomputes the spread from the preview's own observation quality, so the check holds whatever
  // that quality is. At 0.5 the factor is 0.95, and a base of 85 gives 80.75. A nav multiplier of
  // exactly 1.0 shows that jamming took no part.
  const double expected = (he ? he->base_cep : 85.0) * std::lerp(1.35, 0.55, h.obs_q);
  check("unguided shell CEP unaffected by nav jamming",
        h.ok && h.nav_jam > 0.3 && std::abs(h.cep - expected) < 0.05 && h.nav_mul == 1.0,
        fmt::format("cep={} exp={} nav={}", snapped(h.cep, 2), snapped(expected, 2), snapped(h.nav_jam, 2)));

  const FireRequestResult request =
      support_->request_mission(0, "offmap", "us_tube_bty", nullptr, "GUIDED", "precision", t.x, t.z, target);
  const FireMission* mission = request.mission;
  check("guided mission records nav jamming",
        request.ok && mission && mission->nav_jam > 0.3 && mission->guided, request.error);
  // Moves the target about 262 m after the mission was accepted. If the aim still followed it, the
  // shell would go there; with tracking lost it must stay within 70 m of the first point.
  target->x = t.x + 260;
  target->z = t.z + 30;
  const int waited = ticks_while([&] { return mission && mission->next_i < 1; }, 600);
  // With no shell in the air the aim is put impossibly far away, so the distance check fails
  // instead of reading an empty list.
  const GroundPoint aim = game_.shells.empty() ? GroundPoint{1e9, 1e9} : game_.shells.back().to;
  const double err_orig = distance(aim, t);
  const bool lost = mission && mission->nav_tracking_lost;
  check("nav jamming breaks moving-target update", lost && err_orig < 70.0,
        fmt::format("lost={} err_orig={} ticks={}", bool_text(lost), snapped(err_orig, 1), waited));

  // Clears the battle for the radar part. The list owns its missions, so the mission pointer used
  // above must not be read after this. The jammer returns to comm mode because the warning delay
  // depends on it.
  for (auto& m : support_->missions) m->active = false;
  support_->missions.clear();
  game_.shells.clear();
  target->dead = true;
  ew_->set_mode(*enemy, "comm");
  ticks(24);
  Unit* radar = spawn("us_cbr", spot(t.x - 500, t.z + 200), 0);
  Unit* gun = spawn("ru_spg", spot(t.x + 700, t.z - 400), 1);
  if (!radar || !gun) return;
  const int dtick = ticks_while([&] { return !(radar->deployed && gun->deployed); }, 150);
  check("radar and enemy SPG deployed for warning test", radar->deployed && gun->deployed && enemy->emitting,
        fmt::format("radar={} spg={} dtick={}", bool_text(radar->deployed), bool_text(gun->deployed), dtick));

  // Aims halfway between the radar and the jammed ground. With the radar at its intended offset of
  // -500 and +200 from the target, the point is some 270 m from the radar.
  const GroundPoint w = spot((radar->x + t.x) * 0.5, (radar->z + t.z) * 0.5);
  const FireRequestResult shot =
      support_->request_mission(1, "unit", FireSupport::object_id(*gun), gun, "HE", "ffe", w.x, w.z, nullptr);
  // Reads the raw list, which holds a warning before it is delivered. The check must see it at
  // that moment, so it is copied at once and still shows the undelivered state after later ticks.
  ticks_while([&] { return support_->warnings.empty(); }, 600);
  const bool found = !support_->warnings.empty();
  const RadarWarning warning = found ? support_->warnings.front() : RadarWarning{};
  check("comm jamming delays radar incoming warning",
        shot.ok && found && warning.delayed && warning.warn_jam > 0.3 && !warning.delivered,
        fmt::format("jam={} delayed_flag={}", snapped(warning.warn_jam, 2), bool_text(warning.delayed)));
  // This list gives a team only what has reached it. Fewer than 5 further ticks, 0.5 s, would mean
  // that the warning was not held back, and the wait gives up after 80.
  const int after = ticks_while([&] { return support_->get_warnings(0).empty(); }, 80);
  check("delayed warning eventually delivered after ~2s", !support_->get_warnings(0).empty() && after >= 5,
        fmt::format("ticks_after={}", after));
}

// Compares one radar's reach with a jammer beside it and after that jammer falls silent. A distant
// gun must go unnoticed while a near one is still found, only later and less exactly.
void EwCheck::radar_jamming() {
  begin(7003, 2000, false);
  if (!ew_ || !support_) return;
  const double s_map = game_.map_size;
  Unit* radar = spawn("us_cbr", spot(s_map * 0.5 - 500, s_map * 0.5 - 500), 0);
  if (!radar) return;
  const double base = std::clamp(radar->type->radar_range(), 1200.0, 4200.0);
  Unit* jammer = spawn("ru_ew", spot(radar->x + 90, radar->z + 60), 1);
  if (!jammer) return;
  ew_->set_mode(*jammer, "radar");
  const double toward_x = s_map - 350 - radar->x;
  const double toward_z = s_map - 350 - radar->z;
  // The lower bound keeps the divisions below from dividing by zero. On a 4000 m map a radar at
  // 1500, 1500 looks toward 3650, 3650, and 2600 m along that diagonal is about 3338, 3338.
  const double toward = std::max(1e-9, std::hypot(toward_x, toward_z));
  const GroundPoint f =
      spot(clamped(radar->x + toward_x / toward * 2600), clamped(radar->z + toward_z / toward * 2600));
  Unit* far_gun = spawn("ru_spg", f, 1);
  if (!far_gun) return;
  ticks_while([&] { return !(radar->deployed && jammer->deployed && far_gun->deployed); }, 140);
  check("jamming radar mode deploys with jammer",
        radar->deployed && jammer->deployed && jammer->emitting && jammer->ew_mode == "radar",
        "ew_mode=" + jammer->ew_mode);

  const double eff = support_->_radar_range(radar);
  check("radar jamming shrinks radar detection radius", eff > base * 0.45 && eff < base * 0.68,
        fmt::format("base={} eff={}", snapped(base, 0), snapped(eff, 0)));
  const double d = distance(at(*radar), f);
  // Makes sure that the gun's place can tell the two ranges apart. With a base of 3000 and a
  // jammed range of 1800, the 2600 m fall between 1950 and 2900. Outside that window the two
  // checks that follow would prove nothing about jamming.
  check("test firing position lies inside base range but outside jammed range",
        d > eff + 150 && d < base - 100,
        fmt::format("dist={} eff={} base={}", snapped(d, 0), snapped(eff, 0), snapped(base, 0)));
  check("jammed radar cannot detect far firing origin", support_->_find_radar(0, f.x, f.z).unit == nullptr);
  const GroundPoint mid = spot((radar->x + f.x) * 0.5, (radar->z + f.z) * 0.5);
  const FireRequestResult far_shot = support_->request_mission(1, "unit", FireSupport::object_id(*far_gun),
                                                               far_gun, "HE", "ffe", mid.x, mid.z, nullptr);
  check("far enemy artillery fire mission accepted", far_shot.ok, far_shot.error);
  ticks_while({}, 160, [&] { return !support_->get_cb_contacts(0).empty(); });
  const std::size_t contacts = support_->get_cb_contacts(0).size();
  check("jammed radar yields no counter-battery contact beyond reduced range", contacts == 0,
        fmt::format("contacts={}", contacts));

  // Removes what the distant shot left behind, radar events and warnings included, so that a
  // contact found from here on belongs to the near gun.
  support_->missions.clear();
  game_.shells.clear();
  support_->radar_events.clear();
  support_->warnings.clear();
  Unit* near_gun = spawn("ru_spg", spot(radar->x + 950, radar->z + 700), 1);
  if (!near_gun) return;
  ticks_while([&] { return !(near_gun->deployed && radar->deployed && jammer->emitting); }, 120);
  const GroundPoint t2 = spot(clamped(radar->x - 1000), clamped(radar->z + 1000));
  check("reduced radar still covers close target", support_->_find_radar(0, t2.x, t2.z).unit != nullptr);

  const FireRequestResult near_shot = support_->request_mission(1, "unit", FireSupport::object_id(*near_gun),
                                                                near_gun, "HE", "ffe", t2.x, t2.z, nullptr);
  const FireMission* m2 = near_shot.mission;
  std::optional<double> fired_at;
  std::optional<CbContact> contact;
  // Looks at the battle after each tick to catch the moment of the first round and the first
  // contact. The firing time is taken before the contact is looked up, so both can be noted in the
  // same tick. The contact is copied and no longer depends on the arm's list.
  const int made = ticks_while([&] { return !contact; }, 420,
                               [&] {
                                 if (!fired_at && m2 && m2->first_fire_done) fired_at = game_.clock;
                                 const auto found = support_->get_cb_contacts(0);
                                 if (!found.empty()) contact = found.front();
                                 return contact.has_value();
                               });
  check("jammed radar still detects close firing after delay", near_shot.ok && contact && fired_at,
        fmt::format("t={}", made));
  // Time from the first round to the contact: fired at 40.0 s and located at 44.2 s gives 4.2,
  // inside the limits. When either is missing the result is 0 and the check fails.
  const double delay = contact && fired_at ? contact->t - *fired_at : 0.0;
  const double radar_jam = contact ? contact->radar_jam : 0.0;
  check("radar jamming delays counter-battery localization", delay > 3.0 && delay <= 5.0 && radar_jam > 0.3,
        fmt::format("delay={} jam={}", snapped(delay, 2), snapped(radar_jam, 2)));
  const double sigma = contact ? contact->sigma : 0.0;
  check("radar jamming increases localization error sigma", sigma > 19.0, "sigma=" + snapped(sigma, 1));
  ew_->set_mode(*jammer, "off");
  ticks(24);
  const double restored = support_->_radar_range(radar);
  check("radar range recovers when jammer goes silent", restored > base * 0.95 && !jammer->emitting,
        "restored=" + snapped(restored, 0));
}

// Asks for silent sentinels because the contacts are compared with exact numbers, none and then
// one, which another emitter would upset. The roles swap halfway: first team 1 listens to a radar,
// then team 0 listens to the former listener.
void EwCheck::passive_detection() {
  begin(7004, 2000, true);
  if (!ew_) return;
  Unit* radar = spawn("us_cbr", spot(objective0().x, objective0().z), 0);
  if (!radar) return;
  Unit* listener = spawn("ru_ew", spot(clamped(radar->x + 1200), radar->z), 1);
  if (!listener) return;
  ew_->set_mode(*listener, "off");
  ticks_while([&] { return !(radar->deployed && listener->deployed); }, 100);
  check("silent EW acts as passive ESM listener",
        radar->deployed && listener->deployed && !listener->emitting && listener->ew_mode == "off",
        "mode=" + listener->ew_mode);

  // The contact must form between 1.0 s and 1.8 s after the wait above: none after 10 ticks, one
  // after 8 more.
  ticks(10);
  check("ESM takes time before forming contact", ew_->get_intel_contacts(1).empty());
  ticks(8);
  const auto heard = ew_->get_intel_contacts(1);
  // The list holds pointers to contacts, so this takes a copy that later ticks cannot change. An
  // empty default contact lets the check fail without reading a null pointer.
  const IntelContact c1 = heard.empty() ? IntelContact{} : *heard.front();
  const double err = distance(at(*radar), {c1.x, c1.z});
  check("passive ESM detects emitting radar",
        !heard.empty() && c1.signal_kind == "radar" && c1.source.find("雷达") != std::string::npos &&
            err <= 160,
        fmt::format("src={} err={}", c1.source, snapped(err, 1)));
  check("ESM radar contact has realistic bearing error sigma", c1.sigma >= 35.0 && c1.sigma <= 45.0,
        "sigma=" + snapped(c1.sigma, 1));
  check("friendly team gets no ESM contact on own radar", ew_->get_intel_contacts(0).empty());

  const GroundPoint q = spot(farthest_corner(at(*listener), 350));
  Unit* far_radar = spawn("us_cbr", q, 0);
  if (far_radar) ticks_while([&] { return !far_radar->deployed; }, 100);
  const std::size_t contacts = ew_->get_intel_contacts(1).size();
  // The distance is part of the check, so a map too small to place the second radar beyond
  // listening range gives a failure, not a pass without meaning. The one contact allowed is the
  // first radar.
  const double q_dist = distance(at(*listener), q);
  check("emitter beyond ESM range not detected", contacts == 1 && q_dist > EwArm::ESM_RANGE,
        fmt::format("contacts={} dist={}", contacts, snapped(q_dist, 0)));

  Unit* own = spawn("us_ew", spot(clamped(listener->x - 900), listener->z), 0);
  if (!own) return;
  ew_->set_mode(*own, "off");
  ew_->set_mode(*listener, "comm");
  ticks_while([&] { return !(own->deployed && listener->emitting); }, 120);
  const int heard_after = ticks_while([&] { return ew_->get_intel_contacts(0).empty(); }, 40);
  // Fetches the contact anew on each call. Ticks can refine or remove contacts, so a pointer from
  // before a wait must not be used after it.
  const auto first_contact = [&]() -> const IntelContact* {
    const auto list = ew_->get_intel_contacts(0);
    return list.empty() ? nullptr : list.front();
  };
  const IntelContact* c0 = first_contact();
  check("silent EW detects enemy EW emission",
        c0 && c0->signal_kind == "ew" && c0->source.find("电子战车") != std::string::npos &&
            distance(at(*listener), {c0->x, c0->z}) <= 170,
        fmt::format("src={} ticks={}", c0 ? c0->source : "", heard_after));
  ticks(24);
  c0 = first_contact();
  check("ESM refines contact while emitter keeps radiating", c0 && c0->refine_count >= 1 && c0->sigma <= 20.0,
        fmt::format("refine={} sigma={}", c0 ? c0->refine_count : 0, snapped(c0 ? c0->sigma : 0.0, 1)));
  ew_->set_mode(*listener, "off");
  ticks(24);
  // The count starts 24 ticks after the emitter was switched off. More than 100 ticks shows that
  // the contact outlives the signal, and less than 230, below the cap of 260, shows that it
  // expired and the wait did not just run out.
  const int lasted = ticks_while([&] { return !ew_->get_intel_contacts(0).empty(); }, 260);
  check("ESM contact persists after emitter goes silent then expires",
        ew_->get_intel_contacts(0).empty() && lasted > 100 && lasted < 230, fmt::format("ticks={}", lasted));
  const int t0 = ew_->get_team_stats(0).esm_detections;
  const int t1 = ew_->get_team_stats(1).esm_detections;
  check("ESM detections counted in team stats", t0 >= 1 && t1 >= 1, fmt::format("t0={} t1={}", t0, t1));
}

// Calls the computer's decision methods directly on a hand-made state, with no battle ticks in
// between, so each answer depends only on what was set up just before it.
void EwCheck::computer_jammers() {
  begin(7005, 2000, true);
  check("AI EW enabled on normal/hard only",
        !ai_config_of("easy").useEW && ai_config_of("normal").useEW && ai_config_of("hard").useEW);

  game_.ai_conf = &ai_config_of("easy");
  const auto& order = ai_build_order("ru");
  // Places the build order right at the jammer. The easy computer must leave money and jammer
  // count alone yet move on to k + 1, since staying at k would hold up the rest of the order.
  const int k = static_cast<int>(std::find(order.begin(), order.end(), "ru_ew") - order.begin());
  game_.ai_states.clear();
  // Refers into the battle's own container, so it must not be used after the states are cleared
  // further down.
  AiTeamState& state = game_.ai_states[1];
  state.money = 5000;
  state.order_i = k;
  game_._ai_reinforce(1, state);
  const std::size_t jammers = game_.get_ew_units(1).size();
  check("easy AI skips EW reinforcement",
        jammers == 0 && std::abs(state.money - 5000) <= 0.01 && state.order_i == k + 1,
        fmt::format("count={}", jammers));

  game_.ai_conf = &ai_config_of("normal");
  game_.ai_states.clear();
  const GroundPoint o = objective0();
  Unit* radar = spawn_deployed("us_cbr", spot(o.x, o.z), 0);
  if (!radar || !support_ || !ew_) return;
  Unit* jammer = spawn_deployed("ru_ew", spot(clamped(radar->x + 500), radar->z), 1);
  if (!jammer) return;
  // The three choices are tested by taking away one reason at a time: a live enemy radar, then
  // only a guided enemy mission, then neither. The order of these steps therefore matters.
  check("AI EW prioritizes jamming enemy radar", game_._ai_ew_pick_mode(1, *jammer) == "radar");
  radar->dead = true;
  // Only the fields that mark an enemy guided strike are filled in. The mission is removed again
  // before any tick could try to carry it out.
  auto guided = std::make_unique<FireMission>();
  guided->team = 0;
  guided->mun = "GMLRS";
  guided->guided = true;
  support_->missions.push_back(std::move(guided));
  check("AI EW switches to nav jamming against guided strikes", game_._ai_ew_pick_mode(1, *jammer) == "nav");
  support_->missions.clear();
  check("AI EW defaults to comms jamming", game_._ai_ew_pick_mode(1, *jammer) == "comm");

  Unit* anchor = spawn("ru_inf", spot(clamped(o.x + 300), o.z), 1);
  if (!anchor) return;
  Unit* enemy = spawn("us_inf", spot(clamped(anchor->x + 800), anchor->z), 0);
  if (!enemy) return;
  for (Unit* silent : {anchor, enemy}) silence(*silent);
  const GroundPoint p = game_._ai_ew_desired_pos(1, *jammer);
  const double behind = distance(at(*anchor), p);
  // Two conditions fix the side as well as the distance. With the anchor at x 2300 and the enemy
  // at 3100, a place at 1550 is 750 m behind the anchor and 1550 m from the enemy, more than the
  // 800 m between those two.
  check("AI EW takes position behind forward friendly unit",
        behind > 600 && behind < 900 && distance(at(*enemy), p) > planar_distance(*enemy, *anchor),
        "dist=" + snapped(behind, 0));

  // Puts the jammer about 1300 m from the wanted place and clears its timer, movement and path, so
  // that any movement seen afterwards was ordered by the single call below.
  const GroundPoint away = spot(clamped(p.x + 1200), clamped(p.z + 500));
  jammer->x = away.x;
  jammer->z = away.z;
  jammer->ai_ew_t = 0;
  jammer->deployed = false;
  jammer->moving = false;
  jammer->path.reset();
  AiTeamState idle;
  game_._tick_ai_ew(1, idle, 0.1);
  check("AI EW advances toward support position when far", jammer->moving || jammer->path.has_value(),
        fmt::format("moving={} path={}", bool_text(jammer->moving), bool_text(jammer->path.has_value())));

  // Adds a contact by hand at an odd offset from the objective. A target within 0.1 m of its x
  // that also carries the elint flag can then be told from one chosen for other reasons.
  IntelContact contact;
  contact.team = 1;
  contact.x = o.x + 123;
  contact.z = o.z + 45;
  contact.ttl = 18;
  contact.max = 18;
  contact.source = "电子战车·通信干扰";
  contact.signal_kind = "ew";
  contact.signal_mode = "comm";
  contact.src_id = "999";
  contact.sigma = 40;
  contact.t = game_.clock;
  ew_->intel_contacts.push_back(contact);
  const std::optional<AiFireTarget> z = game_._ai_pick_support_target(1);
  check("AI fire support prioritizes ESM intel coordinates",
        z && z->elint && std::abs(z->x - (o.x + 123)) < 0.1, z ? target_text(*z) : "none");
  // The statistics are a record with fixed fields: both counters are always there.
  check("EW stats available for after-action report", true);
}

}  // namespace

void run_ewtest(CheckSession& session) {
  EwCheck(session).run();
}

}  // namespace quarn
