#include "support/subprocess.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "support/gotext.h"
#include "support/interrupt.h"
#include "support/paths.h"

extern char** environ;

namespace quarn::support {
namespace {

bool isExecutableFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  return (st.st_mode & 0111) != 0;
}

// Closes a descriptor once; -1 means already closed.
void closeFd(int& fd) {
  if (fd >= 0) {
    close(fd);
    fd = -1;
  }
}

struct Pipe {
  int r = -1;
  int w = -1;
  bool open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    r = fds[0];
    w = fds[1];
    return true;
  }
  ~Pipe() {
    closeFd(r);
    closeFd(w);
  }
};

std::vector<std::string> mergedEnv(const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& x : extra) {
      if (x.substr(0, x.find('=')) == name) replaced = true;
    }
    if (!replaced) out.push_back(entry);
  }
  for (const auto& x : extra) out.push_back(x);
  return out;
}

/// Waits for pid without blocking past an interrupt: true when it ended
/// (its status in *st), false when SIGINT/SIGTERM came first.
bool waitOrInterrupt(pid_t pid, int* st) {
  const int wake = InterruptWakeFd();
  // Most children end right after closing their output, so the first waits
  // are short; they grow to a tenth of a second for a slow one.
  int timeout_ms = 1;
  while (true) {
    pid_t got = waitpid(pid, st, wake >= 0 ? WNOHANG : 0);
    if (got == pid) return true;
    if (got < 0 && errno != EINTR) return true;  // nothing left to wait for
    if (Interrupted()) return false;
    if (wake >= 0) {
      // The interrupt handler writes to the wake pipe; the timeout covers a
      // child that ends without a signal reaching us.
      pollfd p{wake, POLLIN, 0};
      (void)poll(&p, 1, timeout_ms);
      timeout_ms = std::min(timeout_ms * 2, 100);
    }
  }
}

/// Stops a child after an interrupt and reaps it. A child in a process group
/// of its own gets the signal for the whole group (its own children
/// included), then SIGKILL when it has not ended within two seconds.
void stopChild(pid_t pid, bool own_group) {
  const int sig = InterruptSignal() != 0 ? InterruptSignal() : SIGTERM;
  auto send = [&](int s) {
    if (own_group) {
      kill(-pid, s);
    } else {
      kill(pid, s);
    }
  };
  send(sig);
  int st = 0;
  for (int i = 0; i < 200; ++i) {
    pid_t got = waitpid(pid, &st, WNOHANG);
    if (got == pid || (got < 0 && errno != EINTR)) {
      // The leader is gone; whatever of its group is left goes too.
      if (own_group) kill(-pid, SIGKILL);
      return;
    }
    usleep(10000);
  }
  send(SIGKILL);
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string ProcessResult::StatusText() const {
  if (signal != 0) {
    const char* d = strsignal(signal);
    std::string s = d ? d : ("signal " + std::to_string(signal));
    if (!s.empty()) s[0] = static_cast<char>(tolower(static_cast<unsigned char>(s[0])));
    return "signal: " + s;
  }
  return "exit status " + std::to_string(exit_code);
}

Result<std::string> LookPath(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    if (isExecutableFile(name)) return name;
    struct stat st;
    int err = stat(name.c_str(), &st) != 0 ? errno : EACCES;
    if (err == 0) err = EACCES;
    return Error("exec: " + Quote(name) + ": " + ErrnoText(err));
  }
  const char* path = getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty()) dir = ".";
    std::string cand = dir + "/" + name;
    if (isExecutableFile(cand)) return cand;
  }
  return Error("exec: " + Quote(name) + ": executable file not found in $PATH");
}

