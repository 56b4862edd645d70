#include "frontend/solc.h"

namespace quarn::frontend {

// Stand-ins for common library files, served when an import cannot be found
// on disk. They declare just enough for contracts that use them to compile.
const std::map<std::string, std::string>& builtinShims() {
  // The function-local static is built once on first call, and its initialisation is thread-safe
  // under C++11; keys must equal the import string exactly, since lookups apply no normalisation.
  static const std::map<std::string, std::string> kShims = {
      {"@openzeppelin/contracts/utils/ReentrancyGuard.sol",
       R"(// SPDX-License-Identifier: MIT
pragma solidity >=0.8.0;

abstract contract ReentrancyGuard {
    uint256 private _status;

    modifier nonReentrant() {
        _;
    }
}
)"},
      {"@openzeppelin/contracts/security/ReentrancyGuard.sol",
       R"(// SPDX-License-Identifier: MIT
pragma solidity >=0.8.0;

import "@openzeppelin/contracts/utils/ReentrancyGuard.sol";
)"},
      {"@openzeppelin/contracts/token/ERC20/IERC20.sol",
       R"(// SPDX-License-Identifier: MIT
pragma solidity >=0.8.0;

interface IERC20 {
    event Transfer(address indexed from, address indexed to, uint256 value);
    event Approval(address indexed owner, address indexed spender, uint256 value);

    function totalSupply() external view returns (uint256);
    function balanceOf(address account) external view returns (uint256);
    function transfer(address to, uint256 value) external returns (bool);
    function allowance(address owner, address spender) external view returns (uint256);
    function approve(address spender, uint256 value) external returns (bool);
    function transferFrom(address from, address to, uint256 value) external returns (bool);
}
)"},
      {"@openzeppelin/contracts/token/ERC20/utils/SafeERC20.sol",
       R"(// SPDX-License-Identifier: MIT
pragma solidity >=0.8.0;

import "@openzeppelin/contracts/token/ERC20/IERC20.sol";

library SafeERC20 {
    function safeTransfer(IERC20 token, address to, uint256 value) internal {
        require(token.transfer(to, value), "SafeERC20: transfer failed");
    }

    function safeTransferFrom(IERC20 token, address from, address to, uint256 value) internal {
        require(token.transferFrom(from, to, value), "SafeERC20: transferFrom failed");
    }

    function forceApprove(IERC20 token, address spender, uint256 value) internal {
        require(token.approve(spender, value), "SafeERC20: approve failed");
    }
}
)"},
      {"@openzeppelin/contracts/access/Ownable.sol",
       R"(// SPDX-License-Identifier: MIT
pragma solidity >=0.8.0;

abstract contract Ownable {
    address private _owner;

    event OwnershipTransferred(address indexed previousOwner, address indexed newOwner);

    constructor(address initialOwner) {
        _owner = initialOwner;
    }

    modifier onlyOwner() {
        require(msg.sender == _owner, "Ownable: caller is not the owner");
        _;
    }

    function owner() public view virtual returns (address) {
        return _owner;
    }
}
)"},
      {"@openzeppelin/contracts/utils/Pausable.sol",
       R"(// SPDX-License-Identifier: MIT
pragma solidity >=0.8.0;

abstract contract Pausable {
    bool private _paused;

    modifier whenNotPaused() {
        require(!_paused, "Pausable: paused");
        _;
    }

    modifier whenPaused() {
        require(_paused, "Pausable: not paused");
        _;
    }

    function paused() public view virtual returns (bool) {
        return _paused;
    }
}
)"},
      {"@openzeppelin/contracts/security/Pausable.sol",
       R"(// SPDX-License-Identifier: MIT
pragma solidity >=0.8.0;

import "@openzeppelin/contracts/utils/Pausable.sol";
)"},
      {"@prb/math/contracts/PRBMath.sol",
       R"(// SPDX-License-Identifier: Unlicense
pragma solidity >=0.8.0;

library PRBMath {
    function mulDiv(uint256 x, uint256 y, uint256 denominator) internal pure returns (uint256 result) {
        require(denominator > 0, "PRBMath: division by zero");
        return (x * y) / denominator;
    }

    function mulDivFixedPoint(uint256 x, uint256 y) internal pure returns (uint256 result) {
        return mulDiv(x, y, 1e18);
    }
}
)"},
  };
  // The reference stays valid until program exit, so callers may hold iterators into the map.
  return kShims;
}

}  // namespace quarn::frontend
