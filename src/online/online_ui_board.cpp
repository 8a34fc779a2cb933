// The leaderboard: fetched when opened, shown as the server ranks it.

#include <fmt/format.h>

#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/ui/box_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll.h"

namespace quarn {

namespace {
constexpr int BOARD_LIMIT = 50;
}  // namespace

void OnlineUi::_open_leaderboard() {
  // Without a client nothing starts, so the coroutine can use net unchecked.
  if (net) start(run_open_leaderboard());
}

Task OnlineUi::run_open_leaderboard() {
  const ApiResult reply = co_await net->get_leaderboard(BOARD_LIMIT);
  if (reply.ok) {
    // list_of gives an empty list when "users" is missing or not a list, which the screen shows as
    // "no data".
    board_rows = reply.data ? list_of(*reply.data, "users") : Json::array();
  } else {
    // Rows of an earlier fetch are cleared, so a failure does not show old ranks as current.
    board_rows = Json::array();
    _set_msg(reply.error.empty() ? "排行榜加载失败" : reply.error, true);
  }
  // The mode changes only when the reply is in, and also after a failure. Until then the previous
  // screen stays, and afterwards the board opens empty with the error as a toast.
  mode = OverlayMode::leaderboard;
  _queue_rebuild();
}

void OnlineUi::_build_leaderboard(BoxContainer& content) {
  auto* panel = content.add_child(_panel(0.95f, C_GOLD));
  panel->size_flags_vertical.expand = true;
  auto* card = panel->add_child(_col(10.0f));
  auto* header = card->add_child(_row());
  header->add_child(_lbl("L E A D E R B O A R D", 12, C_GOLD_DIM))->size_flags_vertical.align = SizeAlign::center;
  header->add_child(_stretch());
  header->add_child(_mk_button("返回大厅", {120.0f, 36.0f}, 14, [this] {
    mode = OverlayMode::lobby;
    _queue_rebuild();
  }));
  card->add_child(_lbl("战 绩 排 行 榜", 26, C_GOLD));
  auto* scroll = card->add_child(std::make_unique<Scroll>());
  scroll->size_flags_vertical.expand = true;
  // The list sits inside the scroll, which takes the remaining height, so the header and title
  // stay in place while the rows move.
  auto* list = scroll->add_child(_col(6.0f));
  list->size_flags_horizontal.expand = true;
  if (board_rows.empty()) list->add_child(_lbl("暂无数据", 15, C_DIM));
  for (const Json& row_data : board_rows) {
    // Entries that are not objects are skipped without a placeholder; the ranks shown come from
    // the data, not from the position in the list.
    if (!row_data.is_object()) continue;
    auto* row = list->add_child(_row(12.0f));
    // The width of 2 pads one-digit ranks: 7 is written as " 7", under the 10.
    row->add_child(_lbl(fmt::format("{:2d}", json_number_or(row_data, "rank", 0)), 18, C_GOLD));
    row->add_child(_lbl(name_of(row_data), 16, C_TEXT));
    row->add_child(_lbl("UID " + text_of(row_data, "uid"), 12, C_DIM))->size_flags_vertical.align = SizeAlign::center;
    row->add_child(_stretch());
    // A row without a rating shows 1000, and missing wins or losses show 0.
    row->add_child(_lbl(fmt::format("积分 {}  ·  {} 胜 / {} 负", json_number_or(row_data, "rating", 1000),
                                    json_number_or(row_data, "wins", 0), json_number_or(row_data, "losses", 0)),
                        16, C_GOLD_BRIGHT));
  }
}

}  // namespace quarn
