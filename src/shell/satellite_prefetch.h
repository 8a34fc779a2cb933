#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarn {

class CanvasTexture;

// Decodes the cities' satellite images on a worker while the world map shows, so a pick does not stall
// a frame on a large JPEG. The worker writes only into a state it co-owns with the prefetch, which stops
// and joins it before it is destroyed.
class SatellitePrefetch {
 public:
  struct Source {
    std::string id;
    // Tried in order; the first that exists is decoded.
    std::vector<std::filesystem::path> files;
  };

  SatellitePrefetch() = default;
  ~SatellitePrefetch();
  SatellitePrefetch(const SatellitePrefetch&) = delete;
  SatellitePrefetch& operator=(const SatellitePrefetch&) = delete;

  // Starts decoding the sources in order; one start per prefetch.
  void start(std::vector<Source> sources);
  // The image of `id`, waiting for the worker if it has not reached it yet; nothing when the city has
  // no image or was never listed.
  std::shared_ptr<const CanvasTexture> get(const std::string& id);

  static std::shared_ptr<const CanvasTexture> decode_first(const std::vector<std::filesystem::path>& files);

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable decoded;
    bool stop = false;
    std::map<std::string, std::shared_ptr<const CanvasTexture>> images;
  };
  std::shared_ptr<Shared> shared_;
  std::vector<std::string> ids_;
  std::thread worker_;
};

}  // namespace quarn
