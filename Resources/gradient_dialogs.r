# The gradient dialogs and the Gradients palette. Express In Image (Effects > Surface Control and File >
# Libraries > Gradients): the live preview of the target in item 3 and the bias, a shift along the gradient,
# on a slider the program draws in item 4. Capture Grad: the new gradient's name, and the question before one
# of that name is replaced. Compiled into the main resource file.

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

# The Gradients palette (Window > Library Palettes > Gradients): the gradient library's selector, the current
# gradient from 0 to 1 and its name, its type and order, and the angle ring (Ctrl-drag on a spiral sets the
# spirality) with the angle beside it, over the square of the current type.
palette 137 "Gradients" {
    id 41  title "Gradients"  size 240 208
    object 1 20 bounds 8 8 72 72 flags 0x8000A00 name "Gradient" element "Current Grad" help "The gradients of the library"
    object 2 7 bounds 8 80 36 232 flags 0x8000A00 name "Ramp" element "Linear Grad" draw "Linear Grad" help "The current gradient from 0 to 1"
    object 3 11 bounds 44 80 60 232 flags 0xA00 name "" element "Grad Name"
    object 4 9 bounds 80 70 100 232 flags 0x8000A00 name "Type" box 80 70 100 232 labelrect 80 8 100 66 menu 1042 label command "Set Grad Type" element "Grad Type" help "How the gradient lies over a fill"
    object 5 9 bounds 106 70 126 232 flags 0x8000A00 name "Order" box 106 70 126 232 labelrect 106 8 126 66 menu 1043 label command "Set Grad Order" element "Grad Order" help "How the gradient repeats"
    object 6 1 bounds 136 8 200 72 aux 136 8 146 18 flags 0x28000A00 name "Angle Ring" picture 1050 marker 1051 procedure "Grad Angle Ring" markername "Grad Angle Ring" element "Grad Angle Ring" help "Drag to turn; Ctrl-drag a spiral for its spirality"
    object 7 11 bounds 160 80 176 140 flags 0xA00 name "" element "Grad Angle"
    object 8 7 bounds 136 168 200 232 flags 0x8000A00 name "Preview" element "Grad Preview" draw "Current Grad" help "The current gradient over a square"
}

menu 1042 "Grad Type" {
  item "Linear"
  item "Circular"
  item "Radial"
  item "Spiral"
}

menu 1043 "Grad Order" {
  item "Left to Right"
  item "Left to Right Mirrored"
  item "Left to Right Twice"
  item "Right to Left"
  item "Right to Left Mirrored"
  item "Right to Left Twice"
}

# The angle ring and its knob.
picture 1050 "Grad Angle Ring" {
  size 64 64
  color "d" 0x505050
  color "g" 0xA8A8A8
  row "................................................................"
  row "..........................dddddddddddd.........................."
  row "......................ddddddggggggggdddddd......................"
  row "....................dddggggggggggggggggggddd...................."
  row "..................dddggggggggggggggggggggggddd.................."
  row "................ddggggggggggggggggggggggggggggdd................"
  row "..............dddggggggggggggggggggggggggggggggddd.............."
  row ".............ddggggggggggggggggggggggggggggggggggdd............."
  row "............ddggggggggggggggggggggggggggggggggggggdd............"
  row "...........dggggggggggggggggggggggggggggggggggggggggd..........."
  row "..........dgggggggggggggggddddddddddddgggggggggggggggd.........."
  row ".........dgggggggggggggdddd..........ddddgggggggggggggd........."
  row "........dggggggggggggddd................dddggggggggggggd........"
  row ".......ddgggggggggggdd....................ddgggggggggggdd......."
  row "......ddggggggggggdd........................ddggggggggggdd......"
  row "......dggggggggggdd..........................ddggggggggggd......"
  row ".....ddgggggggggdd............................ddgggggggggdd....."
  row ".....dgggggggggdd..............................ddgggggggggd....."
  row "....dgggggggggdd................................ddgggggggggd...."
  row "....dgggggggggd..................................dgggggggggd...."
  row "...ddggggggggd....................................dggggggggdd..."
  row "...dggggggggdd....................................ddggggggggd..."
  row "..ddggggggggd......................................dggggggggdd.."
  row "..dggggggggdd......................................ddggggggggd.."
  row "..dggggggggd........................................dggggggggd.."
  row "..dggggggggd........................................dggggggggd.."
  row ".ddgggggggdd........................................ddgggggggdd."
  row ".ddgggggggd..........................................dgggggggdd."
  row ".dggggggggd..........................................dggggggggd."
  row ".dggggggggd..........................................dggggggggd."
  row ".dggggggggd..........................................dggggggggd."
  row ".dggggggggd..........................................dggggggggd."
  row ".dggggggggd..........................................dggggggggd."
  row ".dggggggggd..........................................dggggggggd."
  row ".dggggggggd..........................................dggggggggd."
  row ".dggggggggd..........................................dggggggggd."
  row ".ddgggggggd..........................................dgggggggdd."
  row ".ddgggggggdd........................................ddgggggggdd."
  row "..dggggggggd........................................dggggggggd.."
  row "..dggggggggd........................................dggggggggd.."
  row "..dggggggggdd......................................ddggggggggd.."
  row "..ddggggggggd......................................dggggggggdd.."
  row "...dggggggggdd....................................ddggggggggd..."
  row "...ddggggggggd....................................dggggggggdd..."
  row "....dgggggggggd..................................dgggggggggd...."
  row "....dgggggggggdd................................ddgggggggggd...."
  row ".....dgggggggggdd..............................ddgggggggggd....."
  row ".....ddgggggggggdd............................ddgggggggggdd....."
  row "......dggggggggggdd..........................ddggggggggggd......"
  row "......ddggggggggggdd........................ddggggggggggdd......"
  row ".......ddgggggggggggdd....................ddgggggggggggdd......."
  row "........dggggggggggggddd................dddggggggggggggd........"
  row ".........dgggggggggggggdddd..........ddddgggggggggggggd........."
  row "..........dgggggggggggggggddddddddddddgggggggggggggggd.........."
  row "...........dggggggggggggggggggggggggggggggggggggggggd..........."
  row "............ddggggggggggggggggggggggggggggggggggggdd............"
  row ".............ddggggggggggggggggggggggggggggggggggdd............."
  row "..............dddggggggggggggggggggggggggggggggddd.............."
  row "................ddggggggggggggggggggggggggggggdd................"
  row "..................dddggggggggggggggggggggggddd.................."
  row "....................dddggggggggggggggggggddd...................."
  row "......................ddddddggggggggdddddd......................"
  row "..........................dddddddddddd.........................."
  row "................................................................"
}

picture 1051 "Grad Angle Knob" {
  size 10 10
  color "k" 0x202020
  color "w" 0xFFFFFF
  row "...kkkk..."
  row "..kkkkkk.."
  row ".kkwwwwkk."
  row "kkwwwwwwkk"
  row "kkwwwwwwkk"
  row "kkwwwwwwkk"
  row "kkwwwwwwkk"
  row ".kkwwwwkk."
  row "..kkkkkk.."
  row "...kkkk..."
}
