/*
 * Draws a node tree through OpenGL in one forward pass with cascaded sun shadows, a sky, bloom and
 * tone mapping. A frame gathers the tree into a flat list, uploads geometry whose revision
 * changed, and renders the sky cubemap and the shadow cascades. It then draws the visible surfaces
 * into a half-float target, which is tone mapped to the output, by way of a second target when a
 * post material is shown. The main pass uses reversed depth while shadows and screen passes keep
 * GL's usual convention, so depth function, clear value and clip control are switched around it.
 * GL state is set explicitly and put back to common defaults rather than saved, and a current GL
 * context is needed from construction to destruction.
 */
#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/node.h"
#include "platform/render/camera3d.h"
#include "platform/render/environment.h"
#include "platform/render/mesh.h"
#include "platform/render/multi_mesh.h"
#include "platform/render/node3d.h"
#include "platform/render/vertex_packing.h"

namespace quarn {
namespace {

constexpr int kEnvironmentSize = 32;
constexpr int kBloomLevels = 5;
constexpr int kMaxPointLights = 16;
constexpr int kMaxDirectionalLights = 4;
constexpr GLuint kShadowUnit = 1;
constexpr GLuint kEnvironmentUnit = 2;
// Unit 0 is for albedo and screen sources; a scene material's own textures start here, past the
// shadow and environment units, so they cannot displace either.
constexpr GLuint kFirstMaterialUnit = 3;

// The first six follow VertexSlot.
enum Location : GLuint {
  // The instance matrix takes four locations, one per column, so the numbering runs 6 to 9 for the
  // columns, 10 for the colour and 11 for the custom data.
  kPosition = 0,
  kNormal,
  kColor,
  kUv,
  kUv2,
  kCustom,
  kInstanceColumn0,
  kInstanceColor = kInstanceColumn0 + 4,
  kInstanceCustom,
};

// GL takes offsets into the bound buffer as pointers.
const void* buffer_offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

// An invisible node hides its whole subtree. A node without a 3D transform adds nothing itself but
// hands its parent's matrix on, so 3D nodes below it stay in place.
void gather_node(Node& node, const glm::mat4& parent, RenderList& list) {
  if (!node.visible()) return;
  glm::mat4 global = parent;
  if (auto* spatial = dynamic_cast<Node3D*>(&node)) {
    global = parent * spatial->transform();
    spatial->gather(list, global);
  }
  for (const auto& child : node.children()) gather_node(*child, global, list);
}

// Six planes taken from the rows of a view-projection matrix, inside being the positive side. The
// near and far planes assume depth from -w to w, so the matrix must follow the usual OpenGL
// convention. Planes are not normalised, since only the sign of the distance is used.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  // Tests, per plane, the box corner farthest along the plane's normal: if even that one lies
  // outside, the whole box does. A box near a frustum edge may pass although it is out of view,
  // but a visible one is not rejected.
  bool intersects(const Aabb& box) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 corner{p.x >= 0 ? box.end().x : box.position.x, p.y >= 0 ? box.end().y : box.position.y,
                             p.z >= 0 ? box.end().z : box.position.z};
      if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
    }
    return true;
  }
};

// Allocates storage without contents and with a single level, so `filter` must not be a mipmap
// filter. The texture stays bound to the active unit.
GLuint make_texture_2d(GLint internal_format, int width, int height, GLenum format, GLenum type,
                       GLint filter) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, internal_format, width, height, 0, format, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// A handle of 0 leaves that attachment out. The new framebuffer stays bound.
GLuint make_framebuffer(GLuint colour, GLuint depth) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (colour != 0) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  if (depth != 0) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  return framebuffer;
}

void apply_cull(CullMode mode) {
  if (mode == CullMode::Disabled) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  // Which side counts as front depends on the glFrontFace setting; `render` makes it clockwise
  // while scene geometry is drawn.
  glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
}

void apply_blend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha blends with its own factors so that coverage adds up: 0.5 drawn over 1 stays 1,
      // where the colour factors would give 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
}

// Depth 1 at the near plane and 0 at the far one; for a -1..1 depth range when clip control is missing.
glm::mat4 reversed_projection(float fov_degrees, float aspect, float near, float far, bool zero_to_one) {
  const float f = 1.0f / std::tan(glm::radians(fov_degrees) * 0.5f);
  glm::mat4 p(0.0f);
  p[0][0] = f / aspect;
  p[1][1] = f;
  p[2][3] = -1.0f;
  // With near 1 and far 3, a is 0.5 and b is 1.5: a point at z = -1 gets depth (-0.5 + 1.5) / 1 =
  // 1 and one at z = -3 gets (-1.5 + 1.5) / 3 = 0. The other form is 2 * depth - 1, which GL's
  // default window mapping turns back into the same 1 to 0.
  const float a = near / (far - near);
  const float b = far * near / (far - near);
  p[2][2] = zero_to_one ? a : 2.0f * a + 1.0f;
  p[3][2] = zero_to_one ? b : 2.0f * b;
  return p;
}

}  // namespace

// Owns the GL objects the renderer draws into. The screen group depends on the output size and is
// rebuilt with it; the shadow map and the environment cube live on across resizes.
struct Renderer::Targets {
  int width = 0;
  int height = 0;
  int scaled_width = 0;
  int scaled_height = 0;
  bool post = false;
  GLuint hdr_framebuffer = 0;
  GLuint hdr_colour = 0;
  GLuint hdr_depth = 0;
  GLuint ldr_framebuffer = 0;
  GLuint ldr_colour = 0;
  GLuint bloom_framebuffer[kBloomLevels] = {};
  GLuint bloom_texture[kBloomLevels] = {};
  glm::ivec2 bloom_size[kBloomLevels] = {};
  GLuint shadow_framebuffer = 0;
  GLuint shadow_texture = 0;
  int shadow_size = 0;
  GLuint environment_framebuffer = 0;
  GLuint environment_cube = 0;

