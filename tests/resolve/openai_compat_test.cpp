#include "resolve/openai_compat.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "support/go_json.h"

namespace quarn::resolve {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

using quarn::testing::ClosedLoopbackPort;
using quarn::testing::HttpResponse;
using quarn::testing::LoopbackServer;
using quarn::testing::SeenRequest;
using quarn::testing::SendAll;

// A handler that answers every request with the same status and body.
LoopbackServer::Handler reply(int status, std::string body) {
  return [status, body](int fd, const SeenRequest&, const std::atomic<bool>&) {
    SendAll(fd, HttpResponse(status, body));
  };
}

// A handler that reads the request and never answers (until the client goes
// away or the test ends).
void silent(int fd, const SeenRequest&, const std::atomic<bool>& stop) {
  const auto until = steady_clock::now() + std::chrono::seconds(10);
  while (!stop && steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      char c;
      if (::recv(fd, &c, 1, 0) <= 0) return;
    }
  }
}

std::string choiceBody(const std::string& content, const std::string& model = "served-model") {
  std::string out = "{\"id\":\"x\",\"model\":";
  support::AppendJSONString(out, model);
  out += ",\"choices\":[{\"index\":0,\"message\":{\"role\":\"assistant\",\"content\":";
  support::AppendJSONString(out, content);
  out += "}}],\"usage\":{\"total_tokens\":3}}";
  return out;
}

ir::Hole testHole() {
  ir::Hole h;
  h.ID = "0123456789ab";
  h.Reason = "UNSUPPORTED_YUL";
  h.OriginalSolidity = "assembly { sstore(0, 1) }";
  return h;
}

struct Fixture {
  ir::Hole hole = testHole();
  HoleRequest request() const {
    HoleRequest req;
    req.Hole = &hole;
    req.ContractName = "Vault";
    req.FunctionSignature = "func Deposit(cur realm, amount uint64)";
    return req;
  }
};

std::unique_ptr<OpenAICompatResolver> resolverFor(const std::string& endpoint,
                                                  const std::string& key = "",
                                                  milliseconds timeout = milliseconds(5000)) {
  OpenAICompatConfig cfg;
  cfg.Endpoint = endpoint;
  cfg.Model = "test-model";
  cfg.APIKey = key;
  cfg.Timeout = timeout;
  return NewOpenAICompatResolver(cfg);
}

// Every message of an error's chain, joined, so a test can look through all
// of them at once.
std::string chainText(const Error& e) {
  std::string out;
  for (const Error* x = &e; x != nullptr; x = x->Cause()) out += x->Message() + "\n";
  return out;
}

// The system prompt, typed again line by line from the text it must be.
const std::vector<std::string> kPromptLines = {
    "You are quarn's surgical Solidity-to-Gno compiler assistant.",
    "Translate ONLY the provided Solidity/Yul snippet into valid Gno statements (strictly Go 1.17 "
    "specification + Gno v1.8 stdlib).",
    "",
    "STRICT RULES:",
    "1. Output ONLY raw Gno statements that fit inside the enclosing function body. Do NOT output "
    "package declarations, imports, function signatures, explanations, or markdown fences.",
    "2. Strictly Go 1.17: NEVER use generics, type parameters, min/max/clear builtins, goroutines "
    "(go), or channels (chan).",
    "3. Available Gno v1.8 APIs:",
    "   - Caller inside crossing func (cur realm): cur.Previous().Address()",
    "   - Current realm address inside crossing func: cur.Address()",
    R"(   - Attached native coins in tx: unsafe.OriginSend().AmountOf("ugnot") (returns int64))",
    "   - Send native coins from realm/origin:",
    "     b := banker.NewBanker(banker.BankerTypeOriginSend, cur)",
    R"(     b.SendCoins(cur.Previous().Address(), recipient, chain.NewCoins(chain.NewCoin("ugnot", amount))))",
    R"(   - Readonly balance: banker.NewReadonlyBanker().GetCoin(addr, "ugnot"))",
    R"(   - Emit event: chain.Emit("Name", "k", "v"))",
    "4. Available embedded solrt helpers (in same package, no prefix needed):",
    "   - Require(cond bool, msg string), Revert(msg string), Assert(cond bool)",
    "   - U256, U256Zero(), U256FromU64(uint64), U256FromString(string), MulDiv(x, y, denom U256)",
    "   - U256 methods: Add, Sub, Mul, Div, Mod, Eq, Neq, Lt, Lte, Gt, Gte, Uint64, String, IsZero",
    "   - GRC20Amount(v U256) int64 (panics when v does not fit)",
    "   - OrderedMap, KeyJoin(parts ...string)",
};

