#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/json_util.h"

namespace quarn {

// Parses like parse_json, but first lifts the long plain strings (Base64 grids) out of a top-level
// object and puts them back after the parse, so the JSON lexer never walks megabytes of them
// character by character. Any other document goes to parse_json unchanged.
std::optional<Json> parse_json_lifting_long_strings(std::string_view text, std::string* error = nullptr);

}  // namespace quarn