  // GL ignores the name 0 when deleting, so this also works before anything was made. Handles go
  // back to 0 so that a second call, or the destructor, does not delete names GL may have handed
  // out again.
  void release_screen() {
    glDeleteFramebuffers(1, &hdr_framebuffer);
    glDeleteTextures(1, &hdr_colour);
    glDeleteTextures(1, &hdr_depth);
    glDeleteFramebuffers(1, &ldr_framebuffer);
    glDeleteTextures(1, &ldr_colour);
    glDeleteFramebuffers(kBloomLevels, bloom_framebuffer);
    glDeleteTextures(kBloomLevels, bloom_texture);
    hdr_framebuffer = hdr_colour = hdr_depth = ldr_framebuffer = ldr_colour = 0;
    std::fill(std::begin(bloom_framebuffer), std::end(bloom_framebuffer), 0u);
    std::fill(std::begin(bloom_texture), std::end(bloom_texture), 0u);
  }
  ~Targets() {
    release_screen();
    glDeleteFramebuffers(1, &shadow_framebuffer);
    glDeleteTextures(1, &shadow_texture);
    glDeleteFramebuffers(1, &environment_framebuffer);
    glDeleteTextures(1, &environment_cube);
  }
};

// What one pass sees. `render` fills it for the camera, and `render_shadows` copies it per cascade
// and replaces the matrices and the pass number.
struct Renderer::FrameView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};        // what the GPU draws with
  glm::mat4 projection_maths{1.0f};  // OpenGL convention, for culling and the sky
  glm::vec3 camera_position{0.0f};
  float fov = 75.0f;
  float aspect = 1.0f;
  float near = 0.05f;
  float far = 4000.0f;
  const Environment* environment = nullptr;
  glm::vec3 sun_direction{0.0f, 1.0f, 0.0f};
  glm::vec3 sun_radiance{0.0f};
  // Cascades count up from 1, so four of them use 1 to 4; `set_frame_uniforms` relies on the
  // numbers being distinct within a frame.
  int pass = 0;  // 0 main, 1 shadow
};

Renderer::Renderer() : targets_(std::make_unique<Targets>()) {
  // Without clip control the projection falls back to a -1..1 depth range, still reversed.
  clip_control_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  // A single white texel stands in for the albedo texture of materials that have none.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Core profiles refuse to draw without a bound vertex array, even when no attribute is read.
  glGenVertexArrays(1, &empty_vertex_array_);
}

// `targets_` is destroyed after this body and deletes GL objects too, so the context must stay
// current until destruction has finished.
Renderer::~Renderer() {
  glDeleteTextures(1, &white_texture_);
  glDeleteVertexArrays(1, &empty_vertex_array_);
}

// `root` may sit inside a larger tree: the nearest 3D ancestor supplies the starting matrix, so
// drawing a subtree leaves it where it stands in the whole. Without such an ancestor the start is
// the identity.
void Renderer::gather(Node& root, RenderList& list) {
  glm::mat4 parent(1.0f);
  for (const Node* up = root.parent(); up != nullptr; up = up->parent()) {
    if (const auto* spatial = dynamic_cast<const Node3D*>(up)) {
      parent = spatial->global_transform();
      break;
    }
  }
  gather_node(root, parent, list);
}

// Makes whatever the frame draws into, and does next to nothing while sizes and `post` stay the
// same. The scene and bloom targets use the scaled size, the post pass's input the full output
// size.
void Renderer::ensure_targets(int width, int height, int scaled_width, int scaled_height, bool post) {
  Targets& t = *targets_;
  if (t.width != width || t.height != height || t.scaled_width != scaled_width ||
      t.scaled_height != scaled_height || t.post != post) {
    t.release_screen();
    t.width = width;
    t.height = height;
    t.scaled_width = scaled_width;
    t.scaled_height = scaled_height;
    t.post = post;
    t.hdr_colour =
        make_texture_2d(GL_RGBA16F, scaled_width, scaled_height, GL_RGBA, GL_HALF_FLOAT, GL_LINEAR);
    // A float depth buffer suits reversed depth: floats are densest near 0, which is where distant
    // surfaces land.
    t.hdr_depth = make_texture_2d(GL_DEPTH_COMPONENT32F, scaled_width, scaled_height, GL_DEPTH_COMPONENT,
                                  GL_FLOAT, GL_NEAREST);
    t.hdr_framebuffer = make_framebuffer(t.hdr_colour, t.hdr_depth);
    if (post) {
      t.ldr_colour = make_texture_2d(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR);
      t.ldr_framebuffer = make_framebuffer(t.ldr_colour, 0);
    }
    glm::ivec2 size{scaled_width, scaled_height};
    for (int i = 0; i < kBloomLevels; ++i) {
      // Each level halves the one before and stops at one texel: 1920x1080 gives 960x540, 480x270,
      // 240x135, 120x67 and 60x33.
      size = glm::max(size / 2, glm::ivec2(1));
      t.bloom_size[i] = size;
      t.bloom_texture[i] = make_texture_2d(GL_RGBA16F, size.x, size.y, GL_RGBA, GL_HALF_FLOAT, GL_LINEAR);
      t.bloom_framebuffer[i] = make_framebuffer(t.bloom_texture[i], 0);
    }
  }
  if (t.environment_cube == 0) {
    glGenTextures(1, &t.environment_cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, t.environment_cube);
    for (GLenum face = 0; face < 6; ++face) {
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA16F, kEnvironmentSize, kEnvironmentSize,
                   0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    }
    // Sampling reads mipmaps, which `render_environment_cubemap` regenerates after drawing the
    // faces; only level 0 is allocated here.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // Lets filtering blend across cube faces; at 32 texels a side the edges would show otherwise.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glGenFramebuffers(1, &t.environment_framebuffer);
  }
}