TEST(OpenAICompat, StripCodeFences) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"x := 1", "x := 1"},
      {"  \n x := 1 \n\t", "x := 1"},
      {"```go\nx := 1\ny := 2\n```", "x := 1\ny := 2"},
      {"\n```gno\nx := 1\n```\n", "x := 1"},
      {"```\nx := 1\n```", "x := 1"},
      // The last fence closes; one inside the code stays.
      {"```go\ns := \"```\"\n```", "s := \"```\""},
      // No newline: nothing is dropped from the front, the text is cut at the last fence.
      {"```x := 1```", "```x := 1"},
      // An opening fence that is never closed: only its line goes.
      {"```go\nx := 1", "x := 1"},
      {"x := 1\n```", "x := 1\n```"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripCodeFences(c.in), c.out) << c.in;
  }
}

TEST(OpenAICompat, UserPrompt) {
  ir::Hole hole = testHole();
  HoleRequest full;
  full.Hole = &hole;
  full.ContractName = "Vault";
  full.FunctionSignature = "func Deposit(cur realm, amount uint64)";
  full.StateVarsSummary = "- Total *U256\n- Owner address";
  full.IsCrossing = true;
  full.AllowedImports = {"chain"};
  full.PreviousError = "main.gno:3: undefined: x";
  EXPECT_EQ(buildUserPrompt(full),
            "Contract: Vault\n"
            "Enclosing Gno function: func Deposit(cur realm, amount uint64)\n"
            "State variables in scope:\n- Total *U256\n- Owner address\n"
            "Diagnostic reason: UNSUPPORTED_YUL (hole_id=0123456789ab)\n"
            "Original Solidity snippet to replace:\n"
            "```solidity\nassembly { sstore(0, 1) }\n```\n"
            "\nPREVIOUS ATTEMPT FAILED `gno test` WITH ERROR:\nmain.gno:3: undefined: x\n"
            "Fix the code so it compiles cleanly in Gno v1.8 (Go 1.17).\n"
            "\nReturn ONLY the replacement Gno statements:");

  HoleRequest bare;
  bare.ContractName = "";
  EXPECT_EQ(buildUserPrompt(bare), "Contract: \n\nReturn ONLY the replacement Gno statements:");
}

TEST(OpenAICompat, Defaults) {
  auto r = NewOpenAICompatResolver(OpenAICompatConfig{});
  EXPECT_EQ(r->Config().Endpoint, "http://localhost:11434/v1");
  EXPECT_EQ(r->Config().Model, "qwen2.5-coder:7b");
  EXPECT_EQ(r->Config().Timeout, milliseconds(60000));
  EXPECT_EQ(r->Config().Temperature, 0);
  ASSERT_NE(r->Config().HTTPClient, nullptr);
  EXPECT_EQ(r->Config().HTTPClient->Timeout(), milliseconds(60000));

  OpenAICompatConfig set;
  set.Timeout = milliseconds(1500);
  set.Temperature = 0.25;
  auto s = NewOpenAICompatResolver(set);
  EXPECT_EQ(s->Config().HTTPClient->Timeout(), milliseconds(1500));
  EXPECT_EQ(s->Config().Temperature, 0.25);
  auto own = std::make_shared<HttpClient>(milliseconds(7));
  set.HTTPClient = own;
  EXPECT_EQ(NewOpenAICompatResolver(set)->Config().HTTPClient, own);
}

