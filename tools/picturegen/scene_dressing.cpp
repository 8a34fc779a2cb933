/*
 * Builds the battle dressing out of scene nodes and hands them to the parent, which owns them from
 * then on. Smoke is a stack of camera-facing quads that share one generated texture, with an
 * additive glow and a point light at the foot. A searchlight is an open cone mesh with its own
 * small shader. None of the meshes casts a shadow or writes depth, so they blend over the city
 * without hiding one another.
 */
#include "scene_dressing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/rng.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/point_light3d.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/rgba_image.h"
#include "platform/render/texture.h"

namespace quarn::pictures {

namespace {

// The steps up the column are divided by PUFFS - 1, so this must stay at 2 or more.
constexpr int PUFFS = 26;

// A soft round puff with a ragged edge, white, its shape in the alpha channel.
const std::shared_ptr<Texture>& puff_texture() {
  // Built on first use and then shared by every puff and glow.
  static const std::shared_ptr<Texture> texture = [] {
    constexpr int SIZE = 64;
    RgbaImage image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
      for (int x = 0; x < SIZE; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f;
        const float angle = std::atan2(dy, dx);
        // The edge wavers between 0.66 and 0.98 of the quad's half width, so the alpha reaches
        // zero before the quad's sides. The factors 5 and 11 are whole numbers, which lets the
        // outline meet without a seam where atan2 jumps from pi to -pi.
        const float edge = 0.82f + 0.1f * std::sin(5.0f * angle) + 0.06f * std::sin(11.0f * angle + 1.3f);
        const float r = std::sqrt(dx * dx + dy * dy) / edge;
        const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        image.set_pixel(
            x, y,
            {255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0f * a * a * (3.0f - 2.0f * a)))});
      }
    }
    return Texture::from_image(image);
  }();
  return texture;
}

// Returns a new material on each call, because the callers set a colour and a priority of their
// own; only the texture is shared.
std::shared_ptr<Material> sprite_material(BlendMode blend) {
  auto material = Material::make_unshaded(blend);
  material->billboard = true;
  material->albedo_texture = puff_texture();
  material->depth_write = false;
  material->cull = CullMode::Disabled;
  material->receive_shadows = false;
  return material;
}

// The cone glows where its wall faces the camera and fades to nothing at its outline, so it reads
// as a shaft of light rather than a solid. The vertex alpha carries the fading along the beam.
const char* const BEAM_CODE = R"(
uniform vec3 u_beam_color;
void surface(inout Surface s) {
  vec3 view = normalize(u_camera_position - v_world_position);
  float facing = abs(dot(normalize(v_normal), view));
  s.albedo = vec3(0.0);
  s.specular = 0.0;
  s.emission = u_beam_color * v_color.a * facing * facing;
  s.alpha = 1.0;
}
)";

}  // namespace

void add_smoke_column(Node3D& parent, glm::vec3 base, glm::vec2 wind, bool dark_sky, std::uint64_t seed) {
  Rng rng(seed);
  // Puffs from the fire upward, each larger, thinner and further downwind than the one below.
  for (int i = 0; i < PUFFS; ++i) {
    // Runs from 0 at the lowest puff to 1 at the highest.
    const float k = static_cast<float>(i) / (PUFFS - 1);
    const float rise = 420.0f * std::pow(k, 0.8f);
    // The drift grows with the square of the height fraction, which bends the column: a wind of 7
    // moves the top 210 metres and the halfway puff only about 52.
    const glm::vec3 at =
        base + glm::vec3(wind.x * 30.0f * k * k + rng.randf_range(-12.0f, 12.0f), 20.0f + rise,
                         wind.y * 30.0f * k * k + rng.randf_range(-12.0f, 12.0f));
    const float size = (40.0f + 190.0f * k) * rng.randf_range(0.85f, 1.15f);
    auto material = sprite_material(BlendMode::Alpha);
    const glm::vec3 low = dark_sky ? glm::vec3(0.32f, 0.12f, 0.05f) : glm::vec3(0.16f, 0.14f, 0.13f);
    const glm::vec3 high = dark_sky ? glm::vec3(0.035f, 0.035f, 0.04f) : glm::vec3(0.4f, 0.38f, 0.37f);
    // The colour changes from the fire's to the smoke's over the first third of the column, while
    // the opacity falls from 0.75 to 0.15.
    material->albedo = glm::vec4(glm::mix(low, high, std::min(1.0f, k * 3.0f)), 0.75f * (1.0f - k * 0.8f));
    // Drawn from the top of the column down, so the nearer, denser puffs cover the thin ones above.
    material->render_priority = PUFFS - i;
    auto puff = std::make_unique<MeshInstance3D>("PictureSmoke");
    puff->mesh = make_quad_mesh({size, size}, material);
    puff->position = at;
    // The random turn hides that all puffs share one texture.
    puff->rotation = {0.0f, 0.0f, rng.randf_range(0.0f, 6.2831853f)};
    puff->cast_shadow = false;
    parent.add_child(std::move(puff));
  }

  auto glow_material = sprite_material(BlendMode::Additive);
  // Channels above 1 make the additive glow brighter than the texture's white.
  glow_material->albedo = {3.2f, 1.3f, 0.35f, 0.9f};
  auto glow = std::make_unique<MeshInstance3D>("PictureFireGlow");
  glow->mesh = make_quad_mesh({70.0f, 45.0f}, glow_material);
  glow->position = base + glm::vec3(0.0f, 12.0f, 0.0f);
  glow->cast_shadow = false;
  parent.add_child(std::move(glow));
  auto light = std::make_unique<PointLight3D>("PictureFireLight");
  light->position = base + glm::vec3(0.0f, 25.0f, 0.0f);
  light->color = {1.0f, 0.5f, 0.18f};
  light->energy = dark_sky ? 6.0f : 2.0f;
  light->range = 320.0f;
  parent.add_child(std::move(light));
}

