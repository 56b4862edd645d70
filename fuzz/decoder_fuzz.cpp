// Fuzz target: the compiler-answer decoder. Any bytes go in; what must come
// out is either decoded trees that can be read to the last field, or an error.
// The same bytes are decoded three ways (as a whole answer from memory, as a
// whole answer from a file, as one node) and the two answer decoders must
// agree.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/ast.h"

namespace {

using quarn::frontend::Node;

// Reads every field of every node below n, so that the sanitizers see each
// pointer and length the decoder stored.
size_t touch(const Node* root) {
  size_t sum = 0;
  quarn::frontend::Walk(root, [&](const Node* n) {
    sum += n->ID() + n->NodeType().size() + n->Src().size() + n->Name().size() +
           static_cast<size_t>(n->Type());
    if (const auto* td = n->TypeDescriptions()) {
      sum += td->TypeIdentifier.size() + td->TypeString.size();
    }
    quarn::frontend::StringOrNode v = n->Value();
    sum += v.String.size() + (v.Node != nullptr);
#define QUARN_TOUCH_Str(name) sum += n->name().size();
#define QUARN_TOUCH_Bool(name) sum += n->name();
#define QUARN_TOUCH_Int(name) sum += static_cast<size_t>(n->name());
#define QUARN_TOUCH_Node(name) sum += n->name() != nullptr;
#define QUARN_TOUCH_List(name) \
  for (const Node* c : n->name()) sum += c != nullptr;
#define QUARN_TOUCH_Strs(name) \
  for (std::string_view s : n->name()) sum += s.size();
#define QUARN_TOUCH_NoS(name) \
  for (const Node* c : quarn::frontend::ParamNodes(n->name())) sum += c != nullptr;
#define QUARN_TOUCH(name, key, shape) QUARN_TOUCH_##shape(name)
    QUARN_AST_FIELDS(QUARN_TOUCH)
#undef QUARN_TOUCH
    return true;
  });
  return sum;
}

// The file decoder reads a path: an in-memory file gives it one without
// touching the disk.
std::string memoryFile(std::string_view text) {
  static int fd = memfd_create("quarn-fuzz-answer", 0);
  if (fd < 0) std::abort();
  if (ftruncate(fd, 0) != 0 ||
      pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    std::abort();
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

// What the target read, kept in a volatile global so that no read is optimised
// away.
volatile size_t g_kept = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t sink = 0;

  quarn::frontend::Ast ast;
  auto answer = quarn::frontend::DecodeStandardJSONOutput(text, ast);
  if (answer.ok()) {
    for (const auto& src : answer->Sources) sink += touch(src.AST) + src.Name.size();
    for (const auto& d : answer->Errors) sink += d.Message.size() + d.Severity.size();
  } else {
    sink += answer.error().Message().size();
  }

  // The file decoder skips whatever stands before the first "{"; from there
  // on it must decide exactly as the memory decoder does.
  size_t brace = text.find('{');
  if (brace != std::string_view::npos) {
    std::string_view from_brace = text.substr(brace);
    quarn::frontend::Ast file_ast;
    auto from_file =
        quarn::frontend::DecodeStandardJSONOutputFile(memoryFile(from_brace), file_ast);
    // An input that starts with "{" (nearly every one) was decoded from
    // memory above already.
    quarn::frontend::Ast mem_ast;
    std::optional<decltype(answer)> redecoded;
    if (brace != 0) {
      redecoded.emplace(quarn::frontend::DecodeStandardJSONOutput(from_brace, mem_ast));
    }
    const auto& from_mem = brace == 0 ? answer : *redecoded;
    if (from_file.ok() != from_mem.ok()) {
      std::fprintf(stderr, "file decoder %s, memory decoder %s\n",
                   from_file.ok() ? "accepts" : from_file.error().Message().c_str(),
                   from_mem.ok() ? "accepts" : from_mem.error().Message().c_str());
      std::abort();
    }
    if (from_file.ok() && (from_file->Sources.size() != from_mem->Sources.size() ||
                           from_file->Errors.size() != from_mem->Errors.size())) {
      std::fprintf(stderr, "file and memory decoders disagree on the answer's size\n");
      std::abort();
    }
    if (from_file.ok()) {
      for (const auto& src : from_file->Sources) sink += touch(src.AST);
    }
  }

  quarn::frontend::Ast node_ast;
  auto node = quarn::frontend::DecodeNode(text, node_ast);
  if (node.ok()) sink += touch(*node);
  // Stored where the optimiser must keep it, so no read above is dropped.
  g_kept = sink;
  return 0;
}
