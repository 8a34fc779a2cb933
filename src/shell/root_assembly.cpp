// The assembly of the scene: world, post-processing, battle state, camera, effects, UI layer with HUD
// and menu, and the menu state; at once (restart, return to menu, hosted runs) or spread over the boot
// loading's frames.

#include <fmt/format.h>

#include <algorithm>

#include "arms/arms_factory.h"
#include "platform/os.h"
#include "platform/render/camera3d.h"
#include "platform/render/material.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "shell/root.h"
#include "shell/sound_node.h"
#include "sim/cover.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

bool Root::_take_map(MapLoad loaded) {
  if (!loaded.status) {
    fmt::print(stderr, "quarn: {}\n", loaded.status.error);
    tree()->quit(1);
    return false;
  }
  map_data = std::move(loaded.map);
  cover = std::move(loaded.cover);
  ground_top_ = ground_top_of(map_data.get());
  return true;
}

bool Root::_assemble_for_simtest() {
  if (!_take_map(_create_map_and_cover(map_choice))) return false;
  _assemble_world(false);
  _install_post_fx(world->style_keys());
  _assemble_battle();
  return true;
}

bool Root::_direct_assembly() {
  if (!_assemble_for_simtest()) return false;
  _assemble_presentation();
  _assemble_ui();
  _enter_menu_state();
  return true;
}

// Step 1: the world, deferred in the boot flow so that the root builds it step by step.
void Root::_assemble_world(bool deferred) {
  std::unique_ptr<ShellWorld> made = parts_.make_world();
  made->map_data = map_data.get();
  made->defer_build = deferred;
  world = add_child(std::move(made));
}

// Step 3: the battle state with its map, grids, world, arms and models; the root is its main node.
void Root::_assemble_battle() {
  game = std::make_unique<Game>();
  game->map_data = map_data.get();
  game->cover = cover.get();
  game->world_node = world;
  game->arms_factory = arms_.get();
  game->unit_models = unit_models_.get();
  game->main_node = this;
  orders = game.get();
}

// Steps 5 to 8: quitting, sound, camera and effects.
void Root::_assemble_presentation() {
  // The window's close request comes to the root, which quits (see close_request).
  tree()->set_auto_accept_quit(false);
  set_keep_screen_on(true);
  if (parts_.mixer) {
    audio = add_child(std::make_unique<SoundNode>(*parts_.mixer));
    game->audio = audio;
  }
  _init_audio_state();
  auto made = std::make_unique<Camera3D>("Camera");
  made->fov = 45.0f;
  made->near = 1.0f;
  made->far = 40000.0f;
  made->current = true;
  camera = add_child(std::move(made));
  _setup_vfx();
}

// Step 9: the UI layer with the HUD (hidden) and the menu.
void Root::_assemble_ui() {
  ui_layer = add_child(std::make_unique<CanvasLayer>(1, "UiLayer"));
  ui_layer->set_reference_height(CanvasLayer::kReferenceHeight);
  if (parts_.make_hud) {
    hud = ui_layer->add_child(parts_.make_hud());
    hud->set_context({game.get(), game.get(), camera, map_data.get(), this, audio});
    hud->hide();
  }
  if (parts_.make_menu) {
    menu = ui_layer->add_child(parts_.make_menu());
    menu->set_context({map_data.get(), this, audio});
  }
}

// Step 10.
void Root::_enter_menu_state() {
  menu_active = true;
  _set_menu_camera();
  _apply_menu_render_state();
}

// After the boot flow and the direct assembly, at the end of the frame.
void Root::_next_action() {
  if (net && net->auto_reopen_online && net->logged_in) net->auto_reopen_online = false;
}

// Until the menu exists its state leads straight into a battle as the attacker.
void Root::_start_menu_stand_in() {
  if (!menu && menu_active && game) start_battle("us");
}

void Root::_install_post_fx(const ShellWorldStyle& style) {
  if (post_mat) return;
  post_mat = Material::make_shader("post_fx");
  screen_.post_material = post_mat;
  _apply_post_fx(style);
}

void Root::_apply_post_fx(const ShellWorldStyle& style) {
  if (!post_mat) return;
  post_mat->set_uniform("u_strength", static_cast<float>(style.post_strength));
  post_mat->set_uniform("u_contrast", static_cast<float>(style.post_contrast));
  post_mat->set_uniform("u_saturation", static_cast<float>(style.post_saturation));
  post_mat->set_uniform("u_vignette", static_cast<float>(style.post_vignette));
  post_mat->set_uniform("u_grain", static_cast<float>(style.post_grain));
  post_mat->set_uniform("u_shadow_tint", style.post_shadow);
  post_mat->set_uniform("u_highlight_tint", style.post_highlight);
  screen_.post_visible = style.post_strength > 0.001 || style.post_vignette > 0.001;
  screen_.render_scale = static_cast<float>(std::clamp(style.fx_scale, 0.5, 1.0));
}

void Root::_init_audio_state() {
  if (!audio) return;
  if (world) {
    const std::string preset = world->style_keys().time_preset;
    audio->update_ambience(map_choice, preset == "default" ? "golden" : preset);
  }
  audio->set_music_intensity(0.0);
}

void Root::_apply_menu_render_state() {
  if (world) world->set_visible(!menu_active);
  if (vfx) {
    vfx->set_visible(!menu_active);
    vfx->set_process(!menu_active);
  }
}

void Root::_setup_vfx() {
  if (vfx) {
    vfx->queue_free();
    vfx = nullptr;
  }
  if (game) game->vfx = nullptr;
  if (!parts_.make_effects) return;
  vfx = add_child(parts_.make_effects());
  vfx->setup(*game, world, *this);
  game->vfx = vfx;
}

void Root::_ensure_net() {
  Node* top = tree()->root();
  if (auto* found = dynamic_cast<ShellNet*>(top->find_child("Net"))) {
    net = found;
    return;
  }
  if (!parts_.make_net) return;
  net = top->add_child(parts_.make_net());
  tree()->keep_on_reload("Net");
}

}  // namespace quarn
