package solrt

import "testing"

// Decimal texts of boundary values, as Python's integers print them.
const (
	decMax  = "115792089237316195423570985008687907853269984665640564039457584007913129639935" // 2^256-1
	dec2256 = "115792089237316195423570985008687907853269984665640564039457584007913129639936" // 2^256
	dec2255 = "57896044618658097711785492504343953926634992332820282019728792003956564819968"
	dec2254 = "28948022309329048855892746252171976963317496166410141009864396001978282409984"
	dec2160 = "1461501637330902918203684832716283019655932542976"
	dec2128 = "340282366920938463463374607431768211456"
	dec264  = "18446744073709551616"
	decMax3 = "38597363079105398474523661669562635951089994888546854679819194669304376546645" // (2^256-1)/3
	dec3161 = "65542350158517637872691969508970705427701150314738255642438471845988797065603" // 3^161
)

// pow2 builds 2^n word by word, independently of the parser.
func pow2(n uint) U256 {
	var u U256
	u.w[n/64] = 1 << (n % 64)
	return u
}

// maxU256 is 2^256-1, built word by word.
func maxU256() U256 {
	m := ^uint64(0)
	return U256{w: [4]uint64{m, m, m, m}}
}

func u(v uint64) U256 { return U256FromU64(v) }

// u256Case runs one U256 computation and names the decimal result or the
// panic it must produce.
type u256Case struct {
	name  string
	f     func() U256
	want  string
	panic string
}

func runU256Cases(t *testing.T, cases []u256Case) {
	t.Helper()
	for _, c := range cases {
		var got U256
		checkPanic(t, c.name, c.panic, func() { got = c.f() })
		if c.panic == "" && got.String() != c.want {
			t.Errorf("%s = %s, want %s", c.name, got.String(), c.want)
		}
	}
}

func TestU256Layout(t *testing.T) {
	if v := U256FromU64(7); v.w != [4]uint64{7, 0, 0, 0} {
		t.Errorf("U256FromU64(7) words = %v", v.w)
	}
	if v := U256FromString(dec264); v.w != [4]uint64{0, 1, 0, 0} {
		t.Errorf("2^64 words = %v", v.w)
	}
	var zero U256
	if !zero.IsZero() || !U256Zero().Eq(zero) || zero.String() != "0" {
		t.Errorf("zero value is not 0")
	}
	if pow2(192).IsZero() || u(1).IsZero() {
		t.Errorf("IsZero true for a non-zero value")
	}
}

func TestU256Arithmetic(t *testing.T) {
	max := maxU256()
	runU256Cases(t, []u256Case{
		{"max+1", func() U256 { return max.Add(u(1)) }, "", "solrt: uint256 addition overflow"},
		{"2^255+2^255", func() U256 { return pow2(255).Add(pow2(255)) }, "", "solrt: uint256 addition overflow"},
		{"(max-1)+1", func() U256 { return max.Sub(u(1)).Add(u(1)) }, decMax, ""},
		// The carry has to ripple through all four words.
		{"(2^192-1)+1", func() U256 { return pow2(192).Sub(u(1)).Add(u(1)) }, "6277101735386680763835789423207666416102355444464034512896", ""},
		{"0-1", func() U256 { return u(0).Sub(u(1)) }, "", "solrt: uint256 subtraction underflow"},
		{"2^64-2^128", func() U256 { return pow2(64).Sub(pow2(128)) }, "", "solrt: uint256 subtraction underflow"},
		{"2^256-1 - 2^255", func() U256 { return max.Sub(pow2(255)) }, "57896044618658097711785492504343953926634992332820282019728792003956564819967", ""},
		{"2^128-1", func() U256 { return pow2(128).Sub(u(1)) }, "340282366920938463463374607431768211455", ""},
		{"2^255*2", func() U256 { return pow2(255).Mul(u(2)) }, "", "solrt: uint256 multiplication overflow"},
		{"2^128*2^128", func() U256 { return pow2(128).Mul(pow2(128)) }, "", "solrt: uint256 multiplication overflow"},
		{"max*max", func() U256 { return max.Mul(max) }, "", "solrt: uint256 multiplication overflow"},
		{"2^128*2^127", func() U256 { return pow2(128).Mul(pow2(127)) }, dec2255, ""},
		{"(2^128-1)*(2^128+1)", func() U256 { return pow2(128).Sub(u(1)).Mul(pow2(128).Add(u(1))) }, decMax, ""},
		{"max*1", func() U256 { return max.Mul(u(1)) }, decMax, ""},
		{"0*max", func() U256 { return u(0).Mul(max) }, "0", ""},
		{"max/3", func() U256 { return max.Div(u(3)) }, decMax3, ""},
		{"max%3", func() U256 { return max.Mod(u(3)) }, "0", ""},
		{"max%10", func() U256 { return max.Mod(u(10)) }, "5", ""},
		{"max/(2^128+1)", func() U256 { return max.Div(pow2(128).Add(u(1))) }, "340282366920938463463374607431768211455", ""},
		{"max/max", func() U256 { return max.Div(max) }, "1", ""},
		{"max%max", func() U256 { return max.Mod(max) }, "0", ""},
		{"2^255/max", func() U256 { return pow2(255).Div(max) }, "0", ""},
		{"2^255%max", func() U256 { return pow2(255).Mod(max) }, dec2255, ""},
		{"max/0", func() U256 { return max.Div(u(0)) }, "", "solrt: uint256 division by zero"},
		{"0/0", func() U256 { return u(0).Div(u(0)) }, "", "solrt: uint256 division by zero"},
		{"max%0", func() U256 { return max.Mod(u(0)) }, "", "solrt: uint256 division by zero"},
	})
}

