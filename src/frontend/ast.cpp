/*
 * Decodes a Solidity compiler's standard-JSON answer, or a single AST node, into an arena-backed
 * tree in one streaming pass, and walks that tree. A SAX Builder keeps a stack of Frames, one per
 * open object or array; each frame's Expect says how the keys and values inside it are read, and
 * values nobody reads are passed over by counting their nesting in skip_depth. A node's fields are
 * gathered as FieldSlots in its frame and copied into the Ast's memory resource when its object
 * closes, so strings, lists and nodes live as long as the Ast. Type mismatches are reported in the
 * wording of Go's JSON decoder. Walk visits nodes depth-first in the fixed kWalkOrder, which a
 * static_assert checks against the field table.
 */
#include "frontend/ast.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <nlohmann/json.hpp>
#include <deque>
#include <optional>
#include <unordered_map>

#include "support/gotext.h"
#include "support/paths.h"

namespace quarn::frontend {
namespace {

// How a field's JSON value is stored: a string, a bool, an int64, one node, a node list, a string
// list, or NoS, which may arrive either as one node object or as an array of nodes.
enum class Shape : uint8_t { Str, Bool, Int, Node, List, Strs, NoS };

// How deep nodes may nest. Walk, lowering, the passes and the generator all
// recurse once per level on a fixed stack, so an answer nested without bound
// (a broken or hostile compiler) would crash them; no contract a compiler
// accepts comes near this depth.
constexpr int kMaxNodeDepth = 1000;

struct FieldInfo {
  std::string_view json_key;
  FieldKey key;
  Shape shape;
  std::string_view go_type;  // for error messages, as Go's decoder names types
};

// One row per field, built from the QUARN_AST_FIELDS table; walkOrderIsComplete requires row i to
// carry FieldKey i, so shapeOf can index this array by key.
constexpr FieldInfo kFields[] = {
#define QUARN_AST_INFO(name, jkey, shape) {jkey, FieldKey::name, Shape::shape, #shape},
    QUARN_AST_FIELDS(QUARN_AST_INFO)
#undef QUARN_AST_INFO
};

// Maps a JSON key to its field row, or null for a key that is not a node field, whose value is
// then skipped. The map is built once, and its keys view the static strings in kFields, so they
// stay valid.
const FieldInfo* lookupField(std::string_view key) {
  static const std::unordered_map<std::string_view, const FieldInfo*> kByKey = [] {
    std::unordered_map<std::string_view, const FieldInfo*> m;
    for (const FieldInfo& f : kFields) m[f.json_key] = &f;
    return m;
  }();
  auto it = kByKey.find(key);
  return it == kByKey.end() ? nullptr : it->second;
}

// The Go type names used in mismatch messages; for example, a number where a node list is expected
// reports "[]*solc.Node".
std::string_view goTypeName(Shape s) {
  switch (s) {
    case Shape::Str: return "string";
    case Shape::Bool: return "bool";
    case Shape::Int: return "int64";
    case Shape::Node: return "solc.Node";
    case Shape::List: return "[]*solc.Node";
    case Shape::Strs: return "[]string";
    case Shape::NoS: return "solc.NodeOrSlice";
  }
  return "";
}

// What the value that follows a key (or an array element) is decoded as.
enum class Expect : uint8_t {
  Skip,          // not read: the whole value is passed over
  OutputRoot,    // the standard-JSON answer
  ErrorsList,    // "errors"
  Diagnostic,    // one entry of "errors"
  DiagString,    // a string field of a diagnostic
  SourcesMap,    // "sources"
  SourceEntry,   // one entry of "sources"
  SourceId,      // "id" of a source entry
  NodeValue,     // a node object (or null)
  Field,         // a node field described by `field`
  TypeDesc,      // "typeDescriptions"
  TypeDescStr,   // a string inside it
  NodeId,        // "id" of a node
  NodeInlineStr  // "nodeType", "src", "name" of a node
};

// One open object or array. kind says how its keys or elements are read. For objects, key() sets
// pending, field and pending_key to describe the next value, and scalar() or open() consumes them.
// Frames are recycled by spare(), hence reset().
struct Frame {
  Expect kind;               // what this open object/array is
  bool is_array = false;
  // For objects: what the value after the current key is.
  Expect pending = Expect::Skip;
  const FieldInfo* field = nullptr;  // the node field whose value comes next
  const FieldInfo* owner = nullptr;  // the parent's field this node or list fills
  bool is_value_node = false;        // this node is the parent's "value"
  std::string_view pending_key;      // which inline string, diagnostic or type string comes next
  int skip_depth = 0;                // nesting inside a skipped value
  // Node under construction.
  Node* node = nullptr;
  // The fields of the node being built, gathered until its object closes and then copied into the
  // arena.
  std::vector<FieldSlot> slots;
  // Lists under construction.
  std::vector<const Node*> nodes;
  std::vector<std::string_view> strings;
  TypeDescriptions* td = nullptr;  // type descriptions under construction
  bool is_nos_array = false;       // a NodeOrSlice given as an array

