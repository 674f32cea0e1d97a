# The built-in palette definitions, compiled into the main resource file after main.r.
# Palette 1 is the toolbox (page 2 under the themed look, page 1 otherwise), palette 2 docks at the top
# right of the frame, palette 3 is the tool property bar (one page per tool page) and palette 4 holds
# the cards. Their widgets come with the widget classes.

palette 128 "Toolbox" {
    id 1  title "Toolbox"  size 56 320
    state 1 "Classic" { size 56 320 }
    state 2 "Themed" { size 56 320 }
}

palette 129 "Colors" {
    id 2  title "Colors"  size 220 180
}

palette 130 "Property Bar" {
    id 3  title "Property Bar"  size 900 36
    state 1 { size 900 36 }
    state 2 { size 900 36 }
    state 3 { size 900 36 }
    state 4 { size 900 36 }
    state 5 { size 900 36 }
    state 6 { size 900 36 }
    state 7 { size 900 36 }
    state 8 { size 900 36 }
    state 9 { size 900 36 }
    state 10 { size 900 36 }
    state 11 { size 900 36 }
    state 12 { size 900 36 }
    state 13 { size 900 36 }
    state 14 { size 900 36 }
}

palette 131 "Cards" {
    id 4  title "Cards"  size 240 400  compact 0 24
}
