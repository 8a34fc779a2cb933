/*
 * Flies aircraft with procedural models in a bare world and checks that the model node and the
 * trail last as long as the aircraft does. SetUp hooks the model maker, the world node and the
 * trail log into the game; a test then starts a sortie, steps the game and compares the node and
 * the logged points with the aircraft's state. Removal is read from the node's deletion mark, so
 * the tests take hold of the node before the aircraft goes.
 */
#include <gtest/gtest.h>

#include "arms/air_fixture.h"
#include "models/unit_mesh.h"
#include "models/unit_model_node.h"
#include "shell/bare_world.h"

namespace quarn {
namespace {

// The effects object as far as the aircraft use it: the trail points fed, by trail id.
class TrailLog : public EffectsService {
 public:
  void clear_transients() override {}
  void spawn_explosion(double, double, double, double, std::string_view) override {}
  void feed_trail(std::string_view id, const MarkPoint& at, std::string_view style, std::string_view) override {
    // One point is stored per call, so a list's length counts the feeds for that id.
    points[std::string(id)].push_back(at);
    styles[std::string(id)] = style;
  }
  std::map<std::string, std::vector<MarkPoint>> points;
  std::map<std::string, std::string> styles;
};

// Sorties over a world with the procedural models: the jets fly their own models.
class AircraftModelTest : public AirFixture {
 protected:
  void SetUp() override {
    // The roster and the game are changed after the base SetUp but before a sortie starts, because
    // an aircraft has its model as soon as the sortie begins.
    AirFixture::SetUp();
    for (UnitType& type : map.roster) {
      if (type.category() == "plane") type.arch = "jet";
    }
    game.unit_models = &models;
    game.world_node = &world;
    game.vfx = &trails;
  }

  // The aircraft's model node in the world, checked to be a unit model.
  Node3D* scene_node(const Aircraft& craft) {
    // A craft without a mesh gives null here too, since dynamic_cast passes a null pointer
    // through.
    auto* node = dynamic_cast<UnitModelNode*>(craft.mesh.get());
    return node ? node->node() : nullptr;
  }

  UnitMesh models;
  BareWorld world;
  TrailLog trails;
};

TEST_F(AircraftModelTest, ASortieFliesItsModelScaled115AndFollowingIt) {
  Aircraft& craft = sortie(0, "us_a10", "cas", 5000, 6000);
  Node3D* node = scene_node(craft);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->parent(), &world);
  EXPECT_EQ(node->scale, glm::vec3(1.15f));
  EXPECT_EQ(node->position, glm::vec3(glm::dvec3(craft.x, craft.y, craft.z)));
  EXPECT_FLOAT_EQ(node->rotation.y, static_cast<float>(craft.heading));
  const std::string* type_id = dynamic_cast<UnitModelNode&>(*craft.mesh).model()->meta_as<std::string>("type_id");
  EXPECT_EQ(*type_id, "us_a10");
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(node->position, glm::vec3(glm::dvec3(craft.x, craft.y, craft.z)));
  EXPECT_FLOAT_EQ(node->rotation.y, static_cast<float>(craft.heading));
  // One point per step, and none from the start of the sortie.
  EXPECT_EQ(trails.points["ac_" + craft.id].size(), 30u);
  EXPECT_EQ(trails.styles["ac_" + craft.id], "jet");
}

TEST_F(AircraftModelTest, ALostAircraftFreesItsModelAndItsTrailStops) {
  Aircraft& craft = sortie(0, "us_a10", "cas", 5000, 6000);
  // The id and the node are taken now, because `craft` must not be relied on once the aircraft is
  // destroyed.
  const std::string trail = "ac_" + craft.id;
  const Ref<Node3D> node = scene_node(craft);
  step();
  air()._destroy_aircraft(craft, "shot");
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->is_queued_for_deletion());
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(trails.points[trail].size(), 1u);
}

TEST_F(AircraftModelTest, ALandedAircraftFreesItsModel) {
  Aircraft& craft = sortie(0, "us_a10", "cas", 5000, 6000);
  const Ref<Node3D> node = scene_node(craft);
  air().order_rtb(craft.id);
  // The cap of 4000 steps turns a craft that does not land into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 4000 && !air().get_aircraft(0).empty(); ++i) step();
  ASSERT_TRUE(air().get_aircraft(0).empty());
  EXPECT_TRUE(node->is_queued_for_deletion());
}

TEST_F(AircraftModelTest, ClearingTheFleetFreesEveryModel) {
  const Ref<Node3D> first = scene_node(sortie(0, "us_a10", "cas", 5000, 6000));
  const Ref<Node3D> second = scene_node(sortie(1, "ru_su25", "cas", 5000, 6000));
  air().clear();
  EXPECT_TRUE(first->is_queued_for_deletion());
  EXPECT_TRUE(second->is_queued_for_deletion());
}

TEST_F(AircraftModelTest, AnAircraftOfAGroundFamilyFliesThatFamilysModel) {
  for (UnitType& type : map.roster) {
    // The arch decides on the model even for a plane, while the scale of 1.15 stays.
    if (type.id == "us_a10") type.arch = "radar";
  }
  Aircraft& craft = sortie(0, "us_a10", "cas", 5000, 6000);
  auto* node = dynamic_cast<UnitModelNode*>(craft.mesh.get());
  ASSERT_TRUE(node && node->node());
  EXPECT_TRUE(node->model()->has_turret);
  EXPECT_EQ(node->node()->scale, glm::vec3(1.15f));
}

TEST_F(AircraftModelTest, WithoutAWorldNoModelAndNoTrail) {
  game.world_node = nullptr;
  Aircraft& craft = sortie(0, "us_a10", "cas", 5000, 6000);
  EXPECT_EQ(craft.mesh, nullptr);
  step();
  EXPECT_TRUE(trails.points.empty());
}

}  // namespace
}  // namespace quarn