  // Makes a recycled frame fresh; the lists keep their capacity.
  void reset() {
    kind = Expect::Skip;
    is_array = false;
    pending = Expect::Skip;
    field = owner = nullptr;
    is_value_node = false;
    pending_key = {};
    skip_depth = 0;
    node = nullptr;
    slots.clear();
    nodes.clear();
    strings.clear();
    td = nullptr;
    is_nos_array = false;
  }
};

// SAX handler. Each callback returns false to stop the parse, after recording the first failure in
// error. root_ decides whether the top-level value is the standard-JSON answer (its result goes to
// output) or a single node (its result goes to root_node).
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Builder(Ast& ast, Expect root) : ast_(ast), root_(root) {}

  // Only the first failure is kept; later ones, including the parser's own parse_error, do not
  // replace it.
  std::optional<Error> error;
  StandardJSONOutput output;
  const Node* root_node = nullptr;

  bool null() override { return scalar(Scalar::Null, {}, 0); }
  bool boolean(bool v) override { return scalar(Scalar::Bool, {}, v ? 1 : 0); }
  bool number_integer(number_integer_t v) override { return scalar(Scalar::Int, {}, v); }
  bool number_unsigned(number_unsigned_t v) override {
    // Unsigned values above INT64_MAX become BigInt. They pass wherever a number is skipped, but
    // where an int64 field is expected they fail as a "number" mismatch, because only Int passes
    // that check.
    if (v > static_cast<number_unsigned_t>(INT64_MAX)) return scalar(Scalar::BigInt, {}, 0);
    return scalar(Scalar::Int, {}, static_cast<int64_t>(v));
  }
  // Floats are never stored. One that arrives where an int64 field is expected fails as a "number"
  // mismatch; anywhere else it is skipped, or ignored when it is a literal's "value".
  bool number_float(number_float_t, const string_t&) override {
    return scalar(Scalar::Float, {}, 0);
  }
  bool string(string_t& v) override { return scalar(Scalar::String, v, 0); }
  bool binary(binary_t&) override { return fail("binary values are not JSON"); }

  bool start_object(std::size_t) override { return open(false); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  // Sets what the value after key k will be read as. Inside a skipped value nothing is read. The
  // expectation is first reset to Skip, so a key not listed below is passed over. Example: in a
  // node object, "leftExpression" finds a row of shape Node, so the object that follows opens a
  // NodeValue frame with that row as its owner.
  bool key(string_t& k) override {
    Frame& f = top();
    if (f.skip_depth > 0) return true;
    f.field = nullptr;
    f.pending = Expect::Skip;
    f.pending_key = {};
    switch (f.kind) {
      case Expect::OutputRoot:
        // Every other root key, such as "contracts", is skipped.
        if (k == "errors") f.pending = Expect::ErrorsList;
        if (k == "sources") f.pending = Expect::SourcesMap;
        break;
      case Expect::Diagnostic:
        // Only these five diagnostic strings are read. pending_key views the literal rather than
        // k, because k is the parser's buffer and is only valid during this call.
        for (std::string_view name :
             {"severity", "type", "errorCode", "message", "formattedMessage"}) {
          if (k == name) {
            f.pending = Expect::DiagString;
            f.pending_key = name;
          }
        }
        break;
      case Expect::SourcesMap:
        // Every key of "sources" names a source. source_ is one shared buffer; close() pushes it
        // when the entry's object ends.
        f.pending = Expect::SourceEntry;
        source_.Name = k;
        break;
      case Expect::SourceEntry:
        if (k == "id") f.pending = Expect::SourceId;
        if (k == "ast") f.pending = Expect::NodeValue;
        break;
      case Expect::TypeDesc:
        if (k == "typeIdentifier" || k == "typeString") {
          f.pending = Expect::TypeDescStr;
          // pending_key views a literal for the same reason: it must outlive k.
          f.pending_key = k == "typeString" ? "typeString" : "typeIdentifier";
        }
        break;
      case Expect::NodeValue:
        // "id", "nodeType", "src" and "name" go to the node's own members rather than to slots;
        // "typeDescriptions" and "commonType" each open a TypeDescriptions object.
        if (k == "id") {
          f.pending = Expect::NodeId;
        } else if (k == "nodeType" || k == "src" || k == "name") {
          f.pending = Expect::NodeInlineStr;
          f.pending_key = k == "nodeType" ? "nodeType" : k == "src" ? "src" : "name";
        } else if (k == "typeDescriptions" || k == "commonType") {
          f.pending = Expect::TypeDesc;
          f.pending_key = k == "commonType" ? "commonType" : "typeDescriptions";
        } else if (k == "value") {
          f.pending = Expect::Field;  // field stays null: "value" is special
          f.pending_key = "value";
        } else if (const FieldInfo* info = lookupField(k)) {
          f.pending = Expect::Field;
          f.field = info;
        }
        break;
      default:
        break;
    }
    return true;
  }

  // Records the parser's syntax error without the library's bracketed id, unless a type error was
  // stored first. Returning false ends the parse.
  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& ex) override {
    std::string what = ex.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto pos = what.find("] "); pos != std::string::npos && what[0] == '[') {
      what = what.substr(pos + 2);
    }
    if (!error) error = Error(what);
    return false;
  }

