// The effects node's pools and primitives and its combat effects, without GL.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/material.h"
#include "vfx_fixture.h"

namespace quarn {
namespace {

TEST_F(VfxTest, QualityIsFixedAtSetupFromTheArtLevelAndTheTimeOfDay) {
  struct Case {
    const char* art_fx;
    const char* time;
    double scale;
    double boost;
    int lights;
  };
  // In these rows the particle scale goes with the art level and the light boost with the time of
  // day, while the light cap climbs from 5 to 14 beside the boost.
  for (const Case c : {Case{"full", "golden", 1.0, 1.0, 5}, Case{"balanced", "night", 0.65, 1.2, 7},
                       Case{"lite", "terminal", 0.35, 2.3, 14}}) {
    SCOPED_TRACE(std::string(c.art_fx) + " " + c.time);
    // The settings are written before the scene is built, because the node reads them once during
    // its setup.
    const auto s = scene(c.art_fx, c.time);
    EXPECT_EQ(s->vfx->p_scale(), c.scale);
    EXPECT_EQ(s->vfx->light_boost(), c.boost);
    EXPECT_EQ(s->vfx->light_pool_max(), c.lights);
    // A later change of the time of day waits for the next scene's node.
    s->world->apply_time_preset(std::string_view(c.time) == "golden" ? "night" : "golden");
    EXPECT_EQ(s->vfx->light_boost(), c.boost);
  }
  // With no world to ask, the node ignores the full and terminal settings just written and stays
  // at its defaults of 0.65, 1.0 and 5 lights.
  const auto bare = scene("full", "terminal", false);
  EXPECT_EQ(bare->vfx->p_scale(), 0.65);
  EXPECT_EQ(bare->vfx->light_boost(), 1.0);
  EXPECT_EQ(bare->vfx->light_pool_max(), 5);
}

TEST_F(VfxTest, EmitterCountsFollowTheQuality) {
  struct Case {
    EmitterKind kind;
    int full, balanced, lite;
  };
  // The counts match the full ones times 1.0, 0.65 or 0.35 with the fraction cut off: 18 sparks x
  // 0.65 = 11.7 gives 11. Puff and dust at lite quality come out one higher than the cut, 2 for
  // 1.75 and 3 for 2.8.
  const Case cases[] = {{EmitterKind::Fire, 16, 10, 5},  {EmitterKind::Smoke, 12, 7, 4},
                        {EmitterKind::Puff, 5, 3, 2},    {EmitterKind::Sparks, 18, 11, 6},
                        {EmitterKind::Debris, 12, 7, 4}, {EmitterKind::Dust, 8, 5, 3},
                        {EmitterKind::Water, 14, 9, 4}};
  for (const char* art : {"full", "balanced", "lite"}) {
    const auto s = scene(art);
    // It takes these three effects together to put an emitter into each pool of the table; the
    // water explosion is the one that fills the water pool.
    s->vfx->spawn_explosion(1000, 40, 1000, 1.0, "ground");
    s->vfx->spawn_explosion(200, 10, 1000, 1.0, "water");
    s->vfx->spawn_impact({1000, 30, 1000}, "ground", 1.0);
    for (const Case& c : cases) {
      ASSERT_FALSE(s->vfx->pool(c.kind).empty());
      // The level is held as a string_view so that the comparisons below look at the text and not
      // at the pointers.
      const std::string_view level = art;
      const int want = level == "full" ? c.full : level == "lite" ? c.lite : c.balanced;
      EXPECT_EQ(s->vfx->pool(c.kind).front()->amount, want) << art << " " << static_cast<int>(c.kind);
    }
  }
}

TEST_F(VfxTest, AFullBusyPoolRestartsItsFirstEmitterAndCyclesOn) {
  const auto s = scene();
  // No frame runs between the bursts, so each finds the earlier emitters still busy and adds one
  // more to the pool.
  for (int i = 0; i < 8; ++i) s->vfx->spawn_building_dust({100.0 * i, 30, 0}, 1.0);
  // The pool is copied because a restart changes its order, and the checks below need the order
  // from before.
  const std::vector<CpuParticles3D*> before = s->vfx->pool(EmitterKind::Debris);
  ASSERT_EQ(before.size(), 8u);  // the cap
  s->vfx->spawn_building_dust({5000, 30, 0}, 1.0);
  const auto& after = s->vfx->pool(EmitterKind::Debris);
  ASSERT_EQ(after.size(), 8u);
  // The restarted emitter moves from the front to the back, which keeps the pool ordered from the
  // oldest burst to the newest. The next restart therefore takes the one that was second.
  EXPECT_EQ(after.back(), before[0]);
  EXPECT_EQ(after.back()->position.x, 5000.0f);
  s->vfx->spawn_building_dust({6000, 30, 0}, 1.0);
  EXPECT_EQ(s->vfx->pool(EmitterKind::Debris).back(), before[1]);
  // A burst never keeps the size of the previous one.
  s->vfx->spawn_building_dust({7000, 30, 0}, 2.0);
  // The emitter was last set for a burst of size 1, so the size has to be written anew on each
  // restart.
  EXPECT_FLOAT_EQ(s->vfx->pool(EmitterKind::Debris).back()->scale_max, 3.8f);
  // Once the bursts have lived out, the first idle emitter in pool order serves.
  s->run(3.0);
  s->vfx->spawn_building_dust({8000, 30, 0}, 1.0);
  // An idle emitter is reused where it stands and is not moved to the back, so the new burst is
  // found at the front.
  EXPECT_EQ(s->vfx->pool(EmitterKind::Debris).front()->position.x, 8000.0f);
}

TEST_F(VfxTest, DecalsRingThroughFortyEightSlotsAtRepeatingHeights) {
  const auto s = scene();
  const double ground = s->vfx->pos_guard(1000, 1000);
  for (int i = 0; i < 48; ++i) s->vfx->spawn_explosion(1000, 60, 1000, 1.0, "ground");
  const auto& decals = s->vfx->decal_nodes();
  ASSERT_EQ(decals.size(), 48u);
  for (std::size_t i = 0; i < 7; ++i) {
    // The height repeats every five slots, from 0.55 to 0.63 above the ground, and slot 5 is back
    // at 0.55. The 2 cm steps keep overlapping decals of neighbouring slots out of one plane,
    // where they would flicker.
    EXPECT_NEAR(decals[i].pos.y, ground + 0.55 + static_cast<double>(i % 5) * 0.02, 1e-3) << i;
  }
  EXPECT_FLOAT_EQ(decals[0].size, 22.0f);  // scorch
  // All 48 slots are taken, so the 49th decal overwrites slot 0 and turns a scorch into a crater;
  // the 50th then overwrites slot 1.
  s->vfx->spawn_explosion(1010, 60, 1000, 1.5, "vehicle");
  EXPECT_FLOAT_EQ(decals[0].pos.x, 1010.0f);
  EXPECT_FLOAT_EQ(decals[0].size, 39.0f);  // a crater of 1.5
  s->vfx->spawn_explosion(1020, 60, 1000, 1.0, "ground");
  EXPECT_FLOAT_EQ(decals[1].pos.x, 1020.0f);
  EXPECT_FLOAT_EQ(decals[2].pos.x, 1000.0f);
  // Each image is one batch; the scorches are drawn oldest first, so a newer one lies on top.
  const MultiMesh* scorches = s->vfx->decal_batch("scorch");
  const MultiMesh* craters = s->vfx->decal_batch("crater");
  ASSERT_TRUE(scorches && craters);
  // Slots 2 to 47 still hold 46 old scorches and slot 1 holds a new one, which makes 47; slot 0
  // has gone over to the crater batch.
  ASSERT_EQ(scorches->instance_count(), 47u);
  ASSERT_EQ(craters->instance_count(), 1u);
  // Drawing starts at slot 2, now the oldest, and ends with the scorch just written to slot 1, so
  // batch order differs from slot order once the ring has wrapped.
  EXPECT_FLOAT_EQ(scorches->instance_transform(0)[3].y, decals[2].pos.y);
  EXPECT_FLOAT_EQ(scorches->instance_transform(46)[3].x, 1020.0f);
  // Flat, turned by the slot, of the slot's size.
  const glm::mat4& crater = craters->instance_transform(0);
  // The quad's own normal points straight up and keeps length 1, because the size scales just the
  // two axes in its plane.
  EXPECT_NEAR(crater[2].y, 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::vec3(crater[0])), 39.0f, 1e-3f);
  EXPECT_NEAR(glm::length(glm::vec3(crater[1])), 39.0f, 1e-3f);
}

TEST_F(VfxTest, LiteQualityKeepsThirteenDecalsAScene) {
  const auto s = scene("lite");
  // At this quality the slots do not wrap round: explosions 0 to 12 leave a mark and the last
  // seven leave none, so the newest decal stays at 1012.
  for (int i = 0; i < 20; ++i) s->vfx->spawn_explosion(1000 + i, 60, 1000, 1.0, "ground");
  ASSERT_EQ(s->vfx->decal_nodes().size(), 13u);
  EXPECT_FLOAT_EQ(s->vfx->decal_nodes().back().pos.x, 1012.0f);
  // Clearing hides the decals but does not give the allowance back, so the explosion after it
  // still leaves no mark.
  s->vfx->clear_transients();
  s->vfx->spawn_explosion(1500, 60, 1000, 1.0, "ground");
  EXPECT_EQ(s->vfx->decal_nodes().size(), 13u);
  for (const Vfx::Decal& decal : s->vfx->decal_nodes()) EXPECT_FALSE(decal.shown);
  EXPECT_EQ(s->vfx->decal_batch("scorch")->instance_count(), 0u);
}

TEST_F(VfxTest, TracersSkipShortSegmentsReuseTheirRingAndHideAfterTheirLife) {
  const auto s = scene();
  // The segment is just half a metre long. It uses up a slot of the ring, but its life stays 0 and
  // the batch draws nothing for it.
  s->vfx->spawn_tracer({10, 10, 10}, {10, 10, 10.5}, {}, 1.0);
  ASSERT_EQ(s->vfx->tracer_nodes().size(), 1u);
  EXPECT_EQ(s->vfx->tracer_nodes()[0].life, 0.0);
  EXPECT_EQ(s->vfx->tracer_batch()->instance_count(), 0u);
  // These 27 tracers fill the ring up to its 28 slots, and the next one has to reuse slot 0.
  for (int i = 1; i < 28; ++i) s->vfx->spawn_tracer({0, 10, 0}, {0, 10, 100}, {}, 1.0);
  ASSERT_EQ(s->vfx->tracer_nodes().size(), 28u);
  EXPECT_EQ(s->vfx->tracer_batch()->instance_count(), 27u);
  s->vfx->spawn_tracer({0, 10, 0}, {300, 10, 0}, {0.62, 0.85, 1.0}, 2.0);
  const Vfx::Tracer& first = s->vfx->tracer_nodes()[0];
  EXPECT_EQ(first.life, 0.12);
  // The batch draws every live tracer, in slot order: the reused first slot leads.
  const MultiMesh& batch = *s->vfx->tracer_batch();
  ASSERT_EQ(batch.instance_count(), 28u);
  const glm::mat4& box = batch.instance_transform(0);
  // One unit box is stretched into the tracer: its centre lies halfway between 0 and 300, its z
  // axis is as long as the segment, and the other two axes carry the width.
  EXPECT_EQ(glm::vec3(box[3]), glm::vec3(150, 10, 0));
  EXPECT_NEAR(glm::length(glm::vec3(box[2])), 300.0f, 1e-3f);
  EXPECT_NEAR(glm::length(glm::vec3(box[0])), 2.2f, 1e-4f);
  EXPECT_NEAR(glm::length(glm::vec3(box[1])), 2.2f, 1e-4f);
  EXPECT_EQ(batch.instance_color(0), glm::vec4(0.62f, 0.85f, 1.0f, 0.9f));
  // 0.1 s is still inside the life of 0.12 s, and the 0.05 s that follow end it. A spent tracer
  // keeps its slot in the ring and just leaves the batch.
  s->run(0.1);
  EXPECT_EQ(s->vfx->tracer_batch()->instance_count(), 28u);
  s->run(0.05);
  EXPECT_EQ(first.life, 0.0);
  EXPECT_EQ(s->vfx->tracer_batch()->instance_count(), 0u);
}

TEST_F(VfxTest, ShortLightsFollowTheBoostAndTheCap) {
  const auto s = scene("full", "terminal");
  s->vfx->spawn_impact({1000, 40, 1000}, "ground", 1.0);
  ASSERT_EQ(s->vfx->active_lights().size(), 1u);
  const Vfx::Light& light = s->vfx->active_lights()[0];
  // The terminal boost raises all three values by different factors: energy by 2.3 to 2.07, range
  // by 1.715 to 44.59 and duration by 1.65 to 0.099 s.
  EXPECT_NEAR(light.e0, 0.9 * 2.3, 1e-9);
  EXPECT_NEAR(light.n->range, 26.0 * 1.715, 1e-3);
  EXPECT_NEAR(light.dur, 0.06 * 1.65, 1e-9);
  // Energy 10, range 140, 0.3 s: an explosion of size 1.
  s->vfx->spawn_explosion(1000, 40, 1000, 1.0, "ground");
  const Vfx::Light& big = s->vfx->active_lights()[1];
  EXPECT_NEAR(big.e0, 23.0, 1e-9);
  EXPECT_NEAR(big.n->range, 240.1, 1e-3);
  EXPECT_NEAR(big.dur, 0.495, 1e-9);
  // Together with the two effects above, 32 lights have been asked for. Those beyond the cap of 14
  // are dropped, since all of them are still lit.
  for (int i = 0; i < 30; ++i) s->vfx->spawn_explosion(1000, 40, 1000, 1.0, "ground");
  EXPECT_EQ(s->vfx->light_count(), 14u);
  // A lit light is never taken over; a lived-out one serves again.
  s->run(1.0);
  EXPECT_TRUE(s->vfx->active_lights().empty());
  s->vfx->spawn_explosion(1000, 40, 1000, 1.0, "ground");
  // The count covers the pooled lights, lit or not, so reusing a dark one leaves it at 14 while
  // one light is active.
  EXPECT_EQ(s->vfx->light_count(), 14u);
  EXPECT_EQ(s->vfx->active_lights().size(), 1u);
  // The energy falls with the square of the remaining share.
  s->tree.step(0.495 / 2.0);
  // Half the duration is left, and 0.5 squared is 0.25, so the energy is 5.75.
  EXPECT_NEAR(s->vfx->active_lights()[0].n->energy, 23.0 * 0.25, 1e-4);
}

TEST_F(VfxTest, LiteQualityMakesShortLightsOnlyAtNight) {
  struct Case {
    const char* time;
    std::size_t lights;
  };
  // The same impact is tried at both times, so the time of day alone decides whether its light is
  // made.
  for (const Case c : {Case{"golden", 0}, Case{"night", 1}}) {
    const auto s = scene("lite", c.time);
    s->vfx->spawn_impact({1000, 40, 1000}, "metal", 1.0);
    EXPECT_EQ(s->vfx->active_lights().size(), c.lights) << c.time;
  }
}

TEST_F(VfxTest, ASpriteAtHalfItsLifeHasGrownThreeQuartersAndFadedHalf) {
  const auto s = scene();
  s->vfx->spawn_chaff({1000, 300, 1000});
  ASSERT_EQ(s->vfx->active_sprites().size(), 1u);
  const Vfx::Sprite& sprite = s->vfx->active_sprites()[0];
  EXPECT_EQ(sprite.s0, 9.0);
  EXPECT_NEAR(sprite.s1, 13.5, 1e-9);
  const MultiMesh& flashes = *s->vfx->sprite_batch("flash");
  ASSERT_EQ(flashes.instance_count(), 1u);
  // Half of the 0.45 s life. Growth slows towards the end, 1 - 0.5 x 0.5 = 0.75, which makes the
  // size 9 + 0.75 x 4.5 = 12.375, while the fading is linear.
  s->tree.step(0.225);
  EXPECT_NEAR(sprite.size, 9.0 + 0.75 * 4.5, 1e-9);
  EXPECT_NEAR(sprite.alpha, 0.5, 1e-6);
  // What the flash batch draws follows the record.
  EXPECT_EQ(glm::vec3(flashes.instance_transform(0)[3]), glm::vec3(1000, 300, 1000));
  EXPECT_NEAR(flashes.instance_transform(0)[0].x, 9.0 + 0.75 * 4.5, 1e-4);
  EXPECT_EQ(glm::vec3(flashes.instance_color(0)), glm::vec3(0.86f, 0.9f, 0.96f));
  EXPECT_NEAR(flashes.instance_color(0).a, 0.5f, 1e-6f);
  // 0.475 s in all, just past the end of its life: the record is dropped and its instance leaves
  // the batch in the same step.
  s->tree.step(0.25);
  EXPECT_TRUE(s->vfx->active_sprites().empty());
  EXPECT_EQ(flashes.instance_count(), 0u);
  // Sprites of other images go to batches of their own.
  s->vfx->spawn_flare({1000, 300, 1000});
  EXPECT_EQ(flashes.instance_count(), 0u);
  EXPECT_EQ(s->vfx->sprite_batch("flare")->instance_count(), 1u);
}

TEST_F(VfxTest, ExplosionSizesAreClampedAndShakeFallsWithDistance) {
  struct Case {
    double size;
    double camera_distance;
    double flash;
    double shake;
  };
  // 850 m from a size 1 explosion at full quality: 0.62 x 0.5.
  for (const Case c : {Case{5.0, 3000.0, 144.0, 0.0}, Case{0.2, 1700.0, 24.0, 0.0},
                       Case{1.0, 850.0, 48.0, 0.31}, Case{3.0, 0.0, 144.0, 0.8}}) {
    SCOPED_TRACE(c.size);
    const auto s = scene();
    // The camera is moved along x at the height of the explosion, so the distance is exactly the
    // one in the table.
    s->camera->position = {static_cast<float>(1000.0 + c.camera_distance), 40.0f, 1000.0f};
    s->vfx->spawn_explosion(1000, 40, 1000, c.size, "ground");
    // The flash is 48 times the size, with the size held between 0.5 and 3: 5.0 gives 144, the
    // same as 3.0, and 0.2 gives 24.
    EXPECT_NEAR(s->vfx->active_sprites()[0].s0, c.flash, 1e-9);
    // A size 3 explosion at the camera would shake by 0.62 x 3 = 1.86 and is held at 0.8. From
    // 1700 m on nothing is felt.
    EXPECT_NEAR(s->root->shake_amp, c.shake, 1e-6);
  }
  // Lower quality shakes less: 0.31 x 0.7075 at lite quality.
  const auto lite = scene("lite");
  lite->camera->position = {1850.0f, 40.0f, 1000.0f};
  lite->vfx->spawn_explosion(1000, 40, 1000, 1.0, "ground");
  EXPECT_NEAR(lite->root->shake_amp, 0.31 * 0.7075, 1e-6);
  EXPECT_NEAR(lite->root->shake_dur, 0.36, 1e-9);
}

TEST_F(VfxTest, WaterExplosionsSplashAndAirExplosionsScorchTheGroundBelow) {
  const auto s = scene();
  s->vfx->spawn_explosion(200, 30, 1000, 1.0, "water");
  EXPECT_EQ(s->vfx->pool(EmitterKind::Water).size(), 1u);
  EXPECT_TRUE(s->vfx->pool(EmitterKind::Debris).empty());
  EXPECT_TRUE(s->vfx->active_rings().empty());
  EXPECT_TRUE(s->vfx->decal_nodes().empty());
  // The burst is at a height of 600, but its scorch is placed on the ground below at the lowest
  // decal height, with a size of 0.8 x 2 x 22 = 35.2.
  s->vfx->spawn_explosion(1000, 600, 1000, 2.0, "air");
  ASSERT_EQ(s->vfx->decal_nodes().size(), 1u);
  const Vfx::Decal& scorch = s->vfx->decal_nodes()[0];
  EXPECT_NEAR(scorch.pos.y, s->vfx->pos_guard(1000, 1000) + 0.55, 1e-3);
  EXPECT_NEAR(scorch.size, 0.8 * 2.0 * 22.0, 1e-4);
  ASSERT_EQ(s->vfx->active_rings().size(), 1u);
  EXPECT_EQ(s->vfx->active_rings()[0].s1, 180.0);
  // A ring never sits below the ground it spreads over.
  s->vfx->spawn_explosion(1000, -50, 1000, 1.0, "ground");
  // The burst is at -50, so the ring is lifted to 0.75 above the ground, which also clears the
  // highest decal slot at 0.63.
  EXPECT_NEAR(s->vfx->active_rings()[1].pos.y, s->vfx->pos_guard(1000, 1000) + 0.75, 1e-3);
  // The rings batch draws both, flat, at their start diameter of 4 m.
  const MultiMesh& rings = *s->vfx->ring_batch();
  ASSERT_EQ(rings.instance_count(), 2u);
  EXPECT_NEAR(rings.instance_transform(1)[2].y, 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::vec3(rings.instance_transform(1)[0])), 4.0f, 1e-5f);
  EXPECT_NEAR(rings.instance_color(1).a, 0.9f, 1e-6f);
}

