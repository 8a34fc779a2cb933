#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/net.h"
#include "platform/tree.h"
#include "support/protocol_server.h"
#include "support/test_certificate.h"

namespace quarn::testing_online {

using testing_net::LoggedRequest;
using testing_net::ProtocolServer;

// What one client's signals delivered.
struct Inbox {
  std::vector<Json> messages;
  int connected = 0;
  std::vector<int> disconnects;
  int session_changes = 0;

  std::vector<Json> of_type(const std::string& type) const {
    std::vector<Json> found;
    for (const Json& m : messages) {
      if (json_string_or(m, "t", "") == type) found.push_back(m);
    }
    return found;
  }
};

// Clients of the protocol test server (TLS on 127.0.0.1, certificate made here) in one tree, each
// with its own session file in a fresh folder. Frame time moves only by the steps taken.
class NetTest : public ::testing::Test {
 protected:
  NetTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-net-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~NetTest() override {
    tree_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  NetSettings settings(const std::string& name = "a") const {
    NetSettings s;
    s.base_url = server_.base_url();
    s.session_path = dir_ / (name + ".json");
    s.timeout_s = 10.0;
    s.trusted_pem = cert_.certificate_pem;
    return s;
  }

  Net& add_client(NetSettings s) {
    Net& net = *tree_->root()->add_child(std::make_unique<Net>(std::move(s)));
    Inbox& inbox = inboxes_.emplace_back();
    net.ws_message.connect([&inbox](const Json& m) { inbox.messages.push_back(m); });
    net.ws_connected.connect([&inbox] { ++inbox.connected; });
    net.ws_disconnected.connect([&inbox](int code) { inbox.disconnects.push_back(code); });
    net.session_changed.connect([&inbox] { ++inbox.session_changes; });
    inbox_of_.push_back(&net);
    return net;
  }
  Net& client(const std::string& name = "a") { return add_client(settings(name)); }
  Inbox& inbox(const Net& net) {
    const auto at = std::find(inbox_of_.begin(), inbox_of_.end(), &net) - inbox_of_.begin();
    return inboxes_[static_cast<std::size_t>(at)];
  }

  // Steps frames of `dt` (with a short real pause for the network) until `done`; false after 20 s.
  bool step_until(const std::function<bool()>& done, double dt = 0.02) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      tree_->step(dt);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Waits in real time without stepping the tree (no reply is handed back meanwhile).
  static bool wait_for_server(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Steps `count` frames of `dt`, pausing for the network between them.
  void step_frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
      tree_->step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  template <typename T>
  typename Pending<T>::Value await(const Pending<T>& pending, double dt = 0.02) {
    EXPECT_TRUE(step_until([&] { return pending.done(); }, dt)) << "no answer in time";
    return pending.done() ? pending.value() : typename Pending<T>::Value{};
  }

  // A client logged in under `name` (the account is made on first use) with its socket open and
  // greeted, so no "ready" arrives later.
  Net& logged_in(const std::string& name, const std::string& password = "secret1") {
    return logged_in(settings(name), name, password);
  }
  Net& logged_in(NetSettings s, const std::string& name, const std::string& password = "secret1") {
    Net& net = add_client(std::move(s));
    const ApiResult entered = await(net.enter(name, password));
    EXPECT_TRUE(entered.ok) << entered.error;
    EXPECT_TRUE(step_until([&] { return net.is_connected_ws() && !inbox(net).of_type("ready").empty(); }))
        << "socket not ready";
    return net;
  }

  std::vector<LoggedRequest> log_of(LoggedRequest::Kind kind) const {
    std::vector<LoggedRequest> found;
    for (const LoggedRequest& r : server_.request_log()) {
      if (r.kind == kind) found.push_back(r);
    }
    return found;
  }
  int http_requests_to(const std::string& path) const {
    int count = 0;
    for (const LoggedRequest& r : log_of(LoggedRequest::Kind::Http)) count += r.target == path ? 1 : 0;
    return count;
  }

  testing_net::TestCertificate cert_ = testing_net::make_test_certificate("quarn online test");
  ProtocolServer server_{&cert_};
  std::filesystem::path dir_;
  std::deque<Inbox> inboxes_;
  std::vector<const Net*> inbox_of_;
  std::unique_ptr<Tree> tree_ = std::make_unique<Tree>();
};

}  // namespace quarn::testing_online
