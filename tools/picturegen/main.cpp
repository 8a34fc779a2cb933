// picturegen <repository folder> [--only loading|menu|cards|prematch]... [--sheet <file.png>]
//
// Draws the committed pictures with the game's own renderer from the packaged data: the loading screen's
// ten artworks, the menu's background of each city map at each time of day, a card per roster type, and
// the pre-match screen's flag and briefing picture per faction; writes them under
// <repository folder>/assets/. With --sheet it also writes a contact sheet of the ten
// artworks for a person to look at. Deterministic: the same data and build give the same pictures.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "canvas_pass.h"
#include "city_shot.h"
#include "core/files.h"
#include "core/rng.h"
#include "core/temporary_user_dir.h"
#include "faction_flags.h"
#include "loading_shots.h"
#include "map_points.h"
#include "menu/factions.h"
#include "picture_grade.h"
#include "picture_list.h"
#include "platform/gl_context.h"
#include "platform/render/renderer.h"
#include "platform/text/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_texture.h"
#include "scene_dressing.h"
#include "shell/city_info.h"
#include "sim/map_data.h"
#include "tactical_marks.h"
#include "unit_card.h"
#include "world/world.h"

namespace quarn::pictures {
namespace {

namespace fs = std::filesystem;

// Every picture is drawn at twice its size and halved, which smooths its edges.
constexpr int SUPERSAMPLE = 2;
// The names that `--only` takes. Each one has a step of the same name in run(); a name added here
// alone would pass parse() and then draw nothing.
constexpr std::string_view SETS[] = {"loading", "menu", "cards", "prematch"};

// The parsed command line. With no names in `only` every set is wanted, and without a `sheet` path
// no contact sheet is made. The transparent comparator lets wants() look up a string_view without
// building a string.
struct Options {
  fs::path out;
  std::set<std::string, std::less<>> only;
  fs::path sheet;
  bool wants(std::string_view set) const { return only.empty() || only.contains(set); }
};

// Gives nullopt for a missing folder, an unknown argument or an option without its value, and
// main() then prints the usage. `--only` may be repeated and the names add up, a duplicate
// changing nothing; of several `--sheet` paths the last one counts.
std::optional<Options> parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Options options{argv[1], {}, {}};
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A set name that is not in SETS fails this test, does not match `--sheet` either, and so ends
    // in the nullopt below rather than being ignored.
    if (arg == "--only" && i + 1 < argc &&
        std::find(std::begin(SETS), std::end(SETS), argv[i + 1]) != std::end(SETS)) {
      options.only.insert(argv[++i]);
    } else if (arg == "--sheet" && i + 1 < argc) {
      options.sheet = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The top-left part of a picture.
RgbaImage crop(const RgbaImage& image, int width, int height) {
  // The caller keeps width and height within the image, as the copy does not check them. Source
  // and target rows differ in length, so the copy goes row by row: for a 960 wide part of a 1920
  // wide picture, row 2 starts at byte 15360 in the source and at byte 7680 in the result, with
  // four bytes to a pixel.
  RgbaImage out(width, height);
  const auto row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const auto from = image.bytes().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) *
                                                                          static_cast<std::size_t>(image.width()) * 4);
    std::copy_n(from, row, out.bytes().begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  return out;
}

// The steady clock keeps the figure right when the system time is changed during a run.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One run's shared state: the canvas pass, the renderer and the maps loaded so far, which the
// steps use in turn. Each step returns false at its first failure, after a message on stderr, and
// leaves the pictures already written in place. The options and the GL context must outlive the
// object.
class PictureRun {
 public:
  PictureRun(const Options& options, GlContext& context) : options_(options), canvas_(context) {}

  // Writes a JPEG under the output folder; `relative` is one of the paths made by picture_list.
  bool save(const RgbaImage& image, const std::string& relative) {
    const fs::path path = options_.out / relative;
    std::error_code error;
    // The error code only keeps this call from throwing. A folder that could not be made shows up
    // as a failed save just below, which reports the path.
    fs::create_directories(path.parent_path(), error);
    if (const Result saved = image.save_jpg(path, JPEG_QUALITY); !saved) {
      std::fprintf(stderr, "picturegen: cannot write %s: %s\n", path.c_str(), saved.error.c_str());
      return false;
    }
    std::printf("wrote %s\n", relative.c_str());
    return true;
  }