TEST_F(VfxTest, MuzzleFlashesPointAtTheTargetOrAlongPlusZ) {
  struct Case {
    MarkPoint target;
    const char* kind;
    glm::vec3 flash;
    std::size_t sprites;
  };
  // The first target is half a metre away, too near to give a direction, so its flash goes 2 m
  // along +Z. The others lie 4.5 m and 5.5 m towards their targets.
  for (const Case c :
       {Case{{100, 10, 100.5}, "mg", {100, 10, 102}, 1}, Case{{200, 10, 100}, "cannon", {104.5f, 10, 100}, 2},
        Case{{100, 10, 0}, "arty", {100, 10, 94.5f}, 3}}) {
    SCOPED_TRACE(c.kind);
    const auto s = scene();
    s->vfx->spawn_muzzle({100, 10, 100}, c.target, c.kind);
    ASSERT_EQ(s->vfx->active_sprites().size(), c.sprites);
    // The flash is the first sprite a muzzle effect makes; the larger guns add one or two more
    // after it.
    const glm::vec3 at = s->vfx->active_sprites()[0].pos;
    EXPECT_NEAR(glm::length(at - c.flash), 0.0f, 1e-4f);
  }
}

TEST_F(VfxTest, IlluminationFlaresHangByRadiusAndLastAtLeastThreeSeconds) {
  struct Case {
    double r;
    double dur;
    double height;
    double range;
    double lasts;
  };
  // The asked 1 s is raised to the minimum of 3 s, while 22 s is kept. Six times the radius raises
  // the height only from 150 to 260 and the range from 1100 to 1800.
  for (const Case c : {Case{100, 1, 150, 1100, 3}, Case{600, 22, 260, 1800, 22}}) {
    SCOPED_TRACE(c.r);
    const auto s = scene();
    s->vfx->spawn_illum_flare(1000, 1000, c.r, c.dur);
    ASSERT_EQ(s->vfx->illum_flares().size(), 1u);
    const Vfx::IllumFlare& flare = s->vfx->illum_flares()[0];
    EXPECT_NEAR(flare.pos.y, s->vfx->pos_guard(1000, 1000) + c.height, 1e-3);
    EXPECT_NEAR(flare.light->range, c.range, 1e-3);
    EXPECT_EQ(flare.dur, c.lasts);
    // The two runs stop 0.1 s before and 0.1 s after the end, which pins the duration from both
    // sides.
    s->run(c.lasts - 0.1);
    EXPECT_EQ(s->vfx->illum_flares().size(), 1u);
    s->run(0.2);
    EXPECT_TRUE(s->vfx->illum_flares().empty());
  }
}

