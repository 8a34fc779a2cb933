/*
 * Drives UnitMesh the way a caller would: set a scale, ask for a model holder or a silhouette by
 * unit type, then use what comes back. The scale is state inside UnitMesh, so it has to be set
 * before the call it should affect. Holders are owned by the caller through unique_ptr, while
 * silhouette meshes are shared and handed out again for the same type.
 */
#include <gtest/gtest.h>

#include <set>

#include "model_rows.h"
#include "models/plain_model_mesh.h"
#include "models/unit_mesh.h"
#include "models/unit_model_node.h"
#include "platform/render/mesh.h"

namespace quarn {
namespace {

using testing_models::row;

// The radius is max(w, d) x scale x 0.32, with 9 as the side when neither size is above 0. For w
// 4, d 10 at scale 2 that is 10 x 2 x 0.32 = 6.4.
TEST(UnitMeshRadius, IsTheLongerSideTimesScaleTimes032) {
  UnitType bare;
  bare.id = "bare";
  const struct {
    const char* name;
    UnitType type;
    double us;
    double radius;
  } cases[] = {
      {"no w or d", bare, 3.2, 9.0 * 3.2 * 0.32},
      {"w 4, d 10 at 2", row("x", "tank", 4.0, 2.0, 10.0), 2.0, 6.4},
      {"a size at or below 0 counts as missing", row("x", "tank", -4.0, 2.0, 0.0), 2.0, 9.0 * 2.0 * 0.32},
      {"a scale at or below 0 counts as 3.2", row("x", "tank", 4.0, 2.0, 10.0), 0.0, 10.0 * 3.2 * 0.32},
  };
  for (const auto& c : cases) {
    UnitMesh models;
    models.set_scale(c.us);
    EXPECT_NEAR(models.radius_of(c.type), c.radius, 1e-9) << c.name;
  }
}

TEST(UnitMeshHolder, EveryCallGivesItsOwnNodeToFree) {
  UnitMesh models;
  const UnitType heli = row("us_heli", "heli", 3.3, 2.5, 8.0, 60.0);
  std::unique_ptr<ModelNode> first = models.model_holder(heli);
  std::unique_ptr<ModelNode> second = models.model_holder(heli);
  auto* a = dynamic_cast<UnitModelNode*>(first.get());
  auto* b = dynamic_cast<UnitModelNode*>(second.get());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->model(), b->model());
  EXPECT_TRUE(a->offers_tick_view() && a->offers_make_wreck());
  // Freeing one holder must leave the other usable, so the second is ticked and wrecked after the
  // first is gone.
  first.reset();
  ASSERT_NE(b->model(), nullptr);
  b->tick_view(0.1, 0.0, 14.0, 0.0);
  b->make_wreck();
  EXPECT_TRUE(b->model()->wrecked);
}

TEST(UnitMeshHolder, TheScaleSetsTheSizeOfLaterModels) {
  UnitMesh models;
  const UnitType squad = row("us_inf", "inf", 5.0, 1.8, 5.0);
  auto small = models.model_holder(squad);
  models.set_scale(6.4);
  auto large = models.model_holder(squad);
  const auto scale_of = [](ModelNode& node) {
    auto* model = dynamic_cast<UnitModelNode&>(node).model();
    return dynamic_cast<Node3D*>(model->find_child("content"))->scale.x;
  };
  // The small model is measured after the scale changed, so a ratio of 2 also proves that existing
  // models are not resized.
  EXPECT_NEAR(scale_of(*large), 2.0f * scale_of(*small), 1e-4f);
}

TEST(UnitMeshSilhouettes, EveryFamilyHasAModelAndASilhouetteBuiltOncePerTypeId) {
  UnitMesh models;
  for (const char* arch : {"tank", "ifv", "apc", "atv", "spg", "mlrs", "aa", "sam", "radar", "ew", "heli", "jet",
                           "drone", "inf"}) {
    const UnitType type = row(std::string("sil_") + arch, arch);
    EXPECT_NE(models.model_holder(type), nullptr) << arch;
    const std::shared_ptr<ModelMesh> mesh = models.mesh_for(type);
    // Pointer equality, not equal content: the second request must return the mesh built by the
    // first.
    EXPECT_EQ(models.mesh_for(type), mesh) << arch;
    const auto* plain = dynamic_cast<const PlainModelMesh*>(mesh.get());
    ASSERT_TRUE(plain) << arch;
    ASSERT_EQ(plain->mesh->surface_count(), 1u) << arch;
    EXPECT_GT(plain->mesh->triangle_count(), 12u * 3u) << arch;
    EXPECT_EQ(plain->mesh->surface(0).material->cull, CullMode::Disabled) << arch;
    std::unique_ptr<ModelNode> node = models.plain_node(mesh);
    auto* scene = dynamic_cast<SceneModelNode*>(node.get());
    ASSERT_TRUE(scene && scene->node()) << arch;
    EXPECT_EQ(dynamic_cast<MeshInstance3D*>(scene->node())->mesh, plain->mesh) << arch;
  }
}

TEST(UnitMeshPassThroughs, ForwardToTheAccessories) {
  EXPECT_EQ(UnitMesh::accessory_catalog().size(), 31u);
  EXPECT_EQ(UnitMesh::accessory_map().count("gbu"), 1u);
  EXPECT_EQ(UnitMesh::presets_for("us_drone").size(), 4u);
  UnitMesh models;
  auto node = models.model_holder(row("us_drone", "drone", 6.0, 1.2, 3.4, 320.0));
  UnitModel& drone = *dynamic_cast<UnitModelNode&>(*node).model();
  EXPECT_EQ(UnitMesh::mount_ids(drone), (std::vector<std::string>{"pylon_L1", "pylon_L2", "pylon_R1", "pylon_R2"}));
  // The preset reports 4, matching the four pylons listed above, and an empty loadout reports 0.
  EXPECT_EQ(UnitMesh::apply_preset(drone, "us_drone", "gbu"), 4);
  EXPECT_EQ(UnitMesh::apply_loadout(drone, {}), 0);
}

}  // namespace
}  // namespace quarn
