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
