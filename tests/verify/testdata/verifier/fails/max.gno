// Package verifyfail has a bug its test catches; it imports nothing from the
// platform, so gno runs it in its own folder.
package verifyfail

// Max should return the larger of a and b; it returns the smaller.
func Max(a, b int) int {
	if a > b {
		return b
	}
	return a
}
