// The login card (account and password, or an e-mail code; both register a new player on the spot)
// and the verification card for a contact bound from the profile.

#include <fmt/format.h>

#include "core/utf8.h"
#include "hud/hud_palette.h"
#include "online/net.h"
#include "online/online_ui.h"
#include "platform/ui/box_container.h"
#include "platform/ui/center.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel.h"
#include "shell/ui_motion.h"

namespace quarn {

namespace {

// Draws the login and verification cards and runs their requests. Each button leads to a _do_
// method that checks the input and starts a run_ coroutine; that awaits the client, shows a toast
// and redraws. The busy flag is shared by password login, the e-mail code and the verification
// card: the methods refuse to start while it is set, and the coroutines that were started under it
// clear it once the reply is in. A successful login or verification goes through
// _enter_lobby_after_auth, which chooses the next screen and reloads the player's data.
constexpr float CARD_WIDTH = 520.0f;
constexpr float FIELD_WIDTH = 480.0f;

// A development server's code: missing, null and empty all mean none.
std::string dev_code_of(const std::optional<Json>& reply) {
  if (!reply) return {};
  const Json* verification = json_field(*reply, "verification");
  return verification ? json_string_or(*verification, "dev_code", "") : std::string();
}

// A centred card with a gold border, and its column.
BoxContainer& centred_card(BoxContainer& content) {
  auto* centre = content.add_child(std::make_unique<Center>());
  // Lets the centring node take the full height, so the card sits in the middle and not at the
  // top.
  centre->size_flags_vertical.expand = true;
  centre->set_mouse_filter(MouseFilter::Ignore);
  auto* card = centre->add_child(OnlineUi::_panel(0.95f, C_GOLD));
  card->set_custom_minimum_size({CARD_WIDTH, 0.0f});
  // The reference stays good as long as the card is in the tree, that is, until the next rebuild
  // replaces the content.
  return *card->add_child(OnlineUi::_col(8.0f));
}

}  // namespace

std::string OnlineUi::field_text(const std::string& key) const {
  // Looked up with find, not with [], which would insert an empty entry and could not be used in a
  // const method.
  const auto it = fields.find(key);
  return it != fields.end() ? it->second : std::string();
}

std::unique_ptr<Label> OnlineUi::dev_code_line(const std::string& code) const {
  return _lbl(fmt::format("【开发模式】本次验证码：{}", code), 15, C_ALLY);
}

void OnlineUi::_build_login(BoxContainer& content) {
  BoxContainer& card = centred_card(content);
  card.add_child(_lbl("K E S T L I N   ·   A C C O U N T", 12, C_GOLD_DIM));
  card.add_child(_lbl("岚 铠 · 登 录 / 注 册", 26, C_GOLD));
  // Any value other than "email" shows the password form.
  const bool email = login_tab == "email";
  auto* tabs = card.add_child(_row());
  // Makes one press handler for each tab. It keeps only the pointer, which is sound because both
  // callers pass string literals that live as long as the program.
  const auto show_tab = [this](const char* tab) {
    return [this, tab] {
      login_tab = tab;
      _rebuild();
    };
  };
  tabs->add_child(_mk_button("账号密码", {120.0f, 34.0f}, 15, show_tab("password"), !email));
  tabs->add_child(_mk_button("邮箱验证码", {120.0f, 34.0f}, 15, show_tab("email"), email));
  if (!email) {
    card.add_child(_lbl("账号（用户名 / 邮箱 / 手机号）", 14, C_TEXT));
    card.add_child(_edit("enter_acc", "输入用户名（新用户名会自动注册）", {}, false, FIELD_WIDTH));
    card.add_child(_lbl("密码（6~64 位）", 14, C_TEXT));
    auto* password = card.add_child(_edit("enter_pw", "输入密码", {}, true, FIELD_WIDTH));
    // Submitting from the field takes the same path as the button. The field is not disabled
    // during a request, so the busy test in _do_enter is what stops a second login.
    password->text_submitted.connect(this, [this](const std::string&) { _do_enter(); });
    card.add_child(_mk_button("登 录 / 注 册", {FIELD_WIDTH, 42.0f}, 17, [this] { _do_enter(); }, true))
        ->set_disabled(busy);
    card.add_child(_lbl("· 已有账号：输入账号和密码直接登录\n"
                        "· 新用户：输入新用户名（3~16 位字母/数字/下划线）+ 密码 → 自动注册并登录（无需邮箱、手机）\n"
                        "· 也可输入 邮箱 / 手机号 + 密码：自动创建账号并绑定（邮箱可稍后验证）",
                        13, C_DIM, HAlign::left, true));
  } else {
    card.add_child(_lbl("邮箱（已注册邮箱直接登录；未注册邮箱验证通过后自动创建账号并登录）", 14, C_TEXT,
                        HAlign::left, true));
    card.add_child(_edit("ec_email", "例如 name@example.com", {}, false, FIELD_WIDTH));
    card.add_child(_mk_button("发 送 验 证 码", {FIELD_WIDTH, 40.0f}, 16, [this] { _do_email_code_send(); }, true))
        ->set_disabled(busy);
    if (!ec_dev_code.empty()) card.add_child(dev_code_line(ec_dev_code));
    card.add_child(_lbl("6 位验证码（10 分钟内有效）", 14, C_TEXT));
    auto* code = card.add_child(_edit("ec_code", "输入邮箱收到的 6 位验证码", {}, false, 240.0f));
    // Limits typing only; a code that is too short is caught by _do_email_code_verify.
    _limit(*code, "ec_code", kCodeChars);
    code->size_flags_horizontal.align = SizeAlign::begin;
    card.add_child(_mk_button("登 录 / 注 册", {FIELD_WIDTH, 42.0f}, 17, [this] { _do_email_code_verify(); }, true))
        ->set_disabled(busy);
    card.add_child(_lbl("未注册的邮箱验证成功后会创建新账号（用户名自动生成、邮箱已验证）；已注册邮箱直接登录；"
                        "没有邮箱？请用「账号密码」方式，新用户名+密码即可注册。",
                        13, C_DIM, HAlign::left, true));
  }
  // net may still be unset on this screen, unlike in the lobby, so the address falls back to an
  // empty string.
  card.add_child(_lbl(fmt::format("登录后才能联机对战；单人 AI 模式无需登录。服务器：{}", net ? net->base_url : ""),
                      12, C_DIM, HAlign::left, true));
}

void OnlineUi::welcome(const std::optional<Json>& reply) {
  // A reply without "created" counts as an existing account. The name comes from net->user, so
  // this belongs after a successful login.
  const bool created = reply && json_bool_or(*reply, "created", false);
  _set_msg(std::string(created ? "注册并登录成功，欢迎 " : "登录成功，欢迎回来 ") + net->user.display_name());
}

void OnlineUi::_do_enter() {
  if (busy || !net) return;
  const std::string account = utf8_trim(field_text("enter_acc"));
  // Not trimmed, unlike the account: spaces at either end may be part of the password.
  std::string password = field_text("enter_pw");
  if (account.empty() || password.empty()) {
    _set_msg("请输入账号和密码", true);
    return;
  }
  // Set and drawn before the task starts, so the button is already disabled while the request
  // runs.
  busy = true;
  _rebuild();
  start(run_enter(account, std::move(password)));
}

Task OnlineUi::run_enter(std::string account, std::string password) {
  const ApiResult result = co_await net->enter(account, password);
  // Released before the result is examined, so the rebuild at the end enables the button again on
  // success and failure alike.
  busy = false;
  if (result.ok) {
    // The password is forgotten only on success; after a failure it stays in the field for another
    // try.
    fields.erase("enter_pw");
    welcome(result.data);
    // Uses the action given to open: an overlay opened for "match" arrives at matchmaking after
    // the login and not in the lobby.
    _enter_lobby_after_auth();
  } else {
    _set_msg(result.error.empty() ? "登录失败" : result.error, true);
  }
  // If the overlay was closed during the wait, this draws nothing, but the mode chosen above
  // remains.
  _rebuild();
}

void OnlineUi::_do_email_code_send() {
  if (busy || !net) return;
  const std::string address = utf8_trim(field_text("ec_email"));
  if (address.empty()) {
    _set_msg("请输入邮箱地址", true);
    return;
  }
  busy = true;
  _rebuild();
  start(run_email_code_send(address));
}

Task OnlineUi::run_email_code_send(std::string address) {
  const ApiResult result = co_await net->email_code_send(address);
  busy = false;
  if (result.ok) {
    // Remembered for the check that follows, in case the address field has been emptied by then.
    ec_email = address;
    ec_dev_code = dev_code_of(result.data);
    const Json* found = result.data ? json_field(*result.data, "verification") : nullptr;
    // Always an object, so the lookups below fall back to their defaults. A reply without
    // verification data thus has "sent" false and is reported as a failure.
    const Json verification = found && found->is_object() ? *found : Json::object();
    // An accepted request does not yet mean a delivered mail, so the second flag decides which
    // toast appears.
    if (!json_bool_or(verification, "sent", false)) {
      const std::string reason = json_string_or(verification, "error", "");
      _set_msg(fmt::format("验证码发送失败：{}", reason.empty() ? "请检查邮箱或稍后重试" : reason), true);
    } else {
      _set_msg(fmt::format("验证码已发送至 {}，请查收（注意垃圾箱）",
                           json_string_or(verification, "target_masked", address)));
    }
  } else {
    _set_msg(result.error.empty() ? "发送失败" : result.error, true);
  }
  _rebuild();
}

void OnlineUi::_do_email_code_verify() {
  if (busy || !net) return;
  std::string address = utf8_trim(field_text("ec_email"));
  // An empty field falls back to the address of the last accepted send request.
  if (address.empty()) address = ec_email;
  const std::string code = utf8_trim(field_text("ec_code"));
  if (address.empty()) {
    _set_msg("请先输入邮箱并发送验证码", true);
    return;
  }
  // Counts characters and not bytes, and looks at the length alone; whether the code is right is
  // for the server to say.
  if (utf8_length(code) != kCodeChars) {
    _set_msg("请输入 6 位验证码", true);
    return;
  }
  busy = true;
  _rebuild();
  start(run_email_code_verify(address, code));
}

Task OnlineUi::run_email_code_verify(std::string address, std::string code) {
  const ApiResult result = co_await net->email_code_verify(address, code);
  busy = false;
  if (result.ok) {
    // Erased on success only; a rejected code stays in the field to be corrected.
    fields.erase("ec_code");
    ec_dev_code.clear();
    welcome(result.data);
    _enter_lobby_after_auth();
  } else {
    _set_msg(result.error.empty() ? "验证失败" : result.error, true);
  }
  _rebuild();
}

void OnlineUi::_build_verify(BoxContainer& content) {
  BoxContainer& card = centred_card(content);
  card.add_child(_lbl("V E R I F I C A T I O N", 12, C_GOLD_DIM));
  card.add_child(_lbl("邮 箱 / 手 机 验 证", 26, C_GOLD));
  // Expects the record written by run_bind_code; a missing channel is treated as e-mail.
  const bool email = json_string_or(verify_ctx, "channel", "email") == "email";
  card.add_child(_lbl(fmt::format("验证码已发送至{}：", email ? "邮箱" : "手机号"), 14, C_TEXT));
  card.add_child(_lbl(json_string_or(verify_ctx, "target", ""), 18, C_GOLD_BRIGHT));
  if (const std::string dev = json_string_or(verify_ctx, "dev_code", ""); !dev.empty()) {
    card.add_child(dev_code_line(dev));
  }
  card.add_child(_lbl("请输入 6 位验证码（10 分钟内有效）", 14, C_TEXT));
  auto* code = card.add_child(_edit("verify_code", "6 位数字", {}, false, 240.0f));
  _limit(*code, "verify_code", kCodeChars);
  code->size_flags_horizontal.align = SizeAlign::begin;
  auto* buttons = card.add_child(_row());
  buttons->add_child(_mk_button("确 认 验 证", {150.0f, 40.0f}, 16, [this] { _do_verify(); }, true));
  buttons->add_child(_mk_button("重 新 发 送", {130.0f, 40.0f}, 16, [this] { _do_resend_code(); }));
  buttons->add_child(_mk_button("稍 后 验 证", {130.0f, 40.0f}, 16, [this] {
    // Skipping leads to the same entry path as a successful check, without sending a code.
    _enter_lobby_after_auth();
    _rebuild();
  }));
}

void OnlineUi::_do_verify() {
  if (busy || !net) return;
  const std::string code = utf8_trim(field_text("verify_code"));
  if (utf8_length(code) != kCodeChars) {
    _set_msg("请输入 6 位验证码", true);
    return;
  }
  // This card's buttons are never disabled, so the flag alone blocks a second press and no rebuild
  // is needed here.
  busy = true;
  // The contact comes from the record and not from an input field, so the code is checked against
  // the address it was sent to.
  start(run_verify(json_string_or(verify_ctx, "channel", "email"), json_string_or(verify_ctx, "target", ""), code));
}

Task OnlineUi::run_verify(std::string channel, std::string target, std::string code) {
  const ApiResult result = co_await net->verify_code(channel, target, code);
  busy = false;
  if (result.ok) {
    _set_msg("验证成功！");
    fields.erase("verify_code");
    // Also fetches the profile again, which is how the lobby learns the new state of the contact.
    _enter_lobby_after_auth();
  } else {
    _set_msg(result.error.empty() ? "验证失败" : result.error, true);
  }
  _rebuild();
}

void OnlineUi::_do_resend_code() {
  if (busy || !net) return;
  start(run_resend_code(json_string_or(verify_ctx, "channel", "email"), json_string_or(verify_ctx, "target", "")));
}

Task OnlineUi::run_resend_code(std::string channel, std::string target) {
  const ApiResult result = co_await net->send_code(channel, target);
  if (result.ok) {
    // A reply without a development code leaves the stored one in place; a new one replaces it,
    // and the rebuild below shows it.
    if (std::string dev = dev_code_of(result.data); !dev.empty()) verify_ctx["dev_code"] = std::move(dev);
    _set_msg("验证码已重新发送");
  } else {
    _set_msg(result.error.empty() ? "发送失败" : result.error, true);
  }
  // The mode is untouched, so the player stays on the verification card whether the resend worked
  // or not.
  _rebuild();
}

}  // namespace quarn
