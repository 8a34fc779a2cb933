#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/center.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/control.h"
#include "platform/ui/panel.h"
#include "platform/ui/vbox.h"
#include "shell/ui_motion.h"

namespace quarn {

// A control that lays its children out but lets the pointer through.
template <typename T>
T* add_passing(Control& parent, std::unique_ptr<T> child) {
  T* added = parent.add_child(std::move(child));
  added->set_mouse_filter(MouseFilter::Ignore);
  return added;
}

// A thin dim-gold rule across a column.
inline void add_divider(Control& column) {
  auto* rule = add_passing(column, std::make_unique<ColorRect>(C_GOLD_DIM.with_alpha(0.45f), "Divider"));
  rule->set_custom_minimum_size({0.0f, 1.0f});
}

// A card in the middle of a full-screen layer, holding a column of 12 px rows; the nodes are named
// `<name>Centre`, `<name>Card` and `<name>Column`.
struct CentredCard {
  Panel* card;
  VBox* column;
};

inline CentredCard add_centred_card(Control& layer, std::string_view name, const StyleBox& style) {
  const std::string prefix(name);
  auto* centre = add_passing(layer, std::make_unique<Center>(prefix + "Centre"));
  centre->set_anchors_preset(AnchorPreset::full_rect);
  auto* card = centre->add_child(std::make_unique<Panel>(prefix + "Card"));
  card->set_style(style);
  auto* column = add_passing(*card, std::make_unique<VBox>(prefix + "Column"));
  column->set_separation(12.0f);
  return {card, column};
}

inline void add_gap(Control& column, float height, bool flexible = false) {
  auto* gap = add_passing(column, std::make_unique<Control>("Gap"));
  gap->set_custom_minimum_size({0.0f, height});
  gap->size_flags_vertical.expand = flexible;
}

// A map's display name without the brand "岚铠 · ".
inline std::string without_brand(std::string text) {
  constexpr std::string_view BRAND = "岚铠 · ";
  for (std::size_t at = text.find(BRAND); at != std::string::npos; at = text.find(BRAND, at)) {
    text.erase(at, BRAND.size());
  }
  return text;
}

}  // namespace quarn
