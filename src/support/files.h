#pragma once

// The file-system layer for writing into folders that hold other people's
// files: every call here looks at a path without following a final symbolic
// link, and writes only into new files, so a link placed where quarn writes
// is never written through.

#include <string>
#include <string_view>

#include "support/error.h"

namespace quarn::support {

/// What a path names, a final symbolic link not followed.
enum class EntryKind { Missing, File, Dir, Symlink, Other };

/// Looks path up with lstat. A missing path (ENOENT) is Missing; any other
/// failure is "lstat <path>: <reason>" (ENOTDIR among them: a file stands
/// where a folder on the way should be).
Result<EntryKind> Lstat(const std::string& path);

/// The content of a regular file, opened with O_NOFOLLOW: a symbolic link,
/// folder or device is an error ("open <path>: ..." or "<path> is not a
/// regular file").
Result<std::string> ReadRegularFile(const std::string& path);

/// Creates path as a new file with mode 0644 (less the umask), writes content
/// and, when sync, flushes it to disk. Fails when anything already has that
/// name, a link included ("open <path>: file exists"), so nothing is ever
/// overwritten.
Status WriteNewFile(const std::string& path, std::string_view content, bool sync = false);

/// mkdir with mode 0755 (less the umask); "mkdir <path>: <reason>".
Status MakeDir(const std::string& path);

/// rename(2), which moves a link itself and never follows one;
/// "rename <from> <to>: <reason>".
Status Rename(const std::string& from, const std::string& to);

/// Removes dir when it is an empty folder; true when it did.
bool RemoveEmptyDir(const std::string& dir);

/// Flushes a folder's entries to disk (best effort).
void SyncDir(const std::string& dir);

/// True when both paths exist and lie on the same file system (a rename
/// between them can work).
bool SameFileSystem(const std::string& a, const std::string& b);

/// The system's folder for temporary files ($TMPDIR or the platform's
/// default), "/tmp" when that cannot be told.
std::string SystemTempDir();

/// A new folder, removed with everything in it (links removed, never
/// followed) when the object goes away, whichever way the owner leaves.
class TempFolder {
 public:
  TempFolder() = default;
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// Makes "<parent>/<prefix>XXXXXX" with mkdtemp (mode 0700);
  /// "mkdir <template>: <reason>" on failure.
  Status Create(const std::string& parent, const std::string& prefix);

  /// Removes the folder now (the destructor then has nothing to do).
  void Remove();

  /// The folder; empty before Create.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace quarn::support
