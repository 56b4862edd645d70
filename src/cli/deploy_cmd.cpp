#include "cli/app.h"
#include "cli/flags.h"

namespace quarn::cli {

Status runDeploy(const std::vector<std::string>& args, Io io) {
  FlagSet fs("deploy", io.err);
  fs.String("network", "onyx", "Target network preset: 'onyx' (testnet), 'mainnet', or 'local'");
  fs.String("key", "quarn-deployer", "Local gnokey key name or address");
  fs.String("pkgpath", "", "Package/realm path (default: auto-read from gnomod.toml)");
  fs.String("chainid", "", "Override chain ID from --network preset");
  fs.String("remote", "", "Override RPC endpoint from --network preset");
  fs.String("max-deposit", "20000000ugnot", "Maximum storage deposit for addpkg");
  fs.String("gas-fee", "1000000ugnot", "Gas fee for maketx addpkg");
  fs.String("gas-wanted", "150000000", "Gas wanted for maketx addpkg");
  fs.String("gnokey", "gnokey", "Path to gnokey binary");
  fs.Bool("broadcast", false,
          "Execute gnokey maketx addpkg interactively (default prints command only)");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  if (fs.Args().empty()) return Error("usage: quarn deploy [options] <pkg-dir>");
  return Error("not implemented yet");
}

}  // namespace quarn::cli
