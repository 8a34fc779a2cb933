// The deck editor: one side's three presets edited card by card, every change saved into the decks
// file at once. It changes which preset is edited, never which one is the side's active preset.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "core/utf8.h"
#include "menu/menu.h"
#include "menu/menu_layout.h"
#include "platform/tree.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"
#include "shell/boot_palette.h"
#include "shell/ui_motion.h"
#include "sim/deck_presets.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// The "±2" in the text has to agree with the steps that `_add_deck_row` hands to `_on_rounds`.
constexpr std::string_view DECK_NOTE =
    "带得越多弹药殉爆风险越大（0.18 × 发数 / 60）；打光就哑火。点弹种按钮切换弹种，±2 调发数。";
// Longest preset name the bar shows whole; longer ones show their first BAR_NAME_CUT characters and "…".
constexpr std::size_t BAR_NAME_MAX = 8;
constexpr std::size_t BAR_NAME_CUT = 7;
const Color BAR_CHOSEN_BG{0.1f, 0.09f, 0.05f, 0.95f};
const Color BAR_IDLE_BG{0.08f, 0.09f, 0.1f, 0.92f};

// Lengths count characters, not bytes, so a name of eight Chinese characters is shown whole
// although it takes 24 bytes in UTF-8. A name of nine becomes seven characters and the ellipsis,
// which is again eight.
std::string bar_name(const std::string& name) {
  return utf8_length(name) > BAR_NAME_MAX ? utf8_cut(name, BAR_NAME_CUT) + "…" : name;
}

// Static, so that the roster view made from it still has a map behind it after the call returns.
const MapData& no_map() {
  static const MapData empty;
  return empty;
}

}  // namespace

// Made afresh at each call, so it follows a change of `map_data`.
RosterView Menu::_roster() const {
  const MapData& map = map_data ? *map_data : no_map();
  return {map.roster, map.roster_by_id};
}

// Expects `deck_side` to be set already. The frame is opened without the usual back button because
// this screen leaves through `_close_deck`, which saves first.
void Menu::_open_deck_editor() {
  _open_sub_frame("卡组编辑", false);
  deck_preset_idx = get_active_preset(deck_side);
  // Opening the frame has just taken the former buttons out, so the old pointers must not be used
  // again.
  preset_bar_btns = {};
  sub_actions->add_child(_mk_button("美军 US", {110.0f, 38.0f}, 16, [this] { _switch_deck_side("us"); }));
  sub_actions->add_child(_mk_button("俄军 RU", {110.0f, 38.0f}, 16, [this] { _switch_deck_side("ru"); }));
  deck_points_label = sub_actions->add_child(_mk_label("", 17, C_GOLD));
  deck_points_label->set_custom_minimum_size({0.0f, 38.0f});
  deck_points_label->set_vertical_align(VAlign::center);
  sub_actions->add_child(_mk_button("恢复默认", {120.0f, 38.0f}, 16, [this] { _reset_deck(); }));
  sub_actions->add_child(_mk_button("保存并返回", {140.0f, 38.0f}, 16, [this] { _close_deck(); }));

  auto* column = add_passing(*sub_body, std::make_unique<VBox>("DeckColumn"));
  column->set_anchors_preset(AnchorPreset::full_rect);
  column->set_separation(10.0f);
  auto* bar = add_passing(*column, std::make_unique<HBox>("PresetBar"));
  bar->set_separation(8.0f);
  for (int idx = 0; idx < PRESET_COUNT; ++idx) {
    // The text stays empty until `_refresh_preset_bar` writes the number and name. `idx` is
    // captured by value since the loop variable is gone when the button is pressed.
    Button* button = bar->add_child(_mk_button("", {0.0f, 40.0f}, 16, [this, idx] { _switch_deck_preset(idx); }));
    button->size_flags_horizontal.expand = true;
    preset_bar_btns[static_cast<std::size_t>(idx)] = button;
  }
  bar->add_child(_mk_button("重命名", {110.0f, 40.0f}, 16, [this] { _open_deck_rename(); }));
  deck_scroll = column->add_child(std::make_unique<Scroll>("DeckScroll"));
  deck_scroll->size_flags_vertical.expand = true;
  deck_list = add_passing(*deck_scroll, std::make_unique<VBox>("DeckList"));
  deck_list->set_separation(6.0f);

  // The deck is loaded first because the rows and the point total are both computed from it. A
  // newly opened list starts at the top, hence no kept scroll offset.
  _load_deck_for_side();
  _build_deck_ui(false);
  _update_deck_header();
  _refresh_preset_bar();
  _pop_in_deck_rows(10, 0.97f, 0.02, 0.04);
}

