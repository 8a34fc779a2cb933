#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace quarn {

// A bubble with the tooltip of the control under the mouse, once the mouse has rested on it for the
// delay: below that control, or above it when there is no room, kept inside its own parent. Added last
// to a full-screen control of the same screen it draws above the rest; it never takes the pointer.
class Tooltip : public Panel {
 public:
  static constexpr double kDelay = 0.6;
  static constexpr float kMaxWidth = 320.0f;
  static constexpr float kGap = 6.0f;

  explicit Tooltip(std::shared_ptr<const Font> font, int font_size = 12, std::string name = "Tooltip");

  Label& label() const { return *label_; }
  void process(double delta) override;

 private:
  void show_for(const Control& owner);

  std::shared_ptr<const Font> font_;
  int font_size_;
  Label* label_ = nullptr;
};

}  // namespace quarn
