# Two small palette definitions and a picture and mask, for the palette definition tests.
file type 'rsrc' creator 'GSPL'

palette 128 "Sample" {
    id 5  title "Sample"  size 120 80  compact 33 20  current 2
    group 1 2 buttons value -1 command "Pick" doubleclick "Twice"
    object 1 24 bounds 0 0 20 40 flags 0x8010A00
    object 2 24 bounds 0 40 20 80 flags 0x8010A00 group 3
    state 1 "One" { size 101 60 compact 1 0 }
    state 2 "Two" {
        size 102 60 compact 2 0
        group 3 1 value 0
        object 3 23 bounds 30 10 50 110 extent 29 9 51 111 alt 1 2 3 4 aux 5 6 7 8 flags 0x8010A00 name "Tick" command "Tick Command"
    }
}

palette 129 {
    id 6  size 40 30
}

picture 300 "Arrow" {
    size 3 2
    color "r" 0xFF0000
    color "b" 0x0000FF
    row "r.b"
    row "bbr"
}

mask 300 {
    size 2 1
    row ".9"
}