 private:
  enum class Scalar { Null, Bool, Int, BigInt, Float, String };

  // Copies text into the Ast's memory, because the parser's string does not outlive the callback.
  // Empty text gives an empty view without allocating.
  std::string_view store(std::string_view s) {
    if (s.empty()) return {};
    auto* mem = static_cast<char*>(ast_.resource()->allocate(s.size(), 1));
    std::memcpy(mem, s.data(), s.size());
    return {mem, s.size()};
  }

  // Copies a frame's list into the Ast's memory byte by byte. It is used here for FieldSlots, node
  // pointers and string_views. An empty list gives an empty span, so a node with no fields gets
  // null slots_ and nslots_ 0, which Find handles.
  template <typename T>
  std::span<const T> storeList(const std::vector<T>& v) {
    if (v.empty()) return {};
    auto* mem = static_cast<T*>(ast_.resource()->allocate(sizeof(T) * v.size(), alignof(T)));
    std::memcpy(static_cast<void*>(mem), v.data(), sizeof(T) * v.size());
    return {mem, v.size()};
  }

  // Value-initialises a T in the Ast's memory, so it lives as long as the Ast.
  template <typename T>
  T* make() {
    void* mem = ast_.resource()->allocate(sizeof(T), alignof(T));
    return new (mem) T();
  }

  bool fail(std::string msg) {
    if (!error) error = Error(std::move(msg));
    return false;
  }

  // Every numeric kind reports "number", as Go's decoder does.
  static std::string_view jsonKind(Scalar s) {
    switch (s) {
      case Scalar::Null: return "null";
      case Scalar::Bool: return "bool";
      case Scalar::Int: case Scalar::BigInt: case Scalar::Float: return "number";
      case Scalar::String: return "string";
    }
    return "";
  }

  // For example: "json: cannot unmarshal number into Go struct field Node.name of type string".
  bool typeError(std::string_view json_kind, std::string_view field, std::string_view go_type) {
    return fail("json: cannot unmarshal " + std::string(json_kind) + " into Go struct field " +
                std::string(field) + " of type " + std::string(go_type));
  }

  // The expectation for the value arriving now, and the field it belongs to.
  std::pair<Expect, const FieldInfo*> expectation() {
    // At depth 0 the value is the root. Inside an array, only the diagnostics list and field lists
    // have typed elements, each described by the list's owner row; elements of any other array are
    // skipped. Inside an object, the answer is whatever key() left.
    if (depth_ == 0) return {root_, nullptr};
    Frame& f = top();
    if (f.is_array) {
      switch (f.kind) {
        case Expect::ErrorsList: return {Expect::Diagnostic, nullptr};
        case Expect::Field: return {Expect::Field, f.owner};  // list element
        default: return {Expect::Skip, nullptr};
      }
    }
    return {f.pending, f.field};
  }

  // Appends to the slots of the top frame, so the caller must make sure the top is the node the
  // field belongs to. close() relies on this after popping, when the top is the parent. n is the
  // length for strings and lists, and 0 for a single pointer.
  void addSlot(FieldKey key, uint32_t n, const void* p) {
    FieldSlot s;
    s.key = key;
    s.n = n;
    s.p = p;
    top().slots.push_back(s);
  }

  // Bools are stored here as 0 or 1.
  void addIntSlot(FieldKey key, int64_t v) {
    FieldSlot s;
    s.key = key;
    s.i = v;
    top().slots.push_back(s);
  }

