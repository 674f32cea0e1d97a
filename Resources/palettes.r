# The built-in palette definitions, compiled into the main resource file after main.r.
# Palette 1 is the toolbox (page 2 under the themed look, page 1 otherwise), palette 2 docks at the top
# right of the frame, palette 3 is the tool property bar (one page per tool page) and palette 4 holds
# the cards. Widgets name the element they show and the command they run. The toolbox buttons stand in the
# order of the tool table (brush, text, the three selection shapes, layer adjuster, crop, selection
# adjuster, cloner, rubber stamp, eraser, dropper, paint bucket, magnifier, grabber, rotate page), two to
# a row; pictures 1001 to 1016 and 1040 to 1043 are their icons.

palette 128 "Toolbox" {
    id 1  title "Toolbox"  size 56 320
    state 1 "Classic" {
        size 56 320
        group 1 16 value -1 command "Set Tool" doubleclick "Tool"
        object 1 2 bounds 4 2 30 28 flags 0x8000A00 name "Brush" picture 1001 element "Current Tool" on
        object 2 2 bounds 4 28 30 54 flags 0x8000A00 name "Text" picture 1012 element "Current Tool"
        object 3 2 bounds 32 2 58 28 flags 0x8000A00 name "Rectangle Selection" picture 1002 element "Current Tool"
        object 4 2 bounds 32 28 58 54 flags 0x8000A00 name "Oval Selection" picture 1040 element "Current Tool"
        object 5 2 bounds 60 2 86 28 flags 0x8000A00 name "Lasso" picture 1003 element "Current Tool"
        object 6 2 bounds 60 28 86 54 flags 0x8000A00 name "Layer Adjuster" picture 1041 element "Current Tool"
        object 7 2 bounds 88 2 114 28 flags 0x8000A00 name "Crop" picture 1005 element "Current Tool"
        object 8 2 bounds 88 28 114 54 flags 0x8000A00 name "Selection Adjuster" picture 1042 element "Current Tool"
        object 9 2 bounds 116 2 142 28 flags 0x8000A00 name "Cloner" picture 1016 element "Current Tool"
        object 10 2 bounds 116 28 142 54 flags 0x8000A00 name "Rubber Stamp" picture 1043 element "Current Tool"
        object 11 2 bounds 144 2 170 28 flags 0x8000A00 name "Eraser" picture 1006 element "Current Tool"
        object 12 2 bounds 144 28 170 54 flags 0x8000A00 name "Dropper" picture 1007 element "Current Tool"
        object 13 2 bounds 172 2 198 28 flags 0x8000A00 name "Paint Bucket" picture 1008 element "Current Tool"
        object 14 2 bounds 172 28 198 54 flags 0x8000A00 name "Magnifier" picture 1009 element "Current Tool"
        object 15 2 bounds 200 2 226 28 flags 0x8000A00 name "Grabber" picture 1010 element "Current Tool"
        object 16 2 bounds 200 28 226 54 flags 0x8000A00 name "Rotate Page" picture 1011 element "Current Tool"
    }
    state 2 "Themed" {
        size 56 320
        group 1 16 value -1 command "Set Tool" doubleclick "Tool"
        object 1 2 bounds 4 2 30 28 flags 0x8000A00 name "Brush" picture 1001 element "Current Tool" on
        object 2 2 bounds 4 28 30 54 flags 0x8000A00 name "Text" picture 1012 element "Current Tool"
        object 3 2 bounds 32 2 58 28 flags 0x8000A00 name "Rectangle Selection" picture 1002 element "Current Tool"
        object 4 2 bounds 32 28 58 54 flags 0x8000A00 name "Oval Selection" picture 1040 element "Current Tool"
        object 5 2 bounds 60 2 86 28 flags 0x8000A00 name "Lasso" picture 1003 element "Current Tool"
        object 6 2 bounds 60 28 86 54 flags 0x8000A00 name "Layer Adjuster" picture 1041 element "Current Tool"
        object 7 2 bounds 88 2 114 28 flags 0x8000A00 name "Crop" picture 1005 element "Current Tool"
        object 8 2 bounds 88 28 114 54 flags 0x8000A00 name "Selection Adjuster" picture 1042 element "Current Tool"
        object 9 2 bounds 116 2 142 28 flags 0x8000A00 name "Cloner" picture 1016 element "Current Tool"
        object 10 2 bounds 116 28 142 54 flags 0x8000A00 name "Rubber Stamp" picture 1043 element "Current Tool"
        object 11 2 bounds 144 2 170 28 flags 0x8000A00 name "Eraser" picture 1006 element "Current Tool"
        object 12 2 bounds 144 28 170 54 flags 0x8000A00 name "Dropper" picture 1007 element "Current Tool"
        object 13 2 bounds 172 2 198 28 flags 0x8000A00 name "Paint Bucket" picture 1008 element "Current Tool"
        object 14 2 bounds 172 28 198 54 flags 0x8000A00 name "Magnifier" picture 1009 element "Current Tool"
        object 15 2 bounds 200 2 226 28 flags 0x8000A00 name "Grabber" picture 1010 element "Current Tool"
        object 16 2 bounds 200 28 226 54 flags 0x8000A00 name "Rotate Page" picture 1011 element "Current Tool"
    }
}

palette 129 "Colors" {
    id 2  title "Colors"  size 220 36
    object 1 7 bounds 6 8 30 32 flags 0xA00 name "Swatch" command "Set Current Color" element "Current Color" draw "Current Color" help "Current colour"
    object 7 12 bounds 8 38 28 120 flags 0xA00 name "Swap Colors" command "Swap Colors" element "Swap Colors"
    object 8 23 bounds 8 126 28 218 flags 0xA00 name "Clone Color" command "Toggle Use Clone Color" element "Use Clone Color"
}

