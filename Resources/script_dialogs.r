# Dialogs of scripts and frame stacks: the script chooser, naming a new script or look, a script's
# information, the script options, the script list's value editors, and the frame stack options and
# movie saving choices. Item numbers are the program's: keep their order.

# The chooser's list cells are drawn by the program: its list definition is filled in at run time.
resource 'LDEF' 57 { zeros 6 }

dialog 57 "Scripts" {
  bounds 80 120 392 520
  title "Scripts"
  button "Choose" 272 312 294 388
  button "Cancel" 272 224 294 300
  button "Delete" 120 300 142 388
  button "Info..." 152 300 174 388
  button "Library..." 16 300 38 388
  user 16 12 254 284
  text "" 262 100 278 284 disabled
  button "Import..." 56 300 78 388
  button "Export..." 88 300 110 388
  text "Size (bytes):" 262 12 278 96 disabled
}

dialog 58 "Name Script" {
  bounds 100 160 226 520
  title "Save Script"
  button "OK" 88 272 110 348
  button "Cancel" 88 184 110 260
  edit "" 42 16 58 344
  text "Name of the new script:" 16 16 32 344 disabled
}

dialog 94 "Name Look" {
  bounds 100 160 226 520
  title "Save Look"
  button "OK" 88 272 110 348
  button "Cancel" 88 184 110 260
  edit "" 42 16 58 344
  text "Name of the new look:" 16 16 32 344 disabled
}

dialog 84 "Script Information" {
  bounds 100 160 278 540
  title "Script Information"
  button "OK" 140 292 162 368
  text "" 16 100 32 368 disabled
  text "" 40 100 56 368 disabled
  text "" 64 100 80 368 disabled
  text "" 88 100 104 368 disabled
  text "Name:" 16 16 32 96 disabled
  text "Size (bytes):" 40 16 56 96 disabled
  text "Recorded by:" 64 16 80 96 disabled
  text "Recorded on:" 88 16 104 96 disabled
}

dialog 135 "Script Options" {
  bounds 100 160 262 520
  title "Script Options"
  button "OK" 124 272 146 348
  button "Cancel" 124 184 146 260
  checkbox "Record the starting state" 16 16 32 344
  checkbox "Save frames while playing back" 40 16 56 344
  edit "" 72 124 88 172
  text "Frame interval:" 72 16 88 120 disabled
  text "tenths of a second" 72 178 88 344 disabled
}

# The script list's value editors. Item 3 holds the value, item 4 the parameter's name.
dialog 310 "Edit Check Box" {
  bounds 100 160 226 480
  title "Edit Value"
  button "OK" 88 232 110 308
  button "Cancel" 88 144 110 220
  checkbox "On" 44 16 60 300
  text "" 16 16 32 300 disabled
}

dialog 311 "Edit Number" {
  bounds 100 160 226 480
  title "Edit Value"
  button "OK" 88 232 110 308
  button "Cancel" 88 144 110 220
  edit "" 44 16 60 180
  text "" 16 16 32 300 disabled
}

dialog 312 "Edit Number In Range" {
  bounds 100 160 246 480
  title "Edit Value"
  button "OK" 108 232 130 308
  button "Cancel" 108 144 130 220
  edit "" 44 16 60 180
  text "" 16 16 32 300 disabled
  text "From ^0 to ^1" 72 16 88 300 disabled
}

dialog 313 "Edit Colour" {
  bounds 100 160 246 400
  title "Edit Colour"
  button "OK" 108 152 130 228
  button "Cancel" 108 64 130 140
  edit "" 16 80 32 128
  edit "" 44 80 60 128
  edit "" 72 80 88 128
  text "Red:" 16 16 32 76 disabled
  text "Green:" 44 16 60 76 disabled
  text "Blue:" 72 16 88 76 disabled
  text "0 to 255" 16 140 32 228 disabled
}

