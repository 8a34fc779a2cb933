// Notice dialogs: modal overlays on the root's UI layer.

#include "platform/ui/button.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/vbox.h"
#include "shell/notice_dialog.h"
#include "shell/root.h"

namespace quarn {

namespace {

const Color TITLE_GOLD = Color::hex("#ffd978");
const Color TEXT = Color::hex("#e8e6df");

}  // namespace

NoticeDialog& Root::_open_notice_dialog(float width, float spacing) {
  _close_notice_dialog();
  if (!ui_layer) {
    ui_layer = add_child(std::make_unique<CanvasLayer>(9, "UiLayer"));
    ui_layer->set_reference_height(CanvasLayer::kReferenceHeight);
  }
  notice_overlay = ui_layer->add_child(std::make_unique<NoticeDialog>(width, spacing));
  notice_overlay->move_to_front();
  return *notice_overlay;
}

void Root::_close_notice_dialog() {
  if (!notice_overlay) return;
  notice_overlay->close();
  notice_overlay = nullptr;
}

void Root::_show_notice_dialog_simple(std::string_view title, std::string_view body) {
  NoticeDialog& dialog = _open_notice_dialog(520.0f, 12.0f);
  VBox& column = dialog.column();
  dialog.add_label(column, std::string(title), 24, TITLE_GOLD, HAlign::center, false);
  dialog.add_label(column, std::string(body), 14, TEXT, HAlign::center, true);
  dialog.add_button(column, "知 道 了", true, {150.0f, 42.0f}, 15).pressed.connect(&dialog, [this] {
    _close_notice_dialog();
  });
}

}  // namespace quarn
