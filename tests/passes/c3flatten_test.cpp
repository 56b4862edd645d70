/*
 * Tests the C3 linearization of contract bases and the failures of the flatten pass, on
 * hierarchies built by hand. Hierarchy makes contracts in its own module and maps names to
 * contracts. linearizeC3 takes a contract, that map and a memo that it fills for each base name,
 * while c3Merge merges ordered lists directly. The pipeline tests run C3FlattenPass over the whole
 * module and compare the error text, which puts the failing contract's name ahead of the merge's
 * cause.
 */
#include "passes/c3flatten.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "passes/pass.h"

namespace quarn::passes {
namespace {

// Contracts with bases only, made by hand: the compiler rejects the
// inconsistent hierarchies these tests need.
struct Hierarchy {
  ir::Module m;

  ir::Contract* Add(const std::string& name, std::vector<std::string> bases = {},
                    ir::ContractKind kind = ir::ContractKind::Contract) {
    ir::Contract* c = m.New<ir::Contract>();
    c->Name = name;
    c->Kind = kind;
    c->BaseNames = std::move(bases);
    m.Contracts.push_back(c);
    return c;
  }

  // The map is filled in module order, so a later contract of the same name overwrites an earlier
  // one; LaterContractOfSameNameIsTheBase relies on this.
  ContractsByName ByName() const {
    ContractsByName by_name;
    for (ir::Contract* c : m.Contracts) by_name[c->Name] = c;
    return by_name;
  }
};

std::vector<std::string> Names(const std::vector<ir::Contract*>& lin) {
  std::vector<std::string> out;
  for (const ir::Contract* c : lin) out.push_back(c->Name);
  return out;
}

TEST(LinearizeC3, Diamond) {
  Hierarchy h;
  h.Add("A");
  h.Add("B", {"A"});
  h.Add("C", {"A"});
  ir::Contract* d = h.Add("D", {"B", "C"});
  LinearizationMemo memo;
  auto lin = linearizeC3(d, h.ByName(), memo);
  ASSERT_TRUE(lin.ok()) << lin.error().Message();
  // C comes before B although D lists B first, and linearizing D also stores B's own linearization
  // in the memo.
  EXPECT_EQ(Names(*lin), (std::vector<std::string>{"D", "C", "B", "A"}));
  EXPECT_EQ(Names(memo.at("B")), (std::vector<std::string>{"B", "A"}));
}

TEST(LinearizeC3, ChainAndUnknownBases) {
  Hierarchy h;
  h.Add("A");
  h.Add("B", {"A"});
  ir::Contract* c = h.Add("C", {"B", "Imported"});
  ir::Contract* t = h.Add("T", {"Ownable"});
  LinearizationMemo memo;
  auto lc = linearizeC3(c, h.ByName(), memo);
  ASSERT_TRUE(lc.ok());
  // Bases that are missing from the map (Imported, Ownable) are dropped from the result instead of
  // failing it.
  EXPECT_EQ(Names(*lc), (std::vector<std::string>{"C", "B", "A"}));
  auto lt = linearizeC3(t, h.ByName(), memo);
  ASSERT_TRUE(lt.ok());
  EXPECT_EQ(Names(*lt), (std::vector<std::string>{"T"}));
}

TEST(LinearizeC3, LaterContractOfSameNameIsTheBase) {
  Hierarchy h;
  ir::Contract* first = h.Add("Base");
  h.Add("Extra");
  ir::Contract* second = h.Add("Base", {"Extra"});
  ir::Contract* d = h.Add("D", {"Base"});
  LinearizationMemo memo;
  // The hidden Base is linearized on its own and does not poison the memo.
  auto l1 = linearizeC3(first, h.ByName(), memo);
  ASSERT_TRUE(l1.ok());
  EXPECT_EQ(Names(*l1), (std::vector<std::string>{"Base"}));
  auto ld = linearizeC3(d, h.ByName(), memo);
  ASSERT_TRUE(ld.ok());
  EXPECT_EQ(Names(*ld), (std::vector<std::string>{"D", "Base", "Extra"}));
  // Index 1 must be the second Base, the one ByName resolves to, whose base Extra follows it.
  EXPECT_EQ((*ld)[1], second);
}

TEST(C3Merge, Inconsistent) {
  Hierarchy h;
  ir::Contract* a = h.Add("A");
  ir::Contract* b = h.Add("B");
  // Each list puts the other contract first, so no head is free of every tail and the merge cannot
  // pick a next contract.
  auto merged = c3Merge({{a, b}, {b, a}});
  ASSERT_FALSE(merged.ok());
  EXPECT_EQ(merged.error().Message(), "jerarquía de herencia inconsistente (ciclo C3)");
}

TEST(C3FlattenPass, InconsistentHierarchyFailsThePipeline) {
  Hierarchy h;
  h.Add("A");
  h.Add("B");
  // X and Y order A and B oppositely, so Z's merge fails while X and Y each linearize alone.
  h.Add("X", {"A", "B"});
  h.Add("Y", {"B", "A"});
  h.Add("Z", {"X", "Y"});
  Status st = NewPipeline({std::make_shared<C3FlattenPass>()}).Run(h.m);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().Message(),
            "pass c3flatten: C3 linearization falló para Z: jerarquía de herencia inconsistente "
            "(ciclo C3)");
  // The pipeline wraps the merge error but keeps it as a cause.
  EXPECT_TRUE(st.error().HasCauseMessage("jerarquía de herencia inconsistente (ciclo C3)"));
}

TEST(C3FlattenPass, FailureInABaseNamesTheBase) {
  Hierarchy h;
  h.Add("A");
  h.Add("B");
  h.Add("X", {"A", "B"});
  h.Add("Y", {"B", "A"});
  h.Add("Z", {"X", "Y"});
  ir::Contract* w = h.Add("W", {"Z"});
  LinearizationMemo memo;
  auto lw = linearizeC3(w, h.ByName(), memo);
  ASSERT_FALSE(lw.ok());
  EXPECT_EQ(lw.error().Message(),
            "C3 linearization falló para Z: jerarquía de herencia inconsistente (ciclo C3)");
  // Nothing half-done is remembered.
  EXPECT_EQ(memo.count("Z"), 0u);
  EXPECT_EQ(memo.count("W"), 0u);
}

TEST(C3FlattenPass, CycleOfBaseNamesIsInconsistent) {
  Hierarchy h;
  h.Add("P", {"Q"});
  // Each names the other as its base, so linearizing either one reaches itself again.
  h.Add("Q", {"P"});
  Status st = NewPipeline({std::make_shared<C3FlattenPass>()}).Run(h.m);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().Message(),
            "pass c3flatten: C3 linearization falló para P: jerarquía de herencia inconsistente "
            "(ciclo C3)");
}

