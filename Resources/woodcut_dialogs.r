# Woodcut (Effects > Surface Control): the live preview in item 3 (a drag pans it, Command-click picks the
# nearest swatch), the presets pop-up in item 5 (menu 531, which the program fills with the names of the
# support file's 'WCPS' presets), Save Preset in item 6, the two inks' check boxes (7, 8), the sliders the
# program draws in items 9 to 12 (black ink) and 15, 16 (colour ink), and the colour table's swatches in
# item 17. Compiled into the main resource file.
dialog 530 "Woodcut" {
  bounds 80 120 412 660
  title "Woodcut"
  button "OK" 296 448 320 528
  button "Cancel" 296 358 320 438
  user 12 12 252 252
  text "Preset:" 264 12 280 60 disabled
  popup 531 262 64 282 252
  button "Save Preset..." 296 12 320 132
  checkbox "Output Black" 12 268 28 400
  checkbox "Output Color" 148 268 164 400
  user 34 268 52 528
  user 56 268 74 528
  user 78 268 96 528
  user 100 268 118 528
  text "Black ink: shapes of light and dark." 122 268 140 528 disabled
  text "Color ink: a colour of the table a region." 168 268 184 528 disabled
  user 188 268 206 528
  user 210 268 228 528
  user 234 268 284 528
}

menu 531 "Woodcut Presets" {
}
