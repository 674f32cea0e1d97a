# The Copy Mask dialog (Select > Masks > Duplicate Mask): where the current mask is copied, chosen in a
# pop-up of menu 183, whose fixed item is followed by the document's channels. Compiled into the main
# resource file.

dialog 171 "Copy Mask" {
  bounds 120 200 236 520
  title "Copy Mask"
  button "OK" 80 228 102 304
  button "Cancel" 80 140 102 216
  text "Copy the current mask to:" 16 16 32 300 disabled
  popup 183 40 16 60 304
}

menu 183 "Copy Mask To" {
  item "New Mask"
}

# Save Path: the name under which the chosen outlines of the document are stored in the path library;
# alert 25 asks before a path of that name is replaced.
dialog 24 "Save Path" {
  bounds 100 160 226 520
  title "Save Path"
  button "OK" 88 272 110 348
  button "Cancel" 88 184 110 260
  edit "" 42 16 58 344
  text "Name of the stored path:" 16 16 32 344 disabled
}

alert 25 "Replace Path" {
  kind caution
  default 1
  button "Replace"
  button "Cancel"
  text "A path of this name is already in the library. Replace it?"
}

# The Selections palette's list, right-clicked: the chosen outlines of the document stored as a path, and
# the chosen path deleted from the library.
menu 1519 "Selection List" {
  item "Save Path..."
  item "Delete Path"
}
