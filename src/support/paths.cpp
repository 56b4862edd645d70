/*
 * Reimplements Go's path/filepath string rules and some os file helpers over POSIX calls.
 * CleanPath is the core: JoinPath, DirPath, AbsPath and RelPath all pass their results through it,
 * so their outputs share its form. Walk stats the root, then walkRec recurses: it reads each
 * directory's names, sorts them and calls the callback on the directory before its children. A
 * SkipDir error becomes an early, successful return. Error texts use Go's wording through
 * ErrnoText.
 */
#include "support/paths.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace quarn::support {
namespace {

// Visits one entry the caller has already looked up. For a directory, fn sees it first, with any
// listing error, and may prune it. Then each child is lstat'ed and recursed into, so symbolic
// links below the root are never followed.
Status walkRec(
    const std::string& path, const WalkEntry& entry,
    const std::function<Status(const std::string&, const WalkEntry&, const Error*)>& fn) {
  if (!entry.is_dir) return fn(path, entry, nullptr);
  std::vector<std::string> names;
  std::optional<Error> list_err;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* de = readdir(d)) {
      std::string n = de->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
  } else {
    list_err = Error("open " + path + ": " + ErrnoText(errno));
  }
  Status st = fn(path, entry, list_err ? &*list_err : nullptr);
  if (!st.ok()) {
    if (st.error().Is("skipdir")) return Ok();
    return st;
  }
  // fn was told the directory could not be listed and chose to go on; there are no children to
  // visit.
  if (list_err) return Ok();
  for (const std::string& name : names) {
    std::string child = JoinPath(path, name);
    struct stat sb;
    if (lstat(child.c_str(), &sb) != 0) {
      Error e("lstat " + child + ": " + ErrnoText(errno));
      Status s2 = fn(child, WalkEntry{}, &e);
      // A child that cannot be lstat'ed goes to fn with an empty entry; SkipDir there only moves
      // on to the next sibling.
      if (!s2.ok() && !s2.error().Is("skipdir")) return s2;
      continue;
    }
    WalkEntry ce{S_ISDIR(sb.st_mode), S_ISLNK(sb.st_mode)};
    Status s2 = walkRec(child, ce, fn);
    if (!s2.ok()) {
      if (s2.error().Is("skipdir")) {
        if (!ce.is_dir) return Ok();  // Go: SkipDir on a file skips the rest of its directory
        continue;
      }
      return s2;
    }
  }
  return Ok();
}

}  // namespace

// Rebuilds the path in out one segment at a time; dotdot marks the prefix of out that ".." may not
// remove (the root "/" or leading ".." segments). For "a/../../b": "a" is appended, the first ".."
// removes it, and the second finds nothing above dotdot and appends "..", giving "../b".
std::string CleanPath(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = path[0] == '/';
  const size_t n = path.size();
  std::string out;
  size_t r = 0, dotdot = 0;
  if (rooted) {
    out += '/';
    r = 1;
    dotdot = 1;
  }
  while (r < n) {
    if (path[r] == '/') {
      r++;
    } else if (path[r] == '.' && (r + 1 == n || path[r + 1] == '/')) {
      r++;
    } else if (path[r] == '.' && path[r + 1] == '.' && (r + 2 == n || path[r + 2] == '/')) {
      r += 2;
      // Backs up to the last '/' but not into the protected prefix, so "x/y" becomes "x".
      if (out.size() > dotdot) {
        size_t w = out.size() - 1;
        while (w > dotdot && out[w] != '/') w--;
        out.resize(w);
      } else if (!rooted) {
        if (!out.empty()) out += '/';
        out += "..";
        dotdot = out.size();
      }
    } else {
      if ((rooted && out.size() != 1) || (!rooted && !out.empty())) out += '/';
      for (; r < n && path[r] != '/'; r++) out += path[r];
    }
  }
  if (out.empty()) return ".";
  return out;
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return "";
  if (a.empty()) return CleanPath(b);
  if (b.empty()) return CleanPath(a);
  std::string s(a);
  s += '/';
  s += b;
  return CleanPath(s);
}

std::string JoinPath(std::string_view a, std::string_view b, std::string_view c) {
  std::string ab = JoinPath(a, b);
  return JoinPath(ab, c);
}

// Keeps the text up to and including the last '/': "a/b" gives "a", "/a" gives "/", and "b" gives
// "", which cleans to ".".
std::string DirPath(std::string_view path) {
  size_t i = path.rfind('/');
  std::string_view dir = i == std::string_view::npos ? std::string_view() : path.substr(0, i + 1);
  return CleanPath(dir);
}

std::string BasePath(std::string_view path) {
  if (path.empty()) return ".";
  while (path.size() > 0 && path.back() == '/') path.remove_suffix(1);
  size_t i = path.rfind('/');
  if (i != std::string_view::npos) path = path.substr(i + 1);
  if (path.empty()) return "/";
  return std::string(path);
}

std::string ExtPath(std::string_view path) {
  // Scans backwards and stops at the first '/', so a dot in a directory name does not count:
  // "a.b/c" has no extension.
  for (size_t i = path.size(); i > 0; --i) {
    if (path[i - 1] == '/') break;
    if (path[i - 1] == '.') return std::string(path.substr(i - 1));
  }
  return "";
}