// The cascades' depth array, made when a frame first casts sun shadows (64 MiB at 2048).
void Renderer::ensure_shadow_map() {
  Targets& t = *targets_;
  // `shadow_size` starts at 0, so the first call allocates and later ones do so only when the
  // requested size has changed. The old objects go first.
  if (t.shadow_size != shadow_map_size) {
    glDeleteFramebuffers(1, &t.shadow_framebuffer);
    glDeleteTextures(1, &t.shadow_texture);
    t.shadow_size = shadow_map_size;
    glGenTextures(1, &t.shadow_texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, t.shadow_texture);
    // Four layers whatever the light's split count, so changing the splits needs no new texture.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT32F, t.shadow_size, t.shadow_size, 4, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups compare a reference depth with the stored one and return the lit share, which linear
    // filtering blends between neighbouring texels.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &t.shadow_framebuffer);
  }
}

// Draws one triangle with no vertex buffer, so the vertex shader has to derive its corners from
// the vertex index. The caller sets program, target, viewport and a cull state that lets it
// through.
void Renderer::draw_screen_pass() {
  glBindVertexArray(empty_vertex_array_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.screen_passes;
}

namespace {

// Sky uniforms shared by the background and the environment cubemap.
ShaderProgram* sky_program(ShaderLibrary& shaders, const Environment& environment) {
  // A panorama wins over a sky material, and a material whose shader has no code falls back to the
  // plain sky. `prepare_sky` tests for the panorama first as well, so program and bindings agree.
  if (environment.sky_panorama) return shaders.screen_program("sky.frag", "#define PANORAMA\n");
  if (environment.sky_material && !shaders.material_code(*environment.sky_material).empty()) {
    return shaders.screen_program("sky.frag", "#define SKY_FUNCTION\n", environment.sky_material.get());
  }
  return shaders.screen_program("sky.frag", "");
}

// Gives the textures consecutive units from `first_unit`, in the order the material lists them.
// The program must be in use.
void bind_material_textures(ShaderProgram& program, const Material& material, GLuint first_unit) {
  GLuint unit = first_unit;
  for (const auto& [name, texture] : material.textures()) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture->gl_handle());
    program.set(name, static_cast<int>(unit));
    ++unit;
  }
  // Other code binds textures without choosing a unit first and expects unit 0.
  glActiveTexture(GL_TEXTURE0);
}

void set_material_uniforms(ShaderProgram& program, const Material& material) {
  for (const auto& [name, value] : material.uniforms()) program.set(name, value);
}

// The background and the cube faces differ only in the matrix, camera position and fog amount
// passed here.
void prepare_sky(ShaderProgram& program, const Environment& environment,
                 const glm::mat4& inverse_view_projection, const glm::vec3& camera, float fog_amount,
                 float time) {
  program.use();
  program.set("u_inverse_view_projection", inverse_view_projection);
  program.set("u_camera_position", camera);
  program.set("u_energy", environment.sky_energy);
  program.set("u_fog_color", environment.fog_color);
  program.set("u_fog_amount", fog_amount);
  program.set("u_time", time);
  if (environment.sky_panorama) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, environment.sky_panorama->gl_handle());
    program.set("u_panorama", 0);
  } else if (environment.sky_material) {
    set_material_uniforms(program, *environment.sky_material);
    bind_material_textures(program, *environment.sky_material, 0);
  }
}

}  // namespace

// Draws the sky into six small faces each frame, so that surfaces can take ambient light and
// reflections from it. If the sky program is unavailable the cube keeps its previous contents.
void Renderer::render_environment_cubemap(const Environment& environment) {
  ShaderProgram* program = sky_program(shaders_, environment);
  if (program == nullptr) return;
  static const glm::vec3 directions[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                          {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  // These up vectors follow GL's cube map face layout, in which the side faces are stored upside
  // down compared with an ordinary view.
  static const glm::vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
  // Ninety degrees at aspect 1 makes the six views meet exactly at the cube's edges.
  const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, targets_->environment_framebuffer);
  glViewport(0, 0, kEnvironmentSize, kEnvironmentSize);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  for (GLenum face = 0; face < 6; ++face) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                           targets_->environment_cube, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), directions[face], ups[face]);
    prepare_sky(*program, environment, glm::inverse(projection * view), glm::vec3(0.0f), 0.0f, time);
    draw_screen_pass();
  }
  // The smaller levels are averages of the faces just drawn, so this has to follow the loop.
  glBindTexture(GL_TEXTURE_CUBE_MAP, targets_->environment_cube);
  glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
}

