#include "sim/map_meta.h"

#include <fmt/format.h>

#include "sim/json_field_reader.h"

namespace quarn {

namespace {

std::optional<GroundPoint> point_of(const Json& value) {
  if (!value.is_array() || value.size() < 2) return std::nullopt;
  const auto x = json_finite(value[0]);
  const auto z = json_finite(value[1]);
  if (!x || !z) return std::nullopt;
  return GroundPoint{*x, *z};
}

// Reads an [x, z] key; a value of another shape fails the reader.
std::optional<GroundPoint> read_point(const Json& object, std::string_view key, JsonFieldReader& read) {
  const Json* v = json_field(object, key);
  if (!v) return std::nullopt;
  auto point = point_of(*v);
  if (!point) read.fail(key, "an [x, z] point");
  return point;
}

std::vector<GroundPoint> read_points(std::string_view key, JsonFieldReader& read) {
  std::vector<GroundPoint> points;
  const Json* list = read.array(key);
  if (!list) return points;
  for (const Json& item : *list) {
    const auto point = point_of(item);
    if (!point) {
      read.fail(key, "a list of [x, z] points");
      return {};
    }
    points.push_back(*point);
  }
  return points;
}

MapCamera read_camera(JsonFieldReader& read) {
  MapCamera camera;
  read.number("tx", camera.tx);
  read.number("tz", camera.tz);
  read.number("dist", camera.dist);
  read.number("yaw", camera.yaw);
  read.number("pitch", camera.pitch);
  return camera;
}

// Reads the object `key` of `parent` with `read_block`; errors name the key.
template <typename ReadBlock>
auto read_block_of(const Json& parent, std::string_view key, JsonFieldReader& parent_reader,
                   ReadBlock read_block) -> std::optional<decltype(read_block(parent, parent_reader))> {
  const Json* block = parent_reader.object(key);
  if (!block) return std::nullopt;
  JsonFieldReader read(*block);
  auto value = read_block(*block, read);
  if (!read.ok()) {
    parent_reader.fail(key, fmt::format("well formed ({})", read.error()));
    return std::nullopt;
  }
  return value;
}

MapCamera camera_block(const Json&, JsonFieldReader& read) { return read_camera(read); }

MapObjectiveZone zone_block(const Json&, JsonFieldReader& read) {
  MapObjectiveZone zone;
  read.number("cx", zone.cx);
  read.number("cz", zone.cz);
  read.number("hw", zone.hw);
  read.number("hd", zone.hd);
  read.number("rot", zone.rot);
  return zone;
}

MapObjectiveBuff buff_block(const Json&, JsonFieldReader& read) {
  MapObjectiveBuff buff;
  std::optional<std::string> name;
  read.text("name", name);
  buff.name = name.value_or("");
  if (const Json* effects = read.object("effects")) {
    for (const auto& [key, value] : effects->items()) {
      const auto number = json_finite(value);
      if (!number) {
        read.fail("effects", "an object of numbers");
        break;
      }
      buff.effects[key] = *number;
    }
  }
  return buff;
}

MapObjective objective_entry(const Json& entry, JsonFieldReader& read) {
  MapObjective objective;
  read.text("id", objective.id);
  read.text("name", objective.name);
  read.number("x", objective.x);
  read.number("z", objective.z);
  read.number("r", objective.r);
  objective.zone = read_block_of(entry, "zone", read, zone_block);
  objective.buff = read_block_of(entry, "buff", read, buff_block);
  return objective;
}

MapTutorial tutorial_block(const Json& block, JsonFieldReader& read) {
  MapTutorial tutorial;
  tutorial.blue = read_points("blue", read);
  tutorial.enemy = read_point(block, "enemy", read);
  tutorial.cam = read_block_of(block, "cam", read, camera_block);
  return tutorial;
}

// The world's look keys, kept as JSON.
Json json_or(std::string_view key, JsonFieldReader& read, bool want_object, Json fallback) {
  const Json* v = want_object ? read.object(key) : read.array(key);
  return v ? *v : std::move(fallback);
}

}  // namespace

std::optional<MapMeta> parse_map_meta(const Json& block, std::string* error) {
  MapMeta meta;
  if (!block.is_object()) {
    if (error) *error = "meta is not an object";
    return std::nullopt;
  }
  meta.present = !block.empty();
  JsonFieldReader read(block);
  std::optional<double> hbase, hve, unit_scale;
  read.number("hbase", hbase);
  read.number("hve", hve);
  read.number("unit_scale", unit_scale);
  meta.hbase = hbase.value_or(meta.hbase);
  meta.hve = hve.value_or(meta.hve);
  meta.unit_scale = unit_scale.value_or(meta.unit_scale);

  if (const Json* list = read.array("objectives")) {
    std::vector<MapObjective> objectives;
    for (std::size_t i = 0; i < list->size() && read.ok(); ++i) {
      const Json& entry = (*list)[i];
      if (!entry.is_object()) {
        read.fail("objectives", "a list of objects");
        break;
      }
      JsonFieldReader entry_read(entry);
      objectives.push_back(objective_entry(entry, entry_read));
      if (!entry_read.ok()) read.fail("objectives", fmt::format("well formed (entry {}: {})", i, entry_read.error()));
    }
    meta.objectives = std::move(objectives);
  }
  meta.rally = read_point(block, "rally", read);
  meta.spawn_edges = read_points("spawn_edges", read);
  meta.blue_spawns = read_points("blue_spawns", read);
  meta.yellow_spawns = read_points("yellow_spawns", read);
  meta.red_spawns = read_points("red_spawns", read);
  if (const Json* tutorial = json_field(block, "tutorial"); tutorial && !(tutorial->is_object() && tutorial->empty())) {
    meta.tutorial = read_block_of(block, "tutorial", read, tutorial_block);
  }
  meta.cam_start = read_block_of(block, "cam_start", read, camera_block);
  meta.cam_menu = read_block_of(block, "cam_menu", read, camera_block);
  meta.style = json_or("style", read, true, Json::object());
  meta.landmarks = json_or("landmarks", read, false, Json::array());
  meta.sign_zones = json_or("sign_zones", read, false, Json::array());
  meta.special_roads = json_or("special_roads", read, false, Json::array());

  if (!read.ok()) {
    if (error) *error = "meta: " + read.error();
    return std::nullopt;
  }
  return meta;
}

}  // namespace quarn
