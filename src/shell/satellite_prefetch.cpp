/*
 * Decodes a list of images on one worker thread and hands them out by id. start() records the ids
 * and launches the worker, which puts a result for each source it reaches into the mutex-guarded
 * shared state; get() blocks on the condition variable until the result it wants is there. The
 * destructor raises a stop flag that the worker reads between sources.
 */
#include "shell/satellite_prefetch.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/ui/canvas_texture.h"

namespace quarn {

SatellitePrefetch::~SatellitePrefetch() {
  if (!worker_.joinable()) return;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  // The join waits for an image already being decoded, since the flag is not read during a decode.
  worker_.join();
}

std::shared_ptr<const CanvasTexture> SatellitePrefetch::decode_first(
    const std::vector<std::filesystem::path>& files) {
  for (const std::filesystem::path& path : files) {
    std::error_code ignored;
    // The first existing file decides the result, whatever load_file returns for it; an error
    // while looking counts as absent.
    if (std::filesystem::exists(path, ignored)) return CanvasTexture::load_file(path);
  }
  return nullptr;
}

void SatellitePrefetch::start(std::vector<Source> sources) {
  if (worker_.joinable()) return;
  shared_ = std::make_shared<Shared>();
  for (const Source& source : sources) ids_.push_back(source.id);
  worker_ = std::thread([shared = shared_, sources = std::move(sources)] {
    for (const Source& source : sources) {
      {
        const std::lock_guard lock(shared->mutex);
        if (shared->stop) return;
      }
      std::shared_ptr<const CanvasTexture> image = decode_first(source.files);
      const std::lock_guard lock(shared->mutex);
      // An empty image is stored too, or get() would wait forever for it. With a repeated id the
      // first result stays.
      shared->images.emplace(source.id, std::move(image));
      shared->decoded.notify_all();
    }
  });
}

std::shared_ptr<const CanvasTexture> SatellitePrefetch::get(const std::string& id) {
  // An id that was never listed has to be turned away here, because no result would ever end the
  // wait.
  if (!shared_ || std::find(ids_.begin(), ids_.end(), id) == ids_.end()) return nullptr;
  std::unique_lock lock(shared_->mutex);
  shared_->decoded.wait(lock, [&] { return shared_->images.contains(id); });
  return shared_->images.at(id);
}

}  // namespace quarn
