// Trails: the recent points of everything that flies, drawn as two camera-facing ribbons rebuilt every
// frame, one additive for the hot cores and one smoke-textured.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/ribbon_builder.h"
#include "platform/render/texture.h"
#include "world/vfx.h"

namespace quarn {
namespace {

// A time gap in seconds, not a distance: it limits a trail to about 38 points a second however
// often it is fed.
constexpr double kMinSpacing = 0.026;

// "#rrggbb" as an opaque colour; anything else as fully transparent (no tint).
glm::vec4 tint_of(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return glm::vec4(0.0f);
  unsigned value = 0;
  // Parsing stops at the first character that is not a hex digit, so the end pointer must be
  // checked too: "#12zz34" would otherwise pass as 0x12.
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
  if (error != std::errc() || end != text.data() + 7) return glm::vec4(0.0f);
  // "#ff8000" becomes about (1.0, 0.5, 0.0, 1.0).
  return {static_cast<float>((value >> 16) & 0xFF) / 255.0f, static_cast<float>((value >> 8) & 0xFF) / 255.0f,
          static_cast<float>(value & 0xFF) / 255.0f, 1.0f};
}

// Holds a material but no geometry, so a mesh keeps its surface slot and its look while there is
// nothing to draw.
Surface empty_surface(std::shared_ptr<Material> material) {
  Surface surface;
  surface.material = std::move(material);
  return surface;
}

}  // namespace

void Vfx::feed_trail(std::string_view id, const MarkPoint& at, std::string_view style,
                     std::string_view tint) {
  trail_point(id, {at.x, at.y, at.z}, style, tint_of(tint));
}

void Vfx::spawn_shell_trail(const glm::dvec3& pos) {
  _emit(EmitterKind::Puff, pos, 0.45);
}

// Runs on every point but builds only once; both handles are set together at the end, so testing
// one covers both.
void Vfx::_ensure_trail_meshes() {
  if (trail_add_mi_) return;
  const auto ribbon = [this](std::shared_ptr<Material> material, const char* name) {
    auto mesh = std::make_shared<Mesh>();
    (void)mesh->add_surface(empty_surface(std::move(material)));
    auto made = std::make_unique<MeshInstance3D>(name);
    made->mesh = std::move(mesh);
    made->cast_shadow = false;
    // Fixed, very large bounds keep culling independent of vertices that change every frame.
    made->custom_aabb = Aabb{{-10000.0f, -500.0f, -10000.0f}, {30000.0f, 5000.0f, 30000.0f}};
    made->extra_cull_margin = 6000.0f;
    return add_child(std::move(made));
  };
  auto core = Material::make_unshaded(BlendMode::Additive);
  // A camera-facing ribbon can show either side, so culling is off. Without depth writes,
  // overlapping translucent quads do not hide one another.
  core->cull = CullMode::Disabled;
  core->depth_write = false;
  core->ambient_light = false;
  core->receive_shadows = false;
  core->fog = false;
  auto smoke = Material::make_unshaded(BlendMode::Alpha);
  smoke->cull = CullMode::Disabled;
  smoke->depth_write = false;
  smoke->ambient_light = false;
  smoke->receive_shadows = false;
  smoke->albedo_texture = _tex("smoke");
  trail_add_mi_ = ribbon(std::move(core), "TrailCores");
  trail_smoke_mi_ = ribbon(std::move(smoke), "TrailSmoke");
}

void Vfx::trail_point(std::string_view id, const glm::dvec3& pos, std::string_view kind, glm::vec4 tint) {
  _ensure_trail_meshes();
  auto found = trails_.find(id);
  // Kind and tint count only on the first point of an id. Later values are ignored until the trail
  // has faded and been erased by _update_trail_meshes.
  if (found == trails_.end()) {
    Trail trail;
    trail.kind = std::string(kind);
    trail.style = trail_style(kind);
    // The tint replaces the core colour and gives a paler smoke: a channel of 0 becomes 0.2 and a
    // channel of 1 becomes 0.95. Both alphas stay with the style, so a ribbon that is switched off
    // stays off.
    if (tint.a > 0.01f) {
      trail.style.add = {tint.r, tint.g, tint.b, trail.style.add.a};
      trail.style.smoke = {std::min(1.0f, 0.75f * tint.r + 0.2f), std::min(1.0f, 0.75f * tint.g + 0.2f),
                           std::min(1.0f, 0.75f * tint.b + 0.2f), trail.style.smoke.a};
    }
    trail.max_pts = trail.style.max_pts();
    found = trails_.emplace(std::string(id), std::move(trail)).first;
  }
  Trail& trail = found->second;
  // A negative last_t means no point has been taken yet, so the spacing test is skipped.
  if (trail.last_t >= 0.0 && trail_time_ - trail.last_t < kMinSpacing) return;
  trail.last_t = trail_time_;
  // The distance is measured from the last stored point, so slow movement adds up until it passes
  // 1.0. Something standing still adds nothing and its trail fades away.
  if (trail.pts.empty() || glm::length(pos - trail.pts.back().p) > 1.0)
    trail.pts.push_back({pos, trail_time_});
  // At most one point is added per call, so dropping the oldest one is enough to hold the cap.
  if (static_cast<int>(trail.pts.size()) > trail.max_pts) trail.pts.erase(trail.pts.begin());
}

void Vfx::_empty_trail_meshes() {
  if (!trail_add_mi_) return;
  (void)trail_add_mi_->mesh->set_surface(0, empty_surface(trail_add_mi_->mesh->surface(0).material));
  (void)trail_smoke_mi_->mesh->set_surface(0, empty_surface(trail_smoke_mi_->mesh->surface(0).material));
  trail_had_ = false;
}

void Vfx::_update_trail_meshes() {
  if (!trail_add_mi_) return;
  // When the last trail has gone, the meshes are cleared once to remove the final ribbons;
  // trail_had_ prevents repeating that every frame.
  if (trails_.empty()) {
    if (trail_had_) _empty_trail_meshes();
    return;
  }
  trail_had_ = true;
  ++trail_rebuilds_;
  const glm::dvec3 camera = _camera_position();
  // Each point's edges on both ribbons, and its UV along them.
  struct Edge {
    glm::vec3 l, r;
    glm::vec4 color;
    double factor;  // opacity factor of the point's age
  };
  struct Point {
    Edge core, smoke;
    float u;
  };
  std::vector<Point> points;
  // Neighbouring quads of a ribbon share the edge vertices of their common point.
  struct Strip {
    RibbonBuilder& builder;
    // SIZE_MAX matches no point, so the first quad adds its own starting edge.
    std::size_t last = SIZE_MAX;  // the point whose edge vertices were added last
    std::uint32_t last_left = 0;
    void edge(std::size_t i, const Edge& e, float u) {
      last = i;
      last_left = builder.add_vertex(e.l, e.color, {u, 0.0f});
      builder.add_vertex(e.r, e.color, {u, 1.0f});
    }
    // Triangles (left i, right i, right i+1) and (left i, right i+1, left i+1).
    void quad(std::size_t i, const Edge& a, const Edge& b, float ua, float ub) {
      // After a skipped segment the last edge belongs to an earlier point, so the start edge is
      // added afresh. In an empty builder, three points give vertices 0 to 5 and triangles
      // (0,1,3), (0,3,2), (2,3,5), (2,5,4).
      if (last != i) edge(i, a, ua);
      // Saved first, because adding the next edge overwrites last_left.
      const std::uint32_t l0 = last_left;
      edge(i + 1, b, ub);
      builder.add_indexed_triangle(l0, l0 + 1, last_left + 1);
      builder.add_indexed_triangle(l0, last_left + 1, last_left);
    }
  };
  for (auto it = trails_.begin(); it != trails_.end();) {
    Trail& trail = it->second;
    // The lower bound keeps the age division below away from zero.
    const double life = std::max(0.1, trail.style.life);
    // Points are stored oldest first, so everything before the first fresh one has expired.
    const auto fresh = std::find_if(trail.pts.begin(), trail.pts.end(),
                                    [&](const TrailPoint& p) { return trail_time_ - p.t <= life; });
    trail.pts.erase(trail.pts.begin(), fresh);
    if (trail.pts.empty()) {
      it = trails_.erase(it);
      continue;
    }
    const std::size_t n = trail.pts.size();
    const bool core_on = trail.style.add.a > 0.01f;
    const bool smoke_on = trail.style.smoke.a > 0.01f;
    // A single point makes no quad, but the trail is kept so that it can grow.
    if (n < 2 || (!core_on && !smoke_on)) {
      ++it;
      continue;
    }
    const auto faded = [](glm::vec4 color, double factor) {
      return glm::vec4(glm::vec3(color), static_cast<float>(color.a * factor));
    };
    points.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const glm::dvec3 p = trail.pts[i].p;
      // Age as a fraction of life: 0 for a new point, 1 for one about to expire.
      const double k = std::clamp((trail_time_ - trail.pts[i].t) / life, 0.0, 1.0);
      // The direction runs from the previous point to the next; the two ends use their single
      // neighbour.
      glm::dvec3 along = trail.pts[std::min(i + 1, n - 1)].p - trail.pts[i > 0 ? i - 1 : 0].p;
      if (glm::dot(along, along) < 1e-4) along = {0.0, 1.0, 0.0};
      glm::dvec3 side = glm::cross(along, camera - p);
      // Looking straight along the trail makes the cross product vanish, and normalizing it would
      // give NaN.
      if (glm::dot(side, side) < 1e-4) side = {1.0, 0.0, 0.0};
      side = glm::normalize(side);
      // With age the core narrows to 0.35 of its width while the smoke spreads from 0.5 to 1.4
      // times its own. For "shell" that is 4.6 down to 1.61 and 6.5 up to 18.2.
      const double w_core = trail.style.w_add * (0.35 + 0.65 * (1.0 - k));
      const double w_smoke = trail.style.w_smoke * (0.5 + 0.9 * k);
      Point& at = points[i];
      at.core.l = glm::vec3(p - side * (w_core * 0.5));
      at.core.r = glm::vec3(p + side * (w_core * 0.5));
      // The core fades faster than the smoke: at half life the factors are about 0.42 and 0.54.
      at.core.factor = std::pow(1.0 - k, 1.25);
      at.core.color = faded(trail.style.add, at.core.factor);
      at.smoke.l = glm::vec3(p - side * (w_smoke * 0.5));
      at.smoke.r = glm::vec3(p + side * (w_smoke * 0.5));
      at.smoke.factor = smoke_on ? std::pow(1.0 - k, 0.9) : 0.0;
      at.smoke.color = faded(trail.style.smoke, at.smoke.factor);
      at.u = static_cast<float>(0.45 * static_cast<double>(i));
    }
    Strip core{trail_cores_};
    Strip smoke{trail_smokes_};
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const Point& a = points[i];
      const Point& b = points[i + 1];
      // The core factor is computed even when the core is switched off, so this age test ends both
      // ribbons of any trail.
      if (a.core.factor <= 0.004 && b.core.factor <= 0.004) continue;
      if (core_on) core.quad(i, a.core, b.core, a.u, b.u);
      if (smoke_on && (a.smoke.factor > 0.004 || b.smoke.factor > 0.004))
        smoke.quad(i, a.smoke, b.smoke, a.u, b.u);
    }
    ++it;
  }
  (void)trail_cores_.replace_surface(*trail_add_mi_->mesh, 0);
  (void)trail_smokes_.replace_surface(*trail_smoke_mi_->mesh, 0);
}

}  // namespace quarn