// Cuts the camera's view into depth slices and draws the casters for each into its own layer. It
// also stores the matrices, ends and texel sizes that `set_frame_uniforms` later hands to the main
// pass, so it must run before that pass.
void Renderer::render_shadows(const RenderList& list, const DirectionalLightItem& light,
                              const FrameView& view) {
  ensure_shadow_map();
  const int splits = light.splits;
  // Offsets are shares of the shadow distance: four splits over 100 m with 0.1, 0.2 and 0.5 end at
  // 10, 20, 50 and 100 m. A single split uses the initial values as they are.
  float ends[4] = {light.max_distance, 0, 0, 0};
  if (splits == 2) {
    ends[0] = light.split_offsets.x * light.max_distance;
    ends[1] = light.max_distance;
  } else if (splits == 4) {
    for (int i = 0; i < 3; ++i) ends[i] = light.split_offsets[i] * light.max_distance;
    ends[3] = light.max_distance;
  }
  const glm::mat4 camera = glm::inverse(view.view);
  const float tan_half = std::tan(glm::radians(view.fov) * 0.5f);
  // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light
  // switches to z.
  const glm::vec3 up = std::fabs(light.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Looks from the origin and not from the camera, so light space depends on the light's direction
  // alone and the texel grid used for snapping does not slide.
  const glm::mat4 light_view = glm::lookAt(glm::vec3(0.0f), -light.direction, up);
  const int size = targets_->shadow_size;

  glBindFramebuffer(GL_FRAMEBUFFER, targets_->shadow_framebuffer);
  glViewport(0, 0, size, size);
  glDrawBuffer(GL_NONE);
  glEnable(GL_DEPTH_TEST);
  // The cascades use ordinary depth, 0 near and 1 far, unlike the main pass; `render` switches
  // clip control only after they are done.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glDisable(GL_BLEND);

  std::vector<const DrawItem*> casters;
  for (int i = 0; i < splits; ++i) {
    // Each slice starts where the one before ended, the first at the near plane.
    const float d0 = i == 0 ? view.near : ends[i - 1];
    const float d1 = ends[i];
    glm::vec3 corners[8];
    int n = 0;
    for (const float d : {d0, d1}) {
      for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
          // The slice's corner in camera space, which looks down -z: at distance d the view is
          // tan_half * d high to either side of its axis.
          const glm::vec3 local{sx * tan_half * view.aspect * d, sy * tan_half * d, -d};
          corners[n++] = glm::vec3(camera * glm::vec4(local, 1.0f));
        }
      }
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c / 8.0f;
    // A sphere round the slice keeps its size as the camera turns, where a tight box would grow
    // and shrink and make the shadows shimmer.
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up to sixteenths hides tiny float differences between frames: 10.01 becomes
    // 10.0625, and so does 10.02.
    radius = std::ceil(radius * 16.0f) / 16.0f;
    const float texel = 2.0f * radius / static_cast<float>(size);
    // Snap the centre to whole texels so that the shadow edges hold still as the camera moves.
    glm::vec3 centre_light = glm::vec3(light_view * glm::vec4(centre, 1.0f));
    centre_light.x = std::floor(centre_light.x / texel) * texel;
    centre_light.y = std::floor(centre_light.y / texel) * texel;
    // Light space has +z toward the light, so the near plane moves out by this much and tall or
    // distant casters outside the slice still throw shadows into it.
    const float reach = std::max(radius * 4.0f, 200.0f);  // casters this far toward the light still count
    const glm::mat4 projection =
        glm::ortho(centre_light.x - radius, centre_light.x + radius, centre_light.y - radius,
                   centre_light.y + radius, -(centre_light.z + radius + reach), -(centre_light.z - radius));
    cascade_end_[i] = d1;
    cascade_matrix_[i] = projection * light_view;
    cascade_texel_[i] = texel;
    // Equals far minus near of the projection above, the distance that the stored 0..1 depth
    // covers.
    cascade_depth_[i] = 2.0f * radius + reach;

    const Frustum box(cascade_matrix_[i]);
    casters.clear();
    // Each cascade tests every item against its own box, since a caster out of the camera's sight
    // may still shade what is in it. Transparent materials cast nothing, and the visibility range
    // is measured from the camera, so a faded-out object loses its shadow too.
    for (const DrawItem& item : list.draws) {
      if (item.cast_shadow && item.material != nullptr && !item.material->is_transparent() &&
          box.intersects(item.bounds) &&
          item.visibility.opacity_at(glm::distance(item.range_origin, view.camera_position)) > 0.0f) {
        casters.push_back(&item);
      }
    }
    // The same framebuffer serves every cascade; only the attached layer changes, and it must be
    // attached before the clear.
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, targets_->shadow_texture, 0, i);
    glClear(GL_DEPTH_BUFFER_BIT);
    FrameView shadow_view = view;
    shadow_view.view = light_view;
    shadow_view.projection = projection;
    shadow_view.pass = 1 + i;
    draw_items(casters, list, shadow_view, true);
  }
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  cascade_count_ = splits;
}