func TestU256Unchecked(t *testing.T) {
	max := maxU256()
	runU256Cases(t, []u256Case{
		{"0-1", func() U256 { return u(0).UncheckedSub(u(1)) }, decMax, ""},
		{"2^64-2^128", func() U256 { return pow2(64).UncheckedSub(pow2(128)) }, "115792089237316195423570985008687907852929702298719625576012656144555070980096", ""},
		{"max+1", func() U256 { return max.UncheckedAdd(u(1)) }, "0", ""},
		{"max+max", func() U256 { return max.UncheckedAdd(max) }, "115792089237316195423570985008687907853269984665640564039457584007913129639934", ""},
		{"2^255*2", func() U256 { return pow2(255).UncheckedMul(u(2)) }, "0", ""},
		{"max*max", func() U256 { return max.UncheckedMul(max) }, "1", ""},
		{"(2^128+3)*(2^128+5)", func() U256 { return pow2(128).Add(u(3)).UncheckedMul(pow2(128).Add(u(5))) }, "2722258935367507707706996859454145691663", ""},
		{"7-3", func() U256 { return u(7).UncheckedSub(u(3)) }, "4", ""},
	})
}

func TestU256CmpAndPredicates(t *testing.T) {
	// Pairs that differ only in the lowest word, only in the highest word,
	// and in opposite directions in different words.
	a := U256{w: [4]uint64{5, 0, 0, 1}}
	b := U256{w: [4]uint64{6, 0, 0, 1}}
	c := U256{w: [4]uint64{^uint64(0), 0, 0, 0}}
	d := U256{w: [4]uint64{0, 0, 0, 1}}
	cases := []struct {
		name string
		x, y U256
		cmp  int
	}{
		{"low word", a, b, -1},
		{"low word reversed", b, a, 1},
		{"equal", a, a, 0},
		{"high word decides", c, d, -1},
		{"high word decides reversed", d, c, 1},
		{"zero", U256Zero(), U256Zero(), 0},
	}
	for _, tc := range cases {
		x, y := tc.x, tc.y
		if got := x.Cmp(y); got != tc.cmp {
			t.Errorf("%s: Cmp = %d, want %d", tc.name, got, tc.cmp)
		}
		preds := []struct {
			op   string
			got  bool
			want bool
		}{
			{"Eq", x.Eq(y), tc.cmp == 0},
			{"Neq", x.Neq(y), tc.cmp != 0},
			{"Lt", x.Lt(y), tc.cmp < 0},
			{"Lte", x.Lte(y), tc.cmp <= 0},
			{"Gt", x.Gt(y), tc.cmp > 0},
			{"Gte", x.Gte(y), tc.cmp >= 0},
		}
		for _, p := range preds {
			if p.got != p.want {
				t.Errorf("%s: %s = %v, want %v", tc.name, p.op, p.got, p.want)
			}
		}
	}
}

