#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "sim/command_frame.h"
#include "sim/frames_message.h"
#include "sim/game.h"

namespace quarn {

// An in-process game server for lockstep tests: every joined battle sends its frames here, and once
// every seat has sent its frame of a tick, the tick's frames message (seats in ascending order) goes
// to every joined battle as the root object would hand it over.
class OnlineRelay {
 public:
  class Seat : public OnlineClient {
   public:
    Seat(OnlineRelay& relay, long long seat) : relay_(relay), seat_(seat) {}
    bool offers_send_frame() const override { return true; }
    void send_frame(std::string_view match_id, long long tick, const Json& cmds) override {
      relay_.receive(seat_, CommandFrame{std::string(match_id), tick, cmds}.to_json());
    }

   private:
    OnlineRelay& relay_;
    long long seat_;
  };

  explicit OnlineRelay(std::string match_id) : match_id_(std::move(match_id)) {}

  // Sets the battle's online client; call before its set-up sends anything.
  void join(Game& game, long long seat) {
    seats_.emplace_back(*this, seat);
    seat_numbers_.push_back(seat);
    game.net = &seats_.back();
    games_.push_back(&game);
  }

  void receive(long long seat, const Json& frame) {
    const long long tick = frame.at("tick").get<long long>();
    ++frames_sent[seat][tick];
    auto& waiting = pending_[tick];
    waiting[seat] = frame.at("cmds");
    if (waiting.size() < seat_numbers_.size()) return;
    FramesMessage message{match_id_, tick, Json::array()};
    for (const auto& [number, cmds] : waiting) message.frames.push_back({{"seat", number}, {"cmds", cmds}});
    pending_.erase(tick);
    const Json wire = message.to_json();
    for (Game* game : games_) {
      const auto parsed = FramesMessage::parse(wire);
      if (parsed && parsed->match == game->online_match_id) game->online_on_frames(parsed->tick, parsed->frames);
    }
  }

  // How often each seat sent each tick.
  std::map<long long, std::map<long long, int>> frames_sent;

 private:
  std::string match_id_;
  std::deque<Seat> seats_;
  std::vector<long long> seat_numbers_;
  std::vector<Game*> games_;
  std::map<long long, std::map<long long, Json>> pending_;
};

}  // namespace quarn
