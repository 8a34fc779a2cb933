#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// The check-run options, in the order in which the first one given wins (the splash check beats
// every other).
inline constexpr std::string_view CHECK_OPTIONS[] = {"--splashtest", "--maptest",  "--soaktest",
                                                     "--ruletest",   "--supporttest", "--ewtest",
                                                     "--airtest",    "--simtest",  "--menutest"};

// The command line as the start-up reads it: options count the same before and after a "--".
class StartOptions {
 public:
  StartOptions() = default;
  explicit StartOptions(std::vector<std::string> args) : args_(std::move(args)) {}

  bool has(std::string_view option) const;
  // The check run that starts, by precedence; nothing without a check option.
  std::optional<std::string_view> check_option() const;
  // The map of this start: the older map for the rule, menu, soak and sim runs when it is packaged, else
  // the resolved map; manhattan for the support, EW, air and splash runs when it is packaged.
  std::string start_map_id() const;

 private:
  std::vector<std::string> args_;
};

}  // namespace quarn
