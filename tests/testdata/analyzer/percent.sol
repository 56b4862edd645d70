// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

contract TwoOfThree {
    function a() external pure returns (uint256) { return 1; }
    function b() external pure returns (uint256) { return 2; }
    function c() external { selfdestruct(payable(msg.sender)); }
}

contract Half {
    function a() external pure returns (uint256) { return 1; }
    function b(address t) external {
        (bool ok, ) = t.call("");
        if (!ok) selfdestruct(payable(msg.sender));
    }
}

contract OneOfThree {
    function a() external pure returns (uint256) { return 1; }
    function b(address t) external {
        (bool ok, ) = t.delegatecall("");
        if (!ok) selfdestruct(payable(msg.sender));
    }
    function c() external view returns (uint256 r) {
        assembly { r := sload(0) }
    }
}

contract WideState {
    mapping(address => int256) public credit;
    function a() external pure returns (uint256) { return 1; }
    function b() external pure returns (uint256) { return 2; }
}

contract AllClean {
    function a() external pure returns (uint256) { return 1; }
}

library NoFunctions {
    struct Pair { uint256 x; uint256 y; }
}
