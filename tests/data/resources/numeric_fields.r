# Dialogs the numeric field and slider tests drive by injected input.
file type 'rsrc' creator 'RUVI'

# Items: 1 OK, 2 Cancel, 3-4 width in the dialog's unit, 5-6 a count, 7 a slider, 8 its percent field.
dialog 9300 "Numeric Fields" {
  bounds 150 200 350 640
  title "Numeric Fields"
  button "OK" 160 350 184 430
  button "Cancel" 160 260 184 340
  text "Width (cm):" 20 20 36 110
  edit "1.0" 20 120 36 200
  text "Count:" 50 20 66 110
  edit "5" 50 120 66 200
  user 90 80 110 300
  edit "50.0" 90 370 106 430
}

# A dialog run by a handler: 3-4 picture choices, 5 a slider and 6 its percent field, 7 a name field,
# 8 a popup item with its title 9, 10 a group box titled by 11, 12 a custom item.
dialog 9310 "Handler" {
  bounds 150 200 330 600
  title "Brush Look"
  button "OK" 140 310 164 390
  button "Cancel" 140 220 164 300
  user 20 20 40 44
  user 20 60 40 84
  user 70 80 90 300
  edit "0.0" 70 320 86 380
  edit "Round" 104 120 120 300
  user 20 200 40 320
  text "Tip:" 22 150 38 195
  user 132 12 168 110 disabled
  text "Look" 0 0 0 0
  user 140 120 160 200
}

menu 9313 "Tip" {
  item "Round"
  item "Flat"
  item "Fan"
}

# Pictures of the two choices (16 by 14).
resource 'PICT' 9311 "choice one" {
  hex "03 f0 00 00 00 00 00 0e 00 10 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 10 00 00 00 00 00 9a 00 00 00 ff 80 40"
  hex "00 00 00 00 00 0e 00 10 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 10 00 00 00 00 00 0e 00 10 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff"
  hex "ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30"
  hex "60 c0 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}
resource 'PICT' 9312 "choice two" {
  hex "03 f0 00 00 00 00 00 0e 00 10 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 10 00 00 00 00 00 9a 00 00 00 ff 80 40"
  hex "00 00 00 00 00 0e 00 10 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 10 00 00 00 00 00 0e 00 10 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 00"
  hex "00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00"
  hex "00 00 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff"
}

# The field messages, numbered so that the tests can tell them apart.
strings 1 "Messages" {
  12: "message 12"
  13: "message 13"
  87: "message 87"
}

# The message alert that shows them.
alert 6 "Message" {
  bounds 40 40 180 440
  kind stop
  button "OK"
  text "^0"
}
