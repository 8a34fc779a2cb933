// propgen: writes the street and military prop models the world's props stage places into a data
// folder, one packed mesh each.
//   propgen <data folder>
// The output is the same, byte for byte, on every run.

#include <fmt/format.h>

#include <chrono>
#include <filesystem>

#include "platform/render/mesh.h"
#include "platform/render/packed_mesh.h"
#include "prop_catalogue.h"

using namespace quarn;

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: propgen <data folder>\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const auto start = std::chrono::steady_clock::now();
  const std::vector<CataloguedProp> props = prop_catalogue();
  for (const CataloguedProp& prop : props) {
    const Result saved = PackedMesh::save(*prop.model.mesh(), root / prop.path);
    if (!saved.ok) {
      fmt::print(stderr, "propgen: cannot write {}: {}\n", prop.path, saved.error);
      return 1;
    }
    fmt::print("propgen {}: {} triangles\n", prop.path, prop.model.triangle_count());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fmt::print("propgen: {} models in {:.2f} s\n", props.size(), seconds);
  return 0;
}
