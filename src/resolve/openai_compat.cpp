#include "resolve/openai_compat.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "support/go_json.h"
#include "support/gotext.h"

namespace quarn::resolve {

const char systemPrompt[] =
    "You are quarn's surgical Solidity-to-Gno compiler assistant.\n"
    "Translate ONLY the provided Solidity/Yul snippet into valid Gno statements (strictly Go 1.17 "
    "specification + Gno v1.8 stdlib).\n"
    "\n"
    "STRICT RULES:\n"
    "1. Output ONLY raw Gno statements that fit inside the enclosing function body. Do NOT output "
    "package declarations, imports, function signatures, explanations, or markdown fences.\n"
    "2. Strictly Go 1.17: NEVER use generics, type parameters, min/max/clear builtins, goroutines "
    "(go), or channels (chan).\n"
    "3. Available Gno v1.8 APIs:\n"
    "   - Caller inside crossing func (cur realm): cur.Previous().Address()\n"
    "   - Current realm address inside crossing func: cur.Address()\n"
    "   - Attached native coins in tx: unsafe.OriginSend().AmountOf(\"ugnot\") (returns int64)\n"
    "   - Send native coins from realm/origin:\n"
    "     b := banker.NewBanker(banker.BankerTypeOriginSend, cur)\n"
    "     b.SendCoins(cur.Previous().Address(), recipient, chain.NewCoins(chain.NewCoin(\"ugnot\", "
    "amount)))\n"
    "   - Readonly balance: banker.NewReadonlyBanker().GetCoin(addr, \"ugnot\")\n"
    "   - Emit event: chain.Emit(\"Name\", \"k\", \"v\")\n"
    "4. Available embedded solrt helpers (in same package, no prefix needed):\n"
    "   - Require(cond bool, msg string), Revert(msg string), Assert(cond bool)\n"
    "   - U256, U256Zero(), U256FromU64(uint64), U256FromString(string), MulDiv(x, y, denom U256)\n"
    "   - U256 methods: Add, Sub, Mul, Div, Mod, Eq, Neq, Lt, Lte, Gt, Gte, Uint64, String, "
    "IsZero\n"
    "   - GRC20Amount(v U256) int64 (panics when v does not fit)\n"
    "   - OrderedMap, KeyJoin(parts ...string)";

namespace {

constexpr std::string_view kChatPath = "/chat/completions";
constexpr std::string_view kRedacted = "[REDACTED]";

// libcurl's global set-up is not thread-safe and must happen once before any
// handle is made; quarn is single-threaded, the once-flag just makes it cheap.
void curlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlHandleCloser {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct CurlListFreer {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct CurlUrlCloser {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// The scheme of a URL ("" when it has none), lower-cased.
std::string urlScheme(std::string_view url) {
  size_t at = url.find("://");
  if (at == std::string_view::npos) return "";
  return support::ToLowerASCII(url.substr(0, at));
}

// The host of an absolute URL as libcurl reads it ("[::1]" for IPv6), or the
// parser's complaint.
Result<std::string> urlHost(const std::string& url) {
  std::unique_ptr<CURLU, CurlUrlCloser> u(curl_url());
  if (!u) return Error("out of memory");
  CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0);
  if (rc != CURLUE_OK) return Error(curl_url_strerror(rc));
  char* host = nullptr;
  rc = curl_url_get(u.get(), CURLUPART_HOST, &host, 0);
  if (rc != CURLUE_OK) return Error(curl_url_strerror(rc));
  std::string out(host);
  curl_free(host);
  return out;
}

// The URL a chat request goes to, and the form every message shows.
struct ChatURL {
  std::string request;  // the endpoint with the chat path added to its path
  std::string shown;    // the same with its query replaced by kRedacted
  std::string query;    // the query as written ("" when there is none)
};

// An endpoint may carry a key in its query ("...?api-key=..."); the query is
// never shown. This is the display of an endpoint libcurl cannot read: the
// path goes where the query began, and the query is replaced.
std::string shownUnparsed(std::string_view endpoint) {
  size_t q = endpoint.find('?');
  std::string base(endpoint.substr(0, q));
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!support::HasSuffix(base, kChatPath)) base += kChatPath;
  if (q != std::string_view::npos) {
    base += '?';
    base += kRedacted;
  }
  return base;
}

// One URL part as libcurl gives it; "" when the part is absent.
std::string urlPart(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || text == nullptr) return "";
  std::string out(text);
  curl_free(text);
  return out;
}

// Parses the endpoint with libcurl's URL API and puts the chat path at the
// end of its path (once; trailing "/" dropped first), before any query. The
// fragment is never sent and is dropped.
Result<ChatURL> chatURL(const std::string& endpoint) {
  std::unique_ptr<CURLU, CurlUrlCloser> u(curl_url());
  if (!u) return Error("out of memory");
  CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, endpoint.c_str(), 0);
  if (rc != CURLUE_OK) return Error(curl_url_strerror(rc));
  std::string path = urlPart(u.get(), CURLUPART_PATH);
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (!support::HasSuffix(path, kChatPath)) path += kChatPath;
  rc = curl_url_set(u.get(), CURLUPART_PATH, path.c_str(), 0);
  if (rc == CURLUE_OK) rc = curl_url_set(u.get(), CURLUPART_FRAGMENT, nullptr, 0);
  if (rc != CURLUE_OK) return Error(curl_url_strerror(rc));
  ChatURL out;
  out.request = urlPart(u.get(), CURLUPART_URL);
  out.query = urlPart(u.get(), CURLUPART_QUERY);
  // The shown form: no query, and a password as "xxxxx" (the way Go's HTTP
  // client shows URLs in its errors).
  std::unique_ptr<CURLU, CurlUrlCloser> shown(curl_url_dup(u.get()));
  if (!shown) return Error("out of memory");
  rc = curl_url_set(shown.get(), CURLUPART_QUERY, nullptr, 0);
  if (rc == CURLUE_OK && !urlPart(shown.get(), CURLUPART_PASSWORD).empty()) {
    rc = curl_url_set(shown.get(), CURLUPART_PASSWORD, "xxxxx", 0);
  }
  if (rc != CURLUE_OK) return Error(curl_url_strerror(rc));
  out.shown = urlPart(shown.get(), CURLUPART_URL);
  if (!out.query.empty()) {
    out.shown += '?';
    out.shown += kRedacted;
  }
  if (out.request.empty() || out.shown.empty()) return Error("out of memory");
  return out;
}

// The values of a query's "name=value" pairs that are long enough to be a
// secret (a short value such as "1" would blank unrelated text if scrubbed).
std::vector<std::string> querySecrets(const std::string& query) {
  std::vector<std::string> out;
  if (query.empty()) return out;
  out.push_back(query);
  for (const std::string& pair : support::Split(query, "&")) {
    size_t eq = pair.find('=');
    std::string value = eq == std::string::npos ? pair : pair.substr(eq + 1);
    if (value.size() >= 8) out.push_back(value);
  }
  return out;
}

// The URL as it may be shown: a password in its user part becomes "xxxxx",
// as Go's HTTP client shows URLs in its errors.
std::string displayURL(std::string_view url) {
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::string(url);
  size_t auth_begin = scheme_end + 3;
  size_t auth_end = url.find_first_of("/?#", auth_begin);
  if (auth_end == std::string_view::npos) auth_end = url.size();
  std::string_view authority = url.substr(auth_begin, auth_end - auth_begin);
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, auth_begin + colon + 1));
  out += "xxxxx";
  out += url.substr(auth_begin + at);
  return out;
}

