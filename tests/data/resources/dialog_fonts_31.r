# Dialog font settings in the older list only, with a font name outside the table.
file type 'rsrc' creator 'RUVI'

strings 31 "Dialog fonts" {
  1: "Palatino"
  2: "10"
  10: "Geneva"
  11: "12"
}
