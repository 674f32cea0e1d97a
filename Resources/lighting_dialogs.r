# The lighting dialog: the preview with the lights' markers (item 3), the current light's four sliders and
# colour, the exposure and ambient sliders and colour, and the library's entries in a one-row list.
dialog 87 "Apply Lighting" {
  bounds 80 100 540 720
  title "Apply Lighting"
  button "OK" 420 530 444 610
  button "Cancel" 420 440 444 520
  user 10 10 302 302
  user 16 316 38 610
  user 44 316 66 610
  user 72 316 94 610
  user 100 316 122 610
  user 132 316 152 352
  user 188 316 210 610
  user 216 316 238 610
  user 246 316 266 352
  text "Library:" 276 316 292 420 disabled
  user 296 316 380 526
  text "" 398 316 414 610 disabled
  text "Light Color" 134 360 150 500 disabled
  text "Ambient Color" 248 360 264 500 disabled
}

resource 'LDEF' 1005 { zeros 6 }