func TestU256Uint64(t *testing.T) {
	cases := []struct {
		name  string
		v     U256
		want  uint64
		panic string
	}{
		{"2^64-1", U256{w: [4]uint64{^uint64(0), 0, 0, 0}}, ^uint64(0), ""},
		{"2^64", pow2(64), 0, "solrt: U256 overflows uint64"},
		{"2^128", pow2(128), 0, "solrt: U256 overflows uint64"},
		{"2^255", pow2(255), 0, "solrt: U256 overflows uint64"},
	}
	for _, c := range cases {
		var got uint64
		checkPanic(t, c.name, c.panic, func() { got = c.v.Uint64() })
		if c.panic == "" && got != c.want {
			t.Errorf("%s: Uint64 = %d, want %d", c.name, got, c.want)
		}
	}
}

func TestU256CheckBits(t *testing.T) {
	const over = "solrt: uintN overflow"
	max := maxU256()
	bit200 := pow2(200)
	cases := []struct {
		name  string
		v     U256
		bits  uint
		panic string
	}{
		{"2^160 in 160 bits", pow2(160), 160, over},
		{"2^160-1 in 160 bits", pow2(160).Sub(u(1)), 160, ""},
		{"max in 160 bits", max, 160, over},
		{"max with 0 bits", max, 0, ""},
		{"max with 256 bits", max, 256, ""},
		{"max with 300 bits", max, 300, ""},
		{"2^255 in 255 bits", pow2(255), 255, over},
		{"2^255-1 in 255 bits", pow2(255).Sub(u(1)), 255, ""},
		// Bit 200 lies in a word above the one holding bit 192, so only the
		// whole-word test can see it.
		{"bit 200 in 192 bits", bit200, 192, over},
		{"bit 200 in 200 bits", bit200, 200, over},
		{"bit 200 in 201 bits", bit200, 201, ""},
		{"2^64 in 64 bits", pow2(64), 64, over},
		{"2^64-1 in 64 bits", pow2(64).Sub(u(1)), 64, ""},
		{"2^96-1 in 96 bits", pow2(96).Sub(u(1)), 96, ""},
		{"2^96 in 96 bits", pow2(96), 96, over},
		{"2^128 in 128 bits", pow2(128), 128, over},
	}
	for _, c := range cases {
		var got U256
		checkPanic(t, c.name, c.panic, func() { got = c.v.CheckBits(c.bits) })
		if c.panic == "" && !got.Eq(c.v) {
			t.Errorf("%s: CheckBits changed the value to %s", c.name, got.String())
		}
	}
}

func TestU256Pow(t *testing.T) {
	const over = "solrt: uint256 multiplication overflow"
	max := maxU256()
	runU256Cases(t, []u256Case{
		{"2^255", func() U256 { return u(2).Pow(255) }, dec2255, ""},
		{"2^256", func() U256 { return u(2).Pow(256) }, "", over},
		{"0^0", func() U256 { return u(0).Pow(0) }, "1", ""},
		{"max^0", func() U256 { return max.Pow(0) }, "1", ""},
		{"0^5", func() U256 { return u(0).Pow(5) }, "0", ""},
		{"max^1", func() U256 { return max.Pow(1) }, decMax, ""},
		{"max^2", func() U256 { return max.Pow(2) }, "", over},
		{"1^(2^64-1)", func() U256 { return u(1).Pow(^uint64(0)) }, "1", ""},
		{"3^161", func() U256 { return u(3).Pow(161) }, dec3161, ""},
		{"3^162", func() U256 { return u(3).Pow(162) }, "", over},
		{"10^77", func() U256 { return u(10).Pow(77) }, "100000000000000000000000000000000000000000000000000000000000000000000000000000", ""},
		{"10^78", func() U256 { return u(10).Pow(78) }, "", over},
		{"(2^128)^2", func() U256 { return pow2(128).Pow(2) }, "", over},
		{"(2^64)^3", func() U256 { return pow2(64).Pow(3) }, "6277101735386680763835789423207666416102355444464034512896", ""},
	})
}

