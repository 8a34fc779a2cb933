/*
 * Checks easing curves against fixed values, then plays tweens by hand with advance and compares
 * the animated property after each step. Steps queued on a tween run one after another unless
 * marked parallel, and a tween belongs to the node it was created on. The last tests cover
 * lifetime: killing a tween, freeing its owner or target while it plays, and letting the tree's
 * frames drive and free it.
 */
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include "platform/tree.h"
#include "platform/ui/control.h"

namespace quarn {
namespace {

TEST(Easing, CurvesAtFixedTimes) {
  struct Case {
    Easing easing;
    float t;
    float expected;
  };
  // Expected values are rounded to five decimals, hence the 1e-4 tolerance. As examples, quint_out
  // at 0.5 is 1 - 0.5^5 = 0.96875 and cubic_out is 1 - 0.5^3 = 0.875. Times outside 0..1 give the
  // value at the nearer end, even for the curve that overshoots.
  const std::vector<Case> cases = {
      {Easing::linear, 0.3f, 0.3f},           {Easing::sine_in, 0.5f, 0.29289f},
      {Easing::sine_out, 0.5f, 0.70711f},     {Easing::sine_out, 0.25f, 0.38268f},
      {Easing::sine_in_out, 0.25f, 0.14645f}, {Easing::back_out, 0.5f, 1.08770f},  // overshoots
      {Easing::back_out, 0.2f, 0.70580f},     {Easing::quint_out, 0.5f, 0.96875f},
      {Easing::cubic_out, 0.5f, 0.875f},      {Easing::cubic_out, -1.0f, 0.0f},  // clamped
      {Easing::back_out, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ease(c.easing, c.t), c.expected, 1e-4f) << static_cast<int>(c.easing) << " at " << c.t;
  }
  // Every curve must start at 0 and end at 1, otherwise a property would jump as its tween begins
  // or miss its target as it ends.
  for (Easing e : {Easing::linear, Easing::sine_in, Easing::sine_out, Easing::sine_in_out, Easing::back_out,
                   Easing::quint_out, Easing::cubic_out}) {
    EXPECT_NEAR(ease(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ease(e, 1.0f), 1.0f, 1e-6f);
  }
}

TEST(Tween, PropertySampledAtFixedTimesFollowsItsEasing) {
  Control control;
  control.set_modulate(Color{1.0f, 0.5f, 0.5f, 0.0f});
  Tween* tween = Tween::create(control);
  tween->tween_opacity(control, 1.0f, 0.4).set_ease(Easing::sine_out);
  // The first number is the time added by each step, not the time since the start: four steps of
  // 0.1 walk through the quarters of the 0.4 s fade. At one quarter sine_out gives sin(pi / 8) =
  // 0.38268.
  const std::vector<std::pair<double, float>> samples = {
      {0.1, 0.38268f}, {0.1, 0.70711f}, {0.1, 0.92388f}, {0.1, 1.0f}};
  for (const auto& [step, alpha] : samples) {
    tween->advance(step);
    EXPECT_NEAR(control.modulate().a, alpha, 1e-4f) << tween->elapsed();
  }
  EXPECT_EQ(control.modulate().r, 1.0f);  // the tint is replaced by white
  EXPECT_EQ(control.modulate().g, 1.0f);
  EXPECT_FALSE(tween->running());
}

// Timeline in seconds: squash 0 to 0.1, spring back 0.1 to 0.3, callback at 0.3, fade from 0.35 to
// 0.45. The advances below stop at 0.05, 0.1, 0.2, 0.3, 0.4 and 0.45.
TEST(Tween, StepsRunInSequenceOrTogetherWithDelays) {
  Control control;
  control.set_scale({1.0f, 1.0f});
  std::vector<std::string> calls;
  Tween* tween = Tween::create(control);
  // Squash, then spring back; a callback at the end.
  tween->tween_scale(control, {0.9f, 0.9f}, 0.1).set_ease(Easing::linear);
  tween->tween_scale(control, {1.0f, 1.0f}, 0.2).set_ease(Easing::back_out);
  tween->tween_callback([&] { calls.push_back("end"); });
  // In parallel with the callback: an opacity fade that starts 0.05 s later.
  tween->parallel()
      .tween_float_from([&](float a) { control.set_modulate(Color{}.with_alpha(a)); }, 0.0f, 1.0f, 0.1)
      .delay(0.05);
  int finished = 0;
  tween->finished.connect([&] { ++finished; });

  tween->advance(0.05);
  EXPECT_NEAR(control.scale().x, 0.95f, 1e-5f);
  tween->advance(0.05);
  EXPECT_NEAR(control.scale().x, 0.9f, 1e-5f);
  tween->advance(0.1);  // half of the spring back: read from 0.9 at its start
  // The start value is read when the step begins, not when it was queued; at that time the scale
  // was still 1.0 and there would be nothing to animate. Here it gives 0.9 + 0.1 * 1.0877 =
  // 1.00877, just past the target.
  EXPECT_NEAR(control.scale().x, 0.9f + 0.1f * ease(Easing::back_out, 0.5f), 1e-5f);
  EXPECT_GT(control.scale().x, 1.0f);
  EXPECT_TRUE(calls.empty());
  tween->advance(0.1);
  EXPECT_NEAR(control.scale().x, 1.0f, 1e-5f);
  EXPECT_EQ(calls, std::vector<std::string>{"end"});
  // The group ends with its longest member, so the callback having run is not enough for the
  // finished signal.
  EXPECT_EQ(finished, 0);  // the delayed fade still runs
  tween->advance(0.1);
  // 0.4 s in total, which is 0.05 into a fade of 0.1.
  EXPECT_NEAR(control.modulate().a, 0.5f, 1e-4f);
  tween->advance(0.05);
  EXPECT_NEAR(control.modulate().a, 1.0f, 1e-5f);
  EXPECT_EQ(finished, 1);
}

TEST(Tween, OffsetsReturnToTheirTargetAndAKilledTweenStops) {
  Control control;
  control.set_offsets(26.0f, 0.0f, 126.0f, 40.0f);
  Tween* tween = Tween::create(control);
  tween->tween_offsets(control, {0.0f, 0.0f, 100.0f, 40.0f}, 0.3).set_ease(Easing::quint_out);
  tween->advance(0.15);
  // Halfway in time, quint_out has covered 0.96875 of the way, leaving 26 * 0.03125 = 0.8125.
  EXPECT_NEAR(control.offset(Side::left), 26.0f * (1.0f - ease(Easing::quint_out, 0.5f)), 1e-4f);
  tween->kill();
  // A second is far more than the rest of the tween needs, so an offset still above 0 shows that
  // no further progress was made. The tween object itself must outlive kill for this call to be
  // valid.
  tween->advance(1.0);
  EXPECT_GT(control.offset(Side::left), 0.0f);
}

TEST(Tween, FreeingItsOwnerOrTargetMidwayIsSafe) {
  Node parent;
  auto* owner = parent.add_child(std::make_unique<Control>());
  auto* target = parent.add_child(std::make_unique<Control>());
  bool later_step_ran = false;
  Tween* tween = Tween::create(*owner);
  tween->tween_opacity(*target, 0.0f, 0.1);
  tween->tween_callback([&] { parent.remove_child(target); });
  tween->tween_opacity(*target, 1.0f, 0.1);  // its target is gone by then
  tween->tween_callback([&] { parent.remove_child(owner); });
  tween->tween_callback([&] { later_step_ran = true; });
  // Passes the removal of the target at 0.1 and stops inside the next step. That step still takes
  // its 0.1 s without a target; were it skipped at once, the owner would be gone too and the count
  // would be 0.
  tween->advance(0.15);
  EXPECT_EQ(parent.child_count(), 1u);
  tween->advance(0.1);  // frees the tween with its owner inside the callback
  EXPECT_EQ(parent.child_count(), 0u);
  // The rest of the queue is dropped once a callback has freed the tween; the raw pointer must not
  // be used after this advance.
  EXPECT_FALSE(later_step_ran);
}

TEST(Tween, RunsInTheTreesFramesAndEndsWithItsOwner) {
  Tree tree;
  auto scene = std::make_unique<Control>();
  Control* owner = scene.get();
  tree.set_scene(std::move(scene));
  // A Ref can be asked whether its node still exists, which a raw pointer cannot answer once the
  // tree has freed the tween.
  Ref<Node> tween = Tween::create(*owner);
  static_cast<Tween*>(tween.get())->tween_opacity(*owner, 0.0f, 1.0);
  // No call to advance here: stepping the tree is what moves the tween.
  tree.step(0.5);
  EXPECT_NEAR(owner->modulate().a, 0.5f, 1e-5f);
  tree.step(0.5);
  EXPECT_FALSE(tween.alive());  // finished and freed at the end of that frame

  Ref<Node> second = Tween::create(*owner);
  // The removal is deferred, so the step below carries it out, and the unfinished tween goes with
  // its owner.
  owner->queue_free();
  tree.step(0.1);
  EXPECT_FALSE(second.alive());
}

}  // namespace
}  // namespace quarn
