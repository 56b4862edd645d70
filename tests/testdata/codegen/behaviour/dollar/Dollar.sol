// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Solidity identifiers may hold "$" (solady's `_$`, the `$` of ERC-7201
// storage pointers); Gno identifiers may not. Every kind of name carries one
// here, and several meet a plain name they could be confused with: the
// state variable `dollar` and the function `_$`, the parameter `$` and the
// parameter `dollar_`, the locals `$_` and `_dollar`.
contract Dollar {
    struct Slot$ {
        uint256 v$;
        uint256 v;
    }

    enum Mode$ { A$, B$ }

    error Bad$(uint256 got$);

    uint256 public total$;
    uint256 public dollar;
    mapping(address => Slot$) internal slots$;
    Mode$ public mode$;

    function _$() internal view returns (uint256) {
        return total$ + 1;
    }

    function set$(uint256 $, uint256 dollar_) public {
        Slot$ storage $$ = slots$[msg.sender];
        $$.v$ = $;
        $$.v = dollar_;
        uint256 $_ = $ * 10;
        uint256 _dollar = dollar_;
        total$ = $_ + _dollar;
        dollar = _$();
        mode$ = Mode$.B$;
        if ($ == 999) revert Bad$($);
    }

    function slot$(address who) public view returns (uint256 $, uint256 dollar_) {
        Slot$ memory s = slots$[who];
        $ = s.v$;
        dollar_ = s.v;
    }
}
