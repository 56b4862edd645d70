// A modifier the conversion cannot inline makes the converted function a
// hole; `analyze` says so for the same functions, so the two commands agree.
// The fixtures (tests/testdata/analyzer/modifiers) are compiled by the real
// solcjs, analysed, and converted.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/analyzer.h"
#include "codegen/generator.h"
#include "frontend/solc.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "support/gotext.h"
#include "test_support.h"

namespace quarn::analyzer {
namespace {

// The body of Go function fn in text, up to the next top-level function.
std::string goFunction(const std::string& text, const std::string& fn) {
  size_t at = text.find("\nfunc " + fn + "(");
  if (at == std::string::npos) return "";
  size_t end = text.find("\nfunc ", at + 1);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

struct Case {
  const char* name;
  const char* file;
  /// A source whose AST is taken out of the compile result (as if the
  /// compiler had given none), so that its contracts are out of sight.
  const char* hidden;
  const char* contract;
  const char* function;
  bool hole;
};

TEST(UnresolvedModifier, AnalyzeAndConvertAgree) {
  const Case cases[] = {
      // onlyOwner of the shimmed Ownable (through an alias), a modifier of a
      // base of a base with arguments, the reentrancy guard.
      {"resolved", "resolved.sol", "", "Kept", "set", false},
      // The imported Ownable shares its name with a contract of the file:
      // the base still is the imported one.
      {"same name", "clash.sol", "", "Gate", "set", false},
      {"own modifier", "clash.sol", "", "Gate", "bump", false},
      // The base that defines onlyOwner is out of sight: the function is a
      // hole in both reports.
      {"unseen base", "clash.sol", "access/Ownable.sol", "Gate", "set", true},
      {"unseen base, own modifier", "clash.sol", "access/Ownable.sol", "Gate", "bump", false},
  };
  // Each fixture file is compiled once; a case that hides a source changes
  // its own copy of the answer.
  std::map<std::string, frontend::CompileResult> answers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (answers.count(c.file) == 0) {
      frontend::Runner runner;
      runner.SolcPath = testing::SolcjsPath();
      auto answer =
          runner.Compile({testing::TestdataPath(std::string("analyzer/modifiers/") + c.file)});
      ASSERT_TRUE(answer.ok()) << answer.error().Message();
      answers.emplace(c.file, std::move(answer).value());
    }
    frontend::CompileResult compiled = answers.at(c.file);
    if (*c.hidden != '\0') {
      bool found = false;
      for (auto& [path, src] : compiled.Sources) {
        if (!support::HasSuffix(path, c.hidden)) continue;
        auto without = std::make_shared<frontend::SourceOutput>(*src);
        without->AST = nullptr;
        src = without;
        found = true;
      }
      ASSERT_TRUE(found) << c.hidden;
    }

    const Report report = Analyze(compiled);
    bool flagged = false;
    for (const Finding& f : report.Findings) {
      if (f.Code != "UNRESOLVED_MODIFIER" || f.Contract != c.contract || f.Function != c.function) {
        continue;
      }
      flagged = true;
      EXPECT_EQ(f.Level, Level::Hole);
      EXPECT_NE(f.Message.find("onlyOwner"), std::string::npos) << f.Message;
    }
    EXPECT_EQ(flagged, c.hole);
    for (const ContractSummary& s : report.Contracts) {
      if (s.Name == c.contract && c.hole) {
        EXPECT_LT(s.DeterministicPct, 100);
      }
    }

    ir::Module m = ir::Lower(compiled);
    Status st = passes::DefaultPipeline().Run(m);
    ASSERT_TRUE(st.ok()) << st.error().Message();
    auto files = codegen::NewGenerator(codegen::DefaultOptions())->Generate(m);
    ASSERT_TRUE(files.ok()) << files.error().Message();
    std::string source;
    const std::string pkg = lower(c.contract);
    for (const codegen::OutputFile& f : *files) {
      if (f.RelPath == pkg + ".gno" || f.RelPath == pkg + "/" + pkg + ".gno") source = f.Content;
    }
    ASSERT_FALSE(source.empty());
    std::string fn = c.function;
    fn[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fn[0])));
    // An exported function taking a uint256 is a wrapper over decimal text;
    // the body lives in its typed function.
    std::string body = goFunction(source, std::string(c.function) + "Typed");
    if (body.empty()) body = goFunction(source, fn);
    ASSERT_FALSE(body.empty()) << source;
    EXPECT_EQ(body.find("UNRESOLVED_MODIFIER") != std::string::npos, c.hole) << body;
    // Where the modifier is seen, the owner check is in the function.
    if (!c.hole && std::string(c.function) == "set") {
      EXPECT_NE(body.find("Ownable: caller is not the owner"), std::string::npos) << body;
    }
  }
}

}  // namespace
}  // namespace quarn::analyzer
