# The tonal dialogs of the pixel passes and the menus their settings-only commands name. Compiled into the
# main resource file.

# Effects > Tonal Control > Equalize: the area's histogram (item 3) with the black and white points'
# pointers under it, which a drag moves; the points as percentages (5, 6); the gamma slider the program
# draws in item 4; Entire Image (7). The document window previews the curve.
dialog 67 "Equalize" {
  bounds 100 150 364 460
  title "Equalize"
  button "OK" 230 214 252 294
  button "Cancel" 230 124 252 204
  user 12 24 150 286
  user 176 16 196 294
  text "" 154 16 170 80 disabled
  text "" 154 230 170 294 disabled
  checkbox "Entire Image" 204 16 220 160
}

# Edit > Fade: the preview of the newest step's change taken back by the amount (item 3, a drag pans it)
# and the amount on a slider the program draws in item 4.
dialog 26 "Fade" {
  bounds 100 150 344 450
  title "Fade"
  button "OK" 210 204 232 284
  button "Cancel" 210 114 232 194
  user 12 16 172 284
  user 180 16 200 284
}

# The sources a variable blur's radius follows.
menu 122 "Concentration Source" {
  item "Paper Grain"
  item "Image Luminance"
  item "Original Luminance"
  item "Current Mask"
  item "Clone Source Luminance"
  item "Inverse Image Luminance"
  item "Inverse Paper Grain"
  item "Inverse Current Mask"
}

# The sources distress follows.
menu 530 "Distress Source" {
  item "Paper Grain"
  item "Image Luminance"
}

# Effects > Tonal Control > Brightness/Contrast: the contrast (item 3) and brightness (4) sliders the
# program draws, Reset (5) putting both back to 0. The document window previews the curve.
dialog 2 "Brightness/Contrast" {
  bounds 100 150 240 470
  title "Brightness/Contrast"
  button "OK" 104 226 126 306
  button "Cancel" 104 136 126 216
  user 30 90 46 306
  user 66 90 82 306
  button "Reset" 104 14 126 94
  text "Contrast" 30 14 46 86 disabled
  text "Brightness" 66 14 82 86 disabled
}

# The sources an adjust colours run weighs its change by ("adjust_colors using"), from 1.
menu 121 "Adjust Using" {
  item "Uniform Color"
  item "Paper Grain"
  item "Image Luminance"
  item "Original Luminance"
  item "Selection"
  item "First Channel"
  item "Second Channel"
}
