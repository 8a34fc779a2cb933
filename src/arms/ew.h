#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "arms/ew_mode_def.h"
#include "sim/digest_lists.h"
#include "sim/esm_track.h"
#include "sim/ew_arm.h"

namespace quarn {

// Electronic warfare of one battle: jammer deployment, mode change-over and emission, the jamming
// strength every other rule asks for, statistics and the status line, and passive detection of enemy
// emitters. Created once by the battle and set up again at every match; ticked first in every step.
class ElectronicWarfare : public EwArm {
 public:
  // Modes by key, and the order of their buttons.
  static const std::map<std::string, EwModeDef, std::less<>> MODES;
  static const std::array<std::string_view, 4> MODE_ORDER;

  void setup(Game& game) override;
  void tick(double dt) override;

  bool set_mode(Unit& unit, std::string_view mode) override;
  double strength_at(int team, double x, double z, std::string_view mode) const override;
  std::string mode_name(std::string_view mode) const override;
  std::string mode_short(std::string_view mode) const override;
  RgbColor mode_color(std::string_view mode) const override;
  bool is_ew_unit(const Unit* unit) const override;
  // The living jammers of a team (-1: all), in unit order.
  std::vector<Unit*> get_units(int team = -1) const;
  std::vector<Unit*> get_ew_units(int team) override { return get_units(team); }
  std::vector<EwEmitter> get_emitters() const override { return emitters; }
  EwTeamStats get_team_stats(int team) const override;
  std::string get_status_text(int team) const override;
  std::vector<const IntelContact*> get_intel_contacts(int team) const override;
  IntelContact* _find_intel_contact(int team, std::string_view src_id) override;
  void digest(StateDigest& into) const override;

  bool _is_enemy(int a, int b) const;
  bool _is_player_ctrl(int team) const;
  // Forwards a line to the fire-support radio log; dropped without fire support.
  void _add_log(int team, std::string_view text);

  // The live lists; a check run may append contacts.
  std::vector<EwEmitter> emitters;
  std::vector<EsmTrack> esm_tracks;
  std::vector<IntelContact> intel_contacts;

 private:
  friend struct DigestLists<ElectronicWarfare>;

  // An emission heard by listeners this step.
  struct Signal {
    Unit* unit = nullptr;
    int team = 0;
    std::string kind;
    std::string mode;
    double x = 0;
    double z = 0;
    std::string label;
  };

  const EwModeDef& _mode_row(std::string_view mode) const;
  bool _fighting() const;
  void _tick_jammer(Unit& unit, double dt, bool fighting);
  void _count_statistics(double dt);
  void _tell(int team, std::string_view text);

  // ---- Passive detection.
  void _tick_passive(double dt, bool fighting);
  std::vector<Signal> _signals() const;
  std::vector<Unit*> _listeners() const;
  bool _listens(const Unit& unit) const;
  void _advance_track(EsmTrack& track, const Signal& signal, double dt);
  void _place_estimate(IntelContact& contact, const Signal& signal, double deviation);
  void _tick_contacts(double dt);

  Game* game_ = nullptr;
  std::map<int, EwTeamStats> stats_;
};

template <>
struct DigestLists<ElectronicWarfare> {
  template <typename Visit>
  static constexpr void digested(Visit&& field) {
    field("emitters", &ElectronicWarfare::emitters);
    field("esm_tracks", &ElectronicWarfare::esm_tracks);
    field("intel_contacts", &ElectronicWarfare::intel_contacts);
    field("stats_", &ElectronicWarfare::stats_);
  }
  template <typename Visit>
  static constexpr void local(Visit&& field) {
    field("game_", &ElectronicWarfare::game_, "the battle it belongs to");
  }
};
// ElectronicWarfare is no aggregate: its size stands in for a count of its fields.
static_assert(size_as_listed<ElectronicWarfare, 136>());

}  // namespace quarn
