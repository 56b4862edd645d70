// The pipeline target's mutator. Byte-level mutation of a compiler answer
// mostly breaks its JSON, and the decoder then stops the input long before
// lowering. This mutator instead changes the answer as a tree: it moves,
// copies, drops and rewires AST nodes and their fields, so that nearly every
// mutant still decodes and reaches lowering with a shape the compiler never
// wrote. The source texts after the answer are kept as they are. One call in
// four (and every call on an answer that does not parse) falls back to
// libFuzzer's own byte mutations.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ast.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

using Json = nlohmann::ordered_json;

// Deeper answers are left to byte mutation: the library's writer recurses.
constexpr int kMaxDepth = 1500;

// The node types the decoder tells apart: a node given another of them
// takes another path through lowering.
const char* const kNodeTypes[] = {
#define QUARN_MUTATOR_NODE_TYPE(name) #name,
    QUARN_AST_NODE_TYPES(QUARN_MUTATOR_NODE_TYPE)
#undef QUARN_MUTATOR_NODE_TYPE
};

// Other texts that steer lowering: kinds, type identifiers, operators, names.
const char* const kTexts[] = {
    "contract",
    "interface",
    "library",
    "function",
    "constructor",
    "fallback",
    "receive",
    "external",
    "public",
    "internal",
    "private",
    "pure",
    "view",
    "payable",
    "nonpayable",
    "storage",
    "memory",
    "calldata",
    "number",
    "string",
    "bool",
    "hexString",
    "functionCall",
    "typeConversion",
    "structConstructorCall",
    "t_uint256",
    "t_int256",
    "t_uint8",
    "t_int8",
    "t_int128",
    "t_address",
    "t_address_payable",
    "t_bool",
    "t_string_memory_ptr",
    "t_string_storage",
    "t_bytes_memory_ptr",
    "t_bytes32",
    "t_bytes4",
    "t_mapping$_t_address_$_t_uint256_$",
    "t_mapping$_t_address_$_t_mapping$_t_address_$_t_uint256_$_$",
    "t_array$_t_uint256_$dyn_storage",
    "t_array$_t_uint256_$3_memory_ptr",
    "t_struct$_S_$5_storage_ptr",
    "t_enum$_E_$3",
    "t_contract$_C_$9",
    "t_tuple$_t_uint256_$_t_bool_$",
    "t_tuple$__$",
    "t_function_internal_pure$__$returns$__$",
    "t_magic_message",
    "t_magic_block",
    "t_rational_1_by_1",
    "t_rational_0_by_1",
    "t_type$_t_uint256_$",
    "uint256",
    "int256",
    "uint8",
    "int8",
    "address",
    "address payable",
    "bool",
    "string",
    "bytes",
    "bytes32",
    "uint256[]",
    "uint256[3]",
    "mapping(address => uint256)",
    "struct C.S",
    "enum C.E",
    "contract C",
    "msg",
    "sender",
    "value",
    "block",
    "timestamp",
    "number",
    "length",
    "push",
    "pop",
    "require",
    "revert",
    "assert",
    "keccak256",
    "abi",
    "encode",
    "encodePacked",
    "decode",
    "this",
    "super",
    "selector",
    "transfer",
    "send",
    "call",
    "balance",
    "type",
    "max",
    "min",
    "wei",
    "ether",
    "days",
    "+",
    "-",
    "*",
    "/",
    "%",
    "**",
    "<<",
    ">>",
    "&",
    "|",
    "^",
    "~",
    "!",
    "++",
    "--",
    "==",
    "!=",
    "<",
    ">",
    "<=",
    ">=",
    "&&",
    "||",
    "=",
    "+=",
    "-=",
    "*=",
    "/=",
    "%=",
    "|=",
    "&=",
    "^=",
    "<<=",
    ">>=",
    "0",
    "1",
    "-1",
    "0x00",
    "1e18",
    "115792089237316195423570985008687907853269984665640564039457584007913129639935",
    "",
    "_",
    "a",
    "x",
    "owner",
    "totalSupply",
    "balanceOf",
    "Render",
    "init",
    "main",
    "cur",
    "realm",
    "panic",
    "type",
    "func",
    "map",
    "range",
};