palette 130 "Property Bar" {
    id 3  title "Property Bar"  size 900 36
    state 1 { size 900 36 }
    state 2 { size 900 36 }
    state 3 { size 900 36 }
    state 4 "Brush" {
        size 900 36
        object 1 8 bounds 11 44 25 164 alt 9 168 27 212 extent 9 -26 27 212 flags 0x8000A00 name "Size" range 0 433853 4338 format 2 command "Set Brush Size" element "Brush Size"
        object 2 4 bounds 4 222 32 224 flags 0xA00
        object 3 8 bounds 11 284 25 404 alt 9 408 27 452 extent 9 214 27 452 flags 0x8000A00 name "Opacity" range 0 65536 655 format 7 command "Set Brush Opacity" element "Brush Opacity"
        object 4 4 bounds 4 462 32 464 flags 0xA00
        object 5 8 bounds 11 514 25 634 alt 9 638 27 682 extent 9 444 27 682 flags 0x8000A00 name "Grain" range 0 65536 655 format 7 command "Set Brush Grain" element "Brush Grain"
    }
    state 5 { size 900 36 }
    # The selection tools' page: how a drag combines with the selection (the mode's values 0 subtract, 1 add,
    # 2 replace, in the group's order), then the magic wand's settings, which "magic_wand_down" uses.
    state 6 "Rectangle Selection" {
        size 900 36
        group 20 3 buttons value -1 command "Set Selection Mode"
        object 20 24 bounds 9 10 27 80 flags 0x8000A00 name "Subtract" element "Selection Mode"
        object 21 24 bounds 9 84 27 150 flags 0x8000A00 name "Add" element "Selection Mode"
        object 22 24 bounds 9 154 27 230 flags 0x8000A00 name "Replace" element "Selection Mode" on
        object 1 8 bounds 11 284 25 404 alt 9 408 27 452 extent 9 214 27 452 flags 0x8000A00 name "Tolerance" range 0 16711680 65536 format 6 command "Set Wand Tolerance" element "Wand Tolerance"
        object 2 8 bounds 11 524 25 644 alt 9 648 27 692 extent 9 454 27 692 flags 0x8000A00 name "Feather" range 0 16711680 65536 format 6 command "Set Wand Color Feather" element "Wand Color Feather"
        object 3 23 bounds 8 700 28 790 flags 0x8000A00 name "Anti-Alias" on command "Toggle Wand Antialias" element "Wand Antialias"
        object 4 23 bounds 8 796 28 896 flags 0x8000A00 name "Contiguous" on command "Toggle Wand Contiguous" element "Wand Contiguous"
        object 5 7 bounds 6 10 30 34 flags 0x8000A00 name "Mask Color" command "Set Mask Color" element "Mask Color" draw "Mask Color" help "The colour masks are shown in"
    }
    state 7 { size 900 36 }
    state 8 "Paint Bucket" {
        size 900 36
        object 1 8 bounds 11 64 25 184 alt 9 188 27 232 extent 9 -6 27 232 flags 0x8000A00 name "Tolerance" range 0 16711680 65536 format 6 command "Set Bucket Tolerance" element "Bucket Tolerance"
        object 2 8 bounds 11 304 25 424 alt 9 428 27 472 extent 9 234 27 472 flags 0x8000A00 name "Feather" range 0 16711680 65536 format 6 command "Set Bucket Color Feather" element "Bucket Color Feather"
        object 3 23 bounds 8 490 28 590 flags 0x8000A00 name "Anti-Alias" command "Toggle Bucket Antialias" element "Bucket Antialias"
        object 4 7 bounds 6 606 30 630 flags 0x8000A00 name "Fill With" element "Fill Preview" draw "Fill With" help "What the bucket fills with"
        object 5 20 bounds 6 640 30 676 flags 0x8000A00 name "Fill Color" element "Fill Selector" help "The colour the bucket fills with; click to choose it"
    }
    # The text tool's page, laid out to fit the bar docked beside the colours on a 1280-pixel screen: the
    # font, point size, tracking and leading of new text and of the current text layer, its alignment
    # (icons shown left, centre, right; the group's first member is right: the alignment is 2 - the chosen
    # one); then whether the shared controls after it edit the text or its shadow (item 1 the shadow), the
    # shadow (above the text, below it, none), the opacity, colour (a swatch and its arrow) and blur of the
    # text or its shadow, its directional blur, the blur's direction and the composite method; how the text
    # follows its curve and where it starts on it; the text's angle. The commands without a name are given by
    # number. The fields with an arrow open a slider.
    state 9 "Text" {
        size 900 36
        object 6 9 bounds 9 4 27 68 flags 0x8000A00 box 9 4 27 68 menu 1033 command "Set Text Font" element "Text Font" help "The text's font"
        object 1 8 bounds 11 100 25 130 alt 9 134 27 174 extent 9 74 27 174 flags 0x8000A00 name "Size" range 65536 32768000 65536 format 3 command "Set Text Point Size" element "Text Point Size"
        object 19 1 bounds 10 188 26 204 flags 0x4A00 name "Tracking" picture 1028 help "Room between the characters"
        object 3 8 bounds 8 216 28 260 flags 0x8001A00 range -65536 131072 655 format 4 command "Set Text Tracking" element "Text Tracking" help "Room between the characters"
        object 23 1 bounds 10 254 26 270 flags 0x4A00 name "Leading" picture 1029 help "Room between the lines"
        object 5 8 bounds 8 284 28 326 flags 0x8001A00 range 0 262144 655 format 4 command "Set Text Leading" element "Text Leading" help "Room between the lines"
        group 20 3 value -1 command "Set Text Align"
        object 22 2 bounds 7 318 29 340 flags 0x8004A00 name "Left" picture 1025 element "Text Align" on
        object 21 2 bounds 7 340 29 362 flags 0x8004A00 name "Center" picture 1026 element "Text Align"
        object 20 2 bounds 7 362 29 384 flags 0x8000A00 name "Right" picture 1027 element "Text Align"
        object 7 4 bounds 4 390 32 392 flags 0xA00
        object 8 9 bounds 9 398 27 464 flags 0x8000A00 box 9 398 27 464 menu 1034 command "#480" element "Text Settings For" help "Whether the controls that follow edit the text or its shadow"
        object 9 9 bounds 9 460 27 546 flags 0x8000A00 box 9 460 27 546 menu 1035 command "#481" element "Text Shadow State" help "The text's shadow"
        object 24 11 bounds 12 554 24 594 flags 0x4A00 name "Opacity"
        object 10 8 bounds 8 594 28 640 flags 0x8005A00 range 0 65536 655 format 7 command "#478" element "Text Opacity" help "Opacity of the text or its shadow"
        object 18 20 bounds 6 646 30 682 flags 0x8000A00 name "Text Color" element "PB Text Color Selector" help "Colour of the text or its shadow"
        object 25 11 bounds 12 676 24 700 flags 0x4A00 name "Blur"
        object 11 8 bounds 8 700 28 740 flags 0x8001A00 range 0 1310720 6554 format 3 command "#471" element "Text Blur" help "Blur of the text or its shadow"
        object 12 23 bounds 8 746 28 760 flags 0x8004A00 name "" command "#592" element "Text Directional Blur" help "Blur along one direction only"
        object 13 8 bounds 8 762 28 804 flags 0x8001A00 range 0 411775 1144 format 1 command "#472" element "Text Blur Direction" help "The direction of the blur"
        object 14 9 bounds 9 810 27 876 flags 0x8000A00 box 9 810 27 876 menu 132 command "#473" element "Text Composite Method" help "How the text or its shadow combines with the picture"
        object 15 9 bounds 9 878 27 944 flags 0x8000A00 box 9 878 27 944 menu 1036 command "#475" element "Text Curve Style" help "How the text follows its curve"
        object 16 8 bounds 8 954 28 1000 flags 0x8001A00 range 0 65536 655 format 7 command "#474" element "Text Curve Centering" help "Where on its curve the text starts"
        object 17 11 bounds 12 1006 24 1034 flags 0xA00 name "0\xB0" element "Text Angle Indicator" help "The text's angle"
    }
    state 10 { size 900 36 }
    state 11 { size 900 36 }
    state 12 { size 900 36 }
    state 13 { size 900 36 }
    state 14 { size 900 36 }
    # The shape selection and point tools' page: whether the selected shapes are stroked and filled, and the
    # colours of their stroke and fill (each selector a swatch as wide as it is high with its drop-down arrow
    # beside it), each change the shapes' own, one undo step; then the shape editing
    # tools (the group's index chooses, from its first button: convert point, scissors, remove point, add
    # point, the shape selection; shown in the other order).
    state 15 "Shape Selection" {
        size 900 36
        group 20 5 buttons value -1 command "Set Shape Edit Tool"
        object 1 23 bounds 8 10 28 68 flags 0x8000A00 name "Stroke" command "Toggle PB Shape Stroke" element "PB Shape Stroke"
        object 2 20 bounds 6 90 30 126 flags 0x8000A00 name "Stroke Color" element "PB Shape Stroke Color" help "Stroke colour of the selected shapes"
        object 3 23 bounds 8 140 28 178 flags 0x8000A00 name "Fill" command "Toggle PB Shape Fill" element "PB Shape Fill"
        object 4 20 bounds 6 204 30 240 flags 0x8000A00 name "Fill Color" element "PB Shape Fill Color" help "Fill colour of the selected shapes"
        object 5 4 bounds 4 248 32 250 flags 0xA00
        object 24 24 bounds 9 258 27 312 flags 0x8000A00 name "Select" element "Shape Edit Tools Update" on
        object 23 24 bounds 9 316 27 388 flags 0x8000A00 name "Add Point" element "Shape Edit Tools Update"
        object 22 24 bounds 9 392 27 486 flags 0x8000A00 name "Remove Point" element "Shape Edit Tools Update"
        object 21 24 bounds 9 490 27 556 flags 0x8000A00 name "Scissors" element "Shape Edit Tools Update"
        object 20 24 bounds 9 560 27 658 flags 0x8000A00 name "Convert Point" element "Shape Edit Tools Update"
    }
}