  // Loads a map on first use and keeps it, so the artworks and menu backgrounds of one city share
  // a single load. The map owns the data through a unique_ptr, so the returned pointer stays valid
  // for the whole run even as other maps are added.
  const MapData* map(std::string_view id) {
    auto& slot = maps_[std::string(id)];
    if (!slot) {
      slot = std::make_unique<MapData>();
      // A load that succeeds but ends up with another map's id counts as a failure too, so a
      // picture can't show the wrong city under the right name.
      if (const Result loaded = slot->load_all(id); !loaded || slot->map_id != id) {
        std::fprintf(stderr, "picturegen: the map %.*s does not load from %s: %s\n",
                     static_cast<int>(id.size()), id.data(), data_dir().c_str(), loaded.error.c_str());
        // Without the reset the next call would find the slot filled and hand out the map that
        // failed to load.
        slot.reset();
        return nullptr;
      }
    }
    return slot.get();
  }

  // Renders at 3840 x 2160 and averages down to the 1920 x 1080 of the screen.
  RgbaImage render(CityShot& shot) {
    return halve(shot.render(renderer_, SCREEN_WIDTH * SUPERSAMPLE, SCREEN_HEIGHT * SUPERSAMPLE));
  }

  // Fires and searchlights about the point looked at, on dry ground, placed by a generator of the shot.
  static void dress(CityShot& shot, const MapData& map, const LoadingShot& spec, glm::dvec2 centre,
                    std::uint64_t seed) {
    // One generator serves all the points of a shot, so the order of its draws is part of the
    // result: an added or removed draw moves everything placed after it.
    Rng rng(seed);
    const auto dry_point = [&]() -> std::optional<glm::vec3> {
      for (int attempt = 0; attempt < 24; ++attempt) {
        const double angle = rng.randf_range(0.0f, 6.2831853f);
        // The square root spreads the points evenly over the disc instead of crowding them at its
        // middle. A draw of 0.25 gives half the spread, and the inner half of the radius does hold
        // a quarter of the area.
        const double reach = spec.spread * std::sqrt(rng.randf());
        const glm::dvec2 at = centre + reach * glm::dvec2(std::cos(angle), std::sin(angle));
        // A point on water uses up one of the 24 attempts. When all of them are wet the caller
        // leaves that fire or light out, so a shot on the shore may show fewer than its spec asks
        // for.
        if (map.is_water(at.x, at.y)) continue;
        return glm::vec3(at.x, map.gy(at.x, at.y), at.y);
      }
      return std::nullopt;
    };
    // Both "night" and "terminal" count as dark and get the sooty smoke and the stronger fire
    // light.
    const bool dark = spec.time != "golden";
    for (int i = 0; i < spec.fires; ++i) {
      // Each column gets its own seed: the fires of shot 2 use 62, 63 and so on, and those of shot
      // 3 start at 93, so no two columns look alike as long as a shot has at most 31 fires.
      if (const auto base = dry_point())
        add_smoke_column(shot.world(), *base, {7.0f, 2.5f}, dark, seed * 31u + i);
    }
    for (int i = 0; i < spec.searchlights; ++i) {
      const auto base = dry_point();
      if (!base) continue;
      const float angle = rng.randf_range(0.0f, 6.2831853f);
      // The lean is the sideways part against 1 upward, so the beams stand about 14 to 31 degrees
      // off the vertical.
      const float lean = rng.randf_range(0.25f, 0.6f);
      add_searchlight(shot.world(), *base, {std::cos(angle) * lean, 1.0f, std::sin(angle) * lean}, 2600.0f,
                      34.0f, glm::vec3(0.13f, 0.145f, 0.17f));
    }
  }

  // The number counts from 1 and serves as the file's number and as the seed of both the dressing
  // and the marks. Moving a row of the shot table therefore changes the places of its fires and
  // contacts as well as its file name.
  bool loading() {
    int number = 0;
    for (const LoadingShot& spec : loading_shots()) {
      ++number;
      const MapData* city = map(spec.city);
      if (!city) return false;
      CityShot shot(*city, spec.time);
      const glm::dvec2 centre = objective_centre(*city, spec.objective);
      shot.place({centre.x, centre.y, spec.dist, spec.yaw, spec.pitch, spec.fov});
      // The dressing adds nodes to the shot's world, so it has to come before the render.
      dress(shot, *city, spec, centre, static_cast<std::uint64_t>(number));
      RgbaImage picture = render(shot);
      // The grade is applied before the marks are drawn, so the marks keep their exact colours and
      // aren't darkened by the vignette. The golden shots get a gamma of 1.6, which takes a
      // mid-tone of 0.5 down to about 0.33.
      grade_picture(picture, 0.85f, 0.45f, spec.time == "golden" ? 1.6f : 1.0f);
      const auto texture = CanvasTexture::from_rgba(picture.width(), picture.height(), picture.bytes());
      const MarkedView view{*city,          shot.camera(), {SCREEN_WIDTH, SCREEN_HEIGHT},
                            spec.objective, spec.time,     static_cast<std::uint64_t>(number)};
      // The marks are drawn at the final size over the halved picture, so their line widths and
      // font sizes are in pixels of the finished artwork.
      const RgbaImage marked = canvas_.draw([&](Canvas& canvas) {
        canvas.draw_texture_rect(texture, {{0.0f, 0.0f}, {SCREEN_WIDTH, SCREEN_HEIGHT}});
        draw_tactical_marks(canvas, view);
      });
      if (!save(marked, loading_picture(number))) return false;
    }
    return true;
  }

