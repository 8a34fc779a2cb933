/*
 * Takes a shell scene to the menu with a logged-in fake client, ready for online match tests. The
 * fixture adds its factories to the parts before the scene is built, then steps one frame and
 * fills in the fake client's user. From there a test begins a match from a start record and feeds
 * server messages through the client's signal, reading the result from the root's status label and
 * panel.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas_layer.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "root_fixture.h"
#include "shell/shell_lobby.h"

namespace quarn {

// The server's match start: this client sits in seat 1, the defender's.
inline Json match_record(std::string map = "manhattan") {
  // Seat 1 belongs to team 1, and entry 1 of team_sides makes that "ru". The text among the seats
  // is a malformed entry on purpose, placed before this client's own seat.
  return {{"id", 42},
          {"map", std::move(map)},
          {"seats", Json::array({{{"seat", 0}, {"team", 0}}, "not a seat", {{"seat", 1}, {"team", 1}}})},
          {"you_seat", 1},
          {"team_sides", {"us", "ru"}},
          {"tick_ms", 50},
          {"input_delay", 4},
          {"start_at", 0},
          {"seed", 7}};
}

class FakeLobby : public ShellLobby {
 public:
  explicit FakeLobby(std::vector<std::string>& opens) : opens_(opens) {}
  void set_context(Root&, ShellNet&) override {}
  void open(std::string_view action) override { opens_.emplace_back(action); }

 private:
  std::vector<std::string>& opens_;
};

// A menu scene with a fake HUD, menu and online client, over a data folder in which "tokyo" is a second
// copy of the small fixture city.
class OnlineRootFixture : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    // Needs the folder made by the base SetUp, and comes before start() so that the scene finds
    // both cities.
    std::filesystem::copy(data_ / "maps" / "manhattan", data_ / "maps" / "tokyo");
    parts_.make_hud = [this] { return std::make_unique<FakeHud>(screens_); };
    parts_.make_menu = [this] { return std::make_unique<FakeMenu>(screens_); };
    parts_.make_net = [this] {
      auto made = std::make_unique<FakeNet>();
      // The scene owns the client; the test keeps a plain pointer, which is set once the factory
      // has run.
      net_ = made.get();
      return made;
    };
    parts_.make_lobby = [this] { return std::make_unique<FakeLobby>(lobby_opens_); };
    Root::statics().splash_shown = true;
    start();
    step();
    ASSERT_NE(net_, nullptr);
    net_->user = UserProfile(Json{{"rating", 980}, {"wins", 3}, {"losses", 2}});
    net_->logged_in = true;
  }
  void begin(Json record = match_record()) {
    root().start_online_match(record);
    ASSERT_TRUE(root().online_active);
  }
  void emit(Json message) { net_->ws_message.emit(message); }
  std::string status_text() { return root().online_status_label->text(); }
  // May be asked before the panel exists, unlike status_text(), which needs the label.
  bool status_shown() { return root().online_status_panel && root().online_status_panel->visible(); }

  ScreenLog screens_;
  std::vector<std::string> lobby_opens_;
  FakeNet* net_ = nullptr;
};

}  // namespace quarn
