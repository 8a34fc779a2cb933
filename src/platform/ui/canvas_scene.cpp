#include "platform/ui/canvas_scene.h"

#include <algorithm>
#include <glm/common.hpp>
#include <map>
#include <optional>

#include "platform/node.h"
#include "platform/ui/batch_canvas.h"
#include "platform/ui/control.h"

namespace quarn {

namespace {

void layout_control(Control& control);

void layout_plain(Node& node, glm::vec2 space) {
  for (const auto& child : node.children()) {
    if (!child->visible()) continue;
    if (Control* c = as_control(child.get())) {
      c->place_by_anchors(space);
      layout_control(*c);
    } else {
      layout_plain(*child, space);
    }
  }
}

void layout_control(Control& control) {
  control.arrange_children();
  for (const auto& child : control.children()) {
    if (!child->visible()) continue;
    if (Control* c = as_control(child.get())) {
      layout_control(*c);
    } else {
      layout_plain(*child, control.size());
    }
  }
}

bool overlaps(const Rect2& clip, const Transform2D& transform, glm::vec2 size) {
  const glm::vec2 corners[4] = {transform.apply({0.0f, 0.0f}), transform.apply({size.x, 0.0f}),
                                transform.apply(size), transform.apply({0.0f, size.y})};
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const glm::vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return lo.x < clip.end().x && lo.y < clip.end().y && hi.x > clip.position.x && hi.y > clip.position.y;
}

struct DrawItem {
  Control* control;
  int z;
  Transform2D transform;
  Color modulate;
  std::optional<Rect2> clip;
};

struct Walk {
  std::map<int, std::vector<DrawItem>> layers;

  void visit(Node& node, int layer, int z, const Transform2D& transform, Color modulate,
             std::optional<Rect2> clip) {
    if (!node.visible()) return;
    if (const auto order = node.layer_order()) {
      layer = *order;
      z = 0;
    }
    Transform2D child_transform = transform;
    Color child_modulate = modulate;
    std::optional<Rect2> child_clip = clip;
    if (Control* c = as_control(&node)) {
      z += c->z_index();
      child_transform = transform * c->local_transform();
      child_modulate = modulate * c->modulate();
      // Controls wholly outside the clip (rows scrolled out of view) are not drawn.
      if (!clip || overlaps(*clip, child_transform, c->size())) {
        layers[layer].push_back({c, z, child_transform, child_modulate, clip});
      }
      if (c->clip_contents()) {
        const Rect2 own = c->global_rect();
        child_clip = clip ? clip->intersection(own) : own;
      }
    }
    for (const auto& child : node.children()) {
      visit(*child, layer, z, child_transform, child_modulate, child_clip);
    }
  }
};

}  // namespace

void CanvasScene::layout(Node& root, glm::vec2 screen_size) {
  // Twice: a wrapped label's height follows the width the first pass gives it.
  for (int pass = 0; pass < 2; ++pass) {
    Control::begin_layout_pass();
    if (Control* c = as_control(&root)) {
      if (c->visible()) {
        c->place_by_anchors(screen_size);
        layout_control(*c);
      }
    } else {
      layout_plain(root, screen_size);
    }
    Control::end_layout_pass();
  }
}

void CanvasScene::draw(Node& root, TriangleBatch& out) {
  Walk walk;
  walk.visit(root, 0, 0, Transform2D{}, Color{}, std::nullopt);
  BatchCanvas canvas(out);
  for (auto& [order, items] : walk.layers) {
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.z < b.z; });
    for (const DrawItem& item : items) {
      canvas.set_base_transform(item.transform);
      canvas.set_modulate(item.modulate);
      canvas.set_blend(item.control->blend());
      canvas.set_clip(item.clip);
      item.control->paint(canvas);
    }
  }
}

}  // namespace quarn