dialog 314 "Edit Text" {
  bounds 100 160 226 560
  title "Edit Text"
  button "OK" 88 312 110 388
  button "Cancel" 88 224 110 300
  edit "" 44 16 60 388
  text "" 16 16 32 388 disabled
}

# Frame stacks: how many layers of frames are kept, and how frames are stored.
dialog 169 "New Frame Stack" {
  bounds 100 160 280 580
  title "New Frame Stack"
  button "OK" 142 332 164 408
  button "Cancel" 142 244 164 320
  radio "2 layers of onion skin" 36 24 52 180
  radio "3 layers of onion skin" 56 24 72 180
  radio "4 layers of onion skin" 76 24 92 180
  radio "5 layers of onion skin" 96 24 112 180
  radio "Full colour (32 bits)" 36 192 52 408
  radio "Thousands of colours (16 bits)" 56 192 72 408
  radio "216 colours (8 bits)" 76 192 92 408
  radio "Grey (8 bits)" 96 192 112 408
  text "Layers:" 12 24 28 180 disabled
  text "Storage:" 12 192 28 408 disabled
}

dialog 170 "Open Frame Stack" {
  bounds 100 160 280 400
  title "Open Frame Stack"
  button "OK" 142 152 164 228
  button "Cancel" 142 64 164 140
  radio "2 layers of onion skin" 36 24 52 228
  radio "3 layers of onion skin" 56 24 72 228
  radio "4 layers of onion skin" 76 24 92 228
  radio "5 layers of onion skin" 96 24 112 228
  text "Layers:" 12 24 28 228 disabled
}

dialog 193 "Save Movie" {
  bounds 100 160 310 480
  title "Save Movie"
  button "OK" 168 232 190 308
  button "Cancel" 168 144 190 220
  radio "The current frame as a picture" 16 16 32 300
  radio "AVI movie" 36 16 52 300
  radio "QuickTime movie" 56 16 72 300
  radio "Numbered files" 76 16 92 300
  radio "GIF animation" 96 16 112 300
  edit "" 128 176 144 224
  text "Frames per second:" 128 36 144 172 disabled
}