func TestMulDiv(t *testing.T) {
	max := maxU256()
	runU256Cases(t, []u256Case{
		// 2^255 * 4 = 2^257 does not fit, the quotient does.
		{"2^255*4/8", func() U256 { return MulDiv(pow2(255), u(4), u(8)) }, dec2254, ""},
		{"max*max/max", func() U256 { return MulDiv(max, max, max) }, decMax, ""},
		{"max*(max-1)/max", func() U256 { return MulDiv(max, max.Sub(u(1)), max) }, "115792089237316195423570985008687907853269984665640564039457584007913129639934", ""},
		{"(2^255+1)*(2^255-1)/(2^254+7)", func() U256 { return MulDiv(pow2(255).Add(u(1)), pow2(255).Sub(u(1)), pow2(254).Add(u(7))) }, "115792089237316195423570985008687907853269984665640564039457584007913129639908", ""},
		{"7*3/2 rounds down", func() U256 { return MulDiv(u(7), u(3), u(2)) }, "10", ""},
		{"0*max/1", func() U256 { return MulDiv(u(0), max, u(1)) }, "0", ""},
		{"max*2/2", func() U256 { return MulDiv(max, u(2), u(2)) }, decMax, ""},
		{"zero denominator", func() U256 { return MulDiv(u(1), u(1), u(0)) }, "", "solrt: MulDiv division by zero"},
		{"zero denominator, zero product", func() U256 { return MulDiv(u(0), u(0), u(0)) }, "", "solrt: MulDiv division by zero"},
		{"2^255*2/1", func() U256 { return MulDiv(pow2(255), u(2), u(1)) }, "", "solrt: MulDiv result overflows uint256"},
		{"max*max/(2^255)", func() U256 { return MulDiv(max, max, pow2(255)) }, "", "solrt: MulDiv result overflows uint256"},
		{"max*max/(max-1)", func() U256 { return MulDiv(max, max, max.Sub(u(1))) }, "", "solrt: MulDiv result overflows uint256"},
	})
}

func TestU256FromString(t *testing.T) {
	cases := []struct {
		in    string
		want  string
		panic string
	}{
		{"1_000", "1000", ""},
		{"_", "0", ""},
		{"___", "0", ""},
		{"0", "0", ""},
		{"000123", "123", ""},
		{"1_2_3_", "123", ""},
		{decMax, decMax, ""},
		// Around 2^64, where parsing leaves native arithmetic.
		{"18446744073709551609", "18446744073709551609", ""},
		{"18_446_744_073_709_551_615", "18446744073709551615", ""},
		{"18446744073709551629", "18446744073709551629", ""},
		{"184467440737095516150", "184467440737095516150", ""},
		{"", "", "solrt: empty U256 string"},
		{"12a", "", "solrt: invalid U256 digit"},
		{"-1", "", "solrt: invalid U256 digit"},
		{"+1", "", "solrt: invalid U256 digit"},
		{" 1", "", "solrt: invalid U256 digit"},
		{"1 ", "", "solrt: invalid U256 digit"},
		{"0x10", "", "solrt: invalid U256 digit"},
		{"1.5", "", "solrt: invalid U256 digit"},
		{"1e3", "", "solrt: invalid U256 digit"},
		// The bytes just outside '0'..'9'.
		{"12:", "", "solrt: invalid U256 digit"},
		{"/1", "", "solrt: invalid U256 digit"},
		// 2^256 overflows on its last digit: (2^256-6) + 6.
		{dec2256, "", "solrt: uint256 addition overflow"},
		// A digit appended to 2^256-1 overflows on the multiplication by 10.
		{decMax + "0", "", "solrt: uint256 multiplication overflow"},
		{"1" + decMax, "", "solrt: uint256 multiplication overflow"},
	}
	for _, c := range cases {
		var got U256
		checkPanic(t, "U256FromString("+c.in+")", c.panic, func() { got = U256FromString(c.in) })
		if c.panic == "" && got.String() != c.want {
			t.Errorf("U256FromString(%q) = %s, want %s", c.in, got.String(), c.want)
		}
	}
}