// Sends the values shared by a pass's draws, once per program and pass: uniforms stay with their
// program, so further draws with it can skip the work. The program must be in use.
void Renderer::set_frame_uniforms(ShaderProgram& program, const RenderList& list, const FrameView& view) {
  // Pass numbers reach 4 and so fit below 8: in frame 10 the main pass is 80 and the third cascade
  // 83.
  const std::uint64_t stamp = frame_ * 8 + static_cast<std::uint64_t>(view.pass);
  if (program.frame_stamp == stamp) return;
  program.frame_stamp = stamp;
  program.set("u_view", view.view);
  program.set("u_projection", view.projection);
  program.set("u_camera_position", view.camera_position);
  program.set("u_time", time);
  // Shadow passes write depth alone and need no lighting.
  if (view.pass != 0) return;

  // Lights past the fourth are dropped in list order; `render` looks for the shadow light within
  // the same four, so its index stays valid here.
  const int directional =
      std::min<int>(static_cast<int>(list.directional_lights.size()), kMaxDirectionalLights);
  glm::vec3 directions[kMaxDirectionalLights];
  glm::vec3 colours[kMaxDirectionalLights];
  float speculars[kMaxDirectionalLights];
  for (int i = 0; i < directional; ++i) {
    const auto& light = list.directional_lights[static_cast<std::size_t>(i)];
    directions[i] = light.direction;
    colours[i] = light.radiance;
    speculars[i] = light.specular;
  }
  program.set("u_directional_count", directional);
  program.set_array("u_directional_direction", directions, directional);
  program.set_array("u_directional_color", colours, directional);
  program.set_array("u_directional_specular", speculars, directional);
  program.set("u_shadow_light", shadow_light_);

  // The point lights nearest the camera, by how close their reach comes.
  std::vector<const PointLightItem*> points;
  for (const auto& light : list.point_lights) points.push_back(&light);
  // A light 12 m away reaching 10 m scores 2 and goes ahead of one 5 m away reaching 1 m, which
  // scores 4.
  std::sort(points.begin(), points.end(), [&view](const PointLightItem* a, const PointLightItem* b) {
    return glm::distance(a->position, view.camera_position) - a->range <
           glm::distance(b->position, view.camera_position) - b->range;
  });
  const int point_count = std::min<int>(static_cast<int>(points.size()), kMaxPointLights);
  // Entries past the count stay unset, so the count must go along with each array.
  glm::vec3 positions[kMaxPointLights];
  glm::vec3 radiances[kMaxPointLights];
  float ranges[kMaxPointLights];
  float attenuations[kMaxPointLights];
  for (int i = 0; i < point_count; ++i) {
    positions[i] = points[static_cast<std::size_t>(i)]->position;
    radiances[i] = points[static_cast<std::size_t>(i)]->radiance;
    ranges[i] = points[static_cast<std::size_t>(i)]->range;
    attenuations[i] = points[static_cast<std::size_t>(i)]->attenuation;
  }
  program.set("u_point_count", point_count);
  program.set_array("u_point_position", positions, point_count);
  program.set_array("u_point_color", radiances, point_count);
  program.set_array("u_point_range", ranges, point_count);
  program.set_array("u_point_attenuation", attenuations, point_count);

  // Set even when no light casts shadows: samplers start at unit 0, where the albedo texture is,
  // and GL rejects a draw whose samplers of different types share a unit.
  program.set("u_shadow_map", static_cast<int>(kShadowUnit));
  program.set("u_cascade_count", cascade_count_);
  // Cascades beyond `cascade_count_` may hold values from an earlier frame; the count tells the
  // shader how many to use.
  program.set_array("u_cascade_end", cascade_end_, 4);
  program.set_array("u_cascade_matrix", cascade_matrix_, 4);
  program.set_array("u_cascade_texel", cascade_texel_, 4);
  program.set_array("u_cascade_depth", cascade_depth_, 4);
  if (shadow_light_ >= 0) {
    const auto& light = list.directional_lights[static_cast<std::size_t>(shadow_light_)];
    program.set("u_shadow_bias", light.bias);
    program.set("u_shadow_normal_bias", light.normal_bias);
    program.set("u_cascade_blend", light.blend_splits ? 1 : 0);
  }

  const Environment& environment = *view.environment;
  program.set("u_environment", static_cast<int>(kEnvironmentUnit));
  // The base-2 logarithm of 32 is 5, the index of the cube's one-texel level.
  program.set("u_environment_mips", std::log2(static_cast<float>(kEnvironmentSize)));
  program.set("u_ambient_color", environment.ambient_color * environment.ambient_energy);
  program.set("u_ambient_sky", environment.ambient_sky_share);
  program.set("u_fog_enabled", environment.fog ? 1 : 0);
  program.set("u_fog_color", environment.fog_color);
  program.set("u_fog_density", environment.fog_density);
  program.set("u_fog_aerial", environment.fog_aerial_perspective);
  program.set("u_fog_sun_scatter", environment.fog_sun_scatter);
  program.set("u_fog_sun_direction", view.sun_direction);
  program.set("u_fog_sun_color", view.sun_radiance);
}

// Brings one surface's GPU copy up to date and returns at once when its revision is the one
// already uploaded. It leaves the surface's vertex array bound after an upload, but not after the
// early return, so `bind_geometry` binds it again.
void Renderer::upload_surface(Mesh& mesh, std::size_t index) {
  auto& gpu_surfaces = mesh.gpu_surfaces();
  // The resize comes before the reference below is taken, since growing the container may move its
  // elements.
  if (gpu_surfaces.size() < mesh.surface_count()) gpu_surfaces.resize(mesh.surface_count());
  GpuSurface& gpu = gpu_surfaces[index];
  if (gpu.revision == mesh.surface_revision(index)) return;
  const Surface& surface = mesh.surface(index);
  // A surface uploaded before is being rebuilt: keep its buffers and stream the new contents.
  const GLenum usage = gpu.vertex_array != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  if (gpu.vertex_array == 0) {
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
  }
  // The vertex array comes first because it records the attribute layout and the index buffer
  // bound from here on.
  glBindVertexArray(gpu.vertex_array);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
  const PackedVertices packed = pack_vertices(surface);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.bytes.size()), packed.bytes.data(), usage);
  // An earlier revision may have had attributes this one lacks. Disabled, they fall back to the
  // constants set in `bind_geometry` and do not read the new buffer with an old layout.
  for (GLuint location = kPosition; location <= kCustom; ++location) glDisableVertexAttribArray(location);
  const auto stride = static_cast<GLsizei>(packed.stride);
  for (const PackedAttribute& a : packed.attributes) {
    const auto location = static_cast<GLuint>(a.slot);
    glEnableVertexAttribArray(location);
    switch (a.format) {
      case PackedAttribute::Format::Float:
        glVertexAttribPointer(location, a.components, GL_FLOAT, GL_FALSE, stride, buffer_offset(a.offset));
        break;
      case PackedAttribute::Format::Normal10:
        // GL requires four components for this packed format, though a normal uses three;
        // normalisation maps the integers to -1..1.
        glVertexAttribPointer(location, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride, buffer_offset(a.offset));
        break;
      case PackedAttribute::Format::UnsignedByte4:
        glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, buffer_offset(a.offset));
        break;
    }
  }
  if (!surface.indices.empty()) {
    if (gpu.index_buffer == 0) glGenBuffers(1, &gpu.index_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(surface.indices.size() * sizeof(std::uint32_t)),
                 surface.indices.data(), usage);
  }
  // Recording the revision is what makes the next call return early.
  gpu.revision = mesh.surface_revision(index);
  // Comes last because both buffers are filled from these arrays.
  if (mesh.release_after_upload) mesh.release_arrays(index);
}

