// The "signs", "hero_billboards" and "neon_spill" stages: the glowing panels, billboards, ground glow
// and coloured lights of the map's entertainment districts.

#include <algorithm>

#include "platform/render/material.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/render/multi_mesh_instance3d.h"
#include "platform/render/point_light3d.h"
#include "platform/render/primitive_meshes.h"
#include "shell/scene_model_node.h"
#include "sim/map_data.h"
#include "world/sign_layout.h"
#include "world/world.h"

namespace quarn {

namespace {

// Turns the map's sign zones into panels, ground glow and lights. Wall signs and hero billboards
// are laid out separately, then both go through _add_sign_mesh, which draws each set as one
// instanced box mesh with its own material. The spill stage adds, for each zone, an additive
// ground mesh and a pair of point lights, each under its own condition. Wall signs draw from the
// shared rng_, so earlier draws from it affect their layout, while the billboards take no
// generator.
constexpr double WALL_SIGN_BASE = 1.0;
constexpr double BILLBOARD_BASE = 1.15;
constexpr double SPILL_RADIUS = 220.0;
constexpr int SPILL_CELLS = 24;
constexpr float SPILL_LIFT = 3.05f;

// One light of the pair set up at each zone. The offset is measured from the zone centre, and its
// y component runs along world z.
struct NeonLightSpot {
  glm::vec2 offset;
  glm::vec3 color;
  double energy_mult;
};
constexpr NeonLightSpot NEON_LIGHT_SPOTS[] = {{{-55.0f, 35.0f}, {1.0f, 0.84f, 0.64f}, 1.0},
                                              {{65.0f, 45.0f}, {0.86f, 0.92f, 1.0f}, 0.72}};

bool is_city_map(std::string_view id) { return id == "manhattan" || id == "tokyo" || id == "sanfrancisco"; }

}  // namespace

double World::neon_light_energy(double neon_lights, double energy_mult) {
  return neon_lights * NEON_LIGHT_BOOST * energy_mult;
}

void World::_build_signs() {
  if (!map_data) return;
  const auto zones = SignZone::read(map_data->meta.sign_zones);
  if (zones.empty()) return;
  _add_sign_mesh(SignLayout::wall_signs(*map_data, zones, rng_), "Signs", WALL_SIGN_BASE);
}

void World::_build_hero_billboards() {
  if (!map_data) return;
  const auto zones = SignZone::read(map_data->meta.sign_zones);
  if (zones.empty()) return;
  _add_sign_mesh(SignLayout::hero_billboards(*map_data, zones), "HeroBillboards", BILLBOARD_BASE);
}

void World::_add_sign_mesh(const std::vector<SignInstance>& signs, std::string name, double base) {
  if (signs.empty()) return;
  auto material = Material::make_shader("sign");
  material->set_uniform("u_night", static_cast<float>(style_.number("night")));
  // At a neon_emissive of 1.2 a wall sign gets 1.2 and a billboard 1.2 * 1.15 = 1.38. The base is
  // registered beside the material so that the product can be formed again for a new style value.
  material->set_uniform("u_emissive", static_cast<float>(style_.number("neon_emissive", 1.2) * base));
  material->set_uniform("u_damage_on", 0.0f);
  registries_.sign_mats.add(material, base);
  auto instances = std::make_shared<MultiMesh>();
  instances->mesh = make_box_mesh({1.0f, 1.0f, 1.0f}, material);
  instances->set_instance_count(signs.size());
  for (std::size_t i = 0; i < signs.size(); ++i) {
    instances->set_instance_transform(i, signs[i].transform());
    instances->set_instance_color(i, glm::vec4(signs[i].color, 1.0f));
    // The building index is sent plus one, so building 0 arrives in the shader as 1.
    instances->set_instance_custom(i, glm::vec4(static_cast<float>(signs[i].building + 1), 0.0f, 0.0f, 1.0f));
  }
  auto node = std::make_unique<MultiMeshInstance3D>(std::move(name));
  node->multimesh = std::move(instances);
  node->cast_shadow = false;
  add_child(std::move(node));
}

void World::_build_neon_spill() {
  if (!map_data) return;
  const double pool = style_.number("neon_pool");
  const double lights = style_.number("neon_lights");
  // Both values must be negligible to leave here. This also ends the stage on the city maps, whose
  // hidden lights below are then not created.
  if (pool <= 0.002 && lights <= 0.01) return;
  const double size = map_data->size_m;
  const auto ground = [&](double x, double z) {
    // Keeps the height query inside the map: x = -50 reads the height at 0, so glow that reaches
    // past the edge continues at the edge's height.
    return static_cast<float>(map_data->gy(std::clamp(x, 0.0, size), std::clamp(z, 0.0, size)));
  };
  for (const SignZone& zone : SignZone::read(map_data->meta.sign_zones)) {
    // A zone without a radius uses 220, which gives 341. A radius of 50 gives 77.5 and is raised
    // to 120.
    const double radius = std::max(120.0, 1.55 * (zone.has_r ? zone.r : SPILL_RADIUS));
    if (pool > 0.002) {
      MeshBuilder builder;
      // A radius of 341 gives a square 682 wide with cells of about 28.4.
      const double cell = 2.0 * radius / SPILL_CELLS;
      const auto corner = [&](int i, int j) {
        const double x = zone.x - radius + cell * i;
        const double z = zone.z - radius + cell * j;
        return glm::vec3(static_cast<float>(x), ground(x, z) + SPILL_LIFT, static_cast<float>(z));
      };
      const glm::vec4 white(1.0f);
      const glm::vec3 up(0.0f, 1.0f, 0.0f);
      for (int j = 0; j < SPILL_CELLS; ++j) {
        for (int i = 0; i < SPILL_CELLS; ++i) {
          // Neighbouring cells compute a shared corner from the same i and j, so their edges meet
          // exactly while the mesh follows the ground.
          builder.add_quad(corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j), white, white, white,
                           white, up, up, up, up);
        }
      }
      auto material = Material::make_shader("neon_spill");
      material->blend = BlendMode::Additive;
      // The glow is added to what lies behind it; writing depth could make overlapping zones hide
      // one another.
      material->depth_write = false;
      material->set_uniform("u_intensity", static_cast<float>(pool));
      material->set_uniform("u_night", static_cast<float>(style_.number("night")));
      material->set_uniform("u_center", glm::vec2(static_cast<float>(zone.x), static_cast<float>(zone.z)));
      material->set_uniform("u_radius", static_cast<float>(radius));
      registries_.neon_mats.add(material);
      auto node = std::make_unique<MeshInstance3D>("NeonSpill");
      node->mesh = upload_mesh(builder.build_mesh(), material);
      node->cast_shadow = false;
      add_child(std::move(node));
    }
    // On the named city maps the lights are made even when neon_lights is 0, with no energy and
    // hidden, so that they exist to be switched on later. Other maps then get none.
    if (lights > 0.01 || is_city_map(map_data->map_id)) {
      for (const NeonLightSpot& spot : NEON_LIGHT_SPOTS) {
        const double x = zone.x + spot.offset.x;
        const double z = zone.z + spot.offset.y;
        auto light = std::make_unique<PointLight3D>("NeonLight");
        light->position = glm::vec3(static_cast<float>(x), ground(x, z) + 40.0f, static_cast<float>(z));
        light->color = spot.color;
        light->energy = static_cast<float>(neon_light_energy(lights, spot.energy_mult));
        // A radius of 341 gives a range of 630.85, while the smallest radius of 120 gives 222 and
        // is raised to 480.
        light->range = static_cast<float>(std::max(1.85 * radius, 480.0));
        light->attenuation = 1.2f;
        light->set_visible(lights > 0.01);
        // Must be recorded before the move below, which leaves the local pointer null. The factor
        // is kept apart from the energy so that neon_light_energy can be applied again to a new
        // style value.
        registries_.neon_lights.push_back({light.get(), spot.energy_mult});
        add_child(std::move(light));
      }
    }
  }
}

}  // namespace quarn
