// Package verifypass greets by name; its only platform import is ufmt.
package verifypass

import "gno.land/p/nt/ufmt/v0"

// Greet says hello to name, counting its letters.
func Greet(name string) string { return ufmt.Sprintf("hello %s (%d)", name, len(name)) }