// Readies one surface for drawing, uploading it or its instances if they changed, and leaves its
// vertex array bound for the draw call.
void Renderer::bind_geometry(const DrawItem& item) {
  Mesh& mesh = *item.mesh;
  upload_surface(mesh, item.surface);
  const GpuSurface& gpu = mesh.gpu_surfaces()[item.surface];
  glBindVertexArray(gpu.vertex_array);
  // Attributes a surface lacks read these constants.
  glVertexAttrib3f(kNormal, 0.0f, 1.0f, 0.0f);
  glVertexAttrib4f(kColor, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib2f(kUv, 0.0f, 0.0f);
  glVertexAttrib2f(kUv2, 0.0f, 0.0f);
  glVertexAttrib4f(kCustom, 0.0f, 0.0f, 0.0f, 0.0f);
  if (item.instances != nullptr) {
    MultiMesh& instances = *item.instances;
    if (instances.gpu_buffer() == 0) glGenBuffers(1, &instances.gpu_buffer());
    glBindBuffer(GL_ARRAY_BUFFER, instances.gpu_buffer());
    // Instance data goes up only when its revision has moved, and then as a whole.
    if (instances.gpu_revision() != instances.revision()) {
      const std::vector<float> data = instances.instance_data();
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                   GL_DYNAMIC_DRAW);
      instances.gpu_revision() = instances.revision();
    }
    // An instance is 96 bytes: four matrix columns, a colour and a custom vector, of four floats
    // each.
    constexpr GLsizei stride = 24 * sizeof(float);
    for (GLuint i = 0; i < 6; ++i) {
      const GLuint location = kInstanceColumn0 + i;
      glEnableVertexAttribArray(location);
      // Captures the instance buffer bound above in the surface's own vertex array. The same mesh
      // may be drawn with other instances, so this is repeated for each draw.
      glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                            buffer_offset(std::size_t{i} * 4 * sizeof(float)));
      // Advances once per instance instead of once per vertex.
      glVertexAttribDivisor(location, 1);
    }
  }
}

// Draws the items in the given order, for the main pass or for one cascade. Items need a mesh and
// a material; both callers filter out null materials. Blend and depth state are set per material
// in the main pass only, and a shadow pass keeps what `render_shadows` set up.
void Renderer::draw_items(const std::vector<const DrawItem*>& items, const RenderList& list,
                          const FrameView& view, bool shadow_pass) {
  for (const DrawItem* item : items) {
    const Material& material = *item->material;
    ShaderProgram* program = shaders_.scene_program(material, item->instances != nullptr, shadow_pass);
    // An item whose program is unavailable is skipped and not counted.
    if (program == nullptr) continue;
    program->use();
    set_frame_uniforms(*program, list, view);
    program->set("u_model", item->transform);
    if (!shadow_pass) {
      program->set("u_albedo", material.albedo);
      program->set("u_roughness", material.roughness);
      program->set("u_metallic", material.metallic);
      program->set("u_emission", material.emission);
      // The same opacity that culling tests against 0, so an item fades out before it disappears.
      program->set("u_fade",
                   item->visibility.opacity_at(glm::distance(item->range_origin, view.camera_position)));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D,
                    material.albedo_texture ? material.albedo_texture->gl_handle() : white_texture_);
      program->set("u_albedo_texture", 0);
      apply_blend(material.blend);
      // Disabling the test also stops depth writes in GL, whatever the mask below says.
      if (material.depth_test) {
        glEnable(GL_DEPTH_TEST);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      glDepthMask(material.depth_write ? GL_TRUE : GL_FALSE);
    }
    // Also in the shadow pass, where a material's vertex code may read its textures.
    bind_material_textures(*program, material, kFirstMaterialUnit);
    // Follows the built-in values, so a material uniform of the same name replaces them.
    set_material_uniforms(*program, material);
    apply_cull(material.cull);
    bind_geometry(*item);
    // The mesh is asked for its counts because its arrays may have been released after upload.
    const std::size_t indices = item->mesh->surface_index_count(item->surface);
    const bool indexed = indices > 0;
    const GLsizei count =
        static_cast<GLsizei>(indexed ? indices : item->mesh->surface_vertex_count(item->surface));
    const GLsizei instances =
        item->instances != nullptr ? static_cast<GLsizei>(item->instances->visible_instance_count()) : 1;
    if (item->instances != nullptr) {
      if (!indexed) {
        glDrawArraysInstanced(GL_TRIANGLES, 0, count, instances);
      } else {
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, instances);
      }
      // Undone here because the vertex array belongs to the surface: a later plain draw of the
      // same mesh would otherwise still fetch from the instance buffer.
      for (GLuint i = 0; i < 6; ++i) glDisableVertexAttribArray(kInstanceColumn0 + i);
    } else if (!indexed) {
      glDrawArrays(GL_TRIANGLES, 0, count);
    } else {
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    if (shadow_pass) {
      ++stats_.shadow_draw_calls;
    } else {
      ++stats_.draw_calls;
      // Three vertices or indices make a triangle: 36 indices drawn for 10 instances add 120.
      stats_.triangles += static_cast<std::size_t>(count / 3) * static_cast<std::size_t>(instances);
    }
  }
  // Keeps later buffer bindings out of the last surface's vertex array.
  glBindVertexArray(0);
}

