# The menus whose items name the choices of the effects' settings-only script commands, for the script
# list. Compiled into the main resource file.

# Where a glass distortion or a surface texture takes its heights from.
menu 111 "Height Source" {
  item "Paper Grain"
  item "Image Luminance"
  item "Original Luminance"
  item "Current Mask"
  item "Clone Source Luminance"
  item "Inverse Image Luminance"
}

# How a glass distortion maps the heights to movement.
menu 10 "Glass Map" {
  item "Refraction"
  item "Displacement"
}

menu 11 "Glass Quality" {
  item "Good"
  item "Better"
}

# The video system Video Legal Colors keeps to.
menu 124 "Video System" {
  item "NTSC"
  item "PAL"
}

# Where a custom tile's outlines come from.
menu 527 "Tile Lines" {
  item "Bricks"
  item "Pattern"
  item "Clone Source Luminance"
  item "Paper Grain"
  item "Current Mask"
}