void Menu::_pop_in_deck_rows(int count, float from_scale, double step, double delay) {
  UIMotion::stagger_in(deck_list, count, step, 0.18, from_scale, delay);
}

// Saving has to come before `deck_side` changes; otherwise the old side's cards would be written
// into the new side's preset. The new side opens on its active preset, not on the one last edited.
// Pressing the current side's button does the same: with index 2 being edited and 0 active, it
// goes back to 0.
void Menu::_switch_deck_side(const std::string& side) {
  _save_current_deck();
  deck_side = side;
  deck_preset_idx = get_active_preset(deck_side);
  _load_deck_for_side();
  _build_deck_ui(true);
  _update_deck_header();
  _refresh_preset_bar();
  _pop_in_deck_rows(8, 0.98f, 0.018, 0.02);
}

void Menu::_switch_deck_preset(int idx) {
  // Pressing the chosen preset again causes no save, reload or sound.
  if (idx == deck_preset_idx) return;
  // As with the sides, the save must still see the old index.
  _save_current_deck();
  deck_preset_idx = std::clamp(idx, 0, PRESET_COUNT - 1);
  _load_deck_for_side();
  _build_deck_ui(true);
  _update_deck_header();
  _refresh_preset_bar();
  _snd("ui_click", 0.4);
  _pop_in_deck_rows(8, 0.98f, 0.018, 0.02);
}

// Replaces the edited copy with the deck that `reset_preset` returns. Header and bar are redrawn
// as well, since they read the total and the names again.
void Menu::_reset_deck() {
  deck = reset_preset(deck_side, deck_preset_idx, _roster()).deck;
  _build_deck_ui(true);
  _update_deck_header();
  _refresh_preset_bar();
}

void Menu::_close_deck() {
  _save_current_deck();
  _show_screen(_sub_back_to);
}

// Handles both the plus and the minus button. When `bump` gives back an equal deck, nothing is
// saved, no click is heard and the list stays as it is. `unit_id` lives in the pressed button's
// own callback, and the rebuild removes that button, so this relies on `_clear_children` putting
// off the freeing.
void Menu::_on_bump(const std::string& unit_id, int delta) {
  Deck changed = bump(deck, deck_side, unit_id, delta, _roster());
  if (changed == deck) return;
  deck = std::move(changed);
  _save_current_deck();
  _snd("ui_click", 0.45);
  _build_deck_ui(true);
  _update_deck_header();
  _refresh_preset_bar();
}

// Steps to the next ammunition code and wraps round: with three choices the third leads back to
// the first. A code that is not among the choices also gives the first. Types with fewer than two
// choices, and units without a card, are left alone.
void Menu::_on_ammo_cycle(const std::string& unit_id) {
  const RosterView roster = _roster();
  const UnitType* type = roster.find(unit_id);
  if (!type) return;
  const std::span<const std::string_view> choices = ammo_choices(*type);
  const DeckCard* card = find_card(deck, unit_id);
  if (choices.size() < 2 || !card) return;
  const auto current = std::find(choices.begin(), choices.end(), card->ammo);
  const std::string_view next = current == choices.end() || current + 1 == choices.end() ? choices.front() : *(current + 1);
  // Only the ammunition is filled in; the patch says nothing about copies or rounds.
  PartialCard patch;
  patch.ammo = std::string(next);
  deck = set_card(deck, unit_id, patch, roster);
  _save_current_deck();
  _snd("ui_click", 0.45);
  _build_deck_ui(true);
  _refresh_preset_bar();
}