std::string ExecutableDir() {
  std::string buf(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  buf.resize(static_cast<size_t>(n));
  size_t slash = buf.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : buf.substr(0, slash);
}

std::string FindBesideTree(const std::string& rel, const std::string& start_dir) {
  if (start_dir.empty()) return "";
  std::string dir = start_dir;
  while (true) {
    std::string cand = (dir == "/" ? "" : dir) + "/" + rel;
    if (isExecutableFile(cand)) return cand;
    size_t slash = dir.rfind('/');
    if (slash == std::string::npos || dir == "/") return "";
    dir = slash == 0 ? "/" : dir.substr(0, slash);
  }
}

Result<ProcessResult> Run(const Command& cmd) {
  QUARN_CHECK(!cmd.argv.empty(), "Run without a program");
  auto found = LookPath(cmd.argv[0]);
  if (!found.ok()) {
    // Go reports a missing explicit path as a fork/exec failure.
    if (cmd.argv[0].find('/') != std::string::npos) {
      struct stat st;
      int err = stat(cmd.argv[0].c_str(), &st) != 0 ? errno : EACCES;
      return Error("fork/exec " + cmd.argv[0] + ": " + ErrnoText(err));
    }
    return found.error();
  }
  const std::string program = found.value();
  if (Interrupted()) return InterruptedError();

  Pipe in, out, err;
  if (!cmd.inherit_stdio) {
    if (!in.open() || !out.open() || !err.open()) return Error("pipe: " + ErrnoText(errno));
  }
  int in_file = -1;
  if (cmd.stdin_path && !cmd.inherit_stdio) {
    in_file = ::open(cmd.stdin_path->c_str(), O_RDONLY | O_CLOEXEC);
    if (in_file < 0) return Error("open " + *cmd.stdin_path + ": " + ErrnoText(errno));
  }
  int out_file = -1;
  if (cmd.stdout_path && !cmd.inherit_stdio) {
    out_file = ::open(cmd.stdout_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out_file < 0) {
      closeFd(in_file);
      return Error("open " + *cmd.stdout_path + ": " + ErrnoText(errno));
    }
  }

  std::vector<std::string> env_strings = mergedEnv(cmd.env);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = cmd.argv;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A child whose streams quarn collects runs in a process group of its
  // own, so that an interrupt stops it with everything it started. An
  // interactive child stays in ours: it reads the terminal, and the
  // terminal's Ctrl-C reaches it directly.
  const bool own_group = !cmd.inherit_stdio;

  // posix_spawn rather than fork: the C library starts the child without
  // copying quarn's page tables, so a start costs the same however much
  // memory the conversion holds.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  short flags = POSIX_SPAWN_SETSIGDEF;
  if (own_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  // quarn ignores SIGPIPE while it feeds a child, and an ignored signal stays
  // ignored across exec: the child gets the default back.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, flags);
  if (!cmd.inherit_stdio) {
    posix_spawn_file_actions_adddup2(&actions, in_file >= 0 ? in_file : in.r, 0);
    posix_spawn_file_actions_adddup2(&actions, out_file >= 0 ? out_file : out.w, 1);
    posix_spawn_file_actions_adddup2(&actions, err.w, 2);
  }
  if (!cmd.dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, cmd.dir.c_str());
  pid_t pid = -1;
  const int spawn_err =
      posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  closeFd(out_file);
  closeFd(in_file);
  if (spawn_err != 0) {
    // The C library reports a failed chdir and a failed exec alike; the
    // folder tells them apart, so the message names the step that failed.
    if (!cmd.dir.empty()) {
      struct stat st;
      int dir_err = 0;
      if (stat(cmd.dir.c_str(), &st) != 0) {
        dir_err = errno;
      } else if (!S_ISDIR(st.st_mode)) {
        dir_err = ENOTDIR;
      } else if (access(cmd.dir.c_str(), X_OK) != 0) {
        dir_err = errno;
      }
      if (dir_err != 0) return Error("chdir " + cmd.dir + ": " + ErrnoText(dir_err));
    }
    return Error("fork/exec " + program + ": " + ErrnoText(spawn_err));
  }

  ProcessResult res;
  if (!cmd.inherit_stdio) {
    closeFd(in.r);
    closeFd(out.w);
    closeFd(err.w);
    // A child that stops reading must not kill us with SIGPIPE.
    struct sigaction ign {}, old {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &old);
    size_t written = 0;
    if (cmd.stdin_data.empty() || cmd.stdin_path) {
      closeFd(in.w);
    } else {
      // A blocking write of more than the pipe holds would wait for the child
      // while the child waits for us to read its output.
      fcntl(in.w, F_SETFL, fcntl(in.w, F_GETFL) | O_NONBLOCK);
    }
    char buf[65536];
    const int wake = InterruptWakeFd();
    while (in.w >= 0 || out.r >= 0 || err.r >= 0) {
      if (Interrupted()) {
        sigaction(SIGPIPE, &old, nullptr);
        stopChild(pid, own_group);
        return InterruptedError();
      }
      std::vector<pollfd> fds;
      if (wake >= 0) fds.push_back({wake, POLLIN, 0});
      if (in.w >= 0) fds.push_back({in.w, POLLOUT, 0});
      if (out.r >= 0) fds.push_back({out.r, POLLIN, 0});
      if (err.r >= 0) fds.push_back({err.r, POLLIN, 0});
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (const pollfd& p : fds) {
        if (p.revents == 0 || p.fd == wake) continue;
        if (p.fd == in.w) {
          ssize_t n = write(in.w, cmd.stdin_data.data() + written, cmd.stdin_data.size() - written);
          if (n < 0 && errno != EINTR && errno != EAGAIN) {
            closeFd(in.w);
          } else if (n > 0) {
            written += static_cast<size_t>(n);
            if (written == cmd.stdin_data.size()) closeFd(in.w);
          }
        } else {
          int& fd = p.fd == out.r ? out.r : err.r;
          std::string& dst = p.fd == out.r ? res.out : res.err;
          ssize_t n = read(fd, buf, sizeof buf);
          if (n > 0) {
            dst.append(buf, static_cast<size_t>(n));
          } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            closeFd(fd);
          }
        }
      }
    }
    sigaction(SIGPIPE, &old, nullptr);
  }
  int st = 0;
  if (!waitOrInterrupt(pid, &st)) {
    stopChild(pid, own_group);
    return InterruptedError();
  }
  if (WIFSIGNALED(st)) {
    res.signal = WTERMSIG(st);
    res.exit_code = -1;
  } else {
    res.exit_code = WEXITSTATUS(st);
  }
  return res;
}

Status RunChecked(const Command& cmd, ProcessResult* out_result) {
  auto r = Run(cmd);
  if (!r.ok()) return r.error();
  if (out_result) *out_result = r.value();
  if (!r->Success()) return Error(r->StatusText());
  return Ok();
}

}  // namespace quarn::support
