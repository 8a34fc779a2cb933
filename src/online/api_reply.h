#pragma once

#include "core/api_result.h"
#include "platform/net/http_client.h"

namespace quarn {

// The ApiResult of one HTTP reply: ok only for a 2xx status with a JSON object whose `ok` is not
// false; without a body object, or without a status, one of the fixed failure texts.
ApiResult judge_api_reply(const HttpResponse& reply);

}  // namespace quarn
