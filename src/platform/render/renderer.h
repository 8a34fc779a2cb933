#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/render_list.h"
#include "platform/render/rgba_image.h"
#include "platform/render/shader_library.h"

namespace quarn {

class Camera3D;
class Mesh;
class Node;

struct RenderStats {
  int draw_calls = 0;  // surfaces drawn in the main pass
  int shadow_draw_calls = 0;
  int screen_passes = 0;      // sky, environment faces, bloom, tone mapping, post
  std::size_t triangles = 0;  // drawn in the main pass
  int culled = 0;             // surfaces left out by frustum or visibility range
};

// Draws the 3D nodes under a root from a camera: cascaded sun shadows, the sky and its environment
// cubemap, lit and unshaded surfaces into an HDR target at `render_scale`, bloom, tone mapping,
// colour adjustment and the post pass. Needs a current GL 3.3 context; main thread only.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  float render_scale = 1.0f;  // of the output size, clamped to 0.5..1.0
  int shadow_map_size = 2048;
  // The game's full-screen pass: a shader material whose code defines `vec4 post(vec2 uv)` reading
  // the tone-mapped image from u_screen. Off when null or not shown.
  std::shared_ptr<Material> post_material;
  bool post_visible = true;
  float time = 0.0f;  // seconds, passed to shaders as u_time

  // Draws into `framebuffer` (0 for the window) of `width` x `height` pixels.
  void render(Node& root, const Camera3D& camera, int width, int height, unsigned framebuffer);
  RgbaImage render_to_image(Node& root, const Camera3D& camera, int width, int height);

  const RenderStats& stats() const { return stats_; }

  // What a frame draws: every visible node's items, in tree order.
  static void gather(Node& root, RenderList& list);

 private:
  struct Targets;
  struct FrameView;
  void ensure_targets(int width, int height, int scaled_width, int scaled_height, bool post);
  void ensure_shadow_map();
  void render_environment_cubemap(const Environment& environment);
  void render_shadows(const RenderList& list, const DirectionalLightItem& light, const FrameView& view);
  void draw_sky(const Environment& environment, const FrameView& view);
  void draw_items(const std::vector<const DrawItem*>& items, const RenderList& list, const FrameView& view,
                  bool shadow_pass);
  void set_frame_uniforms(ShaderProgram& program, const RenderList& list, const FrameView& view);
  void upload_surface(Mesh& mesh, std::size_t index);
  void bind_geometry(const DrawItem& item);
  void apply_bloom(const Environment& environment, int width, int height);
  void draw_screen_pass();

  ShaderLibrary shaders_;
  std::unique_ptr<Targets> targets_;
  RenderStats stats_;
  std::uint64_t frame_ = 0;
  bool clip_control_ = false;
  unsigned white_texture_ = 0;
  unsigned empty_vertex_array_ = 0;
  // Cascade data of the current frame.
  int cascade_count_ = 0;
  int shadow_light_ = -1;
  float cascade_end_[4] = {};
  glm::mat4 cascade_matrix_[4] = {};
  float cascade_texel_[4] = {};
  float cascade_depth_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace quarn
