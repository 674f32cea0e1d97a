# Texts of the keyboard shortcuts and key sets.

# Names of the user's key sets: item 42 names the first, made at the first start.
strings 298 "Key Set Names" {
  42: "My Shortcuts"
}

# Why start-up ended at the command-bar data file ("^0" its name), or why it went on with the program's own
# copy ("^1" the name the damaged one was kept under).
strings 9879 "Keyboard Shortcut Messages" {
  1: "The keyboard shortcut file \"^0\" could not be read."
  2: "The keyboard shortcut file \"^0\" could not be read. It has been kept as \"^1\" and the program's own copy used."
}