// Near a limit the step is shortened: one round below MAX_ROUNDS, +2 adds a single round. `card`
// points into `deck`, so the new count is worked out before `deck` is replaced.
void Menu::_on_rounds(const std::string& unit_id, int delta) {
  const DeckCard* card = find_card(deck, unit_id);
  if (!card) return;
  PartialCard patch;
  patch.rounds = std::clamp(card->rounds + delta, MIN_ROUNDS, MAX_ROUNDS);
  deck = set_card(deck, unit_id, patch, _roster());
  _save_current_deck();
  _snd("ui_click", 0.4);
  _build_deck_ui(true);
  _refresh_preset_bar();
}

void Menu::_open_deck_rename() {
  // The callback redraws the two places that show the name; the cards are untouched by a rename.
  show_rename_preset_dialog(deck_side, deck_preset_idx, [this] { _on_deck_renamed(); });
}

void Menu::_on_deck_renamed() {
  _refresh_preset_bar();
  _update_deck_header();
}

// Writes to whichever side and preset are selected at this moment, so anything that changes the
// selection has to call it beforehand.
void Menu::_save_current_deck() { save_preset_deck(deck_side, deck_preset_idx, deck); }

void Menu::_load_deck_for_side() { deck = load_preset_deck(deck_side, deck_preset_idx, _roster()); }

// The total is rounded to the nearest whole number, with halves going up: 12.5 shows as 13. An
// empty preset name is dropped together with its separator.
void Menu::_update_deck_header() {
  if (!deck_points_label) return;
  std::string text = deck_side == "us" ? "美军" : "俄军";
  const std::string name = get_preset_names(deck_side)[static_cast<std::size_t>(deck_preset_idx)];
  if (!name.empty()) text += " · " + name;
  text += fmt::format(" · 总点数 {}", std::lround(deck_points(deck, _roster())));
  deck_points_label->set_text(std::move(text));
}

void Menu::_refresh_preset_bar() {
  const std::array<std::string, PRESET_COUNT> names = get_preset_names(deck_side);
  for (std::size_t idx = 0; idx < preset_bar_btns.size(); ++idx) {
    Button* button = preset_bar_btns[idx];
    if (!button) continue;
    button->set_text(fmt::format("{} · {}", idx + 1, bar_name(names[idx])));
    const bool edited = static_cast<int>(idx) == deck_preset_idx;
    // Starts from the button's present look and replaces two fields, so its other states keep
    // their style.
    ButtonLook look = button->look();
    look.text_normal = edited ? C_GOLD_BRIGHT : C_DIM;
    look.normal = edited ? _btn_style(BAR_CHOSEN_BG, C_GOLD, 2.0f) : _btn_style(BAR_IDLE_BG, C_GOLD_DIM, 1.0f);
    button->set_look(look);
  }
}

// Empties the list and builds it again from `deck`, which must already hold the new state. Raising
// the counter makes any scroll restore still waiting from an earlier build drop out.
void Menu::_build_deck_ui(bool keep_scroll) {
  if (!deck_list) return;
  // Read before the rows go, while the offset still belongs to the old list.
  const float kept = deck_scroll ? deck_scroll->scroll() : 0.0f;
  ++deck_rebuilds_;
  _clear_children(*deck_list);
  Label* note = deck_list->add_child(_mk_label(std::string(DECK_NOTE), 13, C_DIM));
  note->set_autowrap(true);
  for (const DeckCategory& category : CATS) _add_deck_category(category);
  if (keep_scroll && deck_scroll) {
    if (tree()) {
      // The new rows need a frame to be laid out before the offset can apply to them. Outside the
      // tree there is no next frame to wait for, so it is set at once.
      tree()->start(this, _restore_deck_scroll_next_frame(kept, deck_rebuilds_));
    } else {
      deck_scroll->set_scroll(kept);
    }
  }
}

