#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace quarn {

// Little-endian-as-stored plain values, short strings and length-prefixed blocks appended to bytes.
class ByteWriter {
 public:
  template <typename T>
  void put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
  }
  void put_floats(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) put(values[i]);
  }
  void put_string(std::string_view text) {
    put(static_cast<std::uint16_t>(text.size()));
    bytes.append(text);
  }
  void put_block(std::string_view block) {
    put(static_cast<std::uint32_t>(block.size()));
    bytes.append(block);
  }
  std::string bytes;
};

// Reads what ByteWriter wrote; every read checks that the bytes hold it and fails instead of reading
// past the end.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool get(T& value) {
    if (bytes_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  // Fails on a value that is not finite too.
  bool get_floats(float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!get(values[i]) || !std::isfinite(values[i])) return false;
    }
    return true;
  }
  bool get_string(std::string& text) {
    std::uint16_t size = 0;
    if (!get(size) || bytes_.size() - at_ < size) return false;
    text.assign(bytes_.substr(at_, size));
    at_ += size;
    return true;
  }
  bool get_block(std::string_view& block) {
    std::uint32_t size = 0;
    if (!get(size) || bytes_.size() - at_ < size) return false;
    block = bytes_.substr(at_, size);
    at_ += size;
    return true;
  }
  bool finished() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace quarn
