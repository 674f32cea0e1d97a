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

# The paint bucket's options (a double click on the bucket in the toolbox): the mask threshold on a slider
# the program draws in item 3, the protect colour's swatch in item 4, a button that takes the current colour
# for it and whether a click on that colour is refused.
dialog 121 "Paint Bucket Options" {
  bounds 120 180 290 560
  title "Paint Bucket Options"
  button "OK" 130 292 152 364
  button "Cancel" 130 204 152 276
  user 20 16 40 364
  user 64 16 96 64
  button "Current Color" 68 80 92 200
  checkbox "Protect Color" 104 16 120 200
}

# Shown while a paint bucket fill takes long to find its region (after two seconds); Escape stops it, and
# the region found so far is filled.
dialog 43 "Filling" {
  bounds 0 0 84 260
  title "Filling"
  text "Finding the area to fill..." 10 12 30 248
  text "Press Esc to stop." 30 12 46 248
}