Task Menu::_restore_deck_scroll_next_frame(float offset, int rebuild) {
  co_await tree()->next_frame();
  // If build 4 is followed by build 5 within the frame, the restore started by 4 finds 5 here and
  // does nothing.
  if (rebuild == deck_rebuilds_ && deck_scroll) deck_scroll->set_scroll(offset);
}

void Menu::_add_deck_category(const DeckCategory& category) {
  const RosterView roster = _roster();
  auto* head = add_passing(*deck_list, std::make_unique<HBox>("CategoryHead"));
  head->set_separation(16.0f);
  // The deck library's category names are the menu's.
  head->add_child(_mk_label(std::string(category.name.empty() ? category.id : category.name), 18, C_GOLD));
  const double used = cat_points(deck, category.id, roster);
  // The tolerance lets a sum of fractional costs that ends a hair below the cap still count as
  // full.
  const bool full = used >= category.cap - CAP_TOLERANCE;
  head->add_child(_mk_label(fmt::format("已用点数  {} / {}", std::lround(used), std::lround(category.cap)), 15,
                            full ? C_GOLD : C_TEXT));
  // Rows keep the roster's order, and types without a card are listed too, so that they can be
  // added.
  for (const UnitType& type : roster.roster) {
    if (type.side_key() == deck_side && type.category() == category.id) _add_deck_row(type);
  }
}

// Draws one unit. `card` is null for a unit that is not in the deck, which counts as zero copies
// and gives a dimmed row. The callbacks hold their own copy of the id.
void Menu::_add_deck_row(const UnitType& type) {
  const std::string id = type.id;
  const DeckCard* card = find_card(deck, id);
  const int copies = card ? card->n : 0;
  auto* row = add_passing(*deck_list, std::make_unique<HBox>("UnitRow"));
  row->set_separation(6.0f);
  // A fractional cost is cut here, 12.9 to 12, whereas the category and deck totals are rounded.
  Label* name = row->add_child(
      _mk_label(fmt::format("{}  {}点", type.name_or_id(), static_cast<int>(type.deploy_cost())), 16,
                copies > 0 ? C_TEXT : C_DIM));
  name->size_flags_horizontal.expand = true;
  name->set_clip_text(true);
  name->set_custom_minimum_size({0.0f, 36.0f});
  name->set_vertical_align(VAlign::center);
  // A type without a stated availability counts as having one, so it reads "0/1" until it is
  // added.
  Label* count = row->add_child(
      _mk_label(fmt::format("{}/{}", copies, type.avail.value_or(1)), 16, copies > 0 ? C_GOLD : C_DIM));
  count->set_custom_minimum_size({54.0f, 36.0f});
  count->set_vertical_align(VAlign::center);
  row->add_child(_mk_button("−", {44.0f, 36.0f}, 18, [this, id] { _on_bump(id, -1); }));
  row->add_child(_mk_button("+", {44.0f, 36.0f}, 18, [this, id] { _on_bump(id, 1); }));
  // Ammunition and rounds are offered only for an armed unit with at least one copy in the deck.
  if (copies <= 0 || !type.wpn || !card) return;
  // Uses the same limit of two as `_on_ammo_cycle`, so the button is enabled exactly when a press
  // can change something.
  const bool has_choices = ammo_choices(type).size() >= 2;
  // A card in normal form always carries its code: "" for a weapon kind without choices.
  Button* ammo = row->add_child(_mk_button(card->ammo, {78.0f, 36.0f}, 15, [this, id] { _on_ammo_cycle(id); }));
  ammo->set_disabled(!has_choices);
  row->add_child(_mk_button("−2", {50.0f, 36.0f}, 15, [this, id] { _on_rounds(id, -2); }));
  Label* rounds = row->add_child(_mk_label(fmt::format("{}发", card->rounds), 16, C_TEXT));
  rounds->set_custom_minimum_size({56.0f, 36.0f});
  rounds->set_align(HAlign::center);
  rounds->set_vertical_align(VAlign::center);
  row->add_child(_mk_button("+2", {50.0f, 36.0f}, 15, [this, id] { _on_rounds(id, 2); }));
}

}  // namespace quarn
