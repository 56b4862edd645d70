package cpkg

import (
	"testing"

	"gno.land/r/quarntest/pkgnames/cpkg_2"
)

// C and Cpkg are two packages: C's state is its own, and Cpkg's package is
// found at its own path under the name that path ends in.
func TestCAndCpkgApart(cur realm, t *testing.T) {
	Set(cross(cur), "7")
	if Value() != "7" {
		t.Errorf("value %s", Value())
	}
	if cpkg_2.Label() != "cpkg" {
		t.Errorf("label %q", cpkg_2.Label())
	}
}
