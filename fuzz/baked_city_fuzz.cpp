// The baked city reader on any file, and on any payload in a sound frame (mutations rarely get past
// the frame's checksum): it refuses what does not add up, and what it takes keeps its arrays in line
// and writes back to a file that reads the same.
#include "fuzz_check.h"
#include "platform/render/packed_mesh.h"
#include "world/baked_city.h"

namespace {

void read_city(std::string_view file) {
  using namespace quarn;
  using fuzzing::check;
  std::string error;
  const auto city = BakedCity::decode(file, &error);
  if (!city) {
    check(!error.empty(), "a refusal without a reason");
    return;
  }
  const std::size_t n = city->chunk_count();
  check(n <= BakedCity::MAX_CHUNKS, "too many chunks");
  check(city->bld.size() == n && city->trees.size() == n, "arrays out of line");
  check(city->far.empty() || (city->far.size() == n && city->far_trees.size() == n),
        "far arrays out of line");
  const auto packed = city->encode(&error);
  check(packed.has_value(), "a city read that cannot be written");
  const auto again = BakedCity::decode(*packed, &error);
  check(again.has_value(), "a written city that cannot be read");
  check(again->encode() == packed, "a city changed by writing and reading");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = quarn::fuzzing::text_of(data, size);
  read_city(input);
  read_city(quarn::PackedMesh::wrap(input));
  return 0;
}
