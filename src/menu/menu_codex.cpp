// The codex: a read-only scrolling list of every roster type, attackers first, each with its card
// picture and its line of figures.

#include "shell/boot_palette.h"
#include "menu/codex_lines.h"
#include "menu/menu.h"
#include "platform/ui/hbox.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox.h"
#include "shell/ui_motion.h"
#include "sim/map_data.h"

namespace quarn {

namespace {

// Also sets the height of a row with a picture, so that its text is centred beside the card.
constexpr glm::vec2 CARD_SIZE{96.0f, 54.0f};

struct CodexSide {
  std::string_view side;
  std::string_view heading;
};
// The keys must match what `side_key()` returns; a type with any other key is listed under neither
// heading.
constexpr CodexSide CODEX_SIDES[] = {{"us", "美军 · 进攻方"}, {"ru", "俄军 · 防守方"}};

}  // namespace

// Builds the whole list anew on every visit, so `codex_list` points at the latest one only. The
// entry motion is started last, when the rows exist.
void Menu::_open_codex() {
  _open_sub_frame("图鉴");
  auto* area = sub_body->add_child(std::make_unique<Scroll>("CodexScroll"));
  area->set_anchors_preset(AnchorPreset::full_rect);
  codex_list = area->add_child(std::make_unique<VBox>("CodexList"));
  codex_list->set_mouse_filter(MouseFilter::Ignore);
  codex_list->set_separation(6.0f);
  for (const CodexSide& side : CODEX_SIDES) {
    codex_list->add_child(_mk_label(std::string(side.heading), 20, C_GOLD));
    // Without map data the two headings still appear, with no rows below them.
    if (map_data) {
      for (const UnitType& type : map_data->roster) {
        if (type.side_key() != side.side) continue;
        auto* row = codex_list->add_child(std::make_unique<HBox>("CodexRow"));
        row->set_mouse_filter(MouseFilter::Ignore);
        row->set_separation(12.0f);
        // The picture is found by unit id alone: a type with the id "abc" looks for
        // assets/cards/abc.jpg. When there is none, the row holds just its text and asks for a
        // height of 26 instead of 54.
        const auto picture = _picture(std::filesystem::path("assets/cards") / (type.id + ".jpg"));
        if (picture) {
          auto* card = row->add_child(std::make_unique<TextureRect>("Card"));
          card->set_mouse_filter(MouseFilter::Ignore);
          card->set_custom_minimum_size(CARD_SIZE);
          card->set_stretch(StretchMode::keep_aspect_covered);
          card->set_texture(picture);
        }
        Label* line = row->add_child(_mk_label(codex_unit_line(type), 14, C_TEXT));
        // Clipping together with the expanding width makes a long line end at the row's edge
        // instead of widening the list.
        line->set_clip_text(true);
        line->set_vertical_align(VAlign::center);
        line->set_custom_minimum_size({0.0f, picture ? CARD_SIZE.y : 26.0f});
        line->size_flags_horizontal.expand = true;
      }
    }
    auto* gap = codex_list->add_child(std::make_unique<Control>("Gap"));
    gap->set_mouse_filter(MouseFilter::Ignore);
    gap->set_custom_minimum_size({0.0f, 12.0f});
  }
  UIMotion::stagger_in(codex_list, 8, 0.02, 0.18, 0.98f, 0.04);
}

}  // namespace quarn
