// The end screen, filled once, with the after-action summary its statistics call for.

#include <fmt/format.h>

#include "hud/hud.h"
#include "hud/hud_palette.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "sim/game.h"

namespace quarn {

// Fills title, colour and detail before showing the overlay, so it never appears with old text. It
// reads game unchecked, so a battle must exist when it is called.
void Hud::_show_end_screen() {
  end_shown = true;
  end_title->set_text(game->result_win ? "胜利" : "战败");
  end_title->set_color(game->result_win ? C_ALLY : C_ENEMY);
  end_detail->set_text(game->result_text + _support_after_action_text());
  end_overlay->show();
}

// Builds one line per branch that has something to report. Without fire support the whole summary
// is empty, even if aircraft flew; a missing electronic warfare or air part merely falls back to
// default statistics.
std::string Hud::_support_after_action_text() const {
  if (!game || !game->support) return {};
  const int team = game->player_team;
  const SupportTeamStats fire = game->support->get_team_stats(team);
  const EwTeamStats ew = game->ew ? game->ew->get_team_stats(team) : EwTeamStats{};
  const AirStats air = game->air ? game->air->get_stats(team) : AirStats{};
  std::string lines;
  if (fire.missions > 0 || fire.rounds > 0) {
    lines += fmt::format("\n火力支援：任务 {} · 射弹 {} · 命中 {} / 毁伤 {} · 拦截 {}", fire.missions,
                         fire.rounds, fire.hits, fire.kills, fire.intercepted);
    // The radar line sits inside the fire support branch, so detections and warnings appear only
    // if the team also had missions or rounds.
    if (fire.cb_detections > 0 || fire.warnings > 0) {
      lines += fmt::format("\n雷达：反炮兵定位 {} · 来袭告警 {}", fire.cb_detections, fire.warnings);
    }
  }
  if (ew.jam_seconds > 0.5 || ew.esm_detections > 0) {
    lines += fmt::format("\n电子战：干扰累计 {} 秒 · 电子侦察 {} 次", static_cast<long long>(ew.jam_seconds),
                         ew.esm_detections);
  }
  if (air.sorties > 0) {
    lines += fmt::format(
        "\n空军：出击 {} · 返航 {} · 损失 {} · 命中/击落 {}/{} · 空空 {} · 反辐射 {}中/{}失 · 防空 {} · "
        "直升机火箭 {} 次 · 直升机补给 {} 秒",
        air.sorties, air.returns, air.lost + air.crash, air.hits, air.kills,
        air.aam_fired + air.heli_aam_fired, air.arm_hit, air.arm_missed, air.sam_fired, air.heli_rockets,
        static_cast<long long>(air.heli_rearm_s));
  }
  // Each line starts with its own line break, so the extra one leaves a blank line after the
  // result text.
  return lines.empty() ? std::string() : "\n" + lines;
}

}  // namespace quarn