  // Handles every JSON scalar. A null is accepted and ignored wherever a value is read, which
  // leaves that field unset, as a Go decoder would.
  bool scalar(Scalar kind, std::string_view text, int64_t num) {
    if (depth_ != 0 && top().skip_depth > 0) return true;
    auto [expect, field] = expectation();
    if (depth_ == 0) {
      // A bare scalar where an object was expected.
      if (kind == Scalar::Null && root_ == Expect::NodeValue) return true;
      return fail("json: cannot unmarshal " + std::string(jsonKind(kind)) +
                  " into Go value of type " +
                  (root_ == Expect::NodeValue ? "solc.Node" : "solc.standardJSONOutput"));
    }
    Frame& f = top();
    switch (expect) {
      case Expect::Skip:
        return true;
      case Expect::DiagString:
        if (kind == Scalar::Null) return true;
        if (kind != Scalar::String)
          return typeError(jsonKind(kind), "diagnostic." + std::string(f.pending_key), "string");
        if (f.pending_key == "severity") diag_.Severity = text;
        if (f.pending_key == "type") diag_.Type = text;
        if (f.pending_key == "errorCode") diag_.ErrorCode = text;
        if (f.pending_key == "message") diag_.Message = text;
        if (f.pending_key == "formattedMessage") diag_.FormattedMessage = text;
        return true;
      case Expect::SourceId:
        if (kind == Scalar::Null) return true;
        if (kind != Scalar::Int) return typeError(jsonKind(kind), "sources.id", "int");
        source_.ID = num;
        return true;
      case Expect::TypeDescStr:
        if (kind == Scalar::Null) return true;
        if (kind != Scalar::String)
          return typeError(jsonKind(kind), "TypeDescriptions." + std::string(f.pending_key),
                           "string");
        (f.pending_key == "typeIdentifier" ? f.td->TypeIdentifier : f.td->TypeString) = store(text);
        return true;
      case Expect::NodeId:
        if (kind == Scalar::Null) return true;
        if (kind != Scalar::Int) return typeError(jsonKind(kind), "Node.id", "int64");
        f.node->id_ = num;
        return true;
      case Expect::NodeInlineStr: {
        if (kind == Scalar::Null) return true;
        if (kind != Scalar::String)
          return typeError(jsonKind(kind), "Node." + std::string(f.pending_key), "string");
        std::string_view s = store(text);
        if (f.pending_key == "nodeType") {
          f.node->node_type_ = s;
          // Unknown node types map to NodeKind::Other.
          f.node->kind_ = NodeKindOf(s);
        }
        if (f.pending_key == "src") f.node->src_ = s;
        if (f.pending_key == "name") f.node->name_ = s;
        return true;
      }
      case Expect::Field:
        return fieldScalar(f, field, kind, text, num);
      case Expect::NodeValue:
      case Expect::TypeDesc:
      case Expect::ErrorsList:
      case Expect::SourcesMap:
      case Expect::SourceEntry:
      case Expect::Diagnostic:
        // These kinds need an object or array. A bare scalar fails, except null, which leaves the
        // value unset.
        if (kind == Scalar::Null) return true;
        return fail("json: cannot unmarshal " + std::string(jsonKind(kind)) +
                    " into a JSON object");
      default:
        return true;
    }
  }

  // For an element of a list, the list's owner row decides the element's type. Nulls keep their
  // position: in a string list they become an empty string, in a node list a null pointer.
  // Example: ["a", null] gives two strings, the second empty.
  bool fieldScalar(Frame& f, const FieldInfo* field, Scalar kind, std::string_view text,
                   int64_t num) {
    if (f.is_array) {
      // An element of a node list or string list.
      if (field->shape == Shape::Strs) {
        if (kind == Scalar::Null) {
          f.strings.emplace_back();
          return true;
        }
        if (kind != Scalar::String)
          return typeError(jsonKind(kind), "Node." + std::string(field->json_key), "string");
        f.strings.push_back(store(text));
        return true;
      }
      if (kind == Scalar::Null) {
        f.nodes.push_back(nullptr);
        return true;
      }
      return typeError(jsonKind(kind), "Node." + std::string(field->json_key), "solc.Node");
    }
    if (field == nullptr) {
      // "value": a string is the literal's text; numbers, booleans and null
      // are ignored.
      if (kind == Scalar::String) {
        std::string_view s = store(text);
        addSlot(FieldKey::ValueString, static_cast<uint32_t>(s.size()), s.data());
      }
      return true;
    }
    // A null for a single field adds no slot, so its accessor returns the default: empty, false, 0
    // or nullptr.
    if (kind == Scalar::Null) return true;
    switch (field->shape) {
      case Shape::Str: {
        if (kind != Scalar::String)
          return typeError(jsonKind(kind), "Node." + std::string(field->json_key), "string");
        std::string_view s = store(text);
        addSlot(field->key, static_cast<uint32_t>(s.size()), s.data());
        return true;
      }
      case Shape::Bool:
        if (kind != Scalar::Bool)
          return typeError(jsonKind(kind), "Node." + std::string(field->json_key), "bool");
        addIntSlot(field->key, num);
        return true;
      case Shape::Int:
        if (kind != Scalar::Int)
          return typeError(jsonKind(kind), "Node." + std::string(field->json_key), "int64");
        addIntSlot(field->key, num);
        return true;
      // A scalar where a node, a node list or a NoS is expected fails; for example, a string for
      // "nodes" reports "[]*solc.Node".
      default:
        return typeError(jsonKind(kind), "Node." + std::string(field->json_key),
                         goTypeName(field->shape));
    }
  }