TEST_F(VfxTest, SmokeScreensScaleWithTheRadiusAndFadeOutAfterTheirTime) {
  const auto s = scene();
  s->vfx->spawn_smoke_cloud(1000, 1000, 380, 18);
  // Half the radius of the first screen, so its particles are half as large, 67.5 for 135.
  s->vfx->spawn_smoke_cloud(1200, 1000, 190, 2);
  ASSERT_EQ(s->vfx->smoke_nodes().size(), 2u);
  const auto layer = [&](std::size_t screen) {
    return dynamic_cast<const CpuParticles3D*>(s->vfx->smoke_nodes()[screen].n->child(0));
  };
  ASSERT_TRUE(layer(0) && layer(1));
  EXPECT_FLOAT_EQ(layer(0)->scale_max, 135.0f);
  EXPECT_FLOAT_EQ(layer(1)->scale_max, 67.5f);
  EXPECT_EQ(layer(0)->amount, 26);
  // The particles start within 0.55 of the screen's radius: 380 x 0.55 = 209.
  EXPECT_FLOAT_EQ(layer(0)->emission_sphere_radius, 209.0f);
  // The record leaves the list at expiry, so the holder is kept through a handle that can still
  // tell whether the node lives.
  const Ref<Node3D> short_one = s->vfx->smoke_nodes()[1].n;
  s->run(2.1);
  // Gone from the list at expiry; its particles live out for 6 s more.
  EXPECT_EQ(s->vfx->smoke_nodes().size(), 1u);
  ASSERT_TRUE(short_one);
  EXPECT_FALSE(dynamic_cast<const CpuParticles3D*>(short_one->child(0))->is_emitting());
  // 8.2 s in all, past the 2 s of smoke and the 6 s of fading, so the holder has been freed.
  s->run(6.1);
  EXPECT_FALSE(short_one);
}

