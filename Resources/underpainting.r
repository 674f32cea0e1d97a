# The Underpainting palette and the menus of its two pop-ups. Kept apart from palettes.r and read after the
# brush controls, so that the columns the palettes are first arranged in keep their places for the others.
# The Underpainting palette (Window > Underpainting): the colour style, the smart blur and the edge effect
# that restyle the current layer or canvas at once, and the buttons that keep the result as one undo step
# or put the picture back. The Edge slider is enabled while an edge effect type is chosen, Apply and Reset
# while a result is pending.
palette 136 "Underpainting" {
    id 40  title "Underpainting"  size 240 196
    object 1 9 bounds 10 84 30 232 flags 0x8000A00 name "Style" box 10 84 30 232 labelrect 10 6 30 80 menu 1040 label command "Underpainting Style" element "Underpainting Style" help "The colour style"
    object 2 11 bounds 40 6 56 80 flags 0xA00 name "Smart Blur"
    object 3 8 bounds 40 84 54 186 alt 38 190 56 232 flags 0x8000A00 name "Smart Blur" range 0 65536 655 format 7 command "Set Smart Blur" element "Smart Blur Slider" help "How far areas of one colour are smoothed"
    object 4 5 bounds 66 6 68 234 flags 0xA00
    object 5 9 bounds 76 84 96 232 flags 0x8000A00 name "Edge" box 76 84 96 232 labelrect 76 6 96 80 menu 1041 label command "Edge Effect Type" element "Edge Effect Type" help "The shape the picture fades out around"
    object 6 11 bounds 106 6 122 80 flags 0xA00 name "Amount"
    object 7 8 bounds 106 84 120 186 alt 104 190 122 232 flags 0x8000A00 name "Edge Amount" range 0 65536 655 format 7 command "Set Edge Amount" element "Edge Slider" help "How wide the faded border is"
    object 8 5 bounds 132 6 134 234 flags 0xA00
    object 9 12 bounds 146 20 168 110 flags 0x8000A00 name "Reset" command "Reset Underpainting" element "Underpainting Limbo" help "Put the picture back as it was"
    object 10 12 bounds 146 130 168 220 flags 0x8000A00 name "Apply" command "Apply Underpainting" element "Underpainting Limbo" help "Keep the result as one step that Undo takes back"
}

menu 1040 "Underpainting Style" {
  item "Unchanged"
  item "Lighter"
  item "Darker"
  item "Softer"
  item "More Contrast"
  item "Strong Contrast"
  item "Bright and Crisp"
  item "Hue Back"
  item "Hue Forward"
  item "Muted"
  item "Richer"
  item "Vivid"
  item "Grey"
}

menu 1041 "Edge Effect Type" {
  item "None"
  item "Rectangle"
  item "Oval"
  item "Jagged"
}