struct Mutator {
  explicit Mutator(uint64_t seed) : rng(seed) {}

  std::mt19937_64 rng;
  std::vector<Json*> objects;  // every object of the tree
  std::vector<Json*> arrays;   // every array of the tree
  std::vector<int64_t> ids;    // every "id" value, for references
  bool too_deep = false;

  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
  bool chance(int one_in) { return pick(one_in) == 0; }

  void collect(Json& j, int depth) {
    if (depth > kMaxDepth) {
      too_deep = true;
      return;
    }
    if (j.is_object()) {
      objects.push_back(&j);
      if (auto it = j.find("id"); it != j.end() && it->is_number_integer()) {
        ids.push_back(it->get<int64_t>());
      }
      for (auto& [k, v] : j.items()) collect(v, depth + 1);
    } else if (j.is_array()) {
      arrays.push_back(&j);
      for (Json& v : j) collect(v, depth + 1);
    }
  }

  Json randomScalar() {
    switch (pick(7)) {
      case 0:
        return nullptr;
      case 1:
        return chance(2);
      case 2:
        return ids.empty() ? Json(0) : Json(ids[pick(ids.size())]);
      case 3: {
        static const int64_t kInts[] = {0,   1,     -1,        2,         255,
                                        256, 65535, INT32_MAX, INT64_MAX, INT64_MIN};
        return kInts[pick(std::size(kInts))];
      }
      case 4: {
        // A "start:length:index" span, often out of range.
        static const int64_t kNums[] = {0, 1, 7, 100, 4096, -1, 99999999, INT32_MAX};
        return std::to_string(kNums[pick(std::size(kNums))]) + ":" +
               std::to_string(kNums[pick(std::size(kNums))]) + ":" + std::to_string(pick(3));
      }
      default: {  // a node type or another text
        size_t i = pick(std::size(kNodeTypes) + std::size(kTexts));
        return i < std::size(kNodeTypes) ? kNodeTypes[i] : kTexts[i - std::size(kNodeTypes)];
      }
    }
  }

  // A copy of a random object of the tree (a subtree transplant).
  Json randomObject() { return objects.empty() ? Json::object() : *objects[pick(objects.size())]; }

  bool mutateOnce(Json& root) {
    if (objects.empty()) return false;
    Json& obj = *objects[pick(objects.size())];
    switch (pick(9)) {
      case 0: {  // replace an object by a copy of another
        Json copy = randomObject();
        if (&obj == &root) return false;
        obj = std::move(copy);
        return true;
      }
      case 1: {  // drop a key
        if (obj.empty()) return false;
        auto it = obj.begin();
        std::advance(it, pick(obj.size()));
        obj.erase(it.key());
        return true;
      }
      case 2:
      case 3: {  // give a key a scalar: a text, an id, a span, a number
        if (obj.empty()) return false;
        auto it = obj.begin();
        std::advance(it, pick(obj.size()));
        if (it->is_structured() && !chance(4)) return false;
        *it = randomScalar();
        return true;
      }
      case 4: {  // a known key gets a subtree of the answer
        static const char* const kKeys[] = {
            "expression",    "leftExpression",  "rightExpression", "subExpression",
            "body",          "trueBody",        "falseBody",       "condition",
            "initialValue",  "typeName",        "baseType",        "keyType",
            "valueType",     "length",          "baseExpression",  "indexExpression",
            "value",         "eventCall",       "errorCall",       "modifierName",
            "baseName",      "pathNode",        "libraryName",     "leftHandSide",
            "rightHandSide", "trueExpression",  "falseExpression", "block",
            "externalCall",  "startExpression", "endExpression",   "returnParameters",
            "parameters"};
        obj[kKeys[pick(std::size(kKeys))]] = randomObject();
        return true;
      }
      case 5: {  // a list gains, loses or reorders an element
        if (arrays.empty()) return false;
        Json& arr = *arrays[pick(arrays.size())];
        if (arr.empty() || chance(3)) {
          Json add = chance(5) ? Json(nullptr) : randomObject();
          arr.insert(
              arr.begin() + static_cast<std::ptrdiff_t>(arr.empty() ? 0 : pick(arr.size() + 1)),
              std::move(add));
        } else if (chance(2)) {
          arr.erase(arr.begin() + static_cast<std::ptrdiff_t>(pick(arr.size())));
        } else {
          std::swap(arr[pick(arr.size())], arr[pick(arr.size())]);
        }
        return true;
      }
      case 6: {  // rewire a reference to another declaration
        if (ids.empty()) return false;
        obj["referencedDeclaration"] = ids[pick(ids.size())];
        return true;
      }
      case 7: {  // swap the types of two expressions
        Json& other = *objects[pick(objects.size())];
        // Only flat descriptions (scalars inside): then neither node can lie
        // inside the other's description, and the swap cannot hang a
        // description inside itself (a cycle, found as a leak).
        auto flat = [](const Json& node) {
          auto it = node.find("typeDescriptions");
          if (it == node.end() || !it->is_object()) return false;
          for (const auto& [k, v] : it->items()) {
            if (v.is_structured()) return false;
          }
          return true;
        };
        if (!flat(obj) || !flat(other)) return false;
        std::swap(obj["typeDescriptions"], other["typeDescriptions"]);
        return true;
      }
      default: {  // change what kind of node this is
        if (!obj.contains("nodeType")) return false;
        obj["nodeType"] = kNodeTypes[pick(std::size(kNodeTypes))];
        return true;
      }
    }
  }
};

