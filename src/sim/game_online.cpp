#include "sim/game.h"

namespace quarn {

void Game::_reset_online_state() {
  online = false;
  online_match_id.clear();
  online_seat = 0;
  online_seats.clear();
  online_human_teams.clear();
  online_ai_teams.clear();
  online_tick_ms = 50;
  online_input_delay = 4;
  online_start_at = 0.0;
  online_clock_offset = 0.0;
  online_tick = 0;
  online_started = false;
  online_running = false;
  online_acc = 0.0;
  online_frames_in.clear();
  online_frame_sent.clear();
  online_local_outbox.clear();
  online_send_next = 0;
  online_net_exec = false;
  online_winner_team = -1;
  online_aborted = false;
  online_wait_t = 0.0;
  team_money.clear();
  team_deck.clear();
  team_used.clear();
  _next_nid = 1;
}

void Game::_queue_local_cmd(Json cmd) {
  if (!online) return;
  online_local_outbox[online_tick + online_input_delay].push_back(std::move(cmd));
}

Unit* Game::_unit_by_nid(int nid) {
  for (Unit& unit : units) {
    if (unit.nid == nid) return &unit;
  }
  return nullptr;
}

}  // namespace quarn