TEST_F(VfxTest, FlaresChaffAndMissileExhaustUseTheirOwnSprites) {
  const auto s = scene();
  s->vfx->spawn_flare({1000, 300, 1000});
  ASSERT_EQ(s->vfx->active_sprites().size(), 1u);
  EXPECT_EQ(s->vfx->active_sprites()[0].s0, 16.0);
  // A flare's sprite grows by a factor of 1.7 over its life, from 16 to 27.2.
  EXPECT_NEAR(s->vfx->active_sprites()[0].s1, 27.2, 1e-9);
  ASSERT_EQ(s->vfx->pool(EmitterKind::Sparks).size(), 1u);
  const CpuParticles3D& sparks = *s->vfx->pool(EmitterKind::Sparks)[0];
  EXPECT_FLOAT_EQ(sparks.scale_max, 4.4f);
  EXPECT_FLOAT_EQ(sparks.initial_velocity_max, 70.0f);
  EXPECT_EQ(s->vfx->active_lights().size(), 1u);
  s->vfx->spawn_missile_trail({1000, 300, 1000}, "arm");
  // New sprites are added at the end of the list, so the last one belongs to the trail just
  // spawned and the flare's sprite stays in front.
  EXPECT_EQ(s->vfx->active_sprites().back().s0, 6.0);
  s->vfx->spawn_missile_trail({1000, 300, 1000}, "sam");
  EXPECT_EQ(s->vfx->active_sprites().back().s0, 5.0);
}

