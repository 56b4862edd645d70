#include "resolve/lockfile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>
#include <utility>

#include "support/go_json.h"
#include "support/gotext.h"
#include "support/paths.h"

namespace quarn::resolve {
namespace {

// Document order matters: Go's decoder applies members one after another, so
// of two keys naming the same field the later one wins.
using Json = nlohmann::ordered_json;

const char* kindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  return "an unknown value";
}

Error wrongType(const std::string& where, const char* want, const Json& got) {
  return Error(where + ": expected " + want + ", found " + kindName(got));
}

// A JSON key names a field the way encoding/json matches them: exactly or
// ignoring ASCII case.
bool keyIs(std::string_view key, std::string_view field) {
  return support::EqualFoldASCII(key, field);
}

// null leaves the field as it is, as encoding/json does.
Status decodeString(const Json& v, const std::string& where, std::string& out) {
  if (v.is_null()) return Ok();
  if (!v.is_string()) return wrongType(where, "a string", v);
  out = v.get<std::string>();
  return Ok();
}

Status decodeEntry(const Json& v, const std::string& where, LockEntry& out) {
  if (v.is_null()) return Ok();
  if (!v.is_object()) return wrongType(where, "an object", v);
  for (const auto& [key, value] : v.items()) {
    const std::string at = where + "." + key;
    if (keyIs(key, "hole_id")) {
      QUARN_RETURN_IF_ERROR(decodeString(value, at, out.HoleID));
    } else if (keyIs(key, "reason")) {
      QUARN_RETURN_IF_ERROR(decodeString(value, at, out.Reason));
    } else if (keyIs(key, "scope")) {
      QUARN_RETURN_IF_ERROR(decodeString(value, at, out.Scope));
    } else if (keyIs(key, "request")) {
      QUARN_RETURN_IF_ERROR(decodeString(value, at, out.Request));
    } else if (keyIs(key, "model")) {
      QUARN_RETURN_IF_ERROR(decodeString(value, at, out.Model));
    } else if (keyIs(key, "gno_code")) {
      QUARN_RETURN_IF_ERROR(decodeString(value, at, out.GnoCode));
    } else if (keyIs(key, "verified")) {
      if (value.is_null()) continue;
      if (!value.is_boolean()) return wrongType(at, "a boolean", value);
      out.Verified = value.get<bool>();
    }
  }
  return Ok();
}

Result<Lockfile> decodeLockfile(const std::string& text) {
  // The library's words for an empty input say nothing of the file.
  if (support::TrimSpace(text).empty()) return Error("the file is empty");
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest
    // says where the text stops making sense.
    std::string_view msg = e.what();
    if (!msg.empty() && msg[0] == '[') {
      size_t close = msg.find("] ");
      if (close != std::string_view::npos) msg.remove_prefix(close + 2);
    }
    return Error(std::string(msg));
  }
  Lockfile lock;
  if (doc.is_null()) return lock;  // a JSON null decodes into nothing, as in Go
  if (!doc.is_object()) return wrongType("the document", "an object", doc);
  for (const auto& [key, value] : doc.items()) {
    if (keyIs(key, "version")) {
      QUARN_RETURN_IF_ERROR(decodeString(value, "version", lock.Version));
    } else if (keyIs(key, "entries")) {
      if (value.is_null()) continue;
      if (!value.is_object()) return wrongType("entries", "an object", value);
      for (const auto& [id, entry] : value.items()) {
        LockEntry decoded;
        QUARN_RETURN_IF_ERROR(decodeEntry(entry, "entries[" + support::Quote(id) + "]", decoded));
        lock.Entries[id] = std::move(decoded);
      }
    }
  }
  return lock;
}

// The temporary file of one save; removed unless it was renamed into place.
class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
  }

  // Creates a fresh file beside target (same folder, so the rename never
  // crosses file systems), with mode 0644 before the umask.
  bool Create(const std::string& target) {
    const std::string dir = support::DirPath(target);
    const std::string base = support::BasePath(target);
    std::random_device seed;
    std::mt19937 rng(seed());
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = "." + base + ".tmp-";
      for (int i = 0; i < 8; ++i) name += kDigits[rng() % (sizeof kDigits - 1)];
      std::string candidate = support::JoinPath(dir, name);
      int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        fd_ = fd;
        path_ = candidate;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
  }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Closes the descriptor; false (errno set) when the close reports an error.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

  // The file now lives under another name: nothing to remove.
  void Release() { path_.clear(); }

 private:
  int fd_ = -1;
  std::string path_;
};

Status writeAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error(support::ErrnoText(errno));
    }
    done += static_cast<size_t>(n);
  }
  return Ok();
}

