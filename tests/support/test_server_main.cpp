// Serves the game server's protocol plain on loopback for trying the game by hand:
//   quarn_test_server [port]      (8787 by default)
// then start the game with VARKON_BASE_URL=http://127.0.0.1:<port>. Everything lives in memory.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/protocol_server.h"

int main(int argc, char** argv) {
  const long port = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 8787;
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "usage: %s [port]\n", argv[0]);
    return 2;
  }
  // Waits for Ctrl-C or a stop request on this thread; the server runs on its own.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  quarn::testing_net::ProtocolServer server(nullptr, static_cast<unsigned short>(port));
  std::printf("quarn test server on %s\nstart the game with VARKON_BASE_URL=%s\n", server.base_url().c_str(),
              server.base_url().c_str());
  std::fflush(stdout);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  return 0;
}
