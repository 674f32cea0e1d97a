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