palette 131 "Cards" {
    id 4  title "Cards"  size 240 470  compact 0 24
    group 20 3 buttons value -1 command "Set Selection Mode"
    object 1 11 bounds 6 10 22 230 flags 0xA00 name "Widgets"
    object 2 25 bounds 26 6 30 234 flags 0xA00
    object 3 9 bounds 38 70 58 226 flags 0x8000A00 name "Method" box 38 70 58 226 labelrect 38 10 58 66 menu 192 label command "Set Brush Method" element "Brush Method"
    object 4 27 bounds 66 70 86 150 flags 0x8000A00 name "Name" limits 0 100
    object 5 8 bounds 66 160 86 226 flags 0x8001A00 name "Amount" range 0 65536 655 format 7 command "Set Brush Bleed" element "Brush Bleed"
    object 6 11 bounds 70 10 86 66 flags 0xA00 name "Name:"
    object 20 24 bounds 96 154 114 230 flags 0x8000A00 name "Subtract" element "Selection Mode"
    object 21 24 bounds 96 84 114 150 flags 0x8000A00 name "Add" element "Selection Mode"
    object 22 24 bounds 96 10 114 80 flags 0x8000A00 name "Replace" element "Selection Mode" on
    object 7 23 bounds 122 10 142 120 flags 0x8000A00 name "Preserve" on element "Preserve Transparency"
    object 8 23 bounds 122 124 142 230 flags 0x8000A00 name "Pick Up" element "Pick Up Underlying Color"
    object 9 5 bounds 150 6 152 234 flags 0xA00
    object 10 12 bounds 160 10 182 110 flags 0x8000A00 name "Apply" command "Apply Surface Texture"
    object 11 12 bounds 160 120 182 230 flags 0x8000A00 name "Reset" command "Reset Grabber"
    object 12 21 bounds 192 214 380 225 flags 0x8000A00 handler "Layer List"
    object 13 13 bounds 192 10 380 14 flags 0xA00
    object 14 22 bounds 192 30 380 47 flags 0x8000A00 notches 5 position 1 track 7 labels 8 
    object 16 17 bounds 236 64 252 80 name "Actual Size" picture 1009 command "Reset Zoom"
    object 17 6 bounds 232 100 258 126 name "Papers" pictures -1 -1 1015 1016 -1 -1 command "Toggle Papers"
    object 15 8 bounds 200 100 214 180 alt 198 184 216 226 extent 198 30 216 226 flags 0x8000A00 name "Bleed" range 0 65536 655 format 7 command "Set Brush Bleed" element "Brush Bleed"
    object 30 1 bounds 392 10 424 42 flags 0x8000A00 name "Wind" picture 1020 live procedure "Wind Direction" element "Wind Direction" help "Wind direction"
    object 31 3 bounds 432 10 448 42 flags 0xA00 name "Shade" picture 1021
    object 32 7 bounds 394 52 420 78 flags 0x8000A00 name "Swatch" command "Set Current Color" element "Current Color" draw "Current Color" help "Current colour"
    object 33 18 bounds 430 52 436 140 flags 0xA00 name "Band" color 0x3060C0 highlight 0xE0A020 help "Band"
    # A picture button and a picture menu show their picture at its own size (the icons are 16 square).
    object 34 19 bounds 397 93 413 109 flags 0x8000A00 name "Swap Picture" picture 1016 command "Swap Colors" help "Swap colours"
    object 35 29 bounds 397 127 413 143 flags 0x8000A00 name "Tracing Menu" picture 1001 menu 201 element "Tracing Paper"
    object 36 20 bounds 392 158 450 226 flags 0x8000A00 name "Brush Area" element "Current Brush" help "Current brush"
    # The pages below are the standard cards: each shows as a card of a card palette, its widgets below the
    # palette's own height (470) as many pixels as the card's content takes.
    state 1 "Colors" {
        size 240 792
        # The hue ring with the saturation-lightness triangle in its hole: dragging either changes the
        # edited colour (its marker follows); the strip below is a second hue control.
        object 111 1 bounds 476 10 596 130 aux 0 0 9 9 flags 0x28000A00 name "Hue Ring" picture 1061 marker 1064 live procedure "Color Hue Ring" markername "Color Hue Ring" element "Color Hue Ring" help "Hue of the edited colour"
        object 112 1 bounds 497 47 574 113 aux 0 0 9 9 flags 0x28000A00 name "Triangle" picture 1062 marker 1064 live procedure "Color Triangle" markername "Color Triangle" element "Color Triangle" help "Saturation and lightness of the edited colour"
        # The two colours: a click makes one the edited colour (its frame is two pixels wide), a double
        # click opens the colour picker on it.
        object 101 7 bounds 484 142 514 172 flags 0x8000A00 name "Current Swatch" command "Set Current Color" element "Current Color" draw "Current Color" help "Current colour"
        object 102 7 bounds 484 184 514 214 flags 0x8000A00 name "Background Swatch" command "Set Background Color" element "Background Color" draw "Background Color" help "Background colour"
        object 113 1 bounds 520 170 536 186 flags 0x8000A00 name "Swap" picture 1066 procedure "Swap Colors" element "Swap Colors" help "Swap the current and background colours"
        # The current colour as it paints: flat, and speckled by the brush's colour variability.
        object 114 7 bounds 544 142 560 178 flags 0xA00 name "Flat Color" element "Flat Color" draw "Flat Color" help "The current colour"
        object 115 7 bounds 544 178 560 214 flags 0xA00 name "Variable Color" element "Variable Color" draw "Variable Color" help "The current colour with its variability"
        object 116 7 bounds 568 142 584 158 flags 0x8000A00 name "Color Info" picture 1067 command "Toggle HSV RGB Square" help "Colour values as HSV or RGB"
        object 117 1 bounds 604 10 616 230 aux 0 0 5 9 flags 0x28000A00 name "Hue Strip" picture 1063 marker 1065 live procedure "Horizontal Hue Picker" markername "Horizontal Hue Picker" element "Horizontal Hue Picker" help "Hue of the edited colour"
        object 40 8 bounds 644 60 658 164 alt 642 168 660 212 extent 642 -10 660 212 flags 0x8000A00 name "Red" range 0 16711680 65536 format 6 command "Set Red" element "Red"
        object 99 8 bounds 670 60 684 164 alt 668 168 686 212 extent 668 -10 686 212 flags 0x8000A00 name "Green" range 0 16711680 65536 format 6 command "Set Green" element "Green"
        object 100 8 bounds 696 60 710 164 alt 694 168 712 212 extent 694 -10 712 212 flags 0x8000A00 name "Blue" range 0 16711680 65536 format 6 command "Set Blue" element "Blue"
        object 41 23 bounds 724 10 744 150 flags 0x8000A00 name "Use Clone Color" command "Toggle Use Clone Color" element "Use Clone Color" help "Paint with the clone colour"
    }
    # The Color Sets card: the current colour set's swatches (a click picks one, Ctrl-click stores the
    # current colour into it, a double click renames it) with their scroll bar, the colour set's commands
    # (menu 23: new, open, save, made from the picture, add, find, the orders), and its lock, grid and
    # names.
    state 3 "Color Sets" {
        size 240 674
        object 103 20 bounds 476 6 636 218 flags 0x8000A00 name "Color Set" element "Color Set List" help "The colour set: click a swatch to paint with its colour"
        object 104 21 bounds 476 218 636 229 flags 0x8000A00 element "Color Set List"
        object 108 29 bounds 648 10 664 26 flags 0x8000A00 name "Color Set Menu" picture 1044 menu 23 help "The colour set's commands"
        object 105 23 bounds 646 36 666 94 flags 0x8000A00 name "Lock" command "Toggle Color Set Lock" element "Color Set Lock" help "Lock the colour set against changes"
        object 106 23 bounds 646 98 666 154 flags 0x8000A00 name "Grid" command "Toggle Display Color Set Grid" element "Color Set Display Grid" help "Lines between the swatches"
        object 107 23 bounds 646 158 666 230 flags 0x8000A00 name "Names" command "Toggle Display Color Set Text" element "Color Set Display Text" help "The swatches' names"
    }
    # The Scripts card: the script the Play button plays, the stop, play, pause, step and record buttons
    # (pressed while a recording or playback is in that state), and the listed script with its scroll bar.
    state 2 "Scripts" {
        size 240 702
        object 90 20 bounds 476 10 496 50 flags 0x8000A00 name "Script" element "Current Script" help "The script the Play button plays"
        object 98 11 bounds 478 56 494 230 flags 0xA00 name "" element "Current Script"
        object 91 6 bounds 504 10 526 32 flags 0x8000A00 name "Stop" pictures -1 -1 1030 1031 -1 -1 command "Stop Script" help "Stop recording or playing"
        object 92 6 bounds 504 36 526 58 flags 0x8000A00 name "Play" pictures -1 -1 1032 1033 -1 -1 command "Play Script" element "Script Playing" help "Play the script"
        object 93 6 bounds 504 62 526 84 flags 0x8000A00 name "Pause" pictures -1 -1 1034 1035 -1 -1 command "Pause Script" element "Script Paused" help "Pause the playing script"
        object 94 6 bounds 504 88 526 110 flags 0x8000A00 name "Step" pictures -1 -1 1036 1037 -1 -1 command "Single Step Script" element "Script Single Step" help "Play the script a command at a time"
        object 95 6 bounds 504 114 526 136 flags 0x8000A00 name "Record" pictures -1 -1 1038 1039 -1 -1 command "Toggle Script Recording" element "Script Recording" help "Record a script"
        object 96 20 bounds 534 6 695 218 flags 0x8000A00 name "Script List" element "Script List" help "The commands of the listed script"
        object 97 21 bounds 534 218 695 229 flags 0x8000A00 element "Script List"
    }
    # The Layers card: the current layer's composite and depth methods (pop-ups the program fills), its
    # opacity and feather, the list of the front document's layers (drawn and clicked by the program) with its
    # scroll bar, and the button that drops the selected layers.
    state 4 "Layers" {
        size 240 856
        object 66 9 bounds 476 70 496 226 flags 0x8000A00 name "Composite" box 476 70 496 226 labelrect 476 6 496 66 label element "Floater Composite Method" help "How the current layer combines with the layers below"
        object 67 9 bounds 502 70 522 226 flags 0x8000A00 name "Depth" box 502 70 522 226 labelrect 502 6 522 66 label element "Floater Composite Depth" help "How the current layer's impasto depth combines"
        object 42 11 bounds 530 10 546 64 flags 0xA00 name "Opacity"
        object 65 8 bounds 530 68 544 172 alt 528 176 546 232 flags 0x8000A00 name "Floater Opacity" range 0 65536 655 format 7 command "Set Floater Opacity" element "Floater Opacity" help "Opacity of the selected layers"
        object 60 11 bounds 556 10 572 64 flags 0xA00 name "Feather"
        object 61 8 bounds 556 68 570 172 alt 554 176 572 232 flags 0x8000A00 name "Floater Feather" range 0 3276800 6554 format 3 command "Set Floater Feather" element "Floater Feather" help "Feather of the current layer"
        object 62 5 bounds 580 6 582 234 flags 0xA00
        object 63 20 bounds 588 6 824 218 flags 0x8000A00 name "Layers" element "Floater List" help "Layers"
        object 64 21 bounds 588 218 824 229 flags 0x8000A00 element "Floater List"
        object 43 12 bounds 830 10 850 110 flags 0x8000A00 name "Drop" command "Drop" help "Drop the floating layer"
    }
    # The Brushes card: the category and the variant of the current brush, each a drop-down of the library,
    # and their names.
    state 5 "Brushes" {
        size 240 520
        object 50 20 bounds 478 8 514 64 flags 0x8000A00 name "Category" element "Current Brush" help "Brush category"
        object 51 20 bounds 478 68 514 124 flags 0x8000A00 name "Variant" element "Current Variant" help "Brush variant"
        object 52 20 bounds 476 132 516 232 flags 0xA00 name "Names" element "Current Variant Label"
    }
    # The Papers card: the current paper's grain as it tiles the canvas, and its scale.
    state 6 "Papers" {
        size 240 540
        object 45 6 bounds 476 10 502 36 flags 0x8000A00 name "Papers" pictures -1 -1 1015 1016 -1 -1 command "Toggle Papers"
        object 130 20 bounds 476 44 532 100 flags 0x8000A00 name "Paper Swatch" element "Current Paper" help "Current paper"
        object 131 8 bounds 484 108 498 188 alt 482 192 500 232 flags 0x8000A00 name "Paper Scale" range 16384 262144 655 format 7 command "Set Paper Scale" element "Paper Scale" help "Paper scale"
    }
    state 7 "Quick Guide" {
        size 240 720
        object 46 11 bounds 476 10 492 230 flags 0xA00 name "Quick Guide"
        object 48 31 bounds 496 4 716 236 flags 0xA00 name "Guide Pages"
    }
    # The Auto-Painting card: the kept stroke painted again and again with varied pressure, length and
    # direction and a smaller brush, started and stopped here.
    state 8 "Auto-Painting" {
        size 240 686
        object 47 9 bounds 478 70 498 232 flags 0x8000A00 name "Stroke" box 478 70 498 232 labelrect 478 10 498 66 label command "AutoPaint Stroke" element "AutoPaint Stroke" help "The stroke painted"
        object 70 11 bounds 506 10 522 64 flags 0xA00 name "Random"
        object 71 8 bounds 506 68 520 172 alt 504 176 522 232 flags 0x8000A00 name "AutoPaint Randomness" range 0 65536 655 format 7 command "AutoPaint Randomness" element "AutoPaint Randomness Slider"
        object 72 11 bounds 530 10 546 64 flags 0xA00 name "Pressure"
        object 73 8 bounds 530 68 544 172 alt 528 176 546 232 flags 0x8000A00 name "AutoPaint Pressure" range 0 65536 655 format 7 command "AutoPaint Pressure" element "AutoPaint Pressure Slider"
        object 74 11 bounds 554 10 570 64 flags 0xA00 name "Length"
        object 75 8 bounds 554 68 568 172 alt 552 176 570 232 flags 0x8000A00 name "AutoPaint Length" range 0 65536 655 format 7 command "AutoPaint Length" element "AutoPaint Length Slider"
        object 76 11 bounds 578 10 594 64 flags 0xA00 name "Direction"
        object 77 8 bounds 578 68 592 172 alt 576 176 594 232 flags 0x8000A00 name "AutoPaint Direction" range 0 411775 6554 format 3 command "AutoPaint Direction" element "AutoPaint Direction Slider"
        object 78 11 bounds 602 10 618 64 flags 0xA00 name "Size"
        object 79 8 bounds 602 68 616 172 alt 600 176 618 232 flags 0x8000A00 name "AutoPaint Size" range 0 65536 655 format 7 command "AutoPaint Size" element "AutoPaint Size Slider"
        object 80 23 bounds 628 10 648 80 flags 0x8000A00 name "Pressure" on command "AutoPaint Pres Rnd" element "AutoPaint Pres Rnd Update" help "Vary the pressure of each stroke"
        object 81 23 bounds 628 84 648 154 flags 0x8000A00 name "Length" on command "AutoPaint Length Rnd" element "AutoPaint Length Rnd Update" help "Vary the length of each stroke"
        object 82 23 bounds 628 158 648 232 flags 0x8000A00 name "Direction" on command "AutoPaint Direction Rnd" element "AutoPaint Direction Rnd Update" help "Vary the direction of each stroke"
        object 83 12 bounds 658 10 680 110 flags 0x8000A00 name "Play" command "AP Play Script" element "AP Script Playing" help "Start auto-painting"
        object 84 12 bounds 658 120 680 220 flags 0x8000A00 name "Stop" command "AP Stop Script" element "AP Script Stopping" help "Stop auto-painting"
    }
}

