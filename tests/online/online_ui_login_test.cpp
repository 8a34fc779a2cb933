/*
 * Checks the ways into an account from the overlay's login card, by password and by emailed code,
 * and the binding of an email address from the lobby. Each test types and clicks through the real
 * controls, waits for the reply, then compares the mode, the toast and the fields with the
 * requests the server logged. Input that the card refuses gets its toast at once, so those checks
 * need no stepping. The codes come from the replies, which carry them in the test server's
 * development mode.
 */
#include "core/utf8.h"
#include "online_ui_fixture.h"
#include "platform/ui/recording_canvas.h"

namespace quarn::testing_online {
namespace {

// Helpers for the card's password form; they rely on `busy` being set by the click itself, so
// waiting right after one cannot end too early.
class OnlineUiLoginTest : public OnlineUiTest {
 protected:
  // Registering and logging in share this one request, so the count covers both.
  int enters() const { return http_requests_to("/api/auth/enter"); }
  bool wait_idle(OnlineUi& ui) {
    return step_until([&] { return !ui.busy; });
  }
  // Logs in through the card; true once the lobby (or quick match) shows.
  bool log_in(OnlineUi& ui, const std::string& account, const std::string& password) {
    // The steps run from left to right and stop at the first that fails. True means that the form
    // was sent and the reply is in, not that it was accepted: a wrong password gives true as well,
    // so callers check the mode and the toast.
    return type_into(ui, "输入用户名（新用户名会自动注册）", account) && type_into(ui, "输入密码", password) &&
           click(ui, "登 录 / 注 册") && wait_idle(ui);
  }
};

TEST_F(OnlineUiLoginTest, ANewNameRegistersAKnownOneLogsInAndAWrongPasswordShowsTheServersText) {
  Net& net = client("ann");
  OnlineUi& ui = overlay(net);
  ui.open("");
  EXPECT_EQ(ui.mode, OverlayMode::login);
  ASSERT_TRUE(shows(ui, "岚 铠 · 登 录 / 注 册"));
  EXPECT_TRUE(shows(ui, "登录后才能联机对战；单人 AI 模式无需登录。服务器：" + server_.base_url()));

  ASSERT_TRUE(log_in(ui, "  ann ", "pw 1234"));
  EXPECT_EQ(ui.mode, OverlayMode::lobby);
  EXPECT_EQ(ui.toast_text(), "注册并登录成功，欢迎 ann");
  EXPECT_FALSE(ui.toast_bad());
  // The password is forgotten after a login, while the account stays exactly as typed, spaces
  // included. The request below shows that the account was trimmed only for sending.
  EXPECT_EQ(ui.fields.count("enter_pw"), 0u);
  EXPECT_EQ(ui.fields["enter_acc"], "  ann ");
  const auto sent = log_of(LoggedRequest::Kind::Http);
  const auto enter = std::find_if(sent.begin(), sent.end(), [](const auto& r) { return r.target == "/api/auth/enter"; });
  ASSERT_NE(enter, sent.end());
  EXPECT_EQ(*parse_json(enter->body), (Json{{"account", "ann"}, {"password", "pw 1234"}}));

  ASSERT_TRUE(click(ui, "退出登录"));
  // The session ends first (the overlay turns to the login at once), the logout's own reply a frame later.
  ASSERT_TRUE(step_until([&] { return ui.mode == OverlayMode::login && ui.toast_text() == "已退出登录"; }))
      << ui.toast_text();
  // The account field still holds "  ann "; typing replaces it.
  ASSERT_TRUE(log_in(ui, "ann", "wrong-pw"));
  EXPECT_EQ(ui.mode, OverlayMode::login);
  EXPECT_EQ(ui.toast_text(), "账号或密码错误");
  EXPECT_TRUE(ui.toast_bad());
  // After a refusal the account is still in its field, so only the password is typed again.
  ASSERT_TRUE(type_into(ui, "输入密码", "pw 1234"));
  ASSERT_TRUE(click(ui, "登 录 / 注 册"));
  ASSERT_TRUE(wait_idle(ui));
  EXPECT_EQ(ui.toast_text(), "登录成功，欢迎回来 ann");
  EXPECT_EQ(ui.mode, OverlayMode::lobby);
}

TEST_F(OnlineUiLoginTest, ThePasswordIsDrawnAsDotsAndNeverAsText) {
  Net& net = client("ann");
  OnlineUi& ui = overlay(net);
  ui.open("");
  ASSERT_TRUE(type_into(ui, "输入密码", "hunter22"));
  layout();
  // Records the texts that would be drawn, so the test needs no GL.
  RecordingCanvas canvas;
  CanvasScene::record(*tree_->root(), canvas);
  const auto texts = canvas.texts();
  // One dot for each of the eight characters. This check also shows that the field was drawn at
  // all; without it the loop below could pass on an empty recording.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "••••••••"), texts.end());
  for (const std::string& text : texts) EXPECT_EQ(text.find("hunter"), std::string::npos);
}

TEST_F(OnlineUiLoginTest, EmptyFieldsShortCodesAndASecondPressSendNothing) {
  Net& net = client("ann");
  OnlineUi& ui = overlay(net);
  ui.open("");
  ASSERT_TRUE(click(ui, "登 录 / 注 册"));
  EXPECT_EQ(ui.toast_text(), "请输入账号和密码");
  // A name made only of spaces counts as empty.
  ASSERT_TRUE(type_into(ui, "输入用户名（新用户名会自动注册）", "   "));
  ASSERT_TRUE(type_into(ui, "输入密码", "secret1"));
  ASSERT_TRUE(click(ui, "登 录 / 注 册"));
  EXPECT_EQ(ui.toast_text(), "请输入账号和密码");
  EXPECT_EQ(enters(), 0);

  ASSERT_TRUE(click(ui, "邮箱验证码"));
  // Without an address neither button gets as far as the code: sending asks for the address,
  // logging in asks for the address and a code. Only with an address filled in is the code's
  // length checked, and five digits are refused.
  ASSERT_TRUE(click(ui, "发 送 验 证 码"));
  EXPECT_EQ(ui.toast_text(), "请输入邮箱地址");
  ASSERT_TRUE(click(ui, "登 录 / 注 册"));
  EXPECT_EQ(ui.toast_text(), "请先输入邮箱并发送验证码");
  ASSERT_TRUE(type_into(ui, "例如 name@example.com", "ann@example.cn"));
  ASSERT_TRUE(type_into(ui, "输入邮箱收到的 6 位验证码", "12345"));
  ASSERT_TRUE(click(ui, "登 录 / 注 册"));
  EXPECT_EQ(ui.toast_text(), "请输入 6 位验证码");
  ASSERT_TRUE(type_into(ui, "输入邮箱收到的 6 位验证码", "1234567"));
  EXPECT_EQ(ui.fields["ec_code"], "123456");  // the field takes no seventh character
  EXPECT_EQ(http_requests_to("/api/auth/email_code/send") + http_requests_to("/api/auth/email_code/verify"), 0);

  // While the first login runs, the button is disabled and a second press sends nothing.
  ASSERT_TRUE(click(ui, "账号密码"));
  ASSERT_TRUE(type_into(ui, "输入用户名（新用户名会自动注册）", "ann"));
  // Holds the next reply back for half a second, so the login is still running when the second
  // press comes. The password typed earlier is still in its field.
  server_.delay_next(0.5);
  ASSERT_TRUE(click(ui, "登 录 / 注 册"));
  EXPECT_TRUE(ui.busy);
  EXPECT_FALSE(click(ui, "登 录 / 注 册"));
  ASSERT_TRUE(wait_idle(ui));
  EXPECT_EQ(enters(), 1);
}

// Opening with "match" leaves an action pending through the login, which then ends in quick match
// instead of the lobby.
TEST_F(OnlineUiLoginTest, AnEmailCodeLogsInAndAnOverlayOpenedForMatchEndsOnQuickMatch) {
  Net& net = client("eve");
  OnlineUi& ui = overlay(net);
  ui.open("match");
  ASSERT_TRUE(click(ui, "邮箱验证码"));
  ASSERT_TRUE(type_into(ui, "例如 name@example.com", " eve@example.cn "));
  ASSERT_TRUE(click(ui, "发 送 验 证 码"));
  ASSERT_TRUE(wait_idle(ui));
  EXPECT_EQ(ui.toast_text(), "验证码已发送至 e***@example.cn，请查收（注意垃圾箱）");
  // The code is read from the overlay, as no mail is read here; an empty one would make the login
  // below pointless.
  ASSERT_FALSE(ui.ec_dev_code.empty());
  EXPECT_TRUE(shows(ui, "【开发模式】本次验证码：" + ui.ec_dev_code));
  // The address field emptied: the code goes with the address it was sent to.
  ASSERT_TRUE(type_into(ui, "例如 name@example.com", " "));
  ASSERT_TRUE(type_into(ui, "输入邮箱收到的 6 位验证码", ui.ec_dev_code));
  ASSERT_TRUE(click(ui, "登 录 / 注 册"));
  ASSERT_TRUE(wait_idle(ui));
  EXPECT_TRUE(net.logged_in);
  EXPECT_EQ(ui.mode, OverlayMode::matchmake);
  // The action is used up, and the code and its copy are dropped with it, so none of them is left
  // for a later login.
  EXPECT_TRUE(ui.pending_action.empty());
  EXPECT_EQ(ui.fields.count("ec_code"), 0u);
  EXPECT_TRUE(ui.ec_dev_code.empty());
  // Only the start is compared, as the test does not fix the name given to the new account.
  EXPECT_NE(ui.toast_text().find("注册并登录成功，欢迎 "), std::string::npos);
}

TEST_F(OnlineUiLoginTest, BindingAnEmailVerifiesItAndLaterSendsNothing) {
  Net& net = logged_in("ann");
  OnlineUi& ui = overlay(net);
  ui.open("");
  ASSERT_TRUE(shows(ui, "邮箱：未绑定    手机：未绑定"));
  // The first button with this text belongs to the email row, as the toast shows.
  ASSERT_TRUE(click(ui, "发验证码"));
  EXPECT_EQ(ui.toast_text(), "请输入要绑定的邮箱");
  ASSERT_TRUE(type_into(ui, "绑定邮箱（可选）", "ann@example.cn"));
  ASSERT_TRUE(click(ui, "发验证码", 0));
  ASSERT_TRUE(step_until([&] { return ui.mode == OverlayMode::verify; }));
  const std::string code = json_string_or(ui.verify_ctx, "dev_code", "");
  // A missing code reads as an empty string, and this check catches it.
  ASSERT_EQ(code.size(), 6u);
  EXPECT_TRUE(shows(ui, "【开发模式】本次验证码：" + code));
  EXPECT_TRUE(shows(ui, "验证码已发送至邮箱："));
  EXPECT_TRUE(shows(ui, "ann@example.cn"));

  // Later: back to the lobby with no request about the code.
  const int verifies = http_requests_to("/api/auth/verify_code");
  ASSERT_TRUE(click(ui, "稍 后 验 证"));
  EXPECT_EQ(ui.mode, OverlayMode::lobby);
  EXPECT_EQ(http_requests_to("/api/auth/verify_code"), verifies);

  // The address is still in its field, so the press asks for a code again without typing.
  ASSERT_TRUE(click(ui, "发验证码", 0));
  ASSERT_TRUE(step_until([&] { return ui.mode == OverlayMode::verify; }));
  // Read afresh from verify_ctx instead of reusing `code`, since the second request may have
  // brought another one.
  ASSERT_TRUE(type_into(ui, "6 位数字", json_string_or(ui.verify_ctx, "dev_code", "")));
  ASSERT_TRUE(click(ui, "确 认 验 证"));
  // The mode and the profile line are awaited together, so the test does not depend on which
  // changes first.
  ASSERT_TRUE(step_until([&] { return ui.mode == OverlayMode::lobby && shows(ui, "邮箱：已认证    手机：未绑定"); }));
  EXPECT_EQ(ui.toast_text(), "验证成功！");
  const auto line = labels(ui, "邮箱：已认证    手机：未绑定");
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0]->color(), C_ALLY);
}

}  // namespace
}  // namespace quarn::testing_online
