#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app.h"
#include "cli/flags.h"
#include "codegen/generator.h"
#include "passes/gno_names.h"
#include "resolve/hole_report.h"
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

  std::vector<std::string> argv = {"maketx",  "addpkg", "-pkgpath",       pkgpath,
                                   "-pkgdir", pkgdir,   "-chainid",       chain,
                                   "-remote", rpc,      "-broadcast=true"};
  for (auto [flag, value] :
       {std::pair<const char*, const std::string*>{"-max-deposit", max_deposit},
        {"-gas-fee", gas_fee},
        {"-gas-wanted", gas_wanted}}) {
    if (value->empty()) continue;
    argv.push_back(flag);
    argv.push_back(*value);
  }
  argv.push_back(*key);

  // The command line is meant to be pasted into a shell: every argument is
  // quoted where a shell would otherwise split, expand or drop it.
  std::string command = shellQuote(*gnokey, true);
  for (const std::string& a : argv) command += " " + shellQuote(a, false);

  io.out << "quarn deploy (" << *network << " / " << support::SafeText(chain) << ")\n";
  io.out << "  pkgpath : " << pkgpath << "\n";
  io.out << "  pkgdir  : " << support::SafeText(pkgdir) << "\n";
  io.out << "  gnoweb  : " << webAddress(preset->web, pkgpath) << "\n\n";
  io.out << "Command:\n  " << command << "\n";

  if (!*broadcast) {
    io.out << "\nDry run only. Pass --broadcast to execute with gnokey.\n";
    return Ok();
  }
  // gnokey asks for the key's password on the terminal and reports there:
  // it shares our standard streams, and what we printed goes out first.
  io.out.flush();
  std::fflush(stdout);
  support::Command cmd;
  cmd.argv = {*gnokey};
  cmd.argv.insert(cmd.argv.end(), argv.begin(), argv.end());
  cmd.inherit_stdio = true;
  return support::RunChecked(cmd, nullptr);
}

}  // namespace quarn::cli
