/*
 * Judges a reply in stages, each early failure returning its own text, and reads the `error` and
 * `ok` fields once a JSON object is in hand.
 */
#include "online/api_reply.h"

#include <fmt/format.h>

namespace quarn {

ApiResult judge_api_reply(const HttpResponse& reply) {
  ApiResult result;
  if (!reply.started) {
    result.error = fmt::format("无法发起请求 ({})", reply.start_error);
    return result;
  }
  if (reply.status == 0) {
    result.error = "网络连接失败，请检查网络";
    return result;
  }
  result.status = reply.status;
  std::optional<Json> body = reply.body.empty() ? std::nullopt : parse_json(reply.body);
  if (!body || !body->is_object()) {
    result.error = "服务器响应异常";
    return result;
  }
  const Json* error = json_field(*body, "error");
  if (error && !error->is_null()) result.error = error->is_string() ? error->get<std::string>() : error->dump();
  result.ok = reply.status >= 200 && reply.status <= 299 && json_bool_or(*body, "ok", true);
  // Moved last, because the error text and the `ok` check read from body.
  result.data = std::move(body);
  return result;
}

}  // namespace quarn
