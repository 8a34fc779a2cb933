/*
 * Holds the fixed data of fire support: munitions, firing modes, gun timings and the off-map
 * batteries of each side. The munition table is built once at program start from compact rows, and
 * other code looks entries up by text key. Munition ids tie the tables together: the same id names
 * a row, an entry in a battery's munition list and its stock and refill rates, so a renamed id
 * must change in all of them.
 */
#include "arms/fire_support_tables.h"

namespace quarn {

namespace {

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string, here and in the other maps.
const std::map<std::string, double, std::less<>> SETUP_TIME{{"tube", 5.0}, {"rocket", 4.0}};
const std::map<std::string, double, std::less<>> UNIT_COOLDOWN{{"tube", 8.0}, {"rocket", 14.0}};
constexpr double DEFAULT_SETUP_TIME = 5.0;
constexpr double DEFAULT_UNIT_COOLDOWN = 8.0;

// Filled by position, not by name. Most columns are plain doubles, so two swapped numbers still
// compile and quietly change the munition; keep the rows in this exact order.
struct MunitionRow {
  const char* id;
  const char* name;
  const char* short_name;
  const char* desc;
  const char* ammo;
  int rounds;
  // In the HE row these read power 112, radius_mul 1.0, damage_mul 1.0, cover_ignore 0.55,
  // suppress_mul 1.35, base_cep 85 and delay 6.
  double power, radius_mul, damage_mul, cover_ignore, suppress_mul, base_cep, delay;
  // In the HE row these read flight_min 8, flight_speed 330, flight_max 30, spacing 1.0, sheaf 55
  // and point_cost 36.
  double flight_min, flight_speed, flight_max, spacing, sheaf, point_cost;
  std::vector<std::string> modes;
  bool guided, smoke, illum;
  const char* sfx;
  double arc;
  RgbColor tint;
  // Chance that one air-defence unit in range stops a round; zero makes _roll_intercept return at
  // once.
  double intercept;
};

// Copies each row into a MunitionDef field by field. A new column needs a member in the row, a
// value in each row and an assignment in the loop.
std::map<std::string, MunitionDef, std::less<>> build_munitions() {
  const std::vector<MunitionRow> rows{
      {"HE", "155mm 高爆弹", "高爆", "标准榴弹：面杀伤/破障，对工事内目标效果较好，对重装甲效果有限。", "HE", 4, 112, 1.0,
       1.0, 0.55, 1.35, 85, 6, 8, 330, 30, 1.0, 55, 36, {"ffe", "adjust", "suppress"}, false, false, false, "gun_arty",
       1.0, {1.0, 0.84, 0.5}, 0},
      {"FRAG", "155mm 空爆破片弹", "空爆", "无线电/定时空炸：对暴露及掩体后步兵压制极强，对装甲与坚固工事效果弱。", "FRAG",
       4, 92, 1.05, 1.0, 0.9, 1.85, 78, 6, 8, 330, 30, 0.8, 60, 34, {"ffe", "adjust", "suppress"}, false, false, false,
       "gun_arty", 1.0, {1.0, 0.74, 0.42}, 0},
      {"SMOKE", "155mm 烟幕弹", "烟幕", "在目标区形成持续烟幕，阻断光学/热像观察与直射视线；不造成杀伤。", "HE", 3, 0, 0, 0, 0,
       0, 45, 5, 8, 330, 28, 1.2, 95, 26, {"ffe"}, false, true, false, "gun_arty", 1.0, {0.82, 0.85, 0.88}, 0},
      {"GUIDED", "制导炮弹（Excalibur 级）", "制导炮弹",
       "GPS/激光制导弹药：精度高、消耗少；有观察员时可更新目标（移动目标），否则只命中初始坐标。", "HE", 2, 152, 0.8, 1.0,
       0.75, 1.2, 6, 8, 9, 430, 26, 0.5, 8, 75, {"precision"}, true, false, false, "gun_arty", 1.0, {0.72, 0.92, 1.0},
       0.12},
      {"ILLUM", "155mm 照明弹", "照明",
       "在目标区上空形成照明区，持续暴露区域内所有单位（双方可见），利于观察与校射；不造成杀伤。", "HE", 2, 0, 0, 0, 0, 0,
       40, 5, 8, 330, 28, 1.4, 70, 22, {"ffe"}, false, false, true, "gun_arty", 1.0, {1.0, 0.96, 0.8}, 0},
      {"AREA", "300mm/227mm 面积齐射", "面积齐射",
       "多发火箭弹覆盖射击：面杀伤与压制强，散布大，适合打击集结地/阵地；不适合精确点目标。", "HE", 6, 105, 1.0, 1.0, 0.45,
       1.55, 120, 6, 12, 360, 34, 0.22, 230, 50, {"ffe", "adjust", "suppress"}, false, false, false, "rocket_mlrs",
       1.25, {1.0, 0.7, 0.4}, 0.06},
      {"GMLRS", "GMLRS 制导火箭弹", "制导火箭", "卫星/惯导制导火箭：精度高、反应快；有观察员时可打击移动目标，否则命中坐标点。",
       "HE", 3, 132, 0.85, 1.0, 0.65, 1.4, 12, 8, 12, 420, 32, 0.35, 18, 68, {"precision"}, true, false, false,
       "rocket_mlrs", 1.25, {0.78, 0.9, 1.0}, 0.24},
      {"MISSILE", "战术弹道导弹", "战术导弹", "战役级精确打击：单发大威力、大半径、长延迟；库存极少，有观察员时可更新目标坐标。",
       "ATGM", 1, 240, 0.9, 1.0, 0.8, 1.2, 10, 12, 16, 520, 42, 0, 0, 150, {"precision"}, true, false, false,
       "rocket_mlrs", 1.45, {1.0, 0.62, 0.35}, 0.5},
  };
  std::map<std::string, MunitionDef, std::less<>> table;
  for (const MunitionRow& row : rows) {
    MunitionDef def;
    def.id = row.id;
    def.name = row.name;
    def.short_name = row.short_name;
    def.desc = row.desc;
    def.ammo = row.ammo;
    def.rounds = row.rounds;
    def.power = row.power;
    def.radius_mul = row.radius_mul;
    def.damage_mul = row.damage_mul;
    def.cover_ignore = row.cover_ignore;
    def.suppress_mul = row.suppress_mul;
    def.base_cep = row.base_cep;
    def.delay = row.delay;
    def.flight_min = row.flight_min;
    def.flight_speed = row.flight_speed;
    def.flight_max = row.flight_max;
    def.spacing = row.spacing;
    def.sheaf = row.sheaf;
    def.point_cost = row.point_cost;
    // Stock is counted under the munition's own id, so the stocks and regen maps of a battery must
    // use these ids as keys.
    def.stock_key = row.id;
    def.modes = row.modes;
    def.guided = row.guided;
    def.smoke = row.smoke;
    def.illum = row.illum;
    // Smoke size and duration have no column and are the same for each smoke munition. The
    // illumination radius and duration are not set here and keep what MunitionDef starts with.
    if (def.smoke) {
      def.smoke_r = 230;
      def.smoke_dur = 26;
    }
    def.sfx = row.sfx;
    def.arc = row.arc;
    def.tint = row.tint;
    def.intercept = row.intercept;
    // The key is copied from def.id before the definition is moved, because a pair builds its
    // first member first. Should two rows share an id, emplace keeps the earlier one.
    table.emplace(def.id, std::move(def));
  }
  return table;
}

}  // namespace

// Both "arty" and "spg" count as tube guns and so share the tube timings above.
const std::map<std::string, std::string, std::less<>> SUPPORT_KINDS{{"arty", "tube"}, {"spg", "tube"}, {"mlrs", "rocket"}};

// Each id listed must be a key of MUNITIONS. MISSILE is absent, so only off-map batteries carry
// it.
const std::map<std::string, std::vector<std::string>, std::less<>> ONMAP_MUNITIONS{
    {"tube", {"HE", "FRAG", "SMOKE", "GUIDED", "ILLUM"}}, {"rocket", {"AREA", "GMLRS"}}};

const std::map<std::string, std::string, std::less<>> MODE_NAMES{
    {"ffe", "急促射"}, {"adjust", "校射射击"}, {"suppress", "压制射击"}, {"precision", "精确打击"}};

const std::map<std::string, std::string, std::less<>> MODE_SHORT{
    {"ffe", "急促射"}, {"adjust", "校射"}, {"suppress", "压制"}, {"precision", "精确"}};

// Built during static initialisation, so initialisers of globals in other source files must not
// depend on it being ready.
const std::map<std::string, MunitionDef, std::less<>> MUNITIONS = build_munitions();

// A row gives id, short name, kind, platform, munitions, stocks, refill per second, cool-down and
// cost factor. A refill of 0.1 yields a HE round every 10 s of fighting, while 0.006 yields a
// missile in about 167 s.
const std::map<std::string, std::vector<OffmapRow>, std::less<>> OFFMAP{
    {"us",
     {{"us_tube_bty", "155 榴弹炮连", "tube", "M109A7 155mm ×6", {"HE", "FRAG", "SMOKE", "GUIDED", "ILLUM"},
       {{"HE", 24}, {"FRAG", 12}, {"SMOKE", 6}, {"GUIDED", 4}, {"ILLUM", 4}},
       {{"HE", 0.1}, {"FRAG", 0.05}, {"SMOKE", 0.025}, {"GUIDED", 0.01}, {"ILLUM", 0.02}}, 18, 1.0},
      {"us_rocket_bty", "HIMARS 连", "rocket", "M142 HIMARS ×6", {"AREA", "GMLRS"}, {{"AREA", 8}, {"GMLRS", 8}},
       {{"AREA", 0.035}, {"GMLRS", 0.025}}, 24, 1.0},
      {"us_missile", "战术导弹", "missile", "PrSM / ATACMS", {"MISSILE"}, {{"MISSILE", 2}}, {{"MISSILE", 0.006}}, 40,
       1.0}}},
    {"ru",
     {{"ru_tube_bty", "152 自行火炮连", "tube", "2S19 / 2S3 152mm", {"HE", "FRAG", "SMOKE", "GUIDED", "ILLUM"},
       {{"HE", 24}, {"FRAG", 12}, {"SMOKE", 6}, {"GUIDED", 4}, {"ILLUM", 4}},
       {{"HE", 0.1}, {"FRAG", 0.05}, {"SMOKE", 0.025}, {"GUIDED", 0.01}, {"ILLUM", 0.02}}, 20, 0.9},
      {"ru_rocket_bty", "龙卷风连", "rocket", "BM-30 300mm ×6", {"AREA", "GMLRS"}, {{"AREA", 9}, {"GMLRS", 6}},
       {{"AREA", 0.035}, {"GMLRS", 0.025}}, 26, 0.9},
      {"ru_missile", "战术导弹", "missile", "9K720 伊斯坎德尔-M", {"MISSILE"}, {{"MISSILE", 2}}, {{"MISSILE", 0.006}}, 36,
       0.9}}},
};

// A gun kind missing from the table gets the default instead of an error, so a misspelt key shows
// up only as a wrong time.
double setup_time_of(std::string_view gun_kind) {
  const auto it = SETUP_TIME.find(gun_kind);
  return it == SETUP_TIME.end() ? DEFAULT_SETUP_TIME : it->second;
}

double unit_cooldown_of(std::string_view gun_kind) {
  const auto it = UNIT_COOLDOWN.find(gun_kind);
  return it == UNIT_COOLDOWN.end() ? DEFAULT_UNIT_COOLDOWN : it->second;
}

std::string mode_name_of(std::string_view mode) {
  const auto it = MODE_NAMES.find(mode);
  return it == MODE_NAMES.end() ? std::string(mode) : it->second;
}

std::string mode_short_of(std::string_view mode) {
  const auto it = MODE_SHORT.find(mode);
  return it == MODE_SHORT.end() ? std::string(mode) : it->second;
}

}  // namespace quarn
