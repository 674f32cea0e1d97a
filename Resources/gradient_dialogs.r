# The gradient dialogs. Express In Image (Effects > Surface Control and File > Libraries > Gradients): the
# live preview of the target in item 3 and the bias, a shift along the gradient, on a slider the program
# draws in item 4. Capture Grad: the new gradient's name, and the question before one of that name is
# replaced. Compiled into the main resource file.

dialog 38 "Express In Image" {
  bounds 100 160 330 560
  title "Express In Image"
  button "OK" 190 300 214 380
  button "Cancel" 190 210 214 290
  user 12 16 172 200
  user 150 210 170 384
}

dialog 173 "Capture Gradient" {
  bounds 140 200 250 520
  title "Capture Gradient"
  button "OK" 70 220 94 300
  button "Cancel" 70 130 94 210
  edit "" 34 16 50 304
  text "Save the gradient as:" 10 16 28 304 disabled
}

alert 174 "Replace Gradient" {
  bounds 120 160 240 520
  kind caution
  default 1
  button "Replace"
  button "Cancel"
  text "A gradient named \"^0\" is in the library already. Replace it?"
}
