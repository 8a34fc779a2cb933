/*
 * Stands in for the battle's orders and turns calls into lines of text in the order they came.
 * Most overrides build a line with the nid and at helpers and pass it to add, whose result of 1
 * serves as the answer: true for a bool, one for a count. Tests compare these lines as exact
 * strings, so a change in wording or spacing here changes what they must expect.
 */
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "sim/battle_orders.h"
#include "sim/unit.h"

namespace quarn {

// Takes every order as a line of text ("move 120 340", "tap_unit 7"), units by nid, and does nothing
// else: the tests of the layers above the battle read what they asked of it.
class RecordingOrders : public BattleOrders {
 public:
  // Grows with each recorded call and is not emptied here; a test that wants just the later calls
  // clears it itself.
  std::vector<std::string> calls;
  // What select_units returns, whatever list it gets; a test sets it to play a selection of that
  // size.
  int selected_answer = 0;

  void select_unit(const Unit* unit) override { add("select_unit " + nid(unit)); }
  void clear_selection() override { add("clear_selection"); }
  void tap_unit(const Unit* unit) override { add("tap_unit " + nid(unit)); }
  int select_all_of_type(std::string_view type_id) override { return add("select_all_of_type " + std::string(type_id)); }
  int select_units(const std::vector<const Unit*>& list) override {
    // Units follow in list order, so 7 and 9 give "select_units 7 9" and an empty list gives the
    // bare word.
    std::string line = "select_units";
    for (const Unit* unit : list) line += " " + nid(unit);
    add(line);
    return selected_answer;
  }
  bool select_air(std::string_view aircraft_id) override { return add("select_air " + std::string(aircraft_id)); }
  void deselect_air() override { add("deselect_air"); }
  // Leaves no line, so camera updates don't appear among the orders in calls.
  void set_camera_now(double, double, double, double, double) override {}
  // Answers null, as no unit is made; callers under test take the path for a deployment that gave
  // no unit.
  const Unit* deploy_unit(std::string_view type_id) override {
    add("deploy " + std::string(type_id));
    return nullptr;
  }
  void start_fight() override { add("start_fight"); }
  void toggle_share() override { add("toggle_share"); }
  bool request_fort(std::string_view type) override { return add("request_fort " + std::string(type)); }
  void cancel_pending_fort() override { add("cancel_pending_fort"); }
  bool confirm_fort(double x, double z) override { return add(at("confirm_fort", x, z)); }
  bool request_airstrike(std::string_view type_id) override { return add("request_airstrike " + std::string(type_id)); }
  void cancel_pending_strike() override { add("cancel_pending_strike"); }
  bool confirm_airstrike(double x, double z) override { return add(at("confirm_airstrike", x, z)); }
  bool request_air_targeting(int team, std::string_view type_id, std::string_view loadout_id) override {
    return add(fmt::format("request_air_targeting {} {} {}", team, type_id, loadout_id));
  }
  void cancel_pending_air() override { add("cancel_pending_air"); }
  bool confirm_air_sortie(double x, double z) override { return add(at("confirm_air_sortie", x, z)); }
  SourcePreview preview_support(int team, std::string_view kind, std::string_view id, const Unit* unit,
                                std::string_view mun, std::string_view mode) override {
    // Arguments are placed by position. An empty mun or mode still leaves its separating space, so
    // a line can end in spaces.
    add(fmt::format("preview_support {} {} {} {} {} {}", team, kind, id, nid(unit), mun, mode));
    // A value-initialised preview, independent of the arguments; the same holds for
    // plot_support_target.
    return {};
  }
  bool request_support_targeting(int team, std::string_view kind, std::string_view id, const Unit* unit,
                                 std::string_view mun, std::string_view mode) override {
    return add(fmt::format("request_support_targeting {} {} {} {} {} {}", team, kind, id, nid(unit), mun, mode));
  }
  void cancel_pending_support() override { add("cancel_pending_support"); }
  FirePreview plot_support_target(double x, double z, const Unit* target) override {
    add(at("plot_support_target", x, z) + " " + nid(target));
    return {};
  }
  void clear_support_plot() override { add("clear_support_plot"); }
  bool confirm_support_at(double x, double z, const Unit* target) override {
    // The target's nid comes last, "-" for a bare ground point: "confirm_support_at 120 340 -".
    return add(at("confirm_support_at", x, z) + " " + nid(target));
  }
  bool order_air_selected(double x, double z) override { return add(at("order_air_selected", x, z)); }
  bool air_order_rtb(std::string_view aircraft_id) override { return add("air_order_rtb " + std::string(aircraft_id)); }
  // Recorded under the short word "move", not the method's name; several orders below are
  // shortened likewise, such as "hold", "board" and "ew".
  int order_move_selected(double x, double z) override { return add(at("move", x, z)); }
  int set_units_hold(const std::vector<const Unit*>& list, bool on) override {
    // Notes how many units were given, not which: three units held read "hold 3 true". The answer
    // is 1 even so, not the list's size.
    return add(fmt::format("hold {} {}", list.size(), on));
  }
  int stop_units(const std::vector<const Unit*>& list) override { return add(fmt::format("stop {}", list.size())); }
  bool enter_garrison(const Unit* unit, int floor) override { return add(fmt::format("garrison {} {}", nid(unit), floor)); }
  void exit_garrison(const Unit* unit) override { add("exit_garrison " + nid(unit)); }
  bool board_transport(const Unit* squad, const Unit* vehicle) override {
    return add("board " + nid(squad) + " " + nid(vehicle));
  }
  int unload_transport(const Unit* vehicle) override { return add("unload " + nid(vehicle)); }
  bool set_ew_mode(const Unit* unit, std::string_view mode) override {
    return add("ew " + nid(unit) + " " + std::string(mode));
  }
  bool set_radar_active(const Unit* unit, bool on) override { return add(fmt::format("radar {} {}", nid(unit), on)); }
  bool order_heli_rearm(const Unit* unit) override { return add("rearm " + nid(unit)); }
  bool use_ability(const Unit* unit, std::string_view key) override {
    return add("ability " + nid(unit) + " " + std::string(key));
  }
  void tut_manual_next() override { add("tut_manual_next"); }
  void finish_tutorial(bool completed) override { add(fmt::format("finish_tutorial {}", completed)); }

 private:
  // A null unit becomes "-", which keeps the place of the argument in the line.
  static std::string nid(const Unit* unit) { return unit ? std::to_string(unit->nid) : "-"; }
  // Coordinates are rounded to whole numbers, so 119.6 and 340.2 read "120 340". A small negative
  // such as -0.4 reads "-0".
  static std::string at(const char* what, double x, double z) { return fmt::format("{} {:.0f} {:.0f}", what, x, z); }
  // Returns int so that one helper serves both kinds of override: 1 converts to true where a bool
  // is due.
  int add(std::string line) {
    calls.push_back(std::move(line));
    return 1;
  }
};

}  // namespace quarn
