# The image processor's dialogs (Effects > Focus > Soften and Sharpen, Esoterica > Highpass): the live
# preview in item 3, which a drag pans, and the amount on a slider the program draws in item 4; Sharpen
# also has the highlight and shadow gains on sliders in items 7 and 8. Compiled into the main resource file.

dialog 534 "Soften" {
  bounds 100 160 324 560
  title "Soften"
  button "OK" 184 300 208 380
  button "Cancel" 184 210 208 290
  user 12 16 172 200
  user 44 216 64 384
  text "Soften the picture by the amount of blur." 12 216 40 384 disabled
  text "Drag in the preview to see another part." 120 216 152 384 disabled
}

dialog 535 "Sharpen" {
  bounds 100 160 324 560
  title "Sharpen"
  button "OK" 184 300 208 380
  button "Cancel" 184 210 208 290
  user 12 16 172 200
  user 44 216 64 384
  text "Sharpen the picture:" 12 216 28 384 disabled
  text "the amount is the radius." 28 216 40 384 disabled
  user 76 216 96 384
  user 100 216 120 384
  text "Highlight: lighter detail." 128 216 144 384 disabled
  text "Shadow: darker detail." 144 216 160 384 disabled
  text "Drag in the preview to pan." 160 216 176 384 disabled
}

dialog 536 "Highpass" {
  bounds 100 160 324 560
  title "Highpass"
  button "OK" 184 300 208 380
  button "Cancel" 184 210 208 290
  user 12 16 172 200
  user 44 216 64 384
  text "Keep only the detail finer than the amount, around middle grey." 12 216 40 384 disabled
  text "Drag in the preview to see another part." 120 216 152 384 disabled
}