// A good reply, and the exact request that produced it: method, path,
// headers, and the body's bytes (keys in order, the system prompt verbatim).
TEST(OpenAICompat, GoodReplyAndExactRequest) {
  LoopbackServer server(reply(200, choiceBody("  x := uint64(1)\n  _ = x  \n")));
  Fixture f;
  OpenAICompatConfig cfg;
  cfg.Endpoint = server.base() + "/v1";
  cfg.Model = "test-model";
  cfg.Temperature = 0.2;
  cfg.Timeout = milliseconds(5000);
  Resolved r = NewOpenAICompatResolver(cfg)->Resolve(support::Context::Background(), f.request());
  ASSERT_TRUE(r.ok()) << r.Err->Message();
  EXPECT_EQ(r.Resolution.GnoCode, "x := uint64(1)\n  _ = x");
  EXPECT_EQ(r.Resolution.Model, "served-model");
  EXPECT_EQ(r.Resolution.Source, "ai");
  EXPECT_FALSE(r.Resolution.Cached);

  std::vector<SeenRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/v1/chat/completions");
  EXPECT_EQ(seen[0].headers["content-type"], "application/json");
  EXPECT_EQ(seen[0].headers.count("authorization"), 0u);
  EXPECT_EQ(seen[0].headers.count("expect"), 0u);

  std::string prompt;
  for (size_t i = 0; i < kPromptLines.size(); ++i) prompt += (i ? "\n" : "") + kPromptLines[i];
  ASSERT_EQ(kPromptLines.size(), 21u);
  EXPECT_EQ(std::string(systemPrompt), prompt);
  std::string want =
      R"({"model":"test-model","temperature":0.2,"messages":[{"role":"system","content":)";
  support::AppendJSONString(want, prompt);
  want += R"(},{"role":"user","content":)";
  support::AppendJSONString(want, buildUserPrompt(f.request()));
  want += "}]}";
  EXPECT_EQ(seen[0].body, want);
}

TEST(OpenAICompat, FencedReplyAndModelFallback) {
  // No "model" in the reply: the configured model names the answer.
  LoopbackServer server(reply(
      200,
      R"({"choices":[{"message":{"role":"assistant","content":"```go\nRequire(ok, \"no\")\n```"}}]})"));
  Fixture f;
  Resolved r = resolverFor(server.base())->Resolve(support::Context::Background(), f.request());
  ASSERT_TRUE(r.ok()) << r.Err->Message();
  EXPECT_EQ(r.Resolution.GnoCode, "Require(ok, \"no\")");
  EXPECT_EQ(r.Resolution.Model, "test-model");
}

// Whatever the endpoint's form, the request goes to one /chat/completions.
TEST(OpenAICompat, EndpointForms) {
  LoopbackServer server(reply(200, choiceBody("x := 1")));
  Fixture f;
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"/v1", "/v1/chat/completions"},
      {"/v1/", "/v1/chat/completions"},
      {"/v1///", "/v1/chat/completions"},
      {"/v1/chat/completions", "/v1/chat/completions"},
      {"/v1/chat/completions/", "/v1/chat/completions"},
      {"", "/chat/completions"},
      // The chat path goes into the path, before the query; a fragment is
      // never sent.
      {"/v1?api-version=2024-06", "/v1/chat/completions?api-version=2024-06"},
      {"/v1/?key=sk-q-1234567890&x=1", "/v1/chat/completions?key=sk-q-1234567890&x=1"},
      {"/v1/chat/completions?k=v", "/v1/chat/completions?k=v"},
      {"?k=v", "/chat/completions?k=v"},
      {"/v1#frag", "/v1/chat/completions"},
  };
  for (const auto& [suffix, target] : forms) {
    Resolved r =
        resolverFor(server.base() + suffix)->Resolve(support::Context::Background(), f.request());
    EXPECT_TRUE(r.ok()) << suffix;
  }
  std::vector<SeenRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), forms.size());
  for (size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(seen[i].target, forms[i].second);
}

TEST(OpenAICompat, AuthorizationOnlyWithAKey) {
  LoopbackServer server(reply(200, choiceBody("x := 1")));
  Fixture f;
  ASSERT_TRUE(resolverFor(server.base(), "sk-local-123")
                  ->Resolve(support::Context::Background(), f.request())
                  .ok());
  ASSERT_TRUE(
      resolverFor(server.base(), "")->Resolve(support::Context::Background(), f.request()).ok());
  std::vector<SeenRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].headers["authorization"], "Bearer sk-local-123");
  EXPECT_EQ(seen[1].headers.count("authorization"), 0u);
}

