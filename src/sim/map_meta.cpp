/*
 * Turns the JSON meta block of a map into a MapMeta. One JsonFieldReader over the block goes
 * through the reads and remembers a failure instead of stopping the parse, so parse_map_meta asks
 * it once at the end and returns either the filled MapMeta or nothing. Nested blocks are read by
 * small functions handed to block() as callbacks, while each objective entry gets a reader of its
 * own.
 */
#include "sim/map_meta.h"

#include <fmt/format.h>

#include "sim/json_field_reader.h"

namespace quarn {

namespace {

MapCamera read_camera(JsonFieldReader& read) {
  MapCamera camera;
  read.number("tx", camera.tx);
  read.number("tz", camera.tz);
  read.number("dist", camera.dist);
  read.number("yaw", camera.yaw);
  read.number("pitch", camera.pitch);
  return camera;
}

MapObjectiveZone read_zone(JsonFieldReader& read) {
  MapObjectiveZone zone;
  read.number("cx", zone.cx);
  read.number("cz", zone.cz);
  read.number("hw", zone.hw);
  read.number("hd", zone.hd);
  read.number("rot", zone.rot);
  return zone;
}

MapObjectiveBuff read_buff(JsonFieldReader& read) {
  MapObjectiveBuff buff;
  // text() fills an optional, so a buff without a name ends up with an empty one.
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

MapObjective read_objective(JsonFieldReader& read) {
  MapObjective objective;
  read.text("id", objective.id);
  read.text("name", objective.name);
  read.number("x", objective.x);
  read.number("z", objective.z);
  read.number("r", objective.r);
  objective.zone = read.block("zone", read_zone);
  objective.buff = read.block("buff", read_buff);
  return objective;
}

std::vector<MapObjective> read_objectives(const Json& list, JsonFieldReader& read) {
  std::vector<MapObjective> objectives;
  // A failure recorded earlier, even by another key such as hbase, also ends this loop; the short
  // list does no harm because parse_map_meta then drops the whole result.
  for (std::size_t i = 0; i < list.size() && read.ok(); ++i) {
    if (!list[i].is_object()) {
      read.fail("objectives", "a list of objects");
      break;
    }
    JsonFieldReader entry(list[i]);
    objectives.push_back(read_objective(entry));
    // The entry's reader is local, so its error must be passed to the outer reader or it would be
    // lost. The index counts from 0: a bad third entry is reported under objectives[2].
    if (!entry.ok()) read.fail_inside(fmt::format("objectives[{}]", i), entry.error());
  }
  return objectives;
}

MapTutorial read_tutorial(JsonFieldReader& read) {
  MapTutorial tutorial;
  tutorial.blue = read.points("blue");
  tutorial.enemy = read.point("enemy");
  tutorial.cam = read.block("cam", read_camera);
  return tutorial;
}

// The world's look keys, kept as JSON.
Json look_key(std::string_view key, JsonFieldReader& read, bool want_object) {
  const Json* v = want_object ? read.object(key) : read.array(key);
  if (v) return *v;
  return want_object ? Json::object() : Json::array();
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
  // Read through optionals so that an absent key keeps the default set in MapMeta, for example 3.2
  // for unit_scale.
  std::optional<double> hbase, hve, unit_scale;
  read.number("hbase", hbase);
  read.number("hve", hve);
  read.number("unit_scale", unit_scale);
  meta.hbase = hbase.value_or(meta.hbase);
  meta.hve = hve.value_or(meta.hve);
  meta.unit_scale = unit_scale.value_or(meta.unit_scale);

  // An empty list still sets objectives, to an empty vector, which readers can tell apart from no
  // list at all.
  if (const Json* list = read.array("objectives")) meta.objectives = read_objectives(*list, read);
  meta.rally = read.point("rally");
  meta.spawn_edges = read.points("spawn_edges");
  meta.blue_spawns = read.points("blue_spawns");
  meta.yellow_spawns = read.points("yellow_spawns");
  meta.red_spawns = read.points("red_spawns");
  const Json* tutorial = json_field(block, "tutorial");
  // An empty object counts as no tutorial; any other value goes to block().
  if (tutorial && !(tutorial->is_object() && tutorial->empty())) meta.tutorial = read.block("tutorial", read_tutorial);
  meta.cam_start = read.block("cam_start", read_camera);
  meta.cam_menu = read.block("cam_menu", read_camera);
  meta.style = look_key("style", read, true);
  meta.landmarks = look_key("landmarks", read, false);
  meta.sign_zones = look_key("sign_zones", read, false);
  meta.special_roads = look_key("special_roads", read, false);

  if (!read.ok()) {
    if (error) *error = "meta: " + read.error();
    return std::nullopt;
  }
  return meta;
}

}  // namespace quarn