# The frame stack palette, one dialog per number of onion-skin layers: 167 for 2 up to 164 for 5. Items 1
# and 2 show the current frame and the count, 3 to 8 are the first, back, stop, play, forward and last
# buttons, 9 the frame-rate slider; slot k has its thumbnail (10 + 3k), number (11 + 3k) and current-slot
# marker (12 + 3k); the last item shows the rate.
dialog 167 "Frame Stack 2" {
  bounds 40 100 224 430
  title "Frame Stack"
  definition 1993
  text "" 10 220 26 262 disabled
  text "" 10 266 26 322 disabled
  user 8 8 28 38
  user 8 42 28 72
  user 8 76 28 106
  user 8 110 28 140
  user 8 144 28 174
  user 8 178 28 208
  user 36 8 54 266
  user 62 8 133 101
  text "" 138 8 154 68 disabled
  user 138 78 153 87 disabled
  user 62 108 133 201
  text "" 138 108 154 168 disabled
  user 138 178 153 187 disabled
  text "" 37 270 53 322 disabled
}
dialog 166 "Frame Stack 3" {
  bounds 40 100 224 430
  title "Frame Stack"
  definition 1993
  text "" 10 220 26 262 disabled
  text "" 10 266 26 322 disabled
  user 8 8 28 38
  user 8 42 28 72
  user 8 76 28 106
  user 8 110 28 140
  user 8 144 28 174
  user 8 178 28 208
  user 36 8 54 266
  user 62 8 133 101
  text "" 138 8 154 68 disabled
  user 138 78 153 87 disabled
  user 62 108 133 201
  text "" 138 108 154 168 disabled
  user 138 178 153 187 disabled
  user 62 208 133 301
  text "" 138 208 154 268 disabled
  user 138 278 153 287 disabled
  text "" 37 270 53 322 disabled
}
dialog 165 "Frame Stack 4" {
  bounds 40 100 224 516
  title "Frame Stack"
  definition 1993
  text "" 10 220 26 262 disabled
  text "" 10 266 26 322 disabled
  user 8 8 28 38
  user 8 42 28 72
  user 8 76 28 106
  user 8 110 28 140
  user 8 144 28 174
  user 8 178 28 208
  user 36 8 54 352
  user 62 8 133 101
  text "" 138 8 154 68 disabled
  user 138 78 153 87 disabled
  user 62 108 133 201
  text "" 138 108 154 168 disabled
  user 138 178 153 187 disabled
  user 62 208 133 301
  text "" 138 208 154 268 disabled
  user 138 278 153 287 disabled
  user 62 308 133 401
  text "" 138 308 154 368 disabled
  user 138 378 153 387 disabled
  text "" 37 356 53 408 disabled
}
dialog 164 "Frame Stack 5" {
  bounds 40 100 224 616
  title "Frame Stack"
  definition 1993
  text "" 10 220 26 262 disabled
  text "" 10 266 26 322 disabled
  user 8 8 28 38
  user 8 42 28 72
  user 8 76 28 106
  user 8 110 28 140
  user 8 144 28 174
  user 8 178 28 208
  user 36 8 54 452
  user 62 8 133 101
  text "" 138 8 154 68 disabled
  user 138 78 153 87 disabled
  user 62 108 133 201
  text "" 138 108 154 168 disabled
  user 138 178 153 187 disabled
  user 62 208 133 301
  text "" 138 208 154 268 disabled
  user 138 278 153 287 disabled
  user 62 308 133 401
  text "" 138 308 154 368 disabled
  user 138 378 153 387 disabled
  user 62 408 133 501
  text "" 138 408 154 468 disabled
  user 138 478 153 487 disabled
  text "" 37 456 53 508 disabled
}