// Replies that are not an answer: each gives its own message and an empty
// resolution.
TEST(OpenAICompat, FailedReplies) {
  const std::string big(3 << 20, 'a');
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {"500 with a JSON error body", 500, "\n {\"error\":{\"message\":\"boom\"}} \n",
       "AI endpoint returned HTTP 500: {\"error\":{\"message\":\"boom\"}}"},
      {"404 without a body", 404, "", "AI endpoint returned HTTP 404: "},
      {"a redirect is not followed", 302, "", "AI endpoint returned HTTP 302: "},
      {"model error", 200, R"({"error":{"message":"model 'x' not found"},"choices":[]})",
       "AI model returned error: model 'x' not found"},
      {"malformed body", 200, "not json", "parsing AI JSON: invalid character 'o' at offset 2"},
      {"body cut short", 200, R"({"choices":[)", "parsing AI JSON: unexpected end of JSON input"},
      {"wrong type", 200, R"({"model":5,"choices":[]})",
       "parsing AI JSON: json: cannot unmarshal number into Go struct field chatResponse.model "
       "of type string"},
      {"not an object", 200, "[]",
       "parsing AI JSON: json: cannot unmarshal array into Go value of type chatResponse"},
      {"no choices", 200, R"({"model":"m","choices":[]})", "AI response contained no choices"},
      {"null body", 200, "null", "AI response contained no choices"},
      {"empty content", 200, choiceBody(" \n\t "), "empty AI response for hole 0123456789ab"},
      {"only fences", 200, choiceBody("```go\n```"), "empty AI response for hole 0123456789ab"},
      // Over 2 MiB: the reading stops at the limit, so the JSON is cut.
      {"reply over 2 MiB", 200, choiceBody(big), "parsing AI JSON: unexpected end of JSON input"},
      {"deep nesting", 200, std::string(3 << 20, '['),
       "parsing AI JSON: unexpected end of JSON input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(reply(c.status, c.body));
    Fixture f;
    Resolved r = resolverFor(server.base())->Resolve(support::Context::Background(), f.request());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.Err->Message(), c.error);
    EXPECT_EQ(r.Resolution.GnoCode, "");
    EXPECT_EQ(r.Resolution.Source, "");
  }
}

// An error page over the limit: exactly the first 2 MiB of it are read.
TEST(OpenAICompat, ErrorBodyReadUpToTheLimit) {
  LoopbackServer server(reply(503, std::string(3 << 20, 'e')));
  Fixture f;
  Resolved r = resolverFor(server.base())->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  const std::string prefix = "AI endpoint returned HTTP 503: ";
  EXPECT_EQ(r.Err->Message(), prefix + std::string(2 << 20, 'e'));
}

TEST(OpenAICompat, InvalidUTF8IsReplacedNotRejected) {
  LoopbackServer server(
      reply(200, "{\"choices\":[{\"message\":{\"content\":\"s := \\\"a\xff\\\"\"}}]}"));
  Fixture f;
  Resolved r = resolverFor(server.base())->Resolve(support::Context::Background(), f.request());
  ASSERT_TRUE(r.ok()) << r.Err->Message();
  EXPECT_EQ(r.Resolution.GnoCode, "s := \"a\xEF\xBF\xBD\"");
}

// A key in the endpoint's query reaches the service but no message: a
// time-out shows the URL with its query redacted, and a service that echoes
// the request target or the query's value gets them scrubbed.
TEST(OpenAICompat, QueryOfTheEndpointNeverShown) {
  Fixture f;
  const std::string secret = "sk-query-5e4d3c2b";
  LoopbackServer quiet(silent);
  Resolved r = resolverFor(quiet.base() + "/v1?api-key=" + secret + "&v=1", "", milliseconds(200))
                   ->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message().rfind(
                "calling AI endpoint " + quiet.base() + "/v1/chat/completions?[REDACTED]: ", 0),
            0u)
      << r.Err->Message();
  EXPECT_EQ(chainText(*r.Err).find(secret), std::string::npos) << chainText(*r.Err);
  ASSERT_EQ(quiet.requests().size(), 1u);
  EXPECT_EQ(quiet.requests()[0].target, "/v1/chat/completions?api-key=" + secret + "&v=1");

  LoopbackServer echo([](int fd, const SeenRequest& req, const std::atomic<bool>&) {
    SendAll(fd, HttpResponse(403, "no access for " + req.target + " (sk-query-5e4d3c2b)"));
  });
  r = resolverFor(echo.base() + "/v1?api-key=" + secret)
          ->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message(),
            "AI endpoint returned HTTP 403: no access for /v1/chat/completions?[REDACTED] "
            "([REDACTED])");
}

