/*
 * Helpers shared by the tests: they locate the source tree, the quarn binary and the solcjs and
 * gno tools, run quarn as a child process, read and write whole files, and wait for a process to
 * end. A missing tool or unreadable file is reported with ADD_FAILURE, which fails the calling
 * test but lets it go on with the returned value. TempDir, ScopedCwd and ScopedEnv save state in
 * their constructors and remove or restore it in their destructors.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace quarn::testing {
namespace fs = std::filesystem;

std::string SourceDir() { return QUARN_SOURCE_DIR; }

std::string TestdataPath(const std::string& rel) {
  return SourceDir() + "/tests/testdata/" + rel;
}

std::string SolcjsPath() {
  std::string p = SourceDir() + "/tools/solc/node_modules/.bin/solcjs";
  if (access(p.c_str(), X_OK) != 0) {
    ADD_FAILURE() << "solcjs is not installed at " << p
                  << "; run scripts/setup.sh (it installs the pinned npm package solc)";
  }
  return p;
}

std::string GnoPath() {
  // An empty GNO counts as unset and falls through to the in-tree copy; a set GNO is returned even
  // when it is not executable, after the test is failed.
  if (const char* g = getenv("GNO"); g != nullptr && *g != '\0') {
    if (access(g, X_OK) != 0) {
      ADD_FAILURE() << "GNO is set to " << g << ", which is not an executable file";
    }
    return g;
  }
  std::string p = SourceDir() + "/tools/gno/bin/gno";
  if (access(p.c_str(), X_OK) != 0) {
    ADD_FAILURE() << "gno is not installed at " << p
                  << "; run scripts/setup.sh (it installs gno v1.7.1 there) or set GNO";
  }
  return p;
}

std::string QuarnBinary() { return QUARN_BINARY_PATH; }

support::ProcessResult RunQuarn(const std::vector<std::string>& args, const std::string& dir,
                                const std::vector<std::string>& env, const std::string& input) {
  support::Command cmd;
  cmd.argv = {QuarnBinary()};
  cmd.argv.insert(cmd.argv.end(), args.begin(), args.end());
  cmd.dir = dir;
  cmd.env = env;
  cmd.stdin_data = input;
  auto r = support::Run(cmd);
  // When the process cannot start, the test is failed and a default result with exit code -1 comes
  // back, so the caller can still inspect it.
  if (r.ok()) return *r;
  ADD_FAILURE() << "running " << QuarnBinary() << ": " << r.error().Message();
  support::ProcessResult failed;
  failed.exit_code = -1;
  return failed;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return "";
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& path, const std::string& content) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
  // The stream is checked after writing, so both a file that could not be opened and a write that
  // failed fail the test.
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "quarn-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  if (made == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
  }
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& rel, const std::string& content) const {
  fs::path p = path_ / rel;
  WriteFile(p, content);
  return p.string();
}

// old_ is taken in the initializer, before the directory changes; the destructor restores it and
// ignores errors.
ScopedCwd::ScopedCwd(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

ScopedEnv::ScopedEnv(const std::string& name, const char* value) : name_(name) {
  const char* cur = getenv(name.c_str());
  had_ = cur != nullptr;
  // The old value is copied because the pointer from getenv may not stay valid after setenv or
  // unsetenv.
  if (had_) old_ = cur;
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

bool ProcessEnds(int pid) {
  for (int i = 0; i <= 100; ++i) {
    // Signal 0 only checks that the process exists; ESRCH means there is none.
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The state letter comes after ") " that ends the command name, and searching from the end
    // keeps a ')' inside the name from misplacing it: for "7 (a)b) Z 1", close is the last ')' and
    // close + 2 holds 'Z'. A stat file that cannot be read also counts as gone.
    size_t close = stat.rfind(')');
    if (!in || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')) {
      return true;
    }
    usleep(20000);
  }
  return false;
}

}  // namespace quarn::testing
