# A dialog of three pages under a tab strip. Each page is its items up to its tab (a user item), followed
# by the tab's title: 3-4 and title 5, 6-7 and title 8, 9-10 and title 11. The tabs lie apart here; the
# strip moves the later pages onto the first.
file type 'rsrc' creator 'RUVI'

dialog 9320 "Tabs" {
  bounds 150 200 410 560
  title "Brush Options"
  button "OK" 220 270 244 350
  button "Cancel" 220 180 244 260
  checkbox "Smooth edges" 60 40 76 220
  user 20 20 44 320
  text "Brush" 0 0 16 60
  checkbox "Show grain" 140 40 156 220
  user 100 20 124 320
  text "Paper" 0 0 16 60
  edit "50" 220 40 236 120
  user 180 20 204 320
  text "Ink" 0 0 16 60
}