void add_searchlight(Node3D& parent, glm::vec3 base, glm::vec3 direction, float length, float radius,
                     glm::vec3 color) {
  constexpr int SIDES = 28;
  constexpr int RINGS = 10;
  const glm::vec3 axis = glm::normalize(direction);
  // The cross product needs a helper axis that isn't parallel to the beam. A lean of 0.25 gives an
  // upward part of about 0.97, so x is used; a lean of 0.6 gives about 0.86 and y is used.
  const glm::vec3 side =
      glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.95f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
  const glm::vec3 up = glm::cross(side, axis);
  Surface surface;
  // Eleven rings of 28 vertices, relative to `base`, which the node's position adds at the end.
  for (int ring = 0; ring <= RINGS; ++ring) {
    const float k = static_cast<float>(ring) / RINGS;
    const float r = 1.2f + (radius - 1.2f) * k;
    // Brightest near the lamp, fading to nothing at the beam's end.
    const float strength = std::pow(1.0f - k, 1.6f);
    for (int i = 0; i < SIDES; ++i) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SIDES;
      const glm::vec3 out = side * std::cos(angle) + up * std::sin(angle);
      surface.positions.push_back(axis * (length * k) + out * r);
      // The normals point straight out from the axis and leave out the cone's slight slope.
      surface.normals.push_back(out);
      surface.colors.push_back({1.0f, 1.0f, 1.0f, strength});
    }
  }
  for (int ring = 0; ring < RINGS; ++ring) {
    for (int i = 0; i < SIDES; ++i) {
      const auto a = static_cast<std::uint32_t>(ring * SIDES + i);
      // The remainder joins the last side to the first: in ring 0, side 27 connects vertex 27 with
      // vertex 0. Each side takes two triangles.
      const auto b = static_cast<std::uint32_t>(ring * SIDES + (i + 1) % SIDES);
      surface.indices.insert(surface.indices.end(), {a, b, a + SIDES, b, b + SIDES, a + SIDES});
    }
  }
  auto material = Material::make_shader_code("picture_beam", BEAM_CODE);
  material->blend = BlendMode::Additive;
  // Without culling both the near and the far wall of the cone add their light, also when the
  // camera stands inside the beam.
  material->cull = CullMode::Disabled;
  material->depth_write = false;
  material->fog = false;
  material->receive_shadows = false;
  material->ambient_light = false;
  material->set_uniform("u_beam_color", color);
  auto mesh = std::make_shared<Mesh>();
  (void)mesh->add_surface(std::move(surface));
  mesh->set_surface_material(0, material);
  auto beam = std::make_unique<MeshInstance3D>("PictureSearchlight");
  beam->mesh = std::move(mesh);
  beam->position = base;
  beam->cast_shadow = false;
  parent.add_child(std::move(beam));
}

}  // namespace quarn::pictures
