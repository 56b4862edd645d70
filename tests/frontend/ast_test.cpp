/*
 * Tests the decoder that turns solc's JSON into Node trees owned by an Ast, and the Walk over
 * those trees. Most tests decode hand-written JSON through the decode helper and check accessors.
 * They pin down which JSON shapes are accepted, such as object or array parameter lists, null in
 * place of a field, and unknown keys. They also check which shapes fail, the Go-style error texts,
 * the nesting limit, the mapping from nodeType to NodeKind, and the fixed child order in which
 * Walk visits a node.
 */
#include "frontend/ast.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn::frontend {
namespace {

// Hand-written JSON is used here only for shapes the compiler never writes
// (or writes only in some node kinds), to pin down the decoder's rules.

const Node* decode(Ast& ast, std::string_view json) {
  // The decoded nodes live inside ast, so a returned pointer is usable only while that Ast lives.
  // On failure the helper records a non-fatal expectation failure and returns nullptr, and the
  // calling test carries on.
  auto r = DecodeNode(json, ast);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().Message());
  return r.ok() ? *r : nullptr;
}

// A "parameters" key may hold the ParameterList object itself or directly the array of parameters.
// ParamNodes yields the same two nodes from either shape.
TEST(AstDecodeTest, ParametersAsObjectOrArrayGiveTheSameNodes) {
  Ast ast;
  const Node* obj = decode(ast, R"({"nodeType":"FunctionDefinition","parameters":
      {"nodeType":"ParameterList","parameters":[{"id":1,"name":"a"},{"id":2,"name":"b"}]}})");
  const Node* arr = decode(
      ast,
      R"({"nodeType":"ParameterList","parameters":[{"id":1,"name":"a"},{"id":2,"name":"b"}]})");
  for (const Node* n : {obj, arr}) {
    NodeList params = ParamNodes(n->Parameters());
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0]->Name(), "a");
    EXPECT_EQ(params[1]->ID(), 2);
  }
  EXPECT_TRUE(ParamNodes(nullptr).empty());
  // A null "parameters" gives a null Parameters(), while an empty "overrides" array gives a
  // non-null node with an empty Slice, so null and [] stay distinguishable.
  const Node* none = decode(ast, R"({"nodeType":"X","parameters":null,"overrides":[]})");
  EXPECT_EQ(none->Parameters(), nullptr);
  ASSERT_NE(none->Overrides(), nullptr);
  EXPECT_TRUE(none->Overrides()->Slice.empty());
}

// "value" keeps a string as text and decodes an object as a child node. A number, bool, array or
// null is accepted without error but leaves both String empty and Node null.
TEST(AstDecodeTest, ValueIsTextNodeOrIgnored) {
  Ast ast;
  const Node* lit = decode(ast, R"({"nodeType":"Literal","value":"0x1f","kind":"number"})");
  EXPECT_EQ(lit->Value().String, "0x1f");
  EXPECT_EQ(lit->Value().Node, nullptr);
  const Node* var = decode(
      ast, R"({"nodeType":"VariableDeclaration","value":{"nodeType":"Literal","value":"1"}})");
  ASSERT_NE(var->Value().Node, nullptr);
  EXPECT_EQ(var->Value().Node->Value().String, "1");
  for (const char* ignored :
       {R"({"value":42})", R"({"value":true})", R"({"value":[1,{"a":2}]})", R"({"value":null})"}) {
    const Node* n = decode(ast, ignored);
    ASSERT_NE(n, nullptr) << ignored;
    EXPECT_EQ(n->Value().String, "");
    EXPECT_EQ(n->Value().Node, nullptr);
  }
}

