/*
 * Lays out a node tree, then paints it into triangles or a recording. Layout walks down, sizing
 * controls from the space around them. Drawing walks the tree again, gathers a DrawItem per
 * control with the transforms, colour and clip inherited on the way, and orders the items by layer
 * and z before painting. Layout has to run first, since drawing reads the control sizes and layer
 * window sizes it sets.
 */
#include "platform/ui/canvas_scene.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/node.h"
#include "platform/ui/batch_canvas.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/control.h"

namespace quarn {

namespace {

struct Layout {
  glm::vec2 window;

  // A visible node within a parent space of that size.
  void place(Node& node, glm::vec2 space) {
    if (Control* c = as_control(&node)) {
      c->place_by_anchors(space);
      arrange(*c);
      return;
    }
    if (auto* layer = dynamic_cast<CanvasLayer*>(&node)) {
      // Stored first, because screen_size() below derives its width from it.
      layer->set_window_size(window);
      if (layer->is_scaled()) space = layer->screen_size();
    }
    place_children(node, space);
  }
  void place_children(Node& node, glm::vec2 space) {
    for (const auto& child : node.children()) {
      if (child->visible()) place(*child, space);
    }
  }
  // The subtree of a placed control.
  void arrange(Control& control) {
    // The parent places its children before the walk goes deeper, since their own arranging
    // depends on the size they get here.
    control.arrange_children();
    for (const auto& child : control.children()) {
      if (!child->visible()) continue;
      if (Control* c = as_control(child.get())) {
        arrange(*c);
      } else {
        place(*child, control.size());
      }
    }
  }
};

bool overlaps(const Rect2& clip, const Transform2D& transform, glm::vec2 size) {
  const Rect2 box = transform.bounding_box(size);
  return box.position.x < clip.end().x && box.position.y < clip.end().y && box.end().x > clip.position.x &&
         box.end().y > clip.position.y;
}

struct DrawItem {
  Control* control;
  int z;
  Transform2D to_screen;
  Transform2D to_window;
  Color modulate;
  std::optional<Rect2> clip;  // window pixels
  float screen_scale;
};

struct Walk {
  std::map<int, std::vector<DrawItem>> layers;

  void visit(Node& node, int layer, int z, Transform2D to_screen, Transform2D to_window, float screen_scale,
             Color modulate, std::optional<Rect2> clip) {
    if (!node.visible()) return;
    if (const auto order = node.layer_order()) {
      layer = *order;
      z = 0;
      if (const CanvasLayer* screen = CanvasLayer::as_scaled(node)) {
        // A scaled layer starts a new coordinate space, so transforms from above it are dropped.
        // Modulate and clip carry on; the clip can, being in window pixels.
        to_screen = {};
        to_window = screen->screen_to_window();
        screen_scale = screen->screen_scale();
      }
    }
    if (Control* c = as_control(&node)) {
      z += c->z_index();
      to_screen = to_screen * c->local_transform();
      to_window = to_window * c->local_transform();
      modulate = modulate * c->modulate();
      // Controls wholly outside the clip (rows scrolled out of view) are not drawn.
      if (!clip || overlaps(*clip, to_window, c->size())) {
        layers[layer].push_back({c, z, to_screen, to_window, modulate, clip, screen_scale});
      }
      // Narrowed after the item is stored, so the control's own drawing keeps the clip it
      // inherited and only its descendants get the smaller one. A rotated control clips to its
      // bounding box.
      if (c->clip_contents()) {
        const Rect2 own = to_window.bounding_box(c->size());
        clip = clip ? clip->intersection(own) : own;
      }
    }
    // Reached for a control that was skipped above too, since its children may extend outside its
    // box and into the clip.
    for (const auto& child : node.children()) {
      visit(*child, layer, z, to_screen, to_window, screen_scale, modulate, clip);
    }
  }
};

// Every control to draw, in drawing order.
std::vector<DrawItem> draw_order(Node& root) {
  Walk walk;
  walk.visit(root, 0, 0, Transform2D{}, Transform2D{}, 1.0f, Color{}, std::nullopt);
  std::vector<DrawItem> out;
  for (auto& [order, items] : walk.layers) {
    // The stable sort keeps tree order among equal z, so a parent is painted before children of
    // the same z. The map already yields layers from lowest to highest.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.z < b.z; });
    out.insert(out.end(), items.begin(), items.end());
  }
  return out;
}

}  // namespace

void CanvasScene::layout(Node& root, glm::vec2 window_size) {
  Layout layout{window_size};
  // Twice: a wrapped label's height follows the width the first pass gives it.
  for (int pass = 0; pass < 2; ++pass) {
    Control::begin_layout_pass();
    if (!as_control(&root) || root.visible()) layout.place(root, window_size);
    Control::end_layout_pass();
  }
}

void CanvasScene::draw(Node& root, TriangleBatch& out) {
  BatchCanvas canvas(out);
  for (const DrawItem& item : draw_order(root)) {
    // Resets the drawing transform too, so one control's set_transform does not carry over to the
    // next.
    canvas.set_base_transform(item.to_window);
    canvas.set_modulate(item.modulate);
    canvas.set_blend(item.control->blend());
    canvas.set_clip(item.clip);
    canvas.set_screen_scale(item.screen_scale);
    item.control->paint(canvas);
  }
}

void CanvasScene::record(Node& root, RecordingCanvas& out) {
  for (const DrawItem& item : draw_order(root)) {
    out.set_placement(
        {item.control, item.to_screen, item.to_window, item.modulate, item.control->blend(), item.clip});
    item.control->paint(out);
  }
}

}  // namespace quarn
