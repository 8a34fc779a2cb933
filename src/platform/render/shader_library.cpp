/*
 * Assembles GLSL source text from stage files, material code and #define lines, and caches the
 * files and the finished programs. scene_program and screen_program compose the two stage texts
 * and pass them to program, which uses the full text as its key, so materials that lead to the
 * same text share one program. Failures are cached like successes: a missing file stays an empty
 * string and a failed build stays a null pointer, so neither is tried again.
 */
#include "platform/render/shader_library.h"

#include <algorithm>

#include "core/files.h"
#include "core/log.h"

namespace quarn {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

// Accepts lower-case letters, digits and underscores before ".glsl", with at least one character
// there. "fog_2.glsl" passes; "../fog.glsl" does not, so an include cannot name a path outside the
// shader folder.
bool is_include_name(const std::string& name) {
  if (name.size() < 6 || name.substr(name.size() - 5) != ".glsl") return false;
  return std::all_of(name.begin(), name.end() - 5,
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Replaces the first occurrence only; text without the marker comes back unchanged.
std::string replace_marker(std::string text, const std::string& marker, const std::string& with) {
  const auto at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), with);
  return text;
}

}  // namespace

// The returned reference stays valid while other files are loaded, because inserting into a
// std::map does not move its elements. Callers rely on this when they hold one source and fetch
// another.
const std::string& ShaderLibrary::stage_source(const std::string& file) {
  auto found = files_.find(file);
  if (found != files_.end()) return found->second;
  auto text = read_file(data_path("shaders/render/" + file));
  if (!text) log_warn("renderer: missing shader file shaders/render/{}", file);
  return files_.emplace(file, text.value_or("")).first->second;
}

const std::string& ShaderLibrary::material_code(const Material& material) {
  // Code held by the material itself is returned as it is, without include handling; only code
  // read from a file goes through the loop below.
  if (!material.shader_code.empty() || material.kind != MaterialKind::Shader) return material.shader_code;
  auto found = material_files_.find(material.shader_name);
  if (found != material_files_.end()) return found->second;
  std::optional<std::string> text;
  if (Material::is_valid_shader_name(material.shader_name)) {
    text = read_file(data_path("shaders/" + material.shader_name + ".glsl"));
  }
  if (!text) log_warn("renderer: no shader shaders/{}.glsl", material.shader_name);
  std::string code = text.value_or("");
  // Lines "//@include <name>.glsl" pull in a shared file of shaders/render/.
  static const std::string include = "//@include ";
  for (std::size_t at = code.find(include); at != std::string::npos; at = code.find(include, at)) {
    // The name is the whole rest of the line, so even a trailing space makes it a bad include. On
    // a last line without a newline, find gives npos and the minimum turns that into the end of
    // the text.
    const std::size_t end = std::min(code.find('\n', at), code.size());
    const std::string name = code.substr(at + include.size(), end - at - include.size());
    const std::string with = is_include_name(name) ? stage_source(name) : std::string();
    if (!is_include_name(name))
      log_warn("renderer: bad include {} in shaders/{}.glsl", name, material.shader_name);
    code.replace(at, end - at, with);
    // Searching resumes after the inserted text, so includes inside a shared file are not expanded
    // and a file that names itself cannot loop forever.
    at += with.size();
  }
  return material_files_.emplace(material.shader_name, std::move(code)).first->second;
}

ShaderProgram* ShaderLibrary::program(const std::string& vertex, const std::string& fragment) {
  // The separator keeps different splits apart: "ab" with "c" and "a" with "bc" would otherwise
  // give the same key.
  std::string key = vertex + '\x1f' + fragment;
  auto found = programs_.find(key);
  if (found != programs_.end()) return found->second.get();
  std::string error;
  auto built = ShaderProgram::build(vertex, fragment, &error);
  if (!built) log_warn("renderer: shader failed to build: {}", error);
  return programs_.emplace(std::move(key), std::move(built)).first->second.get();
}

ShaderProgram* ShaderLibrary::scene_program(const Material& material, bool instanced, bool shadow_pass) {
  // GLSL wants #version ahead of everything but comments and white space, so the text starts with
  // it and the defines follow.
  std::string defines = kVersion;
  const auto define = [&defines](const char* name, bool on) {
    if (on) defines += std::string("#define ") + name + "\n";
  };
  const std::string& code = material_code(material);
  // A shader material whose code is missing or empty counts as not custom, so KIND_SHADER stays
  // undefined for it.
  const bool custom = material.kind == MaterialKind::Shader && !code.empty();
  define("INSTANCED", instanced);
  define("SHADOW_PASS", shadow_pass);
  define("BILLBOARD", material.billboard);
  define("KIND_SHADER", custom);
  define("UNSHADED", material.kind == MaterialKind::Unshaded);
  define("VERTEX_COLOR", material.vertex_color_albedo);
  define("ALBEDO_TEXTURE", material.albedo_texture != nullptr);
  define("FOG", material.fog);
  define("OPAQUE", !material.is_transparent());
  define("DOUBLE_SIDED", material.cull == CullMode::Disabled);
  // Found by exact text: "void vertex (" with a space would not count, and the code would then be
  // left out of the vertex stage.
  const bool vertex_function = custom && code.find("void vertex(") != std::string::npos;
  define("HAS_VERTEX_FUNCTION", vertex_function);
  // These two are defined in both cases, as 0 or 1, so shaders must test their value; #ifdef would
  // be true for either.
  defines += "#define RECEIVE_SHADOWS " + std::to_string(material.receive_shadows ? 1 : 0) + "\n";
  defines += "#define AMBIENT_LIGHT " + std::to_string(material.ambient_light ? 1 : 0) + "\n";
  std::string vertex = replace_marker(stage_source("scene.vert"), "//@surface", stage_source("surface.glsl"));
  vertex = defines + replace_marker(vertex, "//@material", vertex_function ? code : "");
  std::string fragment =
      replace_marker(stage_source("scene.frag"), "//@surface", stage_source("surface.glsl"));
  fragment = replace_marker(fragment, "//@common", stage_source("common.glsl"));
  // Material code goes in last, so marker text inside it is not expanded. The shadow pass leaves
  // it out of the fragment stage but keeps a custom vertex function, so that shadows follow
  // displaced vertices.
  fragment = defines + replace_marker(fragment, "//@material", custom && !shadow_pass ? code : "");
  return program(vertex, fragment);
}

ShaderProgram* ShaderLibrary::screen_program(const std::string& fragment_file, const std::string& defines,
                                             const Material* material) {
  // Non-empty defines must end in a newline, or the first line of the stage file would run on from
  // the last define.
  const std::string header = kVersion + defines;
  const std::string code = material != nullptr ? material_code(*material) : "";
  return program(header + stage_source("screen.vert"),
                 header + replace_marker(stage_source(fragment_file), "//@material", code));
}

}  // namespace quarn
