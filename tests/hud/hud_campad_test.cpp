// The camera pad: its hit test, presses held through the tree's frames with the repeat counted in whole
// frames, presses in the gaps, and a pad without a root.

#include "hud_fixture.h"
#include "platform/ui/custom_draw.h"

namespace quarn {
namespace {

TEST(CamPadHit, CellsGapsAndOutside) {
  struct Case {
    glm::vec2 at;
    int button;
  };
  const Case cases[] = {
      {{39, 28}, 0},  {{107, 28}, 1},  {{39, 90}, 2},   {{107, 90}, 3},   {{39, 160}, 4}, {{80, 140}, 5},
      {{8, 8}, 0},    {{70, 64}, 0},   {{76, 8}, 1},    {{138, 182}, 5},  {{2, 2}, -1},   {{74, 30}, -1},
      {{39, 67}, -1}, {{139, 30}, -1}, {{39, 190}, -1}, {{144, 190}, -1}, {{-5, 30}, -1}, {{30, 250}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Hud::_campad_hit(c.at), c.button) << c.at.x << "," << c.at.y;
}

class CamPadTest : public HudTest {
 protected:
  // A window point of the pad: 146 x 196 px, its right edge 12 px in, its bottom above the minimap.
  glm::vec2 pad_point(glm::vec2 local) const {
    return glm::vec2(1280.0f - 12.0f - 146.0f, 720.0f - 2.0f * 12.0f - 170.0f - 196.0f) + local;
  }
  int applied(int button) const {
    return static_cast<int>(
        std::count(root.calls.begin(), root.calls.end(), "cam_apply_btn " + std::to_string(button)));
  }
};

TEST_F(CamPadTest, HoldingAButtonRepeatsEveryEighthFrame) {
  battle("us");
  ASSERT_EQ(hud->cam_pad->window_rect().position, pad_point({0, 0}));
  struct Case {
    int frames;
    int times;
  };
  // The press frame acts at once and does not count: half a second acts at the press and after 8, 16
  // and 24 more frames.
  for (const Case c : {Case{30, 4}, Case{8, 1}, Case{9, 2}, Case{16, 2}, Case{17, 3}}) {
    root.calls.clear();
    ui.mouse(pad_point({39, 28}), true);
    EXPECT_EQ(hud->cam_btn_down, 0);
    ui.step(c.frames);
    ui.mouse(pad_point({39, 28}), false);
    EXPECT_EQ(applied(0), c.times) << c.frames << " frames";
    EXPECT_EQ(root.calls.size(), static_cast<std::size_t>(c.times));
    EXPECT_EQ(hud->cam_btn_down, -1);
    ui.step(20);
    EXPECT_EQ(applied(0), c.times) << "nothing after the release";
  }
  EXPECT_EQ(sounds().back(), "play ui_click 0.25");
}

TEST_F(CamPadTest, ATouchHeldOnTheOtherButtonsActsTheSameWay) {
  battle("us");
  ui.touch(0, pad_point({80, 140}), true);
  ui.step(9);
  ui.touch(0, pad_point({80, 140}), false);
  EXPECT_EQ(root.calls, (std::vector<std::string>{"cam_apply_btn 5", "cam_apply_btn 5"}));
}

TEST_F(CamPadTest, APressInAGapChangesNothing) {
  battle("us");
  ui.mouse(pad_point({74, 30}), true);
  ui.step(30);
  ui.mouse(pad_point({74, 30}), false);
  EXPECT_TRUE(root.calls.empty());
  EXPECT_EQ(hud->cam_btn_down, -1);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(ui.field->presses.empty()) << "the pad keeps its presses from the battlefield";
}

TEST_F(CamPadTest, WithoutARootTheCellStillLights) {
  battle("us");
  hud->main_node = nullptr;
  ui.mouse(pad_point({107, 90}), true);
  ui.step(10);
  EXPECT_EQ(hud->cam_btn_down, 3);
  EXPECT_TRUE(root.calls.empty());
  RecordingCanvas canvas;
  hud->_draw_campad(canvas);
  const auto rects = canvas.of_kind(DrawKind::rect);
  int lit = 0;
  for (const DrawCommand* rect : rects) {
    lit += rect->filled && rect->colors[0].r == 0.12f && rect->rect.position == glm::vec2(76, 70);
  }
  EXPECT_EQ(lit, 1) << "the held cell's fill";
  const std::vector<std::string> captions = canvas.texts();
  EXPECT_EQ(captions, (std::vector<std::string>{"放大", "缩小", "左转", "右转", "俯视", "平视"}));
  ui.mouse(pad_point({107, 90}), false);
  EXPECT_EQ(hud->cam_btn_down, -1);
}

}  // namespace
}  // namespace quarn
