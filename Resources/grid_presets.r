# The name a preset is saved under and the question before one of the same name is replaced, which the
# grid palette's presets of the vanishing point grid and the sketch presets share, and the empty menu of
# the grid's preset pop-up, which the program fills with the names of the presets in the support file.
# Compiled into the main resource file.

dialog 539 "Preset Name" {
  bounds 160 200 270 520
  title "Save Preset"
  button "OK" 74 230 98 310
  button "Cancel" 74 140 98 220
  edit "" 40 16 56 310
  text "Name of the preset:" 12 16 30 310 disabled
}

alert 538 "Replace Preset" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "A preset of this name already exists. Replace it?"
}

menu 16 "Grid Presets" {
}
