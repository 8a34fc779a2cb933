#include "maps.h"

namespace quarn {

namespace {

// The street grid runs 29 degrees east of true north; objective zones turn with it.
constexpr double GRID_DEGREES = 29.0;

int style_for(double h, Rng& rng) {
  if (h > 120) return rng.randf() < 0.75 ? 0 : 1;
  if (h > 45) return rng.randf() < 0.5 ? 1 : 2;
  return rng.randf() < 0.6 ? 3 : 2;
}

}  // namespace

CityPlan manhattan_plan(const CitySource& source) {
  CityPlan plan;
  plan.name = "曼哈顿中城";
  plan.subtitle = "NEW YORK · MANHATTAN MIDTOWN";
  plan.seed = 1811;

  // The battle: Times Square and the south of Central Park; the attackers gather in Hell's Kitchen by the
  // Hudson. Points are map metres of the street corners named.
  BattleLayout& layout = plan.layout;
  layout.objectives = {
      {"times_square", "时报广场", source.place("Times Square"), 520, 420, 320, GRID_DEGREES, "宣传广播",
       {{"income_mul", 1.2}, {"reinforce_gap_mul", 0.9}}},
      // Inside the park at 64th Street.
      {"central_park", "中央公园", {3803.3, 1723.6}, 520, 440, 360, GRID_DEGREES, "园地瞭望",
       {{"vision_mul", 1.15}, {"support_cost_mul", 0.9}}},
  };
  layout.rally = {2596.0, 1633.7};     // 11th Avenue and West 57th Street
  layout.blue = {2342.3, 2055.4};      // 11th Avenue and West 51st Street
  layout.yellow = {2292.0, 1731.0};    // west of 11th Avenue at West 54th Street
  layout.tutorial = {2645.8, 2577.7};  // 9th Avenue and West 48th Street
  layout.menu_view = {3388.0, 3489.0};  // Fifth Avenue and 42nd Street
  layout.style = {{"skirt_y", -1.5}};
  layout.sign_zones = Json::array(
      {sign_zone(source.place("Times Square"), 260, 70,
                 Json::array({Json::array({1.0, 0.96, 0.9}), Json::array({0.32, 0.52, 0.96})})),
       sign_zone({2804.9, 3866.0}, 180, 24, Json::array({Json::array({1.0, 0.82, 0.56})}))});  // Herald Square

  plan.landmarks = {
      {"empire_state", "Empire State Building", 381, 60, 60, 1.15},
      {"chrysler", "Chrysler Building", 319, 50, 50, 1.05},
      {"one_vanderbilt", "One Vanderbilt", 427, 70, 70, 1.05},
      {"bofa", "Bank of America Tower", 366, 70, 70, 1.0},
      {"30rock", "30 Rockefeller Plaza", 260, 100, 40, 1.0},
      {"432park", "432 Park Avenue", 426, 30, 30, 1.02},
  };

  plan.tall = 40.0;
  plan.heights.storeys_by_area = {{60, 1}, {250, 3}, {1000, 4}, {1e12, 3}};
  // The island, then New Jersey, Brooklyn and Queens across the rivers.
  plan.districts = {
      {{{168, 150, 128}, {142, 96, 78}, {190, 184, 172}, {120, 128, 138}, {96, 110, 128}, {176, 160, 140}, {132, 84, 66}},
       {{96, 94, 92}, {118, 116, 110}, {74, 76, 80}, {136, 130, 122}, {88, 84, 80}},
       style_for},
      {{{150, 110, 90}, {172, 160, 142}, {130, 120, 112}, {160, 140, 118}},
       {{96, 94, 92}, {118, 116, 110}, {74, 76, 80}, {136, 130, 122}, {88, 84, 80}},
       style_for},
  };
  plan.district_of = [](double, double, bool battle_land) { return battle_land ? std::size_t{0} : std::size_t{1}; };
  plan.ground.urban = {150, 146, 140};
  return plan;
}

}  // namespace quarn