func TestU256StringRoundTrip(t *testing.T) {
	ins := []string{
		"0", "1", "9", "10", "99", "100",
		"18446744073709551615", dec264,
		"9999999999999999999", "10000000000000000000", "10000000000000000001",
		"100000000000000000000000000000000000000",
		dec2128, dec2160, dec2254, dec2255, decMax3, dec3161, decMax,
	}
	for _, s := range ins {
		if got := U256FromString(s).String(); got != s {
			t.Errorf("round trip of %s gave %s", s, got)
		}
	}
	// String must agree with values built without the parser.
	if got := pow2(255).String(); got != dec2255 {
		t.Errorf("2^255 prints as %s", got)
	}
	if got := maxU256().String(); got != decMax {
		t.Errorf("2^256-1 prints as %s", got)
	}
}

// Operands found to steer long division with 64-bit digits into its rarer
// corrections: the quotient digit capped at 2^64-1, its remainder passing
// 2^64 (which ends the corrections), one or two corrections by the
// divisor's second word, and the add-back after a digit one too large. The
// expected values come from Python's integers.
func TestU256DivisionCorrections(t *testing.T) {
	type words = [4]uint64
	const (
		h  = uint64(1) << 63
		q  = uint64(1) << 62
		m1 = ^uint64(0)
	)
	cases := []struct {
		name      string
		a, b      words
		quo, rest string
	}{
		{"add-back, 3-word divisor", words{1, 0, m1 - 1, 1}, words{h, 0, m1, 0},
			"1", "6277101735386680763495507056286727952629757464995411525633"},
		{"add-back, 4-word divisor", words{h + 1, m1 - 1, h - 1, h + 1}, words{m1, m1 - 1, 0, 1},
			"9223372036854775808", "6277101735386680764005930606668135647815596004106209067009"},
		{"digit capped, 2-word divisor", words{m1 - 1, h, m1, 2}, words{m1, h - 1, 0, 0},
			"110680464442257309695", "129127208515966861309"},
		{"digit capped, 3-word divisor", words{m1, h - 1, 1, h}, words{h, h - 1, h, 0},
			"18446744073709551615", "850705917302346158649213146542565752831"},
		{"capped digit's remainder past 2^64", words{0, h - 1, 2, m1}, words{m1, m1 - 1, m1, 0},
			"18446744073709551615", "1190988284223284622103364381937479188479"},
		{"corrected remainder past 2^64, 2-word divisor", words{h + 1, 1, m1, h - 1}, words{m1 - 1, m1 - 1, 0, 0},
			"170141183460469231740910675752738881536", "170141183460469231777804163900157984769"},
		{"corrected remainder past 2^64, 3-word divisor", words{1, 0, m1 - 1, h}, words{h - 1, m1 - 1, h - 1, 0},
			"18446744073709551617", "3138550867693340381747753528143363976365607278700407029762"},
		{"corrected remainder past 2^64, 4-word divisor", words{m1 - 1, h + 1, h + 1, m1}, words{h, 0, m1 - 1, h - 1},
			"1", "57896044618658097708646941636650613545908085905439733433827095523846300631038"},
		{"two corrections, 2-word divisor", words{q + 1, h - 1, q, m1 - 1}, words{m1 - 1, h, 0, 0},
			"680564733841876926788398634310714785815", "170141183460469231016875970859638980655"},
		{"two corrections, 3-word divisor", words{h + 1, m1 - 1, 0, q}, words{m1 - 1, 2, 2, 0},
			"42535295865117307929463061415150485504", "616761790044200964992778830831874473985"},
		// A top divisor word of 2^63-1 needs a shift of exactly one bit.
		{"top divisor word 2^63-1", words{0x1234, m1, 5, m1 - 1}, words{m1, h - 1, 0, 0},
			"680564733841876926852962238568698216463", "170141183460469231639453583347336352323"},
		{"one-word divisor 2^63-1", words{m1, m1, m1, m1}, words{h - 1, 0, 0, 0},
			"12554203470773361529032708314099086686205783271244818284560", "15"},
		{"corrected digit, 4-word divisor", words{h, m1, 0, m1}, words{2, h + 1, h, 2},
			"7378697629483820645", "14437333991389365757264682750374852759539649186335949009718"},
	}
	for _, c := range cases {
		a, b := U256{w: c.a}, U256{w: c.b}
		if got := a.Div(b).String(); got != c.quo {
			t.Errorf("%s: quotient %s, want %s", c.name, got, c.quo)
		}
		if got := a.Mod(b).String(); got != c.rest {
			t.Errorf("%s: remainder %s, want %s", c.name, got, c.rest)
		}
	}

	// The same corrections on a 512-bit dividend, through MulDiv.
	mulDivs := []struct {
		name    string
		x, y, d words
		want    string
	}{
		{"add-back", words{h + 1, m1 - 1, m1, m1}, words{m1, 0, h, h}, words{m1 - 1, m1 - 1, h, h},
			"115792089237316195423570985008687907852589419931798687112613845141381286199296"},
		{"corrections", words{m1 - 1, m1, h + 1, h + 1}, words{h + 1, 1, 0, h + 1}, words{h - 1, 2, h + 1, m1},
			"28948022309329048864523761138328663014591286076150939068469726360860692054012"},
	}
	for _, c := range mulDivs {
		if got := MulDiv(U256{w: c.x}, U256{w: c.y}, U256{w: c.d}).String(); got != c.want {
			t.Errorf("MulDiv %s: %s, want %s", c.name, got, c.want)
		}
	}
}

