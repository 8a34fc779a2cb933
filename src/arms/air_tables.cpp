/*
 * Supplies the fixed numbers and texts for plane loadouts, airframes, helicopter stores and ground
 * air defence, looked up by unit type id. Small builders fill the weapon records, and each table
 * is a function-level static, built on first use and not changed afterwards. The lookups that
 * return references can therefore be held for the rest of the program. An id without an entry gets
 * a fallback instead of an error, so a mistyped id shows up only as default behaviour.
 */
#include "arms/air_tables.h"

#include <map>
#include <string>

namespace quarn {

namespace {

// Fields not set here keep AirWeapon's defaults; launch_sortie later sets cd and ammo_max on the
// aircraft's copy. The same holds for the bomb and missile builders.
AirWeapon gun(const char* name, int ammo, double range, double dmg, double cooldown) {
  AirWeapon w;
  w.type = "gun";
  w.name = name;
  w.ammo = ammo;
  w.range = range;
  w.dmg = dmg;
  w.cooldown = cooldown;
  return w;
}

// Effect is given by power, spread and ammo_id, where guns and missiles use dmg. Range, power and
// spread are neighbouring doubles, so swapped arguments would still compile.
AirWeapon bomb(const char* name, int ammo, double range, double power, double spread, const char* ammo_id, bool gps,
               double cooldown) {
  AirWeapon w;
  w.type = "bomb";
  w.name = name;
  w.ammo = ammo;
  w.range = range;
  w.power = power;
  w.spread = spread;
  w.ammo_id = ammo_id;
  w.gps = gps;
  w.cooldown = cooldown;
  return w;
}

// The type string tells air-to-air missiles, "aam", from anti-radiation ones, "arm"; both fill the
// same fields.
AirWeapon missile(const char* type, const char* name, int ammo, double range, double dmg, const char* seeker,
                  double speed, double cooldown) {
  AirWeapon w;
  w.type = type;
  w.name = name;
  w.ammo = ammo;
  w.range = range;
  w.dmg = dmg;
  w.seeker = seeker;
  w.speed = speed;
  w.cooldown = cooldown;
  return w;
}

// Only name and power differ between helicopters; a change to the other numbers here affects each
// type that carries rockets.
AirWeapon rockets(const char* name, double power) {
  AirWeapon w;
  w.type = "rockets";
  w.name = name;
  w.ammo = 2;
  w.range = 900;
  w.power = power;
  w.spread = 75;
  w.ammo_id = "HE";
  w.cooldown = 2.8;
  return w;
}

const char* const CAS_NAME = "近距空中支援";
const char* const STRIKE_NAME = "精确打击";
const char* const CAP_NAME = "制空巡逻";
const char* const SEAD_NAME = "反辐射压制";
// Begins with a colon because it is appended to a weapon list. Both parts are C strings, so the
// table wraps the first in std::string to make the + compile.
const char* const SEAD_DESC = "：追踪开机的敌方反炮兵雷达/防空雷达/电子战车；目标关机或转移则导弹丢失";
const char* const CAP_DESC = "：在目标空域巡逻并拦截敌机/直升机";

// The transparent std::less<> lets a string_view be looked up without building a std::string.
const std::map<std::string, std::vector<LoadoutDef>, std::less<>>& loadout_table() {
  static const std::map<std::string, std::vector<LoadoutDef>, std::less<>> table = {
      {"us_a10",
       {{"cas", CAS_NAME, "对地打击", "strike", "GAU-8 机炮 ×6 + Mk82 炸弹 ×4：盘旋扫射/轰炸地面目标",
         {gun("GAU-8 30mm", 6, 640, 58, 0.55), bomb("Mk82 炸弹", 4, 430, 88, 110, "HE", false, 1.0)}}}},
      {"us_f35",
       {{"strike", STRIKE_NAME, "精确打击", "strike", "GBU-31 JDAM ×4：卫星制导炸弹（受导航干扰影响），对装甲/工事有效",
         {bomb("GBU-31 JDAM", 4, 560, 190, 35, "ATGM", true, 1.1)}},
        {"cap", CAP_NAME, "制空巡逻", "cap", std::string("AIM-120 雷达弹 ×4 + AIM-9X 红外弹 ×2") + CAP_DESC,
         {missile("aam", "AIM-120", 4, 2400, 180, "radar", 480, 1.5),
          missile("aam", "AIM-9X", 2, 1100, 150, "ir", 360, 1.2)}},
        {"sead", SEAD_NAME, "反辐射", "sead", std::string("AGM-88 HARM ×2") + SEAD_DESC,
         {missile("arm", "AGM-88 HARM", 2, 2600, 190, "", 520, 2.0)}}}},
      {"ru_su25",
       {{"cas", CAS_NAME, "对地打击", "strike", "GSh-30 机炮 ×6 + FAB-250 炸弹 ×4：盘旋扫射/轰炸地面目标",
         {gun("GSh-30 30mm", 6, 640, 58, 0.55), bomb("FAB-250 炸弹", 4, 430, 92, 110, "HE", false, 1.0)}}}},
      {"ru_su34",
       {{"strike", STRIKE_NAME, "精确打击", "strike", "KAB-500S 卫星制导炸弹 ×3：受导航干扰影响，对装甲/工事有效",
         {bomb("KAB-500S", 3, 560, 195, 35, "ATGM", true, 1.1)}},
        {"cap", CAP_NAME, "制空巡逻", "cap", std::string("R-77 雷达弹 ×4 + R-73 红外弹 ×2") + CAP_DESC,
         {missile("aam", "R-77", 4, 2300, 180, "radar", 480, 1.5),
          missile("aam", "R-73", 2, 1000, 145, "ir", 360, 1.2)}},
        {"sead", SEAD_NAME, "反辐射", "sead", std::string("Kh-31P 反辐射导弹 ×2") + SEAD_DESC,
         {missile("arm", "Kh-31P", 2, 2600, 195, "", 560, 2.0)}}}},
  };
  return table;
}

double by_type(std::string_view type, const std::map<std::string, double, std::less<>>& table, double fallback) {
  const auto it = table.find(type);
  return it == table.end() ? fallback : it->second;
}

}  // namespace

// An unknown type yields an empty list, so check_launch finds no matching loadout and refuses the
// launch.
const std::vector<LoadoutDef>& LOADOUTS(std::string_view plane_type) {
  static const std::vector<LoadoutDef> none;
  const auto it = loadout_table().find(plane_type);
  return it == loadout_table().end() ? none : it->second;
}

// Rows are positional and must follow the member order of AirFrame. A new plane needs a row here
// as well as in the loadout table: with loadouts alone it could launch, but would fly with
// AirFrame's default values.
const AirFrame& FRAMES(std::string_view plane_type) {
  static const std::map<std::string, AirFrame, std::less<>> table = {
      {"us_a10", {240, 105, 0.85, 420, 8, 6, 95, 30, 1.0}},
      {"us_f35", {170, 180, 0.62, 520, 8, 8, 105, 35, 0.55}},
      {"ru_su25", {250, 110, 0.85, 410, 8, 6, 95, 30, 1.0}},
      {"ru_su34", {190, 175, 0.65, 510, 8, 8, 105, 35, 0.8}},
  };
  static const AirFrame fallback;
  const auto it = table.find(plane_type);
  return it == table.end() ? fallback : it->second;
}

// An empty optional means the helicopter lacks that weapon: us_heli2 has neither rockets nor
// missiles, while ru_heli has rockets only.
const AirHeliStores& HELI_AIR(std::string_view heli_type) {
  static const std::map<std::string, AirHeliStores, std::less<>> table = {
      {"us_heli",
       {rockets("M261 70mm 火箭弹", 58), 4, missile("aam", "AIM-92 毒刺", 2, 950, 145, "ir", 320, 2.0), 6, 4}},
      {"us_heli2", {std::nullopt, 0, std::nullopt, 4, 4}},
      {"ru_heli", {rockets("S-8 80mm 火箭弹", 60), 4, std::nullopt, 6, 4}},
      {"ru_heli2",
       {rockets("S-8 80mm 火箭弹", 58), 4, missile("aam", "Igla-V 针式", 2, 900, 140, "ir", 300, 2.0), 6, 4}},
  };
  // Helicopters without a row carry no air weapons but still get the default countermeasures.
  static const AirHeliStores fallback{std::nullopt, 0, std::nullopt, HELI_DEFAULT_FLARES, HELI_DEFAULT_CHAFF};
  const auto it = table.find(heli_type);
  return it == table.end() ? fallback : it->second;
}

// The 0 for ru_spaa has to be listed, since leaving the row out would give that unit the fallback
// of 100.
double AD_MIN_RANGE(std::string_view unit_type) {
  static const std::map<std::string, double, std::less<>> table = {
      {"us_aa", 150}, {"us_sam", 350}, {"ru_aa", 120}, {"ru_spaa", 0}};
  return by_type(unit_type, table, 100.0);
}

// A type without a row reloads in 2.5, between the quickest listed value, 2.0 for us_aa, and the
// slowest, 4.0 for us_sam.
double RELOAD(std::string_view unit_type) {
  static const std::map<std::string, double, std::less<>> table = {
      {"us_aa", 2.0}, {"us_sam", 4.0}, {"ru_aa", 2.6}, {"ru_spaa", 2.2}};
  return by_type(unit_type, table, 2.5);
}

}  // namespace quarn