TEST_F(VfxTest, ClearingHidesThePrimitivesAndFreesThePersistentEffects) {
  const auto s = scene();
  // This one explosion supplies the sprite, ring, light and decal, and the calls after it add one
  // of each remaining effect, so the clear has something to remove in each list.
  s->vfx->spawn_explosion(1000, 40, 1000, 1.0, "ground");
  s->vfx->spawn_tracer({0, 10, 0}, {0, 10, 100}, {}, 1.0);
  s->vfx->spawn_smoke_cloud(1000, 1000, 380, 18);
  s->vfx->spawn_illum_flare(1000, 1000, 400, 20);
  s->vfx->spawn_wreck({1000, 30, 1000}, 1.0);
  s->vfx->spawn_building_burn({1000, 30, 1000}, 4, 30, 0.8, false, "b3");
  s->vfx->feed_trail("sh1", {0, 100, 0}, "shell", "");
  // The handle is taken before the clear empties the list; afterwards it shows that the node was
  // freed at once, with no frame run.
  const Ref<Node3D> smoke = s->vfx->smoke_nodes()[0].n;
  s->vfx->clear_transients();
  EXPECT_TRUE(s->vfx->active_sprites().empty());
  EXPECT_TRUE(s->vfx->active_rings().empty());
  EXPECT_TRUE(s->vfx->active_lights().empty());
  // Pooled primitives stay in their slots for reuse: a decal is marked as not shown and a tracer
  // gets life 0. The persistent effects below lose their records altogether.
  EXPECT_FALSE(s->vfx->decal_nodes()[0].shown);
  EXPECT_EQ(s->vfx->tracer_nodes()[0].life, 0.0);
  EXPECT_EQ(s->vfx->sprite_batch("flash")->instance_count(), 0u);
  EXPECT_EQ(s->vfx->ring_batch()->instance_count(), 0u);
  EXPECT_EQ(s->vfx->decal_batch("scorch")->instance_count(), 0u);
  EXPECT_EQ(s->vfx->tracer_batch()->instance_count(), 0u);
  EXPECT_TRUE(s->vfx->smoke_nodes().empty() && s->vfx->wreck_nodes().empty() &&
              s->vfx->burn_nodes().empty() && s->vfx->illum_flares().empty() && s->vfx->trails().empty());
  EXPECT_FALSE(smoke);
  // Frames must still run after the clear, with no update reaching for a freed node.
  s->run(0.5);
}

