/*
 * Checks the lobby of the online overlay: the profile lines, invitations, friends, and world and
 * private chat. Tests about traffic sign in through the test server and compare the overlay's
 * texts with the messages the server logged. Tests about display alone use a client that never
 * logs in, set the mode by hand and emit messages on the client's signal. After such an emit a
 * zero-length step is enough, whereas anything that crosses the socket has to be waited for with
 * step_until.
 */
#include <fmt/format.h>

#include "core/utf8.h"
#include "online_ui_fixture.h"

namespace quarn::testing_online {
namespace {

using OnlineUiLobbyTest = OnlineUiTest;

// One overlay is rebuilt for each record, so a value left over from the case before would show up
// as a wrong line.
TEST_F(OnlineUiLobbyTest, TheProfileShowsRecordDefaultsAndContactStates) {
  struct Case {
    const char* name;
    Json user;
    const char* record;
    const char* contacts;
    bool green;
  };
  // The expected texts hold the defaults: a missing rating reads 1000, a missing level 1, the
  // counts 0. An address without its verified flag reads as unverified and stays dim; one verified
  // contact, here the phone, is enough for green.
  const std::vector<Case> cases = {
      {"an empty record", Json::object(), "积分 1000  ·  场次 0  ·  胜 0 / 负 0  ·  等级 1", "邮箱：未绑定    手机：未绑定",
       false},
      {"an unverified address", {{"email", "a@b.cn"}, {"rating", 1200}, {"games", 3}, {"wins", 2}, {"losses", 1}},
       "积分 1200  ·  场次 3  ·  胜 2 / 负 1  ·  等级 1", "邮箱：未验证    手机：未绑定", false},
      {"a verified phone alone", {{"phone", "13800000000"}, {"phone_verified", true}, {"level", 5}},
       "积分 1000  ·  场次 0  ·  胜 0 / 负 0  ·  等级 5", "邮箱：未绑定    手机：已认证", true},
  };
  Net& net = client("solo");
  OnlineUi& ui = overlay(net);
  ui.show();
  ui.mode = OverlayMode::lobby;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.user = UserProfile(c.user);
    ui._rebuild();
    EXPECT_TRUE(shows(ui, c.record));
    const auto line = labels(ui, c.contacts);
    // The colour is read from the first match, so there must be exactly one label with the text.
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0]->color(), c.green ? C_ALLY : C_DIM);
    tree_->step(0.0);
  }
}

