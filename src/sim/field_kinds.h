#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/const_ptr.h"

namespace quarn::field_kinds {

// The standard holders a record's field may be, as the digest and its tests tell them apart.
template <typename T>
struct is_list : std::false_type {};  // a vector or deque
template <typename T>
struct is_list<std::vector<T>> : std::true_type {};
template <typename T>
struct is_list<std::deque<T>> : std::true_type {};

template <typename T>
struct is_array : std::false_type {};
template <typename T, std::size_t N>
struct is_array<std::array<T, N>> : std::true_type {};

template <typename T>
struct is_map : std::false_type {};
template <typename K, typename V, typename C>
struct is_map<std::map<K, V, C>> : std::true_type {};

template <typename T>
struct is_optional : std::false_type {};
template <typename T>
struct is_optional<std::optional<T>> : std::true_type {};

template <typename T>
struct is_unique_ptr : std::false_type {};
template <typename T>
struct is_unique_ptr<std::unique_ptr<T>> : std::true_type {};

// A link whose constness follows its holder; `pointer` is what it wraps (raw or unique).
template <typename T>
struct is_const_ptr : std::false_type {};
template <typename P>
struct is_const_ptr<ConstPtr<P>> : std::true_type {
  using pointer = P;
};

}  // namespace quarn::field_kinds
