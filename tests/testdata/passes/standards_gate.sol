// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// OpenZeppelin-shaped ERC-20 tokens for the idiomatic route: each either
// does exactly what the GRC-20 template does, or keeps the ordinary
// translation for a reason the pass names.

abstract contract ERC20 {
    mapping(address => uint256) private _balances;
    mapping(address => mapping(address => uint256)) private _allowances;
    uint256 private _totalSupply;

    error ERC20InsufficientBalance(address sender, uint256 balance, uint256 needed);
    error ERC20InsufficientAllowance(address spender, uint256 allowance, uint256 needed);

    function decimals() public view virtual returns (uint8) {
        return 18;
    }

    function totalSupply() public view virtual returns (uint256) {
        return _totalSupply;
    }

    function balanceOf(address account) public view virtual returns (uint256) {
        return _balances[account];
    }

    function allowance(address owner, address spender) public view virtual returns (uint256) {
        return _allowances[owner][spender];
    }

    function transfer(address to, uint256 value) public virtual returns (bool) {
        _update(msg.sender, to, value);
        return true;
    }

    function approve(address spender, uint256 value) public virtual returns (bool) {
        _allowances[msg.sender][spender] = value;
        return true;
    }

    function transferFrom(address from, address to, uint256 value) public virtual returns (bool) {
        _spendAllowance(from, msg.sender, value);
        _update(from, to, value);
        return true;
    }

    function _spendAllowance(address owner, address spender, uint256 value) internal virtual {
        uint256 current = _allowances[owner][spender];
        if (current < value) revert ERC20InsufficientAllowance(spender, current, value);
        _allowances[owner][spender] = current - value;
    }

    function _update(address from, address to, uint256 value) internal virtual {
        if (from == address(0)) {
            _totalSupply += value;
        } else {
            uint256 fromBalance = _balances[from];
            if (fromBalance < value) revert ERC20InsufficientBalance(from, fromBalance, value);
            _balances[from] = fromBalance - value;
        }
        if (to == address(0)) {
            _totalSupply -= value;
        } else {
            _balances[to] += value;
        }
    }

    function _mint(address account, uint256 value) internal {
        _update(address(0), account, value);
    }

    function _burn(address account, uint256 value) internal {
        _update(account, address(0), value);
    }
}

abstract contract Ownable {
    address private _owner;

    error OwnableUnauthorizedAccount(address account);

    constructor(address initialOwner) {
        _owner = initialOwner;
    }

    modifier onlyOwner() {
        if (msg.sender != _owner) revert OwnableUnauthorizedAccount(msg.sender);
        _;
    }

    function owner() public view virtual returns (address) {
        return _owner;
    }

    function renounceOwnership() public virtual onlyOwner {
        _owner = address(0);
    }

    function transferOwnership(address newOwner) public virtual onlyOwner {
        _owner = newOwner;
    }
}

abstract contract ERC20Capped is ERC20 {
    uint256 private immutable _cap;

    error ERC20ExceededCap(uint256 increasedSupply, uint256 cap);

    constructor(uint256 cap_) {
        _cap = cap_;
    }

    function cap() public view virtual returns (uint256) {
        return _cap;
    }

    function _update(address from, address to, uint256 value) internal virtual override {
        super._update(from, to, value);
        if (from == address(0)) {
            uint256 supply = totalSupply();
            if (supply > _cap) revert ERC20ExceededCap(supply, _cap);
        }
    }
}

abstract contract Pausable {
    bool private _paused;

    function paused() public view virtual returns (bool) {
        return _paused;
    }

    function _pause() internal virtual {
        _paused = true;
    }

    function _unpause() internal virtual {
        _paused = false;
    }
}

abstract contract ERC20Pausable is ERC20, Pausable {
    function _update(address from, address to, uint256 value) internal virtual override {
        require(!paused(), "paused");
        super._update(from, to, value);
    }
}

// Everything it offers, the template offers the same way: decimals() is 18.
contract Plain is ERC20 {
    function mint(address to, uint256 value) public {
        _mint(to, value);
    }
}

contract Capped is ERC20Capped {
    constructor() ERC20Capped(1000) {}

    function mint(address to, uint256 value) public {
        _mint(to, value);
    }
}

// Minted once, then never moved.
contract Locked is ERC20 {
    function mint(address to, uint256 value) public {
        _mint(to, value);
    }

    function _update(address from, address to, uint256 value) internal override {
        require(from == address(0) || to == address(0), "non-transferable");
        super._update(from, to, value);
    }
}

contract Paused is ERC20Pausable {
    function pause() public {
        _pause();
    }
}

// burnFrom and renounceOwnership have no counterpart in the template.
contract Burnable is ERC20, Ownable {
    constructor() Ownable(msg.sender) {}

    function burn(uint256 value) public {
        _burn(msg.sender, value);
    }

    function burnFrom(address account, uint256 value) public {
        _spendAllowance(account, msg.sender, value);
        _burn(account, value);
    }
}

// The owner is an argument of the constructor, which the template's Init
// has no place for.
contract OwnedBy is ERC20 {
    address public owner;

    modifier onlyOwner() {
        require(msg.sender == owner, "owner");
        _;
    }

    constructor(address initialOwner) {
        owner = initialOwner;
    }

    function transferOwnership(address newOwner) public onlyOwner {
        owner = newOwner;
    }
}

contract NoDecimals is ERC20 {
    function decimals() public pure override returns (uint8) {
        return 0;
    }
}

// A transfer that reads more than balances and allowances.
contract Frozen {
    uint256 public totalSupply;
    bool internal frozen;
    mapping(address => uint256) public balanceOf;
    mapping(address => mapping(address => uint256)) public allowance;

    function transfer(address to, uint256 v) public returns (bool) {
        require(!frozen, "frozen");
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
}
