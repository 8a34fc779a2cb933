#include <bit>
#include <cstring>

#include "sim/cover.h"

#include "sim/game.h"

namespace quarn {

namespace {

// FNV-1a over the bytes of each value; reals by their bit pattern, with -0 folded into 0.
class Digest {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      value_ *= 1099511628211ull;
    }
  }
  void add(double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v);
    bytes(&bits, sizeof bits);
  }
  void add(long long v) { bytes(&v, sizeof v); }
  void add(int v) { add(static_cast<long long>(v)); }
  void add(bool v) { add(v ? 1LL : 0LL); }
  void add(std::uint64_t v) { bytes(&v, sizeof v); }
  void add(const std::string& s) {
    add(static_cast<long long>(s.size()));
    bytes(s.data(), s.size());
  }
  void add(const GroundPoint& p) {
    add(p.x);
    add(p.z);
  }
  template <typename T>
  void add(const std::optional<T>& v) {
    add(v.has_value());
    if (v) add(*v);
  }
  template <typename T>
  void add(const std::vector<T>& list) {
    add(static_cast<long long>(list.size()));
    for (const T& item : list) add(item);
  }
  template <typename K, typename V>
  void add(const std::map<K, V>& map) {
    add(static_cast<long long>(map.size()));
    for (const auto& [key, item] : map) {
      add(key);
      add(item);
    }
  }
  void add(const Unit* unit) { add(unit ? unit->nid : 0); }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

void add_weapon(Digest& d, const std::optional<Weapon>& weapon) {
  d.add(weapon.has_value());
  if (weapon) d.add(weapon->ammo_code());
}

void add_unit(Digest& d, const Unit& u) {
  d.add(u.type_id);
  d.add(u.nid);
  d.add(u.team);
  // recoil_t is left out: only the model view ages it, so it differs with and without models.
  for (double v : {u.x, u.z, u.y, u.facing, u.hp, u.max_hp, u.group_speed_cap, u.cd, u.acq_t, u.suppress,
                   u.harden, u.rounds, u.rounds_max, u.rounds2, u.rounds2_max, u.cover, u.arrive_r, u.spot_t,
                   u.revealed, u.aim_mul, u.stuck_t, u.stuck_x, u.stuck_z, u.repath_cd, u.deploy_t, u.exposed_t,
                   u.ew_mode_cd, u.ai_ew_t, u.air_cd, u.air_flare_t, u.air_chaff_t, u.air_rwr_t, u.air_rocket_cd,
                   u.air_aam_cd, u.rearm_rk, u.rearm_aam, u.arm_warn_t}) {
    d.add(v);
  }
  for (bool v : {u.dead, u.moving, u.hold_pos, u.spotted, u.ai_wait_transport, u.deployed, u.emitting,
                 u.radar_off, u.air_init}) {
    d.add(v);
  }
  for (int v : {u.kills, u.rank, u.path_i, u.salvo, u.stuck_n, u.air_flares, u.air_chaff, u.air_rockets,
                u.air_rockets_max, u.air_aam, u.air_aam_max, static_cast<int>(u.cover_kind)}) {
    d.add(v);
  }
  d.add(u.target);
  d.add(u.riding);
  d.add(static_cast<long long>(u.carry.size()));
  for (const Unit* passenger : u.carry) d.add(passenger);
  add_weapon(d, u.wpn);
  add_weapon(d, u.wpn2);
  d.add(u.move_target);
  d.add(u.path);
  d.add(u.ai_radar_restore);
  d.add(u.garrison.has_value());
  if (u.garrison) {
    d.add(u.garrison->b ? u.garrison->b->bid : -1);
    d.add(u.garrison->floor);
  }
  d.add(u.abil_cd);
  d.add(u.ew_mode);
}

void add_objective(Digest& d, const Objective& o) {
  d.add(o.id);
  for (double v : {o.x, o.z, o.r, o.hold}) d.add(v);
  d.add(o.owner);
  d.add(o.zone.has_value());
  if (o.zone) {
    for (double v : {o.zone->cx, o.zone->cz, o.zone->hw, o.zone->hd, o.zone->c, o.zone->s}) d.add(v);
  }
}

}  // namespace

std::uint64_t Game::state_hash() const {
  Digest d;
  d.add(static_cast<int>(phase));
  d.add(ended);
  // Every client digests the same battle alike: the outcome by winning side, purses and used counts
  // by team, and no local-player field.
  d.add(online_winner_team);
  for (double v : {clock, elapsed, match_left, map_size, cap_flip, cover_tick, ai_t, ai_garrison_t,
                   vis_t, fort_t, rally.x, rally.z}) {
    d.add(v);
  }
  d.add(rng.state());
  d.add(share_ctrl);
  d.add(yellow_ordered);
  d.add(tutorial_mode);
  d.add(tut_step);
  d.add(_next_nid);
  d.add(online_tick);
  std::map<int, double> purses = team_money;
  purses[local_team] = war_points;
  d.add(purses);
  std::map<int, std::map<std::string, int>> used = team_used;
  used[local_team] = used_avail;
  d.add(used);
  d.add(fort_left);
  d.add(spawn_edges);
  d.add(static_cast<long long>(ai_states.size()));
  for (const auto& [team, state] : ai_states) {
    d.add(team);
    for (double v : {state.money, state.reinf_t, state.support_cd, state.air_cd}) d.add(v);
    d.add(state.order_i);
  }
  d.add(static_cast<long long>(forts.size()));
  for (const Fort& fort : forts) {
    d.add(fort.type);
    d.add(fort.x);
    d.add(fort.z);
    d.add(fort.team);
  }
  d.add(static_cast<long long>(shells.size()));
  for (const Shell& shell : shells) {
    for (double v : {shell.from.x, shell.from.y, shell.from.z, shell.to.x, shell.to.z, shell.age, shell.T, shell.power}) {
      d.add(v);
    }
    d.add(shell.team);
    d.add(shell.killer);
    d.add(shell.payload);
  }
  d.add(static_cast<long long>(bombs.size()));
  for (const StrikeBomb& bomb : bombs) {
    for (double v : {bomb.x, bomb.z, bomb.power, bomb.timer}) d.add(v);
    d.add(bomb.team);
  }
  d.add(static_cast<long long>(strikes.size()));
  for (const PlaneStrike& strike : strikes) {
    for (double v : {strike.tx, strike.tz, strike.t, strike.T}) d.add(v);
    d.add(strike.team);
    d.add(strike.dropped);
  }
  d.add(static_cast<long long>(smoke_clouds.size()));
  for (const SmokeCloud& cloud : smoke_clouds) {
    for (double v : {cloud.x, cloud.z, cloud.r, cloud.t}) d.add(v);
  }
  // _trail_id_seq is left out: shells take trail ids only where effects are shown.
  d.add(static_cast<long long>(objectives.size()));
  for (const Objective& objective : objectives) add_objective(d, objective);
  d.add(static_cast<long long>(units.size()));
  for (const Unit& unit : units) add_unit(d, unit);
  if (ew) d.add(ew->state_values());
  if (support) d.add(support->state_values());
  if (air) d.add(air->state_values());
  return d.value();
}

}  // namespace quarn
