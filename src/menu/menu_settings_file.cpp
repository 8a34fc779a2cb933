// The menu's copies of its settings: loaded once when the menu starts, saved whole at every change by
// read-modify-write, and applied to the sound object and the root.

#include "menu/menu.h"
#include "menu/menu_root.h"
#include "menu/menu_sound.h"
#include "sim/settings_file.h"

namespace quarn {

void Menu::_load_settings() {
  const Json settings = read_settings();
  sound_on = read_setting(settings, SETTING_SOUND);
  share_on = read_setting(settings, SETTING_SHARE_CTRL);
  ai_diff = read_setting(settings, SETTING_AI_DIFF);
  manhattan_time = read_map_time(settings, map_id);
  art_fx = read_setting(settings, SETTING_ART_FX);
  color_preset = read_setting(settings, SETTING_COLOR_PRESET);
  shake_on = read_setting(settings, SETTING_CAMERA_SHAKE);
}

void Menu::_save_settings() {
  Json settings = read_settings();
  settings[SETTING_SOUND.key] = sound_on;
  settings[SETTING_SHARE_CTRL.key] = share_on;
  settings[SETTING_AI_DIFF.key] = ai_diff;
  put_map_time(settings, map_id, manhattan_time);
  settings[SETTING_ART_FX.key] = art_fx;
  settings[SETTING_COLOR_PRESET.key] = color_preset;
  settings[SETTING_CAMERA_SHAKE.key] = shake_on;
  write_settings(settings);
}

void Menu::_apply_settings() {
  if (audio) audio->set_enabled(sound_on);
  if (main_node) main_node->set_shake_enabled(shake_on);
}

}  // namespace quarn
