/*
 * Checks that the runtime Gno sources under p/solrt/ are embedded unchanged and that nothing else
 * under that prefix is. One test compares each embedded text with its source file on disk; the
 * other collects the table's p/solrt/ entries, expects them to equal kRuntimeFiles in table order,
 * and expects tests, the module file and unprefixed names to be absent.
 */
#include "support/embedded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace quarn::support {
namespace {

// Kept sorted by name, because the second test compares it with the table's path order.
const std::vector<std::string> kRuntimeFiles = {"erc20.gno", "i256.gno",  "map.gno",
                                                "signed.gno", "solrt.gno", "u256.gno"};

TEST(EmbeddedTest, RuntimeFilesAreCarriedByteForByte) {
  for (const std::string& name : kRuntimeFiles) {
    SCOPED_TRACE(name);
    std::optional<std::string_view> embedded = ReadEmbedded("p/solrt/" + name);
    ASSERT_TRUE(embedded.has_value());
    std::string on_disk =
        quarn::testing::ReadFile(quarn::testing::SourceDir() + "/src/codegen/p/solrt/" + name);
    ASSERT_FALSE(on_disk.empty());
    EXPECT_EQ(embedded->size(), on_disk.size());
    EXPECT_TRUE(*embedded == on_disk) << "embedded text differs from the file on disk";
  }
}

TEST(EmbeddedTest, OnlyTheRuntimeSourcesAreEmbedded) {
  // Tests and the module file stay out of the executable; the table is
  // ordered by path.
  std::vector<std::string> runtime;
  for (const EmbeddedFile& f : EmbeddedFiles()) {
    // substr(8) drops the eight characters of "p/solrt/", so "p/solrt/u256.gno" becomes
    // "u256.gno".
    if (f.path.starts_with("p/solrt/")) runtime.emplace_back(f.path.substr(8));
  }
  EXPECT_EQ(runtime, kRuntimeFiles);
  EXPECT_FALSE(ReadEmbedded("p/solrt/u256_test.gno").has_value());
  EXPECT_FALSE(ReadEmbedded("p/solrt/gnomod.toml").has_value());
  EXPECT_FALSE(ReadEmbedded("u256.gno").has_value());
}

}  // namespace
}  // namespace quarn::support
