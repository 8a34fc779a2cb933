#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/aabb.h"
#include "platform/render/visibility_range.h"

namespace quarn {

class Environment;
class Material;
class Mesh;
class MultiMesh;

// One surface to draw, gathered from the node tree for a frame.
struct DrawItem {
  Mesh* mesh = nullptr;
  std::size_t surface = 0;
  Material* material = nullptr;
  glm::mat4 transform{1.0f};
  MultiMesh* instances = nullptr;  // instanced draw when set
  Aabb bounds;                     // world space, culling margin included
  bool cast_shadow = true;
  VisibilityRange visibility;
  glm::vec3 range_origin{0.0f};  // the point whose camera distance the range measures
};

struct DirectionalLightItem {
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  // toward the light
  glm::vec3 radiance{1.0f};
  float specular = 0.5f;
  bool shadow = false;
  int splits = 4;
  float max_distance = 100.0f;
  glm::vec3 split_offsets{0.1f, 0.2f, 0.5f};
  bool blend_splits = false;
  float bias = 0.1f;
  float normal_bias = 1.0f;
};

struct PointLightItem {
  glm::vec3 position{0.0f};
  glm::vec3 radiance{1.0f};
  float range = 5.0f;
  float attenuation = 1.0f;
};

struct RenderList {
  std::vector<DrawItem> draws;
  std::vector<DirectionalLightItem> directional_lights;
  std::vector<PointLightItem> point_lights;
  const Environment* environment = nullptr;
};

}  // namespace quarn
