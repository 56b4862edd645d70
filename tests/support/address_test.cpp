#include "support/address.h"

#include <gtest/gtest.h>

namespace quarn::support {
namespace {

TEST(PackageAddressTest, AsTheChainDerivesIt) {
  // The first row is what gno v1.7.1 gives chain.PackageAddress for the path
  // (printed by a gno test); the others were computed with Python's hashlib
  // and the BIP-173 reference encoder.
  struct Case {
    const char* path;
    const char* want;
  };
  for (const Case& c : {
           Case{"gno.land/r/ravo-quarn001/token", "g154w9yqx30nuxw8rztv4yygm670m8n8ax6hkam7"},
           Case{"gno.land/r/nt/grc20reg/v0", "g1g5cvptq7ezn08m4hlduqcvjmvu8l5gafdqh59d"},
           Case{"gno.land/r/quarntest/xrealm/coin", "g15lxtzq5dnrv25jxl34qdssxvtxyym6typ6klxy"},
       }) {
    EXPECT_EQ(PackageAddress(c.path), c.want) << c.path;
  }
}

TEST(Bech32Test, ReferenceVectors) {
  // BIP-173's valid string "a12uel5l": prefix "a", no data.
  EXPECT_EQ(Bech32("a", ""), "a12uel5l");
}

}  // namespace
}  // namespace quarn::support