  // Opens a frame for a new object or array. Inside a skipped value it only deepens skip_depth.
  // Otherwise it prepares the frame above the top with spare() and commits it by increasing depth_
  // only at the end, so every early return leaves the stack as it was.
  bool open(bool is_array) {
    if (depth_ != 0 && top().skip_depth > 0) {
      top().skip_depth++;
      return true;
    }
    auto [expect, field] = expectation();
    Frame& nf = spare();
    nf.is_array = is_array;
    auto mismatch = [&](std::string_view want) {
      return fail(std::string("json: cannot unmarshal ") + (is_array ? "array" : "object") +
                  " into Go value of type " + std::string(want));
    };
    switch (expect) {
      case Expect::SourceId:
        return typeError(is_array ? "array" : "object", "sources.id", "int");
      case Expect::NodeId:
        return typeError(is_array ? "array" : "object", "Node.id", "int64");
      case Expect::Skip:
      case Expect::DiagString:
      case Expect::TypeDescStr:
      case Expect::NodeInlineStr:
        if (expect != Expect::Skip) return mismatch("string");
        // A skipped value at the root has no frame to count in, so a Skip frame is pushed; close()
        // pops it when its count returns to 0.
        if (depth_ == 0) {
          nf.kind = Expect::Skip;
          nf.skip_depth = 1;
          depth_++;
          return true;
        }
        // A skipped value inside an object is counted on the current top; the spare frame goes
        // unused.
        top().skip_depth = 1;
        return true;
      case Expect::OutputRoot:
      case Expect::Diagnostic:
      case Expect::SourcesMap:
      case Expect::SourceEntry:
      case Expect::TypeDesc:
        // These kinds must be objects, not arrays.
        if (is_array) return mismatch("object");
        nf.kind = expect;
        // The TypeDescStr values fill this object; close() attaches it to the parent node.
        if (expect == Expect::TypeDesc) nf.td = make<TypeDescriptions>();
        break;
      case Expect::ErrorsList:
        if (!is_array) return mismatch("[]solc.Diagnostic");
        nf.kind = expect;
        break;
      case Expect::NodeValue:
        if (is_array) return mismatch("solc.Node");
        nf.kind = Expect::NodeValue;
        nf.node = make<Node>();
        break;
      case Expect::Field: {
        // The parent is a field list, so this object is one of its elements. No owner is set:
        // close() sees the array parent and appends the node to its list.
        bool in_list = depth_ != 0 && top().is_array;
        if (field == nullptr) {
          // "value": an object is the initial value node; arrays are ignored.
          if (is_array) {
            top().skip_depth = 1;
            return true;
          }
          nf.kind = Expect::NodeValue;
          nf.node = make<Node>();
          nf.is_value_node = true;
          break;
        }
        if (in_list) {
          // An element of a node list: must be an object.
          if (is_array || field->shape == Shape::Strs) {
            return typeError(is_array ? "array" : "object", "Node." + std::string(field->json_key),
                             field->shape == Shape::Strs ? "string" : "solc.Node");
          }
          nf.kind = Expect::NodeValue;
          nf.node = make<Node>();
          break;
        }
        // Outside a list, the field's shape decides the frame, and owner records which slot the
        // finished value fills.
        switch (field->shape) {
          case Shape::Node:
            if (is_array)
              return typeError("array", "Node." + std::string(field->json_key), "solc.Node");
            nf.kind = Expect::NodeValue;
            nf.node = make<Node>();
            nf.owner = field;
            break;
          case Shape::List:
          case Shape::Strs:
            if (!is_array)
              return typeError("object", "Node." + std::string(field->json_key),
                               goTypeName(field->shape));
            nf.kind = Expect::Field;
            nf.owner = field;
            break;
          // A NoS given as an object is one node, and one given as an array is a list of nodes;
          // close() wraps either form in a NodeOrSlice.
          case Shape::NoS:
            nf.owner = field;
            if (is_array) {
              nf.kind = Expect::Field;
              nf.is_nos_array = true;
            } else {
              nf.kind = Expect::NodeValue;
              nf.node = make<Node>();
            }
            break;
          default:
            return typeError(is_array ? "array" : "object", "Node." + std::string(field->json_key),
                             goTypeName(field->shape));
        }
        break;
      }
    }
    // node_depth_ counts only open node objects. Example: the 1001st nested node object, such as a
    // chain of "leftExpression" values, stops the parse here before it is pushed.
    if (nf.kind == Expect::NodeValue && ++node_depth_ > kMaxNodeDepth) {
      return fail("json: AST nested deeper than " + std::to_string(kMaxNodeDepth) + " nodes");
    }
    depth_++;
    return true;
  }

