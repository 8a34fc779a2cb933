// The world style as a pure function of map id, the map's style block and the settings object.

#include "world/world_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "sim/settings_file.h"
#include "world/string_hash.h"

namespace quarn {
namespace {

// Composes world styles from a map id, a style block and a settings object, and checks which layer
// wins for each key. One sweep goes through every combination of map, time, colour preset and art
// level and derives the expected values from the preset tables and a neutral composition. The
// other tests pin single values and rules: precedence of settings keys, fallbacks for bad input,
// keys a city keeps, and the derived reflection colour. Nothing here needs a world or a renderer.
constexpr std::string_view MAPS[] = {"manhattan", "tokyo", "sanfrancisco", "legacy"};

// The time goes under a key that depends on the map, while colour preset and art level use keys
// shared by all maps.
Json settings_of(std::string_view map_id, std::string_view time, std::string_view color,
                 std::string_view art) {
  Json settings = Json::object();
  settings[map_time_key(map_id)] = std::string(time);
  settings["color_preset"] = std::string(color);
  settings["art_fx"] = std::string(art);
  return settings;
}

// The defaults are the neutral choice: "film" at "full" is the base the sweep measures the other
// presets against, so a test names just what it varies.
WorldStyle compose(std::string_view map_id, std::string_view time = "golden", std::string_view color = "film",
                   std::string_view art = "full", const Json& meta = Json::object()) {
  return compose_world_style(map_id, meta, settings_of(map_id, time, color, art));
}

void expect_color_near(const WorldStyle& style, std::string_view key, glm::dvec3 expected, double tolerance) {
  const StyleValue* value = style.find(key);
  // Checks presence and type first, because std::get on another alternative would throw. The
  // assert leaves only this helper, so the calling test goes on.
  ASSERT_TRUE(value && std::holds_alternative<glm::dvec3>(*value)) << key;
  const glm::dvec3 got = std::get<glm::dvec3>(*value);
  EXPECT_NEAR(got.r, expected.r, tolerance) << key;
  EXPECT_NEAR(got.g, expected.g, tolerance) << key;
  EXPECT_NEAR(got.b, expected.b, tolerance) << key;
}

// Every map, time, colour preset and art level against the same composition with the neutral
// "film" preset at "full", which carries the layers the colour preset and art level work on.
TEST(WorldStyleTest, EveryCombinationLayersColourPresetAndArtLevelOverTheTimeOfDay) {
  for (const std::string_view map_id : MAPS) {
    const bool time_map = map_id != "legacy";
    for (const std::string_view time : TIME_PRESET_VALUES) {
      // Composed once per map and time, since colour preset and art level work on top of the time
      // of day.
      const WorldStyle base = compose(map_id, time);
      for (const std::string_view color : COLOR_PRESET_VALUES) {
        for (const std::string_view art : ART_FX_VALUES) {
          SCOPED_TRACE(std::string(map_id) + " " + std::string(time) + " " + std::string(color) + " " +
                       std::string(art));
          const WorldStyle style = compose(map_id, time, color, art);
          const StyleRow& row = COLOR_PRESETS.at(std::string(color));
          const ArtFxLevel& level = ART_FX_LEVELS.at(std::string(art));
          EXPECT_EQ(style.text("map_id"), map_id);
          // The legacy map has no time of day and reports "default" whatever time was asked for.
          EXPECT_EQ(style.text("time_preset"), time_map ? time : "default");
          EXPECT_EQ(style.text("color_preset"), color);
          EXPECT_EQ(style.text("art_fx"), art);
          const auto hdri = HDRI_SKY.find(city_preset_key(map_id, time));
          // The fallback "absent" tells a missing key from an empty one: without a sky image the
          // key must still exist and hold an empty text.
          EXPECT_EQ(style.text("hdri", "absent"), hdri == HDRI_SKY.end() ? "" : hdri->second);
          // A fallback of -1 lets a missing key fail here instead of passing for a level value of
          // 0.
          EXPECT_EQ(style.number("fx_quality", -1), level.fx_quality);
          EXPECT_EQ(style.number("fx_refl", -1), level.fx_refl);
          EXPECT_EQ(style.number("fx_road_detail", -1), level.fx_road_detail);
          // Terminal forces fx_glow to 1.0, even where the art level would turn it off.
          EXPECT_EQ(style.number("fx_shadow", -1), level.fx_shadow);
          EXPECT_EQ(style.number("fx_glow", -1),
                    style.text("time_preset") == "terminal" ? 1.0 : level.fx_glow);
          EXPECT_EQ(style.number("fx_scale", -1), level.fx_scale);

          // A colour preset without a factor for a key leaves that key unchanged, hence 1.0.
          const auto factor = [&](const char* key) {
            const auto found = row.find(key);
            return found == row.end() ? 1.0 : std::get<double>(found->second);
          };
          EXPECT_DOUBLE_EQ(style.number("contrast"), base.number("contrast") * factor("contrast_mul"));
          // saturation_set replaces the value, whereas saturation_mul scales it; a row with the
          // former ends at 0 whatever the time of day gave.
          const bool noir = row.contains("saturation_set");
          EXPECT_DOUBLE_EQ(style.number("saturation"),
                           noir ? 0.0 : base.number("saturation") * factor("saturation_mul"));

          // Either cause alone zeroes strength, vignette and grain: an art level with lite
          // grading, or a colour preset that disables the post pass.
          const bool cut = level.lite_grading || row.contains("post_disable");
          for (const char* key : {"post_strength", "post_vignette", "post_grain"}) {
            const double expected = row.contains(key) ? std::get<double>(row.at(key)) : base.number(key);
            EXPECT_DOUBLE_EQ(style.number(key, -1), cut ? 0.0 : expected) << key;
          }
          for (const char* key : {"post_contrast", "post_saturation"}) {
            // Post contrast and saturation go to their neutral 1.0 under lite grading only. A
            // preset with post_disable keeps its values here.
            const double expected = row.contains(key) ? std::get<double>(row.at(key)) : base.number(key);
            EXPECT_DOUBLE_EQ(style.number(key, -1), level.lite_grading ? 1.0 : expected) << key;
          }
          for (const char* key : {"post_shadow", "post_highlight"}) {
            // The two tints come from the colour preset if it has them, else from the time of day;
            // the art level does not touch them.
            EXPECT_EQ(*style.find(key), row.contains(key) ? row.at(key) : *base.find(key)) << key;
          }
          // The neon lights are kept whole or dropped to 0, while neon_pool and glow are scaled: a
          // neon_pool of 1.8 times 0.85 gives 1.53.
          EXPECT_DOUBLE_EQ(style.number("neon_lights", -1),
                           level.keeps_neon ? base.number("neon_lights") : 0.0);
          EXPECT_DOUBLE_EQ(style.number("neon_pool", -1), base.number("neon_pool") * level.neon_pool_mul);
          EXPECT_DOUBLE_EQ(style.number("glow", -1), base.number("glow") * (level.lite_grading ? 0.6 : 1.0));

          const glm::dvec3 horizon = std::get<glm::dvec3>(*style.find("sky_horizon"));
          const glm::dvec3 zenith = std::get<glm::dvec3>(*style.find("sky_zenith"));
          // Starts 55 percent of the way from horizon to zenith. Above a night value of 0.01 it
          // then moves toward a warm light by 0.45 * night, so night = 1 mixes in 45 percent. The
          // result is computed from the final sky colours, after the other layers.
          glm::dvec3 reflect = horizon + (zenith - horizon) * 0.55;
          const double night = style.number("night", -1);
          if (night > 0.01) reflect += (glm::dvec3(0.72, 0.36, 0.22) - reflect) * (0.45 * night);
          expect_color_near(style, "reflect_col", reflect, 1e-6);
        }
      }
    }
  }
}

TEST(WorldStyleTest, TheLegacyMapShowsTheManhattanRowWithoutATimeOfDay) {
  const Json meta = {{"fog_density", 0.0002}, {"skirt", {0.1, 0.2, 0.3}}};
  Json settings = settings_of("legacy", "night", "film", "full");
  // Both manhattan time keys ask for night as well; although legacy borrows the manhattan row, it
  // must not take up that city's time.
  settings["map_time_manhattan"] = "night";
  settings["manhattan_time"] = "night";
  const WorldStyle style = compose_world_style("legacy", meta, settings);
  EXPECT_EQ(style.text("time_preset"), "default");
  EXPECT_EQ(style.text("hdri", "absent"), "");
  // With no time preset applied, these keys keep the values of the base layer.
  EXPECT_EQ(style.number("night", -1), 0.0);
  EXPECT_EQ(style.number("wetness", -1), 0.0);
  EXPECT_EQ(style.number("neon_emissive", -1), 1.2);
  EXPECT_EQ(style.number("sky_energy", -1), 1.0);
  EXPECT_EQ(style.number("fog_density"), 0.0002);
  expect_color_near(style, "skirt", {0.1, 0.2, 0.3}, 1e-9);
  // Every other key of the manhattan row must come through unchanged. The two skipped here were
  // replaced by the map's own style block.
  for (const auto& [key, value] : CITY_STYLES.at("manhattan")) {
    if (key == "fog_density" || key == "skirt") continue;
    EXPECT_EQ(*style.find(key), value) << key;
  }
  // Another map id that is not a city also takes the manhattan row.
  EXPECT_EQ(compose("harbour").number("sun_energy"), 1.42);
}

TEST(WorldStyleTest, TheTimeOfDayComesFromTheMapsOwnKeyThenTheOlderManhattanKey) {
  Json settings = {{"manhattan_time", "night"}};
  EXPECT_EQ(compose_world_style("manhattan", Json::object(), settings).text("time_preset"), "night");
  // Both keys are now present and disagree, which shows that the map's own key wins over the older
  // one.
  settings["map_time_manhattan"] = "golden";
  EXPECT_EQ(compose_world_style("manhattan", Json::object(), settings).text("time_preset"), "golden");
  // The older key speaks for manhattan only.
  EXPECT_EQ(compose_world_style("tokyo", Json::object(), {{"manhattan_time", "night"}}).text("time_preset"),
            "golden");
  // An override wins over the settings.
  EXPECT_EQ(compose_world_style("manhattan", Json::object(), settings, "terminal").text("time_preset"),
            "terminal");
}

TEST(WorldStyleTest, ValuesOutsideTheirSetsReadAsTheDefaults) {
  // Covers an unknown time, an unknown colour preset and an art level of the wrong type. Each
  // falls back on its own, to golden, film and balanced.
  const Json settings = {{"map_time_tokyo", "dawn"}, {"color_preset", "sepia"}, {"art_fx", 3}};
  const WorldStyle style = compose_world_style("tokyo", Json::object(), settings);
  EXPECT_EQ(style.text("time_preset"), "golden");
  EXPECT_EQ(style.text("color_preset"), "film");
  EXPECT_EQ(style.text("art_fx"), "balanced");
  // An unknown override does not stick either. The settings hold no usable time here, so the
  // result is again golden.
  EXPECT_EQ(compose_world_style("tokyo", Json::object(), settings, "noon").text("time_preset"), "golden");
  // Settings that are not an object at all give the same.
  const WorldStyle from_garbage = compose_world_style("tokyo", Json::object(), Json("not settings"));
  EXPECT_EQ(from_garbage.text("time_preset"), "golden");
  EXPECT_EQ(from_garbage.text("color_preset"), "film");
  EXPECT_EQ(from_garbage.text("art_fx"), "balanced");
}

TEST(WorldStyleTest, TerminalLooksTheSameInEveryCityButForTheCitysOwnKeys) {
  const WorldStyle tokyo = compose("tokyo", "terminal");
  const WorldStyle manhattan = compose("manhattan", "terminal");
  // Keys that may differ between cities even under terminal. A new per-city key has to be added
  // here, or the comparison below fails.
  const std::set<std::string> own = {"map_id",           "skirt",      "skirt_y", "sidewalk",
                                     "water_tower_prob", "tree_colors"};
  std::set<std::string> keys;
  // Collects the keys of both styles, so a key that just one city carries is caught too.
  for (const auto& [key, value] : tokyo.values()) keys.insert(key);
  for (const auto& [key, value] : manhattan.values()) keys.insert(key);
  for (const std::string& key : keys) {
    if (own.contains(key)) {
      continue;
    }
    // Must come before the comparison, which dereferences both find() results.
    ASSERT_TRUE(tokyo.has(key) && manhattan.has(key)) << key;
    EXPECT_EQ(*tokyo.find(key), *manhattan.find(key)) << key;
  }
  EXPECT_EQ(tokyo.number("skirt_y"), -8.0);
  EXPECT_EQ(manhattan.number("skirt_y"), -1.5);
}

TEST(WorldStyleTest, CityPresetRowsReplaceOnlyTheirOwnKeys) {
  // The tokyo golden style has to show all of these values together, so a row that replaced the
  // whole style instead of its own keys would lose some.
  const WorldStyle golden = compose("tokyo", "golden");
  EXPECT_EQ(golden.number("cloud_scale"), 1.45);
  EXPECT_EQ(golden.number("cloud_contrast"), 1.08);
  EXPECT_EQ(golden.number("night"), 0.35);
  EXPECT_EQ(golden.number("sun_energy"), 1.35);
  // The preset replaces the city row except for the city's own ground keys.
  EXPECT_EQ(compose("sanfrancisco", "night").number("water_tower_prob"), 0.16);
  EXPECT_EQ(compose("sanfrancisco", "night").number("bld_brightness"), 0.95);
}

TEST(WorldStyleTest, ColourPresetsWorkOnTheTimeOfDaysGrade) {
  for (const std::string_view time : TIME_PRESET_VALUES) {
    // Noir sets saturation instead of scaling it, so the time of day makes no difference.
    EXPECT_EQ(compose("manhattan", time, "noir").number("saturation", -1), 0.0) << time;
  }
  const WorldStyle cool = compose("manhattan", "golden", "cool");
  // The preset multiplies the golden grade: 1.18 * 1.04 = 1.2272 for contrast and 1.12 * 0.9 =
  // 1.008 for saturation.
  EXPECT_DOUBLE_EQ(cool.number("contrast"), 1.18 * 1.04);
  EXPECT_DOUBLE_EQ(cool.number("saturation"), 1.12 * 0.9);
  // This preset zeroes strength, vignette and grain, yet the post contrast, saturation and tints
  // of the night grade stay in the style.
  const WorldStyle original = compose("manhattan", "night", "original", "full");
  for (const char* key : {"post_strength", "post_vignette", "post_grain"})
    EXPECT_EQ(original.number(key, -1), 0.0);
  EXPECT_EQ(original.number("post_contrast"), 1.06);
  EXPECT_EQ(original.number("post_saturation"), 1.04);
  expect_color_near(original, "post_shadow", {0.88, 0.94, 1.1}, 1e-9);
  expect_color_near(original, "post_highlight", {1.06, 1.0, 0.94}, 1e-9);
}

TEST(WorldStyleTest, TheLiteLevelUnderTerminalKeepsBloomOnAndTheNeonOff) {
  const WorldStyle style = compose("manhattan", "terminal", "film", "lite");
  EXPECT_EQ(style.number("fx_glow"), 1.0);
  // Bloom stays on but weaker, at 1.35 * 0.6 = 0.81.
  EXPECT_DOUBLE_EQ(style.number("glow"), 1.35 * 0.6);
  EXPECT_EQ(style.number("neon_lights", -1), 0.0);
  EXPECT_DOUBLE_EQ(compose("tokyo", "night", "film", "balanced").number("neon_pool"), 1.8 * 0.85);
}

TEST(WorldStyleTest, TheReflectionColourLeansTowardTheZenithAndAtNightTowardTheCitysLight) {
  // The tolerance is half a unit in the fourth decimal place. The night check needs slightly more,
  // since 0.1348 - 0.13475 is already 5e-5.
  expect_color_near(compose("manhattan", "golden"), "reflect_col", {0.472, 0.376, 0.411}, 5e-5);
  // To four places: 0.13475 rounds up.
  expect_color_near(compose("manhattan", "night"), "reflect_col", {0.3448, 0.1847, 0.1348}, 5.0001e-5);
}

TEST(WorldStyleTest, TheMapsStyleBlockReplacesAnyKeyAndSkipsWhatIsNoStyleValue) {
  // Three numbers are read as a colour and other lengths as a plain list. The sky_zenith entry has
  // a text among its numbers, so it is dropped as a whole and the city row's colour remains.
  const Json meta = {{"sun_energy", 9.5}, {"hdri", "assets/hdri/own.hdr"}, {"tree_colors", {1, 1, 1, 1}},
                     {"made_up", "text"}, {"sky_zenith", {0.1, "x", 0.3}}, {"broken", Json::object()}};
  // Uses legacy because no time preset is laid over the block there, so its values reach the
  // result.
  const WorldStyle style = compose("legacy", "golden", "film", "full", meta);
  EXPECT_EQ(style.number("sun_energy"), 9.5);
  EXPECT_EQ(style.text("hdri"), "assets/hdri/own.hdr");
  EXPECT_EQ(std::get<std::vector<double>>(*style.find("tree_colors")), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(style.text("made_up"), "text");
  expect_color_near(style, "sky_zenith", {0.075, 0.19, 0.45}, 1e-9);
  EXPECT_FALSE(style.has("broken"));
  // On a city map the time preset comes later and wins over the block.
  EXPECT_EQ(compose("manhattan", "golden", "film", "full", meta).number("sun_energy"), 2.45);
}

TEST(WorldStyleTest, TheGeneratorSeedsComeFromAFixedStringHash) {
  // Fixed constants pin the hash to the same result on every platform, which std::hash does not
  // promise. A change here would change every generator seeded from it. For "a" the value is that
  // of 32-bit FNV-1a.
  EXPECT_EQ(string_hash32(""), 2166136261u);
  EXPECT_EQ(string_hash32("a"), 0xe40c292cu);
  EXPECT_EQ(string_hash32("manhattan"), 0x42c06b33u);
}

TEST(WorldStyleTest, ColoursDecodeFromSrgb) {
  const glm::vec3 linear = srgb_to_linear({0.0f, 0.5f, 1.0f});
  // The ends of the range map to themselves. The middle follows the sRGB curve, ((0.5 + 0.055) /
  // 1.055) ^ 2.4 = 0.2140; a plain power of 2.2 would give about 0.2176 and fail.
  EXPECT_FLOAT_EQ(linear.r, 0.0f);
  EXPECT_NEAR(linear.g, 0.2140, 1e-4);
  EXPECT_FLOAT_EQ(linear.b, 1.0f);
}

}  // namespace
}  // namespace quarn
