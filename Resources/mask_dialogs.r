# The Copy Mask dialog (Select > Masks > Duplicate Mask): where the current mask is copied, chosen in a
# pop-up of menu 183, whose fixed item is followed by the document's channels. Compiled into the main
# resource file.

dialog 171 "Copy Mask" {
  bounds 120 200 236 520
  title "Copy Mask"
  button "OK" 80 228 102 304
  button "Cancel" 80 140 102 216
  text "Copy the current mask to:" 16 16 32 300 disabled
  popup 183 40 16 60 304
}

menu 183 "Copy Mask To" {
  item "New Mask"
}