// Percent-encoding of everything but the unreserved characters, the form a
// key takes when someone puts it in a URL.
std::string percentEncode(std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Removes every form of the API key that a URL, a service's echo or an error
// text may carry: as is, percent-encoded and JSON-escaped.
class KeyScrubber {
 public:
  explicit KeyScrubber(const std::vector<std::string>& secrets) {
    for (const std::string& key : secrets) {
      if (key.empty()) continue;
      std::string json;
      support::AppendJSONString(json, key);
      json = json.substr(1, json.size() - 2);
      for (const std::string& form : {key, percentEncode(key), json}) {
        if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
      }
    }
    // A longer form may contain a shorter one; replace the longest first.
    std::sort(forms_.begin(), forms_.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  }

  std::string Text(std::string text) const {
    for (const std::string& form : forms_) replaceAll(text, form, kRedacted);
    return text;
  }

  // The same error with the key removed from its message and from every
  // cause's message, so that no level of the chain can show it.
  Error Err(const Error& e) const {
    if (forms_.empty()) return e;
    if (e.Cause() == nullptr) return Error(Text(e.Message()), e.Kind());
    return WrapMessage(Text(e.Message()), Err(*e.Cause()));
  }

 private:
  std::vector<std::string> forms_;
};

// What a response's body is read for. Other keys are ignored.
struct chatMessage {
  std::string role;
  std::string content;
};
struct chatResponse {
  std::string model;
  std::vector<chatMessage> choices;
  std::string error_message;
};

const char* jsonKind(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "bool";
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::array:
      return "array";
    case nlohmann::json::value_t::object:
      return "object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "number";
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
      break;
  }
  return "value";
}

Error typeError(const nlohmann::json& v, const std::string& field, const char* go_type) {
  return Error(std::string("json: cannot unmarshal ") + jsonKind(v) +
               " into Go struct field chatResponse." + field + " of type " + go_type);
}

// An object's member as Go's encoding/json finds it: the exact key first,
// else one that differs only in ASCII case.
const nlohmann::json* member(const nlohmann::json& obj, std::string_view name) {
  auto it = obj.find(std::string(name));
  if (it != obj.end()) return &*it;
  for (auto m = obj.begin(); m != obj.end(); ++m) {
    if (support::EqualFoldASCII(m.key(), name)) return &m.value();
  }
  return nullptr;
}

// Reads a string field; null (or absence) leaves it empty.
Status readString(const nlohmann::json& obj, std::string_view name, const std::string& path,
                  std::string& out) {
  const nlohmann::json* v = member(obj, name);
  if (v == nullptr || v->is_null()) return Ok();
  if (!v->is_string()) return typeError(*v, path, "string");
  out = v->get<std::string>();
  return Ok();
}

// Decodes a parsed body into chatResponse with encoding/json's rules for a
// struct: unknown keys ignored, null leaves a field unset, a value of the
// wrong type fails.
Result<chatResponse> decodeChatResponse(const nlohmann::json& doc) {
  chatResponse out;
  if (doc.is_null()) return out;
  if (!doc.is_object()) {
    return Error(std::string("json: cannot unmarshal ") + jsonKind(doc) +
                 " into Go value of type chatResponse");
  }
  QUARN_RETURN_IF_ERROR(readString(doc, "model", "model", out.model));
  if (const nlohmann::json* choices = member(doc, "choices");
      choices != nullptr && !choices->is_null()) {
    if (!choices->is_array()) return typeError(*choices, "choices", "[]chatChoice");
    for (const nlohmann::json& choice : *choices) {
      chatMessage msg;
      if (!choice.is_null()) {
        if (!choice.is_object()) return typeError(choice, "choices", "chatChoice");
        const nlohmann::json* m = member(choice, "message");
        if (m != nullptr && !m->is_null()) {
          if (!m->is_object()) return typeError(*m, "choices.message", "chatMessage");
          QUARN_RETURN_IF_ERROR(readString(*m, "role", "choices.message.role", msg.role));
          QUARN_RETURN_IF_ERROR(readString(*m, "content", "choices.message.content", msg.content));
        }
      }
      out.choices.push_back(std::move(msg));
    }
  }
  if (const nlohmann::json* err = member(doc, "error"); err != nullptr && !err->is_null()) {
    if (!err->is_object()) return typeError(*err, "error", "chatError");
    QUARN_RETURN_IF_ERROR(readString(*err, "message", "error.message", out.error_message));
  }
  return out;
}

// Invalid UTF-8 bytes become U+FFFD, as encoding/json reads them, instead of
// failing the whole answer.
std::string validUTF8(std::string_view s) {
  std::string out;
  size_t i = 0;
  bool clean = true;
  while (i < s.size()) {
    auto [r, n] = support::DecodeRune(s, i);
    if (r == 0xFFFD && n == 1) {
      if (clean) out.assign(s.substr(0, i));
      clean = false;
      support::AppendRune(out, r);
    } else if (!clean) {
      out.append(s.substr(i, static_cast<size_t>(n)));
    }
    i += static_cast<size_t>(n);
  }
  return clean ? std::string(s) : out;
}

Result<chatResponse> parseChatResponse(const std::string& body) {
  const std::string text = validUTF8(body);
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // encoding/json's wording for a body that stops early (a reply cut at the
    // size limit ends up here); otherwise the offending byte and its offset.
    if (e.byte == 0 || e.byte > text.size()) return Error("unexpected end of JSON input");
    unsigned char c = static_cast<unsigned char>(text[e.byte - 1]);
    std::string shown = (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\')
                            ? "'" + std::string(1, static_cast<char>(c)) + "'"
                            : support::Quote(std::string(1, static_cast<char>(c)));
    return Error("invalid character " + shown + " at offset " + std::to_string(e.byte));
  } catch (const nlohmann::json::exception& e) {
    return Error(e.what());
  }
  return decodeChatResponse(doc);
}

Result<std::string> marshalRequest(const std::string& model, double temperature,
                                   const std::string& user) {
  // Compact, keys in this order, HTML-safe escapes: what json.Marshal writes.
  support::JSONWriter w("");
  w.BeginObject();
  w.Key("model").String(model);
  w.Key("temperature").Float(temperature);
  w.Key("messages").BeginArray();
  w.BeginObject().Key("role").String("system").Key("content").String(systemPrompt).EndObject();
  w.BeginObject().Key("role").String("user").Key("content").String(user).EndObject();
  w.EndArray();
  w.EndObject();
  Result<std::string> doc = w.Finish();
  if (!doc.ok()) return doc;
  std::string text = std::move(doc).value();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// A key goes into a header line; a control character in it would end the
// line and start another header, so such a key is refused (horizontal tab
// is the one control character a header value may hold).
bool validHeaderValue(std::string_view v) {
  for (unsigned char c : v) {
    if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

struct Transfer {
  std::string body;
  size_t max_body = 0;
  bool truncated = false;
  long status_seen = 0;
  bool headers_done = false;
};

size_t onBody(char* data, size_t size, size_t nmemb, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * nmemb;
  size_t room = t->max_body - t->body.size();
  if (n <= room) {
    t->body.append(data, n);
    return n;
  }
  // Keep what fits and stop the transfer: the rest is never read.
  t->body.append(data, room);
  t->truncated = true;
  return 0;
}

size_t onHeader(char* data, size_t size, size_t nmemb, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * nmemb;
  std::string_view line(data, n);
  if (support::HasPrefix(line, "HTTP/")) {
    size_t sp = line.find(' ');
    t->status_seen =
        sp == std::string_view::npos ? 0 : std::atol(std::string(line.substr(sp + 1, 3)).c_str());
  } else if (line == "\r\n" || line == "\n") {
    // The end of a header block; interim 1xx responses have their own.
    if (t->status_seen >= 200) t->headers_done = true;
  }
  return n;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (support::EqualFoldASCII(host, "localhost")) return true;
  std::string h(host);
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) {
    return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
  }
  return false;
}

Result<HttpReply> HttpClient::Post(const support::Context& ctx, const std::string& url,
                                   const std::vector<std::string>& headers, const std::string& body,
                                   size_t max_body) const {
  using std::chrono::milliseconds;
  milliseconds limit = timeout_;
  bool deadline_binds = false;
  if (ctx.Deadline) {
    auto left =
        std::chrono::duration_cast<milliseconds>(*ctx.Deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds(0)) return Error("context deadline exceeded");
    if (limit <= milliseconds(0) || left < limit) {
      limit = left;
      deadline_binds = true;
    }
  }

  curlGlobalInit();
  std::unique_ptr<CURL, CurlHandleCloser> h(curl_easy_init());
  if (!h) return Error("cannot start an HTTP request (libcurl)");
  std::unique_ptr<curl_slist, CurlListFreer> list;
  auto add_header = [&list](const std::string& line) {
    curl_slist* next = curl_slist_append(list.get(), line.c_str());
    if (next != nullptr) {
      list.release();
      list.reset(next);
    }
    return next != nullptr;
  };
  for (const std::string& line : headers) {
    if (!add_header(line)) return Error("out of memory");
  }
  // No "Expect: 100-continue" round trip before the body: servers that do not
  // answer it would cost a second per request.
  if (!add_header("Expect:")) return Error("out of memory");

  Transfer t;
  t.max_body = max_body;
  char errbuf[CURL_ERROR_SIZE] = {0};
  CURL* c = h.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  if (limit > milliseconds(0)) {
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  }
  // A request that stays on this machine never goes through a proxy taken
  // from the environment (which could carry it, key and all, elsewhere).
  if (Result<std::string> host = urlHost(url); host.ok() && IsLoopbackHost(*host)) {
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  }

  CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && t.truncated)) {
    std::string text = errbuf[0] != '\0' ? std::string(errbuf) : curl_easy_strerror(rc);
    if (rc == CURLE_OPERATION_TIMEDOUT && deadline_binds) text = "context deadline exceeded";
    return t.headers_done ? Error(text, kHttpReadErrorKind) : Error(text);
  }
  HttpReply reply;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
  reply.Body = std::move(t.body);
  reply.Truncated = t.truncated;
  return reply;
}

std::string buildUserPrompt(const HoleRequest& req) {
  std::string out = "Contract: " + req.ContractName + "\n";
  if (!req.FunctionSignature.empty()) {
    out += "Enclosing Gno function: " + req.FunctionSignature + "\n";
  }
  if (!req.StateVarsSummary.empty()) {
    out += "State variables in scope:\n" + req.StateVarsSummary + "\n";
  }
  if (req.Hole != nullptr) {
    out += "Diagnostic reason: " + req.Hole->Reason + " (hole_id=" + req.Hole->ID + ")\n";
    out += "Original Solidity snippet to replace:\n```solidity\n" + req.Hole->OriginalSolidity +
           "\n```\n";
  }
  if (!req.PreviousError.empty()) {
    out += "\nPREVIOUS ATTEMPT FAILED `gno test` WITH ERROR:\n" + req.PreviousError +
           "\nFix the code so it compiles cleanly in Gno v1.8 (Go 1.17).\n";
  }
  out += "\nReturn ONLY the replacement Gno statements:";
  return out;
}

std::string StripCodeFences(std::string_view reply) {
  std::string_view s = support::TrimSpace(reply);
  if (support::HasPrefix(s, "```")) {
    size_t nl = s.find('\n');
    if (nl != std::string_view::npos) s = s.substr(nl + 1);
    size_t last = s.rfind("```");
    if (last != std::string_view::npos) s = s.substr(0, last);
  }
  return std::string(support::TrimSpace(s));
}

Resolved OpenAICompatResolver::Resolve(const support::Context& ctx, HoleRequest req) {
  // The endpoint's query may hold a key too: it is scrubbed like the key.
  const std::string& endpoint = cfg_.Endpoint;
  Result<ChatURL> target = chatURL(endpoint);
  std::vector<std::string> secrets = {cfg_.APIKey};
  {
    size_t q = endpoint.find('?');
    if (q != std::string::npos) {
      std::string raw = endpoint.substr(q + 1);
      raw = raw.substr(0, raw.find('#'));
      for (std::string& v : querySecrets(raw)) secrets.push_back(std::move(v));
    }
  }
  const KeyScrubber scrub(secrets);
  auto fail = [&scrub](const Error& e) { return Resolved{HoleResolution{}, scrub.Err(e)}; };

  const std::string user = buildUserPrompt(req);
  Result<std::string> body = marshalRequest(cfg_.Model, cfg_.Temperature, user);
  if (!body.ok()) return fail(Wrap("marshaling AI request: ", body.error()));

  const std::string shown_url =
      target.ok() ? target->shown : displayURL(shownUnparsed(endpoint));
  const std::string calling = "calling AI endpoint " + shown_url + ": ";

  const std::string scheme = urlScheme(endpoint);
  if (scheme != "http" && scheme != "https") {
    return fail(Wrap(calling, Error("unsupported protocol scheme " + support::Quote(scheme))));
  }
  if (!target.ok()) {
    return fail(Wrap("creating AI HTTP request: ",
                     Wrap("parse " + support::Quote(shown_url) + ": ", target.error())));
  }
  const std::string& url = target->request;
  Result<std::string> host = urlHost(url);
  if (!host.ok()) {
    return fail(Wrap("creating AI HTTP request: ",
                     Wrap("parse " + support::Quote(shown_url) + ": ", host.error())));
  }
  std::vector<std::string> headers = {"Content-Type: application/json"};
  if (!cfg_.APIKey.empty()) {
    if (!validHeaderValue(cfg_.APIKey)) {
      return fail(Wrap("creating AI HTTP request: ",
                       Error("the API key holds a control character and cannot be sent in an "
                             "Authorization header")));
    }
    // Over plain HTTP anyone on the way reads the key; only a service on this
    // machine may be asked that way.
    if (scheme == "http" && !IsLoopbackHost(*host)) {
      return fail(Error("refusing to send the API key over plain HTTP to " + *host +
                        " (not a loopback host): give --ai-endpoint (or QUARN_AI_ENDPOINT) an "
                        "https:// URL"));
    }
    headers.push_back("Authorization: Bearer " + cfg_.APIKey);
  }

  const std::shared_ptr<const HttpClient> client =
      cfg_.HTTPClient ? cfg_.HTTPClient : std::make_shared<HttpClient>(cfg_.Timeout);
  Result<HttpReply> reply = client->Post(ctx, url, headers, *body, kMaxAIResponseBytes);
  if (!reply.ok()) {
    if (reply.error().Kind() == kHttpReadErrorKind) {
      return fail(Wrap("reading AI response: ", reply.error()));
    }
    return fail(Wrap(calling, reply.error()));
  }
  if (reply->Status < 200 || reply->Status > 299) {
    return fail(Error("AI endpoint returned HTTP " + std::to_string(reply->Status) + ": " +
                      std::string(support::TrimSpace(reply->Body))));
  }
  Result<chatResponse> parsed = parseChatResponse(reply->Body);
  if (!parsed.ok()) return fail(Wrap("parsing AI JSON: ", parsed.error()));
  if (!parsed->error_message.empty()) {
    return fail(Error("AI model returned error: " + parsed->error_message));
  }
  if (parsed->choices.empty()) return fail(Error("AI response contained no choices"));
  std::string code = StripCodeFences(parsed->choices.front().content);
  if (code.empty()) {
    return fail(Error("empty AI response for hole " + (req.Hole ? req.Hole->ID : std::string())));
  }

  // The answer is spliced into generated files and kept in the lockfile; a
  // service that echoes the key must not get it written there.
  HoleResolution res;
  res.GnoCode = scrub.Text(std::move(code));
  res.Model = scrub.Text(parsed->model.empty() ? cfg_.Model : parsed->model);
  res.Source = kSourceAI;
  res.Cached = false;
  return Resolved{std::move(res), std::nullopt};
}

std::unique_ptr<OpenAICompatResolver> NewOpenAICompatResolver(OpenAICompatConfig cfg) {
  if (cfg.Endpoint.empty()) cfg.Endpoint = kDefaultAIEndpoint;
  if (cfg.Model.empty()) cfg.Model = kDefaultAIModel;
  if (cfg.Timeout == std::chrono::milliseconds(0)) cfg.Timeout = kDefaultAITimeout;
  if (!cfg.HTTPClient) cfg.HTTPClient = std::make_shared<HttpClient>(cfg.Timeout);
  return std::unique_ptr<OpenAICompatResolver>(new OpenAICompatResolver(std::move(cfg)));
}

}  // namespace quarn::resolve
