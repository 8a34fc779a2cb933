#pragma once

#include <cstdint>
#include <string_view>

namespace quarn {

// FNV-1a over the text's bytes: the stable 32-bit hash behind the world's generator seeds.
constexpr std::uint32_t string_hash32(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace quarn
