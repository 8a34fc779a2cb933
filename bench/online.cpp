// The online service client against the protocol test server on loopback TLS: one request's round
// trip (each request opens its own TLS connection, as the game's do), 1 KiB world-chat messages
// echoed per second, the per-frame poll with 100 messages waiting, and a message of nearly 1 MiB.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "online/net.h"
#include "platform/tree.h"
#include "support/protocol_server.h"
#include "support/test_certificate.h"

namespace quarn {
namespace {

using Clock = std::chrono::steady_clock;

// One logged-in client with its socket greeted, shared by every benchmark.
struct Loopback {
  testing_net::TestCertificate certificate = testing_net::make_test_certificate("quarn bench");
  testing_net::ProtocolServer server{&certificate};
  std::filesystem::path dir;
  Tree tree;
  Net* net = nullptr;
  std::size_t received = 0;

  Loopback() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    NetSettings settings;
    settings.base_url = server.base_url();
    settings.session_path = dir / "session.json";
    settings.trusted_pem = certificate.certificate_pem;
    net = tree.root()->add_child(std::make_unique<Net>(settings));
    net->ws_message.connect([this](const Json&) { ++received; });
    const auto entered = net->enter("bench", "secret1");
    step_until([&] { return entered.done(); });
    step_until([&] { return net->is_connected_ws() && received > 0; });
  }
  ~Loopback() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  template <typename Done>
  void step_until(Done done) {
    while (!done()) tree.step(0.0);
  }
};

Loopback& loopback() {
  static Loopback shared;
  return shared;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_ApiRoundTrip(benchmark::State& state) {
  Loopback& lb = loopback();
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto me = lb.net->fetch_me();
    lb.step_until([&] { return me.done(); });
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!me.value().ok) state.SkipWithError("request failed");
  }
  state.counters["median_ms"] = median(times);
}
BENCHMARK(BM_ApiRoundTrip)->Unit(benchmark::kMillisecond);

// 300 Chinese characters: about 1 KiB on the wire each way.
void BM_SocketMessages1KiB(benchmark::State& state) {
  Loopback& lb = loopback();
  std::string body;
  for (int i = 0; i < 300; ++i) body += "汉";
  const Json message = {{"t", "chat:send"}, {"body", body}};
  constexpr int kBatch = 100;
  for (auto _ : state) {
    const std::size_t target = lb.received + kBatch;
    for (int i = 0; i < kBatch; ++i) lb.net->ws_send(message);
    lb.step_until([&] { return lb.received >= target; });
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["message_bytes"] = static_cast<double>(message.dump().size());
}
BENCHMARK(BM_SocketMessages1KiB)->Unit(benchmark::kMillisecond);

// A world-chat line as the lobby receives it.
std::string chat_line(int n) {
  return Json{{"t", "chat:new"},
              {"channel", "world"},
              {"msg",
               {{"id", n},
                {"from", {{"user_id", 7}, {"uid", "100007"}, {"name", "指挥官"}}},
                {"body", "第三区集合，准备进攻目标 B"},
                {"created_at", "2024-05-01T12:00:00Z"}}}}
      .dump();
}

void BM_FramePollWith100Waiting(benchmark::State& state) {
  Loopback& lb = loopback();
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back(chat_line(i));
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t target = lb.received + lines.size();
    for (const std::string& line : lines) lb.server.push_text("bench", line);
    // Long enough for the server to have written them all into the loopback socket.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    state.ResumeTiming();
    do {
      lb.tree.step(1.0 / 60.0);
      ++frames;
    } while (lb.received < target);
  }
  state.counters["frames_per_batch"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePollWith100Waiting)->Unit(benchmark::kMicrosecond);

// Just under the client's 1 MiB inbound limit: a list of small records.
std::string big_message() {
  Json rows = Json::array();
  std::string text;
  for (int i = 0;; ++i) {
    rows.push_back({{"id", i}, {"uid", std::to_string(100000 + i)}, {"display_name", "玩家" + std::to_string(i)},
                    {"rating", 1000 + i % 700}, {"online", i % 3 == 0}});
    if (i % 256 == 0) {
      text = Json{{"t", "bench:rows"}, {"rows", rows}}.dump();
      if (text.size() > 1000000) return text;
    }
  }
}

void BM_Message1MiBReceived(benchmark::State& state) {
  Loopback& lb = loopback();
  const std::string text = big_message();
  for (auto _ : state) {
    const std::size_t target = lb.received + 1;
    lb.server.push_text("bench", text);
    lb.step_until([&] { return lb.received >= target; });
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Message1MiBReceived)->Unit(benchmark::kMillisecond);

void BM_Message1MiBParse(benchmark::State& state) {
  const std::string text = big_message();
  for (auto _ : state) {
    auto parsed = parse_json(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Message1MiBParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
