/*
 * Checks drawing at three levels: calls kept as data by RecordingCanvas, triangles built by
 * BatchCanvas, and whole node trees painted by CanvasScene. The geometry tests draw into a fresh
 * TriangleBatch and measure its vertices through triangle_area and bounds, so they need no window
 * or GPU. The scene tests hang callbacks on CustomDraw nodes and note which of them run, which
 * shows both the paint order and when a stored recording is reused. Where containers place the
 * nodes, layout has to run before draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/common.hpp>
#include <numbers>

#include "platform/text/font.h"
#include "platform/ui/batch_canvas.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/custom_draw.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

// Covered area, each triangle weighted by the mean opacity of its corners (antialiased edges fade).
float triangle_area(const TriangleBatch& batch, std::size_t first, std::size_t count) {
  // Half the cross product of two edges is a triangle's area, and the absolute value makes the
  // winding irrelevant. Overlapping triangles count twice, so a shape that covers a spot more than
  // once measures too large. An empty span gives 0.
  float area = 0.0f;
  for (std::size_t i = first; i + 2 < first + count; i += 3) {
    const glm::vec2 a = batch.vertices[i].position;
    const glm::vec2 b = batch.vertices[i + 1].position;
    const glm::vec2 c = batch.vertices[i + 2].position;
    const float alpha =
        (batch.vertices[i].color.a + batch.vertices[i + 1].color.a + batch.vertices[i + 2].color.a) / 3.0f;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f * alpha;
  }
  return area;
}

Rect2 bounds(const TriangleBatch& batch) {
  // The extremes start inverted so that the first vertex replaces both. An empty batch would leave
  // them as they are and give a negative size, so callers draw something first.
  glm::vec2 lo(1e9f);
  glm::vec2 hi(-1e9f);
  for (const Vertex2D& v : batch.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo, hi - lo};
}

TEST(RecordingCanvas, KeepsEachCallWithItsPointsColoursAndTextAndReplaysThem) {
  RecordingCanvas canvas;
  const Color gold = Color::hex("#c9a227");
  canvas.draw_polyline_colors({{0, 0}, {10, 0}, {10, 10}}, {gold, Color{}, gold}, 2.0f, true);
  // Three points over half a turn fall at angles 0, pi/2 and pi, which around the centre (50, 50)
  // gives (60, 50), (50, 60) and (40, 50).
  canvas.draw_arc({50, 50}, 10.0f, 0.0f, std::numbers::pi_v<float>, 3, gold);
  canvas.draw_string(Font::default_font(), {5, 20}, "岚铠", 44, gold);
  canvas.draw_texture_rect(nullptr, {{0, 0}, {1, 1}});  // no texture: nothing recorded

  ASSERT_EQ(canvas.commands().size(), 3u);
  const DrawCommand& line = canvas.commands()[0];
  EXPECT_EQ(line.kind, DrawKind::polyline);
  EXPECT_EQ(line.points.size(), 3u);
  EXPECT_EQ(line.colors[1], Color{});
  EXPECT_TRUE(line.antialiased);
  const DrawCommand& arc = canvas.commands()[1];
  ASSERT_EQ(arc.points.size(), 3u);
  EXPECT_NEAR(arc.points[0].x, 60.0f, 1e-4f);
  EXPECT_NEAR(arc.points[1].y, 60.0f, 1e-4f);  // clockwise on screen: +y is down
  EXPECT_NEAR(arc.points[2].x, 40.0f, 1e-4f);
  EXPECT_EQ(canvas.texts(), std::vector<std::string>{"岚铠"});

  RecordingCanvas copy;
  // The target is a second recorder, so the replayed calls can be compared as data with the
  // originals.
  canvas.replay(copy);
  EXPECT_EQ(copy.texts(), canvas.texts());
  EXPECT_EQ(copy.of_kind(DrawKind::arc).size(), 1u);
}

TEST(BatchCanvas, FilledShapesCoverTheirArea) {
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    float area;
  };
  // Rectangles are position and size, so the first covers 30 x 20 = 600. The L is 30 x 10 plus 10
  // x 20 = 500, and the disc is pi x 20 x 20.
  const std::vector<Case> cases = {
      {"rect",
       [](Canvas& c) {
         c.draw_rect({{10, 10}, {30, 20}}, {});
       },
       600.0f},
      {"gradient",
       [](Canvas& c) {
         c.draw_gradient_rect({{0, 0}, {100, 330}}, {}, {});
       },
       33000.0f},
      // An L shape: concave, so a fan from its first point would cover too much.
      {"concave polygon",
       [](Canvas& c) {
         c.draw_polygon({{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}, {Color{}});
       },
       500.0f},
      {"disc",
       [](Canvas& c) {
         c.draw_circle({0, 0}, 20.0f, {});
       },
       std::numbers::pi_v<float> * 400.0f},
  };
  for (const Case& c : cases) {
    TriangleBatch batch;
    BatchCanvas canvas(batch);
    c.draw(canvas);
    // The 2 % margin leaves room for a disc made of straight-edged triangles: about 25 on an area
    // of 1257.
    EXPECT_NEAR(triangle_area(batch, 0, batch.vertices.size()), c.area, c.area * 0.02f) << c.name;
  }
}

TEST(BatchCanvas, PolylineCarriesAColourPerPointAndFadesAtItsAntialiasedEdge) {
  TriangleBatch batch;
  BatchCanvas canvas(batch);
  const Color left{1, 0, 0, 1};
  const Color right{0, 0, 1, 1};
  canvas.draw_polyline_colors({{0, 0}, {100, 0}}, {left, right}, 4.0f, true);
  ASSERT_FALSE(batch.vertices.empty());
  for (const Vertex2D& v : batch.vertices) {
    EXPECT_LE(std::abs(v.position.y), 2.5f);  // half the width and half a pixel of fringe
    // Vertices sit near the two ends of the line, so x = 50 tells them apart. Each must hold its
    // end's colour exactly; the blend between the ends comes from interpolation across the
    // triangles.
    const Color& expected = v.position.x < 50.0f ? left : right;
    EXPECT_EQ(v.color.r, expected.r);
    EXPECT_EQ(v.color.b, expected.b);
    // Vertices lying right at the half width of 2 px fall between the two limits and are not
    // checked for opacity, so rounding there cannot fail the test.
    if (std::abs(v.position.y) > 2.01f) {
      EXPECT_EQ(v.color.a, 0.0f);
    }
    if (std::abs(v.position.y) < 1.99f) {
      EXPECT_EQ(v.color.a, 1.0f);
    }
  }
  // A closed ring of a thin width keeps every corner joined: the outline's area is close to
  // perimeter x width.
  TriangleBatch ring;
  BatchCanvas ring_canvas(ring);
  ring_canvas.draw_rect({{0, 0}, {50, 50}}, {}, false, 2.0f);
  // The stroke is centred on the outline: 52 x 52 - 48 x 48 = 400. Drawn wholly inside it would
  // cover 384 and wholly outside 416, both beyond the margin of 1.
  EXPECT_NEAR(triangle_area(ring, 0, ring.vertices.size()), 4.0f * 50.0f * 2.0f, 1.0f);
}

TEST(BatchCanvas, ShearTransformLeansPointsAboveTheBaseline) {
  TriangleBatch batch;
  BatchCanvas canvas(batch);
  canvas.set_base_transform(Transform2D::translation({100, 200}));
  Transform2D shear;
  shear.y_axis = {-0.115f, 1.0f};
  shear.origin = {10, 50};
  // The local transform applies first and the base after it, so a point (x, y) lands at (x - 0.115
  // y + 110, y + 250).
  canvas.set_transform(shear);
  canvas.draw_rect({{0, -40}, {20, 40}}, {});  // 40 px tall, standing on the baseline
  const Rect2 box = bounds(batch);
  // The top edge moved 40 x 0.115 px to the right of the bottom edge.
  EXPECT_NEAR(box.position.x, 110.0f, 1e-4f);
  // The right edge is set by the top right corner, 20 + 4.6 + 110 = 134.6, while the left edge is
  // set by the bottom left corner, which has y = 0 and so is not moved by the shear.
  EXPECT_NEAR(box.end().x, 130.0f + 4.6f, 1e-4f);
  EXPECT_NEAR(box.position.y, 210.0f, 1e-4f);
  // Clearing the local transform removes the shear but keeps the base translation, which is why
  // the next rectangle starts at (100, 200).
  canvas.set_transform({});
  batch.clear();
  canvas.draw_rect({{0, 0}, {1, 1}}, {});
  EXPECT_EQ(bounds(batch).position, glm::vec2(100, 200));
}

TEST(BatchCanvas, BlendModeClipAndTextureSplitTheRanges) {
  // State set on the canvas stays in force until it is changed, so the ranges come out in call
  // order: plain, additive, additive with a clip, then the same with a texture. A rectangle takes
  // six vertices, hence 12 in the first range.
  TriangleBatch batch;
  BatchCanvas canvas(batch);
  canvas.draw_rect({{0, 0}, {10, 10}}, {});
  canvas.draw_rect({{0, 0}, {10, 10}}, {});
  canvas.set_blend(CanvasBlend::add);
  canvas.draw_circle({5, 5}, 5.0f, {});
  canvas.set_clip(Rect2{{0, 0}, {4, 4}});
  canvas.draw_rect({{0, 0}, {10, 10}}, {});
  auto texture = std::make_shared<CanvasTexture>(4, 4);
  canvas.draw_texture_rect(texture, {{0, 0}, {4, 4}}, Color{}.with_alpha(0.5f));
  ASSERT_EQ(batch.ranges.size(), 4u);
  EXPECT_EQ(batch.ranges[0].count, 12u);  // both rectangles in one range
  EXPECT_EQ(batch.ranges[1].blend, CanvasBlend::add);
  EXPECT_TRUE(batch.ranges[2].clipped);
  EXPECT_EQ(batch.ranges[3].texture, texture.get());
  EXPECT_EQ(batch.textures.size(), 1u);
  // The textured quad was appended last, so the final vertex shows whether the tint's opacity
  // reached it.
  EXPECT_EQ(batch.vertices.back().color.a, 0.5f);
}

TEST(BatchCanvas, StyleBoxStaysWithinItsRectangleAndShadow) {
  StyleBox style;
  style.bg_color = {0, 0, 0, 0.92f};
  style.border_color = Color::hex("#b08d2a");
  style.border_width = 2.0f;
  style.corner_radius = 6.0f;
  TriangleBatch plain;
  BatchCanvas(plain).draw_style_box(style, {{100, 100}, {200, 80}});
  // The box spans 100 to 300 by 100 to 180; one pixel more on each side gives 99 to 301 by 99 to
  // 181.
  EXPECT_EQ(bounds(plain), (Rect2{{99, 99}, {202, 82}}));  // one pixel of antialiasing
  style.shadow_color = {0, 0, 0, 0.5f};
  style.shadow_size = 8.0f;
  style.shadow_offset = {0, 4};
  TriangleBatch shadowed;
  BatchCanvas(shadowed).draw_style_box(style, {{100, 100}, {200, 80}});
  // The shadow is the rectangle grown by 8 on each side and moved down by 4: x from 92 to 308, y
  // from 96 to 192. That encloses the box and its fringe, so the shadow alone sets the bounds.
  EXPECT_EQ(bounds(shadowed), (Rect2{{92, 96}, {216, 96}}));
}

TEST(BatchCanvas, AlignedTextStaysInsideItsBox) {
  const auto font = Font::default_font();
  const float width = font->string_width("重置视角", 15);
  for (HAlign align : {HAlign::left, HAlign::center, HAlign::right}) {
    TriangleBatch batch;
    BatchCanvas canvas(batch);
    canvas.draw_string(font, {100, 50}, "重置视角", 15, {}, align, 118.0f);
    ASSERT_EQ(batch.ranges.size(), 1u);
    EXPECT_NE(batch.ranges[0].texture, nullptr);
    const Rect2 box = bounds(batch);
    // The text box is 118 px wide from x = 100, so it ends at 218. Centring splits the spare width
    // in two, and right alignment puts all of it before the text.
    const float start = align == HAlign::left     ? 100.0f
                        : align == HAlign::center ? 100.0f + (118.0f - width) / 2
                                                  : 218.0f - width;
    // The first glyph's ink need not begin exactly at the pen position, so the start is allowed 3
    // px either way.
    EXPECT_NEAR(box.position.x, start, 3.0f) << static_cast<int>(align);
    EXPECT_LE(box.end().x, start + width + 1.0f);
    EXPECT_LT(box.position.y, 50.0f);  // glyphs rise above the baseline
  }
}

TEST(CanvasScene, LayersDrawByOrderThenZThenTreeOrderWithInheritedModulate) {
  Node root;
  std::vector<std::string> order;
  auto add = [&](Node& parent, const std::string& name) {
    auto* c = parent.add_child(std::make_unique<CustomDraw>(name));
    // The name is captured by value because the callback runs long after the argument passed to
    // add is gone; the order list is shared by reference.
    c->on_draw = [&order, name](Canvas& canvas) {
      order.push_back(name);
      canvas.draw_rect({{0, 0}, {1, 1}}, {});
    };
    return c;
  };
  // The splash layer is added first yet must paint last, and raised precedes child in the tree yet
  // must paint after it, so plain tree order would fail the check.
  auto* top_layer = root.add_child(std::make_unique<CanvasLayer>(100));
  add(*top_layer, "splash");
  auto* base = add(root, "base");
  base->set_modulate({1, 1, 1, 0.5f});
  auto* raised = add(*base, "raised");
  raised->set_z_index(1);
  add(*base, "child");
  auto* low_layer = root.add_child(std::make_unique<CanvasLayer>(-5));
  add(*low_layer, "below");

  TriangleBatch batch;
  CanvasScene::draw(root, batch);
  EXPECT_EQ(order, (std::vector<std::string>{"below", "base", "child", "raised", "splash"}));
  // The child's colour carries its parent's opacity.
  EXPECT_FLOAT_EQ(batch.vertices[6 * 2].color.a, 0.5f);

  // Custom drawing is replayed until a redraw is asked for.
  order.clear();
  batch.clear();
  raised->queue_redraw();
  CanvasScene::draw(root, batch);
  EXPECT_EQ(order, std::vector<std::string>{"raised"});
  // One callback ran, but all five nodes still add their rectangle to the batch.
  EXPECT_EQ(batch.vertices.size(), 5u * 6u);
}

TEST(CanvasScene, RowsScrolledOutOfViewAreNotDrawn) {
  Node root;
  auto* scroll = root.add_child(std::make_unique<Scroll>());
  scroll->set_offsets(0.0f, 0.0f, 300.0f, 200.0f);
  auto* list = scroll->add_child(std::make_unique<VBox>());
  std::vector<int> drawn;
  for (int i = 0; i < 20; ++i) {
    auto* row = list->add_child(std::make_unique<CustomDraw>());
    row->set_custom_minimum_size({0.0f, 46.0f});
    row->on_draw = [&drawn, i](Canvas& canvas) {
      drawn.push_back(i);
      canvas.draw_rect({{0, 0}, {1, 1}}, {});
    };
  }
  CanvasScene::layout(root, {1280.0f, 720.0f});
  TriangleBatch batch;
  CanvasScene::draw(root, batch);
  // Rows 0 to 3 start at 0, 50, 100 and 150. Row 4 would start at 200, right on the lower edge,
  // and counts as out of view.
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));  // rows 50 px apart in a 200 px window

  drawn.clear();
  scroll->set_scroll(120.0f);
  CanvasScene::layout(root, {1280.0f, 720.0f});
  CanvasScene::draw(root, batch);
  // The window now shows 120 to 320 of the list. Row 2 ends at 146 and row 6 starts at 300, so
  // rows 2 to 6 are in view and the last three of them draw for the first time.
  EXPECT_EQ(drawn, (std::vector<int>{4, 5, 6}));  // rows 2 and 3 only replay their recording
}

}  // namespace
}  // namespace quarn