// Fills the target before any geometry and leaves depth untouched, so everything drawn later
// covers it. Without a program the black clear colour remains.
void Renderer::draw_sky(const Environment& environment, const FrameView& view) {
  ShaderProgram* program = sky_program(shaders_, environment);
  if (program == nullptr) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Uses the unreversed projection, as the sky pass expects the usual OpenGL depth convention when
  // it turns screen points into directions.
  prepare_sky(*program, environment, glm::inverse(view.projection_maths * view.view), view.camera_position,
              environment.fog ? environment.fog_sky_affect : 0.0f, time);
  draw_screen_pass();
}

// Takes the bright parts of the scene down a chain of shrinking targets and adds them back up,
// leaving the sum in level 0 for tone mapping. `width` and `height` are those of the scene target,
// not of the output.
void Renderer::apply_bloom(const Environment& environment, int width, int height) {
  Targets& t = *targets_;
  ShaderProgram* bright = shaders_.screen_program("bloom.frag", "#define BRIGHT_PASS\n");
  ShaderProgram* blur = shaders_.screen_program("bloom.frag", "");
  if (bright == nullptr || blur == nullptr) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  // Reads one texture and writes one level. Source and level must differ, since sampling the
  // texture being drawn to is undefined in GL.
  const auto pass = [&](ShaderProgram& program, GLuint source, glm::vec2 source_size, int level) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.bloom_framebuffer[level]);
    glViewport(0, 0, t.bloom_size[level].x, t.bloom_size[level].y);
    program.use();
    glBindTexture(GL_TEXTURE_2D, source);
    program.set("u_source", 0);
    program.set("u_texel", 1.0f / source_size);
    program.set("u_threshold", environment.glow_threshold);
    program.set("u_bloom_share", environment.glow_bloom);
    draw_screen_pass();
  };
  // Blending is off on the way down, so each pass overwrites last frame's contents and no clear is
  // needed.
  pass(*bright, t.hdr_colour, glm::vec2(width, height), 0);
  for (int level = 1; level < kBloomLevels; ++level) {
    pass(*blur, t.bloom_texture[level - 1], glm::vec2(t.bloom_size[level - 1]), level);
  }
  // On the way up every level is added to the next larger one, 4 to 3 and on to 0, so wide and
  // narrow blurs end up together.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  for (int level = kBloomLevels - 1; level > 0; --level) {
    pass(*blur, t.bloom_texture[level], glm::vec2(t.bloom_size[level]), level - 1);
  }
  glDisable(GL_BLEND);
}

