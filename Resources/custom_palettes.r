# Tearing a menu command off into a custom palette: the dialog and its destination pop-up (the custom
# palettes are appended to the menu when the dialog opens).
menu 524 "Custom Palette" {
  item "New Custom Palette"
}

dialog 526 "Tear Off Menu" {
  bounds 120 160 300 520
  title "Add Command"
  button "OK" 144 276 166 348
  button "Cancel" 144 192 166 264
  text "Choose a menu command, then its palette." 12 16 30 344 disabled
  text "Command:" 56 24 72 104 disabled
  text "" 56 108 72 340 disabled
  text "Add to:" 92 24 108 104 disabled
  popup 524 88 108 108 340
  user 130 12 132 348 disabled
  text "" 0 0 0 0 disabled
}
