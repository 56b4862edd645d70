package signed

import (
	"strings"
	"testing"
)

// Expected values were computed with Python's integers from Solidity's
// rules (two's complement, truncating division, the dividend's sign for %,
// floor for >>, wrapping modulo 2^width when unchecked).
const (
	minS   = "-57896044618658097711785492504343953926634992332820282019728792003956564819968"
	maxS   = "57896044618658097711785492504343953926634992332820282019728792003956564819967"
	min128 = "-170141183460469231731687303715884105728"
	max128 = "170141183460469231731687303715884105727"
)

func i(s string) I256 { return I256FromString(s) }

func u(s string) U256 { return U256FromString(s) }

// The panic f ends with ("" when it returns).
func panicText(f func()) (msg string) {
	defer func() {
		if r := recover(); r != nil {
			msg, _ = r.(string)
			if msg == "" {
				msg = "<non-string panic>"
			}
		}
	}()
	f()
	return ""
}

func TestSignedResults(t *testing.T) {
	for _, c := range []struct {
		name string
		got  func() string
		want string
	}{
		{"add", func() string { return Add(i("1"+strings.Repeat("0", 70)), i("-3"+strings.Repeat("0", 70))).String() }, "-2" + strings.Repeat("0", 70)},
		{"mul to min", func() string { return Mul(i("-340282366920938463463374607431768211456"), i("170141183460469231731687303715884105728")).String() }, minS},
		{"mul", func() string { return Mul(i("-7"), i("1"+strings.Repeat("0", 40))).String() }, "-7" + strings.Repeat("0", 40)},
		{"div -7/2", func() string { return Div(i("-7"), i("2")).String() }, "-3"},
		{"div 7/-2", func() string { return Div(i("7"), i("-2")).String() }, "-3"},
		{"div min/1", func() string { return Div(i(minS), i("1")).String() }, minS},
		{"div wide", func() string { return Div(i("-"+strings.Repeat("9", 60)), i("1"+strings.Repeat("0", 30))).String() }, "-" + strings.Repeat("9", 30)},
		{"mod -7%2", func() string { return Mod(i("-7"), i("2")).String() }, "-1"},
		{"mod 7%-2", func() string { return Mod(i("7"), i("-2")).String() }, "1"},
		{"mod min%-1", func() string { return Mod(i(minS), i("-1")).String() }, "0"},
		{"mod wide", func() string { return Mod(i("-1"+strings.Repeat("0", 55)+"12345"), i("1"+strings.Repeat("0", 30))).String() }, "-12345"},
		{"neg", func() string { return Neg(i(maxS)).String() }, "-" + maxS},
		{"pow (-3)**160", func() string { return Pow(i("-3"), u("160")).String() }, "21847450052839212624230656502990235142567050104912751880812823948662932355201"},
		{"pow (-3)**3", func() string { return Pow(i("-3"), u("3")).String() }, "-27"},
		{"pow (-2)**255", func() string { return Pow(i("-2"), u("255")).String() }, minS},
		{"pow (-1)**1", func() string { return Pow(i("-1"), u("1")).String() }, "-1"},
		{"sar -5>>1", func() string { return Sar(i("-5"), u("1")).String() }, "-3"},
		{"sar min>>255", func() string { return Sar(i(minS), u("255")).String() }, "-1"},
		{"sar -10**60>>100", func() string { return Sar(i("-1"+strings.Repeat("0", 60)), u("100")).String() }, "-788860905221011805411728565283"},
		{"sar 10**60>>100", func() string { return Sar(i("1"+strings.Repeat("0", 60)), u("100")).String() }, "788860905221011805411728565282"},
		{"sar -1>>2**64", func() string { return Sar(i("-1"), u("18446744073709551616")).String() }, "-1"},
		{"shl -3<<254", func() string { return Shl(i("-3"), u("254")).String() }, "28948022309329048855892746252171976963317496166410141009864396001978282409984"},
		{"shl 1<<255", func() string { return Shl(i("1"), u("255")).String() }, minS},
		{"shl -1<<256", func() string { return Shl(i("-1"), u("256")).String() }, "0"},
		{"bits small", func() string { return Bits(i("-6"), i("13")).String() }, "8"},
		{"bits wide", func() string { return Bits(i("1"+strings.Repeat("0", 50)), i("-1"+strings.Repeat("0", 40))).String() }, "99999999992980227171326686006576957838697846276095"},
		{"abs", func() string { return Abs(i("-42")).String() }, "42"},
		{"add128 edge", func() string { return Add128(i(min128), i("0")).String() }, min128},
		{"mul128 to min", func() string { return Mul128(i("-9223372036854775808"), i("18446744073709551616")).String() }, min128},
		{"shl128 3<<126", func() string { return Shl128(i("3"), 126).String() }, "-85070591730234615865843651857942052864"},
		{"shl128 5<<200", func() string { return Shl128(i("5"), 200).String() }, "0"},
		{"wrapAdd max+1", func() string { return WrapAdd(i(maxS), i("1")).String() }, minS},
		{"wrapAdd min+min", func() string { return WrapAdd(i(minS), i(minS)).String() }, "0"},
		{"wrapDiv min/-1", func() string { return WrapDiv(i(minS), i("-1")).String() }, minS},
		{"wrapNeg min", func() string { return WrapNeg(i(minS)).String() }, minS},
		{"wrapMul128", func() string { return WrapMul128(i("-18446744073709551617"), i("18446744073709551617")).String() }, "-36893488147419103233"},
		{"wrapMul128 2**130", func() string { return WrapMul128(i("1267650600228229401496703205376"), i("1073741824")).String() }, "0"},
		{"wrapSub96 down", func() string { return WrapSub96(i("-39614081257132168796771975168"), i("1")).String() }, "39614081257132168796771975167"},
		{"wrapSub96 up", func() string { return WrapSub96(i("19807040628566084398385987584"), i("-19807040628566084398385987584")).String() }, "-39614081257132168796771975168"},
		{"toUint -1", func() string { return ToUint(i("-1")).String() }, "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
		{"toUint min", func() string { return ToUint(i(minS)).String() }, "57896044618658097711785492504343953926634992332820282019728792003956564819968"},
		{"fromUint 2**255", func() string { return FromUint(u("57896044618658097711785492504343953926634992332820282019728792003956564819968")).String() }, minS},
		{"fromUint max-1", func() string { return FromUint(u("115792089237316195423570985008687907853269984665640564039457584007913129639934")).String() }, "-2"},
		{"narrow128 2**127", func() string { return Narrow128(i("170141183460469231731687303715884105728")).String() }, min128},
		{"narrow128 -2**127-1", func() string { return Narrow128(i("-170141183460469231731687303715884105729")).String() }, max128},
		{"narrow128 -10**40", func() string { return Narrow128(i("-1" + strings.Repeat("0", 40))).String() }, "-131811359292784559562136384478721867776"},
		{"narrow24 2**23", func() string { return FormatI64(int64(Narrow24(i("8388608")))) }, "-8388608"},
		{"narrow24 -10**30", func() string { return FormatI64(int64(Narrow24(i("-1" + strings.Repeat("0", 30))))) }, "0"},
		{"narrow24 max", func() string { return FormatI64(int64(Narrow24(i("8388607")))) }, "8388607"},
		{"narrow64 2**63", func() string { return FormatI64(Narrow64(i("9223372036854775808"))) }, "-9223372036854775808"},
		{"narrow64 -10**30", func() string { return FormatI64(Narrow64(i("-1" + strings.Repeat("0", 30)))) }, "-5076944270305263616"},
		{"fromU128 2**127", func() string { return FromU128(u("170141183460469231731687303715884105728")).String() }, min128},
		{"fromU128 max", func() string { return FromU128(u("340282366920938463463374607431768211455")).String() }, "-1"},
		{"toU128 -1", func() string { return ToU128(i("-1")).String() }, "340282366920938463463374607431768211455"},
		{"toU128 min", func() string { return ToU128(i(min128)).String() }, "170141183460469231731687303715884105728"},
		{"widen", func() string { return Widen(-128, 18446744073709551615, u("340282366920938463463374607431768211455")).String() }, "340282366920938461102191365996945604735"},
		{"mixed", func() string { return Mixed(i("-1"+strings.Repeat("0", 50)), -9223372036854775808).String() }, "9223372036854775808" + strings.Repeat("0", 50)},
		{"folded", func() string { return Folded().String() }, "-1000000000000000000000000000005"},
		{"BIG", func() string { return BIG().String() }, "-123456789012345678901234567890"},
	} {
		var got string
		if r := panicText(func() { got = c.got() }); r != "" {
			t.Errorf("%s: panic %q, want %s", c.name, r, c.want)
			continue
		}
		if got != c.want {
			t.Errorf("%s = %s, want %s", c.name, got, c.want)
		}
	}
	a, b, c, d := Limits()
	if a.String() != minS || b.String() != maxS || c.String() != min128 || d.String() != "2361183241434822606847" {
		t.Errorf("Limits() = %s, %s, %s, %s", a.String(), b.String(), c.String(), d.String())
	}
	if !Less(i(minS), i("-1")) || Less(i("1"), i("-1")) || Less(i("5"), i("5")) {
		t.Errorf("Less orders two's complement values wrongly")
	}
}

func TestSignedReverts(t *testing.T) {
	for _, c := range []struct {
		name string
		f    func()
		want string // a word the revert message holds
	}{
		{"add max+1", func() { Add(i(maxS), i("1")) }, "overflow"},
		{"sub min-1", func() { Sub(i(minS), i("1")) }, "overflow"},
		{"mul 2**128*2**127", func() { Mul(i("340282366920938463463374607431768211456"), i("170141183460469231731687303715884105728")) }, "overflow"},
		{"mul min*-1", func() { Mul(i(minS), i("-1")) }, "overflow"},
		{"div min/-1", func() { Div(i(minS), i("-1")) }, "overflow"},
		{"div by zero", func() { Div(i("1"), i("0")) }, "by zero"},
		{"mod by zero", func() { Mod(i("-1"), i("0")) }, "by zero"},
		{"wrapDiv by zero", func() { WrapDiv(i("1"), i("0")) }, "by zero"},
		{"neg min", func() { Neg(i(minS)) }, "overflow"},
		{"abs min", func() { Abs(i(minS)) }, "overflow"},
		{"pow 2**255", func() { Pow(i("2"), u("255")) }, "overflow"},
		{"pow (-3)**161", func() { Pow(i("-3"), u("161")) }, "overflow"},
		{"pow (-2)**256", func() { Pow(i("-2"), u("256")) }, "overflow"},
		{"add128 max+1", func() { Add128(i(max128), i("1")) }, "overflow"},
		{"mul128 2**64*2**63", func() { Mul128(i("18446744073709551616"), i("9223372036854775808")) }, "overflow"},
		{"div128 min/-1", func() { Div128(i(min128), i("-1")) }, "overflow"},
		{"neg128 min", func() { Neg128(i(min128)) }, "overflow"},
	} {
		if r := panicText(c.f); !strings.Contains(r, c.want) {
			t.Errorf("%s: panic %q, want one holding %q", c.name, r, c.want)
		}
	}
}

func TestSignedState(cur realm, t *testing.T) {
	Deposit(cross(cur), i("-1000"))
	Deposit(cross(cur), i("1"+strings.Repeat("0", 40)))
	// A panic that ends a crossing call is seen through revive.
	if r := revive(func() { Deposit(cross(cur), i("-1001")) }); r == nil || r.(string) != "too low" {
		t.Errorf("Deposit(-1001): panic %v, want too low", r)
	}
	want := "9999999999999999999999999999999999999000" // 10**40 - 1000
	if got := Total().String(); got != want {
		t.Errorf("total = %s, want %s", got, want)
	}
	if got := Credit(cur.Address()).String(); got != want {
		t.Errorf("credit[caller] = %s, want %s", got, want)
	}
	if got := Credit(address("g1nobody")).String(); got != "0" {
		t.Errorf("credit of an unknown account = %s, want 0", got)
	}
	// small += v, then small++: the last step leaves int128 and reverts.
	if got := Bump(cross(cur), i("170141183460469231731687303715884105726")).String(); got != max128 {
		t.Errorf("Bump = %s, want %s", got, max128)
	}
	if r := revive(func() { Bump(cross(cur), i("0")) }); r == nil || !strings.Contains(r.(string), "overflow") {
		t.Errorf("Bump past int128: panic %v, want an overflow", r)
	}
	if got := Small().String(); got != max128 {
		t.Errorf("small = %s, want %s", got, max128)
	}
}