# The Info palette: under its menu bar (the colour units, and whether the preview shows the picture or the
# picture on its printed page), the picture's preview, its size and resolution, and what the tool in hand
# reports: the pointer's place, the rectangle being drawn or moved, or the dropper's colour. Window > Info
# shows and hides it.
palette 133 "Info" {
    id 6  title "Info"  size 220 276
    object 1 26 bounds 0 0 18 220 flags 0xA00 name "Info Menus" menus 2 35 27 margin 8 slot 80
    object 2 20 bounds 24 8 120 212 flags 0xA00 name "Preview" element "Info Preview" draw "Info Preview" help "The picture, or the picture on its printed page"
    object 3 20 bounds 128 8 268 106 flags 0xA00 name "Document" element "Info Docinfo" draw "Info Docinfo" help "Size and resolution of the picture"
    object 4 4 bounds 128 110 268 112 flags 0xA00
    object 5 20 bounds 128 116 156 212 flags 0xA00 name "Position" element "Info XY" draw "Info XY" help "Where the pointer is"
    object 6 20 bounds 160 116 188 212 flags 0xA00 name "Size" element "Info WH" draw "Info WH" help "Width and height of the rectangle"
    object 7 20 bounds 192 116 228 212 flags 0xA00 name "Top Left" element "Info TL" draw "Info TL" help "Top and left, or the colour's hue, saturation, lightness"
    object 8 20 bounds 232 116 268 212 flags 0xA00 name "Bottom Right" element "Info BR" draw "Info BR" help "Bottom and right, or the colour's red, green and blue"
}

