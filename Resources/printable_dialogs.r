# The Enforce Printable Colors dialog: the live preview of the area clipped to the printable colours of
# the separation set in item 3, which a drag pans. Compiled into the main resource file.

dialog 104 "Printable Colors" {
  bounds 100 160 330 420
  title "Printable Colors"
  button "OK" 190 170 212 244
  button "Cancel" 190 80 212 154
  user 12 16 172 244
}