// A server that never answers: the per-request limit ends the call, and so
// does a context deadline that comes first.
TEST(OpenAICompat, TimeLimits) {
  LoopbackServer server(silent);
  Fixture f;
  const std::string url = server.base() + "/v1/chat/completions";

  auto start = steady_clock::now();
  Resolved r = resolverFor(server.base() + "/v1", "", milliseconds(300))
                   ->Resolve(support::Context::Background(), f.request());
  auto took = steady_clock::now() - start;
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message().rfind("calling AI endpoint " + url + ": ", 0), 0u) << r.Err->Message();
  EXPECT_NE(r.Err->Message().find("timed out"), std::string::npos) << r.Err->Message();
  EXPECT_GE(took, milliseconds(250));
  EXPECT_LT(took, milliseconds(4000));

  support::Context ctx;
  ctx.Deadline = steady_clock::now() + milliseconds(200);
  start = steady_clock::now();
  r = resolverFor(server.base() + "/v1", "", milliseconds(5000))->Resolve(ctx, f.request());
  took = steady_clock::now() - start;
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message(), "calling AI endpoint " + url + ": context deadline exceeded");
  EXPECT_LT(took, milliseconds(4000));

  // A deadline already past: nothing is sent.
  const size_t before = server.requests().size();
  ctx.Deadline = steady_clock::now() - milliseconds(1);
  r = resolverFor(server.base() + "/v1")->Resolve(ctx, f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message(), "calling AI endpoint " + url + ": context deadline exceeded");
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(server.requests().size(), before);
}

// Headers arrive, the body never ends: a failure while reading, still bounded.
TEST(OpenAICompat, StalledBody) {
  LoopbackServer server([](int fd, const SeenRequest& req, const std::atomic<bool>& stop) {
    SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"choices\":");
    silent(fd, req, stop);
  });
  Fixture f;
  auto start = steady_clock::now();
  Resolved r = resolverFor(server.base(), "", milliseconds(300))
                   ->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message().rfind("reading AI response: ", 0), 0u) << r.Err->Message();
  EXPECT_LT(steady_clock::now() - start, milliseconds(4000));
}

TEST(OpenAICompat, NothingListening) {
  const int port = ClosedLoopbackPort();
  Fixture f;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  Resolved r = resolverFor(base, "", milliseconds(2000))
                   ->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message().rfind("calling AI endpoint " + base + "/chat/completions: ", 0), 0u)
      << r.Err->Message();
}

TEST(OpenAICompat, EndpointsThatCannotBeCalled) {
  Fixture f;
  struct Case {
    std::string endpoint;
    std::string error;
  };
  const Case cases[] = {
      {"localhost:11434/v1",
       "calling AI endpoint localhost:11434/v1/chat/completions: unsupported protocol scheme \"\""},
      {"file:///etc/passwd#",
       "calling AI endpoint file:///etc/passwd/chat/completions: unsupported protocol scheme "
       "\"file\""},
      {"http://", "creating AI HTTP request: parse \"http:/chat/completions\": "},
      {"http://[::1", "creating AI HTTP request: parse \"http://[::1/chat/completions\": "},
      // A query is never shown, even of an endpoint that cannot be read.
      {"http://[::1/v1?key=sk-unparsed-999",
       "creating AI HTTP request: parse \"http://[::1/v1/chat/completions?[REDACTED]\": "},
      {"ftp://h/v1?key=sk-unparsed-999",
       "calling AI endpoint ftp://h/v1/chat/completions?[REDACTED]: unsupported protocol scheme "
       "\"ftp\""},
  };
  for (const Case& c : cases) {
    Resolved r = resolverFor(c.endpoint)->Resolve(support::Context::Background(), f.request());
    ASSERT_FALSE(r.ok()) << c.endpoint;
    EXPECT_EQ(r.Err->Message().substr(0, c.error.size()), c.error);
    EXPECT_EQ(chainText(*r.Err).find("sk-unparsed"), std::string::npos) << chainText(*r.Err);
  }
}

TEST(OpenAICompat, LoopbackHosts) {
  for (const char* host :
       {"localhost", "LocalHost", "127.0.0.1", "127.255.0.9", "::1", "[::1]", "0:0:0:0:0:0:0:1"}) {
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  }
  for (const char* host : {"example.com", "10.0.0.1", "0.0.0.0", "128.0.0.1", "localhost.evil.com",
                           "127.0.0.1.nip.io", "::", "[::2]", "", "::ffff:8.8.8.8"}) {
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
  }
}

