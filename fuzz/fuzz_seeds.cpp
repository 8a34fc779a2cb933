// Writes the seed corpus of every fuzz target under the folder given: <folder>/<target>/<seed>. The
// seeds come from the test fixtures, the packaged roster and the project's own writers; nothing is
// downloaded.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/json_util.h"
#include "frames_match.h"
#include "fuzz_check.h"
#include "platform/render/packed_mesh.h"
#include "scratch_dir.h"
#include "sim/frames_message.h"
#include "world/baked_city.h"

namespace quarn::fuzzing {
namespace {

namespace fs = std::filesystem;

// Holds nothing but the root folder. Both ways of adding a seed end in put, so the layout
// <root>/<target>/<name> is decided in one place, and the target name passed in must match the
// folder its fuzz target is run on.
class SeedWriter {
 public:
  explicit SeedWriter(fs::path root) : root_(std::move(root)) {}

  void put(std::string_view target, std::string_view name, std::string_view bytes) {
    check(write_file_atomic(root_ / target / name, bytes).ok, "writing a seed");
  }
  void copy(std::string_view target, std::string_view name, std::string_view fixture) {
    const auto bytes = read_file(source_path(fixture));
    // Checked before the optional is dereferenced, so a missing or unreadable fixture is reported
    // here and not written as a seed.
    check(bytes.has_value(), "reading a fixture");
    put(target, name, *bytes);
  }

