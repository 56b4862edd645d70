/*
 * Tests the Gno code generator on modules built by hand rather than compiled from Solidity.
 * ModuleBuilder adds contracts and a one-line `require` function to an ir::Module, and the tests
 * then run NewGenerator(opts)->Generate and compare file paths, their order and exact texts.
 * DeclaredIn reduces Gno text to its set of top-level names, so the tests can say exactly which
 * runtime declarations a package keeps. The last tests call buildEmbeddedSolrt and
 * buildPrunedSolrt directly. They check that the runtime's functions become methods of one type,
 * that pruning keeps only what used code reaches, and that the package name is the only thing that
 * differs between packages.
 */
#include "codegen/generator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "passes/gno_names.h"
#include "support/embedded.h"
#include "support/gotext.h"

namespace quarn::codegen {
namespace {

/// Builds a hand-made module, as the passes leave it.
class ModuleBuilder {
 public:
  // Contracts are appended in call order, and the generator emits packages in module order, so the
  // order of Add calls fixes the order of the expected paths. SourcePath is always the name plus
  // ".sol", which is what the generated header shows.
  ir::Contract* Add(const std::string& name, const std::string& pkg,
                    const std::string& kind = "contract", bool abstract = false) {
    ir::Contract* c = m.New<ir::Contract>();
    c->Name = name;
    c->GoPkgName = pkg;
    c->Kind = ir::ContractKindFromText(kind);
    c->Abstract = abstract;
    c->SourcePath = name + ".sol";
    m.Contracts.push_back(c);
    return c;
  }

  /// A public function whose body is `require(true, "ok");` and nothing else;
  /// the contract carries no flag that asks for the runtime.
  void AddRequireCall(ir::Contract* c) {
    // Generated code calls the runtime only through this `require`, so it is what makes
    // solrt_gen.gno appear; the contract's flags alone do not.
    const ir::Expr* callee =
        m.New(ir::IdentExpr{.Type = ir::MakeType(ir::TypeKind::Unknown), .Name = "require"});
    const ir::Expr* cond = m.New(
        ir::LiteralExpr{.Type = ir::MakeType(ir::TypeKind::Bool), .Kind = "bool", .Value = "true"});
    const ir::Expr* msg = m.New(ir::LiteralExpr{
        .Type = ir::MakeType(ir::TypeKind::String), .Kind = "string", .Value = "ok"});
    const ir::Expr* call = m.New(ir::CallExpr{
        .Type = ir::MakeType(ir::TypeKind::Unknown), .Callee = callee, .Args = {cond, msg}});
    ir::Function* f = m.New<ir::Function>();
    f->Name = "check";
    f->GoName = "Check";
    f->Kind = ir::FunctionKind::Function;
    f->Visibility = ir::Visibility::Public;
    f->ViewOrPure = true;
    f->Body = {m.New(ir::ExprStmt{.Expr = call})};
    c->Functions.push_back(f);
  }