# The Info palette's menus: the units of the colour read-outs, and what the preview shows.
menu 35 "Units" {
  item "Actual|Info Actual"
  item "Percentage|Info Percentage"
  item "Hex|Info Hex"
}

menu 27 "Preview" {
  item "Canvas|Info Canvas Preview"
  item "Page Layout|Info Layout Preview"
}

picture 1001 "Brush" {
    size 16 16
    color "k" 0x303030
    color "r" 0xC03020
    row "................"
    row "................"
    row "............k..."
    row "...........k.k.."
    row "..........k.k..."
    row ".........k.k...."
    row ".........kk....."
    row "........k.k....."
    row ".......k.k......"
    row "....rrr.k......."
    row "...rrrrr........"
    row "...rrrrr........"
    row "...rrrrr........"
    row "....rrr........."
    row "................"
    row "................"
}

picture 1002 "Rectangle Selection" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "................"
    row "..k.k.k.k.k.kk.."
    row "................"
    row "..k..........k.."
    row "................"
    row "..k..........k.."
    row "................"
    row "..k..........k.."
    row "................"
    row "..k..........k.."
    row "..k.k.k.k.k.k..."
    row "................"
    row "................"
    row "................"
}

picture 1003 "Lasso" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "........k......."
    row ".....kkkkkkk...."
    row "...kk.......kk.."
    row "...k.........k.."
    row "..kk.........kk."
    row "...k.........k.."
    row "...kk.......kk.."
    row "....kkkkkkkk...."
    row "....k...k......."
    row "....k..........."
    row "...k............"
    row "...k............"
    row "...k............"
    row "................"
}

picture 1004 "Magic Wand" {
    size 16 16
    color "k" 0x303030
    color "y" 0xE0B000
    row "................"
    row "............y..."
    row "..........y.y.y."
    row "...........yyy.."
    row "............yyy."
    row "...........kk..."
    row "..........kk...."
    row ".........kk....."
    row "........kk......"
    row ".......kk......."
    row "......kk........"
    row ".....kk........."
    row "....kk.........."
    row "...kk..........."
    row "................"
    row "................"
}

picture 1005 "Crop" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "....k..........."
    row "....k..........."
    row "....k..........."
    row ".kkkkkkkkkkk...."
    row "....k......k...."
    row "....k......k...."
    row "....k......k...."
    row "....k......k...."
    row "....k......k...."
    row "....k......k...."
    row "....kkkkkkkkkkk."
    row "...........k...."
    row "...........k...."
    row "...........k...."
    row "................"
}

picture 1006 "Eraser" {
    size 16 16
    color "k" 0x303030
    color "p" 0xE88AA0
    row "................"
    row "................"
    row "................"
    row "................"
    row "................"
    row "...kkkkkkkkkk..."
    row "...kppppkpppk..."
    row "...kppppkpppk..."
    row "...kppppkpppk..."
    row "...kppppkpppk..."
    row "...kkkkkkkkkk..."
    row "................"
    row "................"
    row "................"
    row "................"
    row "................"
}

picture 1007 "Dropper" {
    size 16 16
    color "b" 0x2050C0
    color "k" 0x303030
    row "................"
    row "............k..."
    row "...........kkk.."
    row "..........kkkkk."
    row "...........kkk.."
    row "..........kkk..."
    row ".........kk....."
    row "........kk......"
    row ".......kk......."
    row "......kk........"
    row ".....kk........."
    row "....kk.........."
    row "...kk..........."
    row "..b............."
    row "................"
    row "................"
}

picture 1008 "Paint Bucket" {
    size 16 16
    color "b" 0x2050C0
    color "k" 0x303030
    color "w" 0xFFFFFF
    row "................"
    row "................"
    row ".......k........"
    row "......k.k......."
    row "......k.k......."
    row ".....k..k......."
    row "...kkkkkkkk....."
    row "...kwwwwwwk....."
    row "...kwwwwwwkbb..."
    row "...kwwwwwwk.b..."
    row "...kwwwwwwk.bb.."
    row "...kwwwwwwk.bb.."
    row "...kwwwwwwk..b.."
    row "...kkkkkkkk....."
    row "................"
    row "................"
}

picture 1009 "Magnifier" {
    size 16 16
    color "k" 0x303030
    color "w" 0xFFFFFF
    row "................"
    row "................"
    row "....kkkkk......."
    row "...kkwwwkk......"
    row "..kkwwwwwkk....."
    row "..kwwwwwwwk....."
    row "..kwwwwwwwk....."
    row "..kwwwwwwwk....."
    row "..kkwwwwwkk....."
    row "...kkwwwkkk....."
    row "....kkkkk.kk...."
    row "...........kk..."
    row "............kk.."
    row ".............kk."
    row "..............k."
    row "................"
}

picture 1010 "Grabber" {
    size 16 16
    color "k" 0x303030
    color "s" 0xF0D0B0
    row "................"
    row "................"
    row "................"
    row "....k.k.k.k....."
    row "....k.k.k.k....."
    row "....k.k.k.k..k.."
    row "....k.k.k.k.k..."
    row "....k.k.k.k.k..."
    row "....kkkkkkkkk..."
    row "....ksssssssk..."
    row "....ksssssssk..."
    row "....ksssssssk..."
    row "....ksssssssk..."
    row "....kkkkkkkkk..."
    row "................"
    row "................"
}

picture 1011 "Rotate Page" {
    size 16 16
    color "k" 0x303030
    row "..........k....."
    row ".........k......"
    row "........k......."
    row ".....kkkkkkk...."
    row "....kk....kkk..."
    row "...kk.......kk.."
    row "...k.........k.."
    row "...k.........k.."
    row "..kk.........kk."
    row "...k.........k.."
    row "...k.........k.."
    row "...kk.......kk.."
    row "....kk.....kk..."
    row ".....kkkkkkk...."
    row "........k......."
    row "................"
}

picture 1012 "Text" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "................"
    row "...kkkkkkkkkk..."
    row "...kkkkkkkkkk..."
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row "................"
    row "................"
}

picture 1013 "Pen" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "........k......."
    row ".......kk......."
    row ".......k.k......"
    row "......k..k......"
    row "......k...k....."
    row ".....k....k....."
    row ".....k.kkk.k...."
    row "....k..kkk.k...."
    row "....k..kkk..k..."
    row "...k........k..."
    row "...k.........k.."
    row "..k..........k.."
    row "................"
    row "................"
}

picture 1014 "Rectangle" {
    size 16 16
    color "b" 0x2050C0
    color "k" 0x303030
    row "................"
    row "................"
    row "................"
    row "................"
    row "..kkkkkkkkkkkk.."
    row "..kbbbbbbbbbbk.."
    row "..kbbbbbbbbbbk.."
    row "..kbbbbbbbbbbk.."
    row "..kbbbbbbbbbbk.."
    row "..kbbbbbbbbbbk.."
    row "..kbbbbbbbbbbk.."
    row "..kbbbbbbbbbbk.."
    row "..kkkkkkkkkkkk.."
    row "................"
    row "................"
    row "................"
}

picture 1015 "Oval" {
    size 16 16
    color "g" 0x40A050
    color "k" 0x303030
    row "................"
    row "................"
    row "................"
    row "................"
    row "....kkkkkkkk...."
    row "...kkggggggkk..."
    row "...kggggggggk..."
    row "..kggggggggggk.."
    row "..kggggggggggk.."
    row "..kggggggggggk.."
    row "...kggggggggk..."
    row "...kkggggggkk..."
    row "....kkkkkkkk...."
    row "................"
    row "................"
    row "................"
}

picture 1016 "Cloner" {
    size 16 16
    color "k" 0x303030
    color "r" 0xC03020
    row "................"
    row "................"
    row "................"
    row ".....k.........."
    row "...kkkkk........"
    row "...k...k........"
    row "..kk...kk......."
    row "...k...k..r....."
    row "...kkkkkkrrrr..."
    row ".....k..rkrrr..."
    row ".......rrrrrrr.."
    row "........rrrrr..."
    row "........rrrrr..."
    row "..........r....."
    row "................"
    row "................"
}

picture 1040 "Oval Selection" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "................"
    row ".....k.k.k......"
    row "...k.......k...."
    row "................"
    row "..k.........k..."
    row "................"
    row "..k.........k..."
    row "................"
    row "...k.......k...."
    row ".....k.k.k......"
    row "................"
    row "................"
    row "................"
    row "................"
}

