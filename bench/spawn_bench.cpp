// Cost of starting a child process from quarn (support::Run) as the parent's
// memory grows: a conversion holds the compiler's whole AST and every
// generated file while it starts gofmt, solcjs and gno. For each heap size
// the bench touches that much memory, then starts /bin/true N times and
// prints the mean wall time per start.
//
// Usage: spawn_bench [N]   (default 200 starts per heap size)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"
#include "support/subprocess.h"

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200;
  quarn::support::Command cmd;
  cmd.argv = {"/bin/true"};
  std::vector<std::vector<char>> held;
  size_t held_mb = 0;
  std::printf("%10s  %14s\n", "heap (MB)", "ms per start");
  for (size_t mb : {0, 64, 512, 2048}) {
    while (held_mb < mb) {
      held.emplace_back(size_t{1} << 20, 'x');  // written, so every page is mapped
      ++held_mb;
    }
    auto t = quarn::bench::Clock::now();
    for (int i = 0; i < n; ++i) {
      auto r = quarn::support::Run(cmd);
      if (!r.ok() || !r->Success()) {
        std::fprintf(stderr, "start failed: %s\n",
                     r.ok() ? r->StatusText().c_str() : r.error().Message().c_str());
        return 1;
      }
    }
    std::printf("%10zu  %14.3f\n", mb, quarn::bench::SecondsSince(t) * 1000.0 / n);
  }
  return 0;
}
