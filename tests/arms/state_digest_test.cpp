#include "sim/state_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "ai_arms_fixture.h"
#include "arms/air_operations.h"
#include "arms/building_damage.h"
#include "arms/ew.h"
#include "arms/fire_support.h"
#include "sim/cover.h"
#include "sim/field_kinds.h"
#include "sim/game_digest_lists.h"

namespace quarn {
namespace {

using field_kinds::is_array;
using field_kinds::is_const_ptr;
using field_kinds::is_list;
using field_kinds::is_optional;
using field_kinds::is_unique_ptr;
template <typename T>
struct is_shared_ptr : std::false_type {};
template <typename T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct is_function : std::false_type {};
template <typename R, typename... A>
struct is_function<std::function<R(A...)>> : std::true_type {};
template <typename T>
concept KeyedMap = requires(T map) {
  typename T::key_type;
  typename T::mapped_type;
  map.emplace(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>());
};

// A link that owns what it names (a ConstPtr over a unique_ptr).
template <typename T>
constexpr bool is_owning_link = [] {
  if constexpr (is_const_ptr<T>::value) {
    return is_unique_ptr<typename is_const_ptr<T>::pointer>::value;
  } else {
    return false;
  }
}();

// A new element, default made.
template <typename T>
T fresh_element() {
  if constexpr (is_unique_ptr<T>::value) {
    return std::make_unique<typename T::element_type>();
  } else {
    return T{};
  }
}

// A key the map does not hold yet; whole-number keys stay clear of the team numbers.
template <KeyedMap Map>
typename Map::key_type fresh_key(const Map& map) {
  typename Map::key_type key{};
  if constexpr (std::is_integral_v<typename Map::key_type>) key = 100;
  while (map.contains(key)) {
    if constexpr (std::is_integral_v<typename Map::key_type>) {
      ++key;
    } else {
      key += "~";
    }
  }
  return key;
}

// Changes the battle's fields one at a time through the records' digest lists and notes, for each,
// whether the digest changed. Containers of records get an element when they have none, so that the
// fields of every record reachable from the battle are changed too.
class DigestProbe {
 public:
  struct Outcome {
    std::string path;
    bool digested = false;
    bool changed = false;
    std::string_view reason;
  };

  DigestProbe(Game& game, std::vector<const CoverBuilding*> buildings)
      : game_(game), buildings_(std::move(buildings)) {}

  template <DigestRecord Record>
  void walk(Record& record, const std::string& path) {
    walked.insert(typeid(Record));
    expect_each_field_listed_once(record, path);
    DigestLists<Record>::digested([&](std::string_view name, auto... members) {
      const std::string at = path + "." + std::string(name);
      if constexpr (sizeof...(members) == 1) {
        (probe(record.*members, at, true, {}), ...);
        (descend(record.*members, at), ...);
      } else {
        probe_team_field(record, at, members...);
      }
    });
    DigestLists<Record>::local([&](std::string_view name, auto member, std::string_view reason) {
      const std::string at = path + "." + std::string(name);
      if constexpr (std::is_same_v<decltype(member), int Record::*>) {
        if (names_local_team(member)) return probe_other_seat(record, member, at, reason);
      }
      probe(record.*member, at, false, reason);
    });
  }

  std::vector<Outcome> outcomes;
  std::set<std::type_index> walked;

 private:
  // Two entries naming one field (under two names) would let a missing field pass the count.
  template <DigestRecord Record>
  static void expect_each_field_listed_once(const Record& record, const std::string& path) {
    std::vector<std::ptrdiff_t> offsets;
    const auto note = [&](auto member) {
      offsets.push_back(reinterpret_cast<const char*>(&(record.*member)) -
                        reinterpret_cast<const char*>(&record));
    };
    DigestLists<Record>::digested([&](std::string_view, auto... members) {
      if constexpr (sizeof...(members) == 1) {
        (note(members), ...);
      } else {
        note(std::get<0>(std::tuple{members...}));
        note(std::get<1>(std::tuple{members...}));
      }
    });
    DigestLists<Record>::local([&](std::string_view, auto member, std::string_view) { note(member); });
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(std::adjacent_find(offsets.begin(), offsets.end()), offsets.end())
        << path << " lists a field twice";
  }

