// The deploy panel: one row per deck card grouped by category, and for a defender the battle's field
// fortifications. Rows carry their meaning as node metadata (`fort`, `tid`, `maxn`) and are refreshed in
// place between rebuilds.

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "hud/hud_tables.h"
#include "hud/row_button.h"
#include "platform/ui/canvas_texture.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox.h"
#include "sim/deck.h"
#include "sim/fort_def.h"
#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

constexpr int ICON_MAX_W = 54;
// These keys tie a row to what it offers: fort rows carry the first, unit rows the other two.
// _rebuild_deploy_list writes them and _refresh_deploy_buttons reads them back, so both must use
// the same key and value type.
constexpr char FORT_TAG[] = "fort";
constexpr char TYPE_TAG[] = "tid";
constexpr char COPIES_TAG[] = "maxn";

// The picture shrunk to at most `max_w` pixels wide (aspect kept), each pixel the mean of its block.
std::shared_ptr<const CanvasTexture> shrunk_to_width(const std::shared_ptr<CanvasTexture>& image, int max_w) {
  // An image that is already narrow enough is handed back as it is, not copied, so the result may
  // share the caller's pixels.
  if (image->width() <= max_w) return image;
  const int sw = image->width();
  const int sh = image->height();
  const int w = max_w;
  // A very wide, flat picture would round to a height of 0, so at least one row is kept.
  const int h = std::max(1, sh * max_w / sw);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 4));
  const std::vector<std::uint8_t>& in = image->pixels();
  for (int y = 0; y < h; ++y) {
    const int y0 = y * sh / h;
    // Each block ends where the next begins, so every source pixel counts exactly once. A 200 by
    // 300 picture at width 54 becomes 54 by 81: output column 0 averages source columns 0 to 2,
    // column 1 averages 3 to 6.
    const int y1 = std::max(y0 + 1, (y + 1) * sh / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * sw / w;
      const int x1 = std::max(x0 + 1, (x + 1) * sw / w);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::size_t at = static_cast<std::size_t>((sy * sw + sx) * 4);
          for (int c = 0; c < 4; ++c) sum[c] += in[at + static_cast<std::size_t>(c)];
        }
      }
      const auto count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      const std::size_t to = static_cast<std::size_t>((y * w + x) * 4);
      for (int c = 0; c < 4; ++c)
        out[to + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
  return CanvasTexture::from_rgba(w, h, std::move(out));
}

// An absent tag reads as an empty string, which _refresh_deploy_buttons takes to mean that the row
// is of another kind.
std::string tag_of(const Node& row, const char* key) {
  const std::string* value = row.meta_as<std::string>(key);
  return value ? *value : std::string();
}

std::string fort_text(const FortDef& def, int left) {
  return fmt::format("{}   {} 点   剩 {}/{}  {}", def.name, static_cast<int>(def.cost), left, def.limit,
                     def.desc);
}

// A fort type without an entry counts as used up, so its row shows 0 left and stays disabled.
int fort_left_of(const Game& game, std::string_view key) {
  const auto it = game.fort_left.find(std::string(key));
  return it == game.fort_left.end() ? 0 : it->second;
}

// Forts need the deploy phase on top of stock and points; _unit_button_enabled has no phase test,
// so unit rows can stay enabled once the fight is on.
bool fort_enabled(const Game& game, const FortDef& def) {
  return game.phase == BattlePhase::deploy && fort_left_of(game, def.type) > 0 &&
         game.war_points >= def.cost && !game.ended;
}

std::string points_text(const Game& game) {
  return fmt::format("点数 {}", static_cast<int>(game.war_points));
}

}  // namespace

// A second press closes the panel again. Only the opening path cancels the pending air, strike,
// fort and support orders; closing leaves them alone.
void Hud::_on_deploy_toggle() {
  if (!game || !orders || game->ended) return;
  _snd("ui_click", 0.5);
  if (deploy_panel->visible()) {
    _close_side_panel(*deploy_panel);
    return;
  }
  orders->cancel_pending_air();
  orders->cancel_pending_strike();
  orders->cancel_pending_fort();
  orders->cancel_pending_support();
  _open_side_panel(*deploy_panel);
}

