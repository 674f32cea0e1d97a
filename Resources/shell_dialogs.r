# Dialogs of the shell: the new picture dialog and the preferences pages, with their pop-up menus.

menu 53 "Units" {
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
  item "percent"
}

menu 54 "Resolution Units" {
  item "pixels/inch"
  item "pixels/cm"
}

dialog 9 "New Picture" {
  bounds 80 120 400 500
  title "New Picture"
  button "OK" 284 292 306 368
  button "Cancel" 284 204 306 280
  edit "" 28 104 44 184
  edit "" 56 104 72 184
  edit "" 84 104 100 184
  popup 53 26 192 46 300
  popup 53 54 192 74 300
  popup 54 82 192 102 320
  text "Width:" 28 24 44 100
  text "Height:" 56 24 72 100
  text "Resolution:" 84 24 100 100
  text "" 112 24 128 340 disabled
  text "Frames:" 236 24 252 100 disabled
  edit "1" 236 104 252 160
  text "Paper Color:" 180 24 196 100 disabled
  user 174 104 202 160
  user 12 12 140 368 disabled
  text "" 4 20 18 80 disabled
  user 160 12 268 368 disabled
  text "" 152 20 166 80 disabled
}

dialog 21 "General Preferences" {
  bounds 60 80 470 548
  title "Preferences"
  button "OK" 376 372 398 452
  button "Cancel" 376 284 398 364
  text "Brush cursor" 34 16 50 120 disabled
  text "Options" 196 16 212 120 disabled
  text "Quick Clone" 286 16 302 120 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  radio "Small Cross" 82 40 98 138
  radio "Dot" 82 140 98 238
  radio "Circle" 82 240 98 338
  radio "Arrow" 82 340 98 438
  radio "Brush" 102 40 118 138
  radio "Large Cross" 102 140 118 238
  radio "Square" 102 240 118 338
  radio "Diamond" 102 340 118 438
  user 56 400 88 432 disabled
  checkbox "Track the clone source" 216 16 232 230
  checkbox "Filter the view below 100%" 236 16 252 230
  checkbox "Clean up selections" 256 16 272 230
  checkbox "Ask before converting layers" 216 240 232 452
  radio "Icon" 58 16 74 100
  radio "Brush outline" 58 110 74 230
  checkbox "Brush ghost" 236 240 252 452
  popup 200 124 110 144 250
  text "Cursor family:" 126 16 142 106 disabled
  user 124 360 144 400
  text "Cursor colour:" 126 262 142 356 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "Default units:" 160 16 176 106 disabled
  popup 181 158 110 178 250
  text "" 0 0 0 0 disabled
  text "Cursor:" 64 340 80 396 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  user 26 16 28 452 disabled
  user 188 16 190 452 disabled
  user 278 16 280 452 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  edit "" 0 0 0 0
  edit "" 0 0 0 0
  edit "" 0 0 0 0
  user 364 16 366 452 disabled
  popup 190 4 16 24 220
  user 150 16 152 452 disabled
  checkbox "Clear the canvas" 306 16 322 230
  checkbox "Turn on tracing paper" 326 16 342 230
  checkbox "Switch to a cloning brush" 306 240 322 452
  checkbox "Clone the colour" 326 240 342 452
  user 0 0 0 0 disabled
}

dialog 12 "Memory and Scratch Preferences" {
  bounds 60 80 470 548
  title "Preferences"
  button "OK" 376 372 398 452
  button "Cancel" 376 284 398 364
  user 26 16 28 452 disabled
  text "Memory used by the picture store (% of the machine's):" 44 16 60 330 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  edit "" 44 340 60 390
  text "Scratch disk:" 82 16 98 120 disabled
  user 120 16 122 452 disabled
  popup 190 4 16 24 220
  popup 175 80 124 100 452
}

dialog 20 "Brush Tracking" {
  bounds 60 80 470 548
  title "Preferences"
  button "OK" 376 372 398 452
  button "Cancel" 376 284 398 364
  user 36 16 196 452
  user 212 16 232 452
  user 240 16 260 452
  user 268 16 288 452
  user 296 16 316 452
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  user 26 16 28 452 disabled
  popup 190 4 16 24 220
  user 364 16 366 452 disabled
}

menu 181 "Default Units" {
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
  item "percent"
}

menu 190 "Preferences Pages" {
  item "General"
  item "Brush Tracking"
  item "Memory & Scratch"
}

menu 200 "Cursor Families" {
  item "Standard"
  item "Two-tone"
  item "Single"
  item "Outlined"
  item "Bold"
  item "Bold outlined"
}

dialog 2280 "Picture Show" {
  bounds 40 40 510 680
  title "Picture Show"
  button "Learn More" 432 520 456 620
  button "Close" 432 412 456 508
  user 20 20 417 620 disabled
}