// Flushes the folder entry of a finished rename; a folder that cannot be
// synced (some file systems refuse) still holds the new file.
void syncDir(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Lockfile NewLockfile() {
  Lockfile lock;
  lock.Version = "1";
  return lock;
}

Result<Lockfile> LoadLockfile(const std::string& path) {
  // Only a missing file means "no answers yet"; anything else unreadable is
  // reported, so that a later save cannot replace it unseen.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return NewLockfile();
    return Wrap("reading lockfile " + path + ": ",
                Error("open " + path + ": " + support::ErrnoText(errno)));
  }
  close(fd);
  auto text = support::ReadFile(path);
  if (!text.ok()) return Wrap("reading lockfile " + path + ": ", std::move(text).take_error());
  auto lock = decodeLockfile(text.value());
  if (!lock.ok()) return Wrap("parsing lockfile " + path + ": ", std::move(lock).take_error());
  if (lock->Version.empty()) lock->Version = "1";
  return lock;
}

Result<std::string> EncodeLockfile(const Lockfile& lock) {
  support::JSONWriter w("  ");
  w.BeginObject();
  w.Key("version").String(lock.Version);
  w.Key("entries").BeginObject();
  for (const auto& [id, e] : lock.Entries) {
    w.Key(id).BeginObject();
    w.Key("hole_id").String(e.HoleID);
    w.Key("reason").String(e.Reason);
    if (!e.Scope.empty()) w.Key("scope").String(e.Scope);
    if (!e.Request.empty()) w.Key("request").String(e.Request);
    w.Key("model").String(e.Model);
    w.Key("gno_code").String(e.GnoCode);
    w.Key("verified").Bool(e.Verified);
    w.EndObject();
  }
  w.EndObject();
  w.EndObject();
  return w.Finish();
}

Status CheckLockfileWritable(const std::string& path) {
  // The rename that saves a lockfile would replace a read-only file all the
  // same (only the folder's permission counts), so the file's own mode is
  // looked at: no write bit at all, or no write access for this process,
  // refuses. Root passes access(2) on any file, hence the mode bits.
  struct stat sb;
  if (stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return Ok();
  if ((sb.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0) {
    return Error("not overwriting " + path +
                 ": the lockfile is read-only (make it writable or pass another --lockfile)");
  }
  return Ok();
}

Status SaveLockfile(const std::string& path, const Lockfile* lock, const RenameFunc& rename_fn) {
  if (lock == nullptr) return Ok();
  const std::string dir = support::DirPath(path);
  if (!dir.empty() && dir != ".") {
    Status made = support::MkdirAll(dir);
    if (!made.ok()) return Wrap("mkdir lockfile dir " + dir + ": ", std::move(made).take_error());
  }
  auto text = EncodeLockfile(*lock);
  if (!text.ok()) return Wrap("serializing lockfile: ", std::move(text).take_error());

  // Replace the file a symbolic link points to, not the link.
  std::string target = path;
  struct stat sb;
  if (lstat(path.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr); real != nullptr) {
      target = real;
      free(real);
    }
  }

  // A lockfile the user made read-only is one they do not want changed.
  if (Status writable = CheckLockfileWritable(path); !writable.ok()) return writable;
  struct stat old_sb;
  const bool exists = stat(target.c_str(), &old_sb) == 0;

  // What is there must be a lockfile (or nothing): a file quarn cannot read
  // may be the user's, or a lockfile a human broke, and is theirs to fix.
  auto old = LoadLockfile(target);
  if (!old.ok()) return Wrap("not overwriting " + path + ": ", std::move(old).take_error());

  PendingFile tmp;
  if (!tmp.Create(target)) return Error("open " + path + ": " + support::ErrnoText(errno));
  // The new file keeps the permissions the user gave the old one.
  if (exists && fchmod(tmp.fd(), old_sb.st_mode & 07777) != 0) {
    return Error("chmod " + path + ": " + support::ErrnoText(errno));
  }
  Status wrote = writeAll(tmp.fd(), text.value());
  if (!wrote.ok()) return Wrap("write " + path + ": ", std::move(wrote).take_error());
  if (fsync(tmp.fd()) != 0) return Error("sync " + path + ": " + support::ErrnoText(errno));
  if (!tmp.Close()) return Error("close " + path + ": " + support::ErrnoText(errno));
  int renamed = rename_fn ? rename_fn(tmp.path().c_str(), target.c_str())
                          : std::rename(tmp.path().c_str(), target.c_str());
  if (renamed != 0) {
    int err = errno;
    return Error("rename " + tmp.path() + " " + target + ": " + support::ErrnoText(err));
  }
  tmp.Release();
  syncDir(support::DirPath(target));
  return Ok();
}

}  // namespace quarn::resolve
