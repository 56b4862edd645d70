#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app.h"
#include "cli/flags.h"
#include "codegen/generator.h"
#include "passes/gno_names.h"
#include "resolve/hole_report.h"
#include "support/address.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "support/subprocess.h"

namespace quarn::cli {
namespace {

// Where a preset publishes: the chain id, gnokey's RPC endpoint and the web
// address under which a published package can be viewed.
struct NetworkPreset {
  const char* chain_id;
  const char* remote;
  const char* web;
};

// The networks deploy knows. The public hosts live here and nowhere else, so
// a renamed host is a one-line change.
struct NamedPreset {
  const char* name;
  NetworkPreset preset;
};
constexpr NetworkPreset kOnyx = {"onyx-1", "https://rpc.onyx.testnets.gno.land:443",
                                 "https://onyx.testnets.gno.land"};
constexpr NetworkPreset kMainnet = {"gnoland-1", "https://rpc.gno.land:443", "https://gno.land"};
constexpr NetworkPreset kLocal = {"dev", "127.0.0.1:26657", "http://127.0.0.1:8888"};
constexpr NamedPreset kPresets[] = {
    {"onyx", kOnyx}, {"testnet", kOnyx}, {"mainnet", kMainnet}, {"local", kLocal}, {"dev", kLocal},
};

const NetworkPreset* lookupPreset(const std::string& network) {
  std::string lower = network;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const NamedPreset& p : kPresets) {
    if (lower == p.name) return &p.preset;
  }
  return nullptr;
}

// gnomod.toml lines longer than this end the reading with an error.
constexpr size_t kMaxGnomodLine = 64 * 1024;

// The value of a "module = ..." line: trimmed, then stripped of every
// surrounding quote character. Empty when the line is not one.
std::string moduleValue(std::string_view raw) {
  std::string_view line = support::TrimSpace(raw);
  if (!support::HasPrefix(line, "module")) return "";
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return "";
  std::string_view value = support::TrimSpace(line.substr(eq + 1));
  while (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
  return std::string(value);
}

// readModuleFromGnomod: the module path of a package's gnomod.toml, from its
// first "module = <path>" line with a non-empty path. Reads line by line,
// stopping at the first such line; a line over 64 KiB is an error.
Result<std::string> readModuleFromGnomod(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error("open " + path + ": " + support::ErrnoText(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  std::string line;
  size_t line_no = 1;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error("read " + path + ": " + support::ErrnoText(errno));
    }
    if (n == 0) break;
    std::string_view chunk(buf, static_cast<size_t>(n));
    while (!chunk.empty()) {
      size_t nl = chunk.find('\n');
      std::string_view piece = chunk.substr(0, nl);
      if (line.size() + piece.size() > kMaxGnomodLine) {
        return Error("reading " + path + ": line " + std::to_string(line_no) +
                     " is longer than 64 KiB");
      }
      line.append(piece);
      if (nl == std::string_view::npos) break;
      chunk.remove_prefix(nl + 1);
      std::string module = moduleValue(line);
      if (!module.empty()) return module;
      line.clear();
      ++line_no;
    }
  }
  // The last line may lack its newline.
  std::string module = moduleValue(line);
  if (!module.empty()) return module;
  return Error("no module entry found in " + path);
}

// True for a byte that no POSIX shell treats specially in a word.
bool shellSafe(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_@%+=:,./-").find(static_cast<char>(c)) != std::string_view::npos;
}

// One argument as a shell reads it back unchanged. Ordinary words (paths,
// names, "-flag=value") stay as they are; anything else goes in single
// quotes, with a quote inside written '\''. A word with control characters
// uses the $'...' form (bash, zsh, ksh), so the printed line holds none of
// them raw. The command word is also quoted when it holds "=", which would
// otherwise make it a variable assignment.
std::string shellQuote(std::string_view arg, bool command_word) {
  if (arg.empty()) return "''";
  bool safe = true;
  bool control = false;
  for (unsigned char c : arg) {
    if (!shellSafe(c)) safe = false;
    if (c < 0x20 || c == 0x7f) control = true;
  }
  if (command_word && arg.find('=') != std::string_view::npos) safe = false;
  if (safe) return std::string(arg);
  if (!control) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out = "$'";
  for (unsigned char c : arg) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "\\'";
        break;
      default:
        // "!" too: an interactive bash expands history inside $'...'.
        if (c < 0x20 || c == 0x7f || c == '!') {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "'";
}

// The published package's page: the web address followed by the package path
// without its platform domain. A path outside that domain is shown whole,
// after a "/" when it does not begin with one.
std::string webAddress(const std::string& web, const std::string& pkgpath) {
  std::string_view rest = pkgpath;
  const std::string_view domain = codegen::kPlatformDomain;
  if (support::HasPrefix(rest, domain) &&
      (rest.size() == domain.size() || rest[domain.size()] == '/')) {
    rest.remove_prefix(domain.size());
  }
  std::string out = web;
  if (!rest.empty() && rest.front() != '/') out += '/';
  out += rest;
  return out;
}

// The TODO stubs of the package's own .gno files (not its tests), with the
// functions that reach them and whether its construction does.
Result<resolve::PackageHoles> holesIn(const std::string& pkgdir) {
  std::vector<std::pair<std::string, std::string>> files;
  Status walked = support::Walk(pkgdir, [&](const std::string& p, const support::WalkEntry& e,
                                            const Error* err) -> Status {
    if (err != nullptr) return *err;
    if (e.is_dir) return p == pkgdir ? Ok() : support::SkipDir();
    if (!support::HasSuffix(p, ".gno") || support::HasSuffix(p, "_test.gno")) return Ok();
    Result<std::string> text = support::ReadFile(p);
    if (!text.ok()) return text.error();
    files.emplace_back(support::BasePath(p), std::move(*text));
    return Ok();
  });
  if (!walked.ok()) {
    return Wrap("reading package " + support::SafeText(pkgdir) + ": ", walked.error());
  }
  return resolve::FindPackageHoles(pkgdir, files);
}

// One parameter of the package's exported Init, as its Gno declaration
// reads: the name and the Gno type.
struct InitParam {
  std::string name;
  std::string type;
};

// The parameters of `func Init(cur realm, ...)` in the package's sources
// (test files left out), without the realm; nothing when no file declares
// Init. Grouped names ("a, b string") take the type that follows them.
Result<std::optional<std::vector<InitParam>>> findInitParams(const std::string& pkgdir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(pkgdir, ec), end; !ec && it != end;
       it.increment(ec)) {
    files.push_back(it->path().filename().string());
  }
  // A folder that cannot be listed has no Init to show; publishing it is
  // gnokey's to refuse.
  if (ec) return std::optional<std::vector<InitParam>>();
  std::sort(files.begin(), files.end());
  for (const std::string& name : files) {
    if (!support::HasSuffix(name, ".gno") || support::HasSuffix(name, "_test.gno")) continue;
    Result<std::string> text = support::ReadFile(support::JoinPath(pkgdir, name));
    if (!text.ok()) return text.error();
    constexpr std::string_view kDecl = "\nfunc Init(";
    size_t at = ("\n" + *text).find(kDecl);
    if (at == std::string::npos) continue;
    size_t open = at + kDecl.size() - 1;  // in the text without the added newline
    size_t close = text->find(')', open);
    if (close == std::string::npos) continue;
    std::vector<InitParam> params;
    std::vector<std::string> untyped;
    for (const std::string& piece : support::Split(text->substr(open, close - open), ",")) {
      std::string_view p = support::TrimSpace(piece);
      if (p.empty()) continue;
      size_t space = p.find(' ');
      if (space == std::string_view::npos) {
        untyped.emplace_back(p);
        continue;
      }
      std::string type(support::TrimSpace(p.substr(space + 1)));
      for (const std::string& n : untyped) params.push_back({n, type});
      untyped.clear();
      params.push_back({std::string(p.substr(0, space)), type});
    }
    if (!params.empty() && params.front().type == "realm") params.erase(params.begin());
    return std::optional<std::vector<InitParam>>(std::move(params));
  }
  return std::optional<std::vector<InitParam>>();
}

// The key's password, read from our standard input up to the first line
// end. It is handed to gnokey on its standard input and shown nowhere.
Result<std::string> readPasswordLine() {
  std::string line;
  char c;
  for (;;) {
    ssize_t n = ::read(0, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      return Error("reading the password from standard input: " + support::ErrnoText(errno));
    }
    if (n == 0 || c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return Error("--password-stdin: standard input holds no password line");
  return line;
}

// Runs one gnokey step. With a password, gnokey reads it from its standard
// input (-insecure-password-stdin, put into argv by the caller) and its
// output is passed on once it ends; otherwise gnokey shares our streams and
// asks on the terminal.
Status runGnokey(const std::string& gnokey, const std::vector<std::string>& argv,
                 const std::optional<std::string>& password, Io io) {
  io.out.flush();
  std::fflush(stdout);
  support::Command cmd;
  cmd.argv = {gnokey};
  cmd.argv.insert(cmd.argv.end(), argv.begin(), argv.end());
  if (!password) {
    cmd.inherit_stdio = true;
    return support::RunChecked(cmd, nullptr);
  }
  cmd.stdin_data = *password + "\n";
  support::ProcessResult result;
  Status st = support::RunChecked(cmd, &result);
  // gnokey's prompt ("Enter password.") goes to its error stream first.
  io.err << result.err;
  io.err.flush();
  io.out << result.out;
  return st;
}

}  // namespace

Status runDeploy(const std::vector<std::string>& args, Io io) {
  FlagSet fs("deploy", io.err);
  fs.SetSynopsis("quarn deploy [options] <pkg-dir>");
  std::string* network = fs.String(
      "network", "onyx", "Target network preset: 'onyx' (testnet), 'mainnet', or 'local'");
  std::string* key = fs.String("key", "quarn-deployer", "Local gnokey key name or address");
  std::string* pkgpath_flag =
      fs.String("pkgpath", "", "Package/realm path (default: auto-read from gnomod.toml)");
  std::string* chainid = fs.String("chainid", "", "Override chain ID from --network preset");
  std::string* remote = fs.String("remote", "", "Override RPC endpoint from --network preset");
  std::string* max_deposit =
      fs.String("max-deposit", "20000000ugnot", "Maximum storage deposit for addpkg");
  std::string* gas_fee = fs.String("gas-fee", "1000000ugnot", "Gas fee for maketx addpkg");
  std::string* gas_wanted = fs.String("gas-wanted", "150000000", "Gas wanted for maketx addpkg");
  std::string* gnokey = fs.String("gnokey", "gnokey", "Path to gnokey binary");
  bool* broadcast =
      fs.Bool("broadcast", false,
              "Execute gnokey maketx addpkg interactively (default prints command only)");
  bool* allow_holes = fs.Bool("allow-holes", false,
                              "Deploy even when the package holds TODO holes (they panic when "
                              "reached)");
  bool* password_stdin =
      fs.Bool("password-stdin", false,
              "With --broadcast: read the key's password from the first line of standard input "
              "and hand it to gnokey on its standard input (never in arguments or output)");
  StringSliceFlag init_args;
  fs.Var(&init_args, "init-arg",
         "Argument of the realm's Init, in order (repeatable); with --broadcast, Init is "
         "called after the package is published");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  if (fs.Args().empty()) return Error("usage: quarn deploy [options] <pkg-dir>");
  const std::string pkgdir = fs.Args().front();

  // The package path is settled before the network is looked at.
  std::string pkgpath = *pkgpath_flag;
  if (pkgpath.empty()) {
    const std::string gnomod = support::JoinPath(pkgdir, "gnomod.toml");
    Result<std::string> module = readModuleFromGnomod(gnomod);
    if (!module.ok()) {
      return Wrap("could not read module from " + support::SafeText(gnomod) +
                      " (pass --pkgpath explicitly): ",
                  module.error());
    }
    pkgpath = *module;
  }
  // The path is published on chain and printed for a shell: only what gno
  // itself accepts goes on (no blanks, quotes, ";" or control characters).
  if (!passes::isGnoUserPkgPath(pkgpath)) {
    return Error("invalid package path " + support::Quote(pkgpath) +
                 ": gno expects <domain>/<letter>/<name>[/<name>...], e.g. "
                 "gno.land/r/yourname/token (lower-case letters and digits, single '-' or '_' "
                 "between them)");
  }

  const NetworkPreset* preset = lookupPreset(*network);
  if (preset == nullptr) {
    return Error("unknown --network " + support::Quote(*network) +
                 " (expected 'onyx', 'mainnet', or 'local')");
  }
  const std::string chain = chainid->empty() ? preset->chain_id : *chainid;
  const std::string rpc = remote->empty() ? preset->remote : *remote;

  // A TODO hole panics whenever it is reached: publishing one is a choice the
  // user makes knowingly.
  Result<resolve::PackageHoles> holes = holesIn(pkgdir);
  if (!holes.ok()) return holes.error();
  if (!holes->Sites.empty()) {
    std::vector<std::string> places;
    for (const resolve::HoleSite& h : holes->Sites) {
      places.push_back(support::SafeText(h.File) + ":" + std::to_string(h.Line));
    }
    std::string where = support::Join(places, ", ");
    std::string count = std::to_string(holes->Sites.size()) +
                        (holes->Sites.size() == 1 ? " TODO hole" : " TODO holes");
    // A construction that reaches a hole makes the published realm useless:
    // that is said first, in both the refusal and the warning.
    std::string construction = resolve::ConstructionProblem(*holes);
    if (!construction.empty()) construction = "; " + construction;
    if (!*allow_holes) {
      return Error("package " + support::SafeText(pkgdir) + " holds " + count +
                   " that panic when reached (" + where + ")" + construction +
                   ": resolve them, or pass --allow-holes to deploy it anyway");
    }
    io.err << "warning: package " << support::SafeText(pkgdir) << " holds " << count
           << " that panic when reached (" << where << ")" << construction << "\n";
  }

  // Both transactions (the package, then Init) end alike: the chain, the
  // node, the fee flags that were given, and the signing key.
  auto finish_tx = [&](std::vector<std::string>& v, const std::string* deposit) {
    for (const std::string& a : {std::string("-chainid"), chain, std::string("-remote"), rpc,
                                 std::string("-broadcast=true")}) {
      v.push_back(a);
    }
    for (auto [flag, value] : {std::pair<const char*, const std::string*>{"-max-deposit", deposit},
                               {"-gas-fee", gas_fee},
                               {"-gas-wanted", gas_wanted}}) {
      if (value == nullptr || value->empty()) continue;
      v.push_back(flag);
      v.push_back(*value);
    }
    v.push_back(*key);
  };
  // The command line is meant to be pasted into a shell: every argument is
  // quoted where a shell would otherwise split, expand or drop it.
  auto command_line = [&](const std::vector<std::string>& v) {
    std::string line = shellQuote(*gnokey, true);
    for (const std::string& a : v) line += " " + shellQuote(a, false);
    return line;
  };

  std::vector<std::string> argv = {"maketx", "addpkg", "-pkgpath", pkgpath, "-pkgdir", pkgdir};
  finish_tx(argv, max_deposit);
  const std::string command = command_line(argv);

  io.out << "quarn deploy (" << *network << " / " << support::SafeText(chain) << ")\n";
  io.out << "  pkgpath : " << pkgpath << "\n";
  io.out << "  pkgdir  : " << support::SafeText(pkgdir) << "\n";
  io.out << "  gnoweb  : " << webAddress(preset->web, pkgpath) << "\n\n";
  io.out << "Command:\n  " << command << "\n";

  // A realm whose constructor takes arguments is initialised by one call of
  // Init, by the deployer, once the package is on chain.
  Result<std::optional<std::vector<InitParam>>> init = findInitParams(pkgdir);
  if (!init.ok()) return init.error();
  std::vector<std::string> init_argv;
  if (*init) {
    const std::vector<InitParam>& params = **init;
    if (!init_args.values.empty() && init_args.values.size() != params.size()) {
      return Error("Init takes " + std::to_string(params.size()) +
                   " argument(s), --init-arg gave " + std::to_string(init_args.values.size()));
    }
    init_argv = {"maketx", "call", "-pkgpath", pkgpath, "-func", "Init"};
    for (size_t i = 0; i < params.size(); ++i) {
      init_argv.push_back("-args");
      if (init_args.values.empty()) {
        init_argv.push_back("<" + params[i].name + " " + params[i].type + ">");
        continue;
      }
      // An address may be given as the package path of a realm (another
      // converted contract, deployed first): the chain derives the realm's
      // address from its path, and so does quarn.
      std::string value = init_args.values[i];
      if (params[i].type == "address" && passes::isGnoUserPkgPath(value)) {
        std::string addr = support::PackageAddress(value);
        io.out << "  Init argument " << params[i].name << ": realm " << value << " is " << addr
               << "\n";
        value = std::move(addr);
      }
      init_argv.push_back(std::move(value));
    }
    finish_tx(init_argv, nullptr);  // a call pays no storage deposit
    io.out << "\nThen initialise (Init, once, signed by the same key):\n  "
           << command_line(init_argv) << "\n";
    if (init_args.values.empty() && !params.empty()) {
      io.out << "  (replace each <name type> with its value; integers wider than 64 bits are "
                "decimal text; or pass them with --init-arg)\n";
    }
  }

  if (!*broadcast) {
    io.out << "\nDry run only. Pass --broadcast to execute with gnokey.\n";
    return Ok();
  }
  std::optional<std::string> password;
  if (*password_stdin) {
    Result<std::string> line = readPasswordLine();
    if (!line.ok()) return line.error();
    password = std::move(*line);
    argv.insert(argv.begin() + 2, "-insecure-password-stdin=true");
    if (!init_argv.empty()) {
      init_argv.insert(init_argv.begin() + 2, "-insecure-password-stdin=true");
    }
  }
  // Without --password-stdin gnokey asks for the key's password on the
  // terminal and reports there: it shares our standard streams, and what we
  // printed goes out first.
  io.out << "\nPublishing " << pkgpath << " ...\n";
  QUARN_RETURN_IF_ERROR(runGnokey(*gnokey, argv, password, io));
  if (init_argv.empty()) return Ok();
  if (init_args.values.empty() && !(*init)->empty()) {
    io.out << "\nPublished. Initialise it with the Init command above.\n";
    return Ok();
  }
  io.out << "\nCalling Init ...\n";
  return runGnokey(*gnokey, init_argv, password, io);
}

}  // namespace quarn::cli
