# The grid palette's presets of the vanishing point grid: the name a preset is saved under, the question
# before one of the same name is replaced, and the empty menu of the preset pop-up, which the program fills
# with the names of the presets in the support file. Compiled into the main resource file.

dialog 539 "Grid Preset Name" {
  bounds 160 200 270 520
  title "Save Grid Preset"
  button "OK" 74 230 98 310
  button "Cancel" 74 140 98 220
  edit "" 40 16 56 310
  text "Name of the preset:" 12 16 30 310 disabled
}

alert 538 "Replace Grid Preset" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "A grid preset of this name already exists. Replace it?"
}

menu 16 "Grid Presets" {
}
