#pragma once

#include <string>
#include <string_view>

#include "platform/signal.h"
#include "platform/ui/control.h"

namespace quarn {

// The studio splash as the boot flow drives it: a full-screen control on its own layer.
class SplashScreen : public Control {
 public:
  virtual void start() = 0;
  virtual bool is_anim_done() const = 0;
  virtual void force_freeze() = 0;
  // Fades out over `seconds` and then frees itself.
  virtual void fade_out_and_free(double seconds) = 0;
};

// The loading screen with its first-run map choice, as the boot flow drives it.
class LoadingScreen : public Control {
 public:
  virtual void show_select() = 0;
  virtual void show_loading(const std::string& city_name) = 0;
  virtual void set_progress(double value, std::string_view text) = 0;
  // The map id the player confirmed on the choice view.
  Signal<const std::string&> map_chosen;
};

}  // namespace quarn
