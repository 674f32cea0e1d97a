# Texts of the keyboard shortcuts and key sets.

# Names of the user's key sets: item 42 names the first, made at the first start.
strings 298 "Key Set Names" {
  42: "My Shortcuts"
}

# Why start-up ended at the command-bar data file ("^0" its name).
strings 9879 "Keyboard Shortcut Messages" {
  1: "The keyboard shortcut file \"^0\" could not be read."
}