Result<std::string> AbsPath(std::string_view path) {
  if (IsAbsPath(path)) return CleanPath(path);
  char buf[4096];
  if (getcwd(buf, sizeof buf) == nullptr) return Error("getwd: " + ErrnoText(errno));
  return JoinPath(buf, path);
}

Result<std::string> RelPath(std::string_view base_path, std::string_view targ_path) {
  std::string base = CleanPath(base_path);
  std::string targ = CleanPath(targ_path);
  if (targ == base) return std::string(".");
  if (base == ".") base = "";
  bool base_slashed = !base.empty() && base[0] == '/';
  bool targ_slashed = !targ.empty() && targ[0] == '/';
  auto fail = [&] {
    return Error("Rel: can't make " + std::string(targ_path) + " relative to " +
                 std::string(base_path));
  };
  if (base_slashed != targ_slashed) return fail();
  size_t bl = base.size(), tl = targ.size();
  size_t b0 = 0, bi = 0, t0 = 0, ti = 0;
  // Compares one element at a time; after the loop, b0 and t0 mark the first element where base
  // and target differ.
  while (true) {
    while (bi < bl && base[bi] != '/') bi++;
    while (ti < tl && targ[ti] != '/') ti++;
    if (targ.compare(t0, ti - t0, base, b0, bi - b0) != 0) break;
    if (bi < bl) bi++;
    if (ti < tl) ti++;
    b0 = bi;
    t0 = ti;
  }
  // A ".." in base after the common part names a directory of unknown name, so no relative path
  // can lead back down from it.
  if (base.compare(b0, bi - b0, "..") == 0) return fail();
  if (b0 != bl) {
    // One ".." is emitted per base element left: base "a/b" and target "a/c" leave "b" (no
    // slashes), giving "../c".
    size_t seps = static_cast<size_t>(std::count(base.begin() + b0, base.end(), '/'));
    std::string buf = "..";
    for (size_t i = 0; i < seps; i++) buf += "/..";
    if (t0 != tl) {
      buf += '/';
      buf += targ.substr(t0);
    }
    return CleanPath(buf);
  }
  return targ.substr(t0);
}

std::string ErrnoText(int err) {
  // Go prints syscall errors in lower case.
  std::string s = strerror(err);
  if (!s.empty()) s[0] = static_cast<char>(tolower(static_cast<unsigned char>(s[0])));
  return s;
}

Error SkipDir() { return Error("skip this directory", "skipdir"); }

Status Walk(const std::string& root,
            const std::function<Status(const std::string&, const WalkEntry&, const Error*)>& fn) {
  struct stat sb;
  // The root is found with stat, so a symbolic link given as root is walked as its target; a
  // failure goes to fn, and SkipDir from fn ends the walk successfully.
  if (stat(root.c_str(), &sb) != 0) {
    Error e("lstat " + root + ": " + ErrnoText(errno));
    Status st = fn(root, WalkEntry{}, &e);
    if (!st.ok() && st.error().Is("skipdir")) return Ok();
    return st;
  }
  Status st = walkRec(root, WalkEntry{S_ISDIR(sb.st_mode), false}, fn);
  if (!st.ok() && st.error().Is("skipdir")) return Ok();
  return st;
}

Result<std::string> ReadFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error("open " + path + ": " + ErrnoText(errno));
  std::string out;
  // Size the buffer once: large compiler answers would otherwise be copied
  // while the string doubles.
  struct stat sb;
  if (fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode)) out.reserve(static_cast<size_t>(sb.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      return Error("read " + path + ": " + ErrnoText(e));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

Status MkdirAll(const std::string& path) {
  struct stat sb;
  if (stat(path.c_str(), &sb) == 0) {
    if (S_ISDIR(sb.st_mode)) return Ok();
    return Error("mkdir " + path + ": " + ErrnoText(ENOTDIR));
  }
  std::string parent = DirPath(path);
  // Parents are made first, recursively, stopping at "." or "/", which are never created here.
  if (parent != path && parent != "." && parent != "/") QUARN_RETURN_IF_ERROR(MkdirAll(parent));
  if (mkdir(path.c_str(), 0755) != 0) {
    int err = errno;
    // Made meanwhile by someone else: as good as made here.
    if (lstat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) return Ok();
    return Error("mkdir " + path + ": " + ErrnoText(err));
  }
  return Ok();
}

Status WriteFile(const std::string& path, std::string_view content) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Error("open " + path + ": " + ErrnoText(errno));
  size_t done = 0;
  // write may accept fewer bytes than asked, so the loop continues from done until everything is
  // written.
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      close(fd);
      return Error("write " + path + ": " + ErrnoText(e));
    }
    done += static_cast<size_t>(n);
  }
  // close can report a deferred write error, so its failure is returned too.
  if (close(fd) != 0) return Error("close " + path + ": " + ErrnoText(errno));
  return Ok();
}

Result<WalkEntry> Stat(const std::string& path) {
  struct stat sb;
  if (stat(path.c_str(), &sb) != 0) return Error("stat " + path + ": " + ErrnoText(errno));
  // stat follows links, so is_symlink is always false here.
  return WalkEntry{S_ISDIR(sb.st_mode), false};
}

bool FileExists(const std::string& path) {
  struct stat sb;
  return stat(path.c_str(), &sb) == 0 && !S_ISDIR(sb.st_mode);
}

bool DirExists(const std::string& path) {
  struct stat sb;
  return stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

}  // namespace quarn::support
