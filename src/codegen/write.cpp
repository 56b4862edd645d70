// Writing the generated files into the output folder without losing anything
// that is not quarn's: the record of what quarn wrote, the plan that checks
// every path before anything changes, the staging folder and the commit that
// moves the new files in (and puts the old ones back when a move fails).

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "codegen/generator.h"
#include "support/files.h"
#include "support/gotext.h"
#include "support/interrupt.h"
#include "support/paths.h"
#include "support/sha256.h"

namespace quarn::codegen {
namespace {

using support::EntryKind;

constexpr const char* kRecordHeader =
    "# The files quarn wrote in this folder, each with the SHA-256 of its content.\n"
    "# quarn replaces or removes a listed file only while its content is unchanged.\n";

constexpr const char* kStagePrefix = ".quarn-stage-";

/// "/"-separated path below the output folder -> SHA-256 in hex.
using Record = std::map<std::string, std::string>;

/// A path quarn may place below the output folder: relative, clean, never
/// climbing out, no control characters, not the record itself.
bool placeable(const std::string& rel) {
  if (rel.empty() || support::IsAbsPath(rel) || support::CleanPath(rel) != rel) return false;
  if (rel == kOutputRecordName) return false;
  for (const std::string& part : support::Split(rel, "/")) {
    if (part == "..") return false;
  }
  for (unsigned char c : rel) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool isHexDigest(std::string_view s) {
  if (s.size() != 64) return false;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// The record at path; a missing one is empty. Anything that is not a
/// well-formed record is an error: quarn does not guess what it owns.
Result<Record> loadRecord(const std::string& path) {
  Result<EntryKind> kind = support::Lstat(path);
  if (!kind.ok()) return std::move(kind).take_error();
  if (*kind == EntryKind::Missing) return Record{};
  if (*kind != EntryKind::File) return Error(path + " is not a regular file");
  Result<std::string> text = support::ReadRegularFile(path);
  if (!text.ok()) return std::move(text).take_error();
  Record rec;
  int line_no = 0;
  for (const std::string& line : support::Split(*text, "\n")) {
    ++line_no;
    if (line.empty() || line[0] == '#') continue;
    std::string digest = line.substr(0, 64);
    std::string rel = line.size() > 66 ? line.substr(66) : "";
    if (!isHexDigest(digest) || line.compare(64, 2, "  ") != 0 || !placeable(rel)) {
      return Error("line " + std::to_string(line_no) + ": not \"<sha256>  <path>\": " +
                   support::Quote(line));
    }
    rec[rel] = digest;
  }
  return rec;
}

std::string recordText(const Record& rec) {
  std::string out = kRecordHeader;
  for (const auto& [rel, digest] : rec) out += digest + "  " + rel + "\n";
  return out;
}

/// What stands at rel below root. blocker names the first path on the way
/// that quarn will not go through or replace (a symbolic link, or a file
/// where a folder should be), with the reason; kind is the final entry's.
struct Place {
  EntryKind kind = EntryKind::Missing;
  std::string blocker;
};

Result<Place> examine(const std::string& root, const std::string& rel) {
  std::vector<std::string> parts = support::Split(rel, "/");
  std::string cur = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    cur = support::JoinPath(cur, parts[i]);
    Result<EntryKind> kind = support::Lstat(cur);
    if (!kind.ok()) return std::move(kind).take_error();
    const bool last = i + 1 == parts.size();
    switch (*kind) {
      case EntryKind::Missing:
        return Place{EntryKind::Missing, ""};
      case EntryKind::Symlink:
        return Place{EntryKind::Symlink,
                     cur + ": a symbolic link (quarn never writes through one)"};
      case EntryKind::Dir:
        if (last) return Place{EntryKind::Dir, cur + ": a folder stands where a file goes"};
        break;
      case EntryKind::File:
        if (last) return Place{EntryKind::File, ""};
        return Place{EntryKind::File, cur + ": a file stands where a folder goes"};
      case EntryKind::Other:
        return Place{EntryKind::Other, cur + ": not a regular file"};
    }
  }
  return Place{EntryKind::Dir, ""};
}

/// A folder that directly holds ".git" or "go.mod" is a project of the
/// user's.
bool isUserProject(const std::string& dir) {
  for (const char* marker : {".git", "go.mod"}) {
    Result<EntryKind> kind = support::Lstat(support::JoinPath(dir, marker));
    if (!kind.ok() || *kind != EntryKind::Missing) return true;
  }
  return false;
}

/// The first folder from root down to rel's folder that is a project of the
/// user's, or "".
std::string userProjectOnTheWay(const std::string& root, const std::string& rel) {
  std::string cur = root;
  if (isUserProject(cur)) return cur;
  std::vector<std::string> parts = support::Split(rel, "/");
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    cur = support::JoinPath(cur, parts[i]);
    if (isUserProject(cur)) return cur;
  }
  return "";
}

/// Creates dir and its missing parents, appending each folder made to
/// *made (outermost first). Existing folders on the way may be links the
/// caller has accepted (the output folder's parents).
Status makeFolders(const std::string& dir, std::vector<std::string>* made) {
  std::vector<std::string> missing;
  for (std::string d = dir;; d = support::DirPath(d)) {
    if (support::DirExists(d)) break;
    Result<EntryKind> kind = support::Lstat(d);
    if (!kind.ok()) return Wrap("mkdir " + dir + ": ", std::move(kind).take_error());
    if (*kind != EntryKind::Missing) {
      return Wrap("mkdir " + dir + ": ", Error("mkdir " + d + ": not a directory"));
    }
    missing.push_back(d);
    if (support::DirPath(d) == d) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    Status st = support::MakeDir(*it);
    if (!st.ok()) return Wrap("mkdir " + dir + ": ", std::move(st).take_error());
    if (made != nullptr) made->push_back(*it);
  }
  return Ok();
}

/// Removes the folders in made, innermost first, when they are empty.
void removeMade(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) support::RemoveEmptyDir(*it);
}

std::string refusalText(const std::vector<std::string>& refusals) {
  std::string text =
      "the output folder holds files that quarn did not write or that changed since it wrote "
      "them; nothing was written:";
  for (const std::string& r : refusals) text += "\n  " + r;
  text += "\nmove them away, or convert into another folder with -o";
  return text;
}

/// One file to move into the output folder.
struct Move {
  const OutputFile* file;
  std::string target;
  bool exists;
};

}  // namespace