// The key is refused over plain HTTP to another machine, before any
// connection is made; the message names the flag to change and not the key.
TEST(OpenAICompat, NoKeyOverPlainHTTPToOtherHosts) {
  Fixture f;
  const std::string key = "sk-secret-9f8e7d";
  for (const char* endpoint : {"http://api.example.com/v1", "HTTP://Example.COM:8080/v1/",
                               "http://10.1.2.3:11434/v1", "http://[2001:db8::1]/v1"}) {
    SCOPED_TRACE(endpoint);
    auto start = steady_clock::now();
    Resolved r = resolverFor(endpoint, key)->Resolve(support::Context::Background(), f.request());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.Err->Message().rfind("refusing to send the API key over plain HTTP to ", 0), 0u);
    EXPECT_NE(r.Err->Message().find("--ai-endpoint"), std::string::npos);
    EXPECT_NE(r.Err->Message().find("https://"), std::string::npos);
    EXPECT_EQ(chainText(*r.Err).find(key), std::string::npos);
    EXPECT_LT(steady_clock::now() - start, milliseconds(500));
  }
  EXPECT_EQ(resolverFor("http://api.example.com/v1", key)
                ->Resolve(support::Context::Background(), f.request())
                .Err->Message(),
            "refusing to send the API key over plain HTTP to api.example.com (not a loopback "
            "host): give --ai-endpoint (or QUARN_AI_ENDPOINT) an https:// URL");
}

// A service that echoes the key back (in an error page, in its answer, in
// the model name), or an endpoint that holds it: the key shows nowhere.
TEST(OpenAICompat, KeyNeverShown) {
  const std::string key = "sk-9f8e/7d+6c";  // '/' and '+' so the encoded forms differ
  LoopbackServer echo([key](int fd, const SeenRequest& req, const std::atomic<bool>&) {
    std::string body = "bad key " + req.headers.at("authorization") + " for " + req.target + " (" +
                       std::string("sk-9f8e%2F7d%2B6c") + ")";
    SendAll(fd, HttpResponse(401, body));
  });
  Fixture f;
  Resolved r = resolverFor(echo.base() + "/" + key + "/v1", key)
                   ->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message(),
            "AI endpoint returned HTTP 401: bad key Bearer [REDACTED] for "
            "/[REDACTED]/v1/chat/completions ([REDACTED])");

  // The answer and the model name are written into generated files.
  std::string leaky = "{\"model\":\"m-" + key + "\",\"choices\":[{\"message\":{\"content\":";
  support::AppendJSONString(leaky, "k := \"" + key + "\"");
  leaky += "}}]}";
  LoopbackServer answer(reply(200, leaky));
  r = resolverFor(answer.base(), key)->Resolve(support::Context::Background(), f.request());
  ASSERT_TRUE(r.ok()) << r.Err->Message();
  EXPECT_EQ(r.Resolution.GnoCode, "k := \"[REDACTED]\"");
  EXPECT_EQ(r.Resolution.Model, "m-[REDACTED]");

  // A time-out names the URL, which holds the key and a password.
  LoopbackServer quiet(silent);
  const std::string endpoint = "http://user:pw@127.0.0.1:" + quiet.base().substr(17) + "/" + key;
  r = resolverFor(endpoint, key, milliseconds(200))
          ->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message().rfind("calling AI endpoint http://user:xxxxx@127.0.0.1:" +
                                       quiet.base().substr(17) + "/[REDACTED]/chat/completions: ",
                                   0),
            0u)
      << r.Err->Message();
  EXPECT_EQ(chainText(*r.Err).find(key), std::string::npos);
  EXPECT_EQ(chainText(*r.Err).find(":pw@"), std::string::npos);

  // A key that would break the header line is refused without being shown.
  const size_t before = answer.requests().size();
  r = resolverFor(answer.base(), "sk-abc\r\nX-Injected: 1")
          ->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message(),
            "creating AI HTTP request: the API key holds a control character and cannot be sent "
            "in an Authorization header");
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(answer.requests().size(), before);
}

TEST(OpenAICompat, TemperatureThatCannotBeWritten) {
  OpenAICompatConfig cfg;
  cfg.Endpoint = "http://127.0.0.1:9/v1";  // never reached
  cfg.Temperature = std::numeric_limits<double>::quiet_NaN();
  Fixture f;
  Resolved r = NewOpenAICompatResolver(cfg)->Resolve(support::Context::Background(), f.request());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message(), "marshaling AI request: json: unsupported value: NaN");
}

}  // namespace
}  // namespace quarn::resolve
