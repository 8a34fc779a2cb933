/*
 * Drives the shell's root through its announcement and update dialogs against a fake network, and
 * checks what is shown, what is remembered as seen and which download links are opened. A typical
 * test reloads the scene, answers the two requests of a notice check, then reads the open dialog
 * by walking the node tree under root().notice_overlay. Two things outlive a reload: the root's
 * statics and the file of seen ids. Tests that loop over checks therefore set both before they
 * reload, or one case would decide the outcome of the next. Link building, reading the seen file
 * and time formatting are tested by calling the root's static functions directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "online_root_fixture.h"
#include "platform/ui/box_container.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/notice_dialog.h"
#include "support/golden_image.h"

namespace quarn {
namespace {

// Depth first, with a control ahead of its own descendants, so the result follows tree order. The
// node passed in is not listed itself, and a child that is no Control is still searched. The
// pointers are borrowed from the tree and last only as long as its nodes.
void collect(const Node& node, std::vector<const Control*>& out) {
  for (const auto& child : node.children()) {
    if (const auto* control = dynamic_cast<const Control*>(child.get())) out.push_back(control);
    collect(*child, out);
  }
}

// The defaults give an unpinned record, so a test names only what it is about; most differ in the
// id alone, which is what the seen list stores.
Json announcement(long long id, std::string title = "维护公告", bool pinned = false) {
  return {{"id", id}, {"title", std::move(title)}, {"body", "今晚维护"}, {"pinned", pinned},
          {"created_at", "2026-03-01T08:05:00Z"}};
}

// The version code 70 is above the client's 65. The size of 0 keeps the APK part out of the
// version line, the spaces around the notes let a test see that they are trimmed, and the path is
// relative to the server.
Json update_record(bool force = false) {
  return {{"has_update", true}, {"force", force}, {"version_name", "1.2"}, {"version_code", 70},
          {"size_bytes", 0}, {"notes", "  修复若干问题  "}, {"apk_url", "/download/varkon.apk"}};
}

class RootNoticesTest : public OnlineRootFixture {
 protected:
  // Answers the open automatic or on-demand check: the announcements, then the update record.
  void answer_check(const Json& announcements, const Json& update) {
    // The step after each answer lets the root handle it before the test goes on. A failed ASSERT
    // leaves only this helper, so the calling test still runs on and may report further failures.
    ASSERT_TRUE(net_->answer("announcements", FakeNet::ok({{"announcements", announcements}})));
    step();
    ASSERT_TRUE(net_->answer("update 65", FakeNet::ok({{"update", update}})));
    step();
  }
  // The scene gets a new Root, so call root() again afterwards; a reference taken before the
  // reload belongs to the old one. The new root's automatic check then waits for answer_check().
  void reload() {
    root().return_to_menu();
    step(2);
  }
  // Empty when no dialog is open, which makes has_text() false and label_with() null without a
  // check of their own.
  std::vector<const Control*> dialog_controls() {
    std::vector<const Control*> found;
    if (root().notice_overlay) collect(*root().notice_overlay, found);
    return found;
  }
  // Button texts are put in brackets so that a test can tell a button from a label with the same
  // words: "[稍  后]" matches only the button.
  std::vector<std::string> dialog_texts() {
    std::vector<std::string> texts;
    for (const Control* control : dialog_controls()) {
      if (const auto* label = dynamic_cast<const Label*>(control)) texts.push_back(label->text());
      if (const auto* button = dynamic_cast<const Button*>(control)) texts.push_back("[" + button->text() + "]");
    }
    return texts;
  }
  // The whole text must match, and the first label in tree order wins. Null means that no such
  // label is in the open dialog.
  const Label* label_with(std::string_view text) {
    for (const Control* control : dialog_controls()) {
      const auto* label = dynamic_cast<const Label*>(control);
      if (label && label->text() == text) return label;
    }
    return nullptr;
  }
  bool has_text(std::string_view text) {
    const std::vector<std::string> texts = dialog_texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // Emits the button's signal directly, with no pointer input involved. The text is given without
  // the brackets that dialog_texts() adds.
  void press(std::string_view text) {
    for (const Control* control : dialog_controls()) {
      const auto* button = dynamic_cast<const Button*>(control);
      if (button && button->text() == text) {
        // The handler may close the dialog and free the controls being looped over, so the loop
        // must not go on after this. The cast is needed because collect() hands out const
        // pointers.
        const_cast<Button*>(button)->pressed.emit();
        step();
        return;
      }
    }
    ADD_FAILURE() << "no button " << text;
  }
  // Which dialog is open: "update", "list", "simple" or "".
  std::string dialog_kind() {
    // The two larger dialogs are known by their spaced-out English headings. "simple" is what
    // remains, so a dialog whose heading changes would be reported as "simple" too.
    if (!root().notice_overlay) return "";
    if (has_text("S O F T W A R E   U P D A T E")) return "update";
    if (has_text("A N N O U N C E M E N T")) return "list";
    return "simple";
  }
};

// Two checks run per case with a reload between them and no button pressed, so nothing becomes
// seen on the way. With an update and unseen ids 3 and 7, the first check opens the update dialog;
// the second finds the prompt already used in this run and goes on to the list. With no update,
// the list opens both times.
TEST_F(RootNoticesTest, TheAutomaticCheckPromptsAnUpdateOncePerRunThenShowsUnseenAnnouncements) {
  struct Case {
    const char* name;
    Json update;
    std::vector<long long> seen;
    Json announcements;
    std::string first;
    std::string after_reload;
  };
  const Json both = Json::array({announcement(3), announcement(7)});
  const std::vector<Case> cases = {
      {"update offered, unseen", update_record(), {}, both, "update", "list"},
      {"update forced, unseen", update_record(true), {}, both, "update", "list"},
      {"update offered, all seen", update_record(), {3, 7}, both, "update", ""},
      {"no update, unseen", Json::object(), {3}, both, "list", "list"},
      {"no update, all seen", Json::object(), {3, 7, 9}, both, "", ""},
      {"no update, no announcements", {{"has_update", false}}, {}, Json::array(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, since the static survives reloads and an earlier case's prompt would
    // suppress this one's.
    Root::statics().update_shown = false;
    Root::_save_seen_notices(c.seen);
    reload();
    answer_check(c.announcements, c.update);
    EXPECT_EQ(dialog_kind(), c.first);
    reload();
    answer_check(c.announcements, c.update);
    EXPECT_EQ(dialog_kind(), c.after_reload);
    // An optional update that was already prompted is still mentioned inside the list by its
    // version. A forced one is not, and without a list there is no place for the line.
    const bool heads_with_version = c.after_reload == "list" && json_bool_or(c.update, "has_update", false) &&
                                    !json_bool_or(c.update, "force", false);
    EXPECT_EQ(has_text("有新版本 v1.2 可用"), heads_with_version);
  }
}

// Dismissing adds to the stored ids instead of replacing them: 1 from before plus 3 and 7 from the
// list gives 1, 3, 7.
TEST_F(RootNoticesTest, DismissingAnAutomaticListMarksItsIdsSeen) {
  Root::_save_seen_notices({1});
  reload();
  // The bare string among the records must be passed over without spoiling the list or adding an
  // id.
  answer_check(Json::array({announcement(3), "not a record", announcement(7)}), Json::object());
  ASSERT_EQ(dialog_kind(), "list");
  press("知 道 了");
  EXPECT_EQ(root().notice_overlay, nullptr);
  EXPECT_EQ(read_json_file(user_path("varkon_notice_seen.json")), (Json{{"ids", {1, 3, 7}}}));

  // With 3 and 7 both seen nothing opens, while a single unseen id, 9 next to the seen 3, is
  // enough to open the list again.
  reload();
  answer_check(Json::array({announcement(3), announcement(7)}), Json::object());
  EXPECT_EQ(dialog_kind(), "");
  reload();
  answer_check(Json::array({announcement(3), announcement(9)}), Json::object());
  EXPECT_EQ(dialog_kind(), "list");
}

// A check asked for by the player differs from the automatic one: it offers the update although
// this run has prompted it, says so when there is nothing to show, and leaves the seen ids alone.
TEST_F(RootNoticesTest, TheNoticeButtonShowsTheUpdateTheListOrNoNoticesAndMarksNothing) {
  struct Case {
    const char* name;
    Json announcements;
    Json update;
    std::string kind;
  };
  const std::vector<Case> cases = {
      {"nothing", Json::array(), Json::object(), "simple"},
      {"an update", Json::array({announcement(3)}), update_record(), "update"},
      {"announcements", Json::array({announcement(3, "<b>新活动</b>", true)}), Json::object(), "list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set to true so that the update case proves the button ignores the once-per-run limit.
    Root::statics().update_shown = true;
    Root::_save_seen_notices({});
    reload();
    // The reload starts an automatic check of its own. It is answered with nothing first, so that
    // the answers below go to the check made by the button.
    answer_check(Json::array(), Json::object());
    root().open_announcements();
    answer_check(c.announcements, c.update);
    EXPECT_EQ(dialog_kind(), c.kind);
    if (c.kind == "simple") {
      EXPECT_TRUE(has_text("公  告"));
      EXPECT_TRUE(has_text("暂无公告。"));
    }
    if (c.kind == "list") {
      // Server texts stand as they came.
      const Label* title = label_with("【置顶】<b>新活动</b>");
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->color(), Color::hex("#ffd978"));
      EXPECT_EQ(title->font_size(), 17);
      press("知 道 了");
      // The same button that stores ids after an automatic check must store none here, or reading
      // the list on demand would silence a later automatic one.
      EXPECT_TRUE(Root::_load_seen_notices().empty());
    }
  }
}

// The opening check is answered and the log cleared after the match begins, so any entry in it
// must come from the two calls below. Both ways in are tried, the button's and the fetch itself.
TEST_F(RootNoticesTest, NothingIsFetchedDuringAnOnlineMatch) {
  answer_check(Json::array(), Json::object());
  begin();
  net_->asked.clear();
  root().open_announcements();
  root()._fetch_app_notices();
  step();
  EXPECT_TRUE(net_->asked.empty());
}

// Each case changes one field of the standard record. An empty version name falls back to the
// code, giving v70, and 31457280 bytes divided by 1048576 gives the 30.0 in the size text. A
// forced update changes the title, drops the later button and turns the hint into a warning in
// another colour.
TEST_F(RootNoticesTest, TheUpdateDialogTellsTheVersionSizeAndWhetherItIsForced) {
  struct Case {
    const char* name;
    Json changes;
    std::string title;
    std::string version_line;
    bool later_button;
  };
  const std::vector<Case> cases = {
      {"offered", Json::object(), "发现新版本  v1.2", "当前版本 code 65  →  最新版本 code 70", true},
      {"without a name", {{"version_name", ""}}, "发现新版本  v70", "当前版本 code 65  →  最新版本 code 70", true},
      {"30 MiB", {{"size_bytes", 31457280}}, "发现新版本  v1.2",
       "当前版本 code 65  →  最新版本 code 70  ·  APK 30.0 MB", true},
      {"forced", {{"force", true}}, "需要更新到新版本  v1.2", "当前版本 code 65  →  最新版本 code 70", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json update = update_record();
    // Json::update overwrites the keys given and keeps the others; an empty object leaves the
    // record as it was.
    update.update(c.changes);
    root()._show_update_dialog(update);
    step();
    const Label* title = label_with(c.title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font_size(), 26);
    ASSERT_NE(label_with(c.version_line), nullptr);
    // The record holds these notes with two spaces on either side, and the label is compared
    // whole, so this passes only if they were trimmed.
    EXPECT_NE(label_with("修复若干问题"), nullptr);
    EXPECT_TRUE(has_text("[立  即  更  新]"));
    EXPECT_EQ(has_text("[稍  后]"), c.later_button);
    const Label* hint = label_with(c.later_button ? "下载完成后在浏览器/通知栏点击安装包即可覆盖安装（同签名，账号与设置保留）。"
                                                  : "当前版本过低，需要更新后才能继续游玩与联机。");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->color(), Color::hex(c.later_button ? "#8b8778" : "#ff8f82"));
  }
  // Only one dialog is ever open.
  EXPECT_EQ(root().ui_layer->find_child("NoticeDialog"), root().notice_overlay);
}

TEST_F(RootNoticesTest, AForcedUpdateDialogStaysAfterTheDownload) {
  // The faked browser reports success. Even then the dialog must remain, because a forced update
  // leaves the player no other way on.
  parts_.open_url = [](std::string_view) { return Result::success(); };
  root()._show_update_dialog(update_record(true));
  press("立  即  更  新");
  ASSERT_NE(root().notice_overlay, nullptr);
  EXPECT_EQ(dialog_kind(), "update");
}

// A path is joined to the base with exactly one slash, however many either side brings, and an
// empty one becomes the default download path. A full address passes only if its scheme, host and
// port are those of the base. Host and scheme are compared without regard to case, yet the link is
// returned as it was spelled. No value means that the link is refused.
TEST_F(RootNoticesTest, UpdateLinksStayOnTheGameServer) {
  struct Case {
    const char* apk_url;
    const char* base_url;
    std::optional<std::string> link;
  };
  const std::string own = "https://play.example.com";
  // Several refused entries begin with the very text of the base address, so comparing prefixes
  // would not do: what stands before an @ is no host, a longer host name is another host, and an
  // added port is another server.
  const std::vector<Case> cases = {
      {"/download/varkon.apk", "https://play.example.com", own + "/download/varkon.apk"},
      {"download/varkon.apk", "https://play.example.com/", own + "/download/varkon.apk"},
      {"//download/a.apk", "https://play.example.com//", own + "/download/a.apk"},
      {"", "https://play.example.com", own + "/download/varkon.apk"},
      {"https://play.example.com/v2/a.apk", "https://play.example.com", own + "/v2/a.apk"},
      {"HTTPS://PLAY.example.com/a.apk", "https://play.example.com", "HTTPS://PLAY.example.com/a.apk"},
      {"http://play.example.com/a.apk", "https://play.example.com", std::nullopt},
      {"https://other.example.com/a.apk", "https://play.example.com", std::nullopt},
      {"https://play.example.com@evil.example/a.apk", "https://play.example.com", std::nullopt},
      {"https://play.example.com.evil.example/a.apk", "https://play.example.com", std::nullopt},
      {"https://play.example.com:8443/a.apk", "https://play.example.com", std::nullopt},
      {"file:///etc/passwd", "https://play.example.com", std::nullopt},
      {"javascript:alert(1)", "https://play.example.com", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apk_url);
    EXPECT_EQ(Root::_update_link(c.apk_url, c.base_url), c.link);
  }
}

// The tip always spells out the address, so the player can type it when the browser fails. A link
// to another server gets the failure tip as well, but the browser is never asked: its opened list
// stays empty although browser_works is true.
TEST_F(RootNoticesTest, TheDownloadTipTellsWhetherTheBrowserOpened) {
  struct Case {
    const char* name;
    const char* apk_url;
    bool browser_works;
    std::string tip;
    const char* colour;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"opened", "/d/a.apk", true, "已打开下载：https://play.example.com/d/a.apk", "#66ff88",
       {"https://play.example.com/d/a.apk"}},
      {"no browser", "/d/a.apk", false, "无法打开浏览器，请手动访问：https://play.example.com/d/a.apk", "#ff8f82",
       {"https://play.example.com/d/a.apk"}},
      {"a foreign link", "https://evil.example/a.apk", true, "无法打开浏览器，请手动访问：https://evil.example/a.apk",
       "#ff8f82", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> opened;
    // The address is recorded before the result is chosen, so a failed opening still counts as an
    // attempt. The function is set anew for each case because it refers to that case's locals.
    parts_.open_url = [&](std::string_view url) {
      opened.emplace_back(url);
      return c.browser_works ? Result::success() : Result::failure("无法打开浏览器");
    };
    net_->base_url = "https://play.example.com";
    Json update = update_record();
    update["apk_url"] = c.apk_url;
    root()._show_update_dialog(update);
    press("立  即  更  新");
    EXPECT_EQ(opened, c.opened);
    ASSERT_NE(root().notice_overlay->tip, nullptr);
    EXPECT_EQ(root().notice_overlay->tip->text(), c.tip);
    EXPECT_EQ(root().notice_overlay->tip->color(), Color::hex(c.colour));
  }
}

// Anything but an object with a list under "ids" reads as no ids and raises no error. Inside the
// list only whole numbers count: from 4, "5", 6.5 and 8 remain 4 and 8.
TEST_F(RootNoticesTest, TheSeenFileReadsOnlyAnObjectWithAListOfIds) {
  struct Case {
    const char* name;
    std::optional<std::string> content;
    std::vector<long long> ids;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, {}},
      {"not JSON", "{ids: [1", {}},
      {"a bare list", "[1, 2]", {}},
      {"ids not a list", R"({"ids": 3})", {}},
      {"mixed entries", R"({"ids": [4, "5", 6.5, 8]})", {4, 8}},
      {"written by the game", R"({"ids":[3,7]})", {3, 7}},
  };
  const auto path = Root::_seen_notices_path();
  EXPECT_EQ(path.filename(), "varkon_notice_seen.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's file, so "missing" really means missing; removing a file that is
    // not there is no error.
    std::filesystem::remove(path);
    if (c.content) {
      ASSERT_TRUE(write_file_atomic(path, *c.content));
    }
    EXPECT_EQ(Root::_load_seen_notices(), c.ids);
  }
  // Saving is checked down to the exact bytes, compact and without a trailing newline, and this is
  // the text that the last case above reads back.
  Root::_save_seen_notices({3, 7});
  EXPECT_EQ(read_file(path), R"({"ids":[3,7]})");
}

// The update dialog at 1280 x 720 over the bare menu; the picture is left in the build folder.
TEST_F(RootNoticesTest, TheUpdateDialogLooksAsDesigned) {
  std::string error;
  // The small context only tells whether this machine can render offscreen. Without one the test
  // is skipped instead of failed.
  if (!GlContext::create_offscreen(8, 8, &error)) GTEST_SKIP() << "no offscreen GL: " << error;
  Json update = update_record();
  // A size and three lines of notes, so that the picture covers the APK part of the version line
  // and the wrapping of the notes area.
  update["size_bytes"] = 31457280;
  update["notes"] = "· 新增旧金山战区\n· 修复联机对局偶发不同步\n· 优化大规模战斗的帧率";
  root()._show_update_dialog(update);
  step();
  std::optional<RgbaImage> image = testing_ui::render_ui(*tree_.root(), {1280, 720}, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_TRUE(testing_ui::matches_golden(
      *image, std::filesystem::path(QUARN_TEST_SOURCE_DIR) / "tests/shell/golden/update_dialog.png",
      QUARN_TEST_OUTPUT_DIR, "update_dialog"));
}

// The offset is in minutes and may carry the date along: 20:00 on 31 December plus 480 minutes is
// 04:00 on 1 January of the next year, and 02:00 on 1 March minus 180 is 23:00 on 28 February.
// Seconds and fractions are dropped. A text that is no real date and time, such as month 13, 30
// February or hour 24, comes back unchanged, as does a date with no time.
TEST(NoticeTimeTest, AnUtcTimeIsShownInTheLocalZoneAndAnythingElseAsItCame) {
  struct Case {
    const char* iso;
    int offset_minutes;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"2026-03-01T08:05:00Z", 480, "2026-03-01 16:05"},
      {"2026-03-01T08:05:00.250Z", 480, "2026-03-01 16:05"},
      {"2026-12-31T20:00:00Z", 480, "2027-01-01 04:00"},
      {"2026-03-01 02:00:00", -180, "2026-02-28 23:00"},
      {"2024-02-28T23:30:00Z", 60, "2024-02-29 00:30"},
      {"2026-03-01T08:05:00+08:00", 0, "2026-03-01 08:05"},
      {"2026-03-01", 480, "2026-03-01"},
      {"", 480, ""},
      {"yesterday around noon, roughly", 480, "yesterday around noon, roughly"},
      {"2026-13-01T00:00:00Z", 480, "2026-13-01T00:00:00Z"},
      {"2026-02-30T00:00:00Z", 480, "2026-02-30T00:00:00Z"},
      {"2026-03-01T24:00:00Z", 480, "2026-03-01T24:00:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(Root::_notice_fmt_time(c.iso, c.offset_minutes), c.shown);
  }
}

}  // namespace
}  // namespace quarn
