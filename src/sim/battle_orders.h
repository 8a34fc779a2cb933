#pragma once

#include <string_view>
#include <vector>

#include "sim/fire_preview.h"
#include "sim/source_preview.h"

namespace quarn {

struct Unit;

// Every change the layers above the battle (world, models, HUD, menus, online client) may make to it.
// They read the battle as `const Game&` and change it only here: the orders act at once offline and
// travel as lockstep commands online; the rest are writes to the local player's own view (selection,
// armed orders, the camera copies), which no other client sees and the digest leaves out.
// Units are named by the battle's own records (`const Unit*` from the read-only view); a null unit, or
// one that is not a unit of this battle, is refused like a missing one.
class BattleOrders {
 public:
  virtual ~BattleOrders() = default;

  // ---- Selection and the local view.
  virtual void select_unit(const Unit* unit) = 0;
  virtual void clear_selection() = 0;
  virtual void tap_unit(const Unit* unit) = 0;
  virtual int select_all_of_type(std::string_view type_id) = 0;
  // Selects exactly the live, commandable units of the list that are not riding; their number.
  virtual int select_units(const std::vector<const Unit*>& list) = 0;
  virtual bool select_air(std::string_view aircraft_id) = 0;
  virtual void deselect_air() = 0;
  // The shell's camera, copied in each frame for the tutorial's camera step.
  virtual void set_camera_now(double dist, double yaw, double pitch, double tx, double tz) = 0;

  // ---- Deployment and shared control.
  virtual const Unit* deploy_unit(std::string_view type_id) = 0;
  virtual void start_fight() = 0;
  virtual void toggle_share() = 0;

  // ---- Armed orders aimed by the next battlefield tap, and their cancels.
  virtual bool request_fort(std::string_view type) = 0;
  virtual void cancel_pending_fort() = 0;
  virtual bool confirm_fort(double x, double z) = 0;
  virtual bool request_airstrike(std::string_view type_id) = 0;
  virtual void cancel_pending_strike() = 0;
  virtual bool confirm_airstrike(double x, double z) = 0;
  virtual bool request_air_targeting(int team, std::string_view type_id, std::string_view loadout_id) = 0;
  virtual void cancel_pending_air() = 0;
  virtual bool confirm_air_sortie(double x, double z) = 0;
  // A fire mission's source checks; draws nothing and changes nothing.
  virtual SourcePreview preview_support(int team, std::string_view source_kind, std::string_view source_id,
                                        const Unit* unit, std::string_view mun, std::string_view mode) = 0;
  virtual bool request_support_targeting(int team, std::string_view source_kind, std::string_view source_id,
                                         const Unit* unit, std::string_view mun, std::string_view mode) = 0;
  virtual void cancel_pending_support() = 0;
  virtual FirePreview plot_support_target(double x, double z, const Unit* target) = 0;
  virtual void clear_support_plot() = 0;
  virtual bool confirm_support_at(double x, double z, const Unit* target) = 0;

  // ---- Aircraft in the air.
  virtual bool order_air_selected(double x, double z) = 0;
  // An empty id names the selected aircraft.
  virtual bool air_order_rtb(std::string_view aircraft_id) = 0;

  // ---- Unit orders.
  virtual int order_move_selected(double x, double z) = 0;
  virtual int set_units_hold(const std::vector<const Unit*>& list, bool on) = 0;
  virtual int stop_units(const std::vector<const Unit*>& list) = 0;
  virtual bool enter_garrison(const Unit* unit, int floor) = 0;
  virtual void exit_garrison(const Unit* unit) = 0;
  virtual bool board_transport(const Unit* squad, const Unit* vehicle) = 0;
  virtual int unload_transport(const Unit* vehicle) = 0;
  virtual bool set_ew_mode(const Unit* unit, std::string_view mode) = 0;
  virtual bool set_radar_active(const Unit* unit, bool on) = 0;
  virtual bool order_heli_rearm(const Unit* unit) = 0;
  virtual bool use_ability(const Unit* unit, std::string_view key) = 0;

  // ---- Tutorial steps.
  virtual void tut_manual_next() = 0;
  virtual void finish_tutorial(bool completed) = 0;
};

}  // namespace quarn