  // A map by team and the local team's entry of it: each is part of the digest.
  template <typename Record, typename Map, typename Value>
  void probe_team_field(Record& record, const std::string& path, Map Record::*by_team,
                        Value Record::*local_value, int Record::*) {
    probe(record.*by_team, path + " (other teams)", true, {});
    descend(record.*by_team, path + " (other teams)");
    probe(record.*local_value, path + " (local team)", true, {});
    descend(record.*local_value, path + " (local team)");
  }

  template <typename Record>
  static bool names_local_team(int Record::*member) {
    bool named = false;
    DigestLists<Record>::digested([&](std::string_view, auto... members) {
      if constexpr (sizeof...(members) == 3) named = named || std::get<2>(std::tuple{members...}) == member;
    });
    return named;
  }

  // The local team changes as it does between the clients of one battle: each team field's entry of
  // the old local team moves into its map, and the new one's out of it.
  template <typename Record>
  void probe_other_seat(Record& record, int Record::*local_team, const std::string& path,
                        std::string_view reason) {
    const std::uint64_t before = game_.state_hash();
    const int own = record.*local_team;
    const int seat = own == 1 ? 0 : 1;
    const auto take_seat = [&](int from, int to) {
      DigestLists<Record>::digested([&](std::string_view, auto... members) {
        if constexpr (sizeof...(members) == 3) move_local_entry(record, from, to, members...);
      });
      record.*local_team = to;
    };
    take_seat(own, seat);
    outcomes.push_back({path, false, game_.state_hash() != before, reason});
    take_seat(seat, own);
    EXPECT_EQ(game_.state_hash(), before) << path << " was not put back";
  }
  template <typename Record, typename Map, typename Value>
  static void move_local_entry(Record& record, int from, int to, Map Record::*by_team,
                               Value Record::*local_value, int Record::*) {
    Map& teams = record.*by_team;
    teams[from] = std::move(record.*local_value);
    record.*local_value = std::move(teams[to]);
    teams.erase(to);
  }

  // Changes the field, digests, and puts it back.
  template <typename T>
  void probe(T& field, const std::string& path, bool digested, std::string_view reason) {
    const std::uint64_t before = game_.state_hash();
    auto undo = change(field);
    outcomes.push_back({path, digested, game_.state_hash() != before, reason});
    undo();
    EXPECT_EQ(game_.state_hash(), before) << path << " was not put back";
  }

  // Changes the value; the answer puts it back.
  template <typename T>
  auto change(T& value) {
    if constexpr (is_array<T>::value) {
      return change(value[0]);
    } else if constexpr (DigestRecord<T>) {
      // A record as a field: its first digested field changes, and the record is put back whole.
      T saved = value;
      bool first = true;
      DigestLists<T>::digested([&](std::string_view, auto... members) {
        if constexpr (sizeof...(members) == 1) {
          if (first) (static_cast<void>(change(value.*members)), ...);
        }
        first = false;
      });
      return [&value, saved = std::move(saved)]() mutable { value = std::move(saved); };
    } else if constexpr (is_unique_ptr<T>::value || is_owning_link<T>) {
      return [&value, saved = std::move(value)]() mutable { value = std::move(saved); };
    } else if constexpr (is_list<T>::value) {
      value.push_back(fresh_element<typename T::value_type>());
      return [&value] { value.pop_back(); };
    } else if constexpr (KeyedMap<T> && !std::is_same_v<T, Json>) {
      const auto key = fresh_key(value);
      value.emplace(key, typename T::mapped_type{});
      return [&value, key] { value.erase(key); };
    } else {
      T saved = value;
      change_copyable(value);
      return [&value, saved = std::move(saved)]() mutable { value = std::move(saved); };
    }
  }

