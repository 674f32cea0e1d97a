# Apply Surface Texture (Effects > Surface Control): the live preview (item 3, a drag pans it), the height
# source in the pop-up of item 5 (menu 55; the document's channels are added after it), the softness,
# amount, shine, picture and reflection sliders the program draws in items 6 and 8 to 11, the lit sphere of
# the lights (item 12: a press adds a light there, a drag aims it), the current light's brightness and
# concentration, the exposure and the display gain (items 13 to 16), and item 17 beside the sphere.
dialog 33 "Apply Surface Texture" {
  bounds 60 80 520 720
  title "Apply Surface Texture"
  button "OK" 420 550 444 630
  button "Cancel" 420 460 444 540
  user 10 10 310 310
  text "Using:" 14 324 30 380 disabled
  popup 55 10 384 30 630
  user 40 324 62 630
  text "Lights" 176 324 190 630 disabled
  user 68 324 90 630
  user 96 324 118 630
  user 124 324 146 630
  user 152 324 174 630
  user 198 330 298 430
  user 310 324 332 630
  user 338 324 360 630
  user 366 324 388 630
  user 394 324 416 630
  text "Press the sphere to add a light, drag to aim it; Backspace removes it." 198 444 298 630 disabled
}

menu 55 "Surface Texture Using" {
  item "Paper Grain"
  item "Image Luminance"
}