picture 1041 "Layer Adjuster" {
    size 16 16
    color "k" 0x303030
    color "b" 0x3060C0
    row "................"
    row "..k............."
    row "..kk............"
    row "..kkk..........."
    row "..kkkk.........."
    row "..kkkkk........."
    row "..kkkkkk........"
    row "..kkk..........."
    row "..k..k...bbbbbb."
    row "......k..bbbbbb."
    row ".........bbbbbb."
    row ".........bbbbbb."
    row ".........bbbbbb."
    row ".........bbbbbb."
    row "................"
    row "................"
}

picture 1042 "Selection Adjuster" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "..k............."
    row "..kk............"
    row "..kkk..........."
    row "..kkkk.........."
    row "..kkkkk........."
    row "..kkkkkk........"
    row "..kkk..........."
    row "..k..k..k.k.k.k."
    row "......k........."
    row "........k.....k."
    row "................"
    row "........k.....k."
    row "................"
    row "........k.k.k.k."
    row "................"
}

picture 1043 "Rubber Stamp" {
    size 16 16
    color "k" 0x303030
    color "r" 0xC03020
    row "................"
    row "......kkkk......"
    row ".....kkkkkk....."
    row ".....kkkkkk....."
    row "......kkkk......"
    row ".......kk......."
    row ".......kk......."
    row ".......kk......."
    row "...kkkkkkkkkk..."
    row "..kkkkkkkkkkkk.."
    row "..kkkkkkkkkkkk.."
    row "................"
    row "..rrrrrrrrrrrr.."
    row "................"
    row "................"
    row "................"
}

# The text page's icons: the three alignments, then tracking (the room between two letters) and leading
# (the room between two lines).
picture 1025 "Align Left" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row "..kkkkkkkk......"
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row "..kkkkkkk......."
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row "..kkkkkkkk......"
    row "................"
    row "................"
    row "................"
}

picture 1026 "Align Center" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row "....kkkkkkkk...."
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row ".....kkkkkk....."
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row "....kkkkkkkk...."
    row "................"
    row "................"
    row "................"
}

picture 1027 "Align Right" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row "......kkkkkkkk.."
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row ".......kkkkkkk.."
    row "................"
    row "..kkkkkkkkkkkk.."
    row "................"
    row "......kkkkkkkk.."
    row "................"
    row "................"
    row "................"
}

picture 1028 "Tracking" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "....k..k.....k.."
    row "...k.k.k.....k.."
    row "...k.k..k...k..."
    row "..k...k.k...k..."
    row "..kkkkk..k.k...."
    row ".k.....k.k.k...."
    row ".k.....k..k....."
    row "................"
    row "................"
    row "...k........k..."
    row "..kk........kk.."
    row ".kkkkkkkkkkkkkk."
    row "..kk........kk.."
    row "...k........k..."
    row "................"
}

picture 1029 "Leading" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "..k............."
    row ".kkk..kkkkkkkkk."
    row "kkkkk.kkkkkkkkk."
    row "..k............."
    row "..k............."
    row "..k............."
    row "..k............."
    row "..k............."
    row "..k............."
    row "..k............."
    row "..k............."
    row "kkkkk.kkkkkkkkk."
    row ".kkk..kkkkkkkkk."
    row "..k............."
    row "................"
}

# The Color Sets card's menu button: four swatches over the menu's triangle.
picture 1044 "Color Set Menu" {
    size 16 16
    color "r" 0xC83030
    color "y" 0xE8C020
    color "b" 0x3060C0
    color "g" 0x30A050
    color "k" 0x303030
    row "................"
    row ".rrrrrr..yyyyyy."
    row ".rrrrrr..yyyyyy."
    row ".rrrrrr..yyyyyy."
    row ".rrrrrr..yyyyyy."
    row "................"
    row ".bbbbbb..gggggg."
    row ".bbbbbb..gggggg."
    row ".bbbbbb..gggggg."
    row ".bbbbbb..gggggg."
    row "................"
    row "...kkkkkkkkkk..."
    row "....kkkkkkkk...."
    row ".....kkkkkk....."
    row "......kkkk......"
    row ".......kk......."
}

picture 1020 "Wind" {
    size 32 32
    color "k" 0x304050
    color "w" 0xD8E4F0
    color "a" 0x2060C0
    row "................................"
    row "...........kkkkkkkkkk..........."
    row "........kkkkkkkkkkkkkkkk........"
    row ".......kkkkwwwwaawwwwkkkk......."
    row "......kkkwwwwwwaawwwwwwkkk......"
    row ".....kkkwwwwwwwaawwwwwwwkkk....."
    row "....kkwwwwwwwwwaawwwwwwwwwkk...."
    row "...kkkwwwwwwwwwaawwwwwwwwwkkk..."
    row "..kkkwwwwwwwwwwaawwwwwwwwwwkkk.."
    row "..kkwwwwwwwwwwwaawwwwwwwwwwwkk.."
    row "..kkwwwwwwwwwwwaawwwwwwwwwwwkk.."
    row ".kkwwwwwwwwwwwwaawwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwaawwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwaawwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwaawwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwaawwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwwwwwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwwwwwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwwwwwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwwwwwwwwwwwwwwwkk."
    row ".kkwwwwwwwwwwwwwwwwwwwwwwwwwwkk."
    row "..kkwwwwwwwwwwwwwwwwwwwwwwwwkk.."
    row "..kkwwwwwwwwwwwwwwwwwwwwwwwwkk.."
    row "..kkkwwwwwwwwwwwwwwwwwwwwwwkkk.."
    row "...kkkwwwwwwwwwwwwwwwwwwwwkkk..."
    row "....kkwwwwwwwwwwwwwwwwwwwwkk...."
    row ".....kkkwwwwwwwwwwwwwwwwkkk....."
    row "......kkkwwwwwwwwwwwwwwkkk......"
    row ".......kkkkwwwwwwwwwwkkkk......."
    row "........kkkkkkkkkkkkkkkk........"
    row "...........kkkkkkkkkk..........."
    row "................................"
}

mask 1021 "Shade" {
    size 32 16
    row "####999999999999999999999999####"
    row "####999999999999999999999999####"
    row "####999999999999999999999999####"
    row "####888888888888888888888888####"
    row "####777777777777777777777777####"
    row "####666666666666666666666666####"
    row "####555555555555555555555555####"
    row "####444444444444444444444444####"
    row "####333333333333333333333333####"
    row "####444444444444444444444444####"
    row "####555555555555555555555555####"
    row "####666666666666666666666666####"
    row "####777777777777777777777777####"
    row "####888888888888888888888888####"
    row "####999999999999999999999999####"
    row "####999999999999999999999999####"
}

# The soft edge under a button of the brush lab's palette: darkest next to the button.
mask 1022 "Button Shade" {
    size 164 3
    row "#444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444444#"
    row "#666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666666#"
    row "##8888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888888##"
}