# The frame stack palette's pictures (pixel blocks of type 'X3IN'): 1 to 5 the soft shadow around a
# slot's thumbnail (1 its top-right corner, 2 its right edge, 3 its bottom-right corner, 4 its bottom
# edge, 5 its bottom-left corner; the edges are cut to the thumbnail's length), 6 the current slot's
# marker, 10 to 15 the faces of the first, back, stop, play, forward and last buttons and 20 to 25
# the same buttons pressed.
picture 'X3IN' 1 "shadow top right" {
  size 4 4
  color "a" 0x808080
  color "b" 0x9C9A96
  color "c" 0xB4B1AB
  color "e" 0xC8C4BD
  row "eeee"
  row "ccce"
  row "bbce"
  row "abce"
}
picture 'X3IN' 2 "shadow right" {
  size 4 128
  color "a" 0x808080
  color "b" 0x9C9A96
  color "c" 0xB4B1AB
  color "e" 0xC8C4BD
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
  row "abce"
}
picture 'X3IN' 3 "shadow bottom right" {
  size 4 4
  color "a" 0x808080
  color "b" 0x9C9A96
  color "c" 0xB4B1AB
  color "e" 0xC8C4BD
  row "abce"
  row "bbce"
  row "ccce"
  row "eeee"
}
picture 'X3IN' 4 "shadow bottom" {
  size 128 4
  color "a" 0x808080
  color "b" 0x9C9A96
  color "c" 0xB4B1AB
  color "e" 0xC8C4BD
  row "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
  row "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
  row "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"
  row "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"
}
picture 'X3IN' 5 "shadow bottom left" {
  size 4 4
  color "a" 0x808080
  color "b" 0x9C9A96
  color "c" 0xB4B1AB
  color "e" 0xC8C4BD
  row "ecba"
  row "ecbb"
  row "eccc"
  row "eeee"
}
picture 'X3IN' 6 "current slot" {
  size 9 15
  color "r" 0xC00000
  row "....r...."
  row "...rrr..."
  row "..rrrrr.."
  row ".rrrrrrr."
  row "rrrrrrrrr"
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
  row "...rrr..."
}
picture 'X3IN' 10 "first" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wllllllllkklllllklllllllllllgd"
  row "wllllllllkkllllkklllllllllllgd"
  row "wllllllllkklllkkklllllllllllgd"
  row "wllllllllkkllkkkklllllllllllgd"
  row "wllllllllkklkkkkklllllllllllgd"
  row "wllllllllkkllkkkklllllllllllgd"
  row "wllllllllkklllkkklllllllllllgd"
  row "wllllllllkkllllkklllllllllllgd"
  row "wllllllllkklllllklllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wggggggggggggggggggggggggggggd"
  row "dddddddddddddddddddddddddddddd"
}
picture 'X3IN' 20 "first pressed" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "dddddddddddddddddddddddddddddw"
  row "dggggggggggggggggggggggggggglw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgppppppppkkpppppkpppppppppplw"
  row "dgppppppppkkppppkkpppppppppplw"
  row "dgppppppppkkpppkkkpppppppppplw"
  row "dgppppppppkkppkkkkpppppppppplw"
  row "dgppppppppkkpkkkkkpppppppppplw"
  row "dgppppppppkkppkkkkpppppppppplw"
  row "dgppppppppkkpppkkkpppppppppplw"
  row "dgppppppppkkppppkkpppppppppplw"
  row "dgppppppppkkpppppkpppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dllllllllllllllllllllllllllllw"
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
}
picture 'X3IN' 11 "back" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllkllllkllllllllgd"
  row "wllllllllllllkklllkkllllllllgd"
  row "wlllllllllllkkkllkkkllllllllgd"
  row "wllllllllllkkkklkkkkllllllllgd"
  row "wlllllllllkkkkkkkkkkllllllllgd"
  row "wllllllllllkkkklkkkkllllllllgd"
  row "wlllllllllllkkkllkkkllllllllgd"
  row "wllllllllllllkklllkkllllllllgd"
  row "wlllllllllllllkllllkllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wggggggggggggggggggggggggggggd"
  row "dddddddddddddddddddddddddddddd"
}
picture 'X3IN' 21 "back pressed" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "dddddddddddddddddddddddddddddw"
  row "dggggggggggggggggggggggggggglw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppkppppkppppppplw"
  row "dgppppppppppppkkpppkkppppppplw"
  row "dgpppppppppppkkkppkkkppppppplw"
  row "dgppppppppppkkkkpkkkkppppppplw"
  row "dgpppppppppkkkkkkkkkkppppppplw"
  row "dgppppppppppkkkkpkkkkppppppplw"
  row "dgpppppppppppkkkppkkkppppppplw"
  row "dgppppppppppppkkpppkkppppppplw"
  row "dgpppppppppppppkppppkppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dllllllllllllllllllllllllllllw"
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
}
picture 'X3IN' 12 "stop" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wllllllllllkkkkkkkklllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wggggggggggggggggggggggggggggd"
  row "dddddddddddddddddddddddddddddd"
}
picture 'X3IN' 22 "stop pressed" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "dddddddddddddddddddddddddddddw"
  row "dggggggggggggggggggggggggggglw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgppppppppppkkkkkkkkpppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dllllllllllllllllllllllllllllw"
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
}
picture 'X3IN' 13 "play" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllklllllllllllllllgd"
  row "wlllllllllllkkllllllllllllllgd"
  row "wlllllllllllkkklllllllllllllgd"
  row "wlllllllllllkkkkllllllllllllgd"
  row "wlllllllllllkkkkklllllllllllgd"
  row "wlllllllllllkkkkllllllllllllgd"
  row "wlllllllllllkkklllllllllllllgd"
  row "wlllllllllllkkllllllllllllllgd"
  row "wlllllllllllklllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wggggggggggggggggggggggggggggd"
  row "dddddddddddddddddddddddddddddd"
}
picture 'X3IN' 23 "play pressed" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "dddddddddddddddddddddddddddddw"
  row "dggggggggggggggggggggggggggglw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppkpppppppppppppplw"
  row "dgpppppppppppkkppppppppppppplw"
  row "dgpppppppppppkkkpppppppppppplw"
  row "dgpppppppppppkkkkppppppppppplw"
  row "dgpppppppppppkkkkkpppppppppplw"
  row "dgpppppppppppkkkkppppppppppplw"
  row "dgpppppppppppkkkpppppppppppplw"
  row "dgpppppppppppkkppppppppppppplw"
  row "dgpppppppppppkpppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dllllllllllllllllllllllllllllw"
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
}
picture 'X3IN' 14 "forward" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllkllllkllllllllllllgd"
  row "wlllllllllkklllkklllllllllllgd"
  row "wlllllllllkkkllkkkllllllllllgd"
  row "wlllllllllkkkklkkkklllllllllgd"
  row "wlllllllllkkkkkkkkkkllllllllgd"
  row "wlllllllllkkkklkkkklllllllllgd"
  row "wlllllllllkkkllkkkllllllllllgd"
  row "wlllllllllkklllkklllllllllllgd"
  row "wlllllllllkllllkllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wggggggggggggggggggggggggggggd"
  row "dddddddddddddddddddddddddddddd"
}
picture 'X3IN' 24 "forward pressed" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "dddddddddddddddddddddddddddddw"
  row "dggggggggggggggggggggggggggglw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppkppppkppppppppppplw"
  row "dgpppppppppkkpppkkpppppppppplw"
  row "dgpppppppppkkkppkkkppppppppplw"
  row "dgpppppppppkkkkpkkkkpppppppplw"
  row "dgpppppppppkkkkkkkkkkppppppplw"
  row "dgpppppppppkkkkpkkkkpppppppplw"
  row "dgpppppppppkkkppkkkppppppppplw"
  row "dgpppppppppkkpppkkpppppppppplw"
  row "dgpppppppppkppppkppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dllllllllllllllllllllllllllllw"
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
}
picture 'X3IN' 15 "last" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllklllllkkllllllllgd"
  row "wlllllllllllkkllllkkllllllllgd"
  row "wlllllllllllkkklllkkllllllllgd"
  row "wlllllllllllkkkkllkkllllllllgd"
  row "wlllllllllllkkkkklkkllllllllgd"
  row "wlllllllllllkkkkllkkllllllllgd"
  row "wlllllllllllkkklllkkllllllllgd"
  row "wlllllllllllkkllllkkllllllllgd"
  row "wlllllllllllklllllkkllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wlllllllllllllllllllllllllllgd"
  row "wggggggggggggggggggggggggggggd"
  row "dddddddddddddddddddddddddddddd"
}
picture 'X3IN' 25 "last pressed" {
  size 30 20
  color "w" 0xFFFFFF
  color "l" 0xD4D0C8
  color "p" 0xC4C0B8
  color "g" 0x808080
  color "k" 0x000000
  color "d" 0x404040
  row "dddddddddddddddddddddddddddddw"
  row "dggggggggggggggggggggggggggglw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppkpppppkkppppppplw"
  row "dgpppppppppppkkppppkkppppppplw"
  row "dgpppppppppppkkkpppkkppppppplw"
  row "dgpppppppppppkkkkppkkppppppplw"
  row "dgpppppppppppkkkkkpkkppppppplw"
  row "dgpppppppppppkkkkppkkppppppplw"
  row "dgpppppppppppkkkpppkkppppppplw"
  row "dgpppppppppppkkppppkkppppppplw"
  row "dgpppppppppppkpppppkkppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dgpppppppppppppppppppppppppplw"
  row "dllllllllllllllllllllllllllllw"
  row "wwwwwwwwwwwwwwwwwwwwwwwwwwwwww"
}
