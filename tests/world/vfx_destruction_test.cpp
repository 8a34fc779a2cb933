// Building dust, fires and collapses, ground clouds and wrecks.

#include <gtest/gtest.h>

#include <cmath>

#include "vfx_fixture.h"

namespace quarn {
namespace {

// Where and how large each dust burst of a collapse went, and where the crater lies.
struct CollapseLayout {
  // Both vectors are filled in one pass over the dust pool, so entry i of each belongs to the same
  // emitter.
  std::vector<glm::vec3> dust;
  std::vector<float> sizes;
  glm::vec3 crater{0.0f};
  // The comparison of floats is exact, so a single changed random draw anywhere in the collapse
  // makes two layouts differ.
  bool operator==(const CollapseLayout&) const = default;
};

// The scene is taken by value and destroyed on return, so the layout copies positions and sizes
// out and keeps no pointer to an emitter.
CollapseLayout collapse(VfxTest& test, std::unique_ptr<VfxScene> s, double radius, int building) {
  (void)test;
  s->vfx->spawn_building_collapse({1000, 40, 1000}, radius, 40, building);
  CollapseLayout layout;
  for (const CpuParticles3D* e : s->vfx->pool(EmitterKind::Dust)) {
    layout.dust.push_back(e->position);
    layout.sizes.push_back(e->scale_max);
  }
  // The crater is the second decal that a collapse leaves; at() throws if there are fewer than
  // two.
  layout.crater = s->vfx->decal_nodes().at(1).pos;
  return layout;
}

TEST_F(VfxTest, ACollapseRepeatsItsPatternForTheSameBuilding) {
  // Each call gets a fresh scene with the same seed and settings, which leaves the building number
  // as the one input that differs between the first two layouts and the third.
  const CollapseLayout first = collapse(*this, scene(), 6.0, 0);
  const CollapseLayout again = collapse(*this, scene(), 6.0, 0);
  const CollapseLayout other = collapse(*this, scene(), 6.0, 1);
  EXPECT_EQ(first, again);
  EXPECT_NE(first.dust, other.dust);
  EXPECT_NE(first.crater, other.crater);
  EXPECT_EQ(first.dust.size(), 7u);
}

TEST_F(VfxTest, CollapseSizeAndBurstCountFollowTheRadius) {
  struct Case {
    double radius;
    double sz;
    std::size_t dust_pool;
  };
  // The size factor does not follow the radius in proportion: radius 9 gives 1.0, a third of it
  // still gives 0.85, and 40 gives 3.1. The first flash is then 72, 61.2 and 223.2 across.
  for (const Case c : {Case{9, 1.0, 8}, Case{3, 0.85, 7}, Case{40, 3.1, 8}}) {
    SCOPED_TRACE(c.radius);
    const auto s = scene();
    // Shake depends on the distance to the camera, so it is moved from its default place high
    // above the map to 500 m from the collapse, where a share of 0.75 is left.
    s->camera->position = {1000, 40, 1500};
    s->vfx->spawn_building_collapse({1000, 40, 1000}, c.radius, 20, 5);
    EXPECT_NEAR(s->vfx->active_sprites()[0].s0, 72.0 * c.sz, 1e-9);
    EXPECT_EQ(s->vfx->pool(EmitterKind::Dust).size(), c.dust_pool);
    EXPECT_EQ(s->vfx->active_rings()[0].s1, 145.0 * c.sz);
    // Radius 9 shakes by 0.6 x 1.0 x 0.75 = 0.45. Radius 40 would reach 1.395 and is held at 0.95.
    EXPECT_NEAR(s->root->shake_amp, std::min(0.6 * c.sz * 0.75, 0.95), 1e-6);
  }
}

TEST_F(VfxTest, TallBuildingsRaiseABigGroundCloud) {
  struct Case {
    double height;
    float factor;
  };
  // The step lies between 29 and 30: a height of 30 gives an upper layer of 0.46 x 22 = 10.12, and
  // 29 gives 0.8 of that, 8.096.
  for (const Case c : {Case{30, 1.0f}, Case{29, 0.8f}}) {
    const auto s = scene();
    s->vfx->spawn_building_collapse({1000, 40, 1000}, 20, c.height, 2);
    ASSERT_EQ(s->vfx->smoke_nodes().size(), 1u);
    // The upper layer is the holder's second child. The cast yields null for another kind of node,
    // hence the check before it is read.
    const auto* upper = dynamic_cast<const CpuParticles3D*>(s->vfx->smoke_nodes()[0].n->child(1));
    ASSERT_NE(upper, nullptr);
    EXPECT_NEAR(upper->scale_max, 0.46f * c.factor * 22.0f, 1e-4f) << c.height;
  }
}

TEST_F(VfxTest, BuildingFiresAreCappedAndStoppedByKey) {
  const auto s = scene();
  // Keys b0 to b15 fill the list to its cap of 16, with no frame run in between, so none of them
  // can have expired.
  for (int i = 0; i < 16; ++i) {
    s->vfx->spawn_building_burn({1000.0 + i, 40, 1000}, 4, 36, 0.8, false, "b" + std::to_string(i));
  }
  // The handle turns false once its node is freed, which shows that the dropped fire's node went
  // too and not just its record.
  const Ref<Node3D> oldest = s->vfx->burn_nodes()[0].n;
  s->vfx->spawn_building_burn({1200, 40, 1000}, 4, 36, 0.8, false, "b16");
  EXPECT_EQ(s->vfx->burn_nodes().size(), 16u);
  EXPECT_FALSE(oldest);
  // The seventeenth fire pushed out b0, the oldest, and the rest moved up one place.
  EXPECT_EQ(s->vfx->burn_nodes()[0].key, "b1");
  // A key that no burning fire carries removes nothing.
  s->vfx->stop_building_burn("b99");
  s->vfx->stop_building_burn("");
  EXPECT_EQ(s->vfx->burn_nodes().size(), 16u);
  s->vfx->stop_building_burn("b5");
  EXPECT_EQ(s->vfx->burn_nodes().size(), 15u);
}

TEST_F(VfxTest, ABigFireBurnsLargerAndBrighter) {
  const auto s = scene("full", "night");
  s->vfx->spawn_building_burn({1000, 40, 1000}, 10, 70, 1.0, true, "b1");
  const Vfx::Burn& fire = s->vfx->burn_nodes()[0];
  const auto emitter = [&](std::size_t i) { return dynamic_cast<const CpuParticles3D*>(fire.n->child(i)); };
  EXPECT_EQ(emitter(0)->amount, 19);
  EXPECT_EQ(emitter(1)->amount, 22);
  EXPECT_EQ(emitter(2)->amount, 5);
  EXPECT_FLOAT_EQ(emitter(1)->lifetime, 9.0f);
  // The large fire scales its parts by 3.45: smoke particles reach 36 x 3.45 = 124.2 and the
  // flames sit 1.6 x 3.45 = 5.52 above the holder.
  const float sc = 2.5f * 1.38f;
  EXPECT_NEAR(emitter(1)->scale_max, 36.0f * sc, 1e-3f);
  EXPECT_NEAR(emitter(0)->position.y, 1.6f * sc, 1e-4f);
  // The base energy of 8.3 is multiplied by the night light boost of 1.2, which gives 9.96.
  EXPECT_NEAR(fire.e0, 8.3 * 1.2, 1e-9);
  EXPECT_NEAR(fire.light->range, 84.0f, 1e-4f);
}

TEST_F(VfxTest, FlickerFollowsThePlaceInTheList) {
  const auto s = scene();
  s->vfx->spawn_building_burn({1000, 40, 1000}, 4, 60, 0.8, false, "b1");
  s->vfx->spawn_building_burn({1100, 40, 1000}, 4, 60, 0.8, false, "b2");
  s->tree.step(0.5);
  const double T = s->vfx->time();
  // This is a copy of the record: removing b1 shifts the list, and a reference to place 1 would no
  // longer be valid, while the copy still reaches the light.
  const Vfx::Burn second = s->vfx->burn_nodes()[1];
  // The phases 2.3 and 0.7 belong to place 1 in the list and keep neighbouring fires out of step.
  // The energy swings between 0.6 and 1.0 of its base.
  EXPECT_NEAR(second.light->energy, second.e0 * (0.8 + 0.14 * std::sin(13 * T + 2.3) + 0.06 * std::sin(29 * T + 0.7)),
              1e-4);
  s->vfx->stop_building_burn("b1");
  s->tree.step(0.5);
  const double later = s->vfx->time();
  // With b1 gone the fire stands at place 0, so both phase offsets drop out of the formula.
  EXPECT_NEAR(second.light->energy, second.e0 * (0.8 + 0.14 * std::sin(13 * later) + 0.06 * std::sin(29 * later)),
              1e-4);
}

TEST_F(VfxTest, ExpiredFiresLeaveTheListAtExpiryAndBurnOutAfterSevenSeconds) {
  const auto s = scene();
  s->vfx->spawn_building_burn({1000, 40, 1000}, 4, 1.0, 0.8, false, "b1");
  const Ref<Node3D> holder = s->vfx->burn_nodes()[0].n;
  // The fire's time of 1 s has passed: its record is gone and its emitter has stopped, but the
  // holder stays so that the particles in flight can finish.
  s->run(1.1);
  EXPECT_TRUE(s->vfx->burn_nodes().empty());
  ASSERT_TRUE(holder);
  EXPECT_FALSE(dynamic_cast<const CpuParticles3D*>(holder->child(0))->is_emitting());
  // 7.9 s in, just short of the 1 s of burning plus 7 s of burning out; the next 0.3 s crosses
  // that mark.
  s->run(6.8);
  EXPECT_TRUE(holder);
  s->run(0.3);
  EXPECT_FALSE(holder);
}

TEST_F(VfxTest, WrecksAreClampedCappedAndLeaveAScorch) {
  const auto s = scene();
  s->vfx->spawn_wreck({1000, 40, 1000}, 0.55);
  const Vfx::Wreck& wreck = s->vfx->wreck_nodes()[0];
  // A size of 0.55 is raised to 0.6, so the light reaches 70 + 34 x 0.6 = 90.4 and the scorch
  // measures 1.2 x 0.6 x 22 = 15.84.
  EXPECT_NEAR(wreck.light->range, 70.0f + 34.0f * 0.6f, 1e-4f);
  EXPECT_NEAR(s->vfx->decal_nodes()[0].size, 1.2f * 0.6f * 22.0f, 1e-4f);
  // The expiry is a time on the node's clock, which still stands at 0 here, so it equals the
  // lifetime of 28 s.
  EXPECT_EQ(wreck.expire, 28.0);
  const Ref<Node3D> first = wreck.n;
  // Ten more wrecks make eleven in all, one above the cap, and the oldest is freed to make room.
  for (int i = 0; i < 10; ++i) s->vfx->spawn_wreck({1000.0 + 10 * i, 40, 1000}, 1.0);
  EXPECT_EQ(s->vfx->wreck_nodes().size(), 10u);
  EXPECT_FALSE(first);
}

TEST_F(VfxTest, BuildingDustAddsDebrisOnlyForLargerHits) {
  const auto s = scene();
  s->vfx->spawn_building_dust({1000, 40, 1000}, 0.6);
  EXPECT_TRUE(s->vfx->pool(EmitterKind::Debris).empty());
  EXPECT_FLOAT_EQ(s->vfx->pool(EmitterKind::Dust)[0]->scale_max, 48.0f * 0.6f);
  s->vfx->spawn_building_dust({1000, 40, 1000}, 5.0);
  ASSERT_EQ(s->vfx->pool(EmitterKind::Debris).size(), 1u);
  // Size 2 already gives debris of 3.8, so at size 5 this is the upper limit and not a scaled
  // value.
  EXPECT_FLOAT_EQ(s->vfx->pool(EmitterKind::Debris)[0]->scale_max, 3.8f);
}

}  // namespace
}  // namespace quarn
