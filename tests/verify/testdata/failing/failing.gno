// Package failing has a deliberate bug that its test catches.
package failing

import "gno.land/p/nt/ufmt/v0"

// Double should return twice x; it triples it.
func Double(x int) int { return x * 3 }

// Describe names x and its double.
func Describe(x int) string { return ufmt.Sprintf("%d doubled is %d", x, Double(x)) }