// Draws one frame into `framebuffer` at the given output size. The order matters: uploads,
// targets, environment cube and shadows come before the main pass that samples them, and bloom and
// tone mapping read what it drew. An empty size resets the statistics and draws nothing.
void Renderer::render(Node& root, const Camera3D& camera, int width, int height, unsigned framebuffer) {
  stats_ = {};
  ++frame_;
  if (width <= 0 || height <= 0) return;
  RenderList list;
  gather(root, list);
  // Static meshes go up whole the first time they are in the scene, seen or not, so that none of
  // them keeps its arrays on the CPU and turning the camera uploads nothing.
  for (const DrawItem& item : list.draws) {
    if (item.mesh->release_after_upload) upload_surface(*item.mesh, item.surface);
  }
  // The uploads may have left a surface's vertex array bound, and a later index buffer binding
  // would be recorded in it.
  glBindVertexArray(0);
  static const Environment default_environment;
  const Environment& environment = list.environment != nullptr ? *list.environment : default_environment;

  // The scene may be drawn at half to full size: 1920x1080 at 0.75 becomes 1440x810. Each side
  // keeps at least one pixel.
  const float scale = std::clamp(render_scale, 0.5f, 1.0f);
  const int scaled_width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int scaled_height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  const bool post = post_material != nullptr && post_visible;
  ensure_targets(width, height, scaled_width, scaled_height, post);

  FrameView view;
  view.fov = camera.fov;
  // A zero near plane would put every depth at the same value.
  view.near = std::max(camera.near, 1e-3f);
  // Far stays at twice near or more, so far - near, which the projections divide by, cannot be
  // zero.
  view.far = std::max(camera.far, view.near * 2.0f);
  view.aspect = static_cast<float>(width) / static_cast<float>(height);
  view.view = camera.view_matrix();
  view.projection_maths = glm::perspective(glm::radians(view.fov), view.aspect, view.near, view.far);
  // Two projections describe the same view: this one for drawing, `projection_maths` for culling
  // and the sky, which assume depth from -1 to 1.
  view.projection = reversed_projection(view.fov, view.aspect, view.near, view.far, clip_control_);
  view.camera_position = glm::vec3(glm::inverse(view.view)[3]);
  view.environment = &environment;
  // The first directional light acts as the sun for fog, whether or not it casts shadows.
  if (!list.directional_lights.empty()) {
    view.sun_direction = list.directional_lights.front().direction;
    view.sun_radiance = list.directional_lights.front().radiance;
  }

  // Meshes are wound clockwise as seen from the front. Scissor and stencil tests a caller left on
  // would cut into the clears and passes below.
  glFrontFace(GL_CW);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  render_environment_cubemap(environment);

  // Reset each frame, so that a frame without a shadow light does not use the last one's cascades.
  // The first light with shadows among the first four gets them and the search ends, as there is
  // one set of cascades.
  shadow_light_ = -1;
  cascade_count_ = 0;
  for (std::size_t i = 0; i < list.directional_lights.size() && i < kMaxDirectionalLights; ++i) {
    if (list.directional_lights[i].shadow) {
      shadow_light_ = static_cast<int>(i);
      render_shadows(list, list.directional_lights[i], view);
      break;
    }
  }

  // Cull and sort: opaque surfaces grouped by material, transparent ones by priority, then far to near.
  const Frustum frustum(view.projection_maths * view.view);
  std::vector<const DrawItem*> opaque;
  std::vector<const DrawItem*> transparent;
  for (const DrawItem& item : list.draws) {
    if (item.material == nullptr) continue;
    if (!frustum.intersects(item.bounds) ||
        item.visibility.opacity_at(glm::distance(item.range_origin, view.camera_position)) <= 0.0f) {
      ++stats_.culled;
      continue;
    }
    (item.material->is_transparent() ? transparent : opaque).push_back(&item);
  }
  // Neighbours with the same material need fewer state changes. The pointer order means nothing
  // beyond grouping, and a stable sort keeps gather order within a group.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const DrawItem* a, const DrawItem* b) { return a->material < b->material; });
  // Lower priorities are drawn first and so end up underneath. Within one priority the far items
  // come first, measured to the centre of their bounds, because blending needs what lies behind to
  // be there already.
  std::stable_sort(transparent.begin(), transparent.end(), [&view](const DrawItem* a, const DrawItem* b) {
    if (a->material->render_priority != b->material->render_priority) {
      return a->material->render_priority < b->material->render_priority;
    }
    return glm::distance(a->bounds.center(), view.camera_position) >
           glm::distance(b->bounds.center(), view.camera_position);
  });

  glBindFramebuffer(GL_FRAMEBUFFER, targets_->hdr_framebuffer);
  glViewport(0, 0, scaled_width, scaled_height);
  // Keeps depth in 0..1 all the way through; the default -1..1 mapping adds and scales, which
  // costs the precision near 0 that reversed depth is meant to give.
  if (clip_control_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  // Clears obey the depth mask, so it has to be on here.
  glDepthMask(GL_TRUE);
  // With reversed depth 0 is the farthest value, so the buffer is cleared to it and nearer
  // fragments pass with a greater or equal depth.
  glClearDepth(0.0);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_sky(environment, view);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, targets_->shadow_texture);
  glActiveTexture(GL_TEXTURE0 + kEnvironmentUnit);
  glBindTexture(GL_TEXTURE_CUBE_MAP, targets_->environment_cube);
  glActiveTexture(GL_TEXTURE0);
  glDepthFunc(GL_GEQUAL);
  // Opaque surfaces fill the depth buffer first, so transparent ones behind them are rejected and
  // the rest blend over finished colour.
  draw_items(opaque, list, view, false);
  draw_items(transparent, list, view, false);
  // From here on the usual conventions hold again, for the screen passes below, for the next
  // frame's cascades and for any other code sharing the context.
  if (clip_control_) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  glClearDepth(1.0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);

  const bool bloom = environment.glow;
  if (bloom) apply_bloom(environment, scaled_width, scaled_height);

  ShaderProgram* tonemap = shaders_.screen_program("tonemap.frag", bloom ? "#define BLOOM\n" : "");
  // Works at full output size and reads the scene through a linear filter, so this is also where a
  // scaled-down frame is enlarged. A post pass needs the result as a texture, hence the detour
  // through the intermediate target.
  glBindFramebuffer(GL_FRAMEBUFFER, post ? targets_->ldr_framebuffer : framebuffer);
  glViewport(0, 0, width, height);
  if (tonemap != nullptr) {
    tonemap->use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets_->bloom_texture[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_->hdr_colour);
    tonemap->set("u_hdr", 0);
    tonemap->set("u_bloom", 1);
    tonemap->set("u_bloom_intensity", environment.glow_intensity * environment.glow_strength);
    tonemap->set("u_exposure", environment.exposure);
    // Keeps the white level above zero.
    tonemap->set("u_white", std::max(environment.white, 0.01f));
    // With adjustments off, 1 is sent for all three, whatever the environment holds.
    tonemap->set("u_brightness", environment.adjustments ? environment.brightness : 1.0f);
    tonemap->set("u_contrast", environment.adjustments ? environment.contrast : 1.0f);
    tonemap->set("u_saturation", environment.adjustments ? environment.saturation : 1.0f);
    draw_screen_pass();
  }
  if (post) {
    ShaderProgram* program =
        shaders_.screen_program("post_pass.frag", "#define POST_FUNCTION\n", post_material.get());
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    if (program != nullptr) {
      program->use();
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, targets_->ldr_colour);
      program->set("u_screen", 0);
      program->set("u_screen_size", glm::vec2(width, height));
      program->set("u_time", time);
      set_material_uniforms(*program, *post_material);
      // Starts at unit 1, since unit 0 holds the tone mapped picture.
      bind_material_textures(*program, *post_material, 1);
      draw_screen_pass();
    }
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

// Renders into a temporary colour texture and reads it back. No depth attachment is needed, as the
// scene is drawn in the renderer's own targets and only a screen pass reaches this one. An empty
// size gives an empty image.
RgbaImage Renderer::render_to_image(Node& root, const Camera3D& camera, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const GLuint colour = make_texture_2d(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
  const GLuint framebuffer = make_framebuffer(colour, 0);
  render(root, camera, width, height, framebuffer);
  RgbaImage image(width, height);
  // `render` switches between framebuffers, so the one to read from is bound explicitly.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // Rows are packed without padding, which the row size below relies on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(image.bytes().size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first and the image stores the top one first: at height 4, image
    // row 0 comes from row 3.
    std::copy_n(&rows[static_cast<std::size_t>(height - 1 - y) * row], row,
                &image.bytes()[static_cast<std::size_t>(y) * row]);
  }
  // Leaves the default framebuffer bound, not whichever one the caller had.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &colour);
  return image;
}

}  // namespace quarn
