// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// super calls in positions other than a plain return or expression.
contract Base {
    uint256 internal n;

    function step() public virtual returns (uint256) {
        n += 1;
        return n;
    }

    function g() public virtual returns (uint256) {
        return 7;
    }

    function ok() public virtual returns (bool) {
        return true;
    }
}

contract Mid is Base {
    function g() public virtual override returns (uint256) {
        return 8;
    }
}

contract Top is Mid {
    receive() external payable {}

    fallback() external {}

    function step() public override returns (uint256) {
        for (uint256 i = 0; i < 3; i++) {
            super.step();
        }
        return n;
    }

    // super.g() inside f reaches g's next implementation up, Mid's.
    function f() public returns (uint256) {
        return super.g();
    }

    function ok() public override returns (bool) {
        return !super.ok();
    }
}

contract Guarded {
    address internal admin;

    modifier onlyAdmin() {
        require(msg.sender == admin);
        _;
    }

    function withdraw() public virtual onlyAdmin {
        admin = address(0);
    }
}

// The overridden implementation keeps its access check when reached
// through super.
contract Open is Guarded {
    function withdraw() public override {
        super.withdraw();
    }
}
