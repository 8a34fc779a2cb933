#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "core/result.h"

namespace quarn {

class CoverGrid;
class MapData;

// A map with its cover, sight and path grids, built together.
struct MapLoad {
  std::unique_ptr<MapData> map;
  std::unique_ptr<CoverGrid> cover;
  Result status;
};

// Loads the map `choice` (a missing city map falls back to the older map) and builds its grids. Makes
// only plain logic objects, never scene nodes, so it may run on the start-up worker.
MapLoad _create_map_and_cover(std::string_view choice);

// The start-up worker: builds one map and its grids off the main thread. The worker writes only into
// a state it co-owns with the loader, and the loader joins it before it is destroyed, so neither a quit
// nor a scene reload during the load leaves a thread writing into freed memory.
class MapLoader {
 public:
  MapLoader() = default;
  ~MapLoader();
  MapLoader(const MapLoader&) = delete;
  MapLoader& operator=(const MapLoader&) = delete;

  // Starts the worker; one load at a time (a second start while one runs is ignored).
  void start(std::string id);
  bool running() const { return worker_.joinable(); }
  // Read under the lock: the worker has stored its result.
  bool done() const;
  // Blocks until the worker has stored its result (tests that step frames faster than it works).
  void wait_until_done() const;
  // Joins the worker and hands over its result (empty when none was started).
  MapLoad take();

 private:
  struct Shared {
    std::mutex mutex;
    bool done = false;
    MapLoad result;
  };
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace quarn
