# The shape attributes dialogs: the look of the selected shapes (305; changes show at once and Cancel
# takes them back) or of new shapes (316, without the name and the defaults button). Items 3 and 14 are
# the stroke and fill swatches (a double click asks for a colour), 5, 12, 13, 16 and 19 the sliders of
# stroke opacity, stroke width, miter limit, fill opacity and flatness, which the program draws; 6-8 the
# cap, 9-11 the join, 17-18 the fill rule, each a picture the program draws in a frame (red around the
# choice the shapes share); 21 stores the values shown as those of new shapes.

dialog 305 "Shape Attributes" {
  bounds 60 160 432 616
  title "Shape Attributes"
  button "OK" 336 360 358 440
  button "Cancel" 336 270 358 350
  user 16 16 40 56
  checkbox "Stroke" 20 66 36 200
  user 48 16 68 440
  user 101 70 125 106
  user 101 112 125 148
  user 101 154 125 190
  user 126 70 150 106
  user 126 112 150 148
  user 126 154 150 190
  user 76 16 96 440
  user 152 16 172 440
  user 188 16 212 56
  checkbox "Fill" 192 66 208 200
  user 220 16 240 440
  user 245 70 269 106
  user 245 112 269 148
  user 272 16 292 440
  edit "" 304 70 320 440
  button "Set as Defaults" 336 16 358 150
  text "Cap:" 105 16 121 66 disabled
  text "Join:" 130 16 146 66 disabled
  text "Fill rule:" 249 16 265 66 disabled
  text "Name:" 304 16 320 66 disabled
}

dialog 316 "Default Shape Attributes" {
  bounds 60 160 432 616
  title "Default Shape Attributes"
  button "OK" 336 360 358 440
  button "Cancel" 336 270 358 350
  user 16 16 40 56
  checkbox "Stroke" 20 66 36 200
  user 48 16 68 440
  user 101 70 125 106
  user 101 112 125 148
  user 101 154 125 190
  user 126 70 150 106
  user 126 112 150 148
  user 126 154 150 190
  user 76 16 96 440
  user 152 16 172 440
  user 188 16 212 56
  checkbox "Fill" 192 66 208 200
  user 220 16 240 440
  user 245 70 269 106
  user 245 112 269 148
  user 272 16 292 440
  edit "" 304 70 320 440
  button "Set as Defaults" 336 16 358 150
  text "Cap:" 105 16 121 66 disabled
  text "Join:" 130 16 146 66 disabled
  text "Fill rule:" 249 16 265 66 disabled
  text "Name:" 304 16 320 66 disabled
}

# The blend of the selected shapes: item 4 the steps between each two shapes (1 to 100), 6 the
# perspective (0.01 to 100; 1 spaces the steps evenly), 8-11 the spacing ramp, 13-15 how the colours mix,
# 16 the paths cut to match along their lengths, 17 closed paths started at their lowest points.
dialog 317 "Blend" {
  bounds 80 180 372 520
  title "Blend"
  button "OK" 256 244 278 324
  button "Cancel" 256 154 278 234
  text "Steps:" 16 16 32 110 disabled
  edit "" 16 116 32 176
  text "Perspective:" 44 16 60 110 disabled
  edit "" 44 116 60 176
  text "Spacing:" 76 16 92 110 disabled
  radio "Even" 76 116 92 220
  radio "Ease In" 96 116 112 220
  radio "Ease Out" 116 116 132 220
  radio "Ease In and Out" 136 116 152 320
  text "Colors:" 164 16 180 110 disabled
  radio "RGB" 164 116 180 320
  radio "HSL, hue rising" 184 116 200 320
  radio "HSL, hue falling" 204 116 220 320
  checkbox "Match lengths" 228 16 244 150
  checkbox "Align starts" 228 160 244 320
}

