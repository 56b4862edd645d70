// The golden fixtures (tests/testdata/codegen/golden/*.sol, see
// golden_solc_test.cpp) converted into whole packages and run through the real
// gno in one `gno test`: every package compiles and its smoke test passes.
// Packages written with the runtime imported get the runtime library beside
// them as the shared package at the import path.
//
// Set QUARN_KEEP_OUT to a folder to keep the converted packages there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "ir/ir.h"
#include "resolve/resolver.h"
#include "support/context.h"
#include "fixtures.h"
#include "support/gotext.h"
#include "test_support.h"
#include "verify/workspace.h"

namespace quarn::codegen {
namespace {

namespace fs = std::filesystem;
using quarn::testing::TempDir;

/// The runtime library as the shared package at import_path: its sources
/// without their tests.
std::string WriteSharedRuntime(const fs::path& dir, const std::string& import_path) {
  fs::path src = fs::path(quarn::testing::SourceDir()) / "src/codegen/p/solrt";
  for (const auto& e : fs::directory_iterator(src)) {
    std::string n = e.path().filename().string();
    if (!support::HasSuffix(n, ".gno") || support::HasSuffix(n, "_test.gno")) continue;
    quarn::testing::WriteFile(dir / n, quarn::testing::ReadFile(e.path().string()));
  }
  quarn::testing::WriteFile(dir / "gnomod.toml",
                            "module = " + support::Quote(import_path) + "\ngno = \"0.9\"\n");
  return dir.string();
}

/// Converts the given fixtures (one solcjs run), writes one package per
/// fixture and runs them all in one offline `gno test`: every package must
/// compile and pass its smoke test.
void ExpectPackagesPass(const std::vector<std::string>& sols) {
  frontend::CompileResult compiled = testing::CompileFiles(sols);
  ASSERT_FALSE(compiled.TargetFiles.empty());

  TempDir tmp;
  const char* keep = std::getenv("QUARN_KEEP_OUT");
  const fs::path out_root = keep != nullptr ? fs::path(keep) : tmp.path();
  std::vector<std::string> packages;
  std::string shared_runtime;
  for (const std::string& sol : sols) {
    const fs::path path(sol);
    const std::string name = path.stem().string();
    SCOPED_TRACE(name);
    auto m = testing::LowerAndPass(
        compiled, {"/" + path.parent_path().filename().string() + "/" + name + ".sol"});
    Options opts = testing::GoldenOptions(quarn::testing::ReadFile(sol));
    opts.ModulePathPrefix = "gno.land/r/quarngolden/" + name;
    std::vector<OutputFile> files = testing::GenerateOrFail(*m, opts);
    ASSERT_FALSE(files.empty());
    fs::path dir = out_root / name;
    Status st = WriteFiles(dir.string(), files);
    ASSERT_TRUE(st.ok()) << st.error().Message();
    packages.push_back(dir.string());
    if (!opts.EmbedRuntime && shared_runtime.empty()) {
      shared_runtime = WriteSharedRuntime(out_root / "shared_solrt",
                                          NewGenerator(opts)->opts().RuntimeImport);
    }
  }
  if (!shared_runtime.empty()) packages.push_back(shared_runtime);
  auto run = verify::RunGnoTestOffline(quarn::testing::GnoPath(), packages);
  ASSERT_TRUE(run.ok()) << run.error().Message();
  EXPECT_EQ(run->exit_code, 0) << run->out << run->err;
}

TEST(GoldenGnoTest, EveryGoldenPackageCompilesAndPassesItsSmokeTest) {
  std::vector<std::string> sols = testing::GoldenFixtures();
  ASSERT_GE(sols.size(), 4u);
  ExpectPackagesPass(sols);
}

// Fixtures under codegen/regressions each once made a package that gno
// rejected; each must now compile and pass its smoke test.
std::string FaultFixture(const std::string& name) {
  return quarn::testing::TestdataPath("codegen/regressions/" + name + ".sol");
}

TEST(GeneratorRegressionTest, NativeLocalsInitialisedWithConstantsCompile) {
  ExpectPackagesPass({FaultFixture("literal_locals")});
}

TEST(GeneratorRegressionTest, ImportedRuntimeIsNotImportedUnused) {
  ExpectPackagesPass({FaultFixture("unused_solrt")});
}

TEST(GeneratorRegressionTest, LocalsThatAreOnlyAssignedCompile) {
  ExpectPackagesPass({FaultFixture("unused_locals")});
}

TEST(GeneratorRegressionTest, NamesOfTheMergedRuntimeAreNotRedeclared) {
  ExpectPackagesPass({FaultFixture("runtime_names")});
}

TEST(GeneratorRegressionTest, LoopClausesWideConstantsAndTupleStatementsCompile) {
  ExpectPackagesPass({FaultFixture("clauses")});
}

TEST(GeneratorRegressionTest, NamesOfUsedPackagesAreNotShadowed) {
  ExpectPackagesPass({FaultFixture("package_names")});
}

// Contract sources that Solidity cannot give, on hand-built IR, through
// gofmt.

ir::Contract* NewContract(ir::Module& m, const std::string& name, const std::string& pkg) {
  ir::Contract* c = m.New<ir::Contract>();
  c->Name = name;
  c->GoPkgName = pkg;
  c->Kind = ir::ContractKind::Contract;
  c->SourcePath = name + ".sol";
  m.Contracts.push_back(c);
  return c;
}

TEST(ContractSourceTest, MappingWithAnInitialValueIsAFreshMap) {
  ir::Module m;
  ir::Contract* c = NewContract(m, "Ledger", "ledger");
  ir::StateVar* v = m.New<ir::StateVar>();
  v->Name = v->GoName = "balances";
  v->Type =
      ir::MappingType(ir::MakeType(ir::TypeKind::Address), ir::MakeType(ir::TypeKind::Uint, 256));
  v->InitialValue = m.New(ir::IdentExpr{.Type = v->Type, .Name = "somethingElse"});
  c->StateVars.push_back(v);
  c->UsesSolrt = true;
  Options opts = DefaultOptions();
  opts.EmbedRuntime = false;
  auto gen = NewGenerator(opts);
  auto src = gen->emitContractSource(support::Context::Background(), *c);
  ASSERT_TRUE(src.ok());
  EXPECT_EQ(src->Content,
            "// Code generated by quarn (Solidity -> Gno). Source: Ledger.sol\n"
            "package ledger\n\n"
            "import (\n\tsolrt \"gno.land/p/ravo-quarn001/solrt\"\n)\n\n"
            "var (\n\tbalances = solrt.NewOrderedMap()\n)\n\n"
            "// Render exposes a read-only Markdown view on gno.land: the contract's public "
            "state, read at each call.\n"
            "func Render(path string) string {\n"
            "\treturn \"# Ledger\\n\\nTranspiled with Quarn (https://quarn.dev).\\n\"\n"
            "}\n");
  EXPECT_TRUE(src->UsesSolrt);
}

/// Answers every hole with code that does not parse.
class UnbalancedResolver : public resolve::HoleResolver {
 public:
  resolve::Resolved Resolve(const support::Context&, resolve::HoleRequest) override {
    resolve::Resolved r;
    r.Resolution = {.GnoCode = "if true {", .Model = "m", .Source = resolve::kSourceAI};
    return r;
  }
};

TEST(ContractSourceTest, TextThatGofmtRejectsIsKeptAsAssembled) {
  ir::Module m;
  ir::Contract* c = NewContract(m, "Broken", "broken");
  ir::Hole* h = m.New<ir::Hole>();
  h->ID = "0123456789ab";
  h->Reason = "UNSUPPORTED_YUL";
  ir::Function* f = m.New<ir::Function>();
  f->Name = "run";
  f->GoName = "Run";
  f->Kind = ir::FunctionKind::Function;
  f->Visibility = ir::Visibility::Public;
  f->Body = {m.New(ir::HoleStmt{.Hole = h})};
  c->Functions.push_back(f);
  Options opts = DefaultOptions();
  opts.Resolver = std::make_shared<UnbalancedResolver>();
  auto gen = NewGenerator(opts);
  auto src = gen->emitContractSource(support::Context::Background(), *c);
  ASSERT_TRUE(src.ok());
  EXPECT_EQ(src->Content,
            "// Code generated by quarn (Solidity -> Gno). Source: Broken.sol\n"
            "package broken\n\n"
            "func Run() {\n"
            "\t// BEGIN quarn-ai hole=0123456789ab model=m source=ai\n"
            "\tif true {\n"
            "\t// END quarn-ai hole=0123456789ab\n"
            "}\n\n"
            "// Render exposes a read-only Markdown view on gno.land: the contract's public "
            "state, read at each call.\n"
            "func Render(path string) string {\n"
            "\treturn \"# Broken\\n\\nTranspiled with Quarn (https://quarn.dev).\\n\"\n"
            "}\n");
}

}  // namespace
}  // namespace quarn::codegen