// Follows the inbox through its whole life: filled by messages, shortened by declining, emptied by
// accepting, and filled again to see that logout clears it.
TEST_F(OnlineUiLobbyTest, InvitationsAreKeptOnceAnsweredTogetherAndLogoutEmptiesThem) {
  Net& net = logged_in("ann");
  OnlineUi& ui = overlay(net);
  ui.open("");
  const Json bob = {{"display_name", "bob"}};
  const auto invite = [&](Json code, const char* map) {
    net.ws_message.emit({{"t", "invite"}, {"code", std::move(code)}, {"map", map}, {"from", bob}});
  };
  invite("ROOM01", "tokyo");
  invite("ROOM01", "tokyo");
  // "moon" names no known map. The invitation is kept all the same, and the text further down
  // shows empty parentheses where the map's name would be.
  invite("ROOM02", "moon");
  tree_->step(0.0);
  // Three messages arrived but two have the same code, so two invitations remain.
  ASSERT_EQ(ui.invites_inbox.size(), 2u);
  EXPECT_TRUE(shows(ui, "bob 邀请你加入房间 ROOM01（东京新宿）"));

  // Declining sends nothing, shows the next one, and the client's copy is not offered again.
  net.pending_invites = {Json{{"code", "ROOM01"}}};
  // Wait for the client's first query before clearing the log. If it arrived afterwards, the check
  // below that declining sent no socket message would fail.
  ASSERT_TRUE(wait_for_server([&] { return !sent_by("ann", "state:query").empty(); }));
  server_.clear_log();
  ASSERT_TRUE(click(ui, "拒 绝"));
  tree_->step(0.0);
  EXPECT_EQ(ui.toast_text(), "已忽略邀请");
  EXPECT_TRUE(net.pending_invites.empty());
  EXPECT_TRUE(shows(ui, "bob 邀请你加入房间 ROOM02（）"));
  EXPECT_TRUE(log_of(LoggedRequest::Kind::SocketMessage).empty());

  // Accepting withdraws every invitation of its code and joins that room.
  invite("ROOM02", "moon");  // a duplicate: not kept
  // Filled again so that accepting has something to remove from the client's list too.
  net.pending_invites = {Json{{"code", "ROOM02"}}};
  ASSERT_TRUE(click(ui, "接 受 邀 请"));
  EXPECT_TRUE(ui.invites_inbox.empty());
  EXPECT_TRUE(net.pending_invites.empty());
  ASSERT_TRUE(step_until([&] { return !sent_by("ann", "room:join").empty(); }));
  EXPECT_EQ(sent_by("ann", "room:join")[0]["code"], "ROOM02");
  // The player was in no room, so the join is not preceded by a leave.
  EXPECT_TRUE(sent_by("ann", "room:leave").empty());

  // The join row trims and upper-cases; an empty one gives an error.
  ASSERT_TRUE(click(ui, "加入房间"));
  EXPECT_EQ(ui.toast_text(), "请输入房间码");
  ASSERT_TRUE(type_into(ui, "输入 6 位房间码", " abc123xyz "));
  // The field stops at eight characters and the leading space is one of them, so "yz " is lost.
  // Trimming happens only on sending: " abc123x" becomes the seven characters ABC123X.
  EXPECT_EQ(ui.fields["join_code"], " abc123x");
  ASSERT_TRUE(click(ui, "加入房间"));
  ASSERT_TRUE(step_until([&] { return sent_by("ann", "room:join").size() == 2; }));
  EXPECT_EQ(sent_by("ann", "room:join")[1]["code"], "ABC123X");

  // Gives logout a room and an invitation to clear; without them the checks below would prove
  // nothing.
  ui.room = {{"code", "ABC123X"}};
  invite("ROOM03", "tokyo");
  ASSERT_TRUE(click(ui, "退出登录"));
  ASSERT_TRUE(step_until([&] { return ui.mode == OverlayMode::login; }));
  EXPECT_TRUE(ui.invites_inbox.empty());
  EXPECT_TRUE(OnlineUi::empty(ui.room));
  EXPECT_TRUE(shows(ui, "岚 铠 · 登 录 / 注 册"));
}

