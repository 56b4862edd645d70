// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Structs and their mapping helpers, enum constants, a compound assignment
// into a two-level mapping and a storage struct local read from a mapping.
contract Mapped {
    enum Color { Red, Green, Blue }

    // Only the innermost value of a nested mapping: helpers.
    struct Pos { uint64 x; uint64 y; }
    // Only the element of an array state variable: no helpers.
    struct Tag { uint8 id; }
    // Only the type of a plain state variable: helpers.
    struct Cfg { bool on; }

    mapping(address => mapping(uint256 => Pos)) private positions;
    mapping(address => mapping(address => uint256)) public allowance;
    Tag[] private tags;
    Cfg private cfg;
    Color public color = Color.Green;

    function approve(address spender, uint256 amount) public {
        allowance[msg.sender][spender] += amount;
    }

    function move(uint256 id, uint64 dx) public returns (Pos memory) {
        Pos storage p = positions[msg.sender][id];
        p.x += dx;
        return p;
    }

    function addTag(uint8 id) public {
        tags.push(Tag(id));
    }

    function paint(Color c) public {
        color = c;
        cfg.on = c == Color.Blue;
    }
}
