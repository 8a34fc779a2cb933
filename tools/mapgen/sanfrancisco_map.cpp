/*
 * Fills one CityPlan with what sets San Francisco apart: names, seed, battle layout, landmarks,
 * building heights and colours. The two objectives take their centres from the survey through
 * source.place, while the rally, spawn, view and sign points are fixed map coordinates. The random
 * style choice is handed over as a function inside the single district, and nothing is drawn or
 * built here.
 */
#include "maps.h"

namespace quarn {

namespace {

// Each path takes exactly one random number, so a building's height band does not shift the draws
// that follow. The bounds are strict: a height of exactly 90 falls in the middle band and 25 in
// the lowest.
int style_for(double h, Rng& rng) {
  if (h > 90) return rng.randf() < 0.7 ? 0 : 1;
  if (h > 25) return rng.randf() < 0.5 ? 1 : 2;
  return rng.randf() < 0.7 ? 3 : 2;
}

}  // namespace

CityPlan sanfrancisco_plan(const CitySource& source) {
  CityPlan plan;
  plan.name = "旧金山";
  plan.subtitle = "SAN FRANCISCO · CALIFORNIA";
  plan.seed = 1906;

  // The battle: the Financial District and Fisherman's Wharf; the attackers gather on Russian Hill.
  BattleLayout& layout = plan.layout;
  layout.objectives = {
      {"financial_district", "金融区", source.place("Financial District centre"), 480, 400, 340, 0.0, "资本中心",
       {{"income_mul", 1.25}, {"air_cost_mul", 0.9}}},
      {"fishermans_wharf", "渔人码头", source.place("Fisherman's Wharf"), 440, 380, 260, 0.0, "港口补给",
       {{"port_repair", 0.012}, {"air_rearm_mul", 0.85}}},
  };
  layout.rally = {15572.9, 2579.3};     // Hyde and Union Street
  layout.blue = {15590.7, 2890.1};      // Larkin and Vallejo Street
  layout.yellow = {15528.7, 2301.9};    // Hyde and Lombard Street
  layout.tutorial = {16665.1, 2689.5};  // Columbus Avenue and Broadway
  layout.menu_view = {17246.6, 3022.0};
  layout.style = {{"skirt_y", -1.5}};
  layout.sign_zones = Json::array(
      {sign_zone({16559.7, 3122.5}, 230, 50, Json::array({Json::array({1.0, 0.78, 0.48})})),     // Chinatown
       sign_zone({16586.7, 3799.5}, 180, 40, Json::array({Json::array({0.96, 0.25, 0.18})}))});  // Union Square

  plan.landmarks = {
      {"transamerica", "Transamerica Pyramid", 260, 40, 40, 1.15},
      {"salesforce", "Salesforce Tower", 326, 50, 50, 0.92},
      {"coit", "Coit Tower", 64, 30, 30, 1.0, true},
      {"ferry_building", "Ferry Building", 74, 130, 34, 1.0, false, false},
  };
  plan.suspension_bridges = {
      {"golden_gate", "Golden Gate Bridge south tower", "Golden Gate Bridge north tower"}};

  plan.tall = 30.0;
  // The last bound, 1e12, lies far above the 4e8 square metres of a whole 20 km map, so it leaves
  // the table open-ended.
  plan.heights.storeys_by_area = {{60, 1}, {250, 2}, {1000, 3}, {1e12, 3}};
  plan.districts = {{{{214, 206, 188}, {196, 176, 150}, {220, 214, 200}, {170, 186, 196}, {206, 182, 168}, {188, 196, 176}, {230, 224, 210}},
                     {{150, 140, 128}, {176, 168, 156}, {126, 118, 110}, {196, 190, 180}, {140, 100, 84}},
                     style_for}};
  // This index points into the districts list above, which has one entry; a second district stays
  // unused until this function can return 1.
  plan.district_of = [](double, double, bool) { return std::size_t{0}; };
  plan.ground.urban = {168, 162, 150};
  plan.ground.water_shallow = {56, 92, 104};
  return plan;
}

}  // namespace quarn
