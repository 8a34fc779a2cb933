// The online service client against the protocol test server on loopback TLS: one request's round
// trip (each request opens its own TLS connection, as the game's do), 1 KiB world-chat messages
// echoed per second, the per-frame poll with 100 messages waiting, a message of nearly 1 MiB, and a
// lockstep match of three human clients at 20 ticks a second for 60 s.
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
#include "support/legacy_battle.h"
#include "support/lockstep_battle.h"
#include "support/protocol_server.h"
#include "support/test_certificate.h"

namespace quarn {
namespace {

using Clock = std::chrono::steady_clock;

// One logged-in client with its socket greeted, shared by every benchmark.
struct Loopback {
  // The server is given a pointer to the certificate, so the certificate is declared first.
  // Members are destroyed in reverse order, so the tree and its Net go before the server, and the
  // server before the certificate.
  testing_net::TestCertificate certificate = testing_net::make_test_certificate("quarn bench");
  testing_net::ProtocolServer server{&certificate};
  std::filesystem::path dir;
  Tree tree;
  Net* net = nullptr;
  // Counts every socket message of any type. The benchmarks wait for it to reach a target instead
  // of looking at what arrived.
  std::size_t received = 0;

  Loopback() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-bench-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string, and the
    // pattern holds the real path only after it succeeds.
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
    NetSettings settings;
    settings.base_url = server.base_url();
    settings.session_path = dir / "session.json";
    settings.trusted_pem = certificate.certificate_pem;
    net = tree.root()->add_child(std::make_unique<Net>(settings));
    net->ws_message.connect([this](const Json&) { ++received; });
    const auto entered = net->enter("bench", "secret1");
    step_until([&] { return entered.done(); });
    // Waits for a first message as well as the connection. If the greeting came later, a benchmark
    // waiting for received + 1 would take it for its own message and stop too early.
    step_until([&] { return net->is_connected_ws() && received > 0; });
  }
  ~Loopback() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Steps the tree without a pause, so no sleep is added to the measured times. There is no time
  // limit: the condition must be one that stepping the tree will bring about.
  template <typename Done>
  void step_until(Done done) {
    while (!done()) tree.step(0.0);
  }
};

// Built on the first call and kept until the program exits. A run filtered to benchmarks that do
// not call it starts no server, and the login falls outside the timed loops because each caller
// fetches it first.
Loopback& loopback() {
  static Loopback shared;
  return shared;
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// for four values, index 2, the third smallest.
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
    // Taken by hand so that a median can be reported beside the library's mean, which a few slow
    // connections would pull up.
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
  // The character takes three bytes in UTF-8, so the body is 900 bytes and the JSON around it adds
  // a few dozen.
  for (int i = 0; i < 300; ++i) body += "汉";
  const Json message = {{"t", "chat:send"}, {"body", body}};
  constexpr int kBatch = 100;
  for (auto _ : state) {
    // All 100 messages are sent before the wait, so this measures throughput and not 100 separate
    // round trips. The target counts on one message back for each one sent.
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

// Times only the client's side of a burst. The pushes and the wait for the server's writes happen
// while the clock is paused, so the messages are already queued when the first frame runs.
void BM_FramePollWith100Waiting(benchmark::State& state) {
  Loopback& lb = loopback();
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back(chat_line(i));
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Taken before the pushes, so that it covers exactly this batch.
    const std::size_t target = lb.received + lines.size();
    for (const std::string& line : lines) lb.server.push_text("bench", line);
    // Long enough for the server to have written them all into the loopback socket.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    state.ResumeTiming();
    // At least one frame always runs. frames_per_batch is 1 if a single step takes in all 100
    // messages, and 2 if a second step is needed.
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
    // Writing out the whole list is costly, so its length is checked only every 256 rows. A row
    // takes about 86 bytes, so the text passes 1000000 by at most some 22000 bytes and stays under
    // 1048576.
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

// Parses the same text as BM_Message1MiBReceived without a server, which shows how much of that
// time is JSON parsing.
void BM_Message1MiBParse(benchmark::State& state) {
  const std::string text = big_message();
  for (auto _ : state) {
    auto parsed = parse_json(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Message1MiBParse)->Unit(benchmark::kMillisecond);

// Picks the nearest rank in a sorted copy, without interpolation. For 200 values and a share of
// 0.99, 0.99 * 199 + 0.5 = 197.51 gives index 197. The min keeps the index inside the list for a
// share above 1.
double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Three human clients in one match through the server, each running its battle (the legacy map) at
// real time: the time from a tick's frame sent by a client to that tick's "frames" at the same client,
// and the share of ticks a battle ran only after waiting more than 0.6 s for its frames.
void BM_LockstepThreeClients60s(benchmark::State& state) {
  constexpr int kClients = 3;
  constexpr double kSeconds = 60.0;
  testing_net::TestCertificate certificate = testing_net::make_test_certificate("quarn bench match");
  testing_net::ProtocolServer server{&certificate};
  testing_net::MatchRules rules;
  rules.pick_seconds = 0.2;
  rules.start_delay_ms = 500.0;
  server.set_match_rules(rules);
  std::string pattern = (std::filesystem::temp_directory_path() / "quarn-bench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
  Tree tree;
  std::vector<Net*> nets;
  std::vector<Json> matches(kClients);
  // One map per client, from tick number to time. emplace keeps the first time stored for a tick,
  // so a repeated one does not change it.
  std::vector<std::map<long long, Clock::time_point>> sent(kClients), received(kClients);
  for (int i = 0; i < kClients; ++i) {
    NetSettings settings;
    settings.base_url = server.base_url();
    settings.session_path = dir / ("c" + std::to_string(i) + ".json");
    settings.trusted_pem = certificate.certificate_pem;
    Net* net = tree.root()->add_child(std::make_unique<Net>(settings));
    // i is captured by value because the loop variable changes and ends before later messages
    // arrive. The vectors are captured by reference and already have their full size.
    net->ws_message.connect([&, i](const Json& m) {
      const std::string type = json_string_or(m, "t", "");
      if (type == "match_start") matches[static_cast<std::size_t>(i)] = m["match"];
      if (type == "frames") received[static_cast<std::size_t>(i)].emplace(m["tick"].get<long long>(), Clock::now());
    });
    // Each client logs in under its own name and has its socket open before the next one starts,
    // so all three can join the queue together below.
    const auto entered = net->enter("bench" + std::to_string(i), "secret1");
    while (!entered.done() || !net->is_connected_ws()) tree.step(0.0);
    nets.push_back(net);
  }
  for (Net* net : nets) net->ws_send({{"t", "queue:join"}, {"map", "manhattan"}});
  const auto started = [&] {
    // A default Json is null, so this holds only once every client has stored the match from its
    // match_start.
    return std::all_of(matches.begin(), matches.end(), [](const Json& m) { return m.is_object(); });
  };
  while (!started()) {
    tree.step(0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Each battle gets a field of its own, so the clients share no map. The fields are declared
  // before the battles and therefore outlive them. The map named in the queue message does not
  // choose the field used here.
  std::vector<std::unique_ptr<testing_battle::LegacyField>> fields;
  std::vector<std::unique_ptr<testing_net::LockstepBattle>> battles;
  for (int i = 0; i < kClients; ++i) {
    fields.push_back(std::make_unique<testing_battle::LegacyField>());
    battles.push_back(std::make_unique<testing_net::LockstepBattle>());
    std::string error;
    if (!battles.back()->begin(*nets[static_cast<std::size_t>(i)], matches[static_cast<std::size_t>(i)],
                               fields.back()->map, 1800.0, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  std::vector<long long> waited_ticks(kClients, 0), ran_ticks(kClients, 0);
  std::vector<bool> waiting_long(kClients, false);
  // One iteration is the whole match. Logging in, queueing and setting up the battles are done
  // before the clock starts.
  for (auto _ : state) {
    const auto begin = Clock::now();
    auto last = begin;
    // The start delay is added to the 60 s, giving 60.5 s in all, so that the wait before the
    // match does not shorten the play.
    while (std::chrono::duration<double>(Clock::now() - begin).count() < kSeconds + rules.start_delay_ms / 1000.0) {
      tree.step(0.0);
      const auto now = Clock::now();
      const double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      for (std::size_t i = 0; i < battles.size(); ++i) {
        const Game& game = battles[i]->game;
        const long long tick_before = game.online_tick;
        const long long send_before = game.online_send_next;
        battles[i]->frame(dt);
        // Covers the ticks sent during this frame call: if online_send_next went from 5 to 7,
        // ticks 5 and 6 are stamped. game is a reference, so it shows the values after the call.
        for (long long k = send_before; k < game.online_send_next; ++k) sent[i].emplace(k, Clock::now());
        // Once set, this stays set until a tick runs, so a long wait is still known in the frame
        // that ends it.
        waiting_long[i] = waiting_long[i] || game.online_wait_t > 0.6;
        if (game.online_tick != tick_before) {
          ran_ticks[i] += game.online_tick - tick_before;
          // Adds one per long wait, however many ticks follow at once. Going from tick 40 to 43
          // after such a wait adds 3 to ran_ticks and 1 here.
          if (waiting_long[i]) waited_ticks[i] += 1;
          waiting_long[i] = false;
        }
      }
      // Keeps the loop from taking a whole core. Arrivals are noticed only when the tree is
      // stepped, so the latencies include up to about this much waiting.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::vector<double> latency;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    for (const auto& [tick, at] : sent[i]) {
      const auto got = received[i].find(tick);
      // Ticks whose frames had not come back when the loop ended have no entry and are left out of
      // the latencies.
      if (got != received[i].end()) latency.push_back(std::chrono::duration<double, std::milli>(got->second - at).count());
    }
  }
  long long ran = 0;
  long long waited = 0;
  for (int i = 0; i < kClients; ++i) {
    ran += ran_ticks[static_cast<std::size_t>(i)];
    waited += waited_ticks[static_cast<std::size_t>(i)];
  }
  state.counters["frame_to_frames_median_ms"] = median(latency);
  state.counters["frame_to_frames_p99_ms"] = percentile(latency, 0.99);
  // At 20 ticks a second over 60 s this comes to about 1200 when no client falls behind.
  state.counters["ticks_per_client"] = static_cast<double>(ran) / kClients;
  state.counters["share_waited_over_0_6s"] = ran > 0 ? static_cast<double>(waited) / static_cast<double>(ran) : 0.0;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}
// Fixed at one iteration because the library would otherwise choose the count. A second pass would
// go on with the same match and add to the same counts.
BENCHMARK(BM_LockstepThreeClients60s)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace quarn

BENCHMARK_MAIN();
