#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/material.h"
#include "platform/render/shader_program.h"

namespace quarn {

// Builds and keeps the renderer's programs. Stage sources come from shaders/render/ in the data folder,
// shader materials' code from shaders/<name>.glsl; each file is read once. A program that fails to
// build is logged once and stays missing, so its surfaces are skipped.
class ShaderLibrary {
 public:
  ShaderProgram* scene_program(const Material& material, bool instanced, bool shadow_pass);
  // A full-screen pass: screen.vert with `fragment_file`, the defines and optionally a material's code.
  ShaderProgram* screen_program(const std::string& fragment_file, const std::string& defines,
                                const Material* material = nullptr);

  // The material's surface code: its own, else the file's; empty when the file is missing.
  const std::string& material_code(const Material& material);

 private:
  const std::string& stage_source(const std::string& file);
  ShaderProgram* program(const std::string& vertex, const std::string& fragment);

  std::map<std::string, std::string> files_;
  std::map<std::string, std::string> material_files_;
  std::unordered_map<std::string, std::unique_ptr<ShaderProgram>> programs_;
};

}  // namespace quarn
