// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import "@openzeppelin/contracts/access/Ownable.sol";

contract Token18 {
    uint8 public constant decimals = 18;
    uint256 public totalSupply;
    mapping(address => uint256) public balanceOf;
    mapping(address => mapping(address => uint256)) public allowance;

    function transfer(address to, uint256 v) public returns (bool) {
        balanceOf[msg.sender] -= v;
        balanceOf[to] += v;
        return true;
    }

    function approve(address s, uint256 v) public returns (bool) {
        allowance[msg.sender][s] = v;
        return true;
    }

    function transferFrom(address f, address t, uint256 v) public returns (bool) {
        allowance[f][msg.sender] -= v;
        balanceOf[f] -= v;
        balanceOf[t] += v;
        return true;
    }

    function mint(address to, uint256 v) public {
        totalSupply += v;
        balanceOf[to] += v;
    }

    function burn(uint256 v) public {
        totalSupply -= v;
        balanceOf[msg.sender] -= v;
    }
}

abstract contract TokenBase {
    uint256 public totalSupply;
    mapping(address => uint256) public balanceOf;

    function transfer(address, uint256) public virtual returns (bool) {
        return true;
    }

    function approve(address, uint256) public virtual returns (bool) {
        return true;
    }

    function transferFrom(address, address, uint256) public virtual returns (bool) {
        return true;
    }
}

contract Token24 is TokenBase {
    uint8 public decimals = 24;

    function Mint() public {}

    function _burn() internal {}
}

contract TokenHex is TokenBase {
    uint8 public decimals = 0x12;
}

contract TokenExpr is TokenBase {
    uint8 public decimals = 9 + 9;
}

contract TokenCtor is TokenBase {
    uint8 public decimals;

    constructor() {
        decimals = 8;
    }
}

contract TokenFn is TokenBase {
    function decimals() public pure returns (uint8) {
        return 8;
    }
}

contract TokenCreates is TokenBase {
    address internal helper = address(new Capped(1));
}

contract TokenAsm is TokenBase {
    function id() public view returns (uint256 r) {
        assembly {
            r := chainid()
        }
    }
}

contract Capped {
    uint256 internal cap;

    constructor(uint256 c) {
        cap = c;
    }
}

contract CappedMid is Capped {
    constructor() Capped(5) {}
}

// Capped's argument comes from CappedMid's constructor header: resolved.
contract TokenChained is TokenBase, CappedMid {}

contract CappedPass is Capped {
    constructor(uint256 c) Capped(c) {}
}

// CappedPass hands its parameter on to Capped, but the parameter's value is
// a call, which cannot be evaluated once for each base: the contract
// carries an unresolved-base hole.
contract TokenUnbound is TokenBase, CappedPass {
    uint256 private issued;

    constructor() CappedPass(next()) {}

    function next() internal returns (uint256) {
        issued += 1;
        return issued;
    }
}

interface IToken {
    function totalSupply() external view returns (uint256);

    function balanceOf(address) external view returns (uint256);

    function transfer(address, uint256) external returns (bool);

    function approve(address, uint256) external returns (bool);

    function transferFrom(address, address, uint256) external returns (bool);
}

contract OwnedByBase is Ownable {
    constructor() Ownable(msg.sender) {}
}

contract OwnedByName {
    address public owner;

    modifier onlyOwner() {
        require(msg.sender == owner);
        _;
    }
}

contract AdminOnly {
    address public owner;

    modifier onlyAdmin() {
        require(msg.sender == owner);
        _;
    }
}

// A mint guarded by something other than ownership (a minter checked against
// msg.sender, a modifier): the GRC-20 realm would drop the guard, so these
// tokens keep the ordinary translation. An unguarded mint stays idiomatic.
contract TokenMinterChecked is TokenBase {
    address minter;
    function mint(address to, uint256 v) public {
        require(msg.sender == minter, "minter");
        balanceOf[to] += v;
    }
}

contract TokenMinterModifier is TokenBase {
    bool open;
    modifier whenOpen() {
        require(open, "closed");
        _;
    }
    function mint(address to, uint256 v) public whenOpen {
        balanceOf[to] += v;
    }
}

contract TokenMintFree is TokenBase {
    function mint(address to, uint256 v) public {
        balanceOf[to] += v;
    }
}
