# Express Texture (Effects > Surface Control): the live preview in item 3 (a drag pans it), the threshold,
# texture weight and contrast on sliders the program draws in items 4 to 6, and where the texture comes
# from in the pop-up of item 8 (menu 95; the document's channels are added after it). Compiled into the
# main resource file.
dialog 22 "Express Texture" {
  bounds 100 140 372 600
  title "Express Texture"
  button "OK" 236 372 260 452
  button "Cancel" 236 282 260 362
  user 12 16 212 216
  user 20 228 40 452
  user 52 228 72 452
  user 84 228 104 452
  text "Using:" 124 228 140 282 disabled
  popup 95 120 286 140 452
}

menu 95 "Express Texture Using" {
  item "Paper Grain"
  item "Image Luminance"
  item "Original Luminance"
}

menu 123 "Express Texture Sources" {
  item "Paper Grain"
  item "Image Luminance"
  item "Original Luminance"
  item "-"
  item "Channel 1"
  item "Channel 2"
  item "Channel 3"
}

# Make Paper Texture (File > Libraries > Papers): the new paper's name, the screen's spacing and angle on
# sliders the program draws in items 4 and 5, its spot pattern in the pop-up of item 7 (menu 97), and the
# tile repeated over the preview in item 8.
dialog 108 "Make Paper Texture" {
  bounds 110 150 390 560
  title "Make Paper Texture"
  button "OK" 244 320 268 396
  button "Cancel" 244 232 268 308
  edit "" 16 70 32 396
  user 48 14 68 396
  user 80 14 100 396
  text "Pattern:" 116 14 132 70 disabled
  popup 97 112 74 132 250
  user 144 14 232 396
  text "Name:" 16 14 32 66 disabled
}

menu 97 "Paper Patterns" {
  item "Sines"
  item "Euclidean Dot"
  item "Lines"
  item "Diamond"
  item "Cross"
  item "Round Dot"
  item "Elliptic"
  item "Diagonal"
}

alert 97 "Replace Paper" {
  kind caution
  default 1
  button "Replace"
  button "Cancel"
  text "A paper of this name is already in the library. Replace it?"
}

# Capture Texture (File > Libraries > Papers): the new paper's name, and the width over which its edges
# are crossfaded into the rows and columns they wrap to, on a slider the program draws in item 4.
dialog 98 "Capture Texture" {
  bounds 140 180 280 540
  title "Capture Texture"
  button "OK" 100 264 124 344
  button "Cancel" 100 172 124 252
  edit "" 16 70 32 344
  user 52 14 72 344
  text "Name:" 16 14 32 66 disabled
}

# Make Fractal Pattern (File > Libraries > Patterns): the preview in item 3 (a new 128 x 128 texture at
# every drawing), the power, feature size, softness, angle and thinness on sliders the program draws in
# items 4 to 8, the new document's size in the radio buttons 9 to 13 (128 to 2048), and the output kind in
# the pop-up of item 15 (menu 64).
dialog 64 "Make Fractal Pattern" {
  bounds 90 120 396 620
  title "Make Fractal Pattern"
  button "OK" 268 412 292 488
  button "Cancel" 268 324 292 400
  user 14 14 242 242
  user 20 256 40 488
  user 52 256 72 488
  user 84 256 104 488
  user 116 256 136 488
  user 148 256 168 488
  radio "128" 204 256 220 310
  radio "256" 204 312 220 366
  radio "512" 204 368 220 422
  radio "1024" 228 256 244 310
  radio "2048" 228 312 244 366
  text "Size:" 182 256 198 310 disabled
  popup 64 248 14 268 242
}

menu 64 "Fractal Output" {
  item "Height"
  item "Height and Slope"
  item "Slopes"
}
