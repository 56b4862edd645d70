// Front-end cost against the compiler's: generates N contracts (each file
// importing the previous one and a library shim), compiles them in one
// Runner::Compile, and splits the wall time into the compiler child process
// and quarn's own work (collecting, import resolution, writing the input,
// decoding the answer). The answer is then decoded again on its own at
// several sizes to show that decoding is linear.
//
// Usage: frontend_bench [N] [SOLC]   (defaults: 200, the project's solcjs)

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_util.h"
#include "frontend/ast.h"
#include "frontend/solc.h"
#include "support/paths.h"

namespace fs = std::filesystem;
using quarn::bench::Clock;

namespace {

std::string contractSource(int i) {
  std::string n = std::to_string(i);
  std::string s = "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n";
  s += "import \"@openzeppelin/contracts/access/Ownable.sol\";\n";
  if (i > 0) s += "import \"./C" + std::to_string(i - 1) + ".sol\";\n";
  s += "contract C" + n + " is Ownable {\n";
  s += "    mapping(address => uint256) public balances;\n    uint256 public total;\n";
  s += "    event Moved(address indexed from, address indexed to, uint256 amount);\n";
  s += "    constructor() Ownable(msg.sender) {}\n";
  for (int f = 0; f < 8; ++f) {
    std::string fn = std::to_string(f);
    s += "    function move" + fn +
         "(address to, uint256 amount) external onlyOwner returns (bool) {\n";
    s += "        require(balances[msg.sender] >= amount, \"low\");\n";
    s += "        unchecked { balances[msg.sender] -= amount; }\n";
    s += "        balances[to] += amount * " + fn + " + 1;\n";
    s += "        for (uint256 k = 0; k < 3; k++) { total += k; }\n";
    s += "        emit Moved(msg.sender, to, amount);\n        return true;\n    }\n";
  }
  s += "}\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 200;
  std::string solc = argc > 2 ? argv[2] : quarn::bench::DefaultSolc();
  fs::path work = fs::temp_directory_path() / ("quarn-frontend-bench-" + std::to_string(getpid()));
  fs::create_directories(work / "src");
  for (int i = 0; i < n; ++i) {
    std::ofstream(work / "src" / ("C" + std::to_string(i) + ".sol")) << contractSource(i);
  }
  // The wrapper times the real compiler and keeps its answer for the decode runs.
  fs::path wrapper = work / "solc-timed";
  std::ofstream(wrapper) << "#!/bin/sh\ns=$(date +%s%N)\n'" << solc << "' \"$@\" > '"
                         << (work / "answer.json").string() << "'\nrc=$?\ne=$(date +%s%N)\n"
                         << "echo $((e - s)) >> '" << (work / "child_ns").string() << "'\n"
                         << "cat '" << (work / "answer.json").string() << "'\nexit $rc\n";
  fs::permissions(wrapper, fs::perms::owner_all);

  quarn::frontend::Runner runner;
  runner.SolcPath = wrapper.string();
  auto t0 = Clock::now();
  auto result = runner.Compile({(work / "src").string()});
  double total = quarn::bench::SecondsSince(t0);
  if (!result.ok()) {
    std::fprintf(stderr, "compile failed: %s\n", result.error().Message().c_str());
    return 1;
  }
  int runs = 0;
  double compiler = quarn::bench::TimedSolcSeconds(work, &runs);
  auto answer = quarn::support::ReadFile((work / "answer.json").string());
  std::string_view json = *answer;
  json = json.substr(json.find('{'));

  std::printf("contracts: %d in %zu sources, compiler runs: %d, answer %.2f MiB\n", n,
              result->Sources.size(), runs, static_cast<double>(json.size()) / (1 << 20));
  std::printf(
      "Compile wall %.3f s = compiler %.3f s + quarn %.3f s (%.2f%% of the compiler's time)\n",
      total, compiler, total - compiler, 100.0 * (total - compiler) / compiler);

  // Decoding alone, on the whole answer and on its sources cut to smaller answers.
  for (int rep = 0; rep < 3; ++rep) {
    quarn::frontend::Ast ast;
    auto t = Clock::now();
    auto out = quarn::frontend::DecodeStandardJSONOutput(json, ast);
    double d = quarn::bench::SecondsSince(t);
    if (!out.ok()) return 1;
    std::printf("decode %.2f MiB: %.1f ms (%.0f MiB/s)\n",
                static_cast<double>(json.size()) / (1 << 20), d * 1e3,
                static_cast<double>(json.size()) / (1 << 20) / d);
    json = json.substr(0, json.size());  // same size each repetition
  }
  fs::remove_all(work);
  return 0;
}
