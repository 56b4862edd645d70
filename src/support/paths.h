#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "support/error.h"

namespace quarn::support {

/// Go's filepath.Clean: the shortest equivalent path by purely lexical
/// processing ("." segments dropped, "x/.." folded, doubled "/" merged,
/// ".." kept where it cannot be folded); "" becomes ".".
std::string CleanPath(std::string_view path);

/// Go's filepath.Join: non-empty elements joined with "/" and cleaned;
/// all-empty input gives "".
std::string JoinPath(std::string_view a, std::string_view b);
std::string JoinPath(std::string_view a, std::string_view b, std::string_view c);

/// Go's filepath.Dir: everything but the last element, cleaned.
std::string DirPath(std::string_view path);

/// Go's filepath.Base: the last element; "." for "", "/" for all-slashes.
std::string BasePath(std::string_view path);

/// Go's filepath.Ext: the suffix from the final "." of the last element.
std::string ExtPath(std::string_view path);

/// Go's filepath.IsAbs.
inline bool IsAbsPath(std::string_view path) { return !path.empty() && path[0] == '/'; }

/// Go's filepath.Abs: joins a relative path to the working directory.
Result<std::string> AbsPath(std::string_view path);

/// Go's filepath.Rel, with its error text for paths that cannot be related.
Result<std::string> RelPath(std::string_view base, std::string_view target);

/// Platform separators to "/" and back (identity on this platform; kept so
/// that call sites say which form they mean).
inline std::string ToSlash(std::string_view p) { return std::string(p); }
inline std::string FromSlash(std::string_view p) { return std::string(p); }

/// What Walk knows of an entry.
struct WalkEntry {
  bool is_dir = false;
  bool is_symlink = false;
};

/// Returned by a walk callback on a directory to skip everything below it.
Error SkipDir();

/// Go's filepath.Walk: visits root and everything below it in lexical order,
/// calling fn(path, entry, err) for each. err is non-null when the entry (or
/// the directory listing) could not be read; fn decides whether that stops the
/// walk. Returning SkipDir() for a directory skips its contents; any other
/// error stops the walk and is returned. The root is looked up following
/// symbolic links; entries below it are not followed.
Status Walk(const std::string& root,
            const std::function<Status(const std::string& path, const WalkEntry& entry,
                                       const Error* err)>& fn);

/// A system error number in Go's wording ("no such file or directory").
std::string ErrnoText(int err);

/// Reads a whole file; the error reads like Go's os.ReadFile
/// ("open x: no such file or directory").
Result<std::string> ReadFile(const std::string& path);

/// Writes a whole file with mode 0644, truncating it.
Status WriteFile(const std::string& path, std::string_view content);

/// Creates path and its missing parents with mode 0755, as Go's os.MkdirAll
/// does: an existing folder is fine; a file in the way is "mkdir <path>: not
/// a directory", and the error names the folder that could not be made.
Status MkdirAll(const std::string& path);

/// Go's os.Stat: what the path is (symbolic links followed), or an error such
/// as "stat x: no such file or directory".
Result<WalkEntry> Stat(const std::string& path);

/// True when path exists and is not a directory (symbolic links followed).
bool FileExists(const std::string& path);

/// True when path exists and is a directory (symbolic links followed).
bool DirExists(const std::string& path);

}  // namespace quarn::support
