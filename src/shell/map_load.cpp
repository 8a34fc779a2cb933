/*
 * Builds a map with its cover grid, either directly or on a worker thread. MapLoader's cycle is
 * start, poll done, then take, which joins the thread and makes the loader ready for another
 * start.
 */
#include "shell/map_load.h"

#include <chrono>
#include <utility>

#include "sim/cover.h"
#include "sim/map_data.h"

namespace quarn {

MapLoad _create_map_and_cover(std::string_view choice) {
  MapLoad loaded;
  loaded.map = std::make_unique<MapData>();
  loaded.status = loaded.map->load_all(choice);
  loaded.cover = std::make_unique<CoverGrid>();
  // After a failed load the grid exists but stays unbuilt, so callers must check status first.
  if (loaded.status) loaded.cover->build_for_map(*loaded.map);
  return loaded;
}

MapLoader::~MapLoader() {
  if (worker_.joinable()) worker_.join();
}

void MapLoader::start(std::string id) {
  // A finished thread stays joinable until it is joined, so a new start is also ignored until
  // take() has run.
  if (worker_.joinable()) return;
  shared_ = std::make_shared<Shared>();
  worker_ = std::thread([shared = shared_, id = std::move(id)] {
    // The long load runs outside the lock, so done() never waits for it.
    MapLoad loaded = _create_map_and_cover(id);
    const std::lock_guard lock(shared->mutex);
    shared->result = std::move(loaded);
    shared->done = true;
  });
}

bool MapLoader::done() const {
  if (!shared_) return false;
  const std::lock_guard lock(shared_->mutex);
  return shared_->done;
}

// Returns at once when no worker was started.
void MapLoader::wait_until_done() const {
  while (running() && !done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

MapLoad MapLoader::take() {
  if (worker_.joinable()) worker_.join();
  if (!shared_) return {};
  MapLoad loaded;
  {
    const std::lock_guard lock(shared_->mutex);
    loaded = std::move(shared_->result);
    shared_->done = false;
  }
  shared_.reset();
  return loaded;
}

}  // namespace quarn
