/*
 * Runs the menu, the battle set-ups and the HUD by calling their handlers directly, and prints the
 * state each stage leaves behind. One Root and one Game serve the whole run, so the order of the
 * stages matters: the camera and box steps at the end work on the units the tutorial set up. A
 * guard object holds backups of the user's files from before the first change. It restores them
 * explicitly at the end, where a failure can still reach the exit status, and through its
 * destructor when the run stops early.
 */
#include "checks/menu_check.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

#include "checks/check_session.h"
#include "checks/check_text.h"
#include "checks/user_file_backup.h"
#include "hud/hud.h"
#include "menu/menu.h"
#include "platform/render/mesh_instance3d.h"
#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox.h"
#include "shell/root.h"
#include "shell/scene_model_node.h"
#include "sim/deck.h"
#include "sim/game.h"
#include "sim/map_data.h"
#include "sim/settings_file.h"

namespace quarn {

namespace {

// Seconds of game time per tick: 10 ticks are half a second, 600 ticks are the 30 s named in the
// defender line.
constexpr double STEP = 0.05;

// Puts the settings file back, then the decks file, however the run ends.
class KeptUserFiles {
 public:
  // Both backups are taken at construction, so the object has to exist before anything writes to
  // either file.
  KeptUserFiles() : settings_(CheckSession::backup_settings()), decks_(CheckSession::backup_decks()) {}
  KeptUserFiles(const KeptUserFiles&) = delete;
  KeptUserFiles& operator=(const KeptUserFiles&) = delete;
  // Covers the early returns. The result is dropped here, because a destructor has no way to hand
  // it on.
  ~KeptUserFiles() {
    if (!restored_) restore();
  }

  // The flag is set first, so the destructor does not try again even when a restore fails. Both
  // results go into locals before the `&&`; joining the calls directly would skip the decks
  // whenever the settings failed.
  bool restore() {
    restored_ = true;
    const bool settings = settings_.restore();
    const bool decks = decks_.restore();
    return settings && decks;
  }

