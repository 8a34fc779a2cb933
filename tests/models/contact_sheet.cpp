/*
 * Renders a roster of unit types into one picture, a cell per type, and records which pixels of
 * its cell the model covers. ContactSheet::draw first renders the empty stage, then puts one model
 * at a time on it, frames it, renders again and compares the view with the empty one to get the
 * mask. The Stage keeps sky, sun and camera for the whole run. A model has to leave the stage
 * before the next one is added, or both would show in the next cell.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "model_probe.h"
#include "models/unit_materials.h"
#include "models/unit_mesh.h"
#include "models/unit_models.h"
#include "platform/render/camera3d.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/world_environment.h"
#include "platform/text/font.h"
#include "shell/scene_model_node.h"

namespace quarn::testing_models {

namespace {

constexpr float FOV = 30.0f;
// A pixel counts as covered when a channel differs this much from the empty sky.
constexpr int MASK_TOLERANCE = 20;

// `root` owns the nodes; `sun` and `camera` are plain pointers into it and hold good as long as
// the root keeps them.
struct Stage {
  std::unique_ptr<Node3D> root = std::make_unique<Node3D>("sheet");
  DirectionalLight3D* sun = nullptr;
  Camera3D* camera = nullptr;

  Stage() {
    auto environment = std::make_shared<Environment>();
    environment->sky_material = Material::make_shader_code("sheet_sky", R"(
vec3 sky(vec3 direction) {
  return mix(vec3(0.06, 0.065, 0.07), vec3(0.09, 0.13, 0.2), clamp(direction.y * 0.5 + 0.5, 0.0, 1.0));
}
)");
    environment->ambient_color = {0.42f, 0.45f, 0.5f};
    environment->ambient_energy = 0.5f;
    environment->ambient_sky_share = 0.5f;
    environment->white = 2.0f;
    auto world = std::make_unique<WorldEnvironment>();
    world->environment = environment;
    root->add_child(std::move(world));
    auto light = std::make_unique<DirectionalLight3D>("sun");
    light->rotation = glm::radians(glm::vec3(-50.0f, 30.0f, 0.0f));
    light->energy = 1.25f;
    light->color = {1.0f, 0.96f, 0.88f};
    light->shadow_enabled = true;
    light->shadow_splits = 1;
    light->shadow_bias = 0.04f;
    light->shadow_normal_bias = 1.0f;
    sun = root->add_child(std::move(light));
    auto eye = std::make_unique<Camera3D>("camera");
    eye->fov = FOV;
    camera = root->add_child(std::move(eye));
  }

  // Frames a model from the three-quarter view (ahead, to the right and above it): the nearest
  // distance at which every vertex lies inside a view of that aspect.
  void frame(const Node3D& model, float aspect) {
    // A node without vertices gets a box from -1 with size 2, centred on the origin; draw relies
    // on this when it frames the camera itself for the empty view.
    const Aabb box = vertex_bounds(model).value_or(Aabb{glm::vec3(-1.0f), glm::vec3(2.0f)});
    const glm::vec3 centre = box.center();
    const glm::vec3 back = glm::normalize(glm::vec3(0.85f, 0.55f, 1.1f));
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), back));
    const glm::vec3 up = glm::cross(back, right);
    const float slope = std::tan(glm::radians(FOV * 0.5f));
    float distance = 1.0f;
    float depth = 0.3f;
    each_mesh(model, [&](const MeshInstance3D& drawn, const glm::mat4& placed) {
      for (std::size_t s = 0; s < drawn.mesh->surface_count(); ++s) {
        for (const glm::vec3& p : drawn.mesh->surface(s).positions) {
          const glm::vec3 offset = glm::vec3(placed * glm::vec4(p, 1.0f)) - centre;
          // The sideways offset is divided by the aspect, so that one slope, that of the vertical
          // half angle, serves for both directions.
          const float across = std::max(std::abs(glm::dot(offset, right)) / aspect, std::abs(glm::dot(offset, up)));
          // A vertex needs its own depth towards the camera plus the distance at which its offset
          // fits the view, with 8 % to spare. At 30 degrees the slope is 0.268: a vertex 2 towards
          // the camera and 1 off the axis asks for 2 + 1.08 / 0.268, about 6.03.
          distance = std::max(distance, glm::dot(offset, back) + across * 1.08f / slope);
          depth = std::max(depth, std::abs(glm::dot(offset, back)));
        }
      }
    });
    camera->near = std::max(0.05f, distance - depth * 2.0f);
    camera->far = distance + depth * 2.0f;
    camera->look_at_from(centre + back * distance, centre);
    sun->shadow_max_distance = distance + depth * 2.0f;
  }
};

// The way to wreck a model whose holder offers no make_wreck: the override replaces the materials
// of the geometry in the whole subtree.
void wreck(Node& node) {
  if (auto* drawn = dynamic_cast<GeometryInstance3D*>(&node)) {
    drawn->material_override = wreck_material();
    drawn->cast_shadow = false;
  }
  for (const auto& child : node.children()) wreck(*child);
}

void stamp_label(RgbaImage& image, int left, int top, int width, const std::string& text) {
  for (int y = top; y < top + ContactSheet::LABEL; ++y) {
    for (int x = left; x < left + width; ++x) image.set_pixel(x, y, {24, 26, 30, 255});
  }
  const std::shared_ptr<Font> font = Font::default_font();
  constexpr int SIZE = 10;
  const auto shaped = font->shape(text, SIZE);
  // A text wider than the cell starts left of it; the clip in the pixel loop then cuts both ends
  // and keeps it out of the neighbouring cells.
  float pen = static_cast<float>(left) + (static_cast<float>(width) - shaped->width) / 2.0f;
  const int baseline = top + ContactSheet::LABEL - 3;
  for (const ShapedGlyph& glyph : shaped->glyphs) {
    const GlyphBitmap bitmap = glyph.face->rasterize(glyph.glyph, SIZE);
    const int gx = static_cast<int>(std::lround(pen + glyph.x_offset)) + bitmap.left;
    const int gy = baseline - bitmap.top;
    for (int y = 0; y < bitmap.height; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        const int px = gx + x;
        const int py = gy + y;
        if (px < left || px >= left + width || py < top || py >= top + ContactSheet::LABEL) continue;
        const int a = bitmap.coverage[static_cast<std::size_t>(y * bitmap.width + x)];
        const glm::u8vec4 under = image.pixel(px, py);
        const auto blend = [a](int from, int to) { return static_cast<std::uint8_t>(from + (to - from) * a / 255); };
        image.set_pixel(px, py, {blend(under.r, 235), blend(under.g, 235), blend(under.b, 225), 255});
      }
    }
    pen += glyph.x_advance;
  }
}

}  // namespace

ContactSheet ContactSheet::draw(Renderer& renderer, const std::vector<UnitType>& roster, bool wrecked, int cell_size) {
  const int view_height = cell_size - LABEL;
  const float aspect = static_cast<float>(cell_size) / static_cast<float>(view_height);
  Stage stage;
  UnitMesh models;
  models.set_scale(3.2);
  // Rounds up: 26 types in 8 columns make (26 + 7) / 8 = 4 rows.
  const int rows = (static_cast<int>(roster.size()) + COLUMNS - 1) / COLUMNS;
  ContactSheet sheet;
  sheet.image = RgbaImage(COLUMNS * cell_size, rows * cell_size, {40, 42, 46, 255});
  stage.frame(*stage.camera, aspect);
  // One empty view serves for the whole sheet: frame() looks along the same direction with the
  // same angle for each model, and the sky depends on direction alone.
  const RgbaImage sky = renderer.render_to_image(*stage.root, *stage.camera, cell_size, view_height);
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const UnitType& type = roster[i];
    std::unique_ptr<ModelNode> holder = models.model_holder(type);
    // Filled in before a silhouette replaces the empty holder, since the test for null is what
    // tells the two kinds apart.
    Cell cell{type.id, holder ? UnitModels::base_builder(type).name : "silhouette of " + type.arch.value_or("inf"), {}};
    if (!holder) holder = models.plain_node(models.mesh_for(type));
    auto* scene = dynamic_cast<SceneModelNode*>(holder.get());
    // The scene node moves to the stage, but the holder stays in use because make_wreck is called
    // through it.
    Node3D* model = stage.root->add_child(scene->take_node());
    if (wrecked && holder->offers_make_wreck()) {
      holder->make_wreck();
    } else if (wrecked) {
      wreck(*model);
    }
    stage.frame(*model, aspect);
    const RgbaImage view = renderer.render_to_image(*stage.root, *stage.camera, cell_size, view_height);
    // Type 10 lands in column 2 of row 1: at 96 pixels a cell, left is 192 and top is 96.
    const int left = static_cast<int>(i % COLUMNS) * cell_size;
    const int top = static_cast<int>(i / COLUMNS) * cell_size;
    for (int y = 0; y < view_height; ++y) {
      for (int x = 0; x < cell_size; ++x) {
        const glm::u8vec4 seen = view.pixel(x, y);
        const glm::u8vec4 empty = sky.pixel(x, y);
        bool covered = false;
        for (int c = 0; c < 3; ++c) covered = covered || std::abs(int(seen[c]) - int(empty[c])) > MASK_TOLERANCE;
        cell.mask.push_back(covered);
        sheet.image.set_pixel(left + x, top + y, {seen.r, seen.g, seen.b, 255});
      }
    }
    stamp_label(sheet.image, left, top + view_height, cell_size, type.id);
    stage.root->remove_child(model);
    sheet.cells.push_back(std::move(cell));
  }
  return sheet;
}

}  // namespace quarn::testing_models
