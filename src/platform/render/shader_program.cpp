/*
 * Compiles two GLSL stages, links them into a program and sends uniform values to it by name.
 * build yields either a linked program or null with a log. Afterwards set and set_array find the
 * location through the cache in location and issue the glUniform call; those calls act on the
 * program currently in use, so use() must come first.
 */
#include "platform/render/shader_program.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace quarn {
namespace {

// Returns 0 on failure, which GL never gives to a real shader, and leaves no shader object behind
// in that case.
GLuint compile(GLenum stage, const std::string& source, std::string* error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one character, so the buffer is valid even when the driver reports no log. The
  // reported length includes the terminating null, which therefore stays in the string.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  if (error != nullptr) *error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const std::string& vertex, const std::string& fragment,
                                                    std::string* error) {
  const GLuint vertex_shader = compile(GL_VERTEX_SHADER, vertex, error);
  if (vertex_shader == 0) return nullptr;
  const GLuint fragment_shader = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (fragment_shader == 0) {
    glDeleteShader(vertex_shader);
    return nullptr;
  }
  // Owned from here on, so the early return after a failed link also deletes the GL program. The
  // constructor is private, which rules out std::make_unique.
  std::unique_ptr<ShaderProgram> result(new ShaderProgram());
  result->program_ = glCreateProgram();
  glAttachShader(result->program_, vertex_shader);
  glAttachShader(result->program_, fragment_shader);
  glLinkProgram(result->program_);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vertex_shader);
  glDeleteShader(fragment_shader);
  GLint ok = 0;
  glGetProgramiv(result->program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(result->program_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(result->program_, length, nullptr, log.data());
    if (error != nullptr) *error = "link: " + log;
    return nullptr;
  }
  return result;
}

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

void ShaderProgram::use() const {
  glUseProgram(program_);
}

int ShaderProgram::location(const std::string& name) {
  const auto found = locations_.find(name);
  if (found != locations_.end()) return found->second;
  const int at = glGetUniformLocation(program_, name.c_str());
  // A result of -1 is cached too, so a name the program lacks costs one GL query in total.
  locations_.emplace(name, at);
  return at;
}

void ShaderProgram::set(const std::string& name, const UniformValue& value) {
  const int at = location(name);
  // The linker drops uniforms the shader does not use, so an absent name is normal and is skipped
  // silently.
  if (at < 0) return;
  std::visit(
      [at](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          glUniform1f(at, v);
        } else if constexpr (std::is_same_v<T, int>) {
          glUniform1i(at, v);
        } else if constexpr (std::is_same_v<T, glm::vec2>) {
          glUniform2fv(at, 1, glm::value_ptr(v));
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
          glUniform3fv(at, 1, glm::value_ptr(v));
        } else if constexpr (std::is_same_v<T, glm::vec4>) {
          glUniform4fv(at, 1, glm::value_ptr(v));
        } else {
          // This branch takes every type not named above as a 4x4 matrix, so a new alternative in
          // UniformValue needs its own branch. No transpose: glm and GL both store matrices by
          // column.
          glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(v));
        }
      },
      value);
}

void ShaderProgram::set_array(const std::string& name, const float* values, int count) {
  // The location of element 0 is the start of the whole array, and it is cached under the name
  // with "[0]". `count` is in elements, not floats.
  if (const int at = location(name + "[0]"); at >= 0 && count > 0) glUniform1fv(at, count, values);
}

void ShaderProgram::set_array(const std::string& name, const glm::vec3* values, int count) {
  // The count test also keeps values[0] from being touched for an empty array.
  if (const int at = location(name + "[0]"); at >= 0 && count > 0)
    glUniform3fv(at, count, glm::value_ptr(values[0]));
}

void ShaderProgram::set_array(const std::string& name, const glm::mat4* values, int count) {
  if (const int at = location(name + "[0]"); at >= 0 && count > 0) {
    glUniformMatrix4fv(at, count, GL_FALSE, glm::value_ptr(values[0]));
  }
}

}  // namespace quarn
