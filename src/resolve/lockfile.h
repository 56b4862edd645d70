#pragma once

// The lockfile: Gno answers for holes that passed verification, kept on disk
// between conversions and keyed by hole id (a content hash, so an unchanged
// hole finds its old answer). quarn writes it as
//
//   {
//     "version": "1",
//     "entries": {
//       "<hole id>": {"hole_id": ..., "reason": ..., "scope": ..., "request": ...,
//                     "model": ..., "gno_code": ..., "verified": true}
//     }
//   }
//
// with two-space indentation, the entries in ascending key order, "scope"
// and "request" left out when empty, and one newline at the end.

#include <functional>
#include <map>
#include <string>

#include "support/error.h"

namespace quarn::resolve {

/// One stored answer.
struct LockEntry {
  std::string HoleID;
  /// The hole's reason.
  std::string Reason;
  /// The hole's scope summary; the "scope" key is left out when empty.
  std::string Scope;
  /// Who wrote the answer.
  std::string Model;
  /// The Gno statements.
  std::string GnoCode;
  /// The answer passed verification; only verified answers are served.
  bool Verified = false;
  /// The fingerprint of the whole question the answer was given for
  /// (RequestFingerprint); an entry is served only to the same question.
  /// Entries written before it was recorded have none and are not served.
  std::string Request;
};

/// The whole file.
struct Lockfile {
  std::string Version;
  /// Hole id -> entry.
  std::map<std::string, LockEntry> Entries;
};

/// An empty lockfile with version "1".
Lockfile NewLockfile();

/// Reads the lockfile at path. A missing file gives NewLockfile() and no error.
/// Other read failures fail with "reading lockfile <path>: <cause>"; a file
/// that is not a lockfile (empty, truncated, not JSON, values of the wrong
/// type) fails with "parsing lockfile <path>: <cause>", the cause saying what
/// is wrong and where. The file is decoded as Go's encoding/json decodes into
/// a struct: unknown keys are ignored, keys match their fields regardless of
/// ASCII case, null leaves a field at its zero value. An empty or absent
/// version becomes "1" (no other version check), absent entries an empty map.
Result<Lockfile> LoadLockfile(const std::string& path);

/// The text SaveLockfile writes, trailing newline included.
Result<std::string> EncodeLockfile(const Lockfile& lock);

/// Puts a finished temporary file in place of the lockfile; returns 0, or -1
/// with errno set (the contract of rename(2), which is the default).
using RenameFunc = std::function<int(const char* from, const char* to)>;

/// Fails with "not overwriting <path>: the lockfile is read-only ..." when
/// path is an existing regular file without a write permission bit or that
/// this process may not write; anything else (no file yet) passes.
Status CheckLockfileWritable(const std::string& path);

/// Writes lock to path (a null lock writes nothing and succeeds). Missing
/// parent folders are created with mode 0755 ("mkdir lockfile dir <dir>:
/// <cause>" on failure). The text goes to a temporary file in the lockfile's
/// own folder, which is flushed to disk and then renamed over the lockfile
/// (mode 0644 before the umask), so a crash or a full disk mid-write leaves
/// the old file whole instead of a truncated one; on failure the temporary
/// file is removed and the error names the lockfile. An existing file that
/// LoadLockfile cannot read is never replaced: the save fails with
/// "not overwriting <path>: <load error>". A path that is a symbolic link
/// keeps the link and replaces the file it points to. A read-only lockfile
/// (see CheckLockfileWritable) is refused; a writable one keeps its
/// permissions (a new file gets 0644). rename is for tests
/// that make the final step fail; null means rename(2).
Status SaveLockfile(const std::string& path, const Lockfile* lock,
                    const RenameFunc& rename = nullptr);

}  // namespace quarn::resolve
