# The Fill dialog (Edit > Fill): what the area is filled with (the current colour, the gradient or the
# clone source, dimmed without one), the opacity on a slider the program draws in item 7 and the live
# preview of the fill in item 8, which a drag pans. Compiled into the main resource file.

dialog 222 "Fill" {
  bounds 100 160 376 560
  title "Fill"
  button "OK" 236 300 260 380
  button "Cancel" 236 210 260 290
  radio "Current Color" 36 220 52 390
  radio "Gradient" 60 220 76 390
  radio "Clone Source" 84 220 100 390
  text "Fill With:" 12 220 28 390 disabled
  user 196 16 216 384
  user 12 16 172 200
}
