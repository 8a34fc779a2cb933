#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/factions.h"
#include "menu/flag_half.h"
#include "platform/ref.h"
#include "platform/task.h"
#include "platform/ui/control.h"

namespace quarn {

class Button;
class CanvasShaderMaterial;
class ColorRect;
class Label;
class MapData;
class Menu;
class MenuSound;
class TextureRect;
class Tween;
class VBox;

// The pre-match screen between the menu and a battle against the computer: the faction step (the
// map's two factions as two flag halves), the briefing step and the preparation step (the deck
// presets of the chosen faction's deck side). It covers the menu and lives as long as the menu.
class PrematchScreen : public Control {
 public:
  PrematchScreen();
  ~PrematchScreen() override;

  // ---- References, set by the menu.
  Menu* menu_node = nullptr;
  const MapData* map_data = nullptr;
  MenuSound* audio = nullptr;

  // ---- State.
  MapFactions FACTIONS;
  std::string phase = "faction";
  std::string selected_side;
  std::string confirmed_side;
  int preset_idx = 0;
  double _tv_time = 0.0;

  void open();
  bool handle_back();
  void close();

  void process(double delta) override;

  // ---- The steps' controls read by tests.
  struct Half {
    FlagHalf* area = nullptr;
    TextureRect* flag = nullptr;
    std::shared_ptr<CanvasShaderMaterial> material;
    Ref<Tween> animation;
    std::array<ColorRect*, 4> frame{};
    Label* state = nullptr;
    VBox* text_block = nullptr;
  };
  Half& half(const std::string& slot) { return slot == "ru" ? ru_half_ : us_half_; }
  Button* confirm_btn = nullptr;
  Label* hint_label = nullptr;
  std::array<Button*, 3> preset_cards{};
  // The preparation step's note, or the failure to store the chosen preset in red.
  Label* prep_note = nullptr;

  void _select_side(const std::string& slot);
  void _confirm_side();
  void _show_news();
  void _show_prep();
  void _back_to_faction();
  void _press_card(int idx);
  void _open_rename();
  void _enter_battle();
  void _mark_cards();

 private:
  void _build_backdrop();
  void _build_faction_step();
  void _build_half(Half& half, const Faction& faction, bool left);
  void _build_top_bar();
  void _build_bottom_bar();
  void _show_faction_step();
  void _animate_flag(Half& half, bool selected);
  void _show_layer(Control* layer);
  void _add_preset_card(Control& row, int idx);
  void _add_news_band(Control& picture, const Faction& faction);
  std::string _map_name() const;
  const Faction& _confirmed() const { return FACTIONS.at(confirmed_side); }
  void _snd(std::string_view name, double volume);
  std::unique_ptr<Label> _mk_label(std::string text, int font_size, Color color, HAlign align = HAlign::left) const;
  std::unique_ptr<Button> _mk_button(std::string text, glm::vec2 size, int font_size, std::function<void()> action);
  std::unique_ptr<Button> _primary_btn(std::string text, glm::vec2 size, int font_size, std::function<void()> action);
  void _clear(Control& layer);
  // Each step's entrance runs one frame later, only if that same step still shows.
  void _enter_next_frame(std::function<void()> entrance);
  Task _entrance_task(std::string step, int entry, std::function<void()> entrance);

  Half us_half_;
  Half ru_half_;
  Control* faction_layer_ = nullptr;
  Control* news_layer_ = nullptr;
  Control* prep_layer_ = nullptr;
  Control* top_bar_ = nullptr;
  std::vector<Control*> top_texts_;
  bool built_ = false;
  // Counts step entries: an entrance asked for one frame later plays only for the newest.
  int entries_ = 0;
  std::vector<std::unique_ptr<Node>> detached_;
};

}  // namespace quarn
