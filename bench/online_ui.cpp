// The online overlay's rebuild rule: 100 socket messages in one frame, each asking for a rebuild, cost
// one rebuild, timed with its layout, on the lobby's world tab with 120 lines and on its friends tab
// with 50 friends. A tree without a window; the client talks to no server.
#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "online/net.h"
#include "online/online_ui.h"
#include "platform/tree.h"
#include "platform/ui/canvas_layer.h"
#include "platform/ui/canvas_scene.h"

namespace quarn {
namespace {

// A lobby filled by hand with the data a server would send, laid out once before any timing. The
// Net is there for its user and its ws_message signal.
struct Lobby {
  Tree tree;
  Net* net = nullptr;
  OnlineUi* ui = nullptr;

  explicit Lobby(SocialTab tab) {
    tree.set_viewport_size({1280.0f, 720.0f});
    // Runs the layout as part of tree.step, so the step timed in rebuild_after_burst includes it.
    tree.set_layout_hook([](Tree& t) { CanvasScene::layout(*t.root(), t.viewport_size()); });
    NetSettings settings;
    settings.base_url = "https://game.example.cn";
    settings.session_path = std::filesystem::temp_directory_path() / "quarn-bench-online-ui-none.json";
    net = tree.root()->add_child(std::make_unique<Net>(settings));
    auto scene = std::make_unique<Node>("Scene");
    auto* layer = scene->add_child(std::make_unique<CanvasLayer>(1, "UiLayer"));
    layer->set_reference_height(CanvasLayer::kReferenceHeight);
    ui = layer->add_child(std::make_unique<OnlineUi>());
    ui->set_anchors_and_offsets_preset(AnchorPreset::full_rect);
    tree.set_scene(std::move(scene));
    ui->set_net(*net);
    net->user = UserProfile(Json{{"id", 1}, {"uid", "100001"}, {"display_name", "指挥官"}});
    // Set by hand, since no server answers here with either list.
    ui->friends_loaded = ui->world_loaded = true;
    // Every third friend is online, 17 of 50. The friend at i = 1 has user id 3, the one named in
    // the presence message of the burst, and starts offline.
    for (int i = 0; i < 50; ++i) {
      ui->friends_data["friends"].push_back(
          {{"id", i + 1},
           {"user", {{"id", i + 2}, {"uid", std::to_string(100002 + i)}, {"display_name", fmt::format("玩家{}", i)},
                     {"rating", 1000 + i * 7}, {"online", i % 3 == 0}}}});
    }
    // Sender ids run from 1 to 5 in turn. Id 1 is the logged-in user, so 24 of the 120 lines are
    // the user's own.
    for (int i = 0; i < 120; ++i) {
      ui->world_msgs.push_back({{"id", i},
                                {"from", {{"user_id", i % 5 + 1}, {"uid", "100007"}, {"name", "指挥官"}}},
                                {"body", "第三区集合，准备进攻目标 B，装甲从北侧绕过去"},
                                {"created_at", "2026-12-31T12:00:00Z"}});
    }
    ui->show();
    ui->mode = OverlayMode::lobby;
    ui->right_tab = tab;
    // Builds and lays out the chosen tab once, so the first timed pass replaces a full list as
    // later ones do.
    ui->_rebuild();
    tree.step(0.0);
  }
};

// Both tabs run the same burst and differ only in what has to be rebuilt.
void rebuild_after_burst(benchmark::State& state, SocialTab tab) {
  Lobby lobby(tab);
  const Json presence = {{"t", "presence"}, {"user_id", 3}, {"online", true}};
  std::uint64_t rebuilds = 0;
  for (auto _ : state) {
    const std::uint64_t before = lobby.ui->rebuild_count;
    // Emitted straight on the client's signal, with no socket or JSON parsing in the time. No
    // frame runs between the messages, so all 100 requests fall in the one step that follows.
    for (int i = 0; i < 100; ++i) lobby.net->ws_message.emit(presence);
    lobby.tree.step(1.0 / 60.0);
    // Only the difference is added, which leaves out the rebuild made in the constructor.
    rebuilds += lobby.ui->rebuild_count - before;
  }
  // Reads 1 when the requests are merged. A rebuild for each message would give 100.
  state.counters["rebuilds_per_burst"] = static_cast<double>(rebuilds) / static_cast<double>(state.iterations());
}

void BM_BurstRebuildWorld120(benchmark::State& state) { rebuild_after_burst(state, SocialTab::world); }
BENCHMARK(BM_BurstRebuildWorld120)->Unit(benchmark::kMillisecond);

void BM_BurstRebuildFriends50(benchmark::State& state) { rebuild_after_burst(state, SocialTab::friends); }
BENCHMARK(BM_BurstRebuildFriends50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
