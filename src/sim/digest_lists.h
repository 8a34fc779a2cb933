#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quarn {

// Every record of the battle's state names each of its fields on one of two lists, specialised beside
// the record as two visits:
//   DigestLists<Record>::digested(field)  calls field(name, &Record::member) for each field the battle's
//       digest covers, in the order it walks them, and field(name, &Record::by_team, &Record::local_value,
//       &Record::local_team) for a map by team whose local team's entry is kept in a field of its own
//       (the local player's purse, used counts or deck), digested as one map so that every client of a
//       battle digests it alike;
//   DigestLists<Record>::local(field)     calls field(name, &Record::member, reason) for each field the
//       digest leaves out: presentation the rules never read back, or state local to one client.
// A check beside the lists fails the build when a field is on neither (see every_field_listed).
template <typename Record>
struct DigestLists;

template <typename Record>
concept DigestRecord = requires {
  sizeof(DigestLists<Record>);
};

namespace digest_detail {

// Counts the entries of the lists and the fields they name (a map by team names two).
struct FieldCounter {
  std::size_t entries = 0;
  std::size_t fields = 0;
  template <typename Member>
  constexpr void operator()(std::string_view, Member) {
    ++entries;
    ++fields;
  }
  template <typename Member>
  constexpr void operator()(std::string_view, Member, std::string_view) {
    ++entries;
    ++fields;
  }
  template <typename Map, typename Value, typename Team>
  constexpr void operator()(std::string_view, Map, Value, Team) {
    ++entries;
    fields += 2;
  }
};

template <DigestRecord Record>
constexpr FieldCounter count_lists() {
  FieldCounter counter;
  DigestLists<Record>::digested(counter);
  DigestLists<Record>::local(counter);
  return counter;
}

template <std::size_t N>
struct NameCollector {
  std::array<std::string_view, N> names{};
  std::size_t given = 0;
  template <typename... Rest>
  constexpr void operator()(std::string_view name, Rest...) {
    names[given++] = name;
  }
};

// Converts to any field type, so that Record{AnyField{}, ...} compiles for as many of them as the
// aggregate has fields (no brace elision: each one converts directly).
struct AnyField {
  template <typename T>
  operator T() const;  // never defined: only used unevaluated
};

template <typename Record, std::size_t... I>
constexpr bool initialises_with(std::index_sequence<I...>) {
  return requires {
    Record{(static_cast<void>(I), AnyField{})...};
  };
}

}  // namespace digest_detail

// The number of fields of an aggregate: the longest brace initialisation it accepts, found by halving
// the range [Low, High) that holds it.
template <typename Record, std::size_t Low = 0, std::size_t High = 512>
constexpr std::size_t aggregate_field_count() {
  static_assert(std::is_aggregate_v<Record>, "only aggregates count their fields; check a class by its size");
  if constexpr (High - Low <= 1) {
    return Low;
  } else {
    constexpr std::size_t mid = Low + (High - Low) / 2;
    if constexpr (digest_detail::initialises_with<Record>(std::make_index_sequence<mid>{})) {
      return aggregate_field_count<Record, mid, High>();
    } else {
      return aggregate_field_count<Record, Low, mid>();
    }
  }
}

// The number of fields the two lists of a record name.
template <DigestRecord Record>
constexpr std::size_t listed_field_count() {
  return digest_detail::count_lists<Record>().fields;
}

// Whether a name is given twice on a record's lists.
template <DigestRecord Record>
constexpr bool names_repeated() {
  digest_detail::NameCollector<digest_detail::count_lists<Record>().entries> collector;
  DigestLists<Record>::digested(collector);
  DigestLists<Record>::local(collector);
  const auto& names = collector.names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      if (names[i] == names[j]) return true;
    }
  }
  return false;
}

// The check beside an aggregate's lists: static_assert(every_field_listed<Record>()). The build stops on
// a field that is on neither list (put it on `digested`, or on `local` with the reason) and on a name
// given twice. (A field listed twice under two names is found by the digest's table test.)
template <DigestRecord Record>
constexpr bool every_field_listed() {
  static_assert(!names_repeated<Record>(), "a name is given twice on this record's DigestLists");
  static_assert(
      aggregate_field_count<Record>() == listed_field_count<Record>(),
      "a field of this record is on neither of its DigestLists: put it on `digested`, or on `local` "
      "with the reason");
  return true;
}

// Classes that are no aggregates (the battle, the supporting arms) are checked by their size, measured
// where field layout is known: x86-64 with libstdc++'s standard ABI. Elsewhere the check is skipped.
#if defined(__x86_64__) && defined(__GLIBCXX__) && _GLIBCXX_USE_CXX11_ABI && !defined(_GLIBCXX_DEBUG)
inline constexpr bool DIGEST_SIZES_MEASURED = true;
#else
inline constexpr bool DIGEST_SIZES_MEASURED = false;
#endif

// The check beside a class's lists: static_assert(size_as_listed<Record, measured size>()). A new field
// changes the size: put it on one of the lists, then set the measured size to sizeof(Record).
template <DigestRecord Record, std::size_t Measured>
constexpr bool size_as_listed() {
  static_assert(!names_repeated<Record>(), "a name is given twice on this class's DigestLists");
  static_assert(
      !DIGEST_SIZES_MEASURED || sizeof(Record) == Measured,
      "this class changed size: put each new field on `digested` or on `local` with the reason, then "
      "set the measured size beside its DigestLists to sizeof");
  return true;
}

}  // namespace quarn
