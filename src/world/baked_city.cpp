/*
 * Packs a baked city into one compressed file and restores it. encode checks the city, writes a
 * header and one record per chunk, then wraps the bytes; decode unwraps them, reads the records in
 * the same order and unpacks the meshes on several threads. Both walk the meshes through kArrays
 * and kBits, so these tables are part of the file format. save and load only add the file access.
 */
#include "world/baked_city.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "core/files.h"
#include "platform/render/byte_stream.h"
#include "platform/render/packed_mesh.h"

namespace quarn {
namespace {

constexpr char kMagic[4] = {'Q', 'C', 'T', 'Y'};
// A city is hundreds of MiB before packing: a fast level keeps the bake within its build-time budget
// (the meshes' own coding already did most of the shrinking).
constexpr int kCompressionLevel = 3;
// Mesh payloads unpacked at once while loading.
constexpr std::size_t kDecodeThreads = 8;

// The far bits sit above the near ones, so a file without far meshes uses only the two lowest bits
// and decode can check a mask with one comparison.
enum ChunkMeshBit : std::uint8_t { kBld = 1, kTrees = 2, kFar = 4, kFarTrees = 8 };

// The four mesh arrays in the order their bits and payloads are stored.
constexpr std::vector<std::shared_ptr<Mesh>> BakedCity::*kArrays[] = {&BakedCity::bld, &BakedCity::trees,
                                                                      &BakedCity::far, &BakedCity::far_trees};
// Runs parallel to kArrays: entry k here marks the array at entry k there, so neither may be
// reordered alone.
constexpr std::uint8_t kBits[] = {kBld, kTrees, kFar, kFarTrees};

// A lasting empty pointer, which lets the far accessors return a reference even when there is no
// element to refer to.
const std::shared_ptr<Mesh> kNoMesh;

// The far arrays must be both empty or both full length; one without the other is out of line.
bool arrays_in_line(const BakedCity& city) {
  const std::size_t n = city.origins.size();
  const bool far_ok =
      (city.far.empty() && city.far_trees.empty()) || (city.far.size() == n && city.far_trees.size() == n);
  return city.bld.size() == n && city.trees.size() == n && far_ok;
}

}  // namespace

const std::shared_ptr<Mesh>& BakedCity::far_of(std::size_t chunk) const {
  return chunk < far.size() ? far[chunk] : kNoMesh;
}

const std::shared_ptr<Mesh>& BakedCity::far_trees_of(std::size_t chunk) const {
  return chunk < far_trees.size() ? far_trees[chunk] : kNoMesh;
}

int BakedCity::chunk_cell(double coordinate, double size) {
  const double cell = std::trunc(coordinate / size);
  // Written as a negated test so that NaN lands in cell 0 along with negative values.
  if (!(cell > 0.0)) return 0;
  // The limit is compared as a double before the cast, since a huge value would not fit an int.
  // With a size of 800, 1700 gives cell 2 and 7000 is cut to 8, then clamped to 7.
  return cell >= CNUM - 1 ? CNUM - 1 : static_cast<int>(cell);
}

std::optional<std::string> BakedCity::encode(std::string* error) const {
  const auto refuse = [error](std::string reason) -> std::optional<std::string> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  if (!arrays_in_line(*this)) return refuse("烘焙城市的分块数组长度不一致");
  if (origins.size() > MAX_CHUNKS) return refuse("烘焙城市的分块过多");
  if (city.size() > MAX_CITY_BYTES) return refuse("烘焙城市的名称过长");
  if (!std::isfinite(chunk_size) || chunk_size <= 0.0) return refuse("烘焙城市的分块尺寸无效");
  // Looking at far alone is enough, because arrays_in_line has already tied far_trees to it.
  const bool has_far = !far.empty();
  ByteWriter out;
  out.bytes.append(kMagic, 4);
  out.put(static_cast<std::int32_t>(version));
  out.put_string(city);
  out.put(chunk_size);
  out.put(static_cast<std::uint32_t>(origins.size()));
  out.put(static_cast<std::uint8_t>(has_far));
  for (std::size_t i = 0; i < origins.size(); ++i) {
    if (!std::isfinite(origins[i].x) || !std::isfinite(origins[i].y) || !std::isfinite(origins[i].z)) {
      return refuse("烘焙城市的分块原点无效");
    }
    out.put_floats(&origins[i].x, 3);
    std::uint8_t mask = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& array = this->*kArrays[k];
      // The size test leaves the far bits clear when those arrays are empty. A chunk with
      // buildings and a far mesh but no trees gets 1 + 4 = 5.
      if (i < array.size() && array[i]) mask |= kBits[k];
    }
    out.put(mask);
    for (std::size_t k = 0; k < 4; ++k) {
      if ((mask & kBits[k]) == 0) continue;
      const Mesh& mesh = *(this->*kArrays[k])[i];
      if (mesh.surface_count() == 0) return refuse("烘焙城市含空网格");
      std::string reason;
      auto payload = PackedMesh::encode_payload(mesh, &reason);
      if (!payload) return refuse(reason);
      out.put_block(*payload);
    }
  }
  return PackedMesh::wrap(out.bytes, kCompressionLevel);
}