  // These backgrounds get no dressing and no marks, and a lighter grade than the loading artworks.
  bool menu() {
    for (const MenuBackground& background : menu_backgrounds()) {
      const MapData* city = map(background.map_id);
      if (!city) return false;
      CityShot shot(*city, background.time);
      shot.place_menu_view();
      RgbaImage picture = render(shot);
      // A gamma below 1 brightens: at 0.8 a mid-tone of 0.5 rises to about 0.57, while 1.4 lowers
      // it to about 0.38.
      grade_picture(picture, 0.5f, 0.3f,
                    background.time == "golden"     ? 1.4f
                    : background.time == "terminal" ? 0.8f
                                                    : 1.0f);
      if (!save(picture, menu_background(background.map_id, background.time))) return false;
    }
    return true;
  }

  // Draws one card per type of the packaged roster, named by the type's id, so two types with the
  // same id would write to the same file.
  bool cards() {
    std::string error;
    const auto roster = read_roster(data_path("data/roster.json"), &error);
    if (!roster) {
      std::fprintf(stderr, "picturegen: the roster does not load: %s\n", error.c_str());
      return false;
    }
    UnitCard card;
    for (const UnitType& type : *roster) {
      if (!save(card.draw(renderer_, type, CARD_WIDTH, CARD_HEIGHT), unit_card(type.id))) return false;
    }
    return true;
  }

  // The lossless counterpart of save(), for the flags, whose hard edges between flat colours would
  // show JPEG artefacts.
  bool save_png(const RgbaImage& image, const std::string& relative) {
    const fs::path path = options_.out / relative;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (const Result saved = image.save_png(path); !saved) {
      std::fprintf(stderr, "picturegen: cannot write %s: %s\n", path.c_str(), saved.error.c_str());
      return false;
    }
    std::printf("wrote %s\n", relative.c_str());
    return true;
  }

  // Each faction's flag (its briefing shows the city's menu background under a caption band).
  bool prematch() {
    const auto font = Font::default_font();
    for (const FactionPicture& picture : faction_pictures()) {
      // The lookup relies on every faction named in MAP_FACTIONS having an entry in FACTIONS; the
      // result of find() is used without a test.
      const Faction& faction = FACTIONS.find(picture.faction_id)->second;
      const RgbaImage flag = canvas_.draw([&](Canvas& canvas) {
        draw_faction_flag(canvas, faction.id, {static_cast<float>(FLAG_WIDTH), static_cast<float>(FLAG_HEIGHT)});
      });
      // The flag is drawn from the origin and covers only the left 960 pixels of the canvas, so
      // the crop cuts away the empty rest.
      if (!save_png(crop(flag, FLAG_WIDTH, FLAG_HEIGHT), faction_flag(faction.id))) return false;

    }
    return true;
  }

