/*
 * Renders an analysis report in two forms. The JSON form writes the report's fields through a JSON
 * writer in a fixed key order, leaving out empty optional fields and writing empty contract and
 * finding lists as null; the document is built whole, then written, and only then is the stream
 * checked. The text form prints a heading, a column-aligned contract table built as one
 * tab-separated string, a summary line and the findings split into holes and warnings, each group
 * in raise order.
 */
#include "analyzer/format.h"

#include "support/go_json.h"
#include "support/gotext.h"
#include "support/tabwriter.h"

namespace quarn::analyzer {
namespace {

// Go's %.1f.
std::string fixed1(double v) { return support::FormatFloat(v, 'f', 1); }

// Go's %-26s: the text padded with blanks to 26 characters (runes); longer
// texts are written whole.
std::string padRight(std::string_view s, size_t width) {
  // Counts code points rather than bytes by stepping over each decoded rune, so a two-byte "É"
  // counts once: "ÉTAT" is five bytes but four runes and gets 22 blanks.
  size_t runes = 0;
  for (size_t i = 0; i < s.size(); ++runes) {
    i += static_cast<size_t>(support::DecodeRune(s, i).second);
  }
  std::string out(s);
  // Texts of width or more runes are neither padded nor cut.
  if (runes < width) out.append(width - runes, ' ');
  return out;
}

void writeFinding(support::JSONWriter& j, const Finding& f) {
  j.BeginObject();
  j.Key("level").String(LevelName(f.Level));
  j.Key("code").String(f.Code);
  if (!f.Contract.empty()) j.Key("contract").String(f.Contract);
  if (!f.Function.empty()) j.Key("function").String(f.Function);
  j.Key("message").String(f.Message);
  j.Key("location").String(f.Location);
  if (!f.Suggestion.empty()) j.Key("suggestion").String(f.Suggestion);
  j.EndObject();
}

void writeContract(support::JSONWriter& j, const ContractSummary& c) {
  j.BeginObject();
  j.Key("name").String(c.Name);
  j.Key("kind").String(c.Kind);
  j.Key("file").String(c.File);
  if (c.Abstract) j.Key("abstract").Bool(true);
  // Only written when there are bases, so the writer is never handed an empty list here.
  if (!c.Bases.empty()) j.Key("bases").StringsOrNull(c.Bases);
  j.Key("state_vars").Int(c.StateVars);
  j.Key("structs").Int(c.Structs);
  j.Key("enums").Int(c.Enums);
  j.Key("modifiers").Int(c.Modifiers);
  j.Key("events").Int(c.Events);
  j.Key("total_functions").Int(c.TotalFunctions);
  j.Key("clean_functions").Int(c.CleanFunctions);
  j.Key("hole_functions").Int(c.HoleFunctions);
  j.Key("warn_count").Int(c.WarnCount);
  j.Key("hole_count").Int(c.HoleCount);
  j.Key("deterministic_pct").Float(c.DeterministicPct);
  j.Key("recommended_mode").String(c.RecommendedMode);
  j.EndObject();
}

void writeFindingEntries(std::ostream& w, const std::vector<const Finding*>& findings) {
  for (const Finding* f : findings) {
    // Padding the code to 26 lines up the locations of successive entries; the message follows on
    // its own indented line.
    w << "  - " << padRight(f->Code, 26) << ' ' << f->Location << "\n    " << f->Message << '\n';
    if (!f->Suggestion.empty()) w << "    -> " << f->Suggestion << '\n';
  }
}

}  // namespace

Status FormatJSON(std::ostream& w, const Report& report) {
  support::JSONWriter j("  ");
  j.BeginObject();
  j.Key("compiler").String(report.Compiler);
  j.Key("files").StringsOrNull(report.Files);
  j.Key("contracts");
  // An empty list is written as null, not [], matching the record rules in report.h.
  if (report.Contracts.empty()) {
    j.Null();
  } else {
    j.BeginArray();
    for (const ContractSummary& c : report.Contracts) writeContract(j, c);
    j.EndArray();
  }
  if (!report.DetectedStandards.empty()) {
    j.Key("detected_standards").StringsOrNull(report.DetectedStandards);
  }
  if (!report.ShimmedImports.empty()) j.Key("shimmed_imports").StringsOrNull(report.ShimmedImports);
  j.Key("total_functions").Int(report.TotalFunctions);
  j.Key("clean_functions").Int(report.CleanFunctions);
  j.Key("hole_functions").Int(report.HoleFunctions);
  j.Key("warn_count").Int(report.WarnCount);
  j.Key("hole_count").Int(report.HoleCount);
  j.Key("deterministic_pct").Float(report.DeterministicPct);
  j.Key("findings");
  if (report.Findings.empty()) {
    j.Null();
  } else {
    j.BeginArray();
    for (const Finding& f : report.Findings) writeFinding(j, f);
    j.EndArray();
  }
  j.EndObject();
  // Nothing reaches the stream when the writer fails, so a failed document is never half-written.
  Result<std::string> doc = j.Finish();
  if (!doc.ok()) return doc.error();
  w << *doc;
  w.flush();
  // Checked after the flush so a failure while writing the buffered document is still reported.
  if (!w) return Error("write error");
  return Ok();
}

void FormatText(std::ostream& w, const Report& report) {
  w << "quarn analyze \u2014 Solidity -> Gno Migration Report\n";
  w << "Compiler: " << report.Compiler << " | Files: " << report.Files.size()
    << " | Contracts: " << report.Contracts.size() << "\n\n";

  if (!report.Contracts.empty()) {
    support::TabWriter tw(w, 0, 0, 2, ' ', 0);
    // Cells are tab-separated and every row ends with a newline; the tab writer aligns each column
    // across the header, rule and contract rows.
    std::string table =
        "CONTRACT\tKIND\tFUNCS (OK/TOTAL)\tWARNS\tHOLES\tDETERMINISTIC\tRECOMMENDED MODE\n"
        "--------\t----\t----------------\t-----\t-----\t-------------\t----------------\n";
    for (const ContractSummary& c : report.Contracts) {
      // A contract with 3 of 4 functions clean at 75 percent gives the cells "3/4" and "75.0%".
      table += c.Name + "\t" + c.Kind + "\t" + std::to_string(c.CleanFunctions) + "/" +
               std::to_string(c.TotalFunctions) + "\t" + std::to_string(c.WarnCount) + "\t" +
               std::to_string(c.HoleCount) + "\t" + fixed1(c.DeterministicPct) + "%\t" +
               c.RecommendedMode + "\n";
    }
    // Write errors are not reported by this form; the stream keeps its state.
    static_cast<void>(tw.Write(table));
    static_cast<void>(tw.Flush());
    w << '\n';
  }

  w << "Summary: " << fixed1(report.DeterministicPct) << "% deterministic ("
    << report.CleanFunctions << "/" << report.TotalFunctions << " clean functions, "
    << report.WarnCount << " warns, " << report.HoleCount << " holes)\n";
  if (!report.DetectedStandards.empty()) {
    w << "Detected standards / libraries: " << support::Join(report.DetectedStandards, ", ")
      << '\n';
  }
  if (report.Findings.empty()) {
    // With no findings, this ready line replaces both finding groups.
    w << "\nNo warnings or holes. Ready for deterministic transpilation.\n";
    return;
  }
  std::vector<const Finding*> holes, warns;
  // Pointers into report.Findings keep the raise order within each group and stay valid only while
  // the report lives.
  for (const Finding& f : report.Findings) (f.Level == Level::Hole ? holes : warns).push_back(&f);
  if (!holes.empty()) {
    w << "\n[HOLES \u2014 " << holes.size()
      << "] Constructs without 1:1 deterministic translation:\n";
    writeFindingEntries(w, holes);
  }
  if (!warns.empty()) {
    w << "\n[WARNS \u2014 " << warns.size() << "] Semantic nuances to review:\n";
    writeFindingEntries(w, warns);
  }
}

}  // namespace quarn::analyzer
