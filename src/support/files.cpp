/*
 * Wraps POSIX file calls so that a final symbolic link is never followed: lookups use lstat, reads
 * open with O_NOFOLLOW and writes create only new files with O_EXCL. Each failure becomes an Error
 * of the form "<call> <path>: <reason>" built by sysError. TempFolder owns at most one folder made
 * by mkdtemp; Create sets path_, and Remove or the destructor deletes the whole tree and clears
 * path_, so later Remove calls do nothing.
 */
#include "support/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "support/paths.h"

namespace quarn::support {
namespace {

namespace fs = std::filesystem;

Error sysError(const std::string& what, int err) { return Error(what + ": " + ErrnoText(err)); }

}  // namespace

Result<EntryKind> Lstat(const std::string& path) {
  struct stat sb;
  if (lstat(path.c_str(), &sb) != 0) {
    if (errno == ENOENT) return EntryKind::Missing;
    return sysError("lstat " + path, errno);
  }
  if (S_ISLNK(sb.st_mode)) return EntryKind::Symlink;
  if (S_ISDIR(sb.st_mode)) return EntryKind::Dir;
  if (S_ISREG(sb.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

Result<std::string> ReadRegularFile(const std::string& path) {
  // O_NOFOLLOW makes a final symbolic link fail the open. O_NONBLOCK keeps the open from blocking
  // on a FIFO that has no writer, so fstat below can reject it.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return sysError("open " + path, errno);
  struct stat sb;
  if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    close(fd);
    return Error(path + " is not a regular file");
  }
  std::string out;
  // The size is only a hint; the loop reads until read returns 0, so a file that grows or shrinks
  // meanwhile is still read to its end.
  out.reserve(static_cast<size_t>(sb.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is saved first because close may overwrite it.
      int e = errno;
      close(fd);
      return sysError("read " + path, e);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

Status WriteNewFile(const std::string& path, std::string_view content, bool sync) {
  // O_CREAT with O_EXCL fails on any existing name, a dangling link included. Empty content skips
  // the loop and leaves an empty file.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return sysError("open " + path, errno);
  size_t done = 0;
  while (done < content.size()) {
    // write may write only part of the data, so done moves on by n and the rest is retried.
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      return sysError("write " + path, e);
    }
    done += static_cast<size_t>(n);
  }
  if (sync && fsync(fd) != 0) {
    int e = errno;
    close(fd);
    return sysError("sync " + path, e);
  }
  if (close(fd) != 0) return sysError("close " + path, errno);
  return Ok();
}

Status MakeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0) return sysError("mkdir " + path, errno);
  return Ok();
}

Status Rename(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return sysError("rename " + from + " " + to, errno);
  return Ok();
}

// rmdir fails on a non-empty or missing folder; every failure gives false and errno is dropped.
bool RemoveEmptyDir(const std::string& dir) { return rmdir(dir.c_str()) == 0; }

void SyncDir(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: an open failure silently skips the sync.
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

bool SameFileSystem(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Unlike Lstat, stat follows links. If either path cannot be stat'ed the answer is false.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

std::string SystemTempDir() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  // Any error from temp_directory_path falls back to "/tmp".
  return ec ? std::string("/tmp") : base.string();
}

TempFolder::~TempFolder() { Remove(); }

void TempFolder::Remove() {
  if (path_.empty()) return;
  std::error_code ec;
  // Errors from remove_all are ignored; path_ is cleared either way.
  fs::remove_all(path_, ec);
  path_.clear();
}

Status TempFolder::Create(const std::string& parent, const std::string& prefix) {
  const std::string pattern = JoinPath(parent, prefix + "XXXXXX");
  // mkdtemp fills in the X's even when it fails: the error names the pattern.
  std::string tmpl = pattern;
  if (mkdtemp(tmpl.data()) == nullptr) return sysError("mkdir " + pattern, errno);
  // path_ is set only after success, so a failed Create leaves nothing for the destructor to
  // remove.
  path_ = tmpl;
  return Ok();
}

}  // namespace quarn::support
