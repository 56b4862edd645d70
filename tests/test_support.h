#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/subprocess.h"

namespace quarn::testing {

/// The project's source folder.
std::string SourceDir();

/// Absolute path of a file under tests/testdata.
std::string TestdataPath(const std::string& rel);

/// The pinned solcjs inside the project tree. Fails the calling test (with a
/// message saying how to install it) when it is missing.
std::string SolcjsPath();

/// The gno binary: $GNO when set, else the one scripts/setup.sh installs in
/// tools/gno/bin. Fails the calling test (saying how to get one) when it is
/// not an executable file.
std::string GnoPath();

/// The built quarn executable.
std::string QuarnBinary();

/// Runs the built quarn with args in dir (ours when empty), with extra
/// environment entries "NAME=value" and input on its standard input. A run
/// that cannot start fails the calling test and reads as exit status -1.
support::ProcessResult RunQuarn(const std::vector<std::string>& args, const std::string& dir = "",
                                const std::vector<std::string>& env = {},
                                const std::string& input = "");

/// Waits up to two seconds for process pid to end; true when it is gone or
/// a zombie (an orphan's zombie may stay until init reaps it).
bool ProcessEnds(int pid);

/// Reads a whole file; fails the calling test when it cannot.
std::string ReadFile(const std::string& path);

/// Writes a whole file, creating parent folders.
void WriteFile(const std::filesystem::path& path, const std::string& content);

/// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  /// Writes rel (relative to the folder) and returns its full path.
  std::string Write(const std::string& rel, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

/// Changes the working directory for the lifetime of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& dir);
  ~ScopedCwd();

 private:
  std::filesystem::path old_;
};

/// Sets (or unsets, when value is null) an environment variable for the
/// lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const char* value);
  ~ScopedEnv();

 private:
  std::string name_;
  bool had_;
  std::string old_;
};

}  // namespace quarn::testing