# Align: items 4-7 how the selected layers line up across (left, centre, right, not at all), 9-12 down
# (top, centre, bottom, not at all).
dialog 319 "Align" {
  bounds 80 180 256 500
  title "Align"
  button "OK" 140 228 162 308
  button "Cancel" 140 138 162 218
  text "Across:" 16 16 32 150 disabled
  radio "Left edges" 36 16 52 150
  radio "Centres" 56 16 72 150
  radio "Right edges" 76 16 92 150
  radio "Unchanged" 96 16 112 150
  text "Down:" 16 166 32 300 disabled
  radio "Top edges" 36 166 52 300
  radio "Centres" 56 166 72 300
  radio "Bottom edges" 76 166 92 300
  radio "Unchanged" 96 166 112 300
}

# The pictures of the cap (6016-6018: butt, round, square, the red line where the path ends), join
# (6019-6021: miter, round, bevel) and fill rule (6010 nonzero, 6011 even-odd) choices.

picture 6016 "Butt Cap" {
    size 32 20
    color "k" 0x303030
    color "r" 0xD02020
    row "................................"
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "..kkkkkkkkkkkkkkkkkkr..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "................................"
}

picture 6017 "Round Cap" {
    size 32 20
    color "k" 0x303030
    color "r" 0xD02020
    row "................................"
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "..kkkkkkkkkkkkkkkkkkrk.........."
    row "..kkkkkkkkkkkkkkkkkkrkk........."
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkk........."
    row "..kkkkkkkkkkkkkkkkkkrk.........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "................................"
}

picture 6018 "Square Cap" {
    size 32 20
    color "k" 0x303030
    color "r" 0xD02020
    row "................................"
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "..kkkkkkkkkkkkkkkkkkrkkk........"
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "....................r..........."
    row "................................"
}

picture 6019 "Miter Join" {
    size 32 20
    color "k" 0x303030
    row "................................"
    row "................................"
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "................................"
    row "................................"
    row "................................"
    row "................................"
}

picture 6020 "Round Join" {
    size 32 20
    color "k" 0x303030
    row "................................"
    row "................................"
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row ".........kkkkkkkkkkkkkkkkkkkkk.."
    row ".........kkkkkkkkkkkkkkkkkkkkk.."
    row "..........kkkkkkkkkkkkkkkkkkkk.."
    row "............kkkkkkkkkkkkkkkkkk.."
    row "................................"
    row "................................"
    row "................................"
    row "................................"
}

picture 6021 "Bevel Join" {
    size 32 20
    color "k" 0x303030
    row "................................"
    row "................................"
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkk.................."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row "........kkkkkkkkkkkkkkkkkkkkkk.."
    row ".........kkkkkkkkkkkkkkkkkkkkk.."
    row "..........kkkkkkkkkkkkkkkkkkkk.."
    row "...........kkkkkkkkkkkkkkkkkkk.."
    row "............kkkkkkkkkkkkkkkkkk.."
    row "................................"
    row "................................"
    row "................................"
    row "................................"
}

picture 6010 "Nonzero Fill" {
    size 32 20
    color "k" 0x303030
    color "b" 0x6F8FCF
    row "................................"
    row "................................"
    row "......kkkkkkkkkkkkkkkkkkkk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbkkkkkkkkkkbbbbk......"
    row "......kbbbbkbbbbbbbbkbbbbk......"
    row "......kbbbbkbbbbbbbbkbbbbk......"
    row "......kbbbbkbbbbbbbbkbbbbk......"
    row "......kbbbbkbbbbbbbbkbbbbk......"
    row "......kbbbbkkkkkkkkkkbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kkkkkkkkkkkkkkkkkkkk......"
    row "................................"
    row "................................"
}

picture 6011 "Even-Odd Fill" {
    size 32 20
    color "k" 0x303030
    color "b" 0x6F8FCF
    row "................................"
    row "................................"
    row "......kkkkkkkkkkkkkkkkkkkk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbkkkkkkkkkkbbbbk......"
    row "......kbbbbk........kbbbbk......"
    row "......kbbbbk........kbbbbk......"
    row "......kbbbbk........kbbbbk......"
    row "......kbbbbk........kbbbbk......"
    row "......kbbbbkkkkkkkkkkbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kbbbbbbbbbbbbbbbbbbk......"
    row "......kkkkkkkkkkkkkkkkkkkk......"
    row "................................"
    row "................................"
}
