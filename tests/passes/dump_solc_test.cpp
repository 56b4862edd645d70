/*
 * Prints the lowered module of the fixture named by DUMP; skipped when unset.
 */
#include <cstdlib>
#include <iostream>
#include "fixtures.h"
namespace quarn::passes::testing {
TEST(Dump, Dump) {
  const char* f = getenv("DUMP");
  if (!f) GTEST_SKIP();
  auto m = Lowered(f);
  std::cout << ir::PrintModule(*m);
}
}
