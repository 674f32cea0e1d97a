# Dialogs, menus and item tables the dialog tests drive by injected input.
file type 'rsrc' creator 'RUVI'

menu 9101 "Brush" {
  item "Round"
  item "Flat"
  item "(Bristle"
  item "Airbrush"
}

# Items: 1 OK, 2 Cancel, 3-4 name, 5-7 size (7 is hidden by the tests), 8 smooth edges, 9-10 tip,
# 11 the brush kind as a native pop-up, 12 its label, 13 a disabled field, 14 a user item, 15 a group title.
dialog 9100 "Brush Settings" {
  bounds 150 200 420 640
  title "Brush Settings"
  button "OK" 226 340 250 420
  button "Cancel" 226 250 250 330
  text "Name:" 22 20 38 90
  edit "Round 12" 22 100 38 300
  text "Size:" 54 20 70 90
  edit "12" 54 100 70 160
  edit "hidden" 54 200 70 260
  checkbox "Smooth edges" 88 20 106 200
  radio "Soft tip" 112 20 130 120
  radio "Hard tip" 112 130 130 240
  popup 9101 146 100 168 260
  text "Kind:" 149 20 165 90
  edit "locked" 88 230 104 300 disabled
  user 184 20 210 420
  text "Preview" 0 0 0 0
}

# The pop-up item of dialog 9100 is the layer's own control.
resource 'ASID' 9100 {
  u16 0
  u16 2
  u8 3  u16 0  u8 0
  u8 11 u16 0  u8 1
}

# One edit field alone: Tab comes back to it.
dialog 9110 "Single" {
  bounds 100 100 200 400
  title "Single"
  button "OK" 60 200 84 280
  edit "only" 20 20 36 200
}

# A dialog whose item list is missing, and one whose list is cut inside an item.
resource 'DLOG' 9120 { i16 100 i16 100 i16 200 i16 300 i16 1 u8 0 u8 0 i32 0 i16 9999 pstring "x" }
resource 'DLOG' 9121 { i16 100 i16 100 i16 200 i16 300 i16 1 u8 0 u8 0 i32 0 i16 9121 pstring "x" }
resource 'DITL' 9121 { i16 1 zeros 4 i16 10 i16 10 i16 30 i16 80 u8 4 u8 2 bytes "OK" zeros 4 i16 1 }
# A template cut before its item list id.
resource 'DLOG' 9122 { i16 100 i16 100 i16 200 i16 300 i16 1 }
# An item whose text runs past the list.
resource 'DITL' 9123 { i16 0 zeros 4 i16 10 i16 10 i16 30 i16 80 u8 8 u8 40 bytes "short" }
resource 'DLOG' 9123 { i16 100 i16 100 i16 200 i16 300 i16 1 u8 0 u8 0 i32 0 i16 9123 pstring "x" }

# 'ASID' tables cut short: no head at all, and a count past the entries present.
resource 'ASID' 9130 { u16 0 u8 1 }
resource 'ASID' 9131 { u16 0 u16 40 u8 11 u16 0 u8 1 u8 5 }

# A list definition to be pointed at a procedure of the program, and one holding code bytes.
resource 'LDEF' 9140 { zeros 6 }
resource 'LDEF' 9141 { hex "4EF9 0040 1000" }
resource 'LDEF' 9142 { hex "4EF9" }

# The dialog font settings.
strings 16031 "Dialog fonts" {
  1: "times"
  2: "11"
  10: "monaco"
  11: "ten"
  12: "7"
}