Result<WriteReport> WriteFiles(const std::string& out_dir, const std::vector<OutputFile>& files,
                               const WriteOptions& opts) {
  if (files.empty()) return Error("no files to write to " + out_dir);
  std::set<std::string> names;
  for (const OutputFile& f : files) {
    if (!placeable(f.RelPath)) {
      return Error("cannot write " + support::Quote(f.RelPath) + " below " + out_dir);
    }
    if (!names.insert(f.RelPath).second) return Error("two files named " + f.RelPath);
  }

  // The output folder itself may be a symbolic link: the user named it. What
  // lies below it is never followed.
  std::string out = out_dir;
  Result<EntryKind> root_kind = support::Lstat(out);
  if (!root_kind.ok()) {
    // The message names the failing call the way the lookup's own error does
    // for a missing parent: "stat <out>: stat <out>: not a directory".
    std::string reason = root_kind.error().Message().substr(("lstat " + out + ": ").size());
    return Wrap("stat " + out + ": ", Error("stat " + out + ": " + reason));
  }
  if (*root_kind == EntryKind::Symlink && support::DirExists(out)) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(out, ec);
    if (ec) return Error("stat " + out + ": " + ec.message());
    out = real.string();
    root_kind = EntryKind::Dir;
  }
  out = support::CleanPath(out);
  if (*root_kind != EntryKind::Dir && *root_kind != EntryKind::Missing) {
    return Error("mkdir " + out + ": mkdir " + out + ": not a directory");
  }
  const bool root_exists = *root_kind == EntryKind::Dir;
  const std::string record_path = support::JoinPath(out, kOutputRecordName);

  Record old;
  if (root_exists) {
    Result<EntryKind> kind = support::Lstat(record_path);
    if (kind.ok() && *kind == EntryKind::Symlink) {
      return Error(
          refusalText({record_path + ": a symbolic link (quarn never writes through one)"}));
    }
    Result<Record> loaded = loadRecord(record_path);
    if (!loaded.ok()) return Wrap("reading " + record_path + ": ", std::move(loaded).take_error());
    old = std::move(*loaded);
  }

  // ---- The plan: every path is checked before anything changes.
  WriteReport report;
  std::vector<std::string> refusals;
  std::vector<Move> moves;
  Record next;
  for (const OutputFile& f : files) {
    const std::string target = support::JoinPath(out, f.RelPath);
    next[f.RelPath] = support::Sha256Hex(f.Content);
    if (!root_exists) {
      moves.push_back({&f, target, false});
      continue;
    }
    Result<Place> place = examine(out, f.RelPath);
    if (!place.ok()) return std::move(place).take_error();
    if (!place->blocker.empty()) {
      refusals.push_back(place->blocker);
      continue;
    }
    if (place->kind == EntryKind::Missing) {
      moves.push_back({&f, target, false});
      continue;
    }
    Result<std::string> now = support::ReadRegularFile(target);
    if (!now.ok()) return std::move(now).take_error();
    // A file that already holds exactly this text loses nothing by being
    // counted as quarn's.
    if (*now == f.Content) continue;
    auto rec = old.find(f.RelPath);
    if (rec == old.end()) {
      refusals.push_back(target + ": not written by quarn (not listed in " + record_path + ")");
    } else if (rec->second != support::Sha256Hex(*now)) {
      if (opts.Force) {
        report.Notes.push_back("replaced " + target +
                               ", which had changed since quarn wrote it (--force)");
        moves.push_back({&f, target, true});
      } else {
        refusals.push_back(target + ": changed since quarn wrote it (--force replaces it)");
      }
    } else {
      moves.push_back({&f, target, true});
    }
  }

  // Files of the earlier run that this one does not write.
  std::vector<std::string> removals;
  for (const auto& [rel, digest] : old) {
    if (next.count(rel) > 0) continue;
    const std::string target = support::JoinPath(out, rel);
    Result<Place> place = examine(out, rel);
    if (!place.ok() || !place->blocker.empty() || place->kind != EntryKind::File) continue;
    Result<std::string> now = support::ReadRegularFile(target);
    if (!now.ok()) continue;
    if (support::Sha256Hex(*now) != digest) {
      report.Notes.push_back("kept " + target + ": changed since quarn wrote it");
      continue;
    }
    std::string project = userProjectOnTheWay(out, rel);
    if (!project.empty()) {
      report.Notes.push_back("kept " + target + ": " + project +
                             " holds .git or go.mod, so quarn removes nothing there");
      continue;
    }
    removals.push_back(target);
  }

  if (!refusals.empty()) return Error(refusalText(refusals));

  const std::string new_record = recordText(next);
  if (moves.empty() && removals.empty()) {
    Result<std::string> current = support::ReadRegularFile(record_path);
    if (current.ok() && *current == new_record) return report;
  }

  // ---- Staging: the new files are written in full beside the output folder.
  Result<std::string> abs = support::AbsPath(out);
  if (!abs.ok()) return std::move(abs).take_error();
  const std::string parent = support::DirPath(*abs);
  std::vector<std::string> made;  // folders this run made, outermost first
  Status st = makeFolders(parent, &made);
  if (!st.ok()) {
    removeMade(made);
    return std::move(st).take_error();
  }
  // A rename works within one file system only: an output folder mounted on
  // its own gets its staging folder inside, and so does one whose parent
  // quarn may not write to.
  const std::string stage_parent =
      root_exists && !support::SameFileSystem(*abs, parent) ? *abs : parent;
  support::TempFolder stage;
  st = stage.Create(stage_parent, kStagePrefix);
  if (!st.ok() && root_exists && stage_parent != *abs) st = stage.Create(*abs, kStagePrefix);
  if (!st.ok()) {
    removeMade(made);
    return Wrap("preparing the output: ", std::move(st).take_error());
  }
  auto staged = [&](const char* area, const std::string& rel) {
    return support::JoinPath(stage.path(), area, rel);
  };
  auto fail = [&](Error err) -> Result<WriteReport> {
    stage.Remove();  // first: it may sit in a folder this run made
    removeMade(made);
    return err;
  };
  for (const Move& m : moves) {
    const std::string path = staged("new", m.file->RelPath);
    st = makeFolders(support::DirPath(path), nullptr);
    if (st.ok()) st = support::WriteNewFile(path, m.file->Content);
    if (!st.ok()) return fail(Wrap("preparing " + m.target + ": ", std::move(st).take_error()));
  }
  const std::string staged_record = support::JoinPath(stage.path(), "record");
  // Only the record is flushed to disk before the moves: after a crash a
  // file whose content did not reach the disk no longer matches its hash,
  // and counts as changed (kept, or named in an error), never as quarn's.
  st = support::WriteNewFile(staged_record, new_record, /*sync=*/true);
  if (!st.ok()) return fail(Wrap("preparing " + record_path + ": ", std::move(st).take_error()));
  if (support::Interrupted()) return fail(support::InterruptedError());

  // ---- The commit: renames only, each one undone if a later one fails.
  std::vector<std::pair<std::string, std::string>> done;  // from, to
  auto move = [&](const std::string& from, const std::string& to) -> Status {
    if (opts.FailAfterMoves >= 0 && done.size() >= static_cast<size_t>(opts.FailAfterMoves)) {
      return Error("rename " + from + " " + to + ": injected failure");
    }
    QUARN_RETURN_IF_ERROR(support::Rename(from, to));
    done.emplace_back(from, to);
    return Ok();
  };
  auto commit = [&]() -> Status {
    if (!root_exists) QUARN_RETURN_IF_ERROR(makeFolders(out, &made));
    for (const Move& m : moves) {
      QUARN_RETURN_IF_ERROR(makeFolders(support::DirPath(m.target), &made));
      if (m.exists) {
        const std::string backup = staged("old", m.file->RelPath);
        QUARN_RETURN_IF_ERROR(makeFolders(support::DirPath(backup), nullptr));
        QUARN_RETURN_IF_ERROR(move(m.target, backup));
      }
      Status moved = move(staged("new", m.file->RelPath), m.target);
      if (!moved.ok()) return Wrap("write " + m.target + ": ", std::move(moved).take_error());
    }
    for (const std::string& target : removals) {
      Result<std::string> rel = support::RelPath(out, target);
      if (!rel.ok()) return std::move(rel).take_error();
      const std::string backup = staged("gone", *rel);
      QUARN_RETURN_IF_ERROR(makeFolders(support::DirPath(backup), nullptr));
      Status moved = move(target, backup);
      if (!moved.ok()) return Wrap("remove stale " + target + ": ", std::move(moved).take_error());
    }
    Result<EntryKind> had_record = support::Lstat(record_path);
    if (had_record.ok() && *had_record == EntryKind::File) {
      QUARN_RETURN_IF_ERROR(move(record_path, support::JoinPath(stage.path(), "old-record")));
    }
    return move(staged_record, record_path);
  };
  st = commit();
  if (!st.ok()) {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      (void)support::Rename(it->second, it->first);
    }
    return fail(std::move(st).take_error());
  }

  std::set<std::string> touched = {out};
  for (const Move& m : moves) touched.insert(support::DirPath(m.target));
  for (const std::string& dir : touched) support::SyncDir(dir);
  // Folders that only held removed files go too; the output folder stays.
  for (const std::string& target : removals) {
    for (std::string d = support::DirPath(target); d != out && d != support::DirPath(d);
         d = support::DirPath(d)) {
      if (!support::RemoveEmptyDir(d)) break;
    }
  }
  return report;
}

Status WriteFiles(const std::string& out_dir, const std::vector<OutputFile>& files) {
  Result<WriteReport> written = WriteFiles(out_dir, files, WriteOptions{});
  if (!written.ok()) return std::move(written).take_error();
  return Ok();
}

}  // namespace quarn::codegen
