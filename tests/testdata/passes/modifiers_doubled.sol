// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Modifiers that run the function body twice. Inlined, each one doubles the
// body: 24 of them would write it 16 million times.
contract Doubled {
    uint256 public n;

    modifier twice0() {
        _;
        _;
    }
    modifier twice1() {
        _;
        _;
    }
    modifier twice2() {
        _;
        _;
    }
    modifier twice3() {
        _;
        _;
    }
    modifier twice4() {
        _;
        _;
    }
    modifier twice5() {
        _;
        _;
    }
    modifier twice6() {
        _;
        _;
    }
    modifier twice7() {
        _;
        _;
    }
    modifier twice8() {
        _;
        _;
    }
    modifier twice9() {
        _;
        _;
    }
    modifier twice10() {
        _;
        _;
    }
    modifier twice11() {
        _;
        _;
    }
    modifier twice12() {
        _;
        _;
    }
    modifier twice13() {
        _;
        _;
    }
    modifier twice14() {
        _;
        _;
    }
    modifier twice15() {
        _;
        _;
    }
    modifier twice16() {
        _;
        _;
    }
    modifier twice17() {
        _;
        _;
    }
    modifier twice18() {
        _;
        _;
    }
    modifier twice19() {
        _;
        _;
    }
    modifier twice20() {
        _;
        _;
    }
    modifier twice21() {
        _;
        _;
    }
    modifier twice22() {
        _;
        _;
    }
    modifier twice23() {
        _;
        _;
    }

    function few() public twice0 twice1 twice2 {
        n += 1;
    }

    function many() public twice0 twice1 twice2 twice3 twice4 twice5 twice6 twice7 twice8 twice9 twice10 twice11 twice12 twice13 twice14 twice15 twice16 twice17 twice18 twice19 twice20 twice21 twice22 twice23 {
        n += 1;
    }
}
