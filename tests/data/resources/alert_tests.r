# Alerts, messages and the progress window the alert and progress tests drive by injected input.
file type 'rsrc' creator 'RUVI'

strings 1 "Messages" {
  11: "There is not enough memory to complete this operation."
  12: "The file \"^1\" could not be read."
}

# Formats with the four characters of a code: 8 is the one in use; the others are wrong on purpose.
strings 25 "Code Formats" {
  1: "Code %s."
  2: "Code %c%c%c."
  3: "100%% done: %c%c%c%c"
  4: "Code %c%c%c%c%d"
  8: "Error '%c%c%c%c': "
}

strings 27 "Function Messages" {
  3: "The function %s is not available."
}

strings 32 "Script Messages" {
  2: "The script library is damaged."
}

alert 6 "Message" {
  bounds 40 40 180 440
  kind stop
  button "OK"
  button "Cancel"
  text "^0"
}

alert 146 "Second Message" {
  bounds 40 40 160 400
  kind caution
  button "OK"
  text "^0"
}

# An alert whose second item is not there: Escape is left to the window layer.
alert 147 "One Button" {
  bounds 40 40 160 400
  kind note
  button "OK"
  text "^0"
}

# Cut inside its bounds: counts as missing.
resource 'ALRT' 148 { i16 40 i16 40 i16 160 }

# A template larger than the monitor.
alert 149 "Huge" {
  bounds 0 0 1200 1500
  button "OK"
  text "^0"
}

# The progress window: the message, a hint, and item 3 the marker's track.
dialog 99 "Progress" {
  bounds 0 0 84 260
  title "Progress"
  text "^3" 10 12 30 248
  text "Press Esc to stop." 30 12 46 248
  user 56 20 68 240
}
