// The packed mesh reader on any file: it refuses what does not add up, and what it takes is a valid
// mesh that the writer packs again to a file reading back the same.
#include "fuzz_check.h"
#include "platform/render/packed_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  using fuzzing::check;
  std::string error;
  const auto mesh = PackedMesh::decode(fuzzing::text_of(data, size), &error);
  if (!mesh) {
    check(!error.empty(), "a refusal without a reason");
    return 0;
  }
  for (std::size_t s = 0; s < mesh->surface_count(); ++s) check(mesh->surface(s).validate().ok, "an invalid surface");
  const auto packed = PackedMesh::encode(*mesh, &error);
  check(packed.has_value(), "a mesh read that cannot be written");
  const auto again = PackedMesh::decode(*packed, &error);
  check(again != nullptr, "a written mesh that cannot be read");
  check(PackedMesh::encode(*again) == packed, "a mesh changed by writing and reading");
  return 0;
}
