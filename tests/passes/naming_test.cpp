/*
 * Table-driven tests pin the rules that turn Solidity names into Gno names: exported and
 * unexported identifiers, enum members, locals, package names, the clash check between locals and
 * the numbered names handed out by PackageNames. Two tests build small modules by hand and run
 * NamingPass alone over them. One checks that package names come out distinct across contracts.
 * The other checks that a renamed state variable shared by two contracts is replaced by a new
 * object in the contract that renames it, while the other contract keeps the original.
 */
#include "passes/naming.h"

#include <gtest/gtest.h>

#include <string>

#include "passes/gno_names.h"

namespace quarn::passes {
namespace {

// One row checks both functions, so the exported and unexported forms of each input are pinned
// together.
struct IdentCase {
  const char* in;
  const char* exported;
  const char* unexported;
};

// Value-parameterised, so each row of the table below runs and fails as its own test case.
class IdentNames : public ::testing::TestWithParam<IdentCase> {};

TEST_P(IdentNames, ExportAndUnexport) {
  EXPECT_EQ(exportIdent(GetParam().in), GetParam().exported);
  EXPECT_EQ(unexportIdent(GetParam().in), GetParam().unexported);
}

// Underscores split words and are dropped, and the capitals already there stay: MAX_SUPPLY exports
// as MAXSUPPLY and only its first letter is lowered for mAXSUPPLY. Input with no letters left,
// empty or "__", falls back to Exported or val. Reserved words such as type and len take the Val
// suffix only in the unexported form. init is left alone here; packageLevelUnexported, below,
// handles it.
INSTANTIATE_TEST_SUITE_P(Table, IdentNames,
                         ::testing::Values(IdentCase{"balanceOf", "BalanceOf", "balanceOf"},
                                           IdentCase{"_owner", "Owner", "owner"},
                                           IdentCase{"total_supply", "TotalSupply", "totalSupply"},
                                           IdentCase{"MAX_SUPPLY", "MAXSUPPLY", "mAXSUPPLY"},
                                           IdentCase{"ERC20", "ERC20", "eRC20"},
                                           IdentCase{"a__b", "AB", "aB"},
                                           IdentCase{"x_", "X", "x"},
                                           IdentCase{"__", "Exported", "val"},
                                           IdentCase{"", "Exported", "val"},
                                           IdentCase{"type", "Type", "typeVal"},
                                           IdentCase{"len", "Len", "lenVal"},
                                           IdentCase{"address", "Address", "addressVal"},
                                           IdentCase{"_cur", "Cur", "curVal"},
                                           IdentCase{"init", "Init", "init"},
                                           // Go has no "$" in identifiers: each is a
                                           // word of its own.
                                           IdentCase{"$", "Dollar", "dollar"},
                                           IdentCase{"_$", "Dollar", "dollar"},
                                           IdentCase{"$$", "DollarDollar", "dollarDollar"},
                                           IdentCase{"total$", "TotalDollar", "totalDollar"},
                                           IdentCase{"a$b_c", "ADollarBC", "aDollarBC"},
                                           IdentCase{"$_", "Dollar", "dollar"},
                                           // Unicode simple case mapping on the first letter.
                                           IdentCase{"\u00e9clair", "\u00c9clair", "\u00e9clair"},
                                           IdentCase{"_\u00d1u_\u00e7a", "\u00d1u\u00c7a",
                                                     "\u00f1u\u00c7a"}));

// Unlike exportIdent, case and underscores stay as written ("$x_$" keeps its lower-case x and its
// underscore); only each "$" is spelled out.
TEST(EnumMemberIdent, DollarSignsBecomeAWord) {
  EXPECT_EQ(enumMemberIdent("Open"), "Open");
  EXPECT_EQ(enumMemberIdent("A$"), "ADollar");
  EXPECT_EQ(enumMemberIdent("$x_$"), "Dollarx_Dollar");
}

// A lone "_" stays the blank identifier, "__" has no letters and becomes val, and the keyword new
// takes the Val suffix.
TEST(SanitizeLocalIdent, BlankStaysBlank) {
  EXPECT_EQ(sanitizeLocalIdent("_"), "_");
  EXPECT_EQ(sanitizeLocalIdent("__"), "val");
  EXPECT_EQ(sanitizeLocalIdent("new"), "newVal");
}

TEST(SanitizePkgName, Table) {
  struct Case {
    const char *in, *out;
  };
  // Names are lower-cased, keep only ASCII letters and digits, take a leading c when they start
  // with a digit and become contract when nothing is left. A one-letter result or a keyword gains
  // pkg, and so do V2, v0 and V10, while v01 and V2Token are kept.
  const Case cases[] = {
      {"MyToken", "mytoken"},
      {"ERC20_Token", "erc20token"},
      {"123abc", "c123abc"},
      {"___", "contract"},
      {"Caf\u00e9", "caf"},
      // gno refuses a package name of one letter or a Go keyword.
      {"C", "cpkg"},
      {"_a_", "apkg"},
      {"\u00c9x", "xpkg"},  // short only once the non-ASCII letter is dropped
      {"Go", "gopkg"},
      {"Map", "mappkg"},
      {"TYPE", "typepkg"},
      {"Func", "funcpkg"},
      {"fall_through", "fallthroughpkg"},
      {"Ab", "ab"},
      {"Len", "len"},      // predeclared names are not keywords
      {"Mapping", "mapping"},
      {"7", "c7"},
      // A last path element v<number> is read as a version of the one before.
      {"V2", "v2pkg"},
      {"v0", "v0pkg"},
      {"V10", "v10pkg"},
      {"v01", "v01"},
      {"V2Token", "v2token"},
      {"Cpkg", "cpkg"},
  };
  // Streaming the input names the failing row.
  for (const Case& c : cases) EXPECT_EQ(sanitizePkgName(c.in), c.out) << c.in;
}

TEST(NamingPass, PackageNamesDistinctInModuleOrder) {
  // Interfaces and abstract contracts get no package; they are named after
  // the others, so they never push a package to a numbered name.
  struct Decl {
    const char* name;
    ir::ContractKind kind;
    bool abstract;
    const char* pkg;
  };
  // Worked from the table: C takes cpkg first, the later contract CPKG gets cpkg_2, and the
  // interface Cpkg, named only after all the contracts, gets cpkg_3 even though it stands second.
  // The abstract Map_ is also named late and finds mappkg taken by the library Map, so it gets
  // mappkg_2.
  const Decl decls[] = {
      {"IC", ir::ContractKind::Interface, false, "ic"},
      {"Cpkg", ir::ContractKind::Interface, false, "cpkg_3"},
      {"C", ir::ContractKind::Contract, false, "cpkg"},
      {"A", ir::ContractKind::Contract, false, "apkg"},
      {"Map", ir::ContractKind::Library, false, "mappkg"},
      {"CPKG", ir::ContractKind::Contract, false, "cpkg_2"},
      {"Map_", ir::ContractKind::Contract, true, "mappkg_2"},
      {"My_Token", ir::ContractKind::Contract, false, "mytoken"},
      {"MyToken", ir::ContractKind::Contract, false, "mytoken_2"},
  };
  ir::Module m;
  // Contracts are pushed in table order, so the check below can index decls by the same position.
  for (const Decl& d : decls) {
    ir::Contract* c = m.New<ir::Contract>();
    c->Name = d.name;
    c->Kind = d.kind;
    c->Abstract = d.abstract;
    m.Contracts.push_back(c);
  }
  ASSERT_TRUE(NamingPass().Run(m).ok());
  for (size_t i = 0; i < m.Contracts.size(); ++i) {
    EXPECT_EQ(m.Contracts[i]->GoPkgName, decls[i].pkg) << decls[i].name;
  }
}

TEST(GnoNames, PackageInitAndLocalClashes) {
  // Anything whose unexported form is init becomes initVal, since a package-level init would be
  // Gno's package initialiser; initial only starts with init and is kept.
  EXPECT_EQ(packageLevelUnexported("init"), "initVal");
  EXPECT_EQ(packageLevelUnexported("_init"), "initVal");
  EXPECT_EQ(packageLevelUnexported("initial"), "initial");
  struct Case {
    const char *a, *b;
    bool clash;
  };
  const Case cases[] = {
      {"x", "x", true},
      {"_owner", "owner", true},            // one unexported form
      {"owner", "ownerLocal", true},        // the generator's local suffix
      {"len", "lenVal", true},              // the reserved-word suffix
      {"total", "totalSupply", false},
      {"owner", "ownerLocalLocal", false},  // only one suffix apart counts
  };
  // Each pair is checked both ways round, so localNamesClash must not depend on argument order.
  for (const Case& c : cases) {
    EXPECT_EQ(localNamesClash(c.a, c.b), c.clash) << c.a << " " << c.b;
    EXPECT_EQ(localNamesClash(c.b, c.a), c.clash) << c.b << " " << c.a;
  }
  // Take returns the name itself the first time and then _2, _3, and so on; each base name is
  // counted on its own, so owner still comes back unchanged.
  PackageNames names;
  EXPECT_EQ(names.Take("Transfer"), "Transfer");
  EXPECT_EQ(names.Take("Transfer"), "Transfer_2");
  EXPECT_EQ(names.Take("Transfer"), "Transfer_3");
  EXPECT_EQ(names.Take("owner"), "owner");
}

TEST(NamingPass, RenamedSharedStateVariableIsCopied) {
  // Base declares owner; Derived declares _owner first and inherits owner.
  // In Derived, owner becomes owner_2; Base keeps its own owner.
  ir::Module m;
  // The same StateVar object is listed in both Base and Derived, so renaming it in place would
  // change Base's name as well.
  ir::StateVar* owner = m.New<ir::StateVar>();
  owner->Name = "owner";
  owner->Type = ir::MakeType(ir::TypeKind::Address);
  owner->Visibility = ir::Visibility::Internal;
  ir::StateVar* mine = m.New<ir::StateVar>();
  mine->Name = "_owner";
  mine->Type = ir::MakeType(ir::TypeKind::Address);
  mine->Visibility = ir::Visibility::Internal;
  ir::Contract* base = m.New<ir::Contract>();
  base->Name = "Base";
  base->Kind = ir::ContractKind::Contract;
  base->StateVars = {owner};
  ir::Contract* derived = m.New<ir::Contract>();
  derived->Name = "Derived";
  derived->Kind = ir::ContractKind::Contract;
  derived->StateVars = {mine, owner};
  m.Contracts = {base, derived};
  ASSERT_TRUE(NamingPass().Run(m).ok());
  EXPECT_EQ(base->StateVars[0]->GoName, "owner");
  EXPECT_EQ(derived->StateVars[0]->GoName, "owner");
  EXPECT_EQ(derived->StateVars[1]->GoName, "owner_2");
  // Base still holds the very object it started with, while Derived's second slot now points to a
  // different one.
  EXPECT_EQ(base->StateVars[0], owner);
  EXPECT_NE(derived->StateVars[1], owner);
}

}  // namespace
}  // namespace quarn::passes
