#include "support/keccak256.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn::support {
namespace {

// Digests of the EVM's keccak256, from golang.org/x/crypto/sha3's legacy
// Keccak-256 (the hash go-ethereum uses); inputs around the 136-byte rate
// take the one-block, exact-block and two-block paths of the padding.
TEST(Keccak256Test, KnownDigests) {
  struct Case {
    std::string input;
    std::string hex;
  };
  const Case cases[] = {
      {"", "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
      {"abc", "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45"},
      // An embedded NUL and a high byte are hashed as bytes.
      {std::string("a\0b\xff", 4),
       "60ce7ec56489a57650c1c2015fdce0fe10a06bb55e5fe7e09bea9c941ec8cf80"},
      // OpenZeppelin's AccessControl role constant.
      {"MINTER_ROLE", "9f2df0fed2c77648de5860a4cc508cd0818c85b8b8a1ab4ceeef8d981c8956a6"},
      // The ERC-20 transfer selector is the first four bytes: a9059cbb.
      {"transfer(address,uint256)",
       "a9059cbb2ab09eb219583f4a59a5d0623ade346d962bcd4e46b11da047c9049b"},
      {std::string(135, 'a'), "34367dc248bbd832f4e3e69dfaac2f92638bd0bbd18f2912ba4ef454919cf446"},
      {std::string(136, 'a'), "a6c4d403279fe3e0af03729caada8374b5ca54d8065329a3ebcaeb4b60aa386e"},
      {std::string(137, 'a'), "d869f639c7046b4929fc92a4d988a8b22c55fbadb802c0c66ebcd484f1915f39"},
      {std::string(1000, 'a'), "b6a4ac1f51884d71f30fa397a5e155de3099e11fc0edef5d08b646e621e19de9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keccak256Hex(c.input), c.hex) << "input of " << c.input.size() << " bytes";
  }
}

}  // namespace
}  // namespace quarn::support
