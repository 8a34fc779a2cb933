/*
 * Builds one small lit stage and reuses it for each card: draw() hangs a unit's model on the
 * stage, lets frame() fit the camera and surroundings to it, renders, takes the model off and
 * grades the picture. The stage's tree owns the ground, key light and camera, and the raw member
 * pointers reach into it, so they last as long as root_. The environment is shared with its node
 * so that frame() can still change the fog.
 */
#include "unit_card.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "picture_grade.h"
#include "platform/render/camera3d.h"
#include "platform/render/directional_light3d.h"
#include "platform/render/environment.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/renderer.h"
#include "platform/render/world_environment.h"
#include "shell/scene_model_node.h"

namespace quarn::pictures {

namespace {

constexpr float FOV = 28.0f;
// From the model toward the camera: ahead of it, to its right and above.
const glm::vec3 VIEW_BACK = glm::normalize(glm::vec3(0.9f, 0.5f, 1.15f));

// At the horizon the mix is 0.3, and below a direction.y of about -0.43 it is the first colour
// alone, which is also the fog colour, so the far ground fades into the sky.
const char* const SKY_CODE = R"(
vec3 sky(vec3 direction) {
  return mix(vec3(0.012, 0.013, 0.016), vec3(0.035, 0.04, 0.05), clamp(direction.y * 0.7 + 0.3, 0.0, 1.0));
}
)";

// Carries the accumulated transform down the tree. A child that is no Node3D passes its parent's
// frame on unchanged, and box stays empty until a mesh is met.
void merge_bounds(const Node& node, const glm::mat4& frame, std::optional<Aabb>& box) {
  for (const auto& child : node.children()) {
    const auto* placed = dynamic_cast<const Node3D*>(child.get());
    const glm::mat4 child_frame = placed ? frame * placed->transform() : frame;
    if (const auto* drawn = dynamic_cast<const MeshInstance3D*>(child.get()); drawn && drawn->mesh) {
      const Aabb part = drawn->mesh->aabb().transformed(child_frame);
      box = box ? box->merged(part) : part;
    }
    merge_bounds(*child, child_frame, box);
  }
}

Aabb bounds_of(const Node3D& model) {
  std::optional<Aabb> box;
  // merge_bounds() looks at children only, so a mesh on the model's own node is counted here.
  if (const auto* drawn = dynamic_cast<const MeshInstance3D*>(&model); drawn && drawn->mesh) {
    box = drawn->mesh->aabb().transformed(model.transform());
  }
  merge_bounds(model, model.transform(), box);
  // With no mesh at all, a 10-unit cube standing on y = 0 keeps the framing finite.
  return box.value_or(Aabb{glm::vec3(-5.0f, 0.0f, -5.0f), glm::vec3(10.0f)});
}

}  // namespace

UnitCard::UnitCard() : root_(std::make_unique<Node3D>("card")) {
  environment_ = std::make_shared<Environment>();
  Environment* environment = environment_.get();
  environment->sky_material = Material::make_shader_code("card_sky", SKY_CODE);
  environment->ambient_color = {0.4f, 0.43f, 0.5f};
  environment->ambient_energy = 0.42f;
  environment->ambient_sky_share = 0.3f;
  environment->white = 2.2f;
  environment->fog = true;
  environment->fog_color = {0.012f, 0.013f, 0.016f};
  auto world = std::make_unique<WorldEnvironment>();
  world->environment = environment_;
  root_->add_child(std::move(world));

  auto key = std::make_unique<DirectionalLight3D>("key");
  key->rotation = glm::radians(glm::vec3(-38.0f, 28.0f, 0.0f));
  key->energy = 1.5f;
  key->color = {1.0f, 0.93f, 0.8f};
  key->shadow_enabled = true;
  key->shadow_splits = 1;
  key->shadow_bias = 0.04f;
  key->shadow_normal_bias = 1.0f;
  sun_ = root_->add_child(std::move(key));
  auto rim = std::make_unique<DirectionalLight3D>("rim");
  rim->rotation = glm::radians(glm::vec3(-18.0f, 200.0f, 0.0f));
  rim->energy = 0.7f;
  rim->color = {0.6f, 0.72f, 1.0f};
  root_->add_child(std::move(rim));

  auto floor_material = Material::make_pbr(0.82f, 0.0f);
  floor_material->albedo = {0.028f, 0.03f, 0.033f, 1.0f};
  auto floor = std::make_unique<MeshInstance3D>("ground");
  floor->mesh = make_quad_mesh({1.0f, 1.0f}, floor_material);
  floor->rotation = {-1.5707963f, 0.0f, 0.0f};
  floor->cast_shadow = false;
  ground_ = root_->add_child(std::move(floor));

  auto eye = std::make_unique<Camera3D>("camera");
  eye->fov = FOV;
  camera_ = root_->add_child(std::move(eye));
  // Set before draw() asks models_ for a model.
  models_.set_scale(UnitMesh::DEFAULT_SCALE);
}

UnitCard::~UnitCard() = default;

void UnitCard::frame(const Node3D& model, float aspect) {
  const Aabb box = bounds_of(model);
  const glm::vec3 centre = box.center();
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), VIEW_BACK));
  const glm::vec3 up = glm::cross(VIEW_BACK, right);
  const float slope = std::tan(glm::radians(FOV * 0.5f));
  float distance = 1.0f;
  float depth = 1.0f;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p = box.position + box.size * glm::vec3(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1);
    const glm::vec3 offset = p - centre;
    // A margin round the model: a little more across than up, for the card's wide frame.
    const float across = std::max(std::abs(glm::dot(offset, right)) / aspect, std::abs(glm::dot(offset, up)));
    // The distance at which this corner still fits: its offset toward the camera plus its spread
    // over the slope. A corner 3 up and 1 nearer needs 1 + 3 * 1.18 / 0.249, about 15.2; the
    // largest answer wins.
    distance = std::max(distance, glm::dot(offset, VIEW_BACK) + across * 1.18f / slope);
    depth = std::max(depth, glm::length(offset));
  }
  // The model a little above the frame's middle, its ground below it.
  const glm::vec3 aim = centre - up * (box.size.y * 0.06f);
  // Clip planes, ground, shadow range and fog follow the model's size, so small and large units
  // get like surroundings.
  camera_->near = std::max(0.05f, distance - depth * 3.0f);
  camera_->far = distance + depth * 40.0f;
  camera_->look_at_from(aim + VIEW_BACK * distance, aim);
  ground_->position = {centre.x, box.position.y, centre.z};
  ground_->scale = glm::vec3(depth * 60.0f);
  sun_->shadow_max_distance = distance + depth * 4.0f;
  environment_->fog_density = 0.9f / (distance + depth * 20.0f);
}

RgbaImage UnitCard::draw(Renderer& renderer, const UnitType& type, int width, int height) {
  std::unique_ptr<ModelNode> holder = models_.model_holder(type);
  if (!holder) holder = models_.plain_node(models_.mesh_for(type));
  auto* scene = dynamic_cast<SceneModelNode*>(holder.get());
  Node3D* model = root_->add_child(scene->take_node());
  // The casts matter: 1280 / 720 in integers would give 1.
  frame(*model, static_cast<float>(width) / static_cast<float>(height));
  renderer.time = 0.0f;
  RgbaImage picture = halve(renderer.render_to_image(*root_, *camera_, width * 2, height * 2));
  // The stage outlives the call, so a model left on it would show in the next card.
  root_->remove_child(model);
  grade_picture(picture, 0.6f, 0.55f);
  return picture;
}

}  // namespace quarn::pictures
