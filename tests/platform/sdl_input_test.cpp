/*
 * Feeds hand-made SDL events to the input translator and checks what reaches the scene. Each
 * dispatch goes through the translator into the tree, which hands input events to the recording
 * scene root and turns back and quit into calls on it. The order of dispatches matters, because
 * the translator remembers which fingers are down between calls. Events that should be swallowed
 * are tested through the number recorded.
 */
#include "platform/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tree.h"

namespace quarn {
namespace {

// Keeps every event the tree hands on, and the requests given to the scene root.
struct Recorder : Node {
  std::vector<InputEvent> events;
  int backs = 0;
  int closes = 0;
  void unhandled_input(InputEvent& event) override { events.push_back(event); }
  void back_request() override { ++backs; }
  void close_request() override { ++closes; }
};

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse, which comes in
// window units.
SDL_Event finger(std::uint32_t type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event key(std::uint32_t type, SDL_Keycode code, std::uint8_t repeat) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  event.key.repeat = repeat;
  return event;
}

// The tree owns the scene, so the recorder pointer is taken before the move and is good as long as
// the tree is.
struct Fixture {
  Tree tree;
  Recorder* recorder;
  SdlInput input;
  Fixture() {
    auto scene = std::make_unique<Recorder>();
    recorder = scene.get();
    tree.set_scene(std::move(scene));
    tree.set_auto_accept_quit(false);
    // A window of 400 by 200 at scale 2 has 800 by 400 pixels. A finger at (0.5, 0.25) lands on
    // (400, 100), and a mouse at (10, 20) on (20, 40).
    input.set_window_metrics({400, 200}, {2, 2});
  }
};

TEST(SdlInput, FingersGetTheLowestFreeIndexAndPixelPositions) {
  Fixture f;
  f.input.dispatch(finger(SDL_FINGERDOWN, 901, 0.5f, 0.25f), f.tree);
  f.input.dispatch(finger(SDL_FINGERDOWN, 77, 0.0f, 0.0f), f.tree);
  // Lifting the first finger frees index 0 while finger 77 keeps index 1, so the next finger down
  // gets 0 again.
  f.input.dispatch(finger(SDL_FINGERUP, 901, 0.5f, 0.5f), f.tree);
  f.input.dispatch(finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f), f.tree);
  f.input.dispatch(finger(SDL_FINGERMOTION, 5, 1.0f, 1.0f), f.tree);
  f.input.dispatch(finger(SDL_FINGERUP, 12345, 0.0f, 0.0f), f.tree);  // never went down
  f.input.dispatch(finger(SDL_FINGERDOWN, 77, 0.0f, 0.0f), f.tree);   // a repeated down keeps its index

  struct Expected {
    int finger;
    bool pressed;
    bool drag;
    glm::vec2 at;
  };
  const std::vector<Expected> expected = {
      {0, true, false, {400, 100}}, {1, true, false, {0, 0}},     {0, false, false, {400, 200}},
      {0, true, false, {800, 400}}, {0, false, true, {800, 400}}, {1, true, false, {0, 0}},
  };
  // Seven dispatches give six events, because the lift of an unknown finger is dropped.
  ASSERT_EQ(f.recorder->events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& event = f.recorder->events[i];
    if (expected[i].drag) {
      const auto* drag = event.as<TouchDragEvent>();
      ASSERT_NE(drag, nullptr) << i;
      EXPECT_EQ(drag->finger, expected[i].finger) << i;
      EXPECT_EQ(drag->position, expected[i].at) << i;
    } else {
      const auto* touch = event.as<TouchEvent>();
      ASSERT_NE(touch, nullptr) << i;
      EXPECT_EQ(touch->finger, expected[i].finger) << i;
      EXPECT_EQ(touch->pressed, expected[i].pressed) << i;
      EXPECT_EQ(touch->position, expected[i].at) << i;
    }
  }
  // Fingers 77 and 5 are left; the repeated down must not count 77 twice.
  EXPECT_EQ(f.input.fingers_down(), 2u);
}

TEST(SdlInput, MouseFromTouchIsMarkedEmulated) {
  Fixture f;
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  // SDL can send a mouse copy of a touch under this id. The mark lets a receiver tell it from a
  // real click, which the second dispatch stands for.
  event.button.which = SDL_TOUCH_MOUSEID;
  event.button.x = 10;
  event.button.y = 20;
  f.input.dispatch(event, f.tree);
  event.button.which = 0;
  f.input.dispatch(event, f.tree);
  event.button.button = 8;  // an extra button the game has no use for
  f.input.dispatch(event, f.tree);
  // Two from three dispatches: the extra button yields no event. The reads below index the list,
  // so the size is asserted first.
  ASSERT_EQ(f.recorder->events.size(), 2u);
  EXPECT_TRUE(f.recorder->events[0].as<MouseButtonEvent>()->emulated);
  EXPECT_FALSE(f.recorder->events[1].as<MouseButtonEvent>()->emulated);
  EXPECT_EQ(f.recorder->events[1].as<MouseButtonEvent>()->position, glm::vec2(20, 40));
}

TEST(SdlInput, WheelFollowsTheFlippedSetting) {
  Fixture f;
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = 1.0f;
  event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  f.input.dispatch(event, f.tree);
  event.wheel.preciseY = 0.0f;  // a sideways scroll only
  f.input.dispatch(event, f.tree);
  ASSERT_EQ(f.recorder->events.size(), 1u);
  // The flipped direction reverses the sign, so 1.0 arrives as -1; the dispatch with no vertical
  // part leaves no event.
  EXPECT_EQ(f.recorder->events[0].as<MouseWheelEvent>()->steps, -1.0f);
}

TEST(SdlInput, BackButtonAndQuitBecomeRequests) {
  Fixture f;
  f.input.dispatch(key(SDL_KEYDOWN, SDLK_AC_BACK, 0), f.tree);
  // A held back key repeats, but one press must be one request, so neither the repeat nor the
  // release counts.
  f.input.dispatch(key(SDL_KEYDOWN, SDLK_AC_BACK, 1), f.tree);
  f.input.dispatch(key(SDL_KEYUP, SDLK_AC_BACK, 0), f.tree);
  f.input.dispatch(key(SDL_KEYDOWN, SDLK_ESCAPE, 1), f.tree);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  f.input.dispatch(quit, f.tree);
  EXPECT_EQ(f.recorder->backs, 1);
  EXPECT_EQ(f.recorder->closes, 1);
  // Escape is the one key event here: the back key became a request and is not passed on as a key
  // as well. A repeat of an ordinary key does get through, marked as an echo.
  ASSERT_EQ(f.recorder->events.size(), 1u);
  const auto* escape = f.recorder->events[0].as<KeyEvent>();
  EXPECT_EQ(escape->key, SDLK_ESCAPE);
  EXPECT_TRUE(escape->echo);
}

}  // namespace
}  // namespace quarn
