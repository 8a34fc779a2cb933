/*
 * Carries out the client's JSON requests as coroutines. A public call makes a Pending, starts a
 * task owned by this node that fills the Pending's slot, and returns at once. Each request passes
 * through make_request, send_http and judge_api_reply in run_api, which may renew the session in
 * between. Renewal and logout go through api themselves with retry off, so a 401 there cannot
 * start another renewal.
 */
#include <algorithm>
#include <cctype>

#include "online/api_reply.h"
#include "online/net.h"

namespace quarn {

namespace {

std::string wire_method(std::string method) {
  std::transform(method.begin(), method.end(), method.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // Methods outside these four, an empty or misspelt one included, are sent as GET.
  if (method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE") return method;
  return "GET";
}

Task fold_reply(Pending<ApiResult> call, std::shared_ptr<Pending<ApiResult>::Slot> out,
                std::function<void(const ApiResult&)> fold) {
  ApiResult result = co_await call;
  // The fold runs before the value is handed over, so a caller that wakes up finds the client's
  // state already updated.
  fold(result);
  out->value = std::move(result);
}

}  // namespace

HttpRequest Net::make_request(const std::string& method, const std::string& path, const Json& body,
                              bool auth) const {
  HttpRequest request;
  request.method = wire_method(method);
  request.url = base_url + path;
  request.headers = {"accept: application/json", "content-type: application/json"};
  if (auth && !access_token_.empty()) request.headers.push_back("authorization: Bearer " + access_token_);
  // Invalid UTF-8 in a string is replaced; the default handler would throw.
  if (!body.is_null()) request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  request.timeout_s = settings_.timeout_s;
  return request;
}

Pending<HttpResponse> Net::send_http(HttpRequest request) {
  Pending<HttpResponse> reply(*tree());
  http_.request(std::move(request), [slot = reply.slot()](HttpResponse response) { slot->value = std::move(response); });
  return reply;
}

Pending<ApiResult> Net::api(std::string method, std::string path, Json body, bool auth, bool retry) {
  Pending<ApiResult> result(*tree());
  tree()->start(this, run_api(result.slot(), std::move(method), std::move(path), std::move(body), auth, retry));
  return result;
}

Task Net::run_api(std::shared_ptr<Pending<ApiResult>::Slot> out, std::string method, std::string path, Json body,
                  bool auth, bool retry) {
  // method, path and body are copied here and not moved, since a second attempt needs them again.
  // If renewal gives false, the 401 itself is judged.
  HttpResponse reply = co_await send_http(make_request(method, path, body, auth));
  if (reply.status == 401 && auth && retry && !refresh_token_.empty()) {
    // Renewed: the same request once more, with the new token and without this rule.
    if (co_await refresh_session()) reply = co_await send_http(make_request(method, path, body, auth));
  }
  out->value = judge_api_reply(reply);
}

Pending<bool> Net::refresh_session() {
  if (refreshing_ || refresh_token_.empty()) return Pending<bool>::ready(false);
  // Set before the task starts, so a further call during the renewal gets false and the refresh
  // token is not sent twice.
  refreshing_ = true;
  Pending<bool> renewed(*tree());
  tree()->start(this, run_refresh(renewed.slot()));
  return renewed;
}

Task Net::run_refresh(std::shared_ptr<Pending<bool>::Slot> out) {
  // Calls made outside the co_await expression: GCC 12 mis-compiles literals inside one.
  Pending<ApiResult> call =
      api("POST", "/api/auth/refresh", {{"refresh_token", refresh_token_}}, /*auth=*/false, /*retry=*/false);
  const ApiResult result = co_await call;
  // Cleared on success and failure alike, or later renewals would be refused for good.
  refreshing_ = false;
  if (result.ok && result.data) {
    apply_auth_reply(*result.data);
    out->value = true;
    co_return;
  }
  // Only the server's refusal ends the session; without an answer (no network) it stays as it is.
  if (result.status != 0) {
    // The tokens are left in place here, unlike in clear_session.
    logged_in = false;
    session_changed.emit();
  }
  out->value = false;
}

Pending<void> Net::logout() {
  Pending<void> done(*tree());
  tree()->start(this, run_logout(done.slot()));
  return done;
}

Task Net::run_logout(std::shared_ptr<Pending<void>::Slot> out) {
  if (!refresh_token_.empty()) {
    Pending<ApiResult> call =
        api("POST", "/api/auth/logout", {{"refresh_token", refresh_token_}}, /*auth=*/true, /*retry=*/false);
    co_await call;
  }
  // Comes after the request, which needs both tokens, and runs whatever the server answered.
  clear_session();
  out->value.emplace();
}

Pending<ApiResult> Net::then(Pending<ApiResult> call, std::function<void(const ApiResult&)> fold) {
  Pending<ApiResult> result(*tree());
  tree()->start(this, fold_reply(std::move(call), result.slot(), std::move(fold)));
  return result;
}

}  // namespace quarn
