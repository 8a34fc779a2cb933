/*
 * Runs passive detection of enemy emitters: deployed jammers that stand still listen for enemy
 * jammers and for radars that fire support reports ready, and turn what they hear into contacts
 * with an estimated position. Each tick collects the signals, drops or advances the existing
 * tracks, opens tracks for new pairs of listener and signal, and then ages the contacts. A track
 * holds the listening time of one pair, while a contact belongs to a team and is shared by its
 * listeners.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "arms/ew.h"
#include "arms/fire_support.h"
#include "sim/battle_time.h"
#include "sim/game.h"
#include "sim/state_digest.h"

namespace quarn {

namespace {

constexpr double MAP_EDGE_MARGIN = 20.0;

double distance(const Unit& unit, double x, double z) {
  return std::hypot(unit.x - x, unit.z - z);
}

}  // namespace

// ---- Passive detection: the last step of the tick.

void ElectronicWarfare::_tick_passive(double dt, bool fighting) {
  const std::vector<Signal> signals = _signals();
  // Outside the fighting no listener is collected and every track fails the test below, yet
  // contacts still age and run out.
  const std::vector<Unit*> listeners = fighting ? _listeners() : std::vector<Unit*>{};
  const auto signal_of = [&](const Unit* unit) {
    return std::find_if(signals.begin(), signals.end(),
                        [unit](const Signal& signal) { return signal.unit == unit; });
  };
  // Runs from the back so that an erase shifts only entries already handled. Old tracks advance
  // before new ones are opened, so a new track counts its first dt in the next step.
  for (std::size_t i = esm_tracks.size(); i-- > 0;) {
    EsmTrack& track = esm_tracks[i];
    const auto signal = signal_of(track.signal);
    const bool holds = fighting && track.listener && _listens(*track.listener) && track.signal &&
                       !track.signal->dead && signal != signals.end() &&
                       distance(*track.listener, signal->x, signal->z) <= ESM_RANGE;
    if (!holds) {
      esm_tracks.erase(esm_tracks.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    _advance_track(track, *signal, dt);
  }
  for (Unit* listener : listeners) {
    for (const Signal& signal : signals) {
      if (!_is_enemy(listener->team, signal.team) || signal.unit == listener) continue;
      if (distance(*listener, signal.x, signal.z) > ESM_RANGE) continue;
      const bool tracked = std::any_of(esm_tracks.begin(), esm_tracks.end(), [&](const EsmTrack& track) {
        return track.listener == listener && track.signal == signal.unit;
      });
      if (!tracked) esm_tracks.push_back({listener, signal.unit, 0.0, 0.0});
    }
  }
  _tick_contacts(dt);
}

std::vector<ElectronicWarfare::Signal> ElectronicWarfare::_signals() const {
  std::vector<Signal> signals;
  for (const EwEmitter& emitter : emitters) {
    // Jamming emissions are listed before radars, so signal_of would find the jamming entry of a
    // unit that appears as both.
    signals.push_back({emitter.unit, emitter.team, "ew", emitter.mode, emitter.x, emitter.z,
                       "电子战车·" + mode_name(emitter.mode)});
  }
  if (!game_->support) return signals;
  for (Unit& unit : game_->units) {
    if (!game_->support->_radar_ready(&unit)) continue;
    signals.push_back({&unit, unit.team, "radar", "radar", unit.x, unit.z, unit.type->name_or_role("雷达")});
  }
  return signals;
}

bool ElectronicWarfare::_listens(const Unit& unit) const {
  return is_ew_unit(&unit) && unit.deployed && !unit.moving && !unit.garrison && !unit.riding;
}

std::vector<Unit*> ElectronicWarfare::_listeners() const {
  std::vector<Unit*> listeners;
  for (Unit& unit : game_->units) {
    if (_listens(unit)) listeners.push_back(&unit);
  }
  return listeners;
}

void ElectronicWarfare::_advance_track(EsmTrack& track, const Signal& signal, double dt) {
  // The delay needs unbroken listening: once the listener moves off or the range is exceeded,
  // _tick_passive erases the track, and a later one starts again from zero.
  track.elapsed += dt;
  if (!time_reached(track.elapsed, ESM_DETECT_DELAY)) return;
  const int team = track.listener->team;
  const std::string src_id = FireSupport::object_id(*signal.unit);
  // The key is team and emitter, so a second listener refreshes the contact of the first and
  // causes no further detection count, toast or log line.
  IntelContact* contact = _find_intel_contact(team, src_id);
  if (!contact) {
    IntelContact fresh;
    fresh.team = team;
    fresh.ttl = ESM_CONTACT_TTL;
    fresh.max = ESM_CONTACT_TTL;
    fresh.source = signal.label;
    fresh.signal_kind = signal.kind;
    fresh.signal_mode = signal.mode;
    fresh.src_id = src_id;
    fresh.t = game_->clock;
    _place_estimate(fresh, signal, ESM_ERR);
    intel_contacts.push_back(fresh);
    stats_[team].esm_detections += 1;
    if (_is_player_ctrl(team)) {
      game_->_toast("电子侦察：发现敌方辐射源（" + signal.label + "） · 已标记坐标");
      game_->_sfx("radio", 0.55);
    }
    _add_log(team,
             fmt::format("电子侦察：发现敌方{}辐射源 → 坐标 {:.0f},{:.0f}", signal.label, fresh.x, fresh.z));
    track.refine_t = 0.0;
    return;
  }
  // A matured track restores the full lifetime in each step, so a contact runs down only while no
  // such track hears its emitter.
  contact->ttl = ESM_CONTACT_TTL;
  contact->source = signal.label;
  contact->signal_kind = signal.kind;
  contact->signal_mode = signal.mode;
  track.refine_t += dt;
  if (!time_reached(track.refine_t, ESM_REFINE_INTERVAL)) return;
  track.refine_t = 0.0;
  _place_estimate(*contact, signal, ESM_REFINE_ERR);
  contact->refine_count += 1;
}

// A fresh estimate around the emitter's true position: x drawn first, then z.
void ElectronicWarfare::_place_estimate(IntelContact& contact, const Signal& signal, double deviation) {
  // Both errors are drawn around the signal's position and not around the last estimate, so
  // repeated refinements do not drift away.
  const double error_x = game_->rng.randfn(0.0F, static_cast<float>(deviation));
  const double error_z = game_->rng.randfn(0.0F, static_cast<float>(deviation));
  const double high = game_->map_size - MAP_EDGE_MARGIN;
  // On a map of 1000 the estimate stays within 20 to 980: an emitter at 25 with an error of -12 is
  // placed at 20. The clamp needs a map size of at least 40.
  contact.x = std::clamp(signal.x + error_x, MAP_EDGE_MARGIN, high);
  contact.z = std::clamp(signal.z + error_z, MAP_EDGE_MARGIN, high);
  contact.sigma = deviation;
}

void ElectronicWarfare::_tick_contacts(double dt) {
  for (std::size_t i = intel_contacts.size(); i-- > 0;) {
    // This runs after the tracks, so a contact made or refreshed in this step already loses one dt
    // here.
    intel_contacts[i].ttl -= dt;
    if (intel_contacts[i].ttl <= TIME_SLACK) {
      intel_contacts.erase(intel_contacts.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

std::vector<const IntelContact*> ElectronicWarfare::get_intel_contacts(int team) const {
  std::vector<const IntelContact*> contacts;
  for (const IntelContact& contact : intel_contacts) {
    // The pointers lead into intel_contacts and go stale when an entry is added or erased, so
    // callers should not keep them across a tick.
    if (contact.team == team && contact.ttl > 0.0) contacts.push_back(&contact);
  }
  return contacts;
}

IntelContact* ElectronicWarfare::_find_intel_contact(int team, std::string_view src_id) {
  const auto it = std::find_if(
      intel_contacts.begin(), intel_contacts.end(),
      [&](const IntelContact& contact) { return contact.team == team && contact.src_id == src_id; });
  return it == intel_contacts.end() ? nullptr : &*it;
}

void ElectronicWarfare::digest(StateDigest& into) const {
  into.add_fields(*this);
}

}  // namespace quarn