  // Every contract, function and expression in a test is created through m.New, and the tests pass
  // this module straight to Generate.
  ir::Module m;
};

// Keeps the generator's order, so comparing two of these lists checks both which files exist and
// their sequence.
std::vector<std::string> Paths(const std::vector<OutputFile>& files) {
  std::vector<std::string> out;
  for (const OutputFile& f : files) out.push_back(f.RelPath);
  return out;
}

// Returns the first file with exactly this path, or nullptr; callers assert it is non-null before
// reading Content.
const OutputFile* Find(const std::vector<OutputFile>& files, const std::string& path) {
  for (const OutputFile& f : files) {
    if (f.RelPath == path) return &f;
  }
  return nullptr;
}

std::vector<std::string> Lines(std::string_view text) { return support::Split(text, "\n"); }

/// The top-level declarations of Gno text: "name" for functions, types,
/// variables and constants, "Receiver.Method" for methods.
std::set<std::string> DeclaredIn(std::string_view text) {
  // Takes the leading run of letters, digits and underscores; "Require(cond bool)" gives
  // "Require".
  auto ident = [](std::string_view s) {
    size_t n = 0;
    while (n < s.size() && (std::isalnum(static_cast<unsigned char>(s[n])) || s[n] == '_')) ++n;
    return std::string(s.substr(0, n));
  };
  std::set<std::string> out;
  for (const std::string& line : Lines(text)) {
    std::string_view l = line;
    // "func (m *solOrderedMap) Get(k" gives the receiver text "m *solOrderedMap". The text after
    // the last space, "*solOrderedMap", loses its star, and the method name is read after ") ",
    // giving "solOrderedMap.Get". An unnamed receiver such as "(solrt)" has no space: rfind gives
    // npos, npos + 1 wraps to 0, and the whole word is kept.
    if (support::HasPrefix(l, "func (")) {
      size_t close = l.find(')');
      std::string_view recv = l.substr(6, close - 6);
      recv = recv.substr(recv.rfind(' ') + 1);
      if (support::HasPrefix(recv, "*")) recv.remove_prefix(1);
      out.insert(std::string(recv) + "." + ident(l.substr(close + 2)));
    } else {
      // Only declarations that start at column 0 count, so indented code inside bodies is never
      // mistaken for a declaration.
      for (std::string_view kw : {"func ", "type ", "var ", "const "}) {
        if (support::HasPrefix(l, kw)) out.insert(ident(l.substr(kw.size())));
      }
    }
  }
  return out;
}

TEST(Generate, ChoosesFilesAndTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(ModuleBuilder&)> build;
    std::function<void(Options&)> tweak;
    std::vector<std::string> want;
  };
  // With a single package, the files sit at the output root with no folder. The runtime file, when
  // present, comes between the contract source and its smoke test.
  const std::vector<std::string> plain = {"gnomod.toml", "token.gno", "token_test.gno"};
  const std::vector<std::string> with_rt = {"gnomod.toml", "token.gno", "solrt_gen.gno",
                                            "token_test.gno"};
  auto no_tweak = [](Options&) {};
  const std::vector<Case> cases = {
      {"one contract needing no runtime", [](ModuleBuilder& b) { b.Add("Token", "token"); },
       no_tweak, plain},
      // The runtime file follows the code written, not the contract's flags:
      // a flag without code that calls the runtime brings no file.
      {"UsesSolrt without runtime calls",
       [](ModuleBuilder& b) { b.Add("Token", "token")->UsesSolrt = true; }, no_tweak, plain},
      {"HasInitArgs without a constructor",
       [](ModuleBuilder& b) { b.Add("Token", "token")->HasInitArgs = true; }, no_tweak, plain},
      {"UsesReentrancyGuard without functions",
       [](ModuleBuilder& b) { b.Add("Token", "token")->UsesReentrancyGuard = true; }, no_tweak,
       plain},
      {"runtime calls found only in the written source",
       [](ModuleBuilder& b) { b.AddRequireCall(b.Add("Token", "token")); }, no_tweak, with_rt},
      {"runtime imported, not embedded",
       [](ModuleBuilder& b) {
         ir::Contract* c = b.Add("Token", "token");
         // All three flags are set, but with EmbedRuntime off the runtime is imported rather than
         // written out, so no solrt_gen.gno appears.
         c->UsesSolrt = c->HasInitArgs = c->UsesReentrancyGuard = true;
       },
       [](Options& o) { o.EmbedRuntime = false; }, plain},
      {"no smoke test",
       [](ModuleBuilder& b) { b.AddRequireCall(b.Add("Token", "token")); },
       [](Options& o) { o.GenerateTests = false; },
       {"gnomod.toml", "token.gno", "solrt_gen.gno"}},
      {"two contracts, one folder each, in module order",
       [](ModuleBuilder& b) {
         b.AddRequireCall(b.Add("Vault", "vault"));
         b.Add("Token", "token");
       },
       no_tweak,
       {"vault/gnomod.toml", "vault/vault.gno", "vault/solrt_gen.gno", "vault/vault_test.gno",
        "token/gnomod.toml", "token/token.gno", "token/token_test.gno"}},
      {"interfaces and abstract contracts do not count",
       [](ModuleBuilder& b) {
         // Only the library yields a package here. Being the sole package, it is written at the
         // root, without a mathlib/ folder.
         b.Add("IERC20", "ierc20", "interface");
         b.Add("Base", "base", "contract", /*abstract=*/true);
         b.Add("MathLib", "mathlib", "library");
       },
       no_tweak,
       {"gnomod.toml", "mathlib.gno", "mathlib_test.gno"}},
      {"interfaces only",
       [](ModuleBuilder& b) {
         // No concrete contract means an empty file list, which still counts as success, since
         // files.ok() is asserted below.
         b.Add("IERC20", "ierc20", "interface");
         b.Add("IOwnable", "iownable", "interface");
       },
       no_tweak,
       {}},
      {"idiomatic mode, contract not a recognised token",
       [](ModuleBuilder& b) { b.Add("Token", "token"); }, [](Options& o) { o.Idiomatic = true; },
       plain},
  };
  // Each case starts from a fresh module and from the defaults changed only by its tweak, so no
  // case sees another's state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleBuilder b;
    c.build(b);
    Options opts = DefaultOptions();
    c.tweak(opts);
    Result<std::vector<OutputFile>> files = NewGenerator(opts)->Generate(b.m);
    ASSERT_TRUE(files.ok()) << files.error().Message();
    EXPECT_EQ(Paths(*files), c.want);
  }
}