  // The ten artworks as written, four to a row with their names, on one screen-sized sheet.
  bool sheet() {
    // With four columns a cell is 480 x 270. Ten artworks need three rows, 810 pixels in all,
    // which leaves 135 above and below them.
    constexpr int COLUMNS = 4;
    constexpr float CELL_W = SCREEN_WIDTH / COLUMNS;
    constexpr float CELL_H = CELL_W * 9.0f / 16.0f;
    constexpr float TOP = (SCREEN_HEIGHT - 3.0f * CELL_H) / 2.0f;
    std::vector<std::shared_ptr<CanvasTexture>> pictures;
    for (int number = 1; number <= LOADING_COUNT; ++number) {
      // The pictures are read back from disk, so the sheet shows the files as saved, JPEG losses
      // included. When `--only` leaves out the loading set, it shows the files that are already in
      // the folder.
      pictures.push_back(CanvasTexture::load_file(options_.out / loading_picture(number)));
    }
    const auto font = Font::default_font();
    const RgbaImage image = canvas_.draw([&](Canvas& canvas) {
      canvas.draw_rect({{0.0f, 0.0f}, {SCREEN_WIDTH, SCREEN_HEIGHT}}, Color::hex("#08090b"));
      canvas.draw_string(font, {24.0f, TOP * 0.62f}, "assets/ui/loading  ·  load_01 .. load_10", 22,
                         Color::hex("#c9a227"));
      for (int i = 0; i < LOADING_COUNT; ++i) {
        // Index 5 falls in column 1 of row 1, at x 480 and y 405.
        const glm::vec2 at{static_cast<float>(i % COLUMNS) * CELL_W,
                           TOP + static_cast<float>(i / COLUMNS) * CELL_H};
        // A picture that could not be loaded leaves its cell dark, but the caption below is still
        // drawn, so a gap can be told by its name.
        if (pictures[static_cast<std::size_t>(i)]) {
          canvas.draw_texture_rect(pictures[static_cast<std::size_t>(i)],
                                   {at + glm::vec2(3.0f), {CELL_W - 6.0f, CELL_H - 6.0f}});
        }
        const LoadingShot& spec = loading_shots()[static_cast<std::size_t>(i)];
        canvas.draw_rect({at + glm::vec2(3.0f, CELL_H - 30.0f), {CELL_W - 6.0f, 27.0f}},
                         {0.0f, 0.0f, 0.0f, 0.65f});
        canvas.draw_string(font, at + glm::vec2(12.0f, CELL_H - 11.0f),
                           fmt::format("load_{:02d}  {} · {}", i + 1, spec.city, spec.time), 15,
                           Color::hex("#e8e6df"));
      }
    });
    if (const Result saved = image.save_png(options_.sheet); !saved) {
      std::fprintf(stderr, "picturegen: cannot write %s: %s\n", options_.sheet.c_str(), saved.error.c_str());
      return false;
    }
    std::printf("wrote %s\n", options_.sheet.c_str());
    return true;
  }

 private:
  // A reference, not a copy: the options must live as long as the run.
  const Options& options_;
  CanvasPass canvas_;
  Renderer renderer_;
  // Loaded maps by id; an entry whose load failed stays behind as a null slot and is tried again
  // on the next request.
  std::map<std::string, std::unique_ptr<MapData>, std::less<>> maps_;
};

// Returns the process's exit code: 0 when all wanted pictures are written, 1 at the first failure,
// which also skips the remaining steps.
int run(const Options& options) {
  std::string error;
  auto context = GlContext::create_offscreen(SCREEN_WIDTH, SCREEN_HEIGHT, &error);
  if (!context) {
    std::fprintf(stderr, "picturegen: no offscreen GL context: %s\n", error.c_str());
    return 1;
  }
  // Declared after the context, so it is destroyed before it and its GL resources are released
  // while the context still exists.
  PictureRun pictures(options, *context);
  using Step = bool (PictureRun::*)();
  // The names must match SETS, since wants() compares them with what `--only` stored.
  const std::pair<std::string_view, Step> steps[] = {
      {"loading", &PictureRun::loading},
      {"menu", &PictureRun::menu},
      {"cards", &PictureRun::cards},
      {"prematch", &PictureRun::prematch}};
  const auto start = std::chrono::steady_clock::now();
  for (const auto& [name, step] : steps) {
    if (!options.wants(name)) continue;
    const auto begun = std::chrono::steady_clock::now();
    if (!(pictures.*step)()) return 1;
    std::printf("%.*s pictures in %.1f s\n", static_cast<int>(name.size()), name.data(),
                seconds_since(begun));
  }
  // The sheet comes last because it reads the artworks that the loading step writes.
  if (!options.sheet.empty() && !pictures.sheet()) return 1;
  std::printf("all in %.1f s\n", seconds_since(start));
  return 0;
}

}  // namespace
}  // namespace quarn::pictures

// Exit code 2 means wrong usage; 1 means that the work itself failed.
int main(int argc, char** argv) {
  const auto options = quarn::pictures::parse(argc, argv);
  if (!options) {
    std::fprintf(
        stderr,
        "usage: picturegen <repository folder> [--only loading|menu|cards|prematch]... [--sheet <file.png>]\n");
    return 2;
  }
  // Created before run() touches any game code, and kept in scope until run() has returned.
  const quarn::TemporaryUserDir user_dir;  // the default settings, never a player's
  if (!user_dir.ok()) {
    std::fprintf(stderr, "picturegen: cannot create a temporary user folder\n");
    return 1;
  }
  return quarn::pictures::run(*options);
}
