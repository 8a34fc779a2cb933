/*
 * Turns a triangle batch into OpenGL draw calls. The constructor builds the plain program, the
 * vertex layout and a 1x1 white texture. Each render drops cache entries whose owners have died,
 * then uploads textures and compiles materials, and last streams the vertices once and issues one
 * draw per non-empty range. Both caches are keyed by raw address and hold weak pointers, so they
 * keep no texture or material alive, and the purge has to come before the lookups.
 */
#include "platform/ui/gl_canvas_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/log.h"
#include "platform/ui/canvas_texture.h"

namespace quarn {

namespace {

// Maps pixels to clip space and flips y, since batch y grows downwards: on an 800x600 screen (400,
// 300) lands at (0, 0), and (0, 0) at (-1, 1). Material programs link with this shader too, so
// their fragment sources can read v_uv and v_color.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec2 ndc = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

// Multiplying the texel by the vertex colour lets untextured shapes share this program: they
// sample the white texture and keep their own colour.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// A failed shader is logged and deleted here, so the 0 it returns leaves the caller nothing to
// release.
GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log_warn("2D shader does not compile: {}", text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The vertex shader with a fragment source; 0 when either does not compile or they do not link.
GLuint link_program(const char* fragment_source) {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      log_warn("2D shader does not link");
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader attached to a live program is only marked for deletion and goes with the program, so
  // both can be released here on success and failure alike.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace

GlCanvasRenderer::GlCanvasRenderer() {
  program_ = link_program(kFragmentShader);
  // After a failure the other GL names stay 0, ok() is false and render returns at once.
  if (!program_) return;
  screen_uniform_ = glGetUniformLocation(program_, "u_screen");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The locations match the layout qualifiers in the vertex shader. Each pointer call records the
  // buffer bound at that moment in the vertex array, so vbo_ has to be bound before them.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlCanvasRenderer::~GlCanvasRenderer() {
  for (auto& [key, entry] : uploaded_) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : compiled_) {
    if (entry.program) glDeleteProgram(entry.program);
  }
  if (white_) glDeleteTextures(1, &white_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

// Leaves the texture bound and returns its GL name. Pixels are sent when the stored version
// differs from the texture's; the filter is read at the same time, so a new filter shows only with
// the next upload.
unsigned GlCanvasRenderer::texture_for(const std::shared_ptr<const CanvasTexture>& texture) {
  Uploaded& entry = uploaded_[texture.get()];
  if (entry.id == 0) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  if (entry.version != texture->version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    // Only level 0 is uploaded, so the minifying filter must be one that needs no mipmaps.
    const GLint filter = texture->linear_filter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.version = texture->version();
    entry.texture = texture;
  }
  return entry.id;
}

GlCanvasRenderer::Compiled& GlCanvasRenderer::program_for(
    const std::shared_ptr<const CanvasShaderMaterial>& material) {
  const auto found = compiled_.find(material.get());
  if (found != compiled_.end()) return found->second;
  // The entry is stored before linking and kept even if that fails, so a broken source is compiled
  // and logged once, not every frame.
  Compiled& entry = compiled_[material.get()];
  entry.material = material;
  entry.program = link_program(material->fragment_source().c_str());
  if (entry.program) {
    entry.screen_uniform = glGetUniformLocation(entry.program, "u_screen");
    // glUniform1i acts on the current program, hence the bind. The value stays with the program,
    // so setting it once is enough; unit 0 is where render binds textures.
    glUseProgram(entry.program);
    glUniform1i(glGetUniformLocation(entry.program, "u_texture"), 0);
  }
  return entry;
}

void GlCanvasRenderer::use_program(const DrawRange& range, float screen_width, float screen_height) {
  const auto found = range.material ? compiled_.find(range.material) : compiled_.end();
  // The plain program stands in when the range has no material, its material has no cache entry or
  // its source failed; the range's uniforms are then ignored.
  if (found == compiled_.end() || !found->second.program) {
    glUseProgram(program_);
    glUniform2f(screen_uniform_, screen_width, screen_height);
    return;
  }
  Compiled& entry = found->second;
  glUseProgram(entry.program);
  glUniform2f(entry.screen_uniform, screen_width, screen_height);
  for (const auto& [name, value] : range.uniforms) {
    auto location = entry.uniforms.find(name);
    // Each name is looked up once per program. A result of -1 is remembered too, so a uniform the
    // shader lacks is skipped without asking GL again.
    if (location == entry.uniforms.end()) {
      location = entry.uniforms.emplace(name, glGetUniformLocation(entry.program, name.c_str())).first;
    }
    if (location->second >= 0) glUniform1f(location->second, value);
  }
}

void GlCanvasRenderer::render(const TriangleBatch& batch, int screen_width, int screen_height) {
  if (!program_ || batch.vertices.empty()) return;
  // Textures freed since the last frame give their GL names back first, so a new texture at the same
  // address is never mistaken for an old one.
  std::erase_if(uploaded_, [](auto& item) {
    if (!item.second.texture.expired()) return false;
    glDeleteTextures(1, &item.second.id);
    return true;
  });
  std::erase_if(compiled_, [](auto& item) {
    if (!item.second.material.expired()) return false;
    if (item.second.program) glDeleteProgram(item.second.program);
    return true;
  });
  std::unordered_map<const CanvasTexture*, unsigned> names;
  // Uploading changes the bound texture and compiling changes the current program, so both finish
  // before the draw loop, which sets its own for each range.
  for (const auto& texture : batch.textures) names[texture.get()] = texture_for(texture);
  for (const auto& material : batch.materials) program_for(material);

  glViewport(0, 0, screen_width, screen_height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(Vertex2D)),
               batch.vertices.data(), GL_STREAM_DRAW);
  for (const DrawRange& range : batch.ranges) {
    if (range.count == 0) continue;
    use_program(range, static_cast<float>(screen_width), static_cast<float>(screen_height));
    if (range.blend == CanvasBlend::add) {
      // Additive ranges add their colour times alpha and leave the framebuffer's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      // Alpha has its own source factor of one, so it is not multiplied by itself: 0.5 drawn over
      // 0 gives 0.5, not 0.25.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (range.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // GL counts rows from the bottom.
      const int x0 = static_cast<int>(std::lround(range.clip.position.x));
      const int x1 = static_cast<int>(std::lround(range.clip.end().x));
      const int y0 = static_cast<int>(std::lround(range.clip.position.y));
      const int y1 = static_cast<int>(std::lround(range.clip.end().y));
      // Edges are rounded before subtracting, so clips that share an edge neither overlap nor
      // leave a gap. On a 600 pixel high screen, y from 100 to 150 gives a bottom of 450 and a
      // height of 50. An inverted clip becomes empty, as GL rejects negative sizes.
      glScissor(x0, screen_height - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const auto found = range.texture ? names.find(range.texture) : names.end();
    glBindTexture(GL_TEXTURE_2D, found != names.end() ? found->second : white_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
  }
  // The scissor would otherwise cut whatever is drawn next. Viewport, blending, depth test and
  // culling stay as set above, so later drawing must set its own.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace quarn
