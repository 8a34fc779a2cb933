// The server's announcements and the update prompt: the automatic check after each assembly, the
// menu's notice button, the three dialogs on the root's UI layer, the download link and the file of
// announcements already seen.

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/files.h"
#include "platform/os.h"
#include "platform/tree.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/hbox.h"
#include "platform/ui/scroll.h"
#include "platform/ui/vbox.h"
#include "shell/notice_dialog.h"
#include "shell/root.h"

namespace quarn {

namespace {

const Color CAPTION = Color::hex("#b08d2a");
const Color TITLE_GOLD = Color::hex("#ffd978");
const Color TEXT = Color::hex("#e8e6df");
const Color MUTED = Color::hex("#8b8778");
const Color OK_GREEN = Color::hex("#66ff88");
const Color WARN_RED = Color::hex("#ff8f82");
// Has no scheme, so _update_link joins it to the server's base address.
constexpr std::string_view DEFAULT_APK_URL = "/download/varkon.apk";

// The cast matters because isspace is undefined for negative char values, which the bytes of UTF-8
// text can be.
std::string trimmed(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// A missing or non-integer id reads as 0, so announcements without an id share one entry in the
// seen list.
long long id_of(const Json& announcement) {
  const Json* id = json_field(announcement, "id");
  return id ? json_integer(*id).value_or(0) : 0;
}

// "https://host:port" of an address: its scheme and authority, lower case; empty without a scheme.
std::string origin_of(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return {};
  // The search starts behind "://" so that its slashes do not end the authority. With no later
  // separator the result is npos and substr takes the whole address.
  const std::size_t authority_end = url.find_first_of("/?#", scheme_end + 3);
  std::string origin(url.substr(0, authority_end));
  std::transform(origin.begin(), origin.end(), origin.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return origin;
}

// True when a letter starts the text and letters, digits, '+', '-' or '.' run up to the first
// colon. "mailto:x" has a scheme without any slashes, and so does "host:80/x"; "/a:b" has none.
bool has_scheme(std::string_view link) {
  const std::size_t colon = link.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(link[0]))) return false;
  return std::all_of(link.begin(), link.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long days_from_civil(long long y, int m, int d) {
  // The year is counted from March, which puts the leap day at its end. January and February
  // belong to the year before.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days, and 719468 is the day number of 1970-01-01 counted from
  // 0000-03-01. That date gives era 4, year 369 of the era and day 306, so 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Undoes days_from_civil. Day 59 becomes 719527: era 4, day 135139 of it, year 370, day 0 of the
// March year, hence 1970-03-01.
void civil_from_days(long long z, long long& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // The three terms take out the leap days before dividing by 365. Without them the last day of an
  // era, 146096, would give year 400 instead of 399.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months run from March as 0, so 10 and 11 are January and February, for which the next line
  // adds the year back.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// Century years need to divide by 400: 2000 is a leap year, 1900 is not.
bool is_leap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; _notice_fmt_time tests the month first in
// the same condition.
int days_in_month(long long y, int m) {
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : DAYS[m - 1];
}

// Reads "NN" digits at `at`; false when any is not a digit.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  // Lengths are not checked here: the text must reach at + count, which _notice_fmt_time ensures
  // by its test for 19 characters.
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

// ---- The automatic check and the notice button.

void Root::_fetch_app_notices() {
  // Empties the cached list first, so that a failed request shows no old announcements.
  // open_announcements keeps the cache and can fall back on the last list.
  if (!net || !game || online_active) return;
  cached_announcements = Json::array();
  tree()->start(this, _run_app_notices(true));
}

void Root::open_announcements() {
  if (online_active || !net) return;
  tree()->start(this, _run_app_notices(false));
}

// Fetches announcements, then the update, and shows one dialog at most. The automatic run shows
// just what is new to the player, while the button's run answers with something in each case: the
// update, the list or a line saying there is none.
Task Root::_run_app_notices(bool automatic) {
  const ApiResult announcements = co_await net->get_announcements();
  if (announcements.ok && announcements.data) {
    const Json* list = json_field(*announcements.data, "announcements");
    // An answer of the wrong shape becomes an empty list, so the code below can rely on an array.
    // A failed request leaves the cache as it was.
    cached_announcements = list && list->is_array() ? *list : Json::array();
  }
  const ApiResult update = co_await net->get_app_update(APP_VERSION_CODE);
  if (update.ok && update.data) {
    const Json* record = json_field(*update.data, "update");
    cached_update = record && record->is_object() ? *record : Json::object();
  }
  // Tested again because a match may have begun while the two requests were waiting, and a dialog
  // would cover it.
  if (online_active) co_return;
  if (automatic) {
    if (game) _handle_app_notices(cached_announcements, cached_update);
  } else if (json_bool_or(cached_update, "has_update", false)) {
    _show_update_dialog(cached_update);
  } else if (cached_announcements.empty()) {
    _show_notice_dialog_simple("公  告", "暂无公告。");
  } else {
    _show_announcements_dialog(cached_announcements, false);
  }
}

// The update goes first and is offered once: the flag lives in statics(), which also carries a
// pending match across a reload. Announcements then wait for a later check, when the flag lets
// this one pass on to them.
void Root::_handle_app_notices(const Json& announcements, const Json& update) {
  if (json_bool_or(update, "has_update", false) && !statics().update_shown) {
    statics().update_shown = true;
    _show_update_dialog(update);
    return;
  }
  if (!announcements.is_array() || announcements.empty()) return;
  const std::vector<long long> seen = _load_seen_notices();
  // One unseen id is enough to show the whole list, including entries already seen.
  const bool unseen = std::any_of(announcements.begin(), announcements.end(), [&](const Json& announcement) {
    return std::find(seen.begin(), seen.end(), id_of(announcement)) == seen.end();
  });
  if (unseen) _show_announcements_dialog(announcements, true);
}

// ---- Dialogs.

NoticeDialog& Root::_open_notice_dialog(float width, float spacing) {
  // Closing the previous dialog first keeps notice_overlay pointing at the one open dialog.
  _close_notice_dialog();
  // The layer may not exist yet when the first dialog is wanted, so it is made here on demand.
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
  // The layer owns the dialog and this is a plain pointer; clearing it makes a second close do
  // nothing.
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

void Root::_show_update_dialog(const Json& update) {
  const bool forced = json_bool_or(update, "force", false);
  const Json* code_field = json_field(update, "version_code");
  const long long code = code_field ? json_integer(*code_field).value_or(0) : 0;
  std::string name = json_string_or(update, "version_name", "");
  // Without a version name the title shows the code, so code 42 reads "v42".
  if (name.empty()) name = std::to_string(code);
  std::string version_line = fmt::format("当前版本 code {}  →  最新版本 code {}", APP_VERSION_CODE, code);
  const double size = json_number_or(update, "size_bytes", 0.0);
  // 1048576 is 1024 * 1024, so 52428800 bytes read as 50.0 MB. A missing size leaves this part
  // out.
  if (size > 0.0) version_line += fmt::format("  ·  APK {:.1f} MB", size / 1048576.0);
  const std::string notes = trimmed(json_string_or(update, "notes", ""));

  NoticeDialog& dialog = _open_notice_dialog(640.0f, 10.0f);
  VBox& column = dialog.column();
  dialog.add_label(column, "S O F T W A R E   U P D A T E", 10, CAPTION, HAlign::center, false);
  dialog.add_label(column, (forced ? "需要更新到新版本" : "发现新版本") + std::string("  v") + name, 26, TITLE_GOLD,
                   HAlign::center, true);
  dialog.add_label(column, version_line, 12, MUTED, HAlign::center, true);
  if (!notes.empty()) {
    auto* scroll = column.add_child(std::make_unique<Scroll>("Notes"));
    scroll->set_custom_minimum_size({0.0f, 210.0f});
    auto* inside = scroll->add_child(std::make_unique<VBox>());
    dialog.add_label(*inside, notes, 14, TEXT, HAlign::left, true);
  }
  if (forced) {
    dialog.add_label(column, "当前版本过低，需要更新后才能继续游玩与联机。", 12, WARN_RED, HAlign::center, true);
  } else {
    dialog.add_label(column, "下载完成后在浏览器/通知栏点击安装包即可覆盖安装（同签名，账号与设置保留）。", 11,
                     MUTED, HAlign::center, true);
  }
  auto* buttons = column.add_child(std::make_unique<HBox>("Buttons"));
  buttons->set_separation(12.0f);
  buttons->set_alignment(BoxAlign::center);
  // The record is captured by copy: the caller passes cached_update, which a later check can
  // replace while the dialog is open.
  dialog.add_button(*buttons, "立  即  更  新", true, {230.0f, 48.0f}, 19).pressed.connect(&dialog, [this, update] {
    _do_update_download(update);
  });
  // A forced update has no button to put it off, which leaves the download as the one button.
  if (!forced) {
    dialog.add_button(*buttons, "稍  后", false, {120.0f, 48.0f}, 16).pressed.connect(&dialog, [this] {
      _close_notice_dialog();
    });
  }
  // Starts empty under the buttons; _do_update_download writes the outcome here.
  dialog.tip = &dialog.add_label(column, "", 12, OK_GREEN, HAlign::center, true);
  dialog.tip->set_name("UpdateTip");
}

void Root::_show_announcements_dialog(const Json& announcements, bool mark_seen) {
  NoticeDialog& dialog = _open_notice_dialog(700.0f, 10.0f);
  VBox& column = dialog.column();
  dialog.add_label(column, "A N N O U N C E M E N T", 10, CAPTION, HAlign::center, false);
  dialog.add_label(column, "公  告", 26, TITLE_GOLD, HAlign::center, false);
  // Reads the cached update, not a parameter, to mention an optional new version above the list.
  if (json_bool_or(cached_update, "has_update", false) && !json_bool_or(cached_update, "force", false)) {
    dialog.add_label(column, fmt::format("有新版本 v{} 可用", json_string_or(cached_update, "version_name", "")), 11,
                     MUTED, HAlign::center, true);
  }
  auto* scroll = column.add_child(std::make_unique<Scroll>("List"));
  scroll->set_custom_minimum_size({0.0f, 360.0f});
  auto* list = scroll->add_child(std::make_unique<VBox>());
  list->set_separation(14.0f);
  std::vector<long long> shown;
  const int utc_offset = local_utc_offset_minutes();
  for (const Json& announcement : announcements) {
    // Entries that are not records are neither shown nor put among the ids to be marked as seen.
    if (!announcement.is_object()) continue;
    shown.push_back(id_of(announcement));
    const bool pinned = json_bool_or(announcement, "pinned", false);
    auto* entry = list->add_child(std::make_unique<VBox>("Announcement"));
    entry->set_separation(4.0f);
    dialog.add_label(*entry, (pinned ? "【置顶】" : "") + json_string_or(announcement, "title", ""), 17,
                     pinned ? TITLE_GOLD : TEXT, HAlign::left, true);
    dialog.add_label(*entry, _notice_fmt_time(json_string_or(announcement, "created_at", ""), utc_offset), 10, MUTED,
                     HAlign::left, false);
    dialog.add_label(*entry, json_string_or(announcement, "body", ""), 13, Color::hex("#c9c6bc"), HAlign::left, true);
    auto* line = entry->add_child(std::make_unique<ColorRect>(Color{0.79f, 0.635f, 0.153f, 0.18f}, "Separator"));
    line->set_custom_minimum_size({0.0f, 1.0f});
  }
  // Ids are stored on this button's press, not when the list is shown. The file is read again and
  // merged, so earlier ids stay and none is added twice. A list opened from the menu passes
  // mark_seen as false, so the automatic check can still show it.
  dialog.add_button(column, "知 道 了", true, {170.0f, 44.0f}, 16).pressed.connect(&dialog, [this, mark_seen, shown] {
    if (mark_seen) {
      std::vector<long long> seen = _load_seen_notices();
      for (const long long id : shown) {
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) seen.push_back(id);
      }
      _save_seen_notices(seen);
    }
    _close_notice_dialog();
  });
}

// ---- Download.

std::optional<std::string> Root::_update_link(std::string_view apk_url, std::string_view base_url) {
  const std::string_view link = apk_url.empty() ? DEFAULT_APK_URL : apk_url;
  if (has_scheme(link)) {
    const std::string origin = origin_of(link);
    // An address without "://" has an empty origin, which fails the https test, so two empty
    // origins do not count as equal.
    const bool own_server = origin.starts_with("https://") && origin == origin_of(base_url);
    return own_server ? std::optional<std::string>(link) : std::nullopt;
  }
  std::string_view base = base_url;
  std::string_view path = link;
  while (base.ends_with('/')) base.remove_suffix(1);
  while (path.starts_with('/')) path.remove_prefix(1);
  return fmt::format("{}/{}", base, path);
}

void Root::_do_update_download(const Json& update) {
  const std::string apk_url = json_string_or(update, "apk_url", std::string(DEFAULT_APK_URL));
  const std::optional<std::string> link = _update_link(apk_url, net ? std::string_view(net->base_url) : "");
  bool opened = false;
  // An opener supplied in parts_ takes the place of the platform's own.
  if (link) opened = (parts_.open_url ? parts_.open_url(*link) : open_url(*link)).ok;
  // The dialog may be gone or be one without a tip line, and then there is nowhere to report the
  // outcome.
  if (!notice_overlay || !notice_overlay->tip) return;
  Label* tip = notice_overlay->tip;
  const std::string shown = link.value_or(apk_url);
  tip->set_text((opened ? "已打开下载：" : "无法打开浏览器，请手动访问：") + shown);
  tip->set_color(opened ? OK_GREEN : WARN_RED);
}

// ---- Seen announcements and times.

std::filesystem::path Root::_seen_notices_path() { return user_path("varkon_notice_seen.json"); }

// A missing or malformed file gives an empty list, so the announcements count as unseen. Entries
// that are not integers are skipped.
std::vector<long long> Root::_load_seen_notices() {
  std::vector<long long> ids;
  const std::optional<Json> file = read_json_file(_seen_notices_path());
  if (!file || !file->is_object()) return ids;
  const Json* list = json_field(*file, "ids");
  if (!list || !list->is_array()) return ids;
  for (const Json& id : *list) {
    if (const auto number = json_integer(id)) ids.push_back(*number);
  }
  return ids;
}

// The result of the write is dropped on purpose: if it fails, the announcements are shown again at
// a later check.
void Root::_save_seen_notices(const std::vector<long long>& ids) {
  (void)write_file_atomic(_seen_notices_path(), Json{{"ids", ids}}.dump());
}

// Turns a UTC time into local date and minutes; text it cannot read comes back unchanged. With an
// offset of 480, "2024-02-29T20:15:00Z" gives "2024-03-01 04:15".
std::string Root::_notice_fmt_time(std::string_view iso, int utc_offset_minutes) {
  std::string_view text = iso;
  if (text.ends_with('Z')) text.remove_suffix(1);
  // 19 is the length of "YYYY-MM-DDTHH:MM:SS". Reading at fixed positions below depends on this
  // test; whatever follows, such as a fraction, is ignored.
  if (text.size() < 19) return std::string(iso);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const bool shaped = digits(text, 0, 4, year) && text[4] == '-' && digits(text, 5, 2, month) && text[7] == '-' &&
                      digits(text, 8, 2, day) && (text[10] == 'T' || text[10] == ' ') && digits(text, 11, 2, hour) &&
                      text[13] == ':' && digits(text, 14, 2, minute) && text[16] == ':' && digits(text, 17, 2, second);
  // Second 60 is let through as a leap second; seconds are not shown in the result.
  if (!shaped || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
      minute > 59 || second > 60) {
    return std::string(iso);
  }
  const long long utc_minutes = (days_from_civil(year, month, day) * 24 + hour) * 60 + minute;
  const long long local = utc_minutes + utc_offset_minutes;
  // Rounds down for times before 1970 too, where plain division would round towards zero. A local
  // value of -30 gives day -1 and minute 1410, which is 23:30 on 1969-12-31.
  const long long days = local >= 0 ? local / 1440 : -((-local + 1439) / 1440);
  const long long in_day = local - days * 1440;
  long long y = 0;
  int m = 0, d = 0;
  civil_from_days(days, y, m, d);
  return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}", y, m, d, in_day / 60, in_day % 60);
}

}  // namespace quarn
