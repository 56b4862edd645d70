#pragma once

// A real HTTP/1.1 server on 127.0.0.1 for tests of quarn's HTTP clients (the
// chat-completions client, assisted mode end to end).

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quarn::testing {

/// One request as the server read it off the socket.
struct SeenRequest {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

/// Writes all of data to the socket; false when the peer went away.
bool SendAll(int fd, std::string_view data);

/// A whole HTTP/1.1 response with a JSON body, closing the connection.
std::string HttpResponse(int status, const std::string& body);

/// Serves one connection at a time on its own thread, on a port the system
/// picks. Each request is recorded and then handed to the handler, which
/// writes whatever it likes to the socket. Every wait is bounded, so a broken
/// client cannot hang a test.
class LoopbackServer {
 public:
  using Handler = std::function<void(int fd, const SeenRequest&, const std::atomic<bool>& stop)>;

  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// "http://127.0.0.1:<port>".
  std::string base() const;
  std::vector<SeenRequest> requests() const;

 private:
  void serve();
  bool readRequest(int fd, SeenRequest& req);

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mu_;
  std::vector<SeenRequest> requests_;
};

/// A loopback port nothing listens on (taken free, then let go).
int ClosedLoopbackPort();

}  // namespace quarn::testing
