/*
 * Implements the test HTTP server. The constructor listens on a system-chosen loopback port and
 * starts a thread running serve. serve polls the listening socket, accepts one connection at a
 * time, reads it with readRequest, and records the request under mu_ before passing it to the
 * handler. The destructor sets stop_ and joins the thread before closing the socket.
 * ClosedLoopbackPort returns a port that was bound and then released.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <utility>

namespace quarn::testing {

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL makes a vanished peer an error return instead of SIGPIPE. The loop resends
    // whatever a partial write left.
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string HttpResponse(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) +
         " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port.
  addr.sin_port = 0;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 8) != 0) {
    // On failure no thread starts and port_ stays 0.
    ADD_FAILURE() << "cannot listen on 127.0.0.1";
    return;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, once listen_fd_ and port_ are set.
  thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
  // The thread must be joined before the socket it polls is closed.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string LoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<SeenRequest> LoopbackServer::requests() const {
  // Returns a copy taken under the lock, since serve appends from its own thread.
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

void LoopbackServer::serve() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 20 ms timeout lets the loop recheck stop_ while idle.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    SeenRequest req;
    // A request that cannot be read in full is neither recorded nor handled, but its socket is
    // still closed.
    if (readRequest(fd, req)) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        requests_.push_back(req);
      }
      // The handler gets stop_ so it can end its own waits.
      handler_(fd, req, stop_);
    }
    ::close(fd);
  }
}

// Reads the head and a Content-Length body, for at most 5 seconds.
bool LoopbackServer::readRequest(int fd, SeenRequest& req) {
  std::string data;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  size_t head_end = std::string::npos;
  size_t need = 0;
  while (std::chrono::steady_clock::now() < until && !stop_) {
    // Complete when the data holds the head, the blank line (4 bytes) and need body bytes. For
    // example, with head_end 40 and need 10, 54 bytes are needed.
    if (head_end != std::string::npos && data.size() >= head_end + 4 + need) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    char buf[65536];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // The peer closed or failed before the request was complete.
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
    // The head is parsed once, at the first blank line.
    if (head_end == std::string::npos && (head_end = data.find("\r\n\r\n")) != std::string::npos) {
      std::string head = data.substr(0, head_end);
      size_t eol = head.find("\r\n");
      std::string first = head.substr(0, eol);
      // For "POST /v1/x HTTP/1.1", method is the text before the first space and target is
      // "/v1/x", the text between the first and last spaces.
      req.method = first.substr(0, first.find(' '));
      req.target = first.substr(first.find(' ') + 1);
      req.target = req.target.substr(0, req.target.rfind(' '));
      size_t at = eol == std::string::npos ? head.size() : eol + 2;
      while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(at, end - at);
        size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Only leading spaces are skipped. A repeated header name keeps its last value.
        size_t v = line.find_first_not_of(' ', colon + 1);
        req.headers[name] = v == std::string::npos ? "" : line.substr(v);
        at = end + 2;
      }
      // Without Content-Length the body is empty. std::stoul throws on a non-numeric value.
      if (req.headers.count("content-length")) need = std::stoul(req.headers["content-length"]);
    }
  }
  if (head_end == std::string::npos || data.size() < head_end + 4 + need) return false;
  // Bytes past the declared length are dropped.
  req.body = data.substr(head_end + 4, need);
  return true;
}

// Binds port 0 without listening, reads the port, then closes the socket. Returns 0 on failure.
int ClosedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ADD_FAILURE() << "cannot bind a loopback port";
    if (fd >= 0) ::close(fd);
    return 0;
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace quarn::testing