// Runs two real sessions against one server, so most steps act in one overlay and wait for the
// effect in the other.
TEST_F(OnlineUiLobbyTest, TwoPlayersBefriendChatAndSeeEachOther) {
  Net& ann_net = logged_in("ann");
  Net& bob_net = logged_in("bob");
  OnlineUi& ann = overlay(ann_net);
  OnlineUi& bob = overlay(bob_net);
  ann.open("");
  bob.open("");
  // The hint for an empty list is checked next, which makes sense only once both lists have
  // loaded.
  ASSERT_TRUE(step_until([&] { return ann.friends_loaded && bob.friends_loaded; }));
  EXPECT_TRUE(shows(ann, "还没有好友。搜索对方 UID 发送好友申请；对方接受后可私聊、邀请加入房间。"));

  // Ann finds Bob by his uid and asks; Bob sees the request and accepts.
  ASSERT_TRUE(type_into(ann, "输入好友 UID 或用户名", bob_net.user.uid()));
  ASSERT_TRUE(click(ann, "搜索 / 加好友"));
  ASSERT_TRUE(step_until([&] { return ann.toast_text() == "已向 bob 发送好友申请"; }));
  // Bob does nothing here: the request has to reach his open lobby by itself.
  ASSERT_TRUE(step_until([&] { return shows(bob, "ann（UID " + ann_net.user.uid() + "）"); }));
  ASSERT_TRUE(click(bob, "接受"));
  ASSERT_TRUE(step_until([&] { return shows(ann, "好友列表（1/1 在线）") && shows(bob, "好友列表（1/1 在线）"); }));
  EXPECT_TRUE(shows(ann, "UID " + bob_net.user.uid() + "  ·  积分 1000  ·  在线"));
  // Searching again: already a friend, nothing sent.
  const int requests = http_requests_to("/api/friends/request");
  // The uid is still in the search field, so the second press repeats the same search. The request
  // count taken before shows that it stops at the lookup.
  ASSERT_TRUE(click(ann, "搜索 / 加好友"));
  ASSERT_TRUE(step_until([&] { return ann.toast_text() == "bob 已经在你的好友/申请列表中"; }));
  EXPECT_EQ(http_requests_to("/api/friends/request"), requests);

  // A world line reaches Ann's open world tab without a rebuild; Bob, on his friends tab, counts it.
  ASSERT_TRUE(click(ann, "世界频道"));
  ASSERT_TRUE(step_until([&] { return shows(ann, "还没有消息，来说第一句吧。"); }));
  // Taken before the line arrives. An unchanged count afterwards proves that the label was added
  // to the open tab in place, and the hint for an empty channel has to go the same way.
  const std::uint64_t ann_builds = ann.rebuild_count;
  bob_net.ws_send({{"t", "chat:send"}, {"body", "有人打东京吗"}});
  ASSERT_TRUE(step_until([&] { return shows(ann, "有人打东京吗"); }));
  EXPECT_EQ(ann.rebuild_count, ann_builds);
  EXPECT_FALSE(shows(ann, "还没有消息，来说第一句吧。"));
  ASSERT_TRUE(step_until([&] { return shows(bob, "世界频道  ●1"); }));

  // Ann writes to Bob: his friend row carries the unread mark; her own line shows once.
  ASSERT_TRUE(click(ann, "好友"));
  ASSERT_TRUE(click(ann, "私聊"));
  EXPECT_TRUE(shows(ann, "私聊 · bob"));
  // The spaces around the text are trimmed before sending, as the body in the server's log shows.
  ASSERT_TRUE(type_into(ann, "输入私聊内容…（Enter 发送）", "  来一局  "));
  press_enter();
  ASSERT_TRUE(step_until([&] { return shows(bob, "ann  ●1"); }));
  EXPECT_EQ(bob.toast_text(), "收到 ann 的私聊消息");
  // Exactly one label: a line shown both on sending and on the server's answer would give two.
  ASSERT_TRUE(step_until([&] { return labels(ann, "来一局").size() == 1; }));
  EXPECT_EQ(sent_by("ann", "chat:send").back()["body"], "来一局");
  // The copy of one's own message that a server may send back is not shown again.
  ann_net.ws_message.emit({{"t", "chat:new"},
                           {"channel", "dm"},
                           {"msg", {{"from", {{"user_id", ann_net.user.id()}, {"uid", ann_net.user.uid()}}},
                                    {"body", "来一局"}}}});
  EXPECT_EQ(labels(ann, "来一局").size(), 1u);

  // Bob opens the conversation: the mark goes, the history shows the message.
  ASSERT_TRUE(click(bob, "私聊"));
  ASSERT_TRUE(step_until([&] { return shows(bob, "来一局"); }));
  // The entry is erased, not set to zero, so the test counts the key.
  EXPECT_EQ(bob.dm_unread.count(ann_net.user.uid()), 0u);
  // Bob leaves: Ann's dot and count follow.
  bob_net.ws_close();
  // Returns from the conversation to the list. The friend stays in it and only the online part
  // falls, from 1/1 to 0/1.
  ASSERT_TRUE(click(ann, "好友"));
  ASSERT_TRUE(step_until([&] { return shows(ann, "好友列表（0/1 在线）"); }));
}

