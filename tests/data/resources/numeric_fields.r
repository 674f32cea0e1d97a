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
