#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn {

// Named float uniforms of a 2D shader, in the order they were first set.
using ShaderUniforms = std::vector<std::pair<std::string, float>>;

// A 2D shader for an image: the fragment source (GLSL 3.30 core) reads `in vec2 v_uv` (the image
// coordinate), `in vec4 v_color` (the control's modulate colour), `uniform sampler2D u_texture` and its
// own float uniforms, and writes `out vec4 o_color`. The GL canvas renderer compiles it once per
// material; a source that does not compile draws the image plainly.
class CanvasShaderMaterial {
 public:
  explicit CanvasShaderMaterial(std::string fragment_source) : source_(std::move(fragment_source)) {}

  const std::string& fragment_source() const { return source_; }
  void set_param(std::string_view name, float value);
  // 0 for a uniform never set.
  float param(std::string_view name) const;
  const ShaderUniforms& params() const { return params_; }

 private:
  std::string source_;
  ShaderUniforms params_;
};

inline void CanvasShaderMaterial::set_param(std::string_view name, float value) {
  for (auto& [key, kept] : params_) {
    if (key == name) {
      kept = value;
      return;
    }
  }
  params_.emplace_back(std::string(name), value);
}

inline float CanvasShaderMaterial::param(std::string_view name) const {
  for (const auto& [key, value] : params_) {
    if (key == name) return value;
  }
  return 0.0f;
}

}  // namespace quarn
