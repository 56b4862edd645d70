#pragma once

// The assisted mode's model client: each hole goes, with its Solidity snippet
// and context, to an OpenAI-compatible chat-completions service, and the
// model's answer comes back as Gno statements. One POST per hole, over
// libcurl, with a per-request time limit and a cap on how much of the reply is
// read.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resolve/resolver.h"
#include "support/context.h"
#include "support/error.h"

namespace quarn::resolve {

/// The service asked when no endpoint is given: one on this machine, at the
/// port local model servers (Ollama) listen on.
inline constexpr const char* kDefaultAIEndpoint = "http://localhost:11434/v1";
/// The model asked when none is given.
inline constexpr const char* kDefaultAIModel = "qwen2.5-coder:7b";
/// The per-request time limit when none is given.
inline constexpr std::chrono::milliseconds kDefaultAITimeout{60'000};
/// How much of a reply's body is read; the rest is never read.
inline constexpr size_t kMaxAIResponseBytes = 2u << 20;

/// What one HTTP exchange brought back.
struct HttpReply {
  /// The status code of the final response (1xx interim responses skipped).
  long Status = 0;
  /// The body, at most the limit given to Post.
  std::string Body;
  /// The body was longer than the limit; reading stopped there.
  bool Truncated = false;
};

/// Kind tag of a failure that happened after the response's headers had
/// arrived, while its body was being read.
inline constexpr const char* kHttpReadErrorKind = "http-read";

/// A small HTTP client over libcurl, for the chat-completions resolver. Every
/// request has an overall time limit (connecting, sending, waiting for and
/// reading the reply). It speaks http and https only, follows no redirects
/// (a redirect is a status like any other), verifies TLS certificates, and
/// never sends a request to a loopback host through a proxy.
class HttpClient {
 public:
  /// timeout: the overall limit of one request; zero means none.
  explicit HttpClient(std::chrono::milliseconds timeout) : timeout_(timeout) {}

  std::chrono::milliseconds Timeout() const { return timeout_; }

  /// Sends one POST of body to url with the given header lines ("Name: value")
  /// and reads at most max_body bytes of the reply's body. The time limit is
  /// the smaller of the client's and what is left until ctx's deadline.
  /// Fails when the request cannot be made or sent or no response arrives
  /// (connection refused, time limit, deadline: "context deadline exceeded"),
  /// and, with kind kHttpReadErrorKind, when the body cannot be read to its
  /// end or the limit. Messages may quote the URL.
  Result<HttpReply> Post(const support::Context& ctx, const std::string& url,
                         const std::vector<std::string>& headers, const std::string& body,
                         size_t max_body) const;

 private:
  std::chrono::milliseconds timeout_;
};

/// True for a host name that stays on this machine: "localhost", an IPv4
/// address in 127.0.0.0/8, or the IPv6 loopback address (with or without
/// brackets). Names are compared without regard to case.
bool IsLoopbackHost(std::string_view host);

/// How to reach the chat-completions service.
struct OpenAICompatConfig {
  /// Base URL of the service, e.g. "https://api.example.com/v1"; the path
  /// "/chat/completions" is added to the URL's path (before any query)
  /// unless the path already ends with it. A fragment is dropped.
  std::string Endpoint;
  std::string Model;
  /// Sent as "Authorization: Bearer <key>" when not empty. Never printed.
  std::string APIKey;
  /// The per-request time limit of the client made when HTTPClient is absent.
  std::chrono::milliseconds Timeout{0};
  double Temperature = 0;
  /// The client to send with; may be absent.
  std::shared_ptr<const HttpClient> HTTPClient;
};

/// systemPrompt: the fixed system message, 21 lines joined by "\n" with no
/// final newline. It states the target language's rules and the runtime
/// helpers an answer may call.
extern const char systemPrompt[];

/// buildUserPrompt: the user message for one hole: the contract, the
/// enclosing function's signature and the state variables when known, the
/// hole's reason, id and Solidity snippet when the hole is present, the
/// previous verification failure when there was one, and a closing
/// instruction (without a final newline). IsCrossing and AllowedImports do
/// not enter the text.
std::string buildUserPrompt(const HoleRequest& req);

/// The model's reply without a surrounding Markdown code fence: white space
/// trimmed; when the text then begins with three backticks, the first line
/// is dropped and the text is cut at the last three backticks; trimmed again.
std::string StripCodeFences(std::string_view reply);

/// Asks a chat-completions model for each hole: one HTTP exchange per call,
/// never retried by itself. A failure gives an empty resolution and an error
/// with one of the messages below; whatever falls back to the stub is the
/// caller's choice.
///
/// The API key never appears in a message or a resolution: every text taken from the endpoint or
/// the service (URL, error bodies, the answer itself) has the key replaced by "[REDACTED]" and a
/// password in the URL by "xxxxx". The endpoint's query may hold a key as well: a URL is shown
/// with its query replaced by "[REDACTED]", and the query (and each of its values of 8
/// characters or more) is scrubbed from every text like the key. The key is not sent over plain HTTP to a
/// host that is not loopback; such a call fails before connecting.
class OpenAICompatResolver : public HoleResolver {
 public:
  /// Sends the request and turns the reply into Gno code. Errors, in the
  /// order they are checked:
  ///   "marshaling AI request: <cause>"
  ///   "creating AI HTTP request: <cause>" (an unparsable endpoint, a key that
  ///     cannot go into a header)
  ///   "refusing to send the API key over plain HTTP to <host>: ..." (names
  ///     --ai-endpoint, the flag to change)
  ///   "calling AI endpoint <url>: <cause>" (no response, time limit)
  ///   "reading AI response: <cause>"
  ///   "AI endpoint returned HTTP <code>: <body, trimmed>"
  ///   "parsing AI JSON: <cause>"
  ///   "AI model returned error: <message>"
  ///   "AI response contained no choices"
  ///   "empty AI response for hole <id>"
  /// On success: GnoCode the unfenced answer, Model the service's "model" (or
  /// the configured one when that is empty), Source "ai", Cached false.
  Resolved Resolve(const support::Context& ctx, HoleRequest req) override;

  /// The configuration with its defaults filled in.
  const OpenAICompatConfig& Config() const { return cfg_; }

 private:
  friend std::unique_ptr<OpenAICompatResolver> NewOpenAICompatResolver(OpenAICompatConfig cfg);
  explicit OpenAICompatResolver(OpenAICompatConfig cfg) : cfg_(std::move(cfg)) {}

  OpenAICompatConfig cfg_;
};

/// A ready resolver. Empty fields get defaults: Endpoint kDefaultAIEndpoint,
/// Model kDefaultAIModel, a zero Timeout kDefaultAITimeout, an absent
/// HTTPClient a new client whose per-request limit is Timeout. Temperature is
/// kept as given.
std::unique_ptr<OpenAICompatResolver> NewOpenAICompatResolver(OpenAICompatConfig cfg);

}  // namespace quarn::resolve
