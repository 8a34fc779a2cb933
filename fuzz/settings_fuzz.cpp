// The settings file holding anything: every key reads as a valid value or its default, and a write of
// one key keeps every other key as it was.
#include <cmath>

#include "core/files.h"
#include "fuzz_check.h"
#include "scratch_dir.h"
#include "sim/settings_file.h"

namespace quarn {
namespace {

using fuzzing::check;

void check_reads(const Json& settings) {
  // Either bool is a valid answer, so these reads are made only to see that they return.
  for (const BoolSetting& key : {SETTING_MAP_SELECTED, SETTING_CAMERA_SHAKE, SETTING_SOUND, SETTING_SHARE_CTRL,
                                 SETTING_TUTORIAL_DONE, SETTING_OPEN_DEPLOY_AFTER_MAP}) {
    (void)read_setting(settings, key);
  }
  for (const ChoiceSetting& key : {SETTING_MAP_ID, SETTING_AI_DIFF, SETTING_ART_FX, SETTING_COLOR_PRESET}) {
    check(key.accepts(read_setting(settings, key)), "a choice outside its values");
  }
  for (const VolumeSetting& key : {SETTING_VOL_MASTER, SETTING_VOL_MUSIC, SETTING_VOL_SFX, SETTING_VOL_AMBIENCE}) {
    // A NaN fails both comparisons, so it is caught here as well.
    const double volume = read_setting(settings, key);
    check(volume >= 0.0 && volume <= 1.0, "a volume outside 0 to 1");
  }
  for (const std::string_view map_id : MAP_ID_VALUES) {
    const std::string time = read_map_time(settings, map_id);
    check(std::find(TIME_PRESET_VALUES.begin(), TIME_PRESET_VALUES.end(), time) != TIME_PRESET_VALUES.end(),
          "a time of day outside its presets");
  }
}

}  // namespace
}  // namespace quarn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarn;
  // Must come before the first use of settings_file_path, or the input would be written to the
  // user's own settings.
  fuzzing::use_scratch_user_dir();
  check(write_file_atomic(settings_file_path(), fuzzing::text_of(data, size)).ok, "writing the input");
  const Json before = read_settings();
  check(before.is_object(), "settings that are not an object");
  check_reads(before);

  Json patch = Json::object();
  // 0.25 is exact in binary, so the comparison below is not upset by rounding on the way through
  // the file.
  put_setting(patch, SETTING_VOL_MUSIC, 0.25);
  check(merge_settings(patch), "the merged write failed");
  // Built from what was read and not from the raw input, since input that is no object still has
  // to read as one. The assignment replaces the music volume or adds it if absent.
  Json expected = before;
  expected[SETTING_VOL_MUSIC.key] = 0.25;
  check(read_settings() == expected, "a key changed by a write of another");
  return 0;
}
