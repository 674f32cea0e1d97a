# Sketch (Effects > Surface Control): the live preview in item 3 (a drag pans it), the sensitivity,
# smoothing, grain and the two thresholds on sliders the program draws in items 4 to 8, the presets in the
# pop-up of item 10 (menu 534, filled by the program with the names of the support file's 'SKPS'
# presets) and the button that stores the values as a new preset. Compiled into the main resource file.
dialog 544 "Sketch" {
  bounds 100 120 360 640
  title "Sketch"
  button "OK" 224 424 248 504
  button "Cancel" 224 334 248 414
  user 12 16 212 216
  user 16 228 36 504
  user 44 228 64 504
  user 72 228 92 504
  user 100 228 120 504
  user 128 228 148 504
  text "Presets:" 164 228 180 290 disabled
  popup 0 160 294 180 420
  button "Save..." 158 428 182 504
}