 private:
  UserFileBackup settings_;
  UserFileBackup decks_;
  bool restored_ = false;
};

const char* phase_text(BattlePhase phase) {
  switch (phase) {
    case BattlePhase::deploy:
      return "deploy";
    case BattlePhase::fight:
      return "fight";
    case BattlePhase::ended:
      return "ended";
  }
  // Only a value outside the enumerators gets here. The text is empty and not null, because fmt
  // throws on a null C string.
  return "";
}

void tick(Game& game, int ticks) {
  for (int i = 0; i < ticks; ++i) game.tick(STEP);
}

// The nodes anywhere below `node` for which `counted` holds.
template <typename Pred>
int count_below(const Node& node, const Pred& counted) {
  // `node` itself is not tested. The walk goes on below a child whether or not that child counted,
  // so nested matches add up.
  int count = 0;
  for (const auto& child : node.children()) {
    if (counted(*child)) ++count;
    count += count_below(*child, counted);
  }
  return count;
}

// The mesh instances below the model of the last unit of `type` in team 0, dead or alive.
int model_meshes_of_last(const Game& game, std::string_view type) {
  // There is no break on a match, so a later unit of the type replaces an earlier one.
  const Unit* last = nullptr;
  for (const Unit& unit : game.units) {
    if (unit.team == 0 && unit.type_id == type) last = &unit;
  }
  // No such unit, a mesh of another class and a model without a node all end as 0 in the printed
  // line.
  const auto* model = last ? dynamic_cast<const SceneModelNode*>(last->mesh.get()) : nullptr;
  const Node* node = model ? model->node() : nullptr;
  if (!node) return 0;
  return count_below(
      *node, [](const Node& below) { return dynamic_cast<const MeshInstance3D*>(&below) != nullptr; });
}

std::size_t veh_cards(const Game& game) {
  return game.player_deck.cards("veh").size();
}

int missing(std::string_view part) {
  fmt::print(stderr, "quarn: MENUTEST needs the {}\n", part);
  return 1;
}

}  // namespace

int run_menutest(Root& root) {
  // Declared before the first menu call, so every return below passes through its destructor.
  KeptUserFiles kept;
  auto* menu = dynamic_cast<Menu*>(root.menu);
  if (!menu || !root.game || !root.map_data) return missing("menu and the battle");
  // This reference is read again after each battle start and after the tutorial start, which holds
  // only while Root keeps the same Game object.
  Game& game = *root.game;
  const RosterView roster{root.map_data->roster, root.map_data->roster_by_id};

  menu->_show_screen("deck");
  fmt::print("MENUTEST deck view rows={}\n",
             menu->deck_list ? menu->deck_list->child_count() : std::size_t{0});
  // Each change is followed by its opposite, so both directions run. The reset comes last, and the
  // points printed further down are counted after it.
  menu->_on_bump("us_inf", 1);
  menu->_on_bump("us_inf", -1);
  menu->_on_ammo_cycle("us_tank");
  menu->_on_rounds("us_tank", 2);
  menu->_on_rounds("us_tank", -2);
  menu->_switch_deck_side("ru");
  menu->_switch_deck_side("us");
  menu->_reset_deck();

  menu->_show_screen("settings");
  menu->_toggle_sound();
  menu->_toggle_sound();
  menu->_show_screen("main");
  fmt::print("MENUTEST settings sound_on={} deck_pts={}\n", bool_text(menu->sound_on),
             whole(deck_points(menu->deck, roster)));

  // Sets the menu's deck afresh, so the edits above do not decide what it holds when the battle
  // starts.
  menu->deck = default_deck("us", roster);
  root.start_battle("us");
  fmt::print("MENUTEST battle started units={} phase={} deck_cards={}\n", game.units.size(),
             phase_text(game.phase), veh_cards(game));
  fmt::print("MENUTEST models tank_meshes={} ifv_meshes={}\n", model_meshes_of_last(game, "us_tank"),
             model_meshes_of_last(game, "us_ifv"));
  game.start_fight();
  tick(game, 10);
  fmt::print("MENUTEST after 10 ticks units={} phase={}\n", game.units.size(), phase_text(game.phase));

  menu->side_choice = "ru";
  root.start_battle("ru");
  fmt::print("MENUTEST defender start team={} units={} deck={}\n", game.player_team, game.units.size(),
             veh_cards(game));
  // Looked up only here: without a HUD the earlier lines are already out when the run stops with
  // status 1.
  auto* hud = dynamic_cast<Hud*>(root.hud);
  if (!hud) return missing("battle HUD");
  hud->_on_deploy_toggle();
  const bool panel_shown = hud->deploy_panel && hud->deploy_panel->visible();
  // Counts only buttons that carry the "fort" mark, so other buttons on the panel stay out of the
  // number. A missing panel prints as not visible with 0 buttons.
  const int fort_buttons =
      hud->deploy_panel
          ? count_below(*hud->deploy_panel,
                        [](const Node& below) {
                          return dynamic_cast<const Button*>(&below) != nullptr && below.has_meta("fort");
                        })
          : 0;
  fmt::print("MENUTEST defender deploy panel visible={} fort_btns={}\n", bool_text(panel_shown),
             fort_buttons);
  if (hud->deploy_panel) hud->deploy_panel->hide();
  const bool deployed = game.deploy_unit("ru_inf") != nullptr;
  fmt::print("MENUTEST defender deploy={} phase={}\n", bool_text(deployed), phase_text(game.phase));
  game.start_fight();
  tick(game, 600);
  // Teams 0 and 2 are added together as the attacking side; team 1 defends.
  fmt::print("MENUTEST defender 30s alive attacker={} defender={} ended={} shots={}\n",
             game.alive_count(0) + game.alive_count(2), game.alive_count(1), bool_text(game.ended),
             game.stat_shots);

  root.start_tutorial();
  fmt::print("MENUTEST tutorial mode={} step={} units={} phase={}\n", bool_text(game.tutorial_mode),
             game.tut_step, game.units.size(), phase_text(game.phase));
  tick(game, 5);
  menu->show();
  menu->_show_screen("codex");
  fmt::print("MENUTEST codex opened screen={} txt_done={}\n", menu->screen(),
             bool_text(read_setting(read_settings(), SETTING_TUTORIAL_DONE)));

  menu->hide();
  hud->show();
  root.menu_active = false;
  const auto note = [&root] {
    return std::array{snapped(root.cam_dist, 1), snapped(root.cam_yaw, 2), snapped(root.cam_pitch, 2)};
  };
  const auto before = note();
  // The even buttons go first, the odd ones after. Three snapshots let one line show how far each
  // value moved and whether it came back.
  for (const int button : {0, 2, 4}) root.cam_apply_btn(button);
  const auto middle = note();
  for (const int button : {1, 3, 5}) root.cam_apply_btn(button);
  const auto after = note();
  fmt::print("MENUTEST cam btns zoom {}->{}->{} yaw {}->{}->{} pitch {}->{}->{}\n", before[0], middle[0],
             after[0], before[1], middle[1], after[1], before[2], middle[2], after[2]);
  fmt::print("MENUTEST campad hit0={} hit5={} miss={}\n", Hud::_campad_hit({39.0f, 28.0f}),
             Hud::_campad_hit({39.0f, 160.0f}), Hud::_campad_hit({2.0f, 2.0f}));

  // The buttons above changed the camera values, so the camera is updated before the box is
  // evaluated.
  root._update_camera();
  root.box_start = {0.0f, 0.0f};
  root.box_end = {1280.0f, 720.0f};
  root.box_active = true;
  root._finish_box_select();
  root.box_active = false;
  int selected = 0;
  for (const Unit& unit : game.units) selected += unit.selected ? 1 : 0;
  fmt::print("MENUTEST box select selected={}\n", selected);

  // Called by hand, although the destructor would do it, so that a failure gives a message and
  // status 1.
  if (!kept.restore()) {
    fmt::print(stderr, "quarn: MENUTEST could not put the settings and decks files back\n");
    return 1;
  }
  return 0;
}

}  // namespace quarn
