#pragma once

#include <string>
#include <string_view>

#include "platform/ui/control.h"
#include "platform/ui/label.h"

namespace quarn {

class Button;
class VBox;

// A modal notice over the whole screen: a dim that stops the pointer and a card in the centre holding
// one column. The root fills the column; closing removes the dialog.
class NoticeDialog : public Control {
 public:
  // width: the card's least width; spacing: the column's.
  NoticeDialog(float width, float spacing);

  VBox& column() { return *column_; }
  // Server texts go in as they are: a label shows its text and never reads markup in it.
  Label& add_label(VBox& into, std::string text, int size, Color color, HAlign align, bool wrap);
  Button& add_button(Control& into, std::string text, bool primary, glm::vec2 size, int font_size);
  void close() { queue_free(); }

  // The update dialog's line that tells how the download went.
  Label* tip = nullptr;

 private:
  VBox* column_ = nullptr;
};

}  // namespace quarn
