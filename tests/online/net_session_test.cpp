/*
 * Follows a client's session between memory, its record on disk and the server: written at login,
 * read at start-up, kept when a write fails, removed at logout. A client's name picks its file in
 * the test folder, so a file written before client() is what that client starts from, and two
 * clients of one name share a record. The last test needs no server and covers the settings taken
 * from the environment.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/files.h"
#include "net_fixture.h"
#include "platform/os.h"

namespace quarn::testing_online {
namespace {

// Gives the permission bits only, without the file type. A failed stat gives 0, which never equals
// 0600, so a missing file fails the checks too.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
}

class NetSessionTest : public NetTest {};

TEST_F(NetSessionTest, RecordRoundTripsOwnerOnlyAndReopensTheSocket) {
  Net& first = logged_in("ann");
  const auto record = read_json_file(first.session_path);
  ASSERT_TRUE(record);
  EXPECT_TRUE(json_string_or(*record, "access_token", "") == first.access_token());
  EXPECT_TRUE(json_string_or(*record, "refresh_token", "") == first.refresh_token());
  EXPECT_EQ((*record)["user"], first.user.record());
  // saved_at is in seconds and unix_time_msec in milliseconds, hence the division; a minute of
  // slack covers a slow run.
  EXPECT_NEAR(json_number_or(*record, "saved_at", 0.0), static_cast<double>(unix_time_msec()) / 1000.0, 60.0);
  EXPECT_EQ(mode_of(first.session_path), 0600u);

  Net& again = client("ann");
  // True before any step is taken: the record is read while the client is being added to the tree.
  EXPECT_TRUE(again.logged_in);
  EXPECT_EQ(again.user.username(), "ann");
  EXPECT_TRUE(again.access_token() == first.access_token());
  // No enter call was made for this client, so the stored token alone opens the socket.
  EXPECT_TRUE(step_until([&] { return again.is_connected_ws(); }));
}

TEST_F(NetSessionTest, WriteIsOwnerOnlyOverAWiderFile) {
  const auto path = dir_ / "ann.json";
  ASSERT_TRUE(write_file_atomic(path, "{}").ok);
  // chmod sets 0644 whatever the umask is. The login below must then narrow the mode, not carry it
  // over from the existing file.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  Net& net = client("ann");
  ASSERT_TRUE(await(net.enter("ann", "secret1")).ok);
  EXPECT_EQ(mode_of(path), 0600u);
}

TEST_F(NetSessionTest, FailedWriteKeepsTheOldRecord) {
  Net& net = logged_in("ann");
  const auto before = read_file(net.session_path);
  ASSERT_TRUE(before);
  // Files may grow to 16 bytes only: the record can't be written, as on a full disk.
  rlimit saved{};
  // The limit holds for the whole process, so the old value is kept and put back right after the
  // call.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // client can handle.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  // Only the soft limit drops; raising it again up to the untouched hard limit needs no privilege.
  tiny.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  // A reply with a user makes the client rewrite its record, and that write hits the limit.
  server_.next_reply(200, R"({"ok":true,"user":{"id":1,"username":"ann","display_name":"安"}})");
  const ApiResult r = await(net.fetch_me());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(r.ok);
  // Memory takes the new name although the disk keeps the old record: a failed write doesn't undo
  // the reply.
  EXPECT_EQ(net.user.display_name(), "安");
  EXPECT_TRUE(read_file(net.session_path) == before) << "the record changed";
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

TEST_F(NetSessionTest, StartUpReadsOnlyACompleteRecord) {
  struct Case {
    const char* text;
    bool logged_in;
  };
  // A session needs a non-empty string token and a non-empty user object. Rows two to five each
  // break one of these, and the last two aren't JSON objects at all.
  const Case cases[] = {
      {R"({"access_token":"a","refresh_token":"r","user":{"id":3,"username":"z"}})", true},
      {R"({"access_token":"a","user":{}})", false},
      {R"({"access_token":"","user":{"id":3}})", false},
      {R"({"access_token":"a","user":"z"})", false},
      {R"({"access_token":7,"user":{"id":3}})", false},
      {"[1,2]", false},
      {"not json", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Names run from s0 to s6, so each client finds only its own record.
    const std::string name = "s" + std::to_string(n++);
    ASSERT_TRUE(write_file_atomic(dir_ / (name + ".json"), c.text).ok);
    Net& net = client(name);
    EXPECT_EQ(net.logged_in, c.logged_in) << c.text;
    // Reading never rewrites it.
    EXPECT_EQ(read_file(net.session_path), std::string(c.text));
  }
  EXPECT_FALSE(client("missing").logged_in);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.json"));
}

TEST_F(NetSessionTest, LogoutClearsTheSessionWhateverTheServerSays) {
  struct Case {
    const char* name;
    bool refresh_token;
    bool reachable;
  };
  const Case cases[] = {{"reachable", true, true}, {"no_refresh", false, true}, {"unreachable", true, false}};
  for (const Case& c : cases) {
    NetSettings s = settings(c.name);
    // Short enough for the client to give up long before the 10 s delay of the unreachable case,
    // and before await's own limit of 20 s.
    s.timeout_s = 0.5;
    if (!c.refresh_token) {
      ASSERT_TRUE(write_file_atomic(s.session_path, R"({"access_token":"a","user":{"id":9}})").ok);
    }
    // Without a refresh token there is no login: the client takes its session from the record
    // written above.
    Net& net = c.refresh_token ? logged_in(s, c.name) : add_client(s);
    ASSERT_TRUE(net.logged_in) << c.name;
    // Copied now, because logout empties the client's own token before the body is compared.
    const std::string refresh_token = net.refresh_token();
    // Both lists are filled so that the emptiness checks below prove that logout cleared them.
    net.online_friends = {4};
    net.pending_invites = {Json{{"code", "ABCD"}}};
    server_.clear_log();
    if (!c.reachable) server_.delay_next(10.0);
    const int changes = inbox(net).session_changes;
    await(net.logout());
    const auto log = log_of(LoggedRequest::Kind::Http);
    if (c.refresh_token) {
      ASSERT_EQ(log.size(), 1u) << c.name;
      EXPECT_EQ(log[0].method, "POST");
      EXPECT_EQ(log[0].target, "/api/auth/logout");
      EXPECT_FALSE(log[0].authorization.empty());
      EXPECT_TRUE(*parse_json(log[0].body) == Json({{"refresh_token", refresh_token}})) << c.name;
    } else {
      // With no refresh token to send, logout stays local and makes no request.
      EXPECT_TRUE(log.empty()) << c.name;
    }
    EXPECT_FALSE(net.logged_in) << c.name;
    EXPECT_TRUE(net.access_token().empty() && net.refresh_token().empty()) << c.name;
    EXPECT_TRUE(net.user.empty() && net.online_friends.empty() && net.pending_invites.empty()) << c.name;
    EXPECT_FALSE(std::filesystem::exists(s.session_path)) << c.name;
    EXPECT_EQ(net.ws_state(), Net::WsState::Disconnected) << c.name;
    EXPECT_EQ(inbox(net).session_changes, changes + 1) << c.name;
  }
}

TEST(NetSettingsTest, EnvironmentGivesServerAndSessionPath) {
  ::setenv("VARKON_BASE_URL", "https://game.example/", 1);
  ::setenv("VARKON_SESSION_PATH", "/tmp/elsewhere/s.json", 1);
  // The address keeps its final slash here; set_base_url is what removes one. The checks are
  // EXPECT, not ASSERT, so a failure still reaches the unsetenv calls and later tests don't
  // inherit the variables.
  const NetSettings chosen = NetSettings::from_environment();
  EXPECT_EQ(chosen.base_url, "https://game.example/");
  EXPECT_EQ(chosen.session_path, "/tmp/elsewhere/s.json");
  ::unsetenv("VARKON_BASE_URL");
  ::unsetenv("VARKON_SESSION_PATH");
  const NetSettings fallback = NetSettings::from_environment();
  EXPECT_EQ(fallback.base_url, "");
  EXPECT_EQ(fallback.session_path, user_path("varkon_account.json"));
}

}  // namespace
}  // namespace quarn::testing_online
