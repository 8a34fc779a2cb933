#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

#include "platform/render/material.h"

namespace quarn {

// A linked GL program with its uniform locations looked up once each.
class ShaderProgram {
 public:
  // Nothing with the compiler's log in `error` when a stage fails to compile or link.
  static std::unique_ptr<ShaderProgram> build(const std::string& vertex, const std::string& fragment,
                                              std::string* error);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const;
  int location(const std::string& name);
  void set(const std::string& name, const UniformValue& value);
  void set(const std::string& name, float value) { set(name, UniformValue(value)); }
  void set(const std::string& name, int value) { set(name, UniformValue(value)); }
  void set(const std::string& name, const glm::vec2& value) { set(name, UniformValue(value)); }
  void set(const std::string& name, const glm::vec3& value) { set(name, UniformValue(value)); }
  void set(const std::string& name, const glm::vec4& value) { set(name, UniformValue(value)); }
  void set(const std::string& name, const glm::mat4& value) { set(name, UniformValue(value)); }
  void set_array(const std::string& name, const float* values, int count);
  void set_array(const std::string& name, const glm::vec3* values, int count);
  void set_array(const std::string& name, const glm::mat4* values, int count);

  // The frame whose shared uniforms were last set on this program (the renderer sets them once).
  std::uint64_t frame_stamp = 0;

 private:
  ShaderProgram() = default;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace quarn
