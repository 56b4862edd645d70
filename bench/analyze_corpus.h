/*
 * Builds each corpus file as one Solidity source string and writes the strings out under
 * zero-padded names. Every file declares five units: the IERC20 interface, an abstract Owned base,
 * a Math library, a Receipt contract and a Vault that inherits Owned and uses Math. All files
 * share one shape, but the file index changes the type-name suffixes, one fee constant and which
 * optional members Vault gets, so different files give the analysis different work. The output is
 * deterministic: the same index always yields the same text.
 */
#pragma once

// Writes the analyze benchmark's corpus: files of realistic Solidity, four
// contracts each (an interface, an abstract owner base, a vault and a
// library), with the constructs the analysis looks for spread over them so
// that every rule gets work: signed state variables, payable functions,
// low-level calls, inline assembly, unchecked blocks, tx.origin, balance
// queries, IERC20-style casts, try/catch, contract creation and hard-coded
// addresses.

#include <filesystem>
#include <fstream>
#include <string>

namespace quarn::bench {

// The index enters the text in only three ways: as the suffix n on every name except IERC20, in
// the feeBps initializer, and through the modulo tests that switch Vault's optional members on or
// off.
inline std::string corpusFile(int i) {
  const std::string n = std::to_string(i);
  std::string s;
  s += "// SPDX-License-Identifier: MIT\n";
  s += "pragma solidity ^0.8.20;\n\n";
  s += "interface IERC20 {\n";
  s += "    event Transfer(address indexed from, address indexed to, uint256 value);\n";
  s += "    function transfer(address to, uint256 amount) external returns (bool);\n";
  s += "    function balanceOf(address who) external view returns (uint256);\n";
  s += "    function approve(address spender, uint256 amount) external returns (bool);\n";
  s += "    function transferFrom(address from, address to, uint256 amount) external returns "
       "(bool);\n";
  s += "}\n\n";

  // The abstract hook declared below is what makes Owned abstract; Vault supplies the body, and
  // deposit() calls it.
  s += "abstract contract Owned" + n + " {\n";
  s += "    address public owner;\n";
  s += "    bool public paused;\n";
  s += "    event OwnerChanged(address indexed previous, address indexed next);\n";
  s += "    error NotOwner(address caller);\n";
  s += "    modifier onlyOwner() {\n";
  s += "        if (msg.sender != owner) revert NotOwner(msg.sender);\n";
  s += "        _;\n";
  s += "    }\n";
  s += "    modifier whenNotPaused() {\n";
  s += "        require(!paused, \"paused\");\n";
  s += "        _;\n";
  s += "    }\n";
  s += "    constructor() {\n";
  s += "        owner = msg.sender;\n";
  s += "    }\n";
  s += "    function setOwner(address next) external onlyOwner {\n";
  s += "        require(next != address(0), \"zero owner\");\n";
  s += "        emit OwnerChanged(owner, next);\n";
  s += "        owner = next;\n";
  s += "    }\n";
  s += "    function setPaused(bool value) external onlyOwner {\n";
  s += "        paused = value;\n";
  s += "    }\n";
  s += "    function hook(address who, uint256 amount) internal virtual;\n";
  s += "}\n\n";

  // Vault binds these internal pure functions to uint256 with using-for, so quote() and
  // depositorsOf() call them as amount.mulDiv(...) and to.min(...).
  s += "library Math" + n + " {\n";
  s += "    function min(uint256 a, uint256 b) internal pure returns (uint256) {\n";
  s += "        return a < b ? a : b;\n";
  s += "    }\n";
  s += "    function mulDiv(uint256 x, uint256 y, uint256 d) internal pure returns (uint256) {\n";
  s += "        require(d != 0, \"division by zero\");\n";
  s += "        return x * y / d;\n";
  s += "    }\n";
  s += "    function sqrt(uint256 y) internal pure returns (uint256 z) {\n";
  s += "        if (y > 3) {\n";
  s += "            z = y;\n";
  s += "            uint256 x = y / 2 + 1;\n";
  s += "            while (x < z) {\n";
  s += "                z = x;\n";
  s += "                x = (y / x + x) / 2;\n";
  s += "            }\n";
  s += "        } else if (y != 0) {\n";
  s += "            z = 1;\n";
  s += "        }\n";
  s += "    }\n";
  s += "}\n\n";

  // Receipt is only instantiated by the optional receipt() function, so in files where i % 8 != 3
  // it is never created.
  s += "contract Receipt" + n + " {\n";
  s += "    address public immutable vault;\n";
  s += "    uint256 public immutable amount;\n";
  s += "    constructor(address vault_, uint256 amount_) {\n";
  s += "        vault = vault_;\n";
  s += "        amount = amount_;\n";
  s += "    }\n";
  s += "}\n\n";

  // onlyOwner and whenNotPaused come from Owned, and the owner they check is set in Owned's
  // constructor.
  s += "contract Vault" + n + " is Owned" + n + " {\n";
  s += "    using Math" + n + " for uint256;\n";
  s += "    struct Position {\n";
  s += "        uint256 amount;\n";
  s += "        uint64 since;\n";
  s += "        bool open;\n";
  s += "    }\n";
  s += "    enum State { Active, Frozen, Closed }\n";
  s += "    mapping(address => Position) public positions;\n";
  s += "    mapping(address => mapping(address => uint256)) public allowances;\n";
  s += "    address[] public depositors;\n";
  s += "    uint256 public totalDeposits;\n";
  // The fee is 10 + i % 40, so it stays between 10 and 49 and repeats every 40 files. For example,
  // file 12 gets 22 and file 45 gets 15.
  s += "    uint256 public feeBps = " + std::to_string(10 + i % 40) + ";\n";
  s += "    State public state;\n";
  // This signed state variable appears in every third file, starting at file 0. Over the 24 files
  // that analyze_bench writes by default, that is files 0, 3, ..., 21, eight in all.
  if (i % 3 == 0) s += "    int256 public drift;\n";
  // The hard-coded address appears in files 0, 5, 10, 15 and 20 of a 24-file corpus.
  if (i % 5 == 0) {
    s += "    address public constant TREASURY = 0x5B38Da6a701c568545dCfcB03FcB875f56beddC4;\n";
  }
  s += "    event Deposited(address indexed who, uint256 amount);\n";
  s += "    event Withdrawn(address indexed who, uint256 amount);\n";
  s += "    error Insufficient(uint256 have, uint256 want);\n\n";

  s += "    function deposit() external payable whenNotPaused {\n";
  s += "        Position storage p = positions[msg.sender];\n";
  s += "        if (!p.open) {\n";
  s += "            p.open = true;\n";
  s += "            p.since = uint64(block.timestamp);\n";
  s += "            depositors.push(msg.sender);\n";
  s += "        }\n";
  s += "        p.amount += msg.value;\n";
  s += "        totalDeposits += msg.value;\n";
  s += "        hook(msg.sender, msg.value);\n";
  s += "        emit Deposited(msg.sender, msg.value);\n";
  s += "    }\n\n";

  s += "    function withdraw(uint256 amount) external whenNotPaused {\n";
  s += "        Position storage p = positions[msg.sender];\n";
  s += "        if (p.amount < amount) revert Insufficient(p.amount, amount);\n";
  s += "        uint256 fee = quote(amount);\n";
  s += "        p.amount -= amount;\n";
  s += "        totalDeposits -= amount;\n";
  // The low-level call sends amount minus the fee computed by quote(), after the position and
  // total have already been reduced.
  s += "        (bool ok, ) = payable(msg.sender).call{value: amount - fee}(\"\");\n";
  s += "        require(ok, \"send failed\");\n";
  s += "        emit Withdrawn(msg.sender, amount);\n";
  s += "    }\n\n";

  s += "    function quote(uint256 amount) public view returns (uint256) {\n";
  // The unchecked block wraps a call into the library, so only arithmetic written inside quote()
  // itself is unchecked.
  s += "        unchecked {\n";
  s += "            return amount.mulDiv(feeBps, 10000);\n";
  s += "        }\n";
  s += "    }\n\n";

  s += "    function approveSpender(address spender, uint256 amount) external {\n";
  s += "        allowances[msg.sender][spender] = amount;\n";
  s += "    }\n\n";

  s += "    function sweep(address token) external onlyOwner returns (bool) {\n";
  s += "        uint256 held = IERC20(token).balanceOf(address(this));\n";
  s += "        return IERC20(token).transfer(owner, held);\n";
  s += "    }\n\n";

  s += "    function sum(uint256[] calldata xs) external pure returns (uint256 total) {\n";
  s += "        for (uint256 k = 0; k < xs.length; k++) {\n";
  s += "            total += xs[k];\n";
  s += "        }\n";
  s += "    }\n\n";

  s += "    function reserves() external view returns (uint256) {\n";
  s += "        return address(this).balance;\n";
  s += "    }\n\n";

  s += "    function isDirect() external view returns (bool) {\n";
  s += "        return tx.origin == msg.sender;\n";
  s += "    }\n\n";

  s += "    function count() external view returns (uint256) {\n";
  s += "        return depositors.length;\n";
  s += "    }\n\n";

  s += "    function depositorsOf(uint256 from, uint256 to) external view returns (address[] "
       "memory out) {\n";
  s += "        to = to.min(depositors.length);\n";
  s += "        out = new address[](to - from);\n";
  s += "        for (uint256 k = from; k < to; k++) {\n";
  s += "            out[k - from] = depositors[k];\n";
  s += "        }\n";
  s += "    }\n\n";

  // The five optional functions use moduli 4, 6, 7, 8 and 9 with residues 0, 1, 2, 3 and 4. Their
  // first appearances are therefore files 0, 1, 2, 3 and 4, so any corpus of at least five files
  // contains each one. Across 24 files they appear 6, 4, 4, 3 and 3 times. File 12, for example,
  // gets pack() and no other optional function.
  if (i % 4 == 0) {
    s += "    function pack(uint128 a, uint128 b) external pure returns (uint256 r) {\n";
    s += "        assembly {\n";
    s += "            r := or(shl(128, a), b)\n";
    s += "        }\n";
    s += "    }\n\n";
  }
  if (i % 6 == 1) {
    s += "    function skew(int256 delta) external onlyOwner returns (int256) {\n";
    s += "        int256 next = int256(totalDeposits) + delta;\n";
    s += "        return next;\n";
    s += "    }\n\n";
  }
  if (i % 7 == 2) {
    s += "    function safeSweep(address token) external onlyOwner returns (bool) {\n";
    s += "        try IERC20(token).transfer(owner, 1) returns (bool done) {\n";
    s += "            return done;\n";
    s += "        } catch {\n";
    s += "            return false;\n";
    s += "        }\n";
    s += "    }\n\n";
  }
  if (i % 8 == 3) {
    s += "    function receipt(uint256 amount) external returns (address) {\n";
    // The suffix n ties the created contract to the Receipt declared in this same file.
    s += "        return address(new Receipt" + n + "(address(this), amount));\n";
    s += "    }\n\n";
  }
  if (i % 9 == 4) {
    s += "    function forward(address target, bytes calldata data) external onlyOwner returns "
         "(bytes memory) {\n";
    s += "        (bool ok, bytes memory out) = target.delegatecall(data);\n";
    s += "        require(ok, \"delegatecall failed\");\n";
    s += "        return out;\n";
    s += "    }\n\n";
  }
  // This is the body for Owned's pure virtual hook; without it Vault would stay abstract. It only
  // changes state for deposits above 1 ether while the state is Active.
  s += "    function hook(address who, uint256 amount) internal override {\n";
  s += "        if (amount > 1 ether && state == State.Active) {\n";
  s += "            allowances[who][address(this)] += amount / 100;\n";
  s += "        }\n";
  s += "    }\n";
  s += "}\n";
  return s;
}

/// Writes `files` corpus files (five contracts each) into dir.
inline void writeCorpus(const std::filesystem::path& dir, int files) {
  // create_directories succeeds if dir already exists, and each std::ofstream truncates its
  // target. Rerunning into the same folder therefore replaces files of the same names, while files
  // with higher indices from a larger earlier run stay behind.
  std::filesystem::create_directories(dir);
  for (int i = 0; i < files; ++i) {
    char name[32];
    // %03d pads the index to three digits (vault_000.sol, vault_023.sol), so name order matches
    // index order up to 999. From 1000 on the name grows longer, still well within the 32-byte
    // buffer.
    std::snprintf(name, sizeof name, "vault_%03d.sol", i);
    std::ofstream(dir / name) << corpusFile(i);
  }
}

}  // namespace quarn::bench