TEST(Generate, ManifestNamesTheModulePath) {
  struct Case {
    const char* prefix;
    const char* manifest;
  };
  const Case cases[] = {
      {"a/b//", "module = \"a/b/vault\"\ngno = \"0.9\"\n"},
      {"gno.land/r/me", "module = \"gno.land/r/me/vault\"\ngno = \"0.9\"\n"},
      {"", "module = \"gno.land/r/ravo-quarn001/vault\"\ngno = \"0.9\"\n"},
      {"odd\"prefix\\", "module = \"odd\\\"prefix\\\\/vault\"\ngno = \"0.9\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    ModuleBuilder b;
    b.Add("Vault", "vault");
    Options opts = DefaultOptions();
    opts.ModulePathPrefix = c.prefix;
    Result<std::vector<OutputFile>> files = NewGenerator(opts)->Generate(b.m);
    ASSERT_TRUE(files.ok()) << files.error().Message();
    ASSERT_FALSE(files->empty());
    // With one package the manifest is always the first file and has no folder in its path.
    EXPECT_EQ((*files)[0].RelPath, "gnomod.toml");
    EXPECT_EQ((*files)[0].Content, c.manifest);
  }
}

TEST(Generate, SmokeTestText) {
  const std::string head =
      "// Code generated by quarn. Basic smoke test for MyToken.\n"
      "package mytoken\n"
      "\n"
      "import \"testing\"\n"
      "\n"
      "func TestMyTokenCompiles(t *testing.T) {\n";
  for (bool render : {true, false}) {
    SCOPED_TRACE(render ? "with Render" : "without Render");
    ModuleBuilder b;
    b.Add("MyToken", "mytoken");
    Options opts = DefaultOptions();
    opts.GenerateRender = render;
    Result<std::vector<OutputFile>> files = NewGenerator(opts)->Generate(b.m);
    ASSERT_TRUE(files.ok()) << files.error().Message();
    const OutputFile* test = Find(*files, "mytoken_test.gno");
    ASSERT_NE(test, nullptr);
    // With Render on, the smoke test fails if Render("") returns empty text. Otherwise its body is
    // only the line `_ = t`.
    std::string body = render ? "\tif Render(\"\") == \"\" {\n"
                                "\t\tt.Fatalf(\"Render returned empty output\")\n"
                                "\t}\n"
                              : "\t_ = t\n";
    EXPECT_EQ(test->Content, head + body + "}\n");
  }
}

TEST(Generate, ContractFileAndMergedRuntimeBelongToThePackage) {
  ModuleBuilder b;
  // Both contracts call the runtime, so each package gets its own merged runtime file declared in
  // its own package.
  b.AddRequireCall(b.Add("Vault", "vault"));
  b.AddRequireCall(b.Add("Token", "token"));
  std::unique_ptr<Generator> gen = NewGenerator(DefaultOptions());
  Result<std::vector<OutputFile>> files = gen->Generate(b.m);
  ASSERT_TRUE(files.ok()) << files.error().Message();
  for (const std::string pkg : {"vault", "token"}) {
    SCOPED_TRACE(pkg);
    const OutputFile* src = Find(*files, pkg + "/" + pkg + ".gno");
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(support::HasPrefix(src->Content, "// Code generated by quarn"));
    EXPECT_NE(src->Content.find("\npackage " + pkg + "\n"), std::string::npos);
    const OutputFile* rt = Find(*files, pkg + "/solrt_gen.gno");
    ASSERT_NE(rt, nullptr);
    // The one function the code calls, in the package, and nothing more.
    EXPECT_TRUE(support::HasPrefix(rt->Content, "// Code generated by quarn"));
    EXPECT_NE(rt->Content.find("\npackage " + pkg + "\n"), std::string::npos);
    // Exactly the holder type, the constant and the one method the code calls; any other runtime
    // declaration that leaked in would fail this.
    EXPECT_EQ(DeclaredIn(rt->Content), (std::set<std::string>{"solrt", "sol", "solrt.Require"}));
  }
  // Same module, same options: the same bytes.
  Result<std::vector<OutputFile>> again = gen->Generate(b.m);
  ASSERT_TRUE(again.ok());
  ASSERT_EQ(Paths(*again), Paths(*files));
  for (size_t i = 0; i < files->size(); ++i) EXPECT_EQ((*again)[i].Content, (*files)[i].Content);
}

TEST(Generate, IdiomaticTokenTakesTheGRC20Route) {
  ModuleBuilder b;
  b.Add("Vault", "vault");
  ir::Contract* tok = b.Add("Tok", "tok");
  // The flags and the require call below would bring in the runtime on the ordinary route. Their
  // absence from the idiomatic output shows the GRC20 route ignores them.
  tok->IdiomaticGRC20 = true;
  tok->UsesSolrt = tok->HasInitArgs = true;
  b.AddRequireCall(tok);
  Options opts = DefaultOptions();
  opts.Idiomatic = true;
  Result<std::vector<OutputFile>> files = NewGenerator(opts)->Generate(b.m);
  ASSERT_TRUE(files.ok()) << files.error().Message();
  // No runtime for the token, whatever its flags say.
  EXPECT_EQ(Paths(*files), (std::vector<std::string>{"vault/gnomod.toml", "vault/vault.gno",
                                                     "vault/vault_test.gno", "tok/gnomod.toml",
                                                     "tok/tok.gno", "tok/tok_test.gno"}));
  const OutputFile* src = Find(*files, "tok/tok.gno");
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(support::HasPrefix(src->Content, "// Code generated by quarn (--idiomatic:"));
  // Without the smoke test the token has exactly two files.
  opts.GenerateTests = false;
  files = NewGenerator(opts)->Generate(b.m);
  ASSERT_TRUE(files.ok()) << files.error().Message();
  EXPECT_EQ(Paths(*files), (std::vector<std::string>{"vault/gnomod.toml", "vault/vault.gno",
                                                     "tok/gnomod.toml", "tok/tok.gno"}));
  opts.GenerateTests = true;
  // Without the idiomatic setting the same contract takes the ordinary route.
  opts.Idiomatic = false;
  files = NewGenerator(opts)->Generate(b.m);
  ASSERT_TRUE(files.ok()) << files.error().Message();
  src = Find(*files, "tok/tok.gno");
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(support::HasPrefix(src->Content, "// Code generated by quarn (Solidity -> Gno)."));
  EXPECT_NE(Find(*files, "tok/solrt_gen.gno"), nullptr);
}

TEST(Options, DefaultsAndNewGeneratorFillIns) {
  Options d = DefaultOptions();
  EXPECT_EQ(d.ModulePathPrefix, "gno.land/r/ravo-quarn001");
  EXPECT_EQ(d.RuntimeImport, "gno.land/p/ravo-quarn001/solrt");
  EXPECT_FALSE(d.Idiomatic);
  EXPECT_TRUE(d.EmbedRuntime);
  EXPECT_TRUE(d.GenerateRender);
  EXPECT_TRUE(d.GenerateTests);
  ASSERT_NE(d.Resolver, nullptr);
  EXPECT_NE(dynamic_cast<resolve::NoopResolver*>(d.Resolver.get()), nullptr);

  // Empty prefix and import and a missing resolver are filled in; every other
  // field is taken as given, false flags included.
  Options bare;
  bare.EmbedRuntime = false;
  bare.GenerateRender = false;
  bare.GenerateTests = false;
  bare.Idiomatic = true;
  std::unique_ptr<Generator> bare_gen = NewGenerator(bare);
  const Options& filled = bare_gen->opts();
  EXPECT_EQ(filled.ModulePathPrefix, d.ModulePathPrefix);
  EXPECT_EQ(filled.RuntimeImport, d.RuntimeImport);
  EXPECT_NE(dynamic_cast<resolve::NoopResolver*>(filled.Resolver.get()), nullptr);
  EXPECT_FALSE(filled.EmbedRuntime);
  EXPECT_FALSE(filled.GenerateRender);
  EXPECT_FALSE(filled.GenerateTests);
  EXPECT_TRUE(filled.Idiomatic);

  Options given;
  given.ModulePathPrefix = "x/r";
  given.RuntimeImport = "x/p/rt";
  given.Resolver = std::make_shared<resolve::NoopResolver>();
  std::unique_ptr<Generator> gen = NewGenerator(given);
  EXPECT_EQ(gen->opts().ModulePathPrefix, "x/r");
  EXPECT_EQ(gen->opts().RuntimeImport, "x/p/rt");
  // Compares the shared_ptr values themselves, so the generator must hold the very resolver it was
  // given.
  EXPECT_EQ(gen->opts().Resolver, given.Resolver);
}

TEST(BuildEmbeddedSolrt, OneSourceFileOfThePackage) {
  Result<std::string> text = buildEmbeddedSolrt("vault");
  ASSERT_TRUE(text.ok()) << text.error().Message();
  std::vector<std::string> lines = Lines(*text);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], "// Code generated by quarn (embedded solrt runtime, Go 1.17 / Gno).");
  EXPECT_EQ(lines[1], "package vault");
  // The merged file must have exactly one package clause and one import line, the strconv import,
  // however many clauses and imports the five sources had.
  int clauses = 0, imports = 0, strconv = 0;
  for (const std::string& line : lines) {
    if (support::HasPrefix(line, "package ")) ++clauses;
    if (support::HasPrefix(line, "import")) ++imports;
    if (line == "import \"strconv\"") ++strconv;
  }
  EXPECT_EQ(clauses, 1);
  EXPECT_EQ(imports, 1);
  EXPECT_EQ(strconv, 1);

  // Nothing of the five files is lost: every declaration line (the sources
  // are already in gofmt's layout) and the package documentation are there,
  // the library's exported types, variables and constants carrying the merge
  // prefix, its functions turned into methods of the type solrt, called
  // through its constant sol.
  const std::set<std::string> runtime_names(passes::kRuntimeNames.begin(),
                                            passes::kRuntimeNames.end());
  std::set<std::string> functions;
  for (const char* file : {"solrt.gno", "signed.gno", "u256.gno", "map.gno", "erc20.gno"}) {
    std::optional<std::string_view> src = support::ReadEmbedded(std::string("p/solrt/") + file);
    ASSERT_TRUE(src.has_value()) << file;
    for (const std::string& line : Lines(*src)) {
      if (!support::HasPrefix(line, "func ") || support::HasPrefix(line, "func (")) continue;
      // Free functions only: a line starting "func " but not "func (". "func Require(" gives
      // "Require".
      functions.insert(line.substr(5, line.find('(') - 5));
    }
  }
  // Rewrites a source line as the merge should write it. A free function name not preceded by '.'
  // becomes "(solrt) Name" where it is declared (column 5 of a func line) and "sol.Name" wherever
  // it is called. An exported name listed in kRuntimeNames gets kMergedRuntimePrefix. For example
  // "func Require(" becomes "func (solrt) Require(".
  auto merged_line = [&](const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
      size_t j = i;
      while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) ||
                                 line[j] == '_')) {
        ++j;
      }
      // Characters outside identifiers, such as spaces, brackets and operators, are copied one at
      // a time.
      if (j == i) {
        out += line[i++];
        continue;
      }
      const std::string word = line.substr(i, j - i);
      // A word after '.' is a field or method of some value, so it is never renamed, even when it
      // matches a runtime name.
      const bool selector = i > 0 && line[i - 1] == '.';
      if (!selector && functions.count(word) > 0) {
        out += i == 5 && support::HasPrefix(line, "func ") ? "(solrt) " : "sol.";
      } else if (!selector && word[0] >= 'A' && word[0] <= 'Z' && runtime_names.count(word) > 0) {
        out += passes::kMergedRuntimePrefix;
      }
      out += word;
      i = j;
    }
    return out;
  };
  EXPECT_GT(functions.count("Require"), 0u);
  EXPECT_GT(functions.count("add64"), 0u);
  EXPECT_NE(text->find("\ntype solrt uint8\n\nconst sol solrt = 0\n"), std::string::npos);
  for (const char* file : {"solrt.gno", "signed.gno", "u256.gno", "map.gno", "erc20.gno"}) {
    SCOPED_TRACE(file);
    std::optional<std::string_view> src = support::ReadEmbedded(std::string("p/solrt/") + file);
    ASSERT_TRUE(src.has_value());
    int decls = 0;
    for (const std::string& line : Lines(*src)) {
      // Every func and type line of each source must appear as a whole line of the merged text
      // once rewritten. The decls count guards against a source that reads back empty and would
      // pass vacuously.
      if (support::HasPrefix(line, "func ") || support::HasPrefix(line, "type ")) {
        ++decls;
        EXPECT_NE(text->find("\n" + merged_line(line) + "\n"), std::string::npos) << line;
      }
    }
    EXPECT_GT(decls, 0);
  }
  EXPECT_NE(text->find("\n// Package solrt provides runtime primitives"), std::string::npos);
}

