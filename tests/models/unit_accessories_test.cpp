/*
 * Exercises the accessory catalogue, the mount tables and the calls that hang accessories on a
 * model. Two models serve as subjects: a helicopter that leaves its builder already outfitted, and
 * a hand-assembled tank that has mounts but carries nothing. A successful attach shows in two
 * places, the model's accessories map and a node below the mount, and the helpers read one each so
 * that tests can tell when the two disagree. Loadouts, defaults and presets are judged by their
 * returned count and by what is left hanging afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "model_rows.h"
#include "models/unit_accessories.h"
#include "models/unit_models.h"
#include "platform/render/mesh.h"

namespace quarn {
namespace {

using testing_models::row;

// The build hangs the default outfit itself, so each test that starts here begins with four
// accessories in place.
std::unique_ptr<UnitModel> apache() { return UnitModels::build(row("us_heli", "heli", 3.3, 2.5, 8.0, 60.0), 3.2); }

// Reads the map side of the state as mount id to accessory id. Entries with a null accessory are
// skipped, and a hung node must carry a string acc_id, since the result is dereferenced directly.
// The sorted map makes comparisons independent of the order of hanging.
std::map<std::string, std::string> hung_on(const UnitModel& model) {
  std::map<std::string, std::string> hung;
  for (const auto& [mount_id, accessory] : model.accessories) {
    if (accessory) hung[mount_id] = *accessory->meta_as<std::string>("acc_id");
  }
  return hung;
}

// Reads the tree side of the state: only direct children tagged with acc_id count, so a replaced
// accessory that stayed in the tree would show up as a second one.
int accessory_nodes_below(const Node& mount) {
  int n = 0;
  for (const auto& child : mount.children()) n += child->has_meta("acc_id") ? 1 : 0;
  return n;
}

// A bare model with the mounts of the telling type us_tank, whose own builder does not exist yet:
// with a turret when asked.
struct TankRig {
  UnitModel root;
  // Must stay declared after root, because members are initialised in declaration order and this
  // one adds a node to root and refers to it.
  Node3D& content = *root.add_child(std::make_unique<Node3D>("content"));
  explicit TankRig(bool with_turret) {
    root.set_meta("type_id", std::string("us_tank"));
    root.set_meta("base", glm::vec4(0.34f, 0.38f, 0.25f, 1.0f));
    // The turret has to exist before the mounts are added: rows whose parent is the turret are
    // left out without one, giving 6 mounts instead of 10.
    if (with_turret) UnitModels::_turret_node(root, content, {0.0f, 2.0f, -0.4f});
    UnitAccessories::add_mounts(root, content, "us_tank");
  }
};

TEST(AccessoryCatalog, HasTheThirtyOneRowsInTableOrderWithTheirTexts) {
  const std::vector<AccessoryDef> rows = UnitAccessories::catalog();
  std::vector<std::string> ids;
  for (const AccessoryDef& def : rows) ids.push_back(def.id);
  const std::vector<std::string> expected = {
      "mg50",          "mg762",       "mk19",        "crows",        "tow_box",       "stinger_pod",
      "rocket_pod19",  "rocket_pod7", "hellfire_quad", "agm114_twin", "agm65",        "aim9",
      "aim120",        "bomb_500",    "gbu",         "smoke_launcher", "era_panel",   "slat_panel",
      "armor_plate",   "mine_plow",   "dozer_blade", "fuel_tank_aux", "fuel_drums",  "cargo_box",
      "camo_net",      "antenna_whip", "searchlight", "ir_jammer",    "sensor_turret", "longbow_radar",
      "spare_wheel"};
  EXPECT_EQ(ids, expected);
  // The map gives the same definitions keyed by id, so the text checks don't depend on row
  // positions.
  const auto by_id = UnitAccessories::catalog_map();
  EXPECT_EQ(by_id.at("mg50").name, ".50 重机枪");
  EXPECT_EQ(by_id.at("mg50").desc, "12.7mm 重机枪+护盾，对轻装甲与步兵压制");
  EXPECT_EQ(by_id.at("agm114_twin").name, "双联地狱火（无人机）");
  EXPECT_EQ(by_id.at("fuel_drums").name, "备用油桶×2");
  EXPECT_EQ(by_id.at("slat_panel").desc, "格栅/笼式装甲，抗 RPG");
  EXPECT_EQ(by_id.at("armor_plate").tags, (std::vector<std::string>{"hull_side", "turret_side", "turret_cheek", "cab_side"}));
  EXPECT_EQ(by_id.at("era_panel").kind, "armor");
}

TEST(AccessoryCatalog, NamesFallBackToTheId) {
  EXPECT_EQ(UnitAccessories::accessory_name("era_panel"), "反应装甲板 (ERA)");
  EXPECT_EQ(UnitAccessories::accessory_name("laser_cannon"), "laser_cannon");
}

TEST(AccessoryMounts, SideMountsFaceOutwardAndTheRestFaceForward) {
  for (const std::string type : {"us_tank", "us_ifv", "us_sam", "ru_apc", "us_heli", "us_a10"}) {
    for (const MountSpec& spec : UnitAccessories::mount_specs(type)) {
      // Whether a mount is a side mount is told from its id alone, so a side row with a new prefix
      // would be held to a yaw of 0 until it is listed here.
      const bool side = spec.id.starts_with("hull_side_") || spec.id.starts_with("turret_side_") ||
                        spec.id.starts_with("turret_cheek_") || spec.id.starts_with("trailer_side_");
      if (!side) {
        EXPECT_EQ(spec.yaw, 0.0f) << type << " " << spec.id;
        continue;
      }
      // For hull_side_L1 this is true, so the yaw must be -pi/2, which turns the accessory's +z to
      // -x, and x must be negative. An R id expects the mirror image.
      const bool left = spec.id.find("_L") != std::string::npos;
      EXPECT_FLOAT_EQ(spec.yaw, (left ? -1.0f : 1.0f) * std::numbers::pi_v<float> / 2.0f) << type << " " << spec.id;
      EXPECT_EQ(spec.position.x < 0.0f, left) << type << " " << spec.id;
    }
  }
}

TEST(AccessoryMounts, TheTellingRowsOfTheTankAndTheA10) {
  const auto& tank = UnitAccessories::mount_specs("us_tank");
  // Stops the test on a short table, since the fixed indices below would read past its end. They
  // also tie the test to the order of the rows.
  ASSERT_EQ(tank.size(), 10u);
  EXPECT_EQ(tank[0].id, "roof_mg");
  EXPECT_EQ(tank[0].parent, "turret");
  EXPECT_EQ(tank[0].position, glm::vec3(0.55f, 1.24f, -0.15f));
  EXPECT_EQ(tank[7].id, "front_lower");
  EXPECT_EQ(tank[7].position, glm::vec3(0.0f, 0.98f, 4.18f));
  const auto& a10 = UnitAccessories::mount_specs("us_a10");
  ASSERT_EQ(a10.size(), 8u);
  EXPECT_EQ(a10[2].id, "pylon_L3");
  EXPECT_EQ(a10[2].position, glm::vec3(-6.0f, 1.3f, -0.1f));
  EXPECT_EQ(a10[7].id, "pylon_R4");
  EXPECT_EQ(a10[7].tags, (std::vector<std::string>{"pylon_air", "wingtip"}));
  // A type with no mount rows yields an empty list, which callers can loop over without a special
  // case.
  for (const char* none : {"ru_atv", "ru_su25", "ru_su34", "ru_drone", "us_inf"}) {
    EXPECT_TRUE(UnitAccessories::mount_specs(none).empty()) << none;
  }
}

TEST(AccessoryMounts, TheApacheCarriesItsDefaultOutfit) {
  auto model = apache();
  std::vector<std::string> mount_ids;
  for (const MountEntry& mount : model->mounts) mount_ids.push_back(mount.id);
  // There are five mounts but four accessories: mast_top is left bare by the default outfit.
  EXPECT_EQ(mount_ids, (std::vector<std::string>{"pylon_L_in", "pylon_L_out", "pylon_R_in", "pylon_R_out", "mast_top"}));
  EXPECT_EQ(hung_on(*model), (std::map<std::string, std::string>{{"pylon_L_in", "hellfire_quad"},
                                                                 {"pylon_R_in", "hellfire_quad"},
                                                                 {"pylon_L_out", "rocket_pod19"},
                                                                 {"pylon_R_out", "rocket_pod19"}}));
}

TEST(AccessoryMounts, TurretRowsNeedATurret) {
  TankRig turretless(false);
  std::vector<std::string> ids;
  for (const MountEntry& mount : turretless.root.mounts) ids.push_back(mount.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"hull_side_L1", "hull_side_L2", "hull_side_R1", "hull_side_R2", "front_lower",
                                           "rear_deck"}));
  // Without a turret there is no roof_mg mount, so that pair is skipped without stopping the rest,
  // and only the cargo box on rear_deck counts.
  EXPECT_EQ(UnitAccessories::apply_loadout(turretless.root, {{"roof_mg", "mg50"}, {"rear_deck", "cargo_box"}}), 1);

  TankRig turreted(true);
  EXPECT_EQ(turreted.root.mounts.size(), 10u);
  // The mount node is named mount_ plus the row's id and sits below the turret node, so it follows
  // the turret's transform.
  const Node* roof = turreted.root.turret->find_child("mount_roof_mg");
  ASSERT_NE(roof, nullptr);
  // Tags are stored on the node as one string, joined by commas without spaces and in row order.
  EXPECT_EQ(*roof->meta_as<std::string>("mount_tags"), "roof_mg,roof_gun,roof_rws");
  EXPECT_EQ(*roof->meta_as<std::string>("mount_parent"), "turret");
}

TEST(AccessoryAttach, TheTagCheckRefusesAMountThatSharesNoTag) {
  TankRig rig(true);
  EXPECT_FALSE(UnitAccessories::attach(&rig.root, "roof_mg", "dozer_blade"));
  // A refusal must not leave even an empty entry behind for the mount.
  EXPECT_TRUE(rig.root.accessories.empty());
  // The last argument turns the tag check off, so the same pair that was just refused now hangs.
  EXPECT_TRUE(UnitAccessories::attach(&rig.root, "roof_mg", "dozer_blade", false));
  EXPECT_EQ(hung_on(rig.root), (std::map<std::string, std::string>{{"roof_mg", "dozer_blade"}}));
}

TEST(AccessoryAttach, ASecondAccessoryReplacesTheFirst) {
  TankRig rig(true);
  ASSERT_TRUE(UnitAccessories::attach(&rig.root, "roof_mg", "mg50"));
  ASSERT_TRUE(UnitAccessories::attach(&rig.root, "roof_mg", "crows"));
  const Node* roof = rig.root.turret->find_child("mount_roof_mg");
  // Looks at the tree as well as the map: the first accessory's node must be gone as soon as
  // attach returns, not merely overwritten in the map.
  EXPECT_EQ(accessory_nodes_below(*roof), 1);
  EXPECT_NE(roof->find_child("acc_crows"), nullptr);
  EXPECT_EQ(hung_on(rig.root), (std::map<std::string, std::string>{{"roof_mg", "crows"}}));
}

TEST(AccessoryAttach, UnknownMountsAccessoriesAndRootsChangeNothing) {
  TankRig rig(true);
  ASSERT_TRUE(UnitAccessories::attach(&rig.root, "roof_mg", "mg50"));
  EXPECT_FALSE(UnitAccessories::attach(&rig.root, "pylon_L1", "mg50"));
  // The mount is valid and taken, so the accessory id has to be looked up before the old accessory
  // is removed; otherwise a mistyped id would strip the mg50.
  EXPECT_FALSE(UnitAccessories::attach(&rig.root, "roof_mg", "laser_cannon"));
  EXPECT_FALSE(UnitAccessories::attach(nullptr, "roof_mg", "mg762"));
  EXPECT_EQ(hung_on(rig.root), (std::map<std::string, std::string>{{"roof_mg", "mg50"}}));
  // The tank has this mount but nothing hangs on it, and detach reports that as false.
  EXPECT_FALSE(UnitAccessories::detach(rig.root, "front_lower"));
}

TEST(AccessoryLoadouts, ApplyingClearsFirstAndCountsWhatHung) {
  auto model = apache();
  // An empty loadout is a valid way to strip a model: it hangs nothing, returns 0 and still clears
  // the four default accessories.
  EXPECT_EQ(UnitAccessories::apply_loadout(*model, {}), 0);
  EXPECT_TRUE(model->accessories.empty());
  for (const MountEntry& mount : model->mounts) EXPECT_EQ(accessory_nodes_below(*mount.node), 0) << mount.id;
  // Both mounts and both accessories exist, so a count of 1 instead of 2 shows that loadouts go
  // through the tag check too.
  EXPECT_EQ(UnitAccessories::apply_loadout(*model, {{"pylon_L_in", "rocket_pod7"}, {"mast_top", "mg50"}}), 1);
  EXPECT_EQ(UnitAccessories::apply_default(*model), 4);
  EXPECT_EQ(hung_on(*model).size(), 4u);
}

TEST(AccessoryLoadouts, TypesWithoutADefaultKeepWhatTheyCarry) {
  auto model = apache();
  // The type is read from the metadata at the time of the call, so changing it after the build is
  // enough to select another default.
  model->set_meta("type_id", std::string("us_cbr"));
  // Unlike apply_loadout with an empty loadout, a missing default returns 0 without clearing, so 0
  // here does not mean that the model is bare.
  EXPECT_EQ(UnitAccessories::apply_default(*model), 0);
  EXPECT_EQ(hung_on(*model).size(), 4u);
  EXPECT_TRUE(UnitAccessories::default_loadout("us_cbr").empty());
}

TEST(AccessoryPresets, StockComesFirstAndUnknownNamesChangeNothing) {
  const auto presets = UnitAccessories::presets("us_heli");
  std::vector<std::string> names;
  for (const auto& [name, loadout] : presets) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"stock", "atgm", "rocket", "mixed"}));
  EXPECT_EQ(presets.front().second, UnitAccessories::default_loadout("us_heli"));
  // A type without mount rows still gets one preset, so a list of presets is not empty for it.
  EXPECT_EQ(UnitAccessories::presets("ru_su25").size(), 1u);

  auto model = apache();
  // An unknown name gives -1, distinct from the 0 of a loadout that hung nothing, and it is
  // rejected before anything is cleared.
  EXPECT_EQ(UnitAccessories::apply_preset(*model, "us_heli", "bombs"), -1);
  EXPECT_EQ(hung_on(*model).size(), 4u);
  // This preset fills all five mounts, including the mast that the default leaves bare.
  EXPECT_EQ(UnitAccessories::apply_preset(*model, "us_heli", "atgm"), 5);
  EXPECT_EQ(hung_on(*model).at("mast_top"), "longbow_radar");
  // The Russian tanks share the US tank's presets, whose cheek rows they lack.
  EXPECT_EQ(UnitAccessories::presets("ru_tank"), UnitAccessories::presets("us_tank"));
}

TEST(AccessoryMeshes, AreSharedPerAccessoryAndBaseColour) {
  const glm::vec4 olive(0.34f, 0.38f, 0.25f, 1.0f);
  const auto first = UnitAccessories::_build("mg50", olive);
  // Compares the returned handles, not the geometry: an equal id and colour must give the very
  // same mesh, and a different colour another one.
  EXPECT_EQ(UnitAccessories::_build("mg50", olive), first);
  EXPECT_NE(UnitAccessories::_build("mg50", {0.5f, 0.5f, 0.5f, 1.0f}), first);
  EXPECT_GT(first->triangle_count(), 0u);
  // An unknown id gives a mesh with no surfaces instead of null, so the result can be dereferenced
  // either way.
  EXPECT_EQ(UnitAccessories::_build("laser_cannon", olive)->surface_count(), 0u);
  // A row added to the catalogue without geometry to go with it fails here.
  for (const AccessoryDef& def : UnitAccessories::catalog()) {
    EXPECT_GT(UnitAccessories::_build(def.id, olive)->triangle_count(), 0u) << def.id;
  }
}

// Side panels show their bricks, slats and bolts on the outer face, +z.
TEST(AccessoryMeshes, SidePanelsFaceOutAlongPlusZ) {
  for (const char* panel : {"era_panel", "slat_panel", "armor_plate"}) {
    const Surface& surface = UnitAccessories::_build(panel, {0.3f, 0.3f, 0.3f, 1.0f})->surface(0);
    // The start values lie far outside any panel, so the first vertex replaces both; with no
    // vertices max_z would stay at -1e9 and fail below.
    float min_z = 1e9f;
    float max_z = -1e9f;
    for (const glm::vec3& p : surface.positions) {
      min_z = std::min(min_z, p.z);
      max_z = std::max(max_z, p.z);
    }
    // The back of the panel lies at z = 0 or in front of it, with 1e-5 for rounding, so it does
    // not sink into the side it hangs on.
    EXPECT_GE(min_z, -1e-5f) << panel;
    EXPECT_GT(max_z, 0.1f) << panel;
  }
}

}  // namespace
}  // namespace quarn
