#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quarn::testing_net {

// Helpers of the protocol server's sources.
std::string random_token();
std::string random_code();  // six digits
void set_password(std::string& salt, std::string& hash, const std::string& password);
bool password_matches(const std::string& salt, const std::string& hash, const std::string& password);

std::string percent_decode(std::string_view text);
// Splits "path?query" and decodes the query's names and values.
std::string split_target(std::string_view target, std::map<std::string, std::string>& query);
// Now as "YYYY-MM-DDTHH:MM:SSZ".
std::string iso_now();
// "a***@host" for an address, "138****0000" for a number.
std::string masked(std::string_view target);

}  // namespace quarn::testing_net