void Hud::_on_deploy_close() {
  _close_with_motion(*deploy_panel);
}

// Gives a tag such as "  [HE 12发]" for a card with ammo "HE" and 12 rounds, and an empty string
// when the deck has no such card, the type has no weapon or the card names no ammo. It reads game
// unchecked, so callers must have tested it.
std::string Hud::_ammo_tag(const UnitType& type, std::string_view type_id) const {
  const DeckCard* card = find_card(game->player_deck, type_id);
  if (!card || !type.wpn || card->ammo.empty()) return {};
  return fmt::format("  [{} {}发]", card->ammo, card->rounds);
}

// The rebuild and the refresh both build unit text here; the refresh compares the result with the
// row's text, so the two must not drift apart.
std::string Hud::_deploy_unit_text(const UnitType& type, int copies, const std::string& ammo_tag) const {
  return fmt::format("{}    {} 点    剩 {}/{}{}", type.name_or_id(), static_cast<int>(type.deploy_cost()),
                     game->remaining_avail(type.id), copies, ammo_tag);
}

bool Hud::_unit_button_enabled(const UnitType& type, std::string_view type_id) const {
  return game->remaining_avail(type_id) > 0 && game->war_points >= type.deploy_cost() && !game->ended;
}

std::shared_ptr<const CanvasTexture> Hud::_card_icon(const std::string& type_id) {
  const auto cached = card_icons_.find(type_id);
  if (cached != card_icons_.end()) return cached->second;
  std::shared_ptr<const CanvasTexture> icon;
  const std::filesystem::path path = data_root / "assets" / "cards" / (type_id + ".jpg");
  if (auto image = CanvasTexture::load_file(path)) icon = shrunk_to_width(image, ICON_MAX_W);
  // A failed load is stored too, as null, so a card without a usable picture costs one attempt and
  // not one per rebuild.
  card_icons_[type_id] = icon;
  return icon;
}

// Clears the list and builds it anew from the deck. Rows get their text, tags and enabled state
// here, and from then on _refresh_deploy_buttons keeps them current without replacing them.
void Hud::_rebuild_deploy_list() {
  _animate_row_children(*deploy_list, 10, 0.022, 0.2, 0.97f);
  _clear_rows(*deploy_list);
  if (!game || !map_data) return;
  deploy_points_label->set_text(points_text(*game));
  const Deck& deck = game->player_deck;
  const bool empty =
      std::all_of(deck.lists.begin(), deck.lists.end(), [](const auto& list) { return list.second.empty(); });
  // With no cards in any category the list stays empty, and this return comes before the fort
  // rows, so a defender gets none of those either.
  if (empty) return;

  // The list owns the new row; the returned pointer is only borrowed to finish setting it up.
  const auto add_row = [this](std::string text) {
    RowButton* row = deploy_list->add_child(std::make_unique<RowButton>(std::move(text)));
    _style_button(*row, {0.0f, 32.0f}, 13);
    row->set_text_align(HAlign::left);
    return row;
  };
  const auto add_heading = [this](std::string text) {
    Label* heading = deploy_list->add_child(_mk_label(std::move(text), 13, C_GOLD_DIM));
    heading->set_clip_text(true);
    heading->set_custom_minimum_size({0.0f, 24.0f});
    heading->set_vertical_align(VAlign::bottom);
  };

  if (game->player_team == 1) {
    add_heading("防御工事 · 仅部署阶段");
    for (const FortDef& def : FORT_DEF) {
      RowButton* row = add_row(fort_text(def, fort_left_of(*game, def.type)));
      const std::string key(def.type);
      row->set_meta(FORT_TAG, key);
      row->set_disabled(!fort_enabled(*game, def));
      // The key is captured by value because the handler outlives this loop pass.
      row->pressed.connect(this, [this, key] { _on_fort_pressed(key); });
    }
  }
  for (const DeckCategory& category : CATS) {
    const std::vector<DeckCard>& cards = deck.cards(category.id);
    // A heading appears only if at least one of its cards names a type the map data knows; cards
    // of unknown types are skipped below, so this avoids a heading with nothing under it.
    const bool any = std::any_of(cards.begin(), cards.end(), [this](const DeckCard& card) {
      return map_data->unit_type(card.id) != nullptr;
    });
    if (!any) continue;
    add_heading(std::string(category.name));
    for (const DeckCard& card : cards) {
      const UnitType* type = map_data->unit_type(card.id);
      if (!type) continue;
      RowButton* row = add_row(_deploy_unit_text(*type, card.n, _ammo_tag(*type, card.id)));
      row->set_meta(TYPE_TAG, card.id);
      row->set_meta(COPIES_TAG, static_cast<std::int64_t>(card.n));
      row->set_disabled(!_unit_button_enabled(*type, card.id));
      if (auto icon = _card_icon(card.id)) row->set_icon(icon);
      const std::string id = card.id;
      row->pressed.connect(this, [this, id] { _on_deploy_pressed(id); });
    }
  }
}