  // Pops the top frame and hands its result to the parent, which is top() once depth_ has dropped.
  // That order matters, because addSlot writes to top().
  bool close() {
    Frame& cur = top();
    // The end of a value inside a skipped region. A Skip frame at the root is popped once its
    // count reaches zero.
    if (cur.skip_depth > 0) {
      cur.skip_depth--;
      if (cur.kind == Expect::Skip && cur.skip_depth == 0) depth_--;
      return true;
    }
    // done stays valid after depth_ drops: the deque keeps the frame, and only the next spare()
    // reuses it.
    Frame& done = top();
    depth_--;
    Frame* parent = depth_ == 0 ? nullptr : &top();
    switch (done.kind) {
      case Expect::OutputRoot:
        return true;
      case Expect::Diagnostic:
        // diag_ and source_ are single buffers because diagnostics and source entries do not nest;
        // each is reset after it is pushed.
        output.Errors.push_back(std::move(diag_));
        diag_ = Diagnostic();
        return true;
      case Expect::SourceEntry:
        output.Sources.push_back(std::move(source_));
        source_ = OutputSource();
        return true;
      case Expect::TypeDesc:
        (parent->pending_key == "commonType" ? parent->node->common_type_
                                             : parent->node->type_desc_) = done.td;
        return true;
      case Expect::NodeValue: {
        --node_depth_;
        // The slots are copied out, so the recycled frame's vector can be reused.
        done.node->slots_ = storeList(done.slots).data();
        done.node->nslots_ = static_cast<uint32_t>(done.slots.size());
        const Node* n = done.node;
        // With no parent, the node is the root that DecodeNode returns.
        if (!parent) {
          root_node = n;
          return true;
        }
        // The checks run in this order on purpose: an element of any array, including a NoS array,
        // goes to the array's list before value-node or owner handling is considered.
        if (parent->kind == Expect::SourceEntry) {
          source_.AST = n;
        } else if (parent->is_array) {
          parent->nodes.push_back(n);
        } else if (done.is_value_node) {
          addSlot(FieldKey::ValueNode, 0, n);
        } else if (done.owner && done.owner->shape == Shape::NoS) {
          auto* nos = make<NodeOrSlice>();
          nos->Node = n;
          addSlot(done.owner->key, 0, nos);
        } else if (done.owner) {
          addSlot(done.owner->key, 0, n);
        }
        return true;
      }
      case Expect::Field: {
        // A finished list. A NoS array becomes a NodeOrSlice with Slice set; string lists and node
        // lists are stored with their counts. An empty array still adds a slot, with n 0.
        if (done.is_nos_array) {
          auto* nos = make<NodeOrSlice>();
          nos->Slice = storeList(done.nodes);
          addSlot(done.owner->key, 0, nos);
        } else if (done.owner->shape == Shape::Strs) {
          auto list = storeList(done.strings);
          addSlot(done.owner->key, static_cast<uint32_t>(list.size()), list.data());
        } else {
          auto list = storeList(done.nodes);
          addSlot(done.owner->key, static_cast<uint32_t>(list.size()), list.data());
        }
        return true;
      }
      default:
        return true;
    }
  }

  Ast& ast_;
  Expect root_;
  // Valid only while depth_ > 0.
  Frame& top() { return stack_[depth_ - 1]; }

  // The frame above the top, made fresh; it becomes the top when depth_ grows.
  // A deque keeps references to the frames below valid.
  Frame& spare() {
    // The stack only grows; frames above depth_ are kept and recycled.
    if (depth_ == stack_.size()) stack_.emplace_back();
    Frame& f = stack_[depth_];
    f.reset();
    return f;
  }

  // A deque, so emplace_back in spare() leaves references to the frames below valid.
  std::deque<Frame> stack_;
  size_t depth_ = 0;
  int node_depth_ = 0;  // open node objects
  Diagnostic diag_;       // the diagnostic being read (they do not nest)
  OutputSource source_;   // the source entry being read
};

// The keys whose values Walk enters, in the order it enters them: roughly the
// order the parts stand in the source, whatever order the compiler wrote the
// keys in. "AST" (Yul) is never entered.
constexpr FieldKey kWalkOrder[] = {
    FieldKey::Nodes,          FieldKey::BaseContracts,   FieldKey::BaseName,
    FieldKey::LibraryName,    FieldKey::TypeName,        FieldKey::PathNode,
    FieldKey::KeyType,        FieldKey::ValueType,       FieldKey::BaseType,
    FieldKey::Length,         FieldKey::Parameters,      FieldKey::ReturnParameters,
    FieldKey::Modifiers,      FieldKey::ModifierName,    FieldKey::Overrides,
    FieldKey::Members,        FieldKey::InitialValue,    FieldKey::ValueNode,
    FieldKey::Body,           FieldKey::Block,           FieldKey::Statements,
    FieldKey::InitializationExpression, FieldKey::Condition, FieldKey::LoopExpression,
    FieldKey::TrueBody,       FieldKey::FalseBody,       FieldKey::TrueExpression,
    FieldKey::FalseExpression, FieldKey::Expression,     FieldKey::Options,
    FieldKey::LeftExpression, FieldKey::RightExpression, FieldKey::SubExpression,
    FieldKey::LeftHandSide,   FieldKey::RightHandSide,   FieldKey::BaseExpression,
    FieldKey::IndexExpression, FieldKey::StartExpression, FieldKey::EndExpression,
    FieldKey::Arguments,      FieldKey::Components,      FieldKey::Declarations,
    FieldKey::EventCall,      FieldKey::ErrorCall,       FieldKey::ExternalCall,
    FieldKey::Clauses,        FieldKey::UnderlyingType,
};