 private:
  fs::path root_;
};

void map_seeds(SeedWriter& out) {
  out.copy("map", "tiny.json", "tests/fixtures/maps/maps/tiny/map.json");
  out.copy("map", "legacy.json", "tests/fixtures/maps/data/map.json");
}

void roster_seeds(SeedWriter& out) {
  out.copy("roster", "battle.json", "tests/fixtures/battle/roster.json");
  out.copy("roster", "decks.json", "tests/fixtures/decks/roster.json");
  out.copy("roster", "maps.json", "tests/fixtures/maps/data/roster.json");
}

void settings_seeds(SeedWriter& out) {
  // Values are mixed on purpose across types: switches come as a bool, a number and a string, and
  // the volumes are one in range (0.5), one above (2), one below (-1) and one that is no number at
  // all. The nested unknown entry gives the settings target something that a write of another key
  // has to keep.
  const Json every_key = {
      {"map_id", "tokyo"},
      {"map_selected", true},
      {"camera_shake", 0},
      {"sound", "true"},
      {"share_ctrl", false},
      {"ai_diff", "hard"},
      {"tutorial_done", 1},
      {"art_fx", "lite"},
      {"color_preset", "noir"},
      {"vol_master", 0.5},
      {"vol_music", 2},
      {"vol_sfx", -1},
      {"vol_ambience", "loud"},
      {"map_time_tokyo", "night"},
      {"manhattan_time", "terminal"},
      {"open_deploy_after_map", true},
      {"unknown", {{"kept", Json::array({1, "two", nullptr})}}},
  };
  out.put("settings", "every_key.json", every_key.dump(1));
  // Here manhattan_time stands alone, without a map_time_ key beside it as in the seed above.
  out.put("settings", "old_time.json", R"({"manhattan_time": "night", "map_id": "manhattan"})");
  // Valid JSON whose top level is an array; the settings target demands an object from
  // read_settings even then.
  out.put("settings", "not_an_object.json", "[1, 2, 3]");
}

void decks_seeds(SeedWriter& out) {
  // One deck serves both sides below, so the ids of one side also turn up in the other side's
  // presets. Rows differ in shape too: only the infantry row has ammo and rounds, and the vehicle
  // rows mix us_tank with ru_tank.
  const Json deck = {{"recon", Json::array({{{"id", "us_recon"}, {"n", 1}}})},
                     {"inf", Json::array({{{"id", "us_inf"}, {"n", 4}, {"ammo", "AP"}, {"rounds", 30}}})},
                     {"veh", Json::array({{{"id", "us_tank"}, {"n", 9}}, {{"id", "ru_tank"}, {"n", 1}}})}};
  // An ordinary preset, one with a blank name and an empty deck, and one with a long multi-byte
  // name whose "sup" holds a number where the other groups hold an array.
  const Json presets = Json::array({{{"name", "突击"}, {"deck", deck}},
                                    {{"name", "  "}, {"deck", Json::object()}},
                                    {{"name", "第三套预设名字非常非常非常非常长"}, {"deck", {{"sup", 3}}}}});
  // With three presets per side, active 0 picks the first while active 7 points past the last.
  const Json file = {
      {"version", 2},
      {"sides",
       {{"us", {{"active", 0}, {"presets", presets}}}, {"ru", {{"active", 7}, {"presets", presets}}}}}};
  out.put("decks", "presets.json", file.dump(1));
  // The sides sit at the top level here, with no version, presets or active index, and the ru_inf
  // row has no count.
  out.put("decks", "old_form.json",
          Json{{"us", deck}, {"ru", {{"inf", Json::array({{{"id", "ru_inf"}}})}}}}.dump());
  // Cut off after the colon, so the text is not valid JSON.
  out.put("decks", "unreadable.json", "{\"sides\": ");
}

// Records as the server relays them, tick after tick, with the commands `orders` gives each tick for
// the two seats; a client of seat 0 runs alongside so that orders can name real units and aircraft.
void frames_seed(SeedWriter& out, std::string_view name, int ticks,
                 const std::function<Json(const Game&, int tick, int team)>& orders) {
  // The server and the arms factory are declared before the client made with them, so they are
  // destroyed after it.
  SilentServer server;
  ArmsFactory arms;
  const auto game = frames_client(0, arms, server);
  std::string text;
  for (int tick = 0; tick < ticks; ++tick) {
    FramesMessage message{"fuzz", tick, Json::array()};
    for (int seat = 0; seat < 2; ++seat) {
      // Both seats' commands are asked for before the tick is handed to the game, so seat 1
      // decides on the same state as seat 0.
      message.frames.push_back({{"seat", seat}, {"cmds", orders(*game, tick, seat)}});
    }
    // One message per line. dump() without an indent writes no line breaks of its own, so the
    // newline is a sure separator, and 200 ticks give 200 lines.
    text += message.to_json().dump() + "\n";
    // The frames go in before the advance that uses them. The battle has to move on each round,
    // because the next orders are read from its state; a stalled client would keep naming the
    // units of an old tick.
    game->online_on_frames(tick, message.frames);
    check(game->_online_advance(), "the seed's battle did not advance");
  }
  out.put("frames", name, text);
}

// The pointers lead into game.units, so the list is good only until the battle advances; callers
// build a new one for each use.
std::vector<const Unit*> living_units(const Game& game, int team) {
  std::vector<const Unit*> units;
  for (const Unit& unit : game.units) {
    if (unit.team == team && !unit.dead) units.push_back(&unit);
  }
  return units;
}

// Where the other team's units stand on average.
GroundPoint enemy_centre(const Game& game, int team) {
  GroundPoint sum{0.0, 0.0};
  const auto enemies = living_units(game, 1 - team);
  for (const Unit* unit : enemies) sum = {sum.x + unit->x, sum.z + unit->z};
  // The divisor is 1 when nobody is left, which avoids dividing by zero; the result is then the
  // fixed point and not the average. Enemies at x 100 and 300 give 400 / 2 = 200.
  const double n = enemies.empty() ? 1.0 : static_cast<double>(enemies.size());
  return enemies.empty() ? GroundPoint{10000.0, 10000.0} : GroundPoint{sum.x / n, sum.z / n};
}

// A script keyed by tick: a tick without a case returns an empty array. Later cases depend on
// earlier ones, as the units deployed at tick 3 are sought by type at tick 30 and the aircraft
// called at tick 1 are steered at 60 and recalled at 150. Moving one case may leave another with
// nothing to order.
Json battle_orders(const Game& game, int tick, int team) {
  const char* const side = team == 0 ? "us" : "ru";
  const GroundPoint enemy = enemy_centre(game, team);
  Json cmds = Json::array();
  const auto each_unit = [&](const std::function<void(const Unit&)>& order) {
    for (const Unit* unit : living_units(game, team)) order(*unit);
  };
  switch (tick) {
    case 1:
      // The type id is the side plus a suffix of that side's own: "us" and "_a10" give us_a10 for
      // team 0, "ru" and "_su25" give ru_su25 for team 1.
      cmds.push_back({{"a", "air_sortie"},
                      {"type", std::string(side) + (team == 0 ? "_a10" : "_su25")},
                      {"loadout", "cas"},
                      {"x", enemy.x},
                      {"z", enemy.z},
                      {"team", team}});
      cmds.push_back({{"a", "air_sortie"},
                      {"type", std::string(side) + (team == 0 ? "_f35" : "_su34")},
                      {"loadout", "sead"},
                      {"x", enemy.x},
                      {"z", enemy.z},
                      {"team", team}});
      cmds.push_back({{"a", "support"},
                      {"kind", "offmap"},
                      {"id", std::string(side) + "_tube_bty"},
                      {"mun", "HE"},
                      {"mode", "ffe"},
                      {"x", enemy.x},
                      {"z", enemy.z},
                      {"team", team}});
      break;
    case 3:
      for (const char* type :
           team == 0
               ? std::initializer_list<const char*>{"us_aa", "us_ew", "us_arty", "us_tank", "us_heli"}
               : std::initializer_list<const char*>{"ru_spaa", "ru_ew", "ru_spg", "ru_tank", "ru_heli"}) {
        cmds.push_back({{"a", "deploy"}, {"id", type}});
      }
      break;
    case 10: {
      // All the team's units go into a single command as an array of nids, whereas the ability
      // orders at tick 40 send one command per unit with a bare nid.
      Json nids = Json::array();
      each_unit([&](const Unit& unit) { nids.push_back(unit.nid); });
      cmds.push_back({{"a", "move"}, {"u", nids}, {"x", enemy.x}, {"z", enemy.z}});
      break;
    }
    case 30:
      each_unit([&](const Unit& unit) {
        if (unit.type_id.ends_with("_ew")) cmds.push_back({{"a", "ew"}, {"u", unit.nid}, {"mode", "radar"}});
        // Matched without an underscore, since the suffix must fit both us_aa and ru_spaa from the
        // tick 3 deployments.
        if (unit.type_id.ends_with("aa")) cmds.push_back({{"a", "radar"}, {"u", unit.nid}, {"on", true}});
        // The two sides name their guns differently, us_arty and ru_spg, so both endings are
        // tested.
        if (unit.type_id.ends_with("_arty") || unit.type_id.ends_with("_spg")) {
          cmds.push_back({{"a", "support"},
                          {"kind", "unit"},
                          {"id", "gun"},
                          {"u", unit.nid},
                          {"mun", "HE"},
                          {"mode", "adjust"},
                          {"x", enemy.x},
                          {"z", enemy.z},
                          {"team", team}});
        }
      });
      break;
    case 40:
      each_unit([&](const Unit& unit) {
        // Sent for every living unit without asking what its type can do.
        cmds.push_back({{"a", "ability"}, {"u", unit.nid}, {"k", "smoke"}});
      });
      cmds.push_back(
          {{"a", "hold"}, {"u", Json::array({living_units(game, team).front()->nid})}, {"on", true}});
      break;
    case 60:
      // The air arm is reached through a pointer that may be empty; the orders are then left out.
      if (game.air) {
        for (const Aircraft* aircraft : game.air->get_aircraft(team)) {
          cmds.push_back({{"a", "air_order"}, {"id", aircraft->id}, {"x", enemy.x + 500}, {"z", enemy.z}});
        }
      }
      break;
    case 150:
      // The recall comes well before the end of the 200-tick seed, which leaves ticks 150 to 199
      // for what follows it.
      if (game.air) {
        for (const Aircraft* aircraft : game.air->get_aircraft(team)) {
          cmds.push_back({{"a", "air_rtb"}, {"id", aircraft->id}});
        }
      }
      break;
    default:
      break;
  }
  return cmds;
}

void frames_seeds(SeedWriter& out) {
  frames_seed(out, "battle.jsonl", 200, battle_orders);
  // Eight ticks in which both seats send an empty command list.
  frames_seed(out, "quiet.jsonl", 8, [](const Game&, int, int) { return Json::array(); });
  // Orders naming the other team's units and garbage beside them: dropped alike on every client.
  frames_seed(out, "foreign.jsonl", 30, [](const Game& game, int tick, int team) {
    Json cmds = Json::array();
    // Commands go out at ticks 0, 5, 10, 15, 20 and 25 of the 30, and the ticks between carry
    // empty lists.
    if (tick % 5 != 0) return cmds;
    for (const Unit* unit : living_units(game, 1 - team)) {
      cmds.push_back({{"a", "move"}, {"u", Json::array({unit->nid})}, {"x", 1.0e9}, {"z", -5}});
      cmds.push_back({{"a", "garrison"}, {"u", unit->nid}, {"floor", 9}});
    }
    // Each team asks for a tank of the other side, so the type id is real but foreign to the
    // sender.
    cmds.push_back({{"a", "deploy"}, {"id", team == 0 ? "ru_tank" : "us_tank"}});
    // A bare string among objects: it has no "a" field to read a command from.
    cmds.push_back("not a command");
    return cmds;
  });
}

// Two surfaces with every attribute and uniform kind.
std::shared_ptr<Mesh> seed_mesh() {
  // The first surface fills the per-vertex attributes and the second leaves them empty, so one
  // mesh covers both cases. A per-vertex list must stay at four entries, to match the quad's four
  // positions.
  auto lit = std::make_shared<Mesh>();
  Surface quad;
  quad.positions = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  quad.normals.assign(4, {0, 1, 0});
  quad.colors.assign(4, {0.5f, 0.25f, 1, 1});
  quad.uv0 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quad.uv2 = quad.uv0;
  quad.custom.assign(4, {1, 2, 3, 4});
  // Two triangles that share the diagonal from vertex 0 to vertex 2.
  quad.indices = {0, 1, 2, 0, 2, 3};
  quad.material = Material::make_shader("building_baked");
  // The four uniforms are a float, an int, a vec3 and a mat4, one of each type.
  quad.material->set_uniform("u_glow", 0.5f);
  quad.material->set_uniform("u_mode", 2);
  quad.material->set_uniform("u_tint", glm::vec3(0.1f, 0.2f, 0.3f));
  quad.material->set_uniform("u_frame", glm::mat4(1.0f));
  Surface strip;
  // Positions alone, without indices: the three vertices make up one triangle.
  strip.positions = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
  strip.material = Material::make_pbr(0.5f, 0.25f);
  check(lit->add_surface(std::move(quad)).ok && lit->add_surface(std::move(strip)).ok, "seed mesh");
  return lit;
}

void packed_mesh_seeds(SeedWriter& out) {
  out.put("packed_mesh", "two_surfaces.qmsh", *PackedMesh::encode(*seed_mesh()));
  // A mesh without surfaces, the smallest thing the writer can pack.
  out.put("packed_mesh", "empty.qmsh", *PackedMesh::encode(Mesh{}));
}

// A file and its bare payload (the target reads its input both ways).
void baked_city_seeds(SeedWriter& out) {
  BakedCity city;
  city.city = "tokyo";
  city.chunk_size = 2500.0;
  // Two chunks, the second one chunk_size (2500) along x. The four mesh lists below have one entry
  // per origin, with nullptr where a chunk has no mesh of that kind.
  city.origins = {{0, 0, 0}, {2500, 0, 0}};
  city.bld = {seed_mesh(), nullptr};
  city.trees = {seed_mesh(), seed_mesh()};
  city.far = {seed_mesh(), nullptr};
  city.far_trees = {nullptr, seed_mesh()};
  const std::string file = *city.encode();
  out.put("baked_city", "two_chunks.res", file);
  out.put("baked_city", "two_chunks_payload.bin", *PackedMesh::unwrap(file));
}

// A RIFF/WAVE file: the format chunk's fields, then the data.
std::string wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                std::string_view data, std::uint16_t sub_format = 0) {
  std::string bytes;
  // Writes the low byte first whatever the byte order of the machine: le(48000, 4), or 0xBB80,
  // gives 80 BB 00 00.
  const auto le = [&bytes](std::uint32_t value, int count) {
    for (int b = 0; b < count; ++b) bytes += static_cast<char>(value >> (8 * b) & 0xFF);
  };
  const bool extensible = format == 0xFFFE;
  bytes += "RIFF";
  // The size counts what follows this field: 4 for "WAVE", 8 for the format chunk's header, its 16
  // or 40 bytes, 8 for the data header, then the data. For mono16.wav with 128 data bytes that is
  // 4 + 8 + 16 + 8 + 128 = 164.
  le(static_cast<std::uint32_t>(4 + 8 + (extensible ? 40 : 16) + 8 + data.size()), 4);
  bytes += "WAVEfmt ";
  le(extensible ? 40 : 16, 4);
  le(format, 2);
  le(channels, 2);
  le(rate, 4);
  // Bytes per second, then bytes per frame: 48000 Hz mono at 16 bits gives 96000 and 2.
  le(rate * channels * bits / 8, 4);
  le(channels * bits / 8u, 2);
  le(bits, 2);
  if (extensible) {
    // The extension is 22 bytes long: 2 of valid bits, 4 of channel mask, 2 of sub-format and 14
    // zeros. With its own length field it brings the chunk to 16 + 2 + 22 = 40, the size written
    // above.
    le(22, 2);
    le(bits, 2);
    le(0, 4);
    le(sub_format, 2);
    bytes.append(14, '\0');
  }
  bytes += "data";
  // RIFF pads chunks of odd length, and no pad byte is written here, so data must have an even
  // size. The tones below do, with 128, 64, 192 and 256 bytes.
  le(static_cast<std::uint32_t>(data.size()), 4);
  bytes += data;
  return bytes;
}

void audio_seeds(SeedWriter& out) {
  std::string tone16, tone8, tone24, floats;
  for (int i = 0; i < 64; ++i) {
    const double v = std::sin(i * 0.3);
    // The peak of 20000 stays inside the 16-bit range, so the cast cannot overflow.
    const auto s16 = static_cast<std::int16_t>(v * 20000);
    tone16 += static_cast<char>(s16 & 0xFF);
    tone16 += static_cast<char>(s16 >> 8 & 0xFF);
    // WAVE stores 8-bit samples unsigned around 128, so the tone runs between 28 and 228.
    tone8 += static_cast<char>(128 + static_cast<int>(v * 100));
    // A zero low byte under the two 16-bit bytes makes a 24-bit sample of 256 times s16.
    tone24 += std::string{'\0', static_cast<char>(s16 & 0xFF), static_cast<char>(s16 >> 8 & 0xFF)};
    const float f = static_cast<float>(v);
    floats.append(reinterpret_cast<const char*>(&f), 4);
  }
  out.put("wav", "mono16.wav", wav(1, 1, 48000, 16, tone16));
  out.put("wav", "stereo8.wav", wav(1, 2, 22050, 8, tone8));
  out.put("wav", "mono24.wav", wav(1, 1, 44100, 24, tone24));
  // The 64 samples are read as left and right in turn, which makes 32 stereo frames.
  out.put("wav", "float.wav", wav(3, 2, 96000, 32, floats));
  // The outer tag is the extensible one, so the sub-format 3 (IEEE float) is what tells how to
  // read the samples.
  out.put("wav", "extensible.wav", wav(0xFFFE, 1, 8000, 32, floats, 3));
  out.copy("ogg", "tone.ogg", "tests/fixtures/audio/tone_440hz_100ms.ogg");
  // Two streams one after the other: a chained file.
  const auto tone = read_file(source_path("tests/fixtures/audio/tone_440hz_100ms.ogg"));
  // The copy above has already read this fixture and checked it, which is why the optional is
  // dereferenced directly.
  out.put("ogg", "chained.ogg", *tone + *tone);
}

void url_seeds(SeedWriter& out) {
  const char* const urls[] = {
      "https://play.example.com/api/auth/login?next=%2Flobby",
      "wss://play.example.com:8443/ws",
      "http://127.0.0.1:8080/",
      "ws://[::1]:9000/ws?token=a%20b",
      "HTTPS://Example.COM",
      "http://user@host/",
  };
  int n = 0;
  // Names follow the position in the list, url0 to url5, so an address inserted in the middle
  // renames the seeds after it.
  for (const char* url : urls) out.put("url", "url" + std::to_string(n++), url);
}

}  // namespace
}  // namespace quarn::fuzzing

int main(int argc, char** argv) {
  using namespace quarn::fuzzing;
  // Exactly one argument is taken, and a wrong call ends before anything is written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  // The frames seeds run battles, which read settings.
  use_scratch_user_dir();
  SeedWriter out(argv[1]);
  map_seeds(out);
  roster_seeds(out);
  settings_seeds(out);
  decks_seeds(out);
  frames_seeds(out);
  packed_mesh_seeds(out);
  baked_city_seeds(out);
  audio_seeds(out);
  url_seeds(out);
  return 0;
}
