#include "maps.h"

namespace quarn {

namespace {

int style_for(double h, Rng& rng) {
  if (h > 90) return 0;
  if (h > 30) return rng.randf() < 0.6 ? 2 : 0;
  return rng.randf() < 0.5 ? 3 : (rng.randf() < 0.5 ? 2 : 4);
}

Json colours(std::initializer_list<std::array<double, 3>> list) {
  Json out = Json::array();
  for (const auto& c : list) out.push_back(Json::array({c[0], c[1], c[2]}));
  return out;
}

}  // namespace

CityPlan tokyo_plan(const CitySource& source) {
  CityPlan plan;
  plan.name = "东京新宿";
  plan.subtitle = "TOKYO · SHINJUKU";
  plan.seed = 2036;

  // The battle: the station's east side and the West Shinjuku high-rises; the attackers gather in
  // Hatsudai, south-west of the towers.
  const GroundPoint station = source.place("Shinjuku Station");
  BattleLayout& layout = plan.layout;
  layout.objectives = {
      {"shinjuku_station", "新宿站", {station.x + 100, station.z}, 380, 300, 260, 0.0, "交通枢纽",
       {{"deploy_cost_mul", 0.85}, {"reinforce_gap_mul", 0.85}}},
      {"nishi_shinjuku", "西新宿", source.place("West Shinjuku"), 400, 320, 280, 0.0, "高层通讯",
       {{"vision_mul", 1.12}, {"ew_radius_mul", 1.2}}},
  };
  layout.rally = {1704.8, 3919.8};     // Hatsudai
  layout.blue = {1542.0, 3731.0};      // Yamate-dori north of Hatsudai
  layout.yellow = {1407.0, 2954.2};    // Nishi-Shinjuku 5-chome
  layout.tutorial = {2221.7, 2788.5};  // east of the government buildings
  layout.menu_view = {2674.2, 2955.4};
  layout.style = {{"skirt_y", -8.0}};
  layout.sign_zones = Json::array(
      {sign_zone(source.place("Kabukicho"), 260, 80, colours({{1.0, 0.3, 0.52}, {0.25, 0.68, 1.0}})),
       sign_zone({station.x + 150, station.z}, 200, 50, colours({{1.0, 0.8, 0.3}})),  // the east exit
       sign_zone({3000.0, 6395.0}, 220, 60, colours({{0.7, 0.9, 1.0}}))});  // Shibuya crossing

  plan.landmarks = {
      {"tmg", "Tokyo Metropolitan Government Building", 243, 70, 50, 1.45},
      {"cocoon", "Mode Gakuen Cocoon Tower", 204, 50, 50, 1.0, true},
      {"docomo", "NTT Docomo Yoyogi Building", 262, 45, 45, 1.0},
  };

  plan.tall = 45.0;
  // Outside the 23 wards the survey gives no heights.
  plan.heights.storeys_by_area = {{60, 2}, {250, 2}, {1000, 4}, {1e12, 5}};
  plan.districts = {{{{206, 204, 198}, {180, 178, 172}, {150, 152, 156}, {196, 186, 170}, {120, 124, 130}, {216, 214, 208}},
                     {{196, 196, 192}, {168, 170, 172}, {214, 212, 206}, {120, 132, 140}, {150, 146, 140}, {96, 120, 112}},
                     style_for}};
  plan.district_of = [](double, double, bool) { return std::size_t{0}; };
  plan.ground.urban = {112, 112, 110};
  plan.ground.grass = {88, 114, 70};
  return plan;
}

}  // namespace quarn