TEST_F(OnlineUiLobbyTest, ChatInputIsCutAtThreeHundredAndBlankTextSendsNothing) {
  Net& net = logged_in("ann");
  OnlineUi& ui = overlay(net);
  ui.open("");
  ASSERT_TRUE(click(ui, "世界频道"));
  ASSERT_TRUE(type_into(ui, "说点什么…（Enter 发送）", "   "));
  ASSERT_TRUE(click(ui, "发 送"));
  // The limit counts characters, not bytes: this character takes three bytes in UTF-8, so 320 of
  // them are 960 bytes, and the 300 that remain are 900.
  std::string long_text;
  for (int i = 0; i < 320; ++i) long_text += "字";
  ASSERT_TRUE(type_into(ui, "说点什么…（Enter 发送）", long_text));
  ASSERT_TRUE(click(ui, "发 送"));
  ASSERT_TRUE(step_until([&] { return !sent_by("ann", "chat:send").empty(); }));
  tree_->step(0.02);
  const auto sent = sent_by("ann", "chat:send");
  // The blank line was submitted first, so it would be in the log before the long one; a single
  // entry means it was never sent.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(utf8_length(sent[0]["body"].get<std::string>()), 300u);
  // Sending removes the field's key altogether, so a rebuild has no old text to restore.
  EXPECT_EQ(ui.fields.count("chat_world_input"), 0u);
}

TEST_F(OnlineUiLobbyTest, LiveWorldLinesKeepTheLastHundredTwenty) {
  Net& net = client("solo");
  OnlineUi& ui = overlay(net);
  ui.show();
  ui.mode = OverlayMode::lobby;
  ui.right_tab = SocialTab::world;
  ui._rebuild();
  for (int i = 0; i < 130; ++i) {
    net.ws_message.emit({{"t", "chat:new"}, {"channel", "world"}, {"msg", {{"from", {{"user_id", 5}, {"name", "x"}}},
                                                                           {"body", fmt::format("line {}", i)}}}});
  }
  tree_->step(0.0);
  ASSERT_EQ(ui.world_msgs.size(), 120u);
  EXPECT_EQ(json_string_or(ui.world_msgs.front(), "body", ""), "line 10");
  EXPECT_FALSE(shows(ui, "line 9"));
  EXPECT_TRUE(shows(ui, "line 10"));
  EXPECT_TRUE(shows(ui, "line 129"));
}

// Needs no fixture, as the function is static. The offset is in minutes east of UTC.
TEST(OnlineUiChatTime, StampsShowLocalHourAndMinute) {
  struct Case {
    const char* stamp;
    int offset;
    const char* shown;
  };
  // 12:34 plus 480 minutes is 20:34. 23:50 plus 60 passes midnight to 00:50, and 00:10 minus 300
  // falls back to 19:10 the day before. Fractions of a second are ignored; missing seconds or
  // month 13 give an empty text. The sentence has 19 characters, as many as a full stamp, so a
  // length check alone would let it through.
  const Case cases[] = {
      {"2026-12-31T12:34:56Z", 480, "20:34"},  {"2026-12-31T12:34:56", 480, "20:34"},
      {"2026-12-31 23:50:00Z", 60, "00:50"},   {"2026-01-01T00:10:00Z", -300, "19:10"},
      {"2026-12-31T12:34Z", 0, ""},            {"not a time at all!!", 0, ""},
      {"2026-13-31T12:34:56Z", 0, ""},         {"2026-12-31T12:34:56.123Z", 0, "12:34"},
  };
  for (const Case& c : cases) EXPECT_EQ(OnlineUi::_fmt_chat_time(c.stamp, c.offset), c.shown) << c.stamp;
}

}  // namespace
}  // namespace quarn::testing_online
