/*
 * Looks up check options on the command line and picks the start map, with the resolved map as the
 * fallback.
 */
#include "shell/start_options.h"

#include <algorithm>

#include "core/files.h"
#include "shell/root.h"

namespace quarn {

namespace {

bool packaged(std::string_view relative) {
  std::error_code ignored;
  // With the error_code overload a failed lookup counts as not packaged instead of throwing.
  return std::filesystem::exists(data_path(relative), ignored);
}

}  // namespace

bool StartOptions::has(std::string_view option) const {
  return std::find(args_.begin(), args_.end(), option) != args_.end();
}

std::optional<std::string_view> StartOptions::check_option() const {
  for (const std::string_view option : CHECK_OPTIONS) {
    if (has(option)) return option;
  }
  return std::nullopt;
}

std::string StartOptions::start_map_id() const {
  std::string id = Root::_resolved_map_id();
  const auto any_of = [&](std::initializer_list<std::string_view> options) {
    return std::any_of(options.begin(), options.end(), [&](std::string_view option) { return has(option); });
  };
  if (any_of({"--ruletest", "--menutest", "--soaktest", "--simtest"}) && packaged("data/map.json")) id = "legacy";
  // Tested second, so it wins when both groups are given: --simtest with --airtest starts
  // manhattan if that map is packaged.
  if (any_of({"--supporttest", "--ewtest", "--airtest", "--splashtest"}) && packaged("maps/manhattan/map.json")) {
    id = "manhattan";
  }
  return id;
}

}  // namespace quarn