  template <typename T>
  void change_copyable(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      value = !value;
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(static_cast<std::underlying_type_t<T>>(value) + 1);
    } else if constexpr (std::is_integral_v<T>) {
      value = static_cast<T>(value + 1);
    } else if constexpr (std::is_floating_point_v<T>) {
      value = static_cast<T>(value + 1 + std::abs(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
      value += "~";
    } else if constexpr (std::is_pointer_v<T>) {
      value = other(value);
    } else if constexpr (is_const_ptr<T>::value) {
      value = const_cast<typename T::element_type*>(other(std::as_const(value).get()));
    } else if constexpr (std::is_same_v<T, Rng>) {
      value.randi();
    } else if constexpr (std::is_same_v<T, Json>) {
      value = Json{{"~", value.dump()}};
    } else if constexpr (is_optional<T>::value) {
      if (value) {
        value.reset();
      } else {
        value.emplace();
      }
    } else if constexpr (is_shared_ptr<T>::value) {
      // An alias of no object: never dereferenced, since the digest leaves such fields out.
      value = value ? nullptr
                    : T(std::shared_ptr<void>(), reinterpret_cast<typename T::element_type*>(&elsewhere_));
    } else if constexpr (is_function<T>::value) {
      if (value) {
        value = nullptr;
      } else {
        value = [](auto&&...) { return typename T::result_type{}; };
      }
    } else {
      static_assert(std::is_same_v<T, void>, "no way to change this field type");
    }
  }

  // Another unit, building or roster row than the one named; for any other pointer, none or a
  // pointer to no object (never dereferenced, since the digest leaves such fields out).
  template <typename T>
  T* other(T* pointer) {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_same_v<Plain, Unit>) {
      for (Unit& candidate : game_.units) {
        if (candidate.nid != (pointer ? pointer->nid : 0)) return &candidate;
      }
      ADD_FAILURE() << "the battle needs two units";
      return nullptr;
    } else if constexpr (std::is_same_v<Plain, CoverBuilding>) {
      for (const CoverBuilding* candidate : buildings_) {
        if (!pointer || candidate->bid != pointer->bid) return candidate;
      }
      return nullptr;
    } else if constexpr (std::is_same_v<Plain, OffmapAsset>) {
      return pointer == &batteries_[0] ? &batteries_[1] : &batteries_[0];
    } else if constexpr (std::is_same_v<Plain, UnitType>) {
      for (const UnitType& candidate : game_.map_data->roster) {
        if (!pointer || candidate.id != pointer->id) return &candidate;
      }
      return nullptr;
    } else {
      return pointer ? nullptr : reinterpret_cast<T*>(&elsewhere_);
    }
  }

  // Walks the records inside a digested field; a container without one gets one for the walk.
  template <typename T>
  void descend(T& value, const std::string& path) {
    if constexpr (DigestRecord<T>) {
      walk(value, path);
    } else if constexpr (is_optional<T>::value) {
      if (value) {
        descend(*value, path);
      } else {
        value.emplace();
        descend(*value, path);
        value.reset();
      }
    } else if constexpr (is_unique_ptr<T>::value || is_owning_link<T>) {
      if constexpr (std::is_base_of_v<BattleArm, typename T::element_type>) {
        if (value) descend_arm(*value, path);
      } else if (value) {
        descend(*value, path);
      }
    } else if constexpr (is_array<T>::value) {
      descend(value[0], path + "[0]");
    } else if constexpr (is_list<T>::value) {
      if (value.empty()) {
        value.push_back(fresh_element<typename T::value_type>());
        descend(value.front(), path + "[0]");
        value.pop_back();
      } else {
        descend(value.front(), path + "[0]");
      }
    } else if constexpr (KeyedMap<T>) {
      const auto key = fresh_key(value);
      descend(value[key], path + "[new]");
      value.erase(key);
    }
  }

  void descend_arm(BattleArm& arm, const std::string& path) {
    if (auto* support = dynamic_cast<FireSupport*>(&arm)) walk(*support, path);
    if (auto* ew = dynamic_cast<ElectronicWarfare*>(&arm)) walk(*ew, path);
    if (auto* air = dynamic_cast<AirOperations*>(&arm)) walk(*air, path);
    if (auto* damage = dynamic_cast<BuildingDamage*>(&arm)) walk(*damage, path);
  }

