# The mask dialogs, compiled into the main resource file.
#
# The Copy Mask dialog (Select > Masks > Duplicate Mask): where the current mask is copied, chosen in a
# pop-up of menu 183, whose fixed item is followed by the document's channels. Compiled into the main
# resource file.

dialog 171 "Copy Mask" {
  bounds 120 200 236 520
  title "Copy Mask"
  button "OK" 80 228 102 304
  button "Cancel" 80 140 102 216
  text "Copy the current mask to:" 16 16 32 300 disabled
  popup 183 40 16 60 304
}

# The Mask Attributes dialog (a double click on a mask in the Channels card, Select > Masks > Mask
# Attributes): the name (a click on its label selects it), the overlay's opacity on a slider the program
# draws in item 5, the overlay's colour in the swatch of item 7 (a click asks for another), and whether the
# values are the selected or the masked amount.
dialog 523 "Mask Attributes" {
  bounds 120 200 330 600
  title "Mask Attributes"
  button "OK" 170 300 194 380
  button "Cancel" 170 210 194 290
  text "Name:" 16 16 32 76
  edit "" 16 80 32 380
  user 48 16 68 384
  text "Color:" 88 16 104 76 disabled
  user 84 80 108 120
  text "Values:" 124 16 140 76 disabled
  radio "Selected" 124 80 140 200
  radio "Masked" 124 210 140 330
}

# The Layer Mask Attributes dialog: the overlay's opacity (slider in item 3) and colour (swatch, item 5).
dialog 524 "Layer Mask Attributes" {
  bounds 120 200 270 600
  title "Layer Mask Attributes"
  button "OK" 110 300 134 380
  button "Cancel" 110 210 134 290
  user 16 16 36 384
  text "Color:" 56 16 72 76 disabled
  user 52 80 76 120
}

menu 183 "Copy Mask To" {
  item "New Mask"
}

# Save Path: the name under which the chosen outlines of the document are stored in the path library;
# alert 25 asks before a path of that name is replaced.
dialog 24 "Save Path" {
  bounds 100 160 226 520
  title "Save Path"
  button "OK" 88 272 110 348
  button "Cancel" 88 184 110 260
  edit "" 42 16 58 344
  text "Name of the stored path:" 16 16 32 344 disabled
}

alert 25 "Replace Path" {
  kind caution
  default 1
  button "Replace"
  button "Cancel"
  text "A path of this name is already in the library. Replace it?"
}

# The Selections palette's list, right-clicked: the chosen outlines of the document stored as a path, and
# the chosen path deleted from the library.
menu 1519 "Selection List" {
  item "Save Path..."
  item "Delete Path"
}

# Generate Mask (Effects > Objects > Auto Mask): where the values come from, in a pop-up of menu 99, and
# whether they are stored inverted. Item 3 is kept hidden; the clone source items are enabled only while
# the document has a clone source.
dialog 118 "Generate Mask" {
  bounds 120 200 250 540
  title "Generate Mask"
  button "OK" 92 248 114 324
  button "Cancel" 92 160 114 236
  text "" 0 0 0 0 disabled
  popup 99 20 16 40 324
  checkbox "Inverted" 56 16 72 200
}

menu 99 "Generate Mask Source" {
  item "Paper Grain"
  item "Difference From Clone Source"
  item "Clone Source Selection"
  item "Image Luminance"
  item "Clone Source Luminance"
  item "Distance From Current Color"
}

menu 127 "Mask Sources" {
  item "Paper Grain"
  item "Difference From Clone Source"
  item "Clone Source Selection"
  item "Image Luminance"
  item "Clone Source Luminance"
  item "Distance From Current Color"
}

# Select > Feather Select and Masks > Feather Mask: the feather radius in pixels, titled after what it feathers.
dialog 191 "Feather" {
  bounds 120 200 230 480
  title "Feather"
  button "OK" 72 192 94 264
  button "Cancel" 72 104 94 176
  edit "" 20 120 36 200
  text "Feather:" 20 16 36 112
  text "pixels" 20 208 36 264
}

# Select > Widen, Contract, Smooth and Border Selection: how many pixels, titled after the command.
dialog 192 "Selection Edge" {
  bounds 120 200 230 480
  title "Selection Edge"
  button "OK" 72 192 94 264
  button "Cancel" 72 104 94 176
  edit "" 20 120 36 200
  text "By:" 20 16 36 112
  text "pixels" 20 208 36 264
}

# Color Mask (Select > Masks): the preview in item 3 (a drag pans it; the colours taken in show in the mask
# colour), the widths and softnesses of hue, saturation and value on sliders the program draws in items 4
# to 9, and whether the matching colours are kept out.
dialog 139 "Color Mask" {
  bounds 100 120 352 660
  title "Color Mask"
  button "OK" 216 444 240 524
  button "Cancel" 216 354 240 434
  user 12 16 212 216
  user 16 228 36 524
  user 44 228 64 524
  user 72 228 92 524
  user 100 228 120 524
  user 128 228 148 524
  user 156 228 176 524
  checkbox "Invert" 184 228 200 400
}