// The unknown key's nested value is skipped without building nodes. A null inside "components"
// stays as a null entry, so positions are kept. A null string in "literals" or in typeString
// becomes "", a null bool becomes false, and a negative referencedDeclaration is kept as given.
TEST(AstDecodeTest, FieldsListsAndUnknownKeys) {
  Ast ast;
  const Node* n = decode(ast, R"({
    "id": 7, "nodeType": "TupleExpression", "src": "1:2:0", "name": "t\u00e9",
    "unknownKey": {"deep": [1, 2, {"x": null}]},
    "components": [null, {"nodeType": "Identifier", "name": "x",
                          "typeDescriptions": {"typeIdentifier": "t_uint256", "typeString": null}}],
    "literals": ["solidity", null, "0.8"],
    "virtual": true, "constant": null, "referencedDeclaration": -3})");
  EXPECT_EQ(n->ID(), 7);
  EXPECT_EQ(n->Name(), "t\xC3\xA9");
  ASSERT_EQ(n->Components().size(), 2u);
  EXPECT_EQ(n->Components()[0], nullptr);
  EXPECT_EQ(n->Components()[1]->TypeDescriptions()->TypeIdentifier, "t_uint256");
  EXPECT_EQ(n->Components()[1]->TypeDescriptions()->TypeString, "");
  EXPECT_EQ(n->Literals().size(), 3u);
  EXPECT_EQ(n->Literals()[1], "");
  EXPECT_TRUE(n->Virtual());
  EXPECT_FALSE(n->Constant());
  EXPECT_EQ(n->ReferencedDeclaration(), -3);
  EXPECT_EQ(n->Body(), nullptr);
  // Absent fields give defaults: a null Body and an empty Statements list.
  EXPECT_TRUE(n->Statements().empty());
}

TEST(AstDecodeTest, MalformedShapesFail) {
  // The bad inputs cover a known field of the wrong JSON kind, a list holding a non-node, a
  // non-integer id, text after the object, a cut-off object, and empty or blank input.
  const char* bad[] = {
      R"({"parameters": "oops"})",
      R"({"parameters": 3})",
      R"({"value": {"id": "x"}})",
      R"({"body": [1]})",
      R"({"nodes": {"a": 1}})",
      R"({"name": 5})",
      R"({"id": 1.5})",
      R"({"nodes": [1]})",
      R"({"literals": [{}]})",
      R"({"id": 1} trailing)",
      R"({"id": )",
      "",
      "   ",
  };
  for (const char* json : bad) {
    // A fresh Ast for each input, so nothing left by one failed decode affects the next.
    Ast ast;
    auto r = DecodeNode(json, ast);
    EXPECT_FALSE(r.ok()) << json;
  }
}

// An integer field given the wrong shape is named with its integer type.
TEST(AstDecodeTest, IntegerFieldErrorsNameTheIntegerType) {
  struct Case {
    const char* json;
    bool output;  // the whole answer rather than one node
    const char* message;
  };
  // The messages follow Go's encoding/json wording: the node's id field is named as int64, while a
  // source entry's id in the whole answer is named as int.
  const Case cases[] = {
      {R"({"id": {}})", false,
       "json: cannot unmarshal object into Go struct field Node.id of type int64"},
      {R"({"id": [1]})", false,
       "json: cannot unmarshal array into Go struct field Node.id of type int64"},
      {R"({"id": "7"})", false,
       "json: cannot unmarshal string into Go struct field Node.id of type int64"},
      {R"({"sources": {"a": {"id": {"n": 1}}}})", true,
       "json: cannot unmarshal object into Go struct field sources.id of type int"},
      {R"({"sources": {"a": {"id": [0]}}})", true,
       "json: cannot unmarshal array into Go struct field sources.id of type int"},
  };
  for (const Case& c : cases) {
    Ast ast;
    std::string message;
    // output chooses the decoder, DecodeStandardJSONOutput for a whole compiler answer and
    // DecodeNode for a single node.
    if (c.output) {
      auto r = DecodeStandardJSONOutput(c.json, ast);
      if (!r.ok()) message = r.error().Message();
    } else {
      auto r = DecodeNode(c.json, ast);
      if (!r.ok()) message = r.error().Message();
    }
    EXPECT_EQ(message, c.message) << c.json;
  }
}

