/*
 * Checks how a UnitModel animates and how it freezes as a wreck, using a small hand-built rig
 * instead of a real unit. Parts are registered on the root through the UnitModels helpers, and
 * tick_view then moves them from the time step, turret aim, speed and recoil. Turret and spin
 * angles are kept as doubles on the root and written into float node rotations, so the tests
 * compare both with different tolerances. After make_wreck the same tick_view calls must change
 * nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model_probe.h"
#include "models/unit_materials.h"
#include "models/unit_model.h"
#include "models/unit_models.h"

namespace quarn {
namespace {

// NaN as the aim means there is no target; one test also passes it as a time step that must be
// ignored.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
constexpr double PI = std::numbers::pi;

// A model with every kind of moving part, registered the way the builders do it.
struct Rig {
  // Declared before content, because members are initialised in declaration order and content is
  // added to root.
  UnitModel root;
  Node3D* content = root.add_child(std::make_unique<Node3D>("content"));
  Node3D* turret = nullptr;
  Node3D* barrel = nullptr;
  Node3D* rotor = nullptr;
  Node3D* prop = nullptr;
  Node3D* axle = nullptr;

  // Registration order matters: the rotor becomes spin_nodes[0] and the prop spin_nodes[1], and
  // the tests index them that way. The prop's axis has length 2 on purpose, so a missing
  // normalisation would show up in its rotation.
  Rig() {
    turret = UnitModels::_turret_node(root, *content, {0.0f, 1.5f, 0.0f});
    MB gun;
    gun.cyl({0, 0, 0}, {0, 0, 3}, 0.1f, 0.1f, 8, glm::vec4(0.3f, 0.3f, 0.3f, CLASS_METAL));
    barrel = UnitModels::_barrel_node(root, *turret, gun, {0.0f, 0.4f, 1.0f}, 0.42);
    rotor = content->add_child(std::make_unique<Node3D>("rotor_main"));
    UnitModels::_add_spin(root, *rotor, {0, 1, 0}, 10.0, true);
    prop = content->add_child(std::make_unique<Node3D>("prop"));
    UnitModels::_add_spin(root, *prop, {0, 0, 2}, 20.0, false);
    axle = UnitModels::_wheel_axle(*content, root, 0.0f, 1.2f, 0.1f, 0.3f, 0.1f, {0.3f, 0.3f, 0.3f, CLASS_METAL},
                                   {0.1f, 0.1f, 0.1f, CLASS_RUBBER});
  }
};

struct TurretCase {
  const char* name;
  double from;
  double aim;
  double limit;
  double dt;
  double expected;
};

// The turret eases toward the clamped aim at 3 per second, always the short way round.
const TurretCase TURRET_CASES[] = {
    {"no target brings it home", 1.0, NONE, PI, 0.1, 0.7},
    {"the limit caps the aim", 0.0, 3.0, 1.15, 0.5, 1.15},
    {"through pi, not back through 0", 3.0, -3.0, PI, 0.1, std::remainder(3.0 + (2.0 * PI - 6.0) * 0.3, 2.0 * PI)},
    {"a long step snaps onto the aim", -0.5, 0.8, PI, 0.4, 0.8},
};

// A step covers min(1, 3 x dt) of the gap. From 1.0 toward home at dt 0.1 that leaves 1.0 - 0.3 =
// 0.7; at dt 0.4 the factor would be 1.2, so the turret lands on the aim without overshooting.
// From 3.0 to -3.0 the short gap is 2 pi - 6, about 0.283, giving about 3.085.
TEST(UnitModelTurret, EasesTowardTheClampedAim) {
  for (const TurretCase& c : TURRET_CASES) {
    Rig rig;
    rig.root.turret_limit = c.limit;
    rig.root.cur_turret = c.from;
    rig.root.tick_view(c.dt, c.aim, 0.0, 0.0);
    EXPECT_NEAR(rig.root.cur_turret, c.expected, 1e-9) << c.name;
    EXPECT_NEAR(rig.turret->rotation.y, c.expected, 1e-6) << c.name;
  }
}

TEST(UnitModelTurret, StopsAtItsLimitHoweverLongItTurns) {
  Rig rig;
  rig.root.turret_limit = 1.15;
  for (int i = 0; i < 60; ++i) {
    rig.root.tick_view(0.1, 3.0, 0.0, 0.0);
    EXPECT_LE(rig.root.cur_turret, 1.15);
  }
  // Each step leaves 0.7 of the gap, so after 60 steps the remainder is far below the tolerance.
  EXPECT_NEAR(rig.root.cur_turret, 1.15, 1e-6);
}

TEST(UnitModelBarrel, RecoilsAlongMinusZOnlyForPositiveRecoil) {
  Rig rig;
  rig.root.tick_view(0.1, NONE, 0.0, 1.0);
  EXPECT_NEAR(rig.barrel->position.z, 1.0f - 0.42f, 1e-6f);
  rig.root.tick_view(0.1, NONE, 0.0, -0.5);
  // Exact equality holds because the barrel returns to its rest position rather than being moved
  // back by a difference.
  EXPECT_EQ(rig.barrel->position, glm::vec3(0.0f, 0.4f, 1.0f));
}

// The variable rate is base x (0.45 + 0.55 x min(speed / 52, 1)). At speed 26 a base of 10 gives
// 7.25 rad/s, and 90 gives the same 10 as 52.
TEST(UnitModelSpin, VariableRotorsScaleWithSpeedFixedOnesDoNot) {
  const struct {
    double speed;
    double rotor_rate;
  } cases[] = {{0.0, 10.0 * 0.45}, {26.0, 10.0 * (0.45 + 0.55 * 0.5)}, {52.0, 10.0}, {90.0, 10.0}};
  for (const auto& c : cases) {
    Rig rig;
    rig.root.tick_view(0.01, NONE, c.speed, 0.0);
    EXPECT_NEAR(rig.root.spin_nodes[0].angle, c.rotor_rate * 0.01, 1e-9) << "speed " << c.speed;
    EXPECT_NEAR(rig.rotor->rotation.y, c.rotor_rate * 0.01, 1e-6) << "speed " << c.speed;
    EXPECT_NEAR(rig.root.spin_nodes[1].angle, 20.0 * 0.01, 1e-9) << "speed " << c.speed;
  }
}

// The axis is normalised and the turn follows the right-hand rule; the angle stays below 2 pi however
// long the match, and the node's rotation is rebuilt from it.
TEST(UnitModelSpin, AnglesStayBelowTwoPiAndRebuildTheRotation) {
  Rig rig;
  // A thousand seconds in steps of 0.05 turn the prop by 20000 rad, which wraps to about 0.621.
  for (int i = 0; i < 20000; ++i) rig.root.tick_view(0.05, NONE, 60.0, 0.0);
  const double prop_angle = rig.root.spin_nodes[1].angle;
  EXPECT_LT(std::abs(prop_angle), 2.0 * PI);
  EXPECT_NEAR(prop_angle, std::fmod(20.0 * 0.05 * 20000.0, 2.0 * PI), 1e-6);
  const glm::mat3 turned = Node3D::basis_of(rig.prop->rotation);
  const glm::vec3 x_axis = turned * glm::vec3(1, 0, 0);
  EXPECT_NEAR(x_axis.x, std::cos(prop_angle), 1e-5);
  EXPECT_NEAR(x_axis.y, std::sin(prop_angle), 1e-5);
  EXPECT_NEAR(glm::length(x_axis), 1.0f, 1e-5f);
}

TEST(UnitModelAxles, RollOnlyAboveSpeed005AtSpeedOverRadius) {
  Rig rig;
  // The threshold is exclusive: a full second at exactly 0.05 must not roll the axle.
  rig.root.tick_view(1.0, NONE, 0.05, 0.0);
  EXPECT_EQ(rig.axle->rotation.x, 0.0f);
  rig.root.tick_view(0.1, NONE, 5.0, 0.0);
  // A wheel of radius 0.1 counts as 0.2: 25 rad/s; the top of the wheel moves toward +z.
  EXPECT_NEAR(rig.axle->rotation.x, 2.5f, 1e-6f);
  const glm::vec3 top = Node3D::basis_of(rig.axle->rotation) * glm::vec3(0, 1, 0);
  EXPECT_GT(top.z, 0.0f);
}

TEST(UnitModelView, NothingMovesWithoutTime) {
  Rig rig;
  // Zero, negative and NaN steps are rejected before anything is applied, including the recoil,
  // which otherwise takes effect in a single tick.
  for (const double dt : {0.0, -0.1, NONE}) rig.root.tick_view(dt, 1.0, 30.0, 1.0);
  EXPECT_EQ(rig.root.cur_turret, 0.0);
  EXPECT_EQ(rig.barrel->position, glm::vec3(0.0f, 0.4f, 1.0f));
  EXPECT_EQ(rig.rotor->rotation, glm::vec3(0.0f));
  EXPECT_EQ(rig.axle->rotation, glm::vec3(0.0f));
}

TEST(UnitModelWreck, CoversEveryMeshSkewsTheTurretOnceAndFreezesTheModel) {
  Rig rig;
  rig.root.tick_view(0.1, 0.5, 30.0, 0.0);
  const double turret_before = rig.root.cur_turret;
  rig.root.make_wreck(wreck_material());
  int meshes = 0;
  testing_models::each_mesh(rig.root, [&](const MeshInstance3D& drawn, const glm::mat4&) {
    ++meshes;
    EXPECT_EQ(drawn.material_override, wreck_material()) << drawn.name();
    EXPECT_FALSE(drawn.cast_shadow) << drawn.name();
    EXPECT_EQ(drawn.mesh->surface(0).material, unit_material()) << "the shared mesh keeps its material";
  });
  EXPECT_EQ(meshes, 2);
  // The skew is added to the angle the turret had when it was hit, so the wreck keeps its last
  // aim.
  EXPECT_NEAR(rig.turret->rotation.y, turret_before + 0.55, 1e-6);
  EXPECT_NEAR(rig.turret->rotation.z, 0.16, 1e-6);
  EXPECT_NEAR(rig.barrel->position.z, 1.0f - 0.25f, 1e-6f);

  const glm::vec3 turret = rig.turret->rotation;
  const glm::vec3 rotor = rig.rotor->rotation;
  // A second call must not add another 0.55, and the tick after it asks for full recoil, which
  // would pull a live barrel to 0.58 instead of 0.75.
  rig.root.make_wreck(wreck_material());
  rig.root.tick_view(0.1, -1.0, 30.0, 1.0);
  EXPECT_EQ(rig.turret->rotation, turret);
  EXPECT_EQ(rig.rotor->rotation, rotor);
  EXPECT_NEAR(rig.barrel->position.z, 0.75f, 1e-6f);
}

}  // namespace
}  // namespace quarn
