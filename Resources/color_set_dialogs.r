# The colour set's own dialogs: the name of a swatch, the question before a changed colour set is
# replaced by another file. Compiled into the main resource file.

dialog 115 "Swatch Name" {
  bounds 160 200 270 520
  title "Rename Swatch"
  button "OK" 74 230 98 310
  button "Cancel" 74 140 98 220
  edit "" 40 16 56 310
  text "Name of the swatch:" 12 16 30 310 disabled
}

alert 545 "Replace Color Set" {
  kind caution
  default 1
  button "Replace"
  button "Cancel"
  button "Append"
  text "^0: the colour set \"^1\" has been changed. Replace it with the file's colours, or append them to it?"
}

dialog 23 "Swatch Size" {
  bounds 140 180 290 560
  title "Swatch Size"
  button "OK" 112 290 136 370
  button "Cancel" 112 200 136 280
  text "Width:" 18 16 34 80 disabled
  text "Height:" 60 16 76 80 disabled
  user 16 84 36 300
  edit "" 18 312 34 360
  user 58 84 78 300
  edit "" 60 312 76 360
}

# The colour set window: the set's swatches as a list of cells with its scroll bar (drawn by the program
# over item 1). Floating: shown and hidden as the palettes are.
dialog 117 "Color Set" {
  bounds 90 40 330 330
  title "Color Set"
  closebox
  user 0 0 240 290
}

# Find Swatch...: by the current colour (the nearest swatch) or by part of a swatch's name.
dialog 133 "Find Swatch" {
  bounds 150 200 330 560
  title "Find Swatch"
  button "OK" 144 270 168 350
  button "Cancel" 144 180 168 260
  radio "By name" 14 16 32 150
  radio "By colour" 40 16 58 150
  edit "" 16 160 32 344
  button "Find" 46 264 68 344
  text "" 90 16 108 344 disabled
  text "Found:" 72 16 88 150 disabled
}