TEST(BuildPrunedSolrt, KeepsWhatTheCodeUsesAndWhatThatNeeds) {
  // Expected sets read off the runtime's sources by hand: GetU64 and SetU64
  // go through Get and Set, Set through the AVL insertion and its helpers;
  // FormatU64 calls strconv; Require calls nothing.
  struct Case {
    const char* name;
    // Read from the cases: the type and function names the code uses, the method names it uses,
    // and a flag asking for the whole library.
    RuntimeUses uses;
    std::set<std::string> want;
    bool strconv;
  };
  const std::vector<Case> cases = {
      {"require", {{"Require"}, {}, false}, {"solrt", "sol", "solrt.Require"}, false},
      {"format", {{"FormatU64"}, {}, false}, {"solrt", "sol", "solrt.FormatU64"}, true},
      {"mapping of uint64",
       {{"OrderedMap", "NewOrderedMap"}, {"GetU64", "SetU64"}, false},
       {"solOrderedMap", "avlNode", "solrt", "sol", "solrt.NewOrderedMap", "solOrderedMap.Get",
        "solOrderedMap.Set", "solOrderedMap.GetU64", "solOrderedMap.SetU64", "solrt.avlInsert",
        "solrt.nodeHeight", "solrt.updateHeight", "solrt.balanceFactor", "solrt.rotateRight",
        "solrt.rotateLeft"},
       false},
      // A method name alone keeps nothing: its type is not used.
      {"method without its type",
       {{"Require"}, {"Mul", "GetU256"}, false},
       {"solrt", "sol", "solrt.Require"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::optional<std::string>> text = buildPrunedSolrt("vault", c.uses);
    ASSERT_TRUE(text.ok()) << text.error().Message();
    ASSERT_TRUE(text->has_value());
    EXPECT_EQ(DeclaredIn(**text), c.want);
    EXPECT_TRUE(support::HasPrefix(**text, "// Code generated by quarn"));
    EXPECT_NE((*text)->find("\npackage vault\n"), std::string::npos);
    // strconv is imported only when a kept function, such as FormatU64, needs it.
    EXPECT_EQ((*text)->find("import \"strconv\"") != std::string::npos, c.strconv);
    // Only the generated-file line is a comment.
    std::vector<std::string> lines = Lines(**text);
    // The pruned text drops the runtime's comments, unlike the embedded text, which keeps the
    // package documentation.
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_FALSE(support::HasPrefix(support::TrimSpace(lines[i]), "//")) << lines[i];
    }
  }

  // U256 with Add: the type, the method, what Add calls, and String, which
  // whatever prints a value calls; none of the other arithmetic.
  Result<std::optional<std::string>> u256 =
      buildPrunedSolrt("vault", {{"U256", "U256FromU64"}, {"Add"}, false});
  ASSERT_TRUE(u256.ok() && u256->has_value());
  std::set<std::string> got = DeclaredIn(**u256);
  // Besides Add and what Add calls, String and FormatU64 are kept, because printing a value goes
  // through them.
  for (const char* kept : {"solU256", "solrt", "sol", "solrt.U256FromU64", "solU256.Add",
                           "solrt.add256", "solrt.add64", "solU256.String", "solrt.FormatU64"}) {
    EXPECT_EQ(got.count(kept), 1u) << kept;
  }
  for (const char* dropped : {"solU256.Sub", "solU256.Mul", "solU256.Pow", "solrt.U256FromString",
                              "solrt.MulDiv", "solrt.SafeAddU8", "solOrderedMap", "solrt.Require",
                              "solrt.ResolveERC20"}) {
    EXPECT_EQ(got.count(dropped), 0u) << dropped;
  }

  // Nothing used: no file. Foreign code (a model's answer): the whole library.
  Result<std::optional<std::string>> none = buildPrunedSolrt("vault", {});
  ASSERT_TRUE(none.ok());
  // When nothing is used, the result is no file at all rather than an empty one.
  EXPECT_FALSE(none->has_value());
  Result<std::optional<std::string>> all = buildPrunedSolrt("vault", {{}, {}, true});
  Result<std::string> whole = buildEmbeddedSolrt("vault");
  ASSERT_TRUE(all.ok() && all->has_value() && whole.ok());
  // The all flag gives exactly the embedded text, byte for byte, not a pruned copy of it.
  EXPECT_EQ(**all, *whole);
}

// Formats three packages in turn and requires the cached text to carry no earlier package name
// into a later one.
TEST(BuildEmbeddedSolrt, PackagesDifferOnlyInTheirClause) {
  // The cached text is formatted under one name; the others must not see it.
  Result<std::string> solrt = buildEmbeddedSolrt("solrt");
  Result<std::string> token = buildEmbeddedSolrt("token");
  Result<std::string> vault = buildEmbeddedSolrt("vault");
  ASSERT_TRUE(solrt.ok() && token.ok() && vault.ok());
  EXPECT_EQ(token->find("package solrt\n"), std::string::npos);
  for (const std::string* other : {&*solrt, &*token}) {
    // Swapping the package clause of another build for "package vault" must reproduce the vault
    // build exactly. `at` finds "\npackage " and `end` is the next newline, so only that one line
    // is replaced.
    std::string renamed = *other;
    size_t at = renamed.find("\npackage ");
    ASSERT_NE(at, std::string::npos);
    size_t end = renamed.find('\n', at + 1);
    renamed.replace(at, end - at, "\npackage vault");
    EXPECT_EQ(renamed, *vault);
  }
}

}  // namespace
}  // namespace quarn::codegen
