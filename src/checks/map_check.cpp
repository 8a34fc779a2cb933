/*
 * Tests the winding of generated meshes once, then takes each packaged city map through loading,
 * path finding and several battles. For a map, the cover grid and the world are built first and a
 * single game is then set up four times on them: a short fight, a long fight, the tutorial and the
 * other side. Timings are printed but not judged. Failures add up in one counter that is passed by
 * reference and printed on the closing line.
 */
#include "checks/map_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "checks/check_session.h"
#include "checks/check_text.h"
#include "geom/mesh_builder.h"
#include "platform/os.h"
#include "platform/tree.h"
#include "shell/root.h"
#include "sim/map_data.h"
#include "world/world.h"

namespace quarn {

namespace {

// Seconds per tick: the 200 ticks of the short fight make 20 s and the 1500 of the long one 150 s.
constexpr double kStep = 0.1;
// A finite distance for an empty path, far above the 90 m limit and still printable.
constexpr double kNoPath = 1e9;

// Faces of a box, a cylinder and a sphere that do not wind clockwise as seen from their normals' side.
void check_mesh_winding(CheckPrinter& printer, int& fails) {
  MeshBuilder builder;
  const glm::vec4 plain{0.5f, 0.5f, 0.5f, 1.0f};
  builder.add_box({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, glm::mat3(1.0f), plain);
  builder.add_cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, 1.0f, 1.0f, 6, plain);
  builder.add_sphere({0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 3, 4, plain, plain);
  const CpuMesh mesh = builder.build_mesh();
  std::size_t faces = 0;
  int bad = 0;
  if (!mesh.surfaces.empty()) {
    const CpuSurface& surface = mesh.surfaces.front();
    faces = surface.indices.size() / 3;
    for (std::size_t f = 0; f < faces; ++f) {
      const glm::vec3& a = surface.positions[surface.indices[f * 3]];
      const glm::vec3& b = surface.positions[surface.indices[f * 3 + 1]];
      const glm::vec3& c = surface.positions[surface.indices[f * 3 + 2]];
      const glm::vec3 face_normal = glm::normalize(glm::cross(b - a, c - a));
      // For a clockwise face the cross product points against the stored normal. With a at the
      // origin, b at (1, 0, 0), c at (0, 0, 1) and the normal up, it is (0, -1, 0) and the dot
      // product -1, which is good. The limit is -0.2 and not near -1 because the normal is that of
      // one corner, which on a curved surface leans away from the face's own.
      if (glm::dot(face_normal, surface.normals[surface.indices[f * 3]]) > -0.2f) ++bad;
    }
  }
  // However many faces are bad, the mesh test adds one failure.
  if (bad > 0) ++fails;
  printer.result(fmt::format("MAPTEST mesh_winding total_faces={} bad={}", faces, bad), bad == 0);
}

// Infinity when no unit of team 2 lives or there is no objective. As the end distance of the long
// fight, that fails both of its distance conditions.
double closest_team2_to_objectives(const Game& game) {
  double closest = std::numeric_limits<double>::infinity();
  for (const Unit& unit : game.units) {
    if (unit.dead || unit.team != 2) continue;
    for (const Objective& objective : game.objectives) {
      closest = std::min(closest, std::hypot(unit.x - objective.x, unit.z - objective.z));
    }
  }
  return closest;
}

bool spawns_inside(const Game& game, double size) {
  // Edges count as inside and dead units are tested too. An empty list passes, so the caller also
  // checks the number of units.
  return std::all_of(game.units.begin(), game.units.end(), [size](const Unit& unit) {
    return unit.x >= 0.0 && unit.x <= size && unit.z >= 0.0 && unit.z <= size;
  });
}

int alive_total(const Game& game) { return game.alive_count(0) + game.alive_count(2) + game.alive_count(1); }

// One city map; adds its failures (at most two) to `fails`.
void check_map(CheckSession& session, std::string_view map_id, int& fails) {
  MapData map;
  // A map that does not load counts as one failure and ends here, before anything is built on it.
  if (const Result loaded = map.load_all(map_id); !loaded) {
    ++fails;
    session.printer.result(fmt::format("MAPTEST {} ok=false error={}", map_id, loaded.error), false);
    return;
  }
  auto cover = std::make_unique<CoverGrid>();
  // The clock starts after load_all, so load_ms covers only the building of the cover grid.
  std::int64_t started = ticks_msec();
  cover->build_for_map(map);
  const std::int64_t load_ms = ticks_msec() - started;

  // The world is built whole as it enters the tree.
  Tree tree;
  tree.set_scene(std::make_unique<Node3D>("main"));
  auto made = std::make_unique<World>();
  // The tree takes ownership below, so a plain pointer is kept for the game and the node count.
  // The map data has to be set before add_child, which builds the world.
  World* world = made.get();
  world->map_data = &map;
  started = ticks_msec();
  tree.current_scene()->add_child(std::move(made));
  const std::int64_t world_ms = ticks_msec() - started;

  auto game = std::make_unique<Game>();
  // The game is given plain pointers to the map, cover, world and session members, which must all
  // outlive it.
  game->map_data = &map;
  game->cover = cover.get();
  game->world_node = world;
  game->arms_factory = &session.arms;
  game->unit_models = &session.models;
  game->setup_match(123, "us");

  // The builds array is flat, with BUILD_STRIDE values for each building.
  const std::size_t buildings = map.builds.size() / MapData::BUILD_STRIDE;
  const bool map_ok = buildings > 5000 && map.roads.size() > 500 && map.meta.objectives &&
                      map.meta.objectives->size() >= 2;

  const GroundPoint rally = game->rally;
  // Falling back to the rally point avoids indexing a missing objective. It cannot hide the lack,
  // since path_ok also asks for two objectives.
  const GroundPoint goal0 = game->objectives.empty() ? rally : GroundPoint{game->objectives[0].x, game->objectives[0].z};
  const GroundPoint goal1 = game->objectives.size() < 2 ? rally : GroundPoint{game->objectives[1].x, game->objectives[1].z};
  started = ticks_msec();
  const std::vector<GroundPoint> path = cover->find_path(rally.x, rally.z, goal0.x, goal0.z);
  const std::int64_t path_ms = ticks_msec() - started;
  started = ticks_msec();
  const std::vector<GroundPoint> path2 = cover->find_path(rally.x, rally.z, goal1.x, goal1.z);
  const std::int64_t path2_ms = ticks_msec() - started;
  // The path may stop short of the objective's centre. An end 50 m off in x and 60 m in z is about
  // 78 m away and passes; 70 m in both is about 99 m and fails. The second path only has to exist.
  const double path_end = path.empty() ? kNoPath : std::hypot(path.back().x - goal0.x, path.back().z - goal0.z);
  const bool path_ok = !path.empty() && path_end < 90.0 && game->objectives.size() >= 2;
  const bool path2_ok = !path2.empty();

  // Judged before the fight starts, while the units still stand where set-up put them.
  const bool spawn_ok = game->units.size() == 17 && spawns_inside(*game, map.size_m);
  const bool water_bad = map.is_water(rally.x, rally.z) || map.is_water(goal0.x, goal0.z);

  game->start_fight();
  for (int i = 0; i < 200; ++i) game->tick(kStep);
  const int alive = alive_total(*game);

  game->setup_match(126, "us");
  game->start_fight();
  // Start positions are matched to units by index after the fight, so they are taken once
  // start_fight has run.
  std::vector<GroundPoint> starts;
  for (const Unit& unit : game->units) starts.push_back({unit.x, unit.z});
  const double init_closest = closest_team2_to_objectives(*game);
  for (int i = 0; i < 1500; ++i) game->tick(kStep);
  int moved = 0;
  // The double bound ignores units added later and stays in range if the list has shrunk.
  for (std::size_t i = 0; i < starts.size() && i < game->units.size(); ++i) {
    const Unit& unit = game->units[i];
    // A unit 40 m off in x and 50 m in z has gone about 64 m and counts; 30 m and 50 m make about
    // 58 m and do not.
    if (!unit.dead && std::hypot(unit.x - starts[i].x, unit.z - starts[i].z) > 60.0) ++moved;
  }
  const double closest_obj = closest_team2_to_objectives(*game);
  // Team 2 must either gain more than 300 m or end within 900 m, so that a force starting near an
  // objective can pass too. From 2400 to 2000 passes by gain, 1000 to 880 by nearness, and 1100 to
  // 950 fails both.
  const bool long_ok = moved >= 1 && (init_closest - closest_obj > 300.0 || closest_obj < 900.0);
  const long long long_shots = game->stat_shots;
  const long long long_hits = game->stat_hits;
  const int long_alive = alive_total(*game);

  // These last two set-ups are checked as placed, without a tick.
  game->setup_match(124, "us", true);
  const bool tutorial_ok = game->tutorial_mode && game->units.size() == 4 && game->objectives.size() >= 2;
  game->setup_match(125, "ru");
  const bool defender_ok = game->player_team == 1 && game->units.size() == 17;

  const std::size_t world_nodes = world->child_count();
  const bool ok = map_ok && path_ok && path2_ok && spawn_ok && tutorial_ok && defender_ok && !water_bad &&
                  world_nodes > 5;
  // The two verdicts count separately, so a map can add two failures while printing one result
  // line.
  if (!ok) ++fails;
  if (!long_ok) ++fails;
  session.printer.result(
      fmt::format("MAPTEST {} size={} bld={} roads={} trees={} load_ms={} world_ms={} path_ms={} path2_ms={} "
                  "path_pts={} path2_pts={} path_end={} water_bad={} spawn_ok={} tut={} def={} alive={} shots={} "
                  "world_nodes={} ok={} | long150 shots={} hits={} alive={} moved={} closest_obj={}->{} ok={}",
                  map_id, map.size_m, buildings, map.roads.size(), map.tree_n, load_ms, world_ms, path_ms, path2_ms,
                  path.size(), path2.size(), snapped(path_end, 1), bool_text(water_bad), bool_text(spawn_ok),
                  bool_text(tutorial_ok), bool_text(defender_ok), alive, game->stat_shots, world_nodes,
                  bool_text(ok), long_shots, long_hits, long_alive, moved, snapped(init_closest, 0),
                  snapped(closest_obj, 0), bool_text(long_ok)),
      ok && long_ok);

  // The battle goes before the world its models live under.
  game.reset();
}

}  // namespace

void run_maptest(CheckSession& session) {
  CheckPrinter& printer = session.printer;
  printer.start();
  int fails = 0;
  check_mesh_winding(printer, fails);
  for (const std::string_view id : Root::MAP_IDS) {
    // A map that is not packaged is noted and skipped without counting as a failure.
    if (!Root::map_packaged(id)) {
      printer.print(fmt::format("MAPTEST skip missing {}", id));
      continue;
    }
    check_map(session, id, fails);
  }
  printer.print(fmt::format("MAPTEST done fails={}", fails));
}

}  // namespace quarn