  Game& game_;
  std::vector<const CoverBuilding*> buildings_;
  std::array<OffmapAsset, 2> batteries_ = [] {
    std::array<OffmapAsset, 2> two;
    two[0].id = "b1";
    two[1].id = "b2";
    return two;
  }();
  alignas(std::max_align_t) unsigned char elsewhere_[16] = {};
};

// A fight on the test roster with the real supporting arms and two units; every list the walk meets
// empty gets an element of its own.
class StateDigestTest : public AiArmsFixture {
 protected:
  void SetUp() override {
    AiArmsFixture::SetUp();
    start();
    put("us_tank", 0, 1000, 1000);
    put("ru_inf", 1, 1400, 1000);
    for (int bid : {4, 5}) {
      CoverBuilding& building = buildings.emplace_back();
      building.bid = bid;
    }
    // Team 1's entries of the team fields, as every other seat's are kept online.
    game.team_money[1] = 700;
    game.team_used[1] = {{"ru_inf", 1}};
    game.team_deck[1] = deck_of({{"ru_inf", 2}});
  }

  std::deque<CoverBuilding> buildings;
};

TEST_F(StateDigestTest, EveryDigestedFieldChangesTheDigestAndNoLocalFieldDoes) {
  DigestProbe probe(game, {&buildings[0], &buildings[1]});
  probe.walk(game, "Game");
  for (const DigestProbe::Outcome& outcome : probe.outcomes) {
    if (outcome.digested) {
      EXPECT_TRUE(outcome.changed) << outcome.path << " is on the digested list but the digest missed it";
    } else {
      EXPECT_FALSE(outcome.changed) << outcome.path << " (" << outcome.reason << ") changed the digest";
    }
  }
  // The walk reached the battle, a unit, a team's state and each supporting arm with its records.
  const std::pair<std::type_index, const char*> reached[] = {
      {typeid(Game), "Game"},
      {typeid(Unit), "Unit"},
      {typeid(Weapon), "Weapon"},
      {typeid(Garrison), "Garrison"},
      {typeid(AiTeamState), "AiTeamState"},
      {typeid(Deck), "Deck"},
      {typeid(DeckCard), "DeckCard"},
      {typeid(Objective), "Objective"},
      {typeid(Fort), "Fort"},
      {typeid(Shell), "Shell"},
      {typeid(StrikeBomb), "StrikeBomb"},
      {typeid(PlaneStrike), "PlaneStrike"},
      {typeid(SmokeCloud), "SmokeCloud"},
      {typeid(OnlineSeat), "OnlineSeat"},
      {typeid(FireSupport), "FireSupport"},
      {typeid(FireMission), "FireMission"},
      {typeid(FireShot), "FireShot"},
      {typeid(OffmapAsset), "OffmapAsset"},
      {typeid(RadarEvent), "RadarEvent"},
      {typeid(CbContact), "CbContact"},
      {typeid(RadarWarning), "RadarWarning"},
      {typeid(IllumZone), "IllumZone"},
      {typeid(SupportTeamStats), "SupportTeamStats"},
      {typeid(ElectronicWarfare), "ElectronicWarfare"},
      {typeid(EwEmitter), "EwEmitter"},
      {typeid(EsmTrack), "EsmTrack"},
      {typeid(IntelContact), "IntelContact"},
      {typeid(EwTeamStats), "EwTeamStats"},
      {typeid(AirOperations), "AirOperations"},
      {typeid(Aircraft), "Aircraft"},
      {typeid(AirWeapon), "AirWeapon"},
      {typeid(AirTarget), "AirTarget"},
      {typeid(FleetEntry), "FleetEntry"},
      {typeid(AirStats), "AirStats"},
      {typeid(AirMissile), "AirMissile"},
      {typeid(AirBomb), "AirBomb"},
      {typeid(BuildingDamage), "BuildingDamage"},
  };
  for (const auto& [type, name] : reached)
    EXPECT_TRUE(probe.walked.contains(type)) << name << " was not reached";
}

}  // namespace
}  // namespace quarn
