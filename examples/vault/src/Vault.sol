// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

import {IERC20} from "@openzeppelin/contracts/token/ERC20/IERC20.sol";
import {ReentrancyGuard} from "@openzeppelin/contracts/utils/ReentrancyGuard.sol";
import {Owned} from "@vault/Owned.sol";
import {Ledger} from "@vault/Ledger.sol";

/// A savings vault for one ERC-20 token: anyone deposits and withdraws their
/// own balance, up to a per-account limit that the owner sets; the owner can
/// freeze an account.
contract Vault is Owned, Ledger, ReentrancyGuard {
    IERC20 public token;
    uint256 public limit = 1_000_000;

    event LimitChanged(uint256 oldLimit, uint256 newLimit);

    constructor(address token_) {
        token = IERC20(token_);
    }

    function deposit(uint256 amount) external nonReentrant notFrozen(msg.sender) {
        require(amount > 0, "Vault: zero amount");
        require(accounts[msg.sender].balance + amount <= limit, "Vault: over limit");
        _credit(msg.sender, amount);
        require(token.transferFrom(msg.sender, address(this), amount), "Vault: pull failed");
    }

    function withdraw(uint256 amount) external nonReentrant notFrozen(msg.sender) {
        _debit(msg.sender, amount);
        require(token.transfer(msg.sender, amount), "Vault: push failed");
    }

    function setLimit(uint256 newLimit) external onlyOwner {
        emit LimitChanged(limit, newLimit);
        limit = newLimit;
    }

    function freeze(address account, bool frozen) external onlyOwner {
        accounts[account].frozen = frozen;
        emit Frozen(account, frozen);
    }

    function balanceOf(address account) external view returns (uint256) {
        return accounts[account].balance;
    }

    function depositCount(address account) external view returns (uint64) {
        return accounts[account].deposits;
    }
}
