/*
 * Builds small node trees and runs the layout pass on them at a fixed screen size, then compares
 * the resulting sizes and rects with numbers worked out by hand. The add helper creates the
 * controls in place, and CanvasScene::layout computes their geometry from minimum sizes, flags,
 * anchors and offsets. Changing a property is followed by another layout call before its effect on
 * other controls is read. Rects are relative to the parent, except where global_rect is asked for.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"
#include "platform/ui/center.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/margin.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox.h"

namespace quarn {
namespace {

// Expected positions below are derived from this size, so changing it invalidates the literal
// rects in the tests.
const glm::vec2 kScreen(1280.0f, 720.0f);

// The parent owns the new child; the returned pointer only borrows it and is good for as long as
// the child stays in the tree. The size is a floor, not a fixed size: a box added with the default
// of zero still grows to hold its children.
template <typename T>
T* add(Node& parent, glm::vec2 min_size = {0.0f, 0.0f}) {
  T* c = parent.add_child(std::make_unique<T>());
  c->set_custom_minimum_size(min_size);
  return c;
}

// Neither box is given anchors, so the column ends up exactly at its combined minimum size rather
// than filling the screen.
TEST(Layout, NestedBoxesStackMinimumSizesWithSeparation) {
  Node root;
  auto* column = add<VBox>(root);
  column->set_separation(10.0f);
  auto* top = add<Control>(*column, {100.0f, 30.0f});
  auto* row = add<HBox>(*column);
  row->set_separation(6.0f);
  auto* a = add<Control>(*row, {40.0f, 20.0f});
  auto* b = add<Control>(*row, {70.0f, 50.0f});
  auto* bottom = add<Control>(*column, {20.0f, 15.0f});
  CanvasScene::layout(root, kScreen);

  // The row is as wide as its two children and their gap, as tall as the taller one.
  EXPECT_EQ(row->minimum_size(), glm::vec2(116.0f, 50.0f));
  // The column: 30 + 10 + 50 + 10 + 15 tall, as wide as its widest child.
  EXPECT_EQ(column->size(), glm::vec2(116.0f, 115.0f));
  EXPECT_EQ(top->rect(), (Rect2{{0, 0}, {116, 30}}));  // full width across a column
  EXPECT_EQ(row->rect(), (Rect2{{0, 40}, {116, 50}}));
  // The row hands its full height of 50 to a child that asked for 20. Its neighbour then starts at
  // 40 + 6 = 46.
  EXPECT_EQ(a->rect(), (Rect2{{0, 0}, {40, 50}}));
  EXPECT_EQ(b->rect(), (Rect2{{46, 0}, {70, 50}}));
  // The top edge is everything above it: 30 + 10 + 50 + 10 = 100.
  EXPECT_EQ(bottom->rect(), (Rect2{{0, 100}, {116, 15}}));
}

// Covers both uses of leftover width in a row: first split between expanding children, then, with
// none expanding, moved to one side by the box alignment.
TEST(Layout, ExpandingChildrenShareTheSpareRoomAndAlignmentPlacesTheRest) {
  Node root;
  auto* row = add<HBox>(root);
  row->set_anchors_preset(AnchorPreset::top_wide);  // 1280 wide
  row->set_separation(0.0f);
  auto* fixed = add<Control>(*row, {80.0f, 10.0f});
  auto* grow1 = add<Control>(*row, {100.0f, 10.0f});
  auto* grow2 = add<Control>(*row, {0.0f, 10.0f});
  grow1->size_flags_horizontal.expand = true;
  grow2->size_flags_horizontal.expand = true;
  auto* centred = add<Control>(*row, {20.0f, 4.0f});
  centred->size_flags_vertical.align = SizeAlign::center;
  CanvasScene::layout(root, kScreen);
  // 1080 is left over and split evenly on top of each expanding child's own minimum, so grow1 gets
  // 100 + 540 = 640 and grow2 gets 0 + 540. The last child then starts at 80 + 640 + 540 = 1260.
  const float spare = 1280.0f - 80.0f - 100.0f - 20.0f;
  EXPECT_FLOAT_EQ(fixed->size().x, 80.0f);
  EXPECT_FLOAT_EQ(grow1->size().x, 100.0f + spare / 2);
  EXPECT_FLOAT_EQ(grow2->size().x, spare / 2);
  EXPECT_FLOAT_EQ(centred->position().x, 1260.0f);
  // The row is 10 tall, its tallest minimum, so a centred child 4 tall sits at (10 - 4) / 2 = 3
  // instead of being stretched.
  EXPECT_EQ(centred->rect(), (Rect2{{1260, 3}, {20, 4}}));

  // Both flags have to go: one remaining expanding child would take up the spare 1080 and leave
  // the alignment nothing to shift.
  grow1->size_flags_horizontal.expand = false;
  grow2->size_flags_horizontal.expand = false;
  row->set_alignment(BoxAlign::end);
  CanvasScene::layout(root, kScreen);
  EXPECT_FLOAT_EQ(fixed->position().x, 1280.0f - 200.0f);
}

// A hidden child must drop its separation as well as its size: 20 + 5 + 20 = 45. Shown again, it
// brings back both, 20 + 5 + 40 + 5 + 20 = 90, and its width of 300 widens the column.
TEST(Layout, HiddenControlTakesNoSpace) {
  Node root;
  auto* column = add<VBox>(root);
  column->set_separation(5.0f);
  add<Control>(*column, {10.0f, 20.0f});
  auto* hidden = add<Control>(*column, {300.0f, 40.0f});
  auto* last = add<Control>(*column, {10.0f, 20.0f});
  hidden->hide();
  CanvasScene::layout(root, kScreen);
  EXPECT_EQ(column->size(), glm::vec2(10.0f, 45.0f));
  EXPECT_FLOAT_EQ(last->position().y, 25.0f);
  hidden->show();
  CanvasScene::layout(root, kScreen);
  EXPECT_EQ(column->size(), glm::vec2(300.0f, 90.0f));
}

// The margin pushes inwards from whichever edges a preset touches. For top_right, x is 1280 - 10 -
// 118 = 1152; for center, it is (1280 - 118) / 2 = 581. The wide presets lose the margin at both
// ends, so bottom_wide is 1280 - 2 * 38 = 1204 across.
TEST(Layout, AnchorsAndOffsetsPlaceWithinTheParent) {
  struct Case {
    AnchorPreset preset;
    float margin;
    Rect2 expected;
  };
  const std::vector<Case> cases = {
      {AnchorPreset::top_left, 10.0f, {{10, 10}, {118, 38}}},
      {AnchorPreset::top_right, 10.0f, {{1152, 10}, {118, 38}}},
      {AnchorPreset::bottom_left, 0.0f, {{0, 682}, {118, 38}}},
      {AnchorPreset::bottom_right, 38.0f, {{1124, 644}, {118, 38}}},
      {AnchorPreset::center, 0.0f, {{581, 341}, {118, 38}}},
      {AnchorPreset::center_bottom, 20.0f, {{581, 662}, {118, 38}}},
      {AnchorPreset::full_rect, 0.0f, {{0, 0}, {1280, 720}}},
      {AnchorPreset::bottom_wide, 38.0f, {{38, 644}, {1204, 38}}},
      {AnchorPreset::left_wide, 5.0f, {{5, 5}, {118, 710}}},
  };
  for (const Case& c : cases) {
    // A new root for each case keeps one preset's anchors and offsets from leaking into the next.
    Node root;
    auto* control = add<Control>(root, {118.0f, 38.0f});
    control->set_anchors_and_offsets_preset(c.preset, c.margin);
    CanvasScene::layout(root, kScreen);
    EXPECT_EQ(control->rect(), c.expected) << static_cast<int>(c.preset);
  }
}

// Each edge is its anchor times the parent's size plus its offset. The panel's left is 0.5 * 1280
// + 10 = 650 and its right is 1280 - 10 = 1270, giving a width of 620.
TEST(Layout, OffsetsFollowTheParentAndNeverShrinkBelowTheMinimum) {
  Node root;
  auto* panel = add<Control>(root);
  panel->set_anchors(0.5f, 0.0f, 1.0f, 1.0f);
  panel->set_offsets(10.0f, 20.0f, -10.0f, -20.0f);
  auto* child = add<Control>(*panel, {50.0f, 50.0f});
  child->set_anchors(0.0f, 0.0f, 0.0f, 0.0f);
  child->set_offsets(4.0f, 4.0f, 14.0f, 14.0f);  // 10 x 10 asked, 50 x 50 minimum
  CanvasScene::layout(root, kScreen);
  EXPECT_EQ(panel->rect(), (Rect2{{650, 20}, {620, 680}}));
  EXPECT_EQ(child->rect(), (Rect2{{4, 4}, {50, 50}}));
  // The child's own offset of 4 is added to the panel's origin: 650 + 4 and 20 + 4.
  EXPECT_EQ(child->global_rect(), (Rect2{{654, 24}, {50, 50}}));
  // The same anchors on a smaller screen: left 500 + 10, right 1000 - 10, so 480 wide, with no
  // offset set again.
  CanvasScene::layout(root, {1000.0f, 500.0f});
  EXPECT_EQ(panel->rect(), (Rect2{{510, 20}, {480, 460}}));
  // set_position moves by the offsets, so the next layout keeps it there.
  child->set_position({30.0f, 40.0f});
  CanvasScene::layout(root, {1000.0f, 500.0f});
  EXPECT_EQ(child->position(), glm::vec2(30.0f, 40.0f));
}

// Minimum sizes add up from the content outwards, then positions are handed back down from the
// centred panel. The panel is 130 x 60, so it sits at (1280 - 130) / 2 = 575 and (720 - 60) / 2 =
// 330.
TEST(Layout, MarginPanelAndCenterKeepTheirChildInside) {
  Node root;
  auto* layer = root.add_child(std::make_unique<CanvasLayer>(90));
  auto* center = add<Center>(*layer);
  center->set_anchors_preset(AnchorPreset::full_rect);
  auto* panel = add<Panel>(*center);
  StyleBox style;
  // The four sides differ so that a mixed-up side shows: the content's position depends on left
  // and top alone, while the panel's size depends on all four.
  style.margin_left = 12.0f;
  style.margin_right = 8.0f;
  style.margin_top = 6.0f;
  style.margin_bottom = 4.0f;
  panel->set_style(style);
  auto* margin = add<Margin>(*panel);
  margin->set_margins(5.0f);
  auto* content = add<Control>(*margin, {100.0f, 40.0f});
  CanvasScene::layout(root, kScreen);
  EXPECT_EQ(panel->size(), glm::vec2(100.0f + 20.0f + 10.0f, 40.0f + 10.0f + 10.0f));
  EXPECT_EQ(panel->position(), glm::vec2(575.0f, 330.0f));
  EXPECT_EQ(content->global_rect(), (Rect2{{575 + 12 + 5, 330 + 6 + 5}, {100, 40}}));
}

// Height depends on width here: the column's minimum of 200 fixes the width first, and the label
// must then report the height of its wrapped lines so that the next child is pushed down.
TEST(Layout, WrappedLabelGrowsInHeightWithinItsColumnWidth) {
  Node root;
  auto* column = add<VBox>(root, {200.0f, 0.0f});
  auto* label = add<Label>(*column);
  label->set_autowrap(true);
  label->set_font_size(20);
  label->set_text("点击地图上的城市标签，镜头将推近该地区并过渡到真实卫星影像。");
  auto* below = add<Control>(*column, {10.0f, 10.0f});
  CanvasScene::layout(root, kScreen);
  const auto lines = label->lines();
  // The exact number of lines depends on the font's metrics, so only a lower bound is set and the
  // height is checked against the count the label itself reports.
  EXPECT_GE(lines.size(), 3u);
  EXPECT_FLOAT_EQ(label->size().x, 200.0f);
  EXPECT_FLOAT_EQ(label->size().y, static_cast<float>(lines.size()) * label->line_height());
  EXPECT_FLOAT_EQ(below->position().y, label->size().y + column->separation());
}

}  // namespace
}  // namespace quarn
