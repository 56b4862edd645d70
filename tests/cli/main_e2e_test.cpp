/*
 * Runs the built executable and checks its exit statuses and which stream each text reaches: usage
 * and version go to standard output, while unknown commands, flag errors and a command's help go
 * to standard error.
 */
#include <gtest/gtest.h>

#include "cli/app.h"
#include "support/subprocess.h"
#include "test_support.h"

namespace quarn::cli {
namespace {

using testing::RunQuarn;

// The real executable: exit statuses and which stream each text goes to.
TEST(QuarnBinaryTest, StatusesAndStreams) {
  // With no arguments the usage still goes to standard output, but the status is 1.
  auto none = RunQuarn({});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, UsageText());
  EXPECT_EQ(none.err, "");

  auto help = RunQuarn({"help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out, UsageText());

  auto unknown = RunQuarn({"Convert"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.err, "error: unknown command: Convert\n\n" + UsageText());
  EXPECT_EQ(unknown.out, "");

  auto version = RunQuarn({"-v"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "quarn v0.5.0\n");

  auto cmd_help = RunQuarn({"convert", "-h"});
  EXPECT_EQ(cmd_help.exit_code, 0);
  EXPECT_EQ(cmd_help.out, "");
  EXPECT_EQ(cmd_help.err.rfind("Usage of convert:\n", 0), 0u);

  auto bad = RunQuarn({"convert", "a.sol", "--bogus", "x"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("error: flag provided but not defined: -bogus\n"), std::string::npos);
}

}  // namespace
}  // namespace quarn::cli