TEST(C3FlattenPass, SelfBaseIsInconsistent) {
  Hierarchy h;
  h.Add("S", {"S"});
  Status st = NewPipeline({std::make_shared<C3FlattenPass>()}).Run(h.m);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().Message(),
            "pass c3flatten: C3 linearization falló para S: jerarquía de herencia inconsistente "
            "(ciclo C3)");
}

TEST(C3FlattenPass, InterfacesAndLibrariesPassUnchanged) {
  Hierarchy h;
  ir::Contract* i = h.Add("I", {}, ir::ContractKind::Interface);
  ir::Contract* j = h.Add("J", {"I"}, ir::ContractKind::Interface);
  ir::Contract* lib = h.Add("L", {}, ir::ContractKind::Library);
  ir::Function* f = h.m.New<ir::Function>();
  f->Name = "f";
  f->Kind = ir::FunctionKind::Function;
  i->Functions.push_back(f);
  // Interfaces and libraries are passed over: J gains no copy of I's function f, and I's list
  // keeps the same pointer.
  Status st = NewPipeline({std::make_shared<C3FlattenPass>()}).Run(h.m);
  ASSERT_TRUE(st.ok());
  EXPECT_TRUE(j->Functions.empty());
  EXPECT_TRUE(lib->Functions.empty());
  EXPECT_EQ(i->Functions, std::vector<ir::Function*>{f});
}

}  // namespace
}  // namespace quarn::passes
