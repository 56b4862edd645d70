/*
 * Checks Sha256 and Sha256Hex against published digests, including an input of one million bytes.
 * Also checks that HexPrefix returns the hex of the first n digest bytes.
 */
#include "support/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn::support {
namespace {

// FIPS 180-2 example digests.
TEST(Sha256Test, KnownDigests) {
  struct Case {
    std::string input;
    std::string hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sha256Hex(c.input), c.hex) << "input of " << c.input.size() << " bytes";
  }
}

TEST(Sha256Test, BinaryInputAndPrefix) {
  // Embedded NUL and high bytes are hashed as bytes, not as a C string.
  const std::string input("a\0\xff", 3);
  auto digest = Sha256(input);
  // 32 bytes is the whole digest, so the prefix equals the full hex.
  EXPECT_EQ(HexPrefix(digest, 32), Sha256Hex(input));
  EXPECT_NE(Sha256Hex(input), Sha256Hex("a"));
  // Six bytes give twelve hex digits.
  EXPECT_EQ(HexPrefix(Sha256("abc"), 6), "ba7816bf8f01");
  EXPECT_EQ(HexPrefix(Sha256("abc"), 0), "");
  // A count past 32 is capped at the digest length, which is 64 hex digits.
  EXPECT_EQ(HexPrefix(Sha256("abc"), 99).size(), 64u);
}

}  // namespace
}  // namespace quarn::support