# The hue ring and strip: the program paints each opaque pixel in the hue a press there gives.
picture 1061 "Hue Ring" {
    size 120 120
    color "x" 0x808080
    row "........................................................................................................................"
    row "....................................................xxxxxxxxxxxxxxxx...................................................."
    row "...............................................xxxxxxxxxxxxxxxxxxxxxxxxxx..............................................."
    row "...........................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..........................................."
    row "........................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................................"
    row ".....................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx....................................."
    row "...................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..................................."
    row ".................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx................................."
    row "...............................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..............................."
    row ".............................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............................."
    row "............................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............................"
    row "..........................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.........................."
    row ".........................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................."
    row "........................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................"
    row "......................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......................"
    row ".....................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx....................."
    row "....................xxxxxxxxxxxxxxxxxxxxxxxxxxxxx......................xxxxxxxxxxxxxxxxxxxxxxxxxxxxx...................."
    row "...................xxxxxxxxxxxxxxxxxxxxxxxxxx..............................xxxxxxxxxxxxxxxxxxxxxxxxxx..................."
    row "..................xxxxxxxxxxxxxxxxxxxxxxxxx..................................xxxxxxxxxxxxxxxxxxxxxxxxx.................."
    row ".................xxxxxxxxxxxxxxxxxxxxxxxx......................................xxxxxxxxxxxxxxxxxxxxxxxx................."
    row "................xxxxxxxxxxxxxxxxxxxxxxx..........................................xxxxxxxxxxxxxxxxxxxxxxx................"
    row "...............xxxxxxxxxxxxxxxxxxxxxx..............................................xxxxxxxxxxxxxxxxxxxxxx..............."
    row "..............xxxxxxxxxxxxxxxxxxxxx..................................................xxxxxxxxxxxxxxxxxxxxx.............."
    row "..............xxxxxxxxxxxxxxxxxxxx....................................................xxxxxxxxxxxxxxxxxxxx.............."
    row ".............xxxxxxxxxxxxxxxxxxx........................................................xxxxxxxxxxxxxxxxxxx............."
    row "............xxxxxxxxxxxxxxxxxxx..........................................................xxxxxxxxxxxxxxxxxxx............"
    row "...........xxxxxxxxxxxxxxxxxxx............................................................xxxxxxxxxxxxxxxxxxx..........."
    row "...........xxxxxxxxxxxxxxxxxx..............................................................xxxxxxxxxxxxxxxxxx..........."
    row "..........xxxxxxxxxxxxxxxxxx................................................................xxxxxxxxxxxxxxxxxx.........."
    row ".........xxxxxxxxxxxxxxxxxx..................................................................xxxxxxxxxxxxxxxxxx........."
    row ".........xxxxxxxxxxxxxxxxx....................................................................xxxxxxxxxxxxxxxxx........."
    row "........xxxxxxxxxxxxxxxxx......................................................................xxxxxxxxxxxxxxxxx........"
    row "........xxxxxxxxxxxxxxxx........................................................................xxxxxxxxxxxxxxxx........"
    row ".......xxxxxxxxxxxxxxxxx........................................................................xxxxxxxxxxxxxxxxx......."
    row ".......xxxxxxxxxxxxxxxx..........................................................................xxxxxxxxxxxxxxxx......."
    row "......xxxxxxxxxxxxxxxx............................................................................xxxxxxxxxxxxxxxx......"
    row "......xxxxxxxxxxxxxxxx............................................................................xxxxxxxxxxxxxxxx......"
    row ".....xxxxxxxxxxxxxxxx..............................................................................xxxxxxxxxxxxxxxx....."
    row ".....xxxxxxxxxxxxxxxx..............................................................................xxxxxxxxxxxxxxxx....."
    row ".....xxxxxxxxxxxxxxx................................................................................xxxxxxxxxxxxxxx....."
    row "....xxxxxxxxxxxxxxxx................................................................................xxxxxxxxxxxxxxxx...."
    row "....xxxxxxxxxxxxxxx..................................................................................xxxxxxxxxxxxxxx...."
    row "....xxxxxxxxxxxxxxx..................................................................................xxxxxxxxxxxxxxx...."
    row "...xxxxxxxxxxxxxxx....................................................................................xxxxxxxxxxxxxxx..."
    row "...xxxxxxxxxxxxxxx....................................................................................xxxxxxxxxxxxxxx..."
    row "...xxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxx..."
    row "...xxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxx..."
    row "..xxxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxx.."
    row ".xxxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxx..........................................................................................xxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxxx."
    row ".xxxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxxx."
    row "..xxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxx........................................................................................xxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxxx.."
    row "..xxxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxxx.."
    row "...xxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxx..."
    row "...xxxxxxxxxxxxxx......................................................................................xxxxxxxxxxxxxx..."
    row "...xxxxxxxxxxxxxxx....................................................................................xxxxxxxxxxxxxxx..."
    row "...xxxxxxxxxxxxxxx....................................................................................xxxxxxxxxxxxxxx..."
    row "....xxxxxxxxxxxxxxx..................................................................................xxxxxxxxxxxxxxx...."
    row "....xxxxxxxxxxxxxxx..................................................................................xxxxxxxxxxxxxxx...."
    row "....xxxxxxxxxxxxxxxx................................................................................xxxxxxxxxxxxxxxx...."
    row ".....xxxxxxxxxxxxxxx................................................................................xxxxxxxxxxxxxxx....."
    row ".....xxxxxxxxxxxxxxxx..............................................................................xxxxxxxxxxxxxxxx....."
    row ".....xxxxxxxxxxxxxxxx..............................................................................xxxxxxxxxxxxxxxx....."
    row "......xxxxxxxxxxxxxxxx............................................................................xxxxxxxxxxxxxxxx......"
    row "......xxxxxxxxxxxxxxxx............................................................................xxxxxxxxxxxxxxxx......"
    row ".......xxxxxxxxxxxxxxxx..........................................................................xxxxxxxxxxxxxxxx......."
    row ".......xxxxxxxxxxxxxxxxx........................................................................xxxxxxxxxxxxxxxxx......."
    row "........xxxxxxxxxxxxxxxx........................................................................xxxxxxxxxxxxxxxx........"
    row "........xxxxxxxxxxxxxxxxx......................................................................xxxxxxxxxxxxxxxxx........"
    row ".........xxxxxxxxxxxxxxxxx....................................................................xxxxxxxxxxxxxxxxx........."
    row ".........xxxxxxxxxxxxxxxxxx..................................................................xxxxxxxxxxxxxxxxxx........."
    row "..........xxxxxxxxxxxxxxxxxx................................................................xxxxxxxxxxxxxxxxxx.........."
    row "...........xxxxxxxxxxxxxxxxxx..............................................................xxxxxxxxxxxxxxxxxx..........."
    row "...........xxxxxxxxxxxxxxxxxxx............................................................xxxxxxxxxxxxxxxxxxx..........."
    row "............xxxxxxxxxxxxxxxxxxx..........................................................xxxxxxxxxxxxxxxxxxx............"
    row ".............xxxxxxxxxxxxxxxxxxx........................................................xxxxxxxxxxxxxxxxxxx............."
    row "..............xxxxxxxxxxxxxxxxxxxx....................................................xxxxxxxxxxxxxxxxxxxx.............."
    row "..............xxxxxxxxxxxxxxxxxxxxx..................................................xxxxxxxxxxxxxxxxxxxxx.............."
    row "...............xxxxxxxxxxxxxxxxxxxxxx..............................................xxxxxxxxxxxxxxxxxxxxxx..............."
    row "................xxxxxxxxxxxxxxxxxxxxxxx..........................................xxxxxxxxxxxxxxxxxxxxxxx................"
    row ".................xxxxxxxxxxxxxxxxxxxxxxxx......................................xxxxxxxxxxxxxxxxxxxxxxxx................."
    row "..................xxxxxxxxxxxxxxxxxxxxxxxxx..................................xxxxxxxxxxxxxxxxxxxxxxxxx.................."
    row "...................xxxxxxxxxxxxxxxxxxxxxxxxxx..............................xxxxxxxxxxxxxxxxxxxxxxxxxx..................."
    row "....................xxxxxxxxxxxxxxxxxxxxxxxxxxxxx......................xxxxxxxxxxxxxxxxxxxxxxxxxxxxx...................."
    row ".....................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx....................."
    row "......................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......................"
    row "........................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................"
    row ".........................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................."
    row "..........................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.........................."
    row "............................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............................"
    row ".............................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............................."
    row "...............................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..............................."
    row ".................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx................................."
    row "...................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..................................."
    row ".....................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx....................................."
    row "........................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................................"
    row "...........................................xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..........................................."
    row "...............................................xxxxxxxxxxxxxxxxxxxxxxxxxx..............................................."
    row "....................................................xxxxxxxxxxxxxxxx...................................................."
    row "........................................................................................................................"
}

# The saturation-lightness triangle: the program paints it in the edited hue.
picture 1062 "Color Triangle" {
    size 66 77
    color "x" 0x808080
    row "x................................................................."
    row "xx................................................................"
    row "xxxx.............................................................."
    row "xxxxxx............................................................"
    row "xxxxxxx..........................................................."
    row "xxxxxxxxx........................................................."
    row "xxxxxxxxxxx......................................................."
    row "xxxxxxxxxxxx......................................................"
    row "xxxxxxxxxxxxxx...................................................."
    row "xxxxxxxxxxxxxxxx.................................................."
    row "xxxxxxxxxxxxxxxxxx................................................"
    row "xxxxxxxxxxxxxxxxxxx..............................................."
    row "xxxxxxxxxxxxxxxxxxxxx............................................."
    row "xxxxxxxxxxxxxxxxxxxxxxx..........................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxx.........................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxx........................................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxx......................................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..............................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.............................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.........................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx....................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.............."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..........."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..........."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.............."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx....................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx......................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx........................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.........................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx............................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.............................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..............................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...................................."
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxx......................................"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxx........................................"
    row "xxxxxxxxxxxxxxxxxxxxxxxx.........................................."
    row "xxxxxxxxxxxxxxxxxxxxxxx..........................................."
    row "xxxxxxxxxxxxxxxxxxxxx............................................."
    row "xxxxxxxxxxxxxxxxxxx..............................................."
    row "xxxxxxxxxxxxxxxxxx................................................"
    row "xxxxxxxxxxxxxxxx.................................................."
    row "xxxxxxxxxxxxxx...................................................."
    row "xxxxxxxxxxxx......................................................"
    row "xxxxxxxxxxx......................................................."
    row "xxxxxxxxx........................................................."
    row "xxxxxxx..........................................................."
    row "xxxxxx............................................................"
    row "xxxx.............................................................."
    row "xx................................................................"
    row "x................................................................."
}