// The answer part of an input (up to the first NUL) and the rest.
std::pair<std::string_view, std::string_view> split(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t cut = in.find('\0');
  if (cut == std::string_view::npos) return {in, {}};
  return {in.substr(0, cut), in.substr(cut)};
}

bool parse(std::string_view text, Json& out) {
  out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  return !out.is_discarded();
}

size_t emit(const Json& root, std::string_view rest, uint8_t* data, size_t max_size) {
  std::string text;
  try {
    text = root.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return 0;
  }
  text.append(rest);
  if (text.size() > max_size) return 0;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned int seed) {
  Mutator m(seed);
  if (m.chance(4)) return LLVMFuzzerMutate(data, size, max_size);
  auto [answer, rest] = split(data, size);
  Json root;
  if (!parse(answer, root)) return LLVMFuzzerMutate(data, size, max_size);
  m.collect(root, 0);
  if (m.too_deep) return LLVMFuzzerMutate(data, size, max_size);
  // A few changes at once: single changes rarely get past the checks that
  // lowering makes on a node's neighbours.
  int changed = 0;
  for (size_t n = 1 + m.pick(3), tries = 0; changed < static_cast<int>(n) && tries < 20; ++tries) {
    if (m.mutateOnce(root)) {
      ++changed;
      // Pointers into the tree may dangle after a change: collect again.
      m.objects.clear();
      m.arrays.clear();
      m.collect(root, 0);
    }
  }
  size_t out = emit(root, rest, data, max_size);
  return out ? out : LLVMFuzzerMutate(data, size, max_size);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1,
                                            const uint8_t* data2, size_t size2, uint8_t* out,
                                            size_t max_out_size, unsigned int seed) {
  // A subtree of the second answer replaces one of the first.
  Mutator a(seed);
  Mutator b(seed ^ 0x9e3779b97f4a7c15ull);
  auto [answer1, rest1] = split(data1, size1);
  auto [answer2, rest2] = split(data2, size2);
  Json root1, root2;
  if (!parse(answer1, root1) || !parse(answer2, root2)) return 0;
  a.collect(root1, 0);
  b.collect(root2, 0);
  if (a.too_deep || b.too_deep || a.objects.size() < 2 || b.objects.empty()) return 0;
  Json& into = *a.objects[1 + a.pick(a.objects.size() - 1)];
  into = *b.objects[b.pick(b.objects.size())];
  return emit(root1, rest1, out, max_out_size);
}