std::optional<BakedCity> BakedCity::decode(std::string_view file, std::string* error) {
  std::string reason;
  // Passing null reports whatever PackedMesh left in reason; otherwise the given text is used.
  const auto fail = [&](const char* why) -> std::optional<BakedCity> {
    if (error != nullptr) *error = why != nullptr ? std::string(why) : reason;
    return std::nullopt;
  };
  const auto payload = PackedMesh::unwrap(file, &reason);
  if (!payload) return fail(nullptr);
  if (payload->size() < 4 || std::memcmp(payload->data(), kMagic, 4) != 0) return fail("不是烘焙城市文件");
  ByteReader in(std::string_view(*payload).substr(4));
  BakedCity city;
  std::int32_t version = 0;
  std::uint32_t count = 0;
  std::uint8_t has_far = 0;
  if (!in.get(version) || !in.get_string(city.city) || !in.get(city.chunk_size) || !in.get(count) ||
      !in.get(has_far)) {
    return fail("烘焙城市文件头不完整");
  }
  city.version = version;
  if (city.city.size() > MAX_CITY_BYTES) return fail("烘焙城市的名称过长");
  if (!std::isfinite(city.chunk_size) || city.chunk_size <= 0.0) return fail("烘焙城市的分块尺寸无效");
  // Checked before the resizes below, so a damaged count cannot ask for a huge allocation.
  if (count > MAX_CHUNKS) return fail("烘焙城市的分块过多");
  if (has_far > 1) return fail("烘焙城市文件头损坏");
  const std::size_t arrays = has_far != 0 ? 4 : 2;
  city.origins.resize(count);
  for (std::size_t k = 0; k < arrays; ++k) (city.*kArrays[k]).resize(count);
  // The records first, then every mesh payload unpacked on a few threads; the first bad payload in file
  // order gives the reason.
  struct Block {
    std::size_t chunk;
    std::size_t array;
    // Points into payload, which therefore has to outlive the unpacking.
    std::string_view bytes;
    std::shared_ptr<Mesh> mesh;
    std::string reason;
  };
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t mask = 0;
    if (!in.get_floats(&city.origins[i].x, 3) || !in.get(mask)) return fail("烘焙城市的分块记录损坏");
    // With two arrays a mask must be below 4, with four below 16, so a far bit in a file that
    // declares no far meshes is refused.
    if (mask >= (1u << arrays)) return fail("烘焙城市的分块记录损坏");
    for (std::size_t k = 0; k < arrays; ++k) {
      if ((mask & kBits[k]) == 0) continue;
      std::string_view block;
      if (!in.get_block(block)) return fail("烘焙城市的网格记录不完整");
      blocks.push_back({i, k, block, nullptr, {}});
    }
  }
  if (!in.finished()) return fail("烘焙城市文件末尾有多余数据");
  std::atomic<std::size_t> next{0};
  const auto unpack = [&] {
    // The shared counter hands each index to one thread, which writes only that block's mesh and
    // reason. No lock is needed as long as blocks is not resized meanwhile.
    for (std::size_t b = next++; b < blocks.size(); b = next++) {
      blocks[b].mesh = PackedMesh::decode_payload(blocks[b].bytes, &blocks[b].reason);
    }
  };
  {
    // The calling thread unpacks too, hence one helper fewer: 20 blocks give 7 helpers, 3 give 2.
    // Nothing is subtracted for an empty list, where the unsigned result would wrap around.
    const std::size_t helpers = std::min<std::size_t>(blocks.size(), kDecodeThreads) - (blocks.empty() ? 0 : 1);
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(unpack);
    // Returning from here only means that no block is left to claim. The helpers are joined when
    // the jthreads are destroyed at the end of this scope, before the results are read.
    unpack();
  }
  // Going through the blocks in file order keeps the reported error independent of thread timing.
  for (Block& block : blocks) {
    if (!block.mesh) {
      reason = block.reason;
      return fail(nullptr);
    }
    if (block.mesh->surface_count() == 0) return fail("烘焙城市含空网格");
    (city.*kArrays[block.array])[block.chunk] = std::move(block.mesh);
  }
  return city;
}

Result BakedCity::save(const std::filesystem::path& path) const {
  // Encoding comes first, so a refused city leaves the file at path untouched.
  std::string error;
  const auto file = encode(&error);
  if (!file) return Result::failure(error);
  return write_file_atomic(path, *file);
}

std::optional<BakedCity> BakedCity::load(const std::filesystem::path& path, std::string* error) {
  const auto file = read_file(path);
  if (!file) {
    if (error != nullptr) *error = "无法读取烘焙城市文件";
    return std::nullopt;
  }
  return decode(*file, error);
}

}  // namespace quarn
