# The attributes dialog of liquid ink layers: name, top and left position (canvas pixels) and note, and the
# ink's threshold and amount on two sliders the program draws in the user items. The labels put the focus
# into their fields. Compiled into the main resource file.

dialog 542 "Liquid Ink Layer Attributes" {
  bounds 120 200 420 640
  title "Liquid Ink Layer Attributes"
  button "OK" 260 340 284 420
  button "Cancel" 260 250 284 330
  edit "" 16 80 32 420
  edit "" 48 80 64 150
  edit "" 48 250 64 320
  edit "" 96 80 176 420
  user 202 16 222 424
  user 228 16 248 424
  text "Name:" 16 16 32 76
  text "Top:" 48 16 64 76
  text "Left:" 48 200 64 246
  text "Note:" 96 16 112 76
  text "pixels" 48 155 64 205 disabled
  text "pixels" 48 325 64 375 disabled
  text "at most 255 characters" 180 80 196 300 disabled
}

# The Layers card's pop-ups: item n + 1 is composite method n (the items of methods that have no
# combining of their own are dimmed), and item n + 1 of the depth menu is depth method n. Scripts name
# the same menus when they describe "compositing_method" and "depth_compositing_method".
menu 132 "Composite Method" {
  item "Normal"
  item "Absorb"
  item "Hue and Saturation"
  item "Invert"
  item "Multiply"
  item "Lighter Luminance"
  item "Lightness and Hue"
  item "-" disabled
  item "Normal (Second)"
  item "Dissolve"
  item "-" disabled
  item "Multiply (Second)"
  item "Screen"
  item "Overlay"
  item "Soft Light"
  item "Hard Light"
  item "-" disabled
  item "Darken"
  item "Lighten"
  item "Difference"
  item "-" disabled
  item "Hue"
  item "Saturation"
  item "Color"
  item "Value"
  item "Wet Absorb"
}

menu 212 "Composite Depth" {
  item "Ignore"
  item "Add"
  item "Subtract"
  item "Replace"
}