TEST_F(VfxTest, TheClockPausesWithTheMenuButDelayedFreesRunOn) {
  const auto s = scene();
  s->vfx->spawn_smoke_cloud(1000, 1000, 380, 1);
  // The screen's 1 s is over and its record is gone, but its holder waits for a delayed free 6 s
  // after expiry, which falls into the pause below.
  s->run(1.1);
  ASSERT_TRUE(s->vfx->smoke_nodes().empty());
  s->vfx->spawn_wreck({1000, 30, 1000}, 1.0);
  const double clock = s->vfx->time();
  s->vfx->set_process(false);  // as the root does while the menu shows
  // 40 s is longer than the wreck's 28 s, so the wreck survives because the node's clock stands
  // still, not because too little time has passed.
  s->run(40.0);
  EXPECT_EQ(s->vfx->time(), clock);
  EXPECT_EQ(s->vfx->wreck_nodes().size(), 1u);
  // The expired screen's holder went on the scene's timer meanwhile: only the wreck's holder is left.
  int holders = 0;
  for (const auto& child : s->vfx->children()) holders += child->name() == "SmokeScreen" ? 1 : 0;
  EXPECT_EQ(holders, 0);
  s->vfx->set_process(true);
  // The wreck's 28 s start to count down again where the pause stopped them, and 28.1 s of running
  // frames use them up.
  s->run(28.1);
  EXPECT_TRUE(s->vfx->wreck_nodes().empty());
}

}  // namespace
}  // namespace quarn
