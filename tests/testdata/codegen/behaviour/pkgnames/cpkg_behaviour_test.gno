package cpkg

import (
	"testing"

	"gno.land/r/quarntest/pkgnames/cpkg_2"
)

// C and Cpkg are two packages: C's state is its own, and Cpkg's package is
// found at its own path under the name that path ends in.
func TestCAndCpkgApart(cur realm, t *testing.T) {
	Set(cross(cur), U256FromU64(7))
	if Value().String() != "7" {
		t.Errorf("value %s", Value().String())
	}
	if cpkg_2.Label() != "cpkg" {
		t.Errorf("label %q", cpkg_2.Label())
	}
}
