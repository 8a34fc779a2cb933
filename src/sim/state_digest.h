#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json_util.h"
#include "core/rng.h"
#include "sim/battle_arm.h"
#include "sim/digest_lists.h"
#include "sim/field_kinds.h"

namespace quarn {

struct CoverBuilding;
struct OffmapAsset;
struct Unit;
struct UnitType;

// The digest of a battle's state that lockstep clients compare: an FNV-1a step per 64-bit word (a whole
// number or a real's bit pattern, -0 folded into 0; a text's length and then eight bytes at a time; the
// narrow numbers of a list as many to a word as fit). Every step is one-to-one, so changing any one
// value changes the digest. A record goes in field by field from its DigestLists, a supporting arm puts
// in its own state, and a record named by a pointer goes in by its identity.
class StateDigest {
 public:
  template <typename T>
  void add(const T& value);

  // The fields on the record's digested list, in order.
  template <DigestRecord Record>
  void add_fields(const Record& record);

  std::uint64_t value() const { return value_; }

 private:
  // Puts each field a record's digested list names into the digest.
  template <typename Record>
  struct FieldAdder {
    StateDigest& digest;
    const Record& record;
    template <typename Member>
    void operator()(std::string_view, Member member) {
      digest.add(record.*member);
    }
    template <typename Map, typename Value>
    void operator()(std::string_view, Map Record::*by_team, Value Record::*local_value,
                    int Record::*local_team) {
      Map teams = record.*by_team;
      teams[record.*local_team] = record.*local_value;
      digest.add(teams);
    }
  };

  void add_word(std::uint64_t word);
  // Narrow numbers of a list go in as many to a word as fit, reals with -0 folded into 0.
  template <typename List>
  void add_packed(const List& list) {
    std::uint64_t word = 0;
    std::size_t filled = 0;
    for (auto item : list) {
      if constexpr (std::is_floating_point_v<decltype(item)>) item = item == 0 ? 0 : item;
      std::memcpy(reinterpret_cast<unsigned char*>(&word) + filled, &item, sizeof item);
      filled += sizeof item;
      if (filled == sizeof word) {
        add_word(word);
        word = 0;
        filled = 0;
      }
    }
    if (filled > 0) add_word(word);
  }
  void add_integer(long long v) { add_word(static_cast<std::uint64_t>(v)); }
  void add_real(double v);
  void add_text(std::string_view text);
  // Records named by a pointer go in by their identity: a unit's nid, a building's, battery's or roster
  // row's id.
  void add_reference(const Unit* unit);
  void add_reference(const CoverBuilding* building);
  void add_reference(const OffmapAsset* asset);
  void add_reference(const UnitType* type);

  std::uint64_t value_ = 14695981039346656037ull;
};

template <typename T>
void StateDigest::add(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    add_integer(value ? 1 : 0);
  } else if constexpr (std::is_enum_v<T>) {
    add_integer(static_cast<long long>(value));
  } else if constexpr (std::is_integral_v<T>) {
    add_integer(static_cast<long long>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    add_real(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    add_text(value);
  } else if constexpr (std::is_pointer_v<T>) {
    add_reference(value);
  } else if constexpr (std::is_same_v<T, Rng>) {
    add_integer(static_cast<long long>(value.state()));
  } else if constexpr (std::is_same_v<T, Json>) {
    add_text(value.dump());
  } else if constexpr (field_kinds::is_optional<T>::value) {
    add(value.has_value());
    if (value) add(*value);
  } else if constexpr (field_kinds::is_unique_ptr<T>::value) {
    add(value != nullptr);
    if (value) add(*value);
  } else if constexpr (field_kinds::is_const_ptr<T>::value) {
    if constexpr (std::is_pointer_v<typename field_kinds::is_const_ptr<T>::pointer>) {
      add(value.get());
    } else {
      add(value.get() != nullptr);
      if (value.get()) add(*value);
    }
  } else if constexpr (field_kinds::is_list<T>::value || field_kinds::is_array<T>::value) {
    add_integer(static_cast<long long>(value.size()));
    using Item = typename T::value_type;
    if constexpr (std::is_arithmetic_v<Item> && !std::is_same_v<Item, bool> &&
                  sizeof(Item) < sizeof(std::uint64_t)) {
      add_packed(value);
    } else {
      for (const auto& item : value) add(item);
    }
  } else if constexpr (field_kinds::is_map<T>::value) {
    add_integer(static_cast<long long>(value.size()));
    for (const auto& [key, item] : value) {
      add(key);
      add(item);
    }
  } else if constexpr (std::is_base_of_v<BattleArm, T>) {
    value.digest(*this);
  } else {
    static_assert(DigestRecord<T>, "no digest encoding for this type: give it DigestLists beside it");
    add_fields(value);
  }
}

template <DigestRecord Record>
void StateDigest::add_fields(const Record& record) {
  DigestLists<Record>::digested(FieldAdder<Record>{*this, record});
}

}  // namespace quarn