// The shape of a key's value; "value" as a node.
constexpr Shape shapeOf(FieldKey key) {
  // ValueNode is answered directly as a node; every other key indexes kFields, which
  // walkOrderIsComplete checks is ordered by key.
  return key == FieldKey::ValueNode ? Shape::Node : kFields[static_cast<size_t>(key)].shape;
}

// Every key that can hold nodes, except "AST", is entered exactly once: a
// field added to the table without a place in the walk fails to compile.
constexpr bool walkOrderIsComplete() {
  // This first check is what lets shapeOf and Walk index kFields by FieldKey.
  for (size_t i = 0; i < std::size(kFields); ++i) {
    if (kFields[i].key != static_cast<FieldKey>(i)) return false;
  }
  auto count = [](FieldKey key) {
    size_t n = 0;
    for (FieldKey k : kWalkOrder) n += k == key ? 1 : 0;
    return n;
  };
  for (const FieldInfo& f : kFields) {
    const bool holds_nodes =
        f.shape == Shape::Node || f.shape == Shape::List || f.shape == Shape::NoS;
    // For example, a new List field left out of kWalkOrder counts 0 where 1 is required, and a
    // listed string field counts 1 where 0 is required; duplicates fail as well.
    if (count(f.key) != (holds_nodes && f.key != FieldKey::AST ? 1u : 0u)) return false;
  }
  // The "value" node must be entered exactly once as well.
  return count(FieldKey::ValueNode) == 1;
}
static_assert(walkOrderIsComplete(), "kWalkOrder must list every node-holding AST field once");

// The outcome of a parse that fed b.
Status parseOutcome(bool ok, const Builder& b) {
  // The Builder's own error comes first; a stopped parse with none gets the generic "invalid
  // JSON".
  if (b.error) return *b.error;
  if (!ok) return Error("invalid JSON");
  return Ok();
}

Result<Builder*> runBuilder(std::string_view text, Builder& b) {
  // Blank input gets Go's empty-input message instead of the parser's. The final true makes the
  // parse strict, so text after the value is an error.
  if (support::TrimSpace(text).empty()) return Error("unexpected end of JSON input");
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &b,
                                      nlohmann::json::input_format_t::json, true);
  QUARN_RETURN_IF_ERROR(parseOutcome(ok, b));
  return &b;
}

}  // namespace

Ast::Ast() : arena_(64 * 1024) {}

NodeKind NodeKindOf(std::string_view node_type) {
  static const std::unordered_map<std::string_view, NodeKind> kByText = {
#define QUARN_AST_NODE_ENTRY(name) {#name, NodeKind::name},
      QUARN_AST_NODE_TYPES(QUARN_AST_NODE_ENTRY)
#undef QUARN_AST_NODE_ENTRY
  };
  auto it = kByText.find(node_type);
  return it == kByText.end() ? NodeKind::Other : it->second;
}

// A linear scan; the first match wins, so when a key appears twice in the JSON, the first
// occurrence is returned.
const FieldSlot* Node::Find(FieldKey key) const {
  for (uint32_t i = 0; i < nslots_; ++i) {
    if (slots_[i].key == key) return &slots_[i];
  }
  return nullptr;
}

// String is set for a literal's text and Node for an initial-value object; when neither is
// present, both stay empty.
StringOrNode Node::Value() const {
  StringOrNode v;
  if (const FieldSlot* s = Find(FieldKey::ValueString)) {
    v.String = std::string_view(static_cast<const char*>(s->p), s->n);
  }
  if (const FieldSlot* s = Find(FieldKey::ValueNode)) v.Node = static_cast<const Node*>(s->p);
  return v;
}

// One accessor per shape. A missing field gives the empty, false, 0 or null default.
#define QUARN_AST_IMPL_Str(name)                                                 \
  std::string_view Node::name() const {                                          \
    const FieldSlot* s = Find(FieldKey::name);                                   \
    return s ? std::string_view(static_cast<const char*>(s->p), s->n) : std::string_view(); \
  }
#define QUARN_AST_IMPL_Bool(name)            \
  bool Node::name() const {                  \
    const FieldSlot* s = Find(FieldKey::name); \
    return s && s->i != 0;                   \
  }
#define QUARN_AST_IMPL_Int(name)             \
  int64_t Node::name() const {               \
    const FieldSlot* s = Find(FieldKey::name); \
    return s ? s->i : 0;                     \
  }
#define QUARN_AST_IMPL_Node(name)                                   \
  const Node* Node::name() const {                                  \
    const FieldSlot* s = Find(FieldKey::name);                      \
    return s ? static_cast<const Node*>(s->p) : nullptr;            \
  }
#define QUARN_AST_IMPL_List(name)                                                    \
  NodeList Node::name() const {                                                      \
    const FieldSlot* s = Find(FieldKey::name);                                       \
    return s ? NodeList(static_cast<const Node* const*>(s->p), s->n) : NodeList();   \
  }
