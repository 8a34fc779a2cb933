/*
 * Lets an environment variable override the server address and the session path, each with its own
 * fallback; other settings keep the struct's defaults.
 */
#include "online/net_settings.h"

#include "core/files.h"
#include "platform/os.h"

namespace quarn {

NetSettings NetSettings::from_environment() {
  NetSettings settings;
  settings.base_url = environment_variable("VARKON_BASE_URL").value_or(QUARN_DEFAULT_SERVER_URL);
  const auto session = environment_variable("VARKON_SESSION_PATH");
  settings.session_path = session ? std::filesystem::path(*session) : user_path("varkon_account.json");
  return settings;
}

}  // namespace quarn