TEST(AstDecodeTest, StandardJSONOutput) {
  Ast ast;
  // "b.sol" is listed before "a.sol" and carries the higher id, so the expected order shows
  // Sources keeps the order of the JSON text rather than sorting by name or id.
  auto out = DecodeStandardJSONOutput(R"({
    "contracts": {"a.sol": {"A": {"abi": []}}},
    "errors": [{"severity": "warning", "errorCode": "1878", "message": "m",
                "formattedMessage": "Warning: m", "sourceLocation": {"file": "a.sol"}}],
    "sources": {"b.sol": {"id": 1, "ast": {"nodeType": "SourceUnit"}},
                "a.sol": {"id": 0, "ast": {"nodeType": "SourceUnit", "absolutePath": "a.sol"}}}})",
                                      ast);
  ASSERT_TRUE(out.ok()) << out.error().Message();
  ASSERT_EQ(out->Errors.size(), 1u);
  EXPECT_EQ(out->Errors[0].Severity, "warning");
  EXPECT_EQ(out->Errors[0].ErrorCode, "1878");
  EXPECT_EQ(out->Errors[0].FormattedMessage, "Warning: m");
  ASSERT_EQ(out->Sources.size(), 2u);
  EXPECT_EQ(out->Sources[0].Name, "b.sol");
  EXPECT_EQ(out->Sources[1].Name, "a.sol");
  EXPECT_EQ(out->Sources[1].ID, 0);
  EXPECT_EQ(out->Sources[1].AST->AbsolutePath(), "a.sol");

  Ast ast2;
  // A top-level array is refused, and so is a valid outer answer whose nested AST has a malformed
  // field.
  EXPECT_FALSE(DecodeStandardJSONOutput("[]", ast2).ok());
  EXPECT_FALSE(
      DecodeStandardJSONOutput(R"({"sources": {"a": {"ast": {"parameters": "x"}}}})", ast2).ok());
  // Empty input gives the same message Go's decoder uses for empty input.
  EXPECT_EQ(DecodeStandardJSONOutput("", ast2).error().Message(), "unexpected end of JSON input");
}

// Nodes nest at most 1000 deep: everything after the decoder recurses once per
// level, and an answer nested 100000 deep once crashed the conversion. Values
// that are skipped (unknown keys) may nest deeper, as they build nothing.
TEST(AstDecodeTest, NestingIsBounded) {
  // nested(depth) wraps a single Identifier in depth-1 openers, so depth is the total node count:
  // nested(1000, ...) gives 999 wrappers plus the Identifier, which is exactly the limit.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 1; i < depth; ++i) s += open;
    s += R"({"nodeType":"Identifier"})";
    for (int i = 1; i < depth; ++i) s += close;
    return s;
  };
  const std::string expr_open = R"({"nodeType":"UnaryOperation","subExpression":)";
  const std::string block_open = R"({"nodeType":"Block","statements":[)";
  // Each ParameterList wrapper is itself a node, so parameter lists count toward the limit just as
  // expressions and blocks do.
  const std::string params_open = R"({"nodeType":"ParameterList","parameters":[)";
  const std::string too_deep = "json: AST nested deeper than 1000 nodes";
  struct Case {
    std::string json;
    int nodes;  // nodes Walk should see; 0 when decoding must fail
  };
  const Case cases[] = {
      {nested(1000, expr_open, "}"), 1000},
      {nested(1000, block_open, "]}"), 1000},
      {nested(1000, params_open, "]}"), 1000},
      {nested(1001, expr_open, "}"), 0},
      {nested(1001, block_open, "]}"), 0},
      {nested(100000, expr_open, "}"), 0},
      {R"({"nodeType":"X","unknown":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       1},
  };
  for (const Case& c : cases) {
    Ast ast;
    auto r = DecodeNode(c.json, ast);
    if (c.nodes == 0) {
      ASSERT_FALSE(r.ok()) << c.json.size();
      EXPECT_EQ(r.error().Message(), too_deep);
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error().Message();
    int seen = 0;
    // The callback always returns true, so Walk never prunes and seen counts every node.
    Walk(*r, [&](const Node*) { return ++seen > 0; });
    EXPECT_EQ(seen, c.nodes) << c.json.substr(0, 60);
  }
  Ast ast;
  // The same limit is applied to an AST inside a whole compiler answer, with the same message.
  auto answer = DecodeStandardJSONOutput(
      R"({"sources":{"a.sol":{"id":0,"ast":)" + nested(100000, expr_open, "}") + "}}}", ast);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().Message(), too_deep);
}