#define QUARN_AST_IMPL_Strs(name)                                                          \
  StringList Node::name() const {                                                          \
    const FieldSlot* s = Find(FieldKey::name);                                             \
    return s ? StringList(static_cast<const std::string_view*>(s->p), s->n) : StringList(); \
  }
#define QUARN_AST_IMPL_NoS(name)                                      \
  const NodeOrSlice* Node::name() const {                             \
    const FieldSlot* s = Find(FieldKey::name);                        \
    return s ? static_cast<const NodeOrSlice*>(s->p) : nullptr;       \
  }
#define QUARN_AST_IMPL(name, key, shape) QUARN_AST_IMPL_##shape(name)
// Expands one accessor for every field in the table.
QUARN_AST_FIELDS(QUARN_AST_IMPL)
#undef QUARN_AST_IMPL

Result<StandardJSONOutput> DecodeStandardJSONOutputFile(const std::string& path, Ast& ast) {
  // The answer (tens of megabytes for a large project) is mapped rather than
  // read: the parser walks the bytes in place, so decoding needs no copy of
  // the text on the heap and no per-character stream calls.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error("open " + path + ": " + support::ErrnoText(errno));
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Error("stat " + path + ": " + support::ErrnoText(err));
  }
  const auto size = static_cast<size_t>(st.st_size);
  // mmap cannot map zero bytes, so an empty file skips mapping and takes the read path.
  void* mapped = size == 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) {
    // An empty file, or one that cannot be mapped (a pipe): read it whole.
    auto text = support::ReadFile(path);
    if (!text.ok()) return text.error();
    return DecodeStandardJSONOutput(*text, ast);
  }
  // Unmaps on every return. This is only done after the parse, by which point store() has copied
  // every string the tree keeps into the Ast.
  struct Unmap {
    void* p;
    size_t n;
    ~Unmap() { munmap(p, n); }
  } unmap{mapped, size};
  const char* begin = static_cast<const char*>(mapped);
  const char* end = begin + size;
  // Find the first "{": some compiler front ends print banner lines first.
  const char* brace = static_cast<const char*>(std::memchr(begin, '{', size));
  if (brace == nullptr) {
    // No object at all: decode the whole (short) text for the error.
    return DecodeStandardJSONOutput(std::string_view(begin, size), ast);
  }
  // Only a hint to read the bytes in order; its result is not checked.
  madvise(const_cast<char*>(begin), size, MADV_SEQUENTIAL);
  Builder b(ast, Expect::OutputRoot);
  // Starting at the brace skips any banner. As in runBuilder, the parse is strict and errors go
  // through parseOutcome.
  bool ok = nlohmann::json::sax_parse(brace, end, &b, nlohmann::json::input_format_t::json, true);
  QUARN_RETURN_IF_ERROR(parseOutcome(ok, b));
  return std::move(b.output);
}

Result<StandardJSONOutput> DecodeStandardJSONOutput(std::string_view text, Ast& ast) {
  Builder b(ast, Expect::OutputRoot);
  auto r = runBuilder(text, b);
  if (!r.ok()) return r.error();
  return std::move(b.output);
}

Result<const Node*> DecodeNode(std::string_view text, Ast& ast) {
  Builder b(ast, Expect::NodeValue);
  auto r = runBuilder(text, b);
  if (!r.ok()) return r.error();
  return b.root_node;
}

// Parameters come either as an array or as one node whose "parameters" field holds them. A null,
// or an inner value that is a single node, gives an empty list.
NodeList ParamNodes(const NodeOrSlice* p) {
  if (p == nullptr) return {};
  if (!p->Slice.empty()) return p->Slice;
  if (p->Node != nullptr && p->Node->Parameters() != nullptr) return p->Node->Parameters()->Slice;
  return {};
}

// Pre-order traversal. When fn returns false, only that node's subtree is skipped, and its
// siblings are still visited. Null list entries end at the first check. Recursion depth follows
// node nesting, which decoding limits to kMaxNodeDepth.
void Walk(const Node* n, const std::function<bool(const Node*)>& fn) {
  if (n == nullptr) return;
  if (!fn(n)) return;
  for (FieldKey key : kWalkOrder) {
    const FieldSlot* slot = n->Find(key);
    if (slot == nullptr) continue;
    switch (shapeOf(key)) {
      case Shape::Node:
        Walk(static_cast<const Node*>(slot->p), fn);
        break;
      case Shape::List:
        for (const Node* c : NodeList(static_cast<const Node* const*>(slot->p), slot->n)) {
          Walk(c, fn);
        }
        break;
      case Shape::NoS: {
        const auto* nos = static_cast<const NodeOrSlice*>(slot->p);
        Walk(nos->Node, fn);
        for (const Node* c : nos->Slice) Walk(c, fn);
        break;
      }
      // These shapes hold no nodes.
      case Shape::Str:
      case Shape::Bool:
      case Shape::Int:
      case Shape::Strs:
        break;
    }
  }
}

}  // namespace quarn::frontend
