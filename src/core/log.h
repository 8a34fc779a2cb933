#pragma once

#include <string_view>

#include <fmt/format.h>

namespace quarn {

// Diagnostic lines go to standard error; plain progress and results of tools and check runs go to
// standard output through fmt::print.
void log_line(std::string_view text);

template <typename... Args>
void log_warn(fmt::format_string<Args...> format, Args&&... args) {
  log_line(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace quarn