picture 1063 "Hue Strip" {
    size 220 12
    color "x" 0x808080
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    row "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
}

# The markers of the ring and triangle, and the strip's pointer.
picture 1064 "Color Marker" {
    size 9 9
    color "k" 0x000000
    color "w" 0xFFFFFF
    row "...kkk..."
    row ".kkkkkkk."
    row ".kwwwwwk."
    row "kkw...wkk"
    row "kkw...wkk"
    row "kkw...wkk"
    row ".kwwwwwk."
    row ".kkkkkkk."
    row "...kkk..."
}

picture 1065 "Hue Pointer" {
    size 9 5
    color "k" 0x000000
    color "w" 0xFFFFFF
    row "....k...."
    row "...kwk..."
    row "..kwwwk.."
    row ".kwwwwwk."
    row "kkkkkkkkk"
}

# Swap Colors, and the colour info mode's button.
picture 1066 "Swap Colors" {
    size 16 16
    color "k" 0x303030
    row "................"
    row "..k............."
    row ".kk............."
    row "kkkkkkkkkk......"
    row ".kk......k......"
    row "..k......k......"
    row ".........k......"
    row ".........k......"
    row "......kkkkkkk..."
    row ".......kkkkk...."
    row "........kkk....."
    row ".........k......"
    row "................"
    row "................"
    row "................"
    row "................"
}

picture 1067 "Color Info" {
    size 16 16
    color "r" 0xD03030
    color "g" 0x30A040
    color "b" 0x3050D0
    row "................"
    row "................"
    row "..rrrr.........."
    row "..rrrr.........."
    row "..rrrr..gggg...."
    row "..rrrr..gggg...."
    row "........gggg...."
    row "........gggg...."
    row "....bbbb........"
    row "....bbbb........"
    row "....bbbb........"
    row "....bbbb........"
    row "................"
    row "................"
    row "................"
    row "................"
}

# The Window menu texts of the standard cards: item 2n - 247 shows the card of command n, 2n - 246 hides it.
strings 402 "Card Texts" {
  1: "Show Colors"
  2: "Hide Colors"
  47: "Show Layers"
  48: "Hide Layers"
  71: "Underpainting"
  72: "Hide Underpainting"
  73: "Show Papers"
  74: "Hide Papers"
  75: "Show Quick Guide"
  76: "Hide Quick Guide"
  77: "Show Auto-Painting"
  78: "Hide Auto-Painting"
}

# The Quick Guide's pages (in the folder of items 7 and 12 of list 601): a card's topic by card number,
# and a palette's page by palette id.
strings 602 "Quick Guide Topics" {
  1: "colors.html"
  2: "colors.html"
  3: "brushes.html"
  4: "layers.html"
  5: "brushes.html"
  6: "papers.html"
  7: "quick_guide.html"
  8: "auto_painting.html"
}

strings 604 "Quick Guide Palette Pages" {
  1: "toolbox.html"
  2: "colors.html"
  3: "property_bar.html"
  4: "cards.html"
  5: "brushes.html"
}

# The Scripts card's buttons, off and on.
picture 1030 "Script Stop" {
    size 22 22
    color "x" 0x404040
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1031 "Script Stop On" {
    size 22 22
    color "x" 0x404040
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1032 "Script Play" {
    size 22 22
    color "x" 0x404040
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "........x............."
    row "........xx............"
    row "........xxx..........."
    row "........xxxx.........."
    row "........xxxxx........."
    row "........xxxxxx........"
    row "........xxxxxx........"
    row "........xxxxx........."
    row "........xxxx.........."
    row "........xxx..........."
    row "........xx............"
    row "........x............."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1033 "Script Play On" {
    size 22 22
    color "x" 0x20A040
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "........x............."
    row "........xx............"
    row "........xxx..........."
    row "........xxxx.........."
    row "........xxxxx........."
    row "........xxxxxx........"
    row "........xxxxxx........"
    row "........xxxxx........."
    row "........xxxx.........."
    row "........xxx..........."
    row "........xx............"
    row "........x............."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1034 "Script Pause" {
    size 22 22
    color "x" 0x404040
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1035 "Script Pause On" {
    size 22 22
    color "x" 0x2060C0
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row ".......xxx..xxx......."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1036 "Script Step" {
    size 22 22
    color "x" 0x404040
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......x......xx......."
    row "......xx.....xx......."
    row "......xxx....xx......."
    row "......xxxx...xx......."
    row "......xxxxx..xx......."
    row "......xxxxxx.xx......."
    row "......xxxxxx.xx......."
    row "......xxxxx..xx......."
    row "......xxxx...xx......."
    row "......xxx....xx......."
    row "......xx.....xx......."
    row "......x......xx......."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1037 "Script Step On" {
    size 22 22
    color "x" 0x2060C0
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......x......xx......."
    row "......xx.....xx......."
    row "......xxx....xx......."
    row "......xxxx...xx......."
    row "......xxxxx..xx......."
    row "......xxxxxx.xx......."
    row "......xxxxxx.xx......."
    row "......xxxxx..xx......."
    row "......xxxx...xx......."
    row "......xxx....xx......."
    row "......xx.....xx......."
    row "......x......xx......."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1038 "Script Record" {
    size 22 22
    color "x" 0x404040
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row ".........xxxx........."
    row ".......xxxxxxxx......."
    row ".......xxxxxxxx......."
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row ".......xxxxxxxx......."
    row ".......xxxxxxxx......."
    row ".........xxxx........."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

picture 1039 "Script Record On" {
    size 22 22
    color "x" 0xD02020
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row ".........xxxx........."
    row ".......xxxxxxxx......."
    row ".......xxxxxxxx......."
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row "......xxxxxxxxxx......"
    row ".......xxxxxxxx......."
    row ".......xxxxxxxx......."
    row ".........xxxx........."
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
    row "......................"
}

# The Selections palette: the stored selection paths of the current path library as icons (a double click
# places one in the front document, one dragged onto a document is placed where it is dropped, a right
# click saves the chosen outlines as a path or deletes the path), and the chosen path's name.
# Window > Library Palettes > Selections shows and hides it.
palette 134 "Selections" {
    id 0  title "Selections"  size 200 184
    object 1 20 bounds 6 6 150 183 flags 0x8000A00 name "Paths" element "Selection List" help "Stored paths: double-click or drag one; right-click to save"
    object 2 21 bounds 6 183 150 194 flags 0x8000A00 element "Selection List"
    object 3 11 bounds 158 8 174 192 flags 0xA00 name "" element "Current Selection"
}

# The Channels palette (Window > Channels): the channels of the front document, drawn and clicked by the
# program, with the list's scroll bar.
palette 135 "Channels" {
    id 8  title "Channels"  size 240 240
    object 1 20 bounds 6 6 234 218 flags 0x8000A00 name "Channels" element "Mask List" help "Channels: click to pick, the eye to show or hide"
    object 2 21 bounds 6 218 234 229 flags 0x8000A00 element "Mask List"
}

# The Brush Tracker palette (Window > Brush Tracker): the brushes of the tracker list file, one row each,
# with the list's scroll bar.
palette 142 "Brush Tracker" {
    id 46  title "Brush Tracker"  size 200 200
    object 1 20 bounds 6 6 194 183 flags 0x8000A00 name "Brushes" element "Image List" help "The brushes tried in the Brush Lab"
    object 2 21 bounds 6 183 194 194 flags 0x8000A00 element "Tracker"
}
