// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import "@openzeppelin/contracts/token/ERC20/utils/SafeERC20.sol";
import "@prb/math/contracts/PRBMath.sol";

contract Router {
    function route(address token, address to, uint256 amount) external {
        SafeERC20.safeTransfer(IERC20(token), to, PRBMath.mulDiv(amount, 99, 100));
    }
}