// Updates rows in place, so the list's children stay the same objects. Headings are not buttons
// and drop out at the cast.
void Hud::_refresh_deploy_buttons() {
  if (!game || !map_data) return;
  deploy_points_label->set_text(points_text(*game));
  for (const auto& child : deploy_list->children()) {
    auto* row = dynamic_cast<Button*>(child.get());
    // Rows already queued for deletion can still be among the children after a rebuild; they are
    // left alone.
    if (!row || row->is_queued_for_deletion()) continue;
    // The fort tag is tested first; a row without it is treated as a unit row, and one with
    // neither tag is skipped.
    if (const std::string key = tag_of(*row, FORT_TAG); !key.empty()) {
      const FortDef* def = fort_def(key);
      if (!def) continue;
      row->set_disabled(!fort_enabled(*game, *def));
      const std::string text = fort_text(*def, fort_left_of(*game, key));
      if (row->text() != text) row->set_text(text);
      continue;
    }
    const std::string type_id = tag_of(*row, TYPE_TAG);
    const UnitType* type = type_id.empty() ? nullptr : map_data->unit_type(type_id);
    if (!type) continue;
    const std::int64_t* copies = row->meta_as<std::int64_t>(COPIES_TAG);
    row->set_disabled(!_unit_button_enabled(*type, type_id));
    const std::string text =
        _deploy_unit_text(*type, copies ? static_cast<int>(*copies) : 0, _ammo_tag(*type, type_id));
    // Text is set only when it differs, so an unchanged row is not touched.
    if (row->text() != text) row->set_text(text);
  }
}

// Tests stock and points again, since either may have changed after the row's state was last set,
// and tells the player which one is short.
void Hud::_on_deploy_pressed(const std::string& type_id) {
  if (!game || !orders || !map_data) return;
  const UnitType* type = map_data->unit_type(type_id);
  if (!type || game->ended) return;
  _snd("ui_click", 0.5);
  // Planes are never deployed from here. The press hides this panel and leads to the air panel,
  // whose toggle is called only if that panel is not showing yet. This comes before the stock and
  // points tests, so neither message appears for a plane.
  if (type->category() == "plane") {
    deploy_panel->hide();
    if (!air_panel->visible()) _on_air_toggle();
    _flash("固定翼战机请在「空军」面板选择挂载后指定任务区域出击");
    return;
  }
  if (game->remaining_avail(type_id) <= 0) {
    _flash("没有可用次数了");
    return;
  }
  if (game->war_points < type->deploy_cost()) {
    _flash("战场点数不足");
    return;
  }
  // Online the battle queues the order, posts its own toast and answers nothing.
  if (orders->deploy_unit(type_id)) {
    _flash("已部署 " + type->name_or_id());
    // The rebuild clears the row whose handler holds the string behind type_id, so it comes last,
    // after the final use of type_id.
    _rebuild_deploy_list();
  }
}

// Makes no test of stock, points or phase itself; the answer of request_fort alone decides whether
// the panel closes.
void Hud::_on_fort_pressed(const std::string& key) {
  if (!game || !orders || game->ended) return;
  _snd("ui_click", 0.5);
  // A refusal is the battle's own toast; the panel stays open.
  if (orders->request_fort(key)) _close_side_panel(*deploy_panel);
}

}  // namespace quarn