// NodeType is mapped to a NodeKind once, at decode time. "YulBlock", the lowercase "block" and a
// node with no nodeType all become Other, while NodeType() still returns the original text.
TEST(AstDecodeTest, NodeTypeDecodedOnce) {
  Ast ast;
  const Node* unit = decode(ast, R"({"nodeType":"SourceUnit","nodes":[
    {"nodeType":"ContractDefinition"}, {"nodeType":"UncheckedBlock"},
    {"nodeType":"YulBlock"}, {"nodeType":"block"}, {"name":"untyped"}]})");
  std::vector<NodeKind> kinds;
  for (const Node* n : unit->Nodes()) kinds.push_back(n->Type());
  // Only the exact texts the compiler writes are known; the text stays.
  EXPECT_EQ(unit->Type(), NodeKind::SourceUnit);
  EXPECT_EQ(kinds, (std::vector<NodeKind>{NodeKind::ContractDefinition, NodeKind::UncheckedBlock,
                                          NodeKind::Other, NodeKind::Other, NodeKind::Other}));
  EXPECT_EQ(unit->Nodes()[2]->NodeType(), "YulBlock");
  EXPECT_EQ(NodeKindOf("ElementaryTypeNameExpression"), NodeKind::ElementaryTypeNameExpression);
  EXPECT_EQ(NodeKindOf(""), NodeKind::Other);
}

// The visit order below differs from the JSON key order, so Walk follows its own fixed child
// order. It visits a node before its children, and the list node for "parameters" comes before its
// items.
TEST(AstWalkTest, PreOrderFixedChildOrderAndPruning) {
  Ast ast;
  // Keys deliberately out of the walk order.
  const Node* unit = decode(ast, R"({"nodeType":"SourceUnit","name":"unit","nodes":[
    {"nodeType":"ContractDefinition","name":"C1","nodes":[{"nodeType":"FunctionDefinition","name":"f"}]},
    {"nodeType":"ContractDefinition","name":"C2",
     "body":{"name":"body"}, "baseContracts":[{"name":"base"}],
     "arguments":[{"name":"arg"}], "condition":{"name":"cond"},
     "parameters":{"name":"plist","parameters":[{"name":"p1"}]},
     "value":{"name":"valnode"}, "initialValue":{"name":"init"},
     "clauses":[{"name":"clause"}], "expression":{"name":"expr"},
     "typeDescriptions":{"typeString":"x"}, "AST":{"name":"yul"},
     "endExpression":{"name":"end"}, "startExpression":{"name":"start"},
     "options":[{"name":"opt"}], "block":{"name":"block"}}]})");
  std::vector<std::string> seen;
  Walk(unit, [&](const Node* n) {
    seen.emplace_back(n->Name());
    // Returning false for C1 still records C1 but skips its child f. typeDescriptions is not a
    // node and is never reported, and the "AST" entry given here is not entered either.
    return n->Name() != "C1";
  });
  // Catch-clause blocks, call options and slice bounds are entered too.
  EXPECT_EQ(seen, (std::vector<std::string>{"unit", "C1", "C2", "base", "plist", "p1", "init",
                                            "valnode", "body", "block", "cond", "expr", "opt",
                                            "start", "end", "arg", "clause"}));
  int calls = 0;
  // A null root makes Walk call the callback zero times.
  Walk(nullptr, [&](const Node*) { return ++calls > 0; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace quarn::frontend