func TestLeadingZeros64(t *testing.T) {
	if got := leadingZeros64(0); got != 64 {
		t.Errorf("leadingZeros64(0) = %d", got)
	}
	for k := uint(0); k < 64; k++ {
		low := uint64(1) << k
		all := low | (low - 1) // bits k down to 0 set
		if got := leadingZeros64(low); got != 63-k {
			t.Errorf("leadingZeros64(1<<%d) = %d", k, got)
		}
		if got := leadingZeros64(all); got != 63-k {
			t.Errorf("leadingZeros64(2^%d-1) = %d", k+1, got)
		}
	}
}

// Decimal text handed to an exported function: the Solidity type's whole
// range and nothing else; a refusal names the parameter.
func TestU256Param(t *testing.T) {
	runU256Cases(t, []u256Case{
		{"uint256 max", func() U256 { return U256Param(decMax, "amount", 256) }, decMax, ""},
		{"uint256 2^256", func() U256 { return U256Param(dec2256, "amount", 256) }, "",
			`parameter amount: "` + dec2256 + `" is not a uint256 in decimal`},
		{"79 digits", func() U256 { return U256Param("1"+decMax, "amount", 256) }, "",
			`parameter amount: "1` + decMax + `" is not a uint256 in decimal`},
		{"leading zeros", func() U256 { return U256Param("000"+decMax, "a", 256) }, decMax, ""},
		{"zero", func() U256 { return U256Param("0", "a", 256) }, "0", ""},
		{"zeros", func() U256 { return U256Param("000", "a", 256) }, "0", ""},
		{"uint128 max", func() U256 { return U256Param("340282366920938463463374607431768211455", "x", 128) },
			"340282366920938463463374607431768211455", ""},
		{"uint128 2^128", func() U256 { return U256Param(dec2128, "x", 128) }, "",
			`parameter x: "` + dec2128 + `" is not a uint128 in decimal`},
		{"uint72 2^64", func() U256 { return U256Param(dec264, "v", 72) }, dec264, ""},
		{"empty", func() U256 { return U256Param("", "value", 256) }, "",
			`parameter value: "" is not a uint256 in decimal`},
		{"negative", func() U256 { return U256Param("-1", "value", 256) }, "",
			`parameter value: "-1" is not a uint256 in decimal`},
		{"separator", func() U256 { return U256Param("1_000", "value", 256) }, "",
			`parameter value: "1_000" is not a uint256 in decimal`},
		{"hex", func() U256 { return U256Param("0x10", "value", 256) }, "",
			`parameter value: "0x10" is not a uint256 in decimal`},
		{"space", func() U256 { return U256Param(" 1", "value", 256) }, "",
			`parameter value: " 1" is not a uint256 in decimal`},
		{"exponent", func() U256 { return U256Param("1e18", "value", 256) }, "",
			`parameter value: "1e18" is not a uint256 in decimal`},
	})
}
