/*
 * Checks the models that UnitModels::build produces from a unit row: the key a template is shared
 * under, the builder chosen, the fit to the row's footprint, and the resulting node tree. Meshes
 * hang below a node named content, which carries the fit's scale and offset, while flags, spin
 * records and mounts sit on the root. Builds of the same row give separate trees that share mesh
 * data, so the clone tests move, wreck and free one model and look for effects on the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model_probe.h"
#include "model_rows.h"
#include "models/unit_accessories.h"
#include "models/unit_materials.h"
#include "models/unit_models.h"

namespace quarn {
namespace {

using testing_models::all_nodes;
using testing_models::child_names;
using testing_models::row;
using testing_models::vertex_bounds;

// Precondition: the model has a Node3D child named content, since the result of the cast is
// dereferenced directly.
Node3D& content_of(UnitModel& model) { return *dynamic_cast<Node3D*>(model.find_child("content")); }

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- Keys.

TEST(TemplateKey, JoinsTheRowsAppearanceWithTheSnappedScale) {
  // The parts are id, arch, scale, colour, w, h and d. The colour is printed in decimal, so
  // 0x4a4f3e reads 4869950, and the sixth row argument, 60, does not appear because it does not
  // alter the key.
  EXPECT_EQ(UnitModels::template_key(row("us_heli", "heli", 3.3, 2.5, 8.0, 60.0, 0x4a4f3e), 3.2),
            "us_heli|heli|3.2|4869950|3.3|2.5|8");
  UnitType bare;
  bare.id = "x";
  // A missing arch leaves an empty field and missing numbers print as 0, so the number of
  // separators stays the same.
  EXPECT_EQ(UnitModels::template_key(bare, 2.0), "x||2|0|0|0|0");
}

TEST(TemplateKey, ScalesThatSnapAlikeShareATemplate) {
  const UnitType heli = row("us_heli", "heli");
  // 3.2004 snaps to 3.2 and shares its template, while 3.21 stays distinct. A different width or
  // colour must also give a new key, or one unit would be drawn with another's mesh.
  EXPECT_EQ(UnitModels::template_key(heli, 3.2), UnitModels::template_key(heli, 3.2004));
  EXPECT_NE(UnitModels::template_key(heli, 3.2), UnitModels::template_key(heli, 3.21));
  EXPECT_NE(UnitModels::template_key(heli, 3.2), UnitModels::template_key(row("us_heli", "heli", 3.1), 3.2));
  EXPECT_NE(UnitModels::template_key(heli, 3.2),
            UnitModels::template_key(row("us_heli", "heli", 3.0, 2.0, 6.0, 0.0, 0x112233), 3.2));
}

// ---- Fit.

// A bare model whose only mesh is a box of the given size with its low corner at `corner`.
struct BoxModel {
  UnitModel root;
  // Relies on root being declared first, as the reference is bound to a node that root owns.
  Node3D& content = *root.add_child(std::make_unique<Node3D>("content"));

  BoxModel(glm::vec3 size, glm::vec3 corner) {
    MB b;
    // The box takes a centre, so half the size is added to the low corner.
    b.box(corner + size * 0.5f, size, paint({0.5f, 0.5f, 0.5f, 1.0f}));
    UnitModels::_add(content, b, "hull");
  }
};

// The scale is the smallest of three ratios: w x us over the box's width, d x us over its length,
// and 1.55 x h x us over its height. In the second case the footprint would allow 1.5, but the
// height allows 1.55 x 1.8 / 2 = 1.395. In the third, the missing width counts as 6, giving 12 / 4
// = 3, just under the height's 3.1.
TEST(TemplateFit, FillsTheTighterDirectionUnderTheHeightCap) {
  const struct {
    double w, h, d, us;
    double scale;
  } cases[] = {
      {3.0, 1.0, 9.0, 2.0, 1.5},         // min(6 / 4, 18 / 8); 2 high x 1.5 = 3 <= 3.1
      {3.0, 0.9, 9.0, 2.0, 1.395},       // the cap: 1.55 x 1.8 / 2
      {-3.0, 2.0, 30.0, 2.0, 12.0 / 4.0}, // a width at or below 0 counts as missing: 6 x 2 / 4
      {3.0, 1.0, 9.0, 0.0, 9.6 / 4.0},   // a scale at or below 0 counts as 3.2
  };
  for (const auto& c : cases) {
    // The corner is away from the origin, with the box centred at x 3 and z 1 and its floor at
    // 0.5, so the placement checks fail unless the fit recentres the model and sets it on the
    // ground.
    BoxModel model({4.0f, 2.0f, 8.0f}, {1.0f, 0.5f, -3.0f});
    UnitType t = row("box", "tank", c.w, c.h, c.d);
    UnitModels::_finish(model.root, model.content, t, c.us);
    EXPECT_NEAR(model.content.scale.x, c.scale, 1e-5) << c.w << " " << c.h << " " << c.us;
    EXPECT_EQ(model.content.scale.x, model.content.scale.z);
    const Aabb placed = *vertex_bounds(model.root);
    EXPECT_NEAR(placed.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(placed.center().x, 0.0f, 1e-5f);
    EXPECT_NEAR(placed.center().z, 0.0f, 1e-5f);
  }
}

// With no mesh there are no bounds to divide by, so the fit must leave the scale at 1 and the
// position at the origin.
TEST(TemplateFit, LeavesAModelWithoutMeshesUnscaled) {
  UnitModel root;
  Node3D& content = *root.add_child(std::make_unique<Node3D>("content"));
  UnitModels::_finish(root, content, row("empty", "tank"), 3.2);
  EXPECT_EQ(content.scale, glm::vec3(1.0f));
  EXPECT_EQ(content.position, glm::vec3(0.0f));
}

// The box of a model's meshes in the root's frame, leaving out the subtrees of its spinning parts.
Aabb airframe_bounds(const UnitModel& model) {
  std::optional<Aabb> box;
  std::vector<const Node*> spinning;
  for (const SpinEntry& spin : model.spin_nodes) spinning.push_back(spin.node.get());
  testing_models::each_mesh(model, [&](const MeshInstance3D& drawn, const glm::mat4& frame) {
    // Walks up through the ancestors, because blades and hub details are children of the spinning
    // node and not the node itself.
    for (const Node* up = &drawn; up; up = up->parent()) {
      if (std::find(spinning.begin(), spinning.end(), up) != spinning.end()) return;
    }
    const Aabb placed = drawn.mesh->aabb().transformed(frame);
    box = box ? box->merged(placed) : placed;
  });
  // Precondition: the model has at least one mesh outside its spinning parts, otherwise the box is
  // empty.
  return *box;
}

TEST(TemplateFit, HelicopterRotorsOverhangAndDronePropellersCount) {
  const UnitType heli = row("us_heli", "heli", 3.3, 2.5, 8.0, 60.0);
  auto apache = UnitModels::build(heli, 3.2);
  const Aabb airframe = airframe_bounds(*apache);
  // The larger ratio shows which side touches the footprint. For this row the limits are 3.3 x 3.2
  // = 10.56 across and 8 x 3.2 = 25.6 along, and a value of 1 means one side is reached and
  // neither is exceeded.
  const double fill = std::max(airframe.size.x / (3.3 * 3.2), airframe.size.z / (8.0 * 3.2));
  EXPECT_NEAR(fill, 1.0, 1e-3) << "the airframe alone fills the footprint";
  // If the rotor counted in the fit, the disc could not be wider than 10.56; here it has to pass
  // 15.84.
  EXPECT_GT(vertex_bounds(*apache)->size.x, 3.3 * 3.2 * 1.5) << "the rotor disc overhangs it";

  const UnitType drone = row("us_drone", "drone", 6.0, 1.2, 3.4, 320.0);
  auto mq9 = UnitModels::build(drone, 3.2);
  const Aabb whole = *vertex_bounds(*mq9);
  // The small factor leaves room for float rounding; the propeller is included in these bounds,
  // unlike the helicopter's rotors.
  EXPECT_LE(whole.size.x, 6.0 * 3.2 * 1.0001);
  EXPECT_LE(whole.size.z, 3.4 * 3.2 * 1.0001);
  EXPECT_NEAR(std::max(whole.size.x / (6.0 * 3.2), whole.size.z / (3.4 * 3.2)), 1.0, 1e-3);
}

// ---- Dispatch, flags and node trees.

struct DispatchCase {
  const char* id;
  // May be absent; such a row falls through to the infantry builder, as does an arch with no
  // builder of its own, such as plane.
  std::optional<std::string> arch;
  double fly;
  const char* builder;
  const char* main_mesh;
  // True when the content has a child whose name starts with detail_.
  bool detail;
  bool is_heli;
  // For helicopters this follows the fly value: us_heli2 with 0 is not in the air. Jets and drones
  // are flagged as air even at 0.
  bool is_air;
  bool is_inf;
};

// The xx_ ids are unknown, so they show the fallback within a family: the builder is still chosen
// by arch, but no detail is added because none is registered for the id.
const DispatchCase DISPATCH[] = {
    {"us_heli", "heli", 60, "_apache", "body", true, true, true, false},
    {"xx_gunship", "heli", 60, "_apache", "body", false, true, true, false},
    {"us_heli2", "heli", 0, "_blackhawk", "body", true, true, false, false},
    {"us_f35", "jet", 0, "_f35", "body", true, false, true, false},
    {"xx_jet", "jet", 400, "_f35", "body", false, false, true, false},
    {"ru_scout", "drone", 0, "_orlan", "body", false, false, true, false},
    {"xx_drone", "drone", 200, "_mq9", "body", false, false, true, false},
    // The detail follows the id alone: a Bradley id of another arch gets the Bradley hull detail.
    {"us_recon", "recon", 0, "_infantry", "squad", true, false, false, true},
    {"ru_recon", "inf", 0, "_infantry", "squad", true, false, false, true},
    {"us_plane", "plane", 0, "_infantry", "squad", false, false, false, true},
    {"us_mg", std::nullopt, 0, "_infantry", "squad", true, false, false, true},
};

TEST(TemplateDispatch, ArchThenIdPickTheBuilderAndIdAloneTheDetail) {
  for (const DispatchCase& c : DISPATCH) {
    const UnitType t = row(c.id, c.arch, 4.0, 2.0, 8.0, c.fly);
    // Checked apart from the built tree, since several builders give their main mesh the same name
    // and the tree could not tell them apart.
    EXPECT_EQ(UnitModels::base_builder(t).name, c.builder) << c.id;
    auto model = UnitModels::build(t, 3.2);
    ASSERT_TRUE(model) << c.id;
    const std::vector<std::string> names = child_names(content_of(*model));
    EXPECT_TRUE(has(names, c.main_mesh)) << c.id;
    const bool detail = std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("detail_"); });
    EXPECT_EQ(detail, c.detail) << c.id;
    EXPECT_EQ(model->is_heli, c.is_heli) << c.id;
    EXPECT_EQ(model->is_air, c.is_air) << c.id;
    EXPECT_EQ(model->is_inf, c.is_inf) << c.id;
    EXPECT_FALSE(model->has_turret) << c.id;
    const std::string* type_id = model->meta_as<std::string>("type_id");
    // Stops here if the metadata is missing, because the next line dereferences the pointer.
    ASSERT_TRUE(type_id);
    EXPECT_EQ(*type_id, c.id);
  }
}

TEST(TemplateDispatch, EveryGroundFamilyBuildsAModelWithAHull) {
  for (const char* arch : {"tank", "ifv", "apc", "atv", "spg", "mlrs", "aa", "sam", "radar", "ew"}) {
    const UnitType t = row(std::string("us_") + arch, arch);
    auto model = UnitModels::build(t, 3.2);
    ASSERT_TRUE(model) << arch;
    EXPECT_TRUE(has(child_names(content_of(*model)), "hull")) << arch;
  }
}

struct SpinSpec {
  const char* node;
  glm::vec3 axis;
  double speed;
  // True when the rate depends on the unit's speed, as for main rotors; tail rotors and propellers
  // turn at a fixed rate.
  bool variable;
};

struct TreeCase {
  const char* id;
  const char* arch;
  std::vector<const char*> content_parts;  // besides the mounts
  std::vector<SpinSpec> spins;
};

// Model axes: y points up, x runs across the body and z along it. Main rotors turn about y, tail
// rotors about x and propellers about z.
const glm::vec3 UP{0, 1, 0};
const glm::vec3 ACROSS{1, 0, 0};
const glm::vec3 ALONG{0, 0, 1};

const std::vector<TreeCase>& tree_cases() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid and the axis constants above are already initialised.
  static const std::vector<TreeCase> cases = {
      {"us_heli", "heli", {"body", "rotor_main", "rotor_tail", "detail_hull"},
       {{"rotor_main", UP, 16, true}, {"rotor_tail", ACROSS, 34, false}}},
      {"us_heli2", "heli", {"body", "rotor_main", "rotor_tail", "detail_hull"},
       {{"rotor_main", UP, 14, true}, {"rotor_tail", ACROSS, 30, false}}},
      {"ru_heli", "heli", {"body", "rotor_main", "rotor_tail", "detail_hull"},
       {{"rotor_main", UP, 16, true}, {"rotor_tail", ACROSS, 34, false}}},
      {"ru_heli2", "heli", {"body", "rotor_top", "rotor_low", "detail_hull"},
       {{"rotor_top", UP, 15, true}, {"rotor_low", UP, -15, true}}},
      {"us_a10", "jet", {"body", "detail_hull"}, {}},
      {"us_f35", "jet", {"body", "detail_hull"}, {}},
      {"ru_su25", "jet", {"body", "detail_hull"}, {}},
      {"ru_su34", "jet", {"body", "detail_hull"}, {}},
      {"us_drone", "drone", {"body", "prop", "detail_hull"}, {{"prop", ALONG, 26, false}}},
      {"ru_drone", "drone", {"body", "prop", "detail_hull"}, {{"prop", ALONG, 40, false}}},
      {"us_inf", "inf", {"squad", "detail_squad"}, {}},
      {"us_sniper", "inf", {"squad", "detail_squad"}, {}},
      {"us_mg", "inf", {"squad", "detail_squad"}, {}},
      {"us_atgm", "inf", {"squad", "detail_squad"}, {}},
      {"ru_inf", "inf", {"squad", "detail_squad"}, {}},
      {"ru_recon", "inf", {"squad", "detail_squad"}, {}},
      {"ru_mg", "inf", {"squad", "detail_squad"}, {}},
      {"ru_atgm", "inf", {"squad", "detail_squad"}, {}},
  };
  return cases;
}

// The 18 ids built here: the parts below `content`, the blades and hub details on every rotor, the
// spin records with their metadata, and the mounts of the type in list order.
TEST(TemplateTree, EveryModelBuiltHereHasItsPartsSpinsAndMounts) {
  for (const TreeCase& c : tree_cases()) {
    auto model = UnitModels::build(row(c.id, c.arch, 4.0, 2.0, 8.0, 100.0), 3.2);
    ASSERT_TRUE(model) << c.id;
    Node3D& content = content_of(*model);
    std::set<std::string> expected(c.content_parts.begin(), c.content_parts.end());
    // Mounts are read from the accessory specs rather than listed in the table, so a changed mount
    // list needs no edit here.
    for (const MountSpec& spec : UnitAccessories::mount_specs(c.id)) expected.insert("mount_" + spec.id);
    const std::vector<std::string> names = child_names(content);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << c.id;
    // The set comparison hides duplicates; comparing the counts catches a part that was added
    // twice.
    EXPECT_EQ(names.size(), expected.size()) << c.id;

    // An assertion rather than an expectation, because the loop indexes both lists. The order of
    // the records is checked as well.
    ASSERT_EQ(model->spin_nodes.size(), c.spins.size()) << c.id;
    for (std::size_t i = 0; i < c.spins.size(); ++i) {
      const SpinEntry& spin = model->spin_nodes[i];
      ASSERT_TRUE(spin.node) << c.id;
      EXPECT_EQ(spin.node->name(), c.spins[i].node) << c.id;
      EXPECT_EQ(glm::normalize(spin.axis), c.spins[i].axis) << c.id;
      EXPECT_EQ(spin.speed, c.spins[i].speed) << c.id;
      EXPECT_EQ(spin.var_speed, c.spins[i].variable) << c.id;
      EXPECT_TRUE(spin.node->has_meta("spin_axis") && spin.node->has_meta("spin_speed") && spin.node->has_meta("spin_var"));
      const std::vector<std::string> rotor_parts = child_names(*spin.node);
      EXPECT_TRUE(has(rotor_parts, "blades")) << c.id << " " << c.spins[i].node;
      // Drone propellers are left out here, as the hub detail is required for helicopters alone.
      if (std::string(c.arch) == "heli") {
        const bool hub = has(rotor_parts, "detail_hub") || has(rotor_parts, "detail_tailhub");
        EXPECT_TRUE(hub) << c.id << " " << c.spins[i].node;
      }
    }
    EXPECT_TRUE(model->axles.empty()) << c.id;
    std::vector<std::string> mount_ids;
    for (const MountEntry& mount : model->mounts) mount_ids.push_back(mount.id);
    std::vector<std::string> spec_ids;
    for (const MountSpec& spec : UnitAccessories::mount_specs(c.id)) spec_ids.push_back(spec.id);
    // Compared as vectors, so the mounts must come in the order of the specs and not merely match
    // as a set.
    EXPECT_EQ(mount_ids, spec_ids) << c.id;
  }
}

TEST(TemplateTree, KaHasNoTailRotorAndItsRotorsTurnOppositeWays) {
  auto ka = UnitModels::build(row("ru_heli2", "heli", 3.2, 2.6, 8.0, 60.0), 3.2);
  EXPECT_EQ(content_of(*ka).find_child("rotor_tail"), nullptr);
  ka->tick_view(0.1, std::nan(""), 14.0, 0.0);
  // Both rotors vary with speed and get the same factor, so 15 and -15 must give mirrored angles.
  // At speed 14 the factor is about 0.598, which turns them by about 0.897 and -0.897 in 0.1 s.
  EXPECT_NEAR(ka->spin_nodes[0].angle, -ka->spin_nodes[1].angle, 1e-12);
}

// ---- Clones.

TEST(TemplateClone, ClonesShareMeshesButMoveAndWreckAlone) {
  const UnitType heli = row("us_heli", "heli", 3.3, 2.5, 8.0, 60.0);
  auto first = UnitModels::build(heli, 3.2);
  auto second = UnitModels::build(heli, 3.2);
  ASSERT_NE(first.get(), second.get());
  const auto* first_body = dynamic_cast<MeshInstance3D*>(content_of(*first).find_child("body"));
  const auto* second_body = dynamic_cast<MeshInstance3D*>(content_of(*second).find_child("body"));
  // Sharing the mesh keeps a clone cheap, and it is why per-model changes such as the wreck
  // material go on the instance and not on the mesh.
  EXPECT_EQ(first_body->mesh, second_body->mesh);
  EXPECT_NE(first_body, second_body);

  first->tick_view(0.1, std::nan(""), 14.0, 0.0);
  EXPECT_NE(first->spin_nodes[0].node->rotation, glm::vec3(0.0f));
  EXPECT_EQ(second->spin_nodes[0].node->rotation, glm::vec3(0.0f));
  // A clone's spin records must point at its own nodes; records copied as they stand would turn
  // the rotors of another model.
  EXPECT_NE(first->spin_nodes[0].node.get(), second->spin_nodes[0].node.get());

  first->make_wreck(wreck_material());
  EXPECT_EQ(first_body->material_override, wreck_material());
  EXPECT_EQ(second_body->material_override, nullptr);
  // Built after the first clone was wrecked, so a clean result shows that the wreck did not reach
  // the template either.
  auto third = UnitModels::build(heli, 3.2);
  EXPECT_FALSE(third->wrecked);
  EXPECT_EQ(dynamic_cast<MeshInstance3D*>(content_of(*third).find_child("body"))->material_override, nullptr);

  // first_body dangles from here on. The remaining clone has to keep spinning without the nodes of
  // the freed one.
  first.reset();
  second->tick_view(0.1, std::nan(""), 14.0, 0.0);
  EXPECT_NE(second->spin_nodes[0].node->rotation, glm::vec3(0.0f));
}

TEST(TemplateClone, ClonesListTheDefaultAccessoriesOnTheirMounts) {
  auto apache = UnitModels::build(row("us_heli", "heli", 3.3, 2.5, 8.0, 60.0), 3.2);
  const std::map<std::string, std::string> expected = {{"pylon_L_in", "hellfire_quad"},
                                                       {"pylon_R_in", "hellfire_quad"},
                                                       {"pylon_L_out", "rocket_pod19"},
                                                       {"pylon_R_out", "rocket_pod19"}};
  std::map<std::string, std::string> hung;
  for (const auto& [mount_id, accessory] : apache->accessories) {
    ASSERT_TRUE(accessory) << mount_id;
    hung[mount_id] = *accessory->meta_as<std::string>("acc_id");
    EXPECT_EQ(accessory->parent()->name(), "mount_" + mount_id);
  }
  // Comparing whole maps fails on a missing accessory, an extra one, or one hung on the wrong
  // pylon.
  EXPECT_EQ(hung, expected);
  for (const MountEntry& mount : apache->mounts) {
    EXPECT_EQ(mount.node->name(), "mount_" + mount.id);
    EXPECT_EQ(mount.parent, "hull");
  }
}

}  // namespace
}  // namespace quarn
