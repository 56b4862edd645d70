// Package verifybroken does not compile: it names a variable nobody declared.
package verifybroken

import "gno.land/p/nt/ufmt/v0"

// Label formats n with a prefix that does not exist.
func Label(n int) string { return ufmt.Sprintf("%s-%d", missingPrefix, n) }
