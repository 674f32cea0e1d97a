# The library mover: two libraries of one kind side by side (lists 3 and 7, their names 4 and 8, their
# Open/Close buttons 2 and 5), New for the right side, Rename and Delete for the selected item (its name 15),
# the kind's heading 14. Items 10 to 12 are kept hidden.
dialog 45 "Library Mover" {
  bounds 60 60 530 700
  title "Library Mover"
  button "Done" 430 540 454 620
  button "Open..." 392 20 416 110
  user 62 20 382 300
  text "" 40 20 58 300 disabled
  button "Open..." 392 340 416 430
  button "New..." 392 440 416 530
  user 62 340 382 620
  text "" 40 340 58 620 disabled
  button "Rename..." 430 20 454 110
  user 0 0 0 0
  user 0 0 0 0
  user 0 0 0 0
  button "Delete" 430 120 454 210
  text "" 12 20 32 620 disabled
  text "" 434 220 454 530 disabled
}

# The new name of a library item.
dialog 46 "Rename Item" {
  bounds 180 220 290 560
  title "Rename"
  button "OK" 74 250 98 330
  button "Cancel" 74 160 98 240
  edit "" 40 16 56 330
  text "New name:" 12 16 30 330 disabled
}

resource 'LDEF' 1006 { zeros 6 }

# Capture Pattern (File > Libraries > Patterns): the name of the pattern made from the selection.
dialog 47 "Capture Pattern" {
  bounds 170 220 280 560
  title "Capture Pattern"
  button "OK" 74 250 98 330
  button "Cancel" 74 160 98 240
  edit "" 40 16 56 330
  text "Pattern name:" 12 16 30 330 disabled
}

# Add Nozzle To Library (File > Nozzles): the name of the nozzle made from the current document.
dialog 48 "Add Nozzle" {
  bounds 170 220 280 560
  title "Add Nozzle To Library"
  button "OK" 74 250 98 330
  button "Cancel" 74 160 98 240
  edit "" 40 16 56 330
  text "Nozzle name:" 12 16 30 330 disabled
}

# Save Weave (File > Libraries > Weaves): the name the current weave is stored under.
dialog 49 "Save Weave" {
  bounds 170 220 280 560
  title "Save Weave"
  button "OK" 74 250 98 330
  button "Cancel" 74 160 98 240
  edit "" 40 16 56 330
  text "Weave name:" 12 16 30 330 disabled
}
