// The HUD object: its references, the shell's seam, sounds and notices.

#include "hud/hud.h"

#include "core/files.h"
#include "hud/shell_hud_root.h"
#include "platform/text/font.h"
#include "platform/ui/label.h"
#include "shell/sound_node.h"
#include "sim/battle_services.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// Every button of the subtree, in tree order.
void for_each_button(Node& node, const std::function<void(Button&)>& visit) {
  for (const auto& child : node.children()) {
    if (auto* button = dynamic_cast<Button*>(child.get())) visit(*button);
    for_each_button(*child, visit);
  }
}

}  // namespace

Hud::Hud() : data_root(data_dir()), font(Font::default_font()) {
  set_anchors_preset(AnchorPreset::full_rect);
  // The HUD covers the screen but lets the pointer through to the battlefield between its widgets.
  set_mouse_filter(MouseFilter::Ignore);
}

Hud::~Hud() = default;

void Hud::set_context(const HudContext& context) {
  game = context.game;
  orders = context.orders;
  camera = context.camera;
  map_data = context.map_data;
  audio = context.audio;
  own_root_ = context.main_node ? std::make_unique<ShellHudRoot>(*context.main_node) : nullptr;
  main_node = own_root_.get();
  _apply_references();
}

void Hud::ready() {
  _build_ui();
  _wire_panel_motion();
  _apply_references();
}

void Hud::set_end_detail(std::string_view text) {
  if (end_detail) end_detail->set_text(std::string(text));
}

void Hud::retitle_buttons(std::string_view from, std::string_view to) {
  for_each_button(*this, [&](Button& button) {
    if (button.text() == from) button.set_text(std::string(to));
  });
}

void Hud::_snd(std::string_view name, double volume) {
  if (audio) audio->play(name, volume, false, 0.0, 0.0, 1500.0);
}

void Hud::_flash(std::string_view text) {
  notice_text = std::string(text);
  notice_t = NOTICE_S;
}

}  // namespace quarn
