# The font menu tests' more-fonts text and exclusion list ("Alpha" is a prefix, not a match).
file type 'rsrc' creator 'RUVI'

strings 3002 "Font Menu" {
  1: "Other Fonts"
}

strings 3006 "Fonts Never Default" {
  1: "Alpha"
  2: "Alpha Sans"
}
