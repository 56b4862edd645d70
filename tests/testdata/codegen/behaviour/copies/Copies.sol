// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Values move between storage and memory as copies (also from one storage
// place to another); within memory and through storage pointers they are
// shared. Each function changes one side and reads the other.
contract Copies {
    struct Inner { uint256[] vals; uint256 k; }
    struct Outer { Inner inner; uint256[2] pair; uint256 n; }

    uint256[] xs;
    uint256[] ys;
    uint256[] left;
    uint256[] right;
    uint256[][] grid;
    Outer o;
    Outer o2;
    mapping(uint256 => Outer) byId;
    mapping(uint256 => uint256[]) lists;
    bytes data;

    constructor() {
        xs.push(1);
        xs.push(2);
        xs.push(3);
        o.inner.vals.push(10);
        o.inner.k = 20;
        o.pair[0] = 30;
        o.n = 40;
        data = hex"0102";
    }

    function memoryCopyOfStorage() public view returns (uint256, uint256) {
        uint256[] memory m = xs;
        m[0] = m[0] + 100;
        return (xs[0], m[0]);
    }

    function storeFromMemory() public returns (uint256, uint256) {
        uint256[] memory m = new uint256[](2);
        m[0] = 5;
        ys = m;
        m[0] = 8;
        m[1] = 9;
        return (ys[0], ys[1]);
    }

    function storageToStorage() public returns (uint256, uint256) {
        ys = xs;
        ys[0] = 42;
        ys.push(7);
        return (xs[0], xs.length);
    }

    function pointerAliases() public returns (uint256, uint256) {
        delete ys;
        uint256[] storage p = ys;
        p.push(11);
        p.push(12);
        p[0] = 77;
        return (ys[0], ys.length);
    }

    function memoryAliases() public pure returns (uint256, uint256) {
        uint256[] memory a = new uint256[](2);
        uint256[] memory b = a;
        b[0] = 5;
        a[1] = 6;
        return (a[0], b[1]);
    }

    function structToMemory() public view returns (uint256, uint256, uint256, uint256) {
        Outer memory m = o;
        m.inner.vals[0] = 99;
        m.inner.k = 1;
        m.pair[0] = 2;
        m.n = 3;
        return (o.inner.vals[0], o.inner.k, o.pair[0], o.n);
    }

    function structToStorage() public returns (uint256, uint256) {
        o2 = o;
        o2.inner.vals[0] = 11;
        o2.inner.vals.push(12);
        return (o.inner.vals[0], o.inner.vals.length);
    }

    function structPointer() public returns (uint256, uint256) {
        Outer storage p = o2;
        p.inner.k = o.inner.k + 1;
        p.pair[1] = 5;
        return (o2.inner.k, o2.pair[1]);
    }

    function structThroughMapping() public returns (uint256, uint256, uint256) {
        Outer memory m = o;
        byId[1] = m;
        m.inner.vals[0] = 55;
        m.n = 56;
        Outer memory back = byId[1];
        back.inner.vals[0] = 66;
        return (byId[1].inner.vals[0], byId[1].n, o.inner.vals[0]);
    }

    function arraysThroughMapping() public returns (uint256, uint256, uint256) {
        lists[1] = xs;
        lists[1][0] = 300;
        uint256[] memory l = lists[1];
        l[1] = 400;
        return (xs[0], lists[1][0], lists[1][1]);
    }

    function nestedPush() public returns (uint256, uint256, uint256) {
        grid.push(xs);
        uint256 last = grid.length - 1;
        grid[last][0] = 500;
        uint256[] memory row = grid[last];
        row[1] = 600;
        return (xs[0], grid[last][0], grid[last][1]);
    }

    function bumpMemory(uint256[] memory a) internal pure {
        a[0] += 1000;
    }

    function growStorage(uint256[] storage a, uint256 v) internal {
        a.push(v);
        a[0] += 1;
    }

    function setInner(Inner storage s, uint256 k) internal {
        s.k = k;
        s.vals.push(k);
    }

    function params() public returns (uint256, uint256, uint256, uint256, uint256) {
        delete ys;
        ys.push(0);
        bumpMemory(ys);
        uint256 afterMemory = ys[0];
        growStorage(ys, 9);
        setInner(o2.inner, 4);
        setInner(byId[2].inner, 6);
        return (afterMemory, ys.length, ys[0], o2.inner.k, byId[2].inner.k);
    }

    function viewOf() internal view returns (uint256[] memory) {
        return xs;
    }

    function returnedCopy() public view returns (uint256, uint256) {
        uint256[] memory r = viewOf();
        r[0] = 1000;
        return (xs[0], r[0]);
    }

    function bytesCopy() public view returns (bytes1, bytes1) {
        bytes memory b = data;
        b[0] = 0xff;
        return (data[0], b[0]);
    }

    function rebind(bool toRight) public returns (uint256, uint256) {
        delete left;
        delete right;
        left.push(0);
        right.push(0);
        uint256[] storage p = left;
        if (toRight) p = right;
        p[0] = 5;
        return (left[0], right[0]);
    }

    // Memory structs and fixed-size arrays are shared between names in
    // Solidity; where a write through one name would have to show through
    // the other, the function is a hole instead of a wrong answer.
    function structAliasWritten() public pure returns (uint256) {
        Inner memory a = Inner(new uint256[](1), 5);
        Inner memory b = a;
        b.k = 6;
        return a.k;
    }

    function fixedAliasWritten() public pure returns (uint256) {
        uint256[2] memory a;
        uint256[2] memory b = a;
        b[0] = 3;
        return a[0];
    }

    function setKOf(Inner memory s) internal pure {
        s.k = 9;
    }

    function kOf(Inner memory s) internal pure returns (uint256) {
        return s.k;
    }

    function calleeWrites() public pure returns (uint256) {
        Inner memory a = Inner(new uint256[](0), 1);
        setKOf(a);
        return a.k;
    }

    // Shared but never written: nothing can tell a copy from the original.
    function aliasRead() public pure returns (uint256) {
        Inner memory a = Inner(new uint256[](1), 5);
        Inner memory b = a;
        return b.k + a.k + kOf(a);
    }
}
