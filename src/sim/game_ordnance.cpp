#include <algorithm>
#include <cmath>

#include "sim/game.h"
#include "sim/map_data.h"

namespace quarn {
namespace {

constexpr double SHELL_GRAVITY = 220.0;  // m/s², downward
constexpr double LAUNCH_RISE = 14.0;     // m above the firer

}  // namespace

void Game::_launch_shell(Unit& unit, double aim_x, double aim_z, double power, double arc_scale, double spread,
                         std::string_view ammo, std::string_view trail) {
  const double tx = aim_x + (static_cast<double>(rng.randf()) - 0.5) * 2.0 * spread;
  const double tz = aim_z + (static_cast<double>(rng.randf()) - 0.5) * 2.0 * spread;
  Shell shell;
  shell.from = {unit.x, unit.y + LAUNCH_RISE, unit.z};
  shell.to = {tx, tz};
  shell.y1 = map_data ? map_data->gy(tx, tz) : 0.0;
  const double horizontal = std::hypot(tx - unit.x, tz - unit.z);
  shell.apex = std::clamp(300.0 + 0.09 * horizontal, 320.0, 1200.0) * arc_scale;
  const double top = std::max(shell.from.y, shell.y1) + shell.apex;
  const double rise = std::sqrt(2.0 * std::max(1.0, top - shell.from.y) / SHELL_GRAVITY);
  const double fall = std::sqrt(2.0 * std::max(1.0, top - shell.y1) / SHELL_GRAVITY);
  shell.T = std::max(0.8, rise + fall);
  shell.power = power;
  shell.ammo = std::string(ammo);
  shell.team = unit.team;
  shell.killer = &unit;
  shell.fx_kind = std::string(trail);
  shells.push_back(std::move(shell));
  _sfx("incoming", 0.42, GroundPoint{tx, tz}, 1800.0);
}

}  // namespace quarn
