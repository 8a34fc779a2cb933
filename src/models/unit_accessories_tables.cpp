/*
 * Holds the fixed data behind the accessories: where each unit type has mounts, what it carries by
 * default, which named outfits it offers, and the catalogue of accessories with their fitting
 * tags. Each table is built once, on first use, and afterwards only read; lookups by type hand
 * back a stored entry or an empty one. The tables are tied together by plain strings: a loadout
 * names mount ids and accessory ids, and a pair takes effect only if the type has that mount, the
 * catalogue has that accessory and the two share a tag. Renaming an id therefore means changing
 * every table that uses it, as well as the drawing code for an accessory.
 */
#include <glm/vec2.hpp>
#include <map>
#include <numbers>

#include "models/unit_accessories.h"

namespace quarn {

namespace {

using Tags = std::vector<std::string>;
using MountList = std::vector<MountSpec>;

// These shared tag lists are initialised with this file's other globals, so the mount table must
// not be asked for from another file's static initialisation.
const Tags HULL_SIDE = {"hull_side"};
const Tags FRONT_LOWER = {"front_lower"};
// One deck mount takes deck loads such as drums and boxes, and through "roof_rack" the whip
// antennas too.
const Tags DECK = {"rear_deck", "deck", "roof_rack"};
const Tags ROOF_MG = {"roof_mg", "roof_gun", "roof_rws"};
const Tags TURRET_SIDE = {"turret_side", "turret_cheek"};

// Side mounts face outward: the left ones (at negative x) turn -pi/2, their right twins +pi/2.
float yaw_of(std::string_view id) {
  for (const std::string_view side : {"hull_side_", "turret_side_", "turret_cheek_", "trailer_side_"}) {
    // The prefix test keeps the turn to side mounts: "pylon_L1" and "door_L" also contain "_L",
    // but match no prefix and keep yaw 0.
    if (!id.starts_with(side)) continue;
    // The search also meets the underscore that ends the prefix, so both "hull_side_L" and
    // "hull_side_L1" count as left.
    if (id.find("_L") != std::string_view::npos) return -std::numbers::pi_v<float> / 2.0f;
    if (id.find("_R") != std::string_view::npos) return std::numbers::pi_v<float> / 2.0f;
  }
  return 0.0f;
}

MountSpec row(std::string id, std::string parent, glm::vec3 position, Tags tags) {
  // Taken before the return because `id` is moved from there; members are initialised left to
  // right, so computing the yaw in its place would read a moved-from string.
  const float yaw = yaw_of(id);
  return {std::move(id), std::move(parent), position, yaw, std::move(tags)};
}

// A left and right pair of mounts at -x and +x.
void pair(MountList& list, const std::string& stem, const std::string& parent, glm::vec3 right, const Tags& tags) {
  // `stem` has to end in an underscore, as in "hull_side_": without it the id would hold no "_L"
  // or "_R" and a side mount would not be turned.
  list.push_back(row(stem + "L", parent, {-right.x, right.y, right.z}, tags));
  list.push_back(row(stem + "R", parent, right, tags));
}

// Four hull side panels: L1, L2, then R1, R2.
void hull_sides(MountList& list, float x, float y, float z1, float z2) {
  // Number 1 goes with z1 and 2 with z2. Presets that use with_side_panels need exactly these four
  // ids; types built with `pair` have "hull_side_L" and "hull_side_R" instead.
  list.push_back(row("hull_side_L1", "hull", {-x, y, z1}, HULL_SIDE));
  list.push_back(row("hull_side_L2", "hull", {-x, y, z2}, HULL_SIDE));
  list.push_back(row("hull_side_R1", "hull", {x, y, z1}, HULL_SIDE));
  list.push_back(row("hull_side_R2", "hull", {x, y, z2}, HULL_SIDE));
}

// Pylons under a wing: L1..Ln, then R1..Rn, at the given stations (x, z) and height.
void wing_pylons(MountList& list, float y, const std::vector<glm::vec2>& stations, const std::vector<Tags>& tags) {
  // The left wing comes first. A station (6.0, -0.1) in third place at height 1.3 becomes
  // "pylon_L3" at (-6.0, 1.3, -0.1) and "pylon_R3" at (6.0, 1.3, -0.1).
  for (const float sx : {-1.0f, 1.0f}) {
    for (std::size_t i = 0; i < stations.size(); ++i) {
      const std::string id = std::string(sx < 0.0f ? "pylon_L" : "pylon_R") + std::to_string(i + 1);
      // `tags` is read by the station's index without a check, so it must be at least as long as
      // `stations`. The vec2's y holds the station's z.
      list.push_back(row(id, "hull", {sx * stations[i].x, y, stations[i].y}, tags[i]));
    }
  }
}

// Turret rows are measured from the turret node and hull rows from the content node, so the roof
// gun's 1.24 and the deck's 1.9 are not heights in one frame.
MountList tank_us() {
  MountList list = {row("roof_mg", "turret", {0.55f, 1.24f, -0.15f}, ROOF_MG)};
  pair(list, "turret_cheek_", "turret", {1.5f, 0.46f, 0.05f}, TURRET_SIDE);
  hull_sides(list, 1.76f, 1.16f, -2.0f, -0.35f);
  list.push_back(row("front_lower", "hull", {0.0f, 0.98f, 4.18f}, FRONT_LOWER));
  list.push_back(row("rear_deck", "hull", {0.0f, 1.9f, -3.3f}, DECK));
  // The second tag lets a sensor turret fit here as well as a searchlight.
  list.push_back(row("roof_lamp", "turret", {-0.95f, 0.92f, 0.65f}, {"roof_lamp", "turret_top"}));
  return list;
}

MountList ifv_us() {
  MountList list = {row("roof_mg", "turret", {0.35f, 0.78f, -0.35f}, ROOF_MG)};
  // These are "turret_side_" mounts where the tank has "turret_cheek_". The tags are the same, but
  // loadouts go by id, so an outfit written for one does not fill the other.
  pair(list, "turret_side_", "turret", {0.89f, 0.4f, -0.6f}, TURRET_SIDE);
  hull_sides(list, 1.73f, 0.7f, -1.6f, 0.6f);
  list.push_back(row("front_lower", "hull", {0.0f, 0.85f, 3.45f}, FRONT_LOWER));
  list.push_back(row("rear_deck", "hull", {0.0f, 1.8f, -2.6f}, DECK));
  list.push_back(row("roof_lamp", "turret", {-0.5f, 0.69f, -0.2f}, {"roof_lamp", "turret_top"}));
  return list;
}

// Has no mounts on the turret's sides, so loadout pairs naming turret cheeks are skipped on these
// types.
MountList tank_ru() {
  MountList list = {row("roof_mg", "turret", {-0.55f, 1.08f, -0.2f}, ROOF_MG)};
  hull_sides(list, 1.725f, 0.85f, -1.6f, 0.4f);
  list.push_back(row("front_lower", "hull", {0.0f, 0.8f, 3.75f}, FRONT_LOWER));
  list.push_back(row("rear_deck", "hull", {0.0f, 1.68f, -2.4f}, DECK));
  list.push_back(row("roof_lamp", "turret", {0.75f, 0.75f, -0.7f}, {"roof_lamp", "turret_top"}));
  return list;
}

MountList spg_ru() {
  MountList list = {row("roof_mg", "turret", {0.7f, 1.26f, -0.6f}, {"roof_mg", "roof_gun"})};
  // One panel mount per side, without a number.
  pair(list, "hull_side_", "hull", {1.725f, 0.85f, -0.8f}, HULL_SIDE);
  list.push_back(row("front_lower", "hull", {0.0f, 0.85f, 3.66f}, FRONT_LOWER));
  return list;
}

// Russian hulls with two side panels and a rear deck.
MountList sides_and_deck_ru(float x, float y, float z, float deck_y, float deck_z) {
  // All rows hang on the hull, so this list works for models that have no turret node.
  MountList list;
  pair(list, "hull_side_", "hull", {x, y, z}, HULL_SIDE);
  list.push_back(row("rear_deck", "hull", {0.0f, deck_y, deck_z}, DECK));
  return list;
}

// Russian trucks with a cab gun and two side panels.
MountList cab_and_sides_ru(glm::vec3 cab, float x, float y, float z) {
  // The third tag lets this mount carry a searchlight or an infrared jammer in place of a gun. The
  // id is "cab_mg", so a loadout naming "roof_mg" does not reach it.
  MountList list = {row("cab_mg", "hull", cab, {"roof_mg", "roof_gun", "roof_lamp"})};
  pair(list, "hull_side_", "hull", {x, y, z}, HULL_SIDE);
  return list;
}

// Attack helicopters: four stub-wing pylons and the mast top, in the table's order of the pairs.
MountList attack_heli(bool inner_first, float inner_x, float outer_x, float y, float z, glm::vec3 mast) {
  const Tags inner = {"pylon_heli", "pylon_air"};
  const Tags outer = {"pylon_heli", "pylon_air", "pylon_heavy"};
  MountList list;
  // Left side first. With inner_first the order is L_in, L_out, R_in, R_out; without it L_out,
  // L_in, R_out, R_in. The mast top follows both sides.
  for (const float sx : {-1.0f, 1.0f}) {
    const std::string side = sx < 0.0f ? "L" : "R";
    const MountSpec in = row("pylon_" + side + "_in", "hull", {sx * inner_x, y, z}, inner);
    const MountSpec out = row("pylon_" + side + "_out", "hull", {sx * outer_x, y, z}, outer);
    // Only the order of creation differs between the two cases; ids, positions and tags stay the
    // same, so loadouts are unaffected.
    list.push_back(inner_first ? in : out);
    list.push_back(inner_first ? out : in);
  }
  list.push_back(row("mast_top", "hull", mast, {"mast_top"}));
  return list;
}

const std::map<std::string, MountList, std::less<>>& mount_table() {
  // Built by the first call and never changed afterwards, so references to its lists stay valid.
  // The transparent comparison lets find take a string_view without making a string.
  static const std::map<std::string, MountList, std::less<>> table = [] {
    std::map<std::string, MountList, std::less<>> t;
    t["us_tank"] = tank_us();
    t["us_tank2"] = tank_us();
    t["us_ifv"] = ifv_us();
    t["us_recon"] = ifv_us();
    {
      MountList list;
      hull_sides(list, 1.37f, 1.3f, -1.8f, 0.6f);
      list.push_back(row("front_lower", "hull", {0.0f, 0.85f, 3.38f}, FRONT_LOWER));
      list.push_back(row("rear_deck", "hull", {0.0f, 1.78f, -2.0f}, DECK));
      // The sensor tag is added to the usual lamp tags, though a sensor turret would already fit
      // through "turret_top".
      list.push_back(row("roof_lamp", "turret", {-0.15f, 0.64f, -0.2f}, {"roof_lamp", "turret_top", "roof_sensor"}));
      t["us_apc"] = list;
    }
    {
      MountList list = {row("roof_mg", "turret", {0.0f, 0.32f, 0.0f}, ROOF_MG)};
      hull_sides(list, 1.13f, 1.5f, -1.4f, 0.2f);
      list.push_back(row("front_lower", "hull", {0.0f, 0.85f, 2.45f}, FRONT_LOWER));
      list.push_back(row("rear_deck", "hull", {0.0f, 2.14f, -1.7f}, DECK));
      // This lamp is on the hull although the type's gun is on the turret, so it does not turn
      // with the turret.
      list.push_back(row("roof_lamp", "hull", {-0.8f, 2.14f, 0.6f}, {"roof_lamp", "roof_sensor"}));
      t["us_apc2"] = list;
    }
    {
      // Loadouts for this type must say "hull_mg"; a pair for "roof_mg" finds no mount here.
      MountList list = {row("hull_mg", "hull", {0.6f, 2.14f, 1.0f}, {"roof_mg", "roof_gun"})};
      hull_sides(list, 1.13f, 1.5f, -1.4f, 0.2f);
      list.push_back(row("front_lower", "hull", {0.0f, 0.85f, 2.45f}, FRONT_LOWER));
      list.push_back(row("rear_deck", "hull", {0.0f, 2.14f, -1.9f}, DECK));
      list.push_back(row("roof_lamp", "hull", {-0.8f, 2.14f, 0.6f}, {"roof_lamp", "roof_sensor"}));
      t["us_atv"] = list;
    }
    {
      MountList list = {row("roof_mg", "turret", {0.7f, 1.68f, -1.1f}, ROOF_MG)};
      pair(list, "turret_side_", "turret", {1.42f, 0.5f, -0.4f}, TURRET_SIDE);
      hull_sides(list, 1.775f, 0.85f, -1.8f, 0.2f);
      list.push_back(row("front_lower", "hull", {0.0f, 0.95f, 3.78f}, FRONT_LOWER));
      // The deck mount sits on the front deck, beside the engine grille.
      list.push_back(row("rear_deck", "hull", {-0.65f, 1.89f, 1.55f}, DECK));
      list.push_back(row("roof_lamp", "turret", {-0.3f, 1.45f, 0.3f}, {"roof_lamp", "turret_top"}));
      t["us_arty"] = list;
    }
    {
      MountList list = {
          row("cab_mg", "hull", {0.4f, 2.6f, 3.0f}, {"roof_mg", "roof_gun", "roof_lamp", "roof_sensor", "roof_rack"})};
      hull_sides(list, 1.0f, 1.55f, 0.8f, 1.6f);
      t["us_mlrs"] = list;
    }
    {
      // The only mount in the table tagged "roof_aa", which is what lets the stinger pod fit.
      MountList list = {row("roof_aa", "turret", {0.3f, 0.71f, 0.0f}, {"roof_aa", "mast_top", "roof_sensor"})};
      pair(list, "hull_side_", "hull", {1.0f, 1.1f, 0.1f}, HULL_SIDE);
      list.push_back(row("front_lower", "hull", {0.0f, 0.6f, 2.5f}, FRONT_LOWER));
      // Despite its id this row hangs on the turret, so a load on it follows the turret and the
      // position is in the turret's frame.
      list.push_back(row("rear_deck", "turret", {0.0f, 0.71f, -0.5f}, DECK));
      list.push_back(row("roof_lamp", "hull", {-0.6f, 1.82f, 0.3f}, {"roof_lamp", "roof_sensor"}));
      t["us_aa"] = list;
    }
    {
      MountList list;
      // These ids start with "trailer_side_", which yaw_of knows, and carry the hull side tag, so
      // hull panels fit and face outward.
      pair(list, "trailer_side_", "hull", {0.93f, 1.05f, 0.3f}, HULL_SIDE);
      // No mast on the launcher trailer: the mast-top mount is the generator's roof.
      list.push_back(row("mast_top", "hull", {0.3f, 1.98f, 3.0f}, {"mast_top", "roof_sensor", "roof_lamp"}));
      // Fit is decided by tags, not by id: under its own name this mount still takes the same
      // tools as "front_lower".
      list.push_back(row("trailer_front", "hull", {0.0f, 0.9f, 3.6f}, FRONT_LOWER));
      t["us_sam"] = list;
    }
    {
      MountList list;
      pair(list, "trailer_side_", "hull", {0.89f, 1.04f, 0.6f}, HULL_SIDE);
      list.push_back(row("front_lower", "hull", {0.0f, 0.84f, 2.8f}, FRONT_LOWER));
      list.push_back(row("roof_lamp", "hull", {0.35f, 1.95f, 1.9f}, {"roof_lamp", "roof_sensor", "mast_top"}));
      t["us_cbr"] = list;
    }
    {
      MountList list;
      pair(list, "hull_side_", "hull", {1.0f, 1.1f, 0.1f}, HULL_SIDE);
      // Off the centre line, unlike the deck rows placed at x 0.
      list.push_back(row("rear_deck", "hull", {-0.4f, 1.98f, -0.6f}, DECK));
      list.push_back(row("roof_lamp", "hull", {-0.6f, 1.82f, 0.3f}, {"roof_lamp", "roof_sensor"}));
      list.push_back(row("mast_top", "hull", {0.0f, 3.69f, -2.04f}, {"mast_top", "roof_sensor"}));
      t["us_ew"] = list;
    }
    t["us_heli"] = attack_heli(true, 0.95f, 1.8f, 1.74f, 0.3f, {0.0f, 3.06f, 0.25f});
    {
      const Tags pylon = {"pylon_heli", "pylon_air", "pylon_out", "pylon_heavy"};
      // The second tag admits the roof weapons that lack "door_gun": the grenade launcher and the
      // remote weapon station.
      const Tags door = {"door_gun", "roof_mg"};
      // Pylons here have no number, unlike those made by wing_pylons, so outfits written for other
      // aircraft do not reach them. Door mounts keep yaw 0 and their guns point along +z.
      MountList list = {row("pylon_L", "hull", {-1.25f, 2.76f, 0.4f}, pylon),
                        row("pylon_R", "hull", {1.25f, 2.76f, 0.4f}, pylon),
                        row("door_L", "hull", {-1.0f, 2.3f, 2.5f}, door),
                        row("door_R", "hull", {1.0f, 2.3f, 2.5f}, door),
                        row("nose_sensor", "hull", {0.0f, 2.06f, 4.75f}, {"roof_sensor", "mast_top"})};
      t["us_heli2"] = list;
    }
    {
      MountList list;
      const Tags heavy = {"pylon_air", "pylon_heavy"};
      // Stations run from the wing root outward, and z falls from 0.9 to -0.6 along the way. Only
      // the first two take the "pylon_heavy" tag; the fourth adds "wingtip".
      wing_pylons(list, 1.3f, {{2.6f, 0.9f}, {4.3f, 0.4f}, {6.0f, -0.1f}, {7.7f, -0.6f}},
                  {heavy, heavy, {"pylon_air"}, {"pylon_air", "wingtip"}});
      t["us_a10"] = list;
    }
    {
      MountList list;
      const Tags heavy = {"pylon_air", "pylon_heavy"};
      const Tags tip = {"pylon_air", "wingtip"};
      // The inner two pylons and the outer two differ only in their second tag; all four share
      // "pylon_air".
      wing_pylons(list, 1.34f, {{1.7f, -1.24f}, {2.6f, -1.58f}, {3.6f, -1.95f}, {4.6f, -2.33f}},
                  {heavy, heavy, tip, tip});
      t["us_f35"] = list;
    }
    {
      MountList list;
      const Tags uav = {"pylon_uav", "pylon_air"};
      // The UAV tag is used only in this list; the twin missile rack also fits elsewhere through
      // "pylon_air".
      wing_pylons(list, 2.0f, {{2.4f, 0.25f}, {4.2f, 0.25f}}, {uav, uav});
      t["us_drone"] = list;
    }
    t["ru_tank"] = tank_ru();
    t["ru_tank2"] = tank_ru();
    {
      MountList list = {row("roof_mg", "turret", {0.35f, 0.62f, -0.2f}, {"roof_mg", "roof_gun"})};
      pair(list, "hull_side_", "hull", {1.615f, 0.75f, -0.5f}, HULL_SIDE);
      list.push_back(row("front_lower", "hull", {0.0f, 0.8f, 3.38f}, FRONT_LOWER));
      list.push_back(row("rear_deck", "hull", {0.0f, 1.66f, -2.4f}, DECK));
      t["ru_ifv"] = list;
    }
    {
      MountList list;
      pair(list, "hull_side_", "hull", {1.02f, 1.3f, -0.5f}, HULL_SIDE);
      // The deck tags let this lamp mount carry drums, boxes or a spare wheel too, since the type
      // has no deck mount of its own.
      list.push_back(row("roof_lamp", "hull", {-0.55f, 1.66f, 1.6f}, {"roof_lamp", "roof_sensor", "rear_deck", "deck"}));
      t["ru_apc"] = list;
    }
    t["ru_apc2"] = sides_and_deck_ru(1.13f, 1.3f, -0.5f, 1.96f, -1.5f);
    t["ru_arty"] = spg_ru();
    t["ru_spg"] = spg_ru();
    t["ru_mlrs"] = cab_and_sides_ru({0.4f, 2.46f, 2.7f}, 1.0f, 1.55f, 0.9f);
    t["ru_aa"] = sides_and_deck_ru(1.7f, 0.8f, -0.5f, 1.76f, -2.5f);
    t["ru_spaa"] = cab_and_sides_ru({0.4f, 2.5f, 3.0f}, 1.0f, 1.4f, 1.1f);
    t["ru_cbr"] = sides_and_deck_ru(1.11f, 1.6f, -2.4f, 2.24f, -0.8f);
    t["ru_ew"] = sides_and_deck_ru(1.135f, 1.5f, -2.6f, 2.69f, -2.9f);
    // Both types list their outer pylons first, but use the same ids as "us_heli" and so can share
    // its default and presets.
    t["ru_heli"] = attack_heli(false, 0.95f, 1.75f, 1.7f, 0.3f, {0.0f, 3.02f, 0.22f});
    t["ru_heli2"] = attack_heli(false, 1.05f, 1.95f, 1.75f, 0.3f, {0.0f, 3.8f, 0.15f});
    return t;
  }();
  return table;
}

// A type without an entry, such as "us_apc" or "us_f35", has an empty default, and apply_default
// then leaves the model as it is.
const std::map<std::string, AccessoryLoadout, std::less<>>& default_table() {
  // Declared before the table because the table copies it while being built. It names the pylons
  // that attack_heli creates.
  static const AccessoryLoadout heli_default = {{"pylon_L_in", "hellfire_quad"},
                                                {"pylon_R_in", "hellfire_quad"},
                                                {"pylon_L_out", "rocket_pod19"},
                                                {"pylon_R_out", "rocket_pod19"}};
  static const std::map<std::string, AccessoryLoadout, std::less<>> table = {
      {"us_tank", {{"roof_mg", "mg50"}}},
      {"us_tank2", {{"roof_mg", "mg50"}}},
      {"us_ifv", {{"roof_mg", "mg762"}}},
      {"us_recon", {{"roof_mg", "mg762"}}},
      {"us_apc2", {{"roof_mg", "mg50"}}},
      {"us_arty", {{"roof_mg", "mg50"}}},
      {"us_heli", heli_default},
      {"us_heli2", {{"pylon_L", "fuel_tank_aux"}, {"pylon_R", "fuel_tank_aux"}, {"door_L", "mg762"}, {"door_R", "mg762"}}},
      {"us_a10",
       {{"pylon_L1", "bomb_500"},
        {"pylon_R1", "bomb_500"},
        {"pylon_L2", "bomb_500"},
        {"pylon_R2", "bomb_500"},
        {"pylon_L3", "rocket_pod19"},
        {"pylon_R3", "rocket_pod19"},
        {"pylon_L4", "aim9"},
        {"pylon_R4", "aim9"}}},
      {"us_drone",
       {{"pylon_L1", "agm114_twin"}, {"pylon_R1", "agm114_twin"}, {"pylon_L2", "agm114_twin"}, {"pylon_R2", "agm114_twin"}}},
      {"ru_tank", {{"roof_mg", "mg50"}}},
      {"ru_tank2", {{"roof_mg", "mg50"}}},
      {"ru_heli", heli_default},
      {"ru_heli2", heli_default},
      {"ru_arty", {{"roof_mg", "mg50"}}},
      {"ru_spg", {{"roof_mg", "mg50"}}},
  };
  return table;
}

// Four ERA bricks on the hull sides, the start of several presets.
AccessoryLoadout with_side_panels(const std::string& panel, AccessoryLoadout rest) {
  // The panels come first and `panel` may be any accessory id; the callers pass ERA, slat and
  // plain armour panels. With two more pairs in `rest` the loadout has six.
  AccessoryLoadout loadout = {
      {"hull_side_L1", panel}, {"hull_side_L2", panel}, {"hull_side_R1", panel}, {"hull_side_R2", panel}};
  // Appended pairs are applied after the panels, so one that named a panel's mount again would
  // replace that panel.
  loadout.insert(loadout.end(), rest.begin(), rest.end());
  return loadout;
}

const std::map<std::string, UnitAccessories::Presets, std::less<>>& presets_table() {
  // Also built once. The outfits shared by several types are written first and copied into each
  // type's entry.
  static const std::map<std::string, UnitAccessories::Presets, std::less<>> table = [] {
    std::map<std::string, UnitAccessories::Presets, std::less<>> t;
    // "heavy" lists eight pairs. All eight attach on "us_tank", but "ru_tank" has no turret
    // cheeks, so six attach there and the other two are skipped.
    const UnitAccessories::Presets tank = {
        {"heavy", with_side_panels("era_panel", {{"turret_cheek_L", "era_panel"},
                                                 {"turret_cheek_R", "era_panel"},
                                                 {"roof_mg", "mg50"},
                                                 {"rear_deck", "cargo_box"}})},
        {"engineer", {{"front_lower", "dozer_blade"},
                      {"hull_side_L1", "era_panel"},
                      {"hull_side_L2", "era_panel"},
                      {"hull_side_R1", "era_panel"},
                      {"hull_side_R2", "era_panel"},
                      {"roof_mg", "mg50"},
                      {"rear_deck", "fuel_drums"}}},
        {"urban", with_side_panels("armor_plate", {{"roof_mg", "crows"}, {"roof_lamp", "searchlight"}})},
    };
    // The engineer outfit fills only the first panel on each side, the one at z -1.6, and leaves
    // the second bare.
    const UnitAccessories::Presets ifv = {
        {"heavy", with_side_panels("era_panel", {{"turret_side_L", "era_panel"},
                                                 {"turret_side_R", "era_panel"},
                                                 {"roof_mg", "mg762"}})},
        {"engineer", {{"front_lower", "mine_plow"},
                      {"hull_side_L1", "era_panel"},
                      {"hull_side_R1", "era_panel"},
                      {"roof_mg", "mg762"},
                      {"rear_deck", "cargo_box"}}},
    };
    // "mixed" gives the two sides different loads, so left and right must not be treated as mirror
    // images.
    const UnitAccessories::Presets heli = {
        {"atgm", {{"pylon_L_in", "hellfire_quad"},
                  {"pylon_R_in", "hellfire_quad"},
                  {"pylon_L_out", "hellfire_quad"},
                  {"pylon_R_out", "hellfire_quad"},
                  {"mast_top", "longbow_radar"}}},
        {"rocket", {{"pylon_L_in", "rocket_pod19"},
                    {"pylon_R_in", "rocket_pod19"},
                    {"pylon_L_out", "rocket_pod19"},
                    {"pylon_R_out", "rocket_pod19"},
                    {"mast_top", "longbow_radar"}}},
        {"mixed", {{"pylon_L_in", "rocket_pod7"},
                   {"pylon_R_in", "hellfire_quad"},
                   {"pylon_L_out", "rocket_pod19"},
                   {"pylon_R_out", "hellfire_quad"},
                   {"mast_top", "sensor_turret"}}},
    };
    // Each assignment stores its own copy, so later changes to one type's entry would not reach
    // the others.
    t["us_tank"] = tank;
    t["us_tank2"] = tank;
    t["us_ifv"] = ifv;
    t["us_recon"] = ifv;
    t["us_apc"] = {
        {"slat", with_side_panels("slat_panel", {{"rear_deck", "cargo_box"}})},
        {"heavy", with_side_panels("era_panel", {{"roof_lamp", "crows"}, {"rear_deck", "cargo_box"}})},
        {"engineer", {{"front_lower", "dozer_blade"},
                      {"hull_side_L1", "slat_panel"},
                      {"hull_side_R1", "slat_panel"},
                      {"rear_deck", "fuel_drums"}}},
    };
    t["us_apc2"] = {
        {"heavy", with_side_panels("armor_plate", {{"roof_mg", "crows"}, {"rear_deck", "cargo_box"}})},
        {"engineer", {{"front_lower", "dozer_blade"}, {"roof_mg", "mg50"}, {"rear_deck", "fuel_drums"}}},
    };
    // The gun goes to "hull_mg", the id this type's mount list uses.
    t["us_atv"] = {
        {"heavy", with_side_panels("era_panel", {{"rear_deck", "cargo_box"}, {"hull_mg", "mg762"}})},
        {"engineer", {{"front_lower", "mine_plow"},
                      {"rear_deck", "fuel_drums"},
                      {"hull_side_L1", "armor_plate"},
                      {"hull_side_R1", "armor_plate"}}},
    };
    t["us_arty"] = {
        {"heavy", with_side_panels("era_panel", {{"turret_side_L", "era_panel"},
                                                 {"turret_side_R", "era_panel"},
                                                 {"roof_mg", "mg50"},
                                                 {"rear_deck", "cargo_box"}})},
        {"engineer", {{"front_lower", "dozer_blade"}, {"roof_mg", "mg50"}, {"rear_deck", "fuel_drums"}}},
    };
    // Applying "armed" attaches three items, and "armored" five: four panels and the cab gun.
    t["us_mlrs"] = {
        {"armed", {{"cab_mg", "mg50"}, {"hull_side_L1", "armor_plate"}, {"hull_side_R1", "armor_plate"}}},
        {"armored", with_side_panels("era_panel", {{"cab_mg", "mg762"}})},
    };
    // This type has one mount per side, so the two panels are written out and with_side_panels is
    // not used.
    t["us_aa"] = {
        {"heavy", {{"roof_aa", "stinger_pod"},
                   {"hull_side_L", "era_panel"},
                   {"hull_side_R", "era_panel"},
                   {"rear_deck", "cargo_box"}}},
        {"armed", {{"roof_aa", "stinger_pod"}, {"rear_deck", "fuel_drums"}}},
    };
    // Both outfits hang plates on the trailer's sides and differ in what stands on the mast-top
    // mount.
    t["us_sam"] = {
        {"heavy", {{"trailer_side_L", "armor_plate"}, {"trailer_side_R", "armor_plate"}, {"mast_top", "sensor_turret"}}},
        {"recon", {{"mast_top", "ir_jammer"}, {"trailer_side_L", "armor_plate"}, {"trailer_side_R", "armor_plate"}}},
    };
    t["us_cbr"] = {
        {"heavy", {{"trailer_side_L", "armor_plate"}, {"trailer_side_R", "armor_plate"}, {"roof_lamp", "sensor_turret"}}},
    };
    t["us_ew"] = {
        {"heavy", {{"hull_side_L", "armor_plate"},
                   {"hull_side_R", "armor_plate"},
                   {"rear_deck", "cargo_box"},
                   {"mast_top", "sensor_turret"}}},
    };
    t["us_heli"] = heli;
    t["us_heli2"] = {
        {"gunship", {{"pylon_L", "rocket_pod19"}, {"pylon_R", "rocket_pod19"}, {"door_L", "mg762"}, {"door_R", "mg762"}}},
        {"assault", {{"pylon_L", "hellfire_quad"}, {"pylon_R", "hellfire_quad"}, {"door_L", "mg50"}, {"door_R", "mg50"}}},
        {"sensor", {{"pylon_L", "fuel_tank_aux"},
                    {"pylon_R", "fuel_tank_aux"},
                    {"door_L", "mg762"},
                    {"door_R", "mg762"},
                    {"nose_sensor", "sensor_turret"}}},
    };
    t["us_a10"] = {
        {"tankbuster", {{"pylon_L1", "agm65"},
                        {"pylon_R1", "agm65"},
                        {"pylon_L2", "agm65"},
                        {"pylon_R2", "agm65"},
                        {"pylon_L3", "rocket_pod19"},
                        {"pylon_R3", "rocket_pod19"},
                        {"pylon_L4", "aim9"},
                        {"pylon_R4", "aim9"}}},
        {"clean", {}},
        {"strike", {{"pylon_L1", "bomb_500"},
                    {"pylon_R1", "bomb_500"},
                    {"pylon_L2", "gbu"},
                    {"pylon_R2", "gbu"},
                    {"pylon_L3", "rocket_pod7"},
                    {"pylon_R3", "rocket_pod7"},
                    {"pylon_L4", "aim9"},
                    {"pylon_R4", "aim9"}}},
    };
    // "intercept" names only the second and third stations, so the first and fourth end up bare
    // because the loadout is cleared first.
    t["us_f35"] = {
        {"beast", {{"pylon_L1", "gbu"},
                   {"pylon_R1", "gbu"},
                   {"pylon_L2", "aim120"},
                   {"pylon_R2", "aim120"},
                   {"pylon_L3", "aim9"},
                   {"pylon_R3", "aim9"},
                   {"pylon_L4", "fuel_tank_aux"},
                   {"pylon_R4", "fuel_tank_aux"}}},
        {"intercept", {{"pylon_L2", "aim120"}, {"pylon_R2", "aim120"}, {"pylon_L3", "aim120"}, {"pylon_R3", "aim120"}}},
    };
    t["us_drone"] = {
        {"gbu", {{"pylon_L1", "gbu"}, {"pylon_R1", "gbu"}, {"pylon_L2", "aim9"}, {"pylon_R2", "aim9"}}},
        {"strike",
         {{"pylon_L1", "agm114_twin"}, {"pylon_R1", "agm114_twin"}, {"pylon_L2", "agm114_twin"}, {"pylon_R2", "agm114_twin"}}},
        {"clean", {}},
    };
    // Shares the outfits of the "us" tanks; pairs for mounts that are not in tank_ru's list simply
    // do not attach.
    t["ru_tank"] = tank;
    t["ru_tank2"] = tank;
    t["ru_ifv"] = {
        {"heavy", {{"hull_side_L", "era_panel"}, {"hull_side_R", "era_panel"}, {"roof_mg", "mg762"}}},
        {"engineer", {{"front_lower", "mine_plow"},
                      {"hull_side_L", "era_panel"},
                      {"hull_side_R", "era_panel"},
                      {"rear_deck", "fuel_drums"}}},
    };
    t["ru_apc"] = {{"heavy", {{"hull_side_L", "armor_plate"}, {"hull_side_R", "armor_plate"}}}};
    t["ru_heli"] = heli;
    t["ru_heli2"] = heli;
    return t;
  }();
  // Types without an entry, such as "ru_arty", still offer the "stock" outfit that presets puts in
  // front.
  return table;
}

}  // namespace

// The order of the rows is the order catalog returns. An id must be unique and have a branch in
// draw. The tags decide where it fits: one tag in common with the mount is enough, so adding a tag
// opens the accessory to every mount that carries it.
const std::vector<AccessoryDef>& UnitAccessories::catalog_rows() {
  // Kept inside the function so that they are ready whenever the rows are built, whatever the
  // order in which globals are initialised.
  static const Tags roof_guns = {"roof_mg", "roof_gun", "door_gun", "roof_rws"};
  static const Tags sides = {"hull_side", "turret_side", "turret_cheek"};
  static const std::vector<AccessoryDef> rows = {
      {"mg50", ".50 重机枪", "weapon", roof_guns, "12.7mm 重机枪+护盾，对轻装甲与步兵压制"},
      {"mg762", "7.62 通用机枪", "weapon", roof_guns, "轻便通用机枪，射速高"},
      {"mk19", "40mm 自动榴弹发射器", "weapon", {"roof_mg", "roof_gun", "roof_rws"}, "面杀伤，对步兵集群与工事有效"},
      {"crows", "遥控武器站 (.50)", "weapon", {"roof_rws", "roof_mg"}, "车内遥控射击，乘员免暴露"},
      {"tow_box", "双联 TOW 发射箱", "weapon", {"turret_side", "roof_atgm"}, "反坦克导弹，破甲"},
      {"stinger_pod", "四联毒刺发射箱", "weapon", {"pylon_aa", "roof_aa"}, "短程防空导弹"},
      {"rocket_pod19", "19 联装火箭巢", "weapon", {"pylon_heli", "pylon_air", "pylon_heavy"}, "70mm 火箭弹面压制"},
      {"rocket_pod7", "7 联装火箭巢", "weapon", {"pylon_heli", "pylon_air"}, "轻型火箭巢，挂载灵活"},
      {"hellfire_quad", "四联地狱火挂架", "weapon", {"pylon_heli", "pylon_air", "pylon_atgm"}, "精确反装甲导弹"},
      {"agm114_twin", "双联地狱火（无人机）", "weapon", {"pylon_uav", "pylon_air"}, "无人机用精确打击挂架"},
      {"agm65", "AGM-65 小牛导弹", "weapon", {"pylon_air", "pylon_heavy"}, "电视/红外制导空地导弹"},
      {"aim9", "AIM-9 响尾蛇", "weapon", {"pylon_air", "wingtip"}, "近距空空导弹"},
      {"aim120", "AIM-120 AMRAAM", "weapon", {"pylon_air"}, "中距空空导弹"},
      {"bomb_500", "Mk-82 500 磅炸弹", "weapon", {"pylon_air", "pylon_heavy"}, "无制导航空炸弹"},
      {"gbu", "JDAM 制导炸弹", "weapon", {"pylon_air", "pylon_heavy"}, "卫星/惯导精确制导炸弹"},
      {"smoke_launcher", "烟幕弹发射器", "utility", {"hull_side", "turret_side"}, "紧急释放烟幕遮蔽"},
      {"era_panel", "反应装甲板 (ERA)", "armor", sides, "附加反应装甲，抗破甲提升"},
      {"slat_panel", "格栅装甲板", "armor", {"hull_side"}, "格栅/笼式装甲，抗 RPG"},
      {"armor_plate", "附加装甲板", "armor", {"hull_side", "turret_side", "turret_cheek", "cab_side"}, "通用钢制附加装甲"},
      {"mine_plow", "扫雷犁", "utility", {"front_lower"}, "清扫/引爆前方地雷"},
      {"dozer_blade", "推土铲", "utility", {"front_lower"}, "清理路障/废墟"},
      {"fuel_tank_aux", "副油箱", "utility", {"pylon_heli", "pylon_air"}, "增加航程/作战半径"},
      {"fuel_drums", "备用油桶×2", "utility", {"rear_deck", "deck"}, "自带备用燃油"},
      {"cargo_box", "行李/弹药箱", "utility", {"rear_deck", "deck", "roof_rack"}, "携带额外弹药/补给"},
      {"camo_net", "伪装网卷", "utility", {"rear_deck", "deck", "roof_rack"}, "停车后展开伪装"},
      {"antenna_whip", "鞭状天线×2", "utility", {"roof_rear", "roof_rack"}, "增强通信/电子战"},
      {"searchlight", "探照灯", "utility", {"roof_lamp", "turret_top", "roof_sensor"}, "夜间照明/搜索"},
      {"ir_jammer", "红外干扰机", "utility", {"mast_top", "roof_rear", "roof_lamp"}, "干扰红外制导导弹"},
      {"sensor_turret", "光电转塔", "utility", {"mast_top", "roof_sensor", "turret_top"}, "热成像/昼间观察与测距"},
      {"longbow_radar", "毫米波桅顶雷达", "utility", {"mast_top"}, "直升机桅顶雷达，增强侦测"},
      {"spare_wheel", "备胎", "utility", {"rear_deck", "deck"}, "备用轮胎"},
  };
  return rows;
}

// Returns a copy, so callers can sort or change it without touching the shared rows.
std::vector<AccessoryDef> UnitAccessories::catalog() { return catalog_rows(); }

const AccessoryDef* UnitAccessories::definition(std::string_view accessory_id) {
  // The index is made once from the rows and never changes, so the returned pointers stay valid
  // for later use.
  static const std::map<std::string, AccessoryDef, std::less<>> by_id = catalog_map();
  const auto found = by_id.find(accessory_id);
  return found == by_id.end() ? nullptr : &found->second;
}

std::map<std::string, AccessoryDef, std::less<>> UnitAccessories::catalog_map() {
  std::map<std::string, AccessoryDef, std::less<>> by_id;
  // Emplace keeps the first row if an id occurs twice; the later one would be dropped without
  // notice.
  for (const AccessoryDef& def : catalog_rows()) by_id.emplace(def.id, def);
  return by_id;
}

const std::vector<MountSpec>& UnitAccessories::mount_specs(std::string_view type_id) {
  // A static empty list gives unknown types something lasting to refer to, since the function
  // returns a reference.
  static const std::vector<MountSpec> none;
  const auto& table = mount_table();
  const auto found = table.find(type_id);
  // Both arms are const lvalues of the same type, so no temporary is made and the reference points
  // at the stored list.
  return found == table.end() ? none : found->second;
}

AccessoryLoadout UnitAccessories::default_loadout(std::string_view type_id) {
  const auto& table = default_table();
  const auto found = table.find(type_id);
  // Returned by value, so the caller owns its loadout and may edit it.
  return found == table.end() ? AccessoryLoadout{} : found->second;
}

const UnitAccessories::Presets& UnitAccessories::preset_table(std::string_view type_id) {
  // Serves the types that have no presets, for the same reason as in mount_specs.
  static const Presets none;
  const auto& table = presets_table();
  const auto found = table.find(type_id);
  return found == table.end() ? none : found->second;
}

}  // namespace quarn
