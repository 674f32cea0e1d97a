# The brush method pop-ups: menu 192 lists the method categories (item n + 1 is category n); menu
# 2150 + n lists the submethods of category n in the order of their pen types (category 4 shows menu 2151).
menu 192 "Method" {
  item "Buildup"
  item "Cover"
  item "Eraser"
  item "Drip"
  item "Mask"
  item "Cloning"
  item "Wet"
  item "Wet Paint"
  item "Plug-in"
}

menu 2150 "Buildup" {
  item "Soft Buildup"
  item "Grainy Soft Buildup"
  item "Grainy Hard Buildup"
  item "Grainy Edge Buildup"
  item "Hard Buildup"
}

menu 2151 "Cover" {
  item "Flat Cover"
  item "Soft Cover"
  item "Grainy Flat Cover"
  item "Unnamed Cover"
  item "Grainy Hard Cover"
  item "Grainy Edge Cover"
}

menu 2152 "Eraser" {
  item "Soft Eraser"
  item "Soft Bleach"
  item "Soft Darkener"
  item "Soft Paint Thinner"
  item "Grainy Colorize"
}

menu 2153 "Drip" {
  item "Soft Drip"
  item "Hard Drip"
  item "Grainy Soft Drip"
  item "Grainy Hard Drip"
}

menu 2155 "Cloning" {
  item "Flat Cloning"
  item "Soft Cloning"
  item "Grainy Hard Cloning"
  item "Grainy Soft Cloning"
  item "Drip Cloning"
}

menu 2156 "Wet" {
  item "Grainy Wet Buildup"
  item "Wet Diffuse"
  item "Wet Eraser"
}

menu 2157 "Wet Paint" {
  item "Grainy Wet Paint Buildup"
  item "Wet Paint Diffuse"
  item "Wet Paint Eraser"
}

# The clone types of a cloning variant (item n + 1 is clone type n); its title names the type's choice
# in the script list.
menu 526 "Clone Type" {
  item "No Offset"
  item "Normal"
  item "Rotate and Scale"
  item "Scale"
  item "Rotate"
  item "Rotate and Mirror"
  item "Rotate, Scale and Shear"
  item "Bilinear"
  item "Projective"
}

# Copy Variant: the categories come as the pop-up's menu (186), made when the dialog opens.
dialog 151 "Copy Variant" {
  bounds 160 200 280 520
  title "Copy Variant"
  button "Copy" 84 230 108 310
  button "Cancel" 84 140 108 220
  text "Copy the variant into the category:" 12 16 30 310 disabled
  popup 186 44 16 64 310
}

# The category and variant a tablet pointer starts with: 1 and 2 for the pen tip, 3 and 4 for an
# airbrush pointer, 7 and 8 for another pen.
strings 29 "Pen Defaults" {
  1: "Pens"
  2: "Round Pen"
  3: "Markers"
  4: "Build-up Marker"
  7: "Pencils"
  8: "Sketch Pencil"
  13: "Cloners"
  14: "Soft Cloner"
}

# Open Brush Library: the library folders listed in item 3 (drawn through list definition 541).
dialog 541 "Brush Library" {
  bounds 140 200 420 480
  title "Open Brush Library"
  button "Open" 244 190 268 270
  button "Cancel" 244 100 268 180
  user 12 12 228 268
  button "Import..." 244 10 268 90
}

resource 'LDEF' 541 { zeros 6 }

# Save Stroke: the name the kept stroke is saved under (item 3), and the question before a saved stroke of
# that name is replaced.
dialog 318 "Stroke Name" {
  bounds 160 200 270 520
  title "Save Stroke"
  button "OK" 74 230 98 310
  button "Cancel" 74 140 98 220
  edit "" 40 16 56 310
  text "Name of the stroke:" 12 16 30 310 disabled
}

alert 319 "Replace Stroke" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "A stroke named \"^0\" is already saved. Replace it?"
}
