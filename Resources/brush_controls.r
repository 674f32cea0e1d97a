# The brush controls palette: a card (page) per panel of controls, each widget naming the element that
# shows the setting and the palette command that changes it; sliders give their range and the display
# style of their value text. Compiled into the main resource file after main.r.

palette 132 "Brush Controls" {
    id 5  title "Brush Controls"  size 260 360  current 1
    state 1 "General" {
        size 260 184
        object 1 9 bounds 8 96 28 252 flags 0x8000A00 name "Dab Type" box 8 96 28 252 labelrect 8 8 28 92 menu 166 label command "Set Dab Type" element "Dab Type"
        object 2 9 bounds 36 96 56 252 flags 0x8000A00 name "Brush Source" box 36 96 56 252 labelrect 36 8 56 92 menu 167 label command "Set Brush Source" element "Brush Source"
        object 3 9 bounds 64 96 84 252 flags 0x8000A00 name "Stroke Type" box 64 96 84 252 labelrect 64 8 84 92 menu 187 label command "Set Stroke Type" element "Stroke Type"
        object 4 9 bounds 92 96 112 252 flags 0x8000A00 name "Brush Tip" box 92 96 112 252 labelrect 92 8 112 92 menu 188 label command "Set Brush Tip" element "Brush Tip"
        object 105 11 bounds 123 8 139 92 flags 0xA00 name "Opacity"
        object 5 8 bounds 123 96 137 200 alt 121 204 139 252 flags 0x8000A00 name "Brush Opacity" range 0 65536 655 format 7 command "Set Brush Opacity" element "Brush Opacity"
        object 106 11 bounds 151 8 167 92 flags 0xA00 name "Grain"
        object 6 8 bounds 151 96 165 200 alt 149 204 167 252 flags 0x8000A00 name "Brush Grain" range 0 65536 655 format 7 command "Set Brush Grain" element "Brush Grain"
    }
    state 2 "Size" {
        size 260 100
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Size"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Brush Size" range 0 433853 4338 format 2 command "Set Brush Size" element "Brush Size"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Size Plus Minus"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Brush Size Plus Minus" range 0 65536 655 format 7 command "Set Brush Size Plus Minus" element "Brush Size Plus Minus"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Size Step"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Brush Size Step" range 66191 131072 648 format 9 command "Set Brush Size Step" element "Brush Size Step"
    }
    state 3 "Spacing" {
        size 260 128
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Spacing Size"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Dab Spacing Size" range 655 131072 1304 format 7 command "Set Dab Spacing Size" element "Dab Spacing Size"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Min Spacing"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Dab Min Spacing" range 6553 1310720 13041 format 3 command "Set Dab Min Spacing" element "Dab Min Spacing"
        object 3 23 bounds 64 8 84 252 flags 0x8000A00 name "Continuous Time Deposition" command "Toggle Continuous Time Deposition" element "Continuous Time Deposition"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "N Cubic Intermediates"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "N Cubic Intermediates" range 131072 1966080 18350 format 6 command "Set N Cubic Intermediates" element "N Cubic Intermediates"
    }
    state 4 "Angle" {
        size 260 128
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Angle"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Brush Angle" range 0 411776 4117 format 1 command "Set Brush Angle" element "Brush Angle"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Angle Range"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Brush Angle Range" range 0 205888 2058 format 1 command "Set Brush Angle Range" element "Brush Angle Range"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Angle Step"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Brush Angle Step" range 0 205888 2058 format 1 command "Set Brush Angle Step" element "Brush Angle Step"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Angle Squeeze"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Brush Angle Squeeze" range 655 65536 648 format 7 command "Set Brush Angle Squeeze" element "Brush Angle Squeeze"
    }
    state 5 "Spread and Flow" {
        size 260 128
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Spread"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Spread" range 0 205888 2058 format 1 command "Set Spread" element "Spread"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Min Spread"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Min Spread" range 0 65536 655 format 7 command "Set Min Spread" element "Min Spread"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Flow"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Flow" range 65536 78643200 785776 format 6 command "Set Flow" element "Flow"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Min Flow"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Min Flow" range 0 65536 655 format 7 command "Set Min Flow" element "Min Flow"
    }
    state 6 "Impasto" {
        size 260 212
        object 1 9 bounds 8 96 28 252 flags 0x8000A00 name "Draw To" box 8 96 28 252 labelrect 8 8 28 92 label command "Set Impasto Draw To" element "Impasto Draw To"
        object 2 9 bounds 36 96 56 252 flags 0x8000A00 name "Depth Method" box 36 96 56 252 labelrect 36 8 56 92 label command "Set Impasto Depth Method" element "Impasto Depth Method"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Depth"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Impasto Depth" range 0 196608 1966 format 7 command "Set Impasto Depth" element "Impasto Depth"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Smoothing"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Impasto Smoothing" range 0 65536 655 format 7 command "Set Impasto Smoothing" element "Impasto Smoothing"
        object 105 11 bounds 123 8 139 92 flags 0xA00 name "Plow"
        object 5 8 bounds 123 96 137 200 alt 121 204 139 252 flags 0x8000A00 name "Impasto Plow" range 0 65536 655 format 7 command "Set Impasto Plow" element "Impasto Plow"
        object 6 23 bounds 148 8 168 252 flags 0x8000A00 name "Impasto Invert" command "Toggle Impasto Invert" element "Impasto Invert"
        object 7 23 bounds 176 8 196 252 flags 0x8000A00 name "Impasto Negative Depth" command "Toggle Impasto Negative Depth" element "Impasto Negative Depth"
    }
    state 7 "Bristle" {
        size 260 240
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Bristle Thickness"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Bristle Thickness" range 0 65536 655 format 7 command "Set Bristle Thickness" element "Bristle Thickness"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Bristle Clumpiness"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Bristle Clumpiness" range 0 65536 655 format 7 command "Set Bristle Clumpiness" element "Bristle Clumpiness"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Bristle Hair Scale"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Bristle Hair Scale" range 65536 655360 5898 format 3 command "Set Bristle Hair Scale" element "Bristle Hair Scale"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Bristle Scale Size"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Bristle Scale Size" range 0 65536 655 format 7 command "Set Bristle Scale Size" element "Bristle Scale Size"
        object 105 11 bounds 123 8 139 92 flags 0xA00 name "Bristle Number"
        object 5 8 bounds 123 96 137 200 alt 121 204 139 252 flags 0x8000A00 name "Bristle Number" range 131072 1966080 18350 format 6 command "Set Bristle Number" element "Bristle Number"
        object 106 11 bounds 151 8 167 92 flags 0xA00 name "Bristle Fraction"
        object 6 8 bounds 151 96 165 200 alt 149 204 167 252 flags 0x8000A00 name "Brush Bristle Fraction" range 0 65536 655 format 7 command "Set Brush Bristle Fraction" element "Brush Bristle Fraction"
        object 107 11 bounds 179 8 195 92 flags 0xA00 name "Bristle Random Volume"
        object 7 8 bounds 179 96 193 200 alt 177 204 195 252 flags 0x8000A00 name "Brush Bristle Random Volume" range 0 65536 655 format 7 command "Set Brush Bristle Random Volume" element "Brush Bristle Random Volume"
        object 108 11 bounds 207 8 223 92 flags 0xA00 name "Bristle Random Size"
        object 8 8 bounds 207 96 221 200 alt 205 204 223 252 flags 0x8000A00 name "Brush Bristle Random Size" range 0 65536 655 format 7 command "Set Brush Bristle Random Size" element "Brush Bristle Random Size"
    }
    state 8 "Rake" {
        size 260 156
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Rake Contact Angle"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Rake Contact Angle" range 0 205888 2058 format 1 command "Set Rake Contact Angle" element "Rake Contact Angle"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Rake Brush Scale"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Rake Brush Scale" range 0 1638400 16384 format 7 command "Set Rake Brush Scale" element "Rake Brush Scale"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Rake Turn Amount"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Rake Turn Amount" range 0 131072 1310 format 4 command "Set Rake Turn Amount" element "Rake Turn Amount"
        object 4 23 bounds 92 8 112 252 flags 0x8000A00 name "Rake Spread Bristles" command "Toggle Spread Bristles" element "Rake Spread Bristles"
        object 5 23 bounds 120 8 140 252 flags 0x8000A00 name "Rake Soften Bristle Edge" command "Toggle Soften Rake Bristle Edge" element "Rake Soften Bristle Edge"
    }
    state 9 "Well" {
        size 260 156
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Resaturation"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Brush Resaturation" range 0 65536 655 format 7 command "Set Brush Resaturation" element "Brush Resaturation"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Bleed"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Brush Bleed" range 0 65536 655 format 7 command "Set Brush Bleed" element "Brush Bleed"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Dryout"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Brush Dryout" range 0 655360 6553 format 8 command "Set Brush Dryout" element "Brush Dryout"
        object 4 23 bounds 92 8 112 252 flags 0x8000A00 name "Two-Dimensional Well" command "Toggle Two-Dimensional Well" element "Two-Dimensional Well"
        object 5 23 bounds 120 8 140 252 flags 0x8000A00 name "Multi-Color Brush Loading" command "Toggle Multi-Color Brush Loading" element "Multi-Color Brush Loading"
    }
    state 10 "Liquid Ink" {
        size 260 184
        object 1 9 bounds 8 96 28 252 flags 0x8000A00 name "Ink Type" box 8 96 28 252 labelrect 8 8 28 92 label command "Set Brush Liquid Ink Type" element "Brush Liquid Ink Type"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Smoothness"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Brush Smoothness" range 0 65536 655 format 7 command "Set Brush Smoothness" element "Brush Smoothness"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Volume"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Brush Volume" range 0 65536 655 format 7 command "Set Brush Volume" element "Brush Volume"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Min Volume"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Brush Min Volume" range 0 65536 655 format 7 command "Set Brush Min Volume" element "Brush Min Volume"
        object 105 11 bounds 123 8 139 92 flags 0xA00 name "Random Volume"
        object 5 8 bounds 123 96 137 200 alt 121 204 139 252 flags 0x8000A00 name "Brush Random Volume" range 0 65536 655 format 7 command "Set Brush Random Volume" element "Brush Random Volume"
        object 106 11 bounds 151 8 167 92 flags 0xA00 name "Random Size"
        object 6 8 bounds 151 96 165 200 alt 149 204 167 252 flags 0x8000A00 name "Brush Random Size" range 0 65536 655 format 7 command "Set Brush Random Size" element "Brush Random Size"
    }
    state 11 "Artists' Oils" {
        size 260 292
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Load"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Digital Oil Load" range 0 65536 655 format 7 command "Set Oil Load" element "Digital Oil Load"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Viscosity"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Digital Oil Viscosity" range 0 65536 655 format 7 command "Set Oil Viscosity" element "Digital Oil Viscosity"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Blend"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Digital Oil Blend" range 0 65536 655 format 7 command "Set Oil Blend" element "Digital Oil Blend"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Bristling"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Digital Oil Bristling" range 0 65536 655 format 7 command "Set Oil Bristling" element "Digital Oil Bristling"
        object 105 11 bounds 123 8 139 92 flags 0xA00 name "Clumpiness"
        object 5 8 bounds 123 96 137 200 alt 121 204 139 252 flags 0x8000A00 name "Digital Oil Clumpiness" range 0 65536 655 format 7 command "Set Oil Clumpiness" element "Digital Oil Clumpiness"
        object 106 11 bounds 151 8 167 92 flags 0xA00 name "Trail-off"
        object 6 8 bounds 151 96 165 200 alt 149 204 167 252 flags 0x8000A00 name "Digital Oil Trail-off" range 0 65536 655 format 7 command "Set Oil Trail-off" element "Digital Oil Trail-off"
        object 107 11 bounds 179 8 195 92 flags 0xA00 name "Wetness"
        object 7 8 bounds 179 96 193 200 alt 177 204 195 252 flags 0x8000A00 name "Digital Oil Wetness" range 0 65536 655 format 7 command "Set Oil Wetness" element "Digital Oil Wetness"
        object 8 23 bounds 204 8 224 252 flags 0x8000A00 name "Subtractive Color" command "Toggle Subtractive Color" element "Subtractive Color"
        object 9 23 bounds 232 8 252 252 flags 0x8000A00 name "Digital Oil Dirty Mode" command "Toggle Oil Dirty Mode" element "Digital Oil Dirty Mode"
        object 10 9 bounds 260 96 280 252 flags 0x8000A00 name "Tip" box 260 96 280 252 labelrect 260 8 280 92 menu 189 label command "Set Artists' Oils Brush Tip" element "Artists' Oils Brush Tip"
    }
    state 12 "Water" {
        size 260 352
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Wetness"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Brush Wetness" range 0 65536000 655360 format 6 command "Set Brush Wetness" element "Brush Wetness"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Pickup"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Brush Pickup" range 0 65536 655 format 7 command "Set Brush Pickup" element "Brush Pickup"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Dry Rate"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Brush Dry Rate" range 0 65536 655 format 7 command "Set Brush Dry Rate" element "Brush Dry Rate"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Evaporation Threshold"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Brush Evaporation Threshold" range 0 65536 655 format 7 command "Set Brush Evaporation Threshold" element "Brush Evaporation Threshold"
        object 105 11 bounds 123 8 139 92 flags 0xA00 name "Diffusion Amount"
        object 5 8 bounds 123 96 137 200 alt 121 204 139 252 flags 0x8000A00 name "Brush Diffusion Amount" range 0 65536 655 format 7 command "Set Brush Diffusion Amount" element "Brush Diffusion Amount"
        object 106 11 bounds 151 8 167 92 flags 0xA00 name "Capillary Factor"
        object 6 8 bounds 151 96 165 200 alt 149 204 167 252 flags 0x8000A00 name "Brush Capillary Factor" range 0 6553 65 format 5 command "Set Brush Capillary Factor" element "Brush Capillary Factor"
        object 107 11 bounds 179 8 195 92 flags 0xA00 name "Grain Soak In"
        object 7 8 bounds 179 96 193 200 alt 177 204 195 252 flags 0x8000A00 name "Brush Grain Soak In" range 0 65536 655 format 7 command "Set Brush Grain Soak In" element "Brush Grain Soak In"
        object 108 11 bounds 207 8 223 92 flags 0xA00 name "Diffuse Direction Amount"
        object 8 8 bounds 207 96 221 200 alt 205 204 223 252 flags 0x8000A00 name "Brush Diffuse Direction Amount" range 0 65536 655 format 7 command "Set Brush Diffuse Direction Amount" element "Brush Diffuse Direction Amount"
        object 109 11 bounds 235 8 251 92 flags 0xA00 name "Fringe"
        object 9 8 bounds 235 96 249 200 alt 233 204 251 252 flags 0x8000A00 name "Wet Brush Fringe" range 0 65536 655 format 7 command "Set Wet Brush Fringe" element "Wet Brush Fringe"
        object 110 11 bounds 263 8 279 92 flags 0xA00 name "Diffusion"
        object 10 8 bounds 263 96 277 200 alt 261 204 279 252 flags 0x8000A00 name "Wet Brush Diffusion" range 0 1310720 13107 format 6 command "Set Wet Brush Diffusion" element "Wet Brush Diffusion"
        object 11 23 bounds 288 8 308 252 flags 0x8000A00 name "Diffuse Accurate" command "Toggle Diffuse Accurate" element "Diffuse Accurate"
        object 12 23 bounds 316 8 336 252 flags 0x8000A00 name "Delayed Diffuse" command "Toggle Delayed Diffuse" element "Delayed Diffuse"
    }
    state 13 "Mouse" {
        size 260 128
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Pressure"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Mouse Pressure" range 0 65536 655 format 7 command "Set Mouse Pressure" element "Mouse Pressure"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Tilt"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Mouse Tilt" range 0 102944 1029 format 1 command "Set Mouse Tilt" element "Mouse Tilt"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Bearing"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Mouse Bearing" range 0 411775 4117 format 1 command "Set Mouse Bearing" element "Mouse Bearing"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Wheel"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Mouse Wheel" range 0 65536 655 format 7 command "Set Mouse Wheel" element "Mouse Wheel"
    }
    state 14 "Jitter" {
        size 260 60
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Location Randomness"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Dab Location Randomness" range 0 262144 2621 format 4 command "Set Dab Placement Randomness" element "Dab Location Randomness"
    }
    state 15 "Cloning" {
        size 260 156
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Location Randomness"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Clone Location Randomness" range 0 3276800 32768 format 6 command "Set Clone Location Randomness" element "Clone Location Randomness"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "How Often Randomness"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Clone How Often Randomness" range 0 983040 9830 format 6 command "Set Clone Time Randomness" element "Clone How Often Randomness"
        object 3 23 bounds 64 8 84 252 flags 0x8000A00 name "Brush Grain Random" command "Toggle Random Brush Stroke Grain" element "Brush Grain Random"
        object 4 23 bounds 92 8 112 252 flags 0x8000A00 name "Clone Source Random" command "Toggle Random Clone Source" element "Clone Source Random"
        object 5 23 bounds 120 8 140 252 flags 0x8000A00 name "Use Clone Color" command "Toggle Use Clone Color" element "Use Clone Color"
    }
    state 16 "Color Variability" {
        size 260 128
        object 1 9 bounds 8 96 28 252 flags 0x8000A00 name "Type" box 8 96 28 252 labelrect 8 8 28 92 menu 7 label command "Set Color Variability Type" element "Color Variability Type"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Hue"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Color Variability Hue" range 0 32768 327 format 7 command "Set Color Variability Hue" element "Color Variability Hue"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Saturation"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Color Variability Saturation" range 0 32768 327 format 7 command "Set Color Variability Saturation" element "Color Variability Saturation"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Value"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Color Variability Value" range 0 32768 327 format 7 command "Set Color Variability Value" element "Color Variability Value"
    }
    state 17 "Expression" {
        size 260 688
        object 1 9 bounds 8 96 28 252 flags 0x8000A00 name "Size" box 8 96 28 252 labelrect 8 8 28 92 menu 100 label command "Set Expression Size" element "Expression Size"
        object 2 23 bounds 36 8 56 252 flags 0x8000A00 name "Expression Size Invert" command "Toggle Expression Size Invert" element "Expression Size Invert"
        object 3 9 bounds 64 96 84 252 flags 0x8000A00 name "Jitter" box 64 96 84 252 labelrect 64 8 84 92 menu 100 label command "Set Expression Jitter" element "Expression Jitter"
        object 4 23 bounds 92 8 112 252 flags 0x8000A00 name "Expression Jitter Invert" command "Toggle Expression Jitter Invert" element "Expression Jitter Invert"
        object 5 9 bounds 120 96 140 252 flags 0x8000A00 name "Grain" box 120 96 140 252 labelrect 120 8 140 92 menu 100 label command "Set Expression Grain" element "Expression Grain"
        object 6 23 bounds 148 8 168 252 flags 0x8000A00 name "Expression Grain Invert" command "Toggle Expression Grain Invert" element "Expression Grain Invert"
        object 7 9 bounds 176 96 196 252 flags 0x8000A00 name "Opacity" box 176 96 196 252 labelrect 176 8 196 92 menu 100 label command "Set Expression Opacity" element "Expression Opacity"
        object 8 23 bounds 204 8 224 252 flags 0x8000A00 name "Expression Opacity Invert" command "Toggle Expression Opacity Invert" element "Expression Opacity Invert"
        object 9 9 bounds 232 96 252 252 flags 0x8000A00 name "Color" box 232 96 252 252 labelrect 232 8 252 92 menu 100 label command "Set Expression Color" element "Expression Color"
        object 10 23 bounds 260 8 280 252 flags 0x8000A00 name "Expression Color Invert" command "Toggle Expression Color Invert" element "Expression Color Invert"
        object 11 9 bounds 288 96 308 252 flags 0x8000A00 name "Angle" box 288 96 308 252 labelrect 288 8 308 92 menu 100 label command "Set Expression Angle" element "Expression Angle"
        object 12 23 bounds 316 8 336 252 flags 0x8000A00 name "Expression Angle Invert" command "Toggle Expression Angle Invert" element "Expression Angle Invert"
        object 13 9 bounds 344 96 364 252 flags 0x8000A00 name "Resaturation" box 344 96 364 252 labelrect 344 8 364 92 menu 100 label command "Set Expression Resaturation" element "Expression Resaturation"
        object 14 23 bounds 372 8 392 252 flags 0x8000A00 name "Expression Resaturation Invert" command "Toggle Expression Resaturation Invert" element "Expression Resaturation Invert"
        object 15 9 bounds 400 96 420 252 flags 0x8000A00 name "Bleed" box 400 96 420 252 labelrect 400 8 420 92 menu 100 label command "Set Expression Bleed" element "Expression Bleed"
        object 16 23 bounds 428 8 448 252 flags 0x8000A00 name "Expression Bleed Invert" command "Toggle Expression Bleed Invert" element "Expression Bleed Invert"
        object 17 9 bounds 456 96 476 252 flags 0x8000A00 name "Feature Size" box 456 96 476 252 labelrect 456 8 476 92 menu 100 label command "Set Expression Feature Size" element "Expression Feature Size"
        object 18 23 bounds 484 8 504 252 flags 0x8000A00 name "Expression Feature Size Invert" command "Toggle Expression Feature Size Invert" element "Expression Feature Size Invert"
        object 19 9 bounds 512 96 532 252 flags 0x8000A00 name "Flow" box 512 96 532 252 labelrect 512 8 532 92 menu 100 label command "Set Expression Flow" element "Expression Flow"
        object 20 23 bounds 540 8 560 252 flags 0x8000A00 name "Expression Flow Invert" command "Toggle Expression Flow Invert" element "Expression Flow Invert"
        object 21 9 bounds 568 96 588 252 flags 0x8000A00 name "Depth" box 568 96 588 252 labelrect 568 8 588 92 menu 100 label command "Set Expression Depth" element "Expression Depth"
        object 22 23 bounds 596 8 616 252 flags 0x8000A00 name "Expression Depth Invert" command "Toggle Expression Depth Invert" element "Expression Depth Invert"
        object 23 9 bounds 624 96 644 252 flags 0x8000A00 name "Volume" box 624 96 644 252 labelrect 624 8 644 92 menu 533 label command "Set Expression Volume" element "Expression Volume"
        object 24 23 bounds 652 8 672 252 flags 0x8000A00 name "Expression Volume Invert" command "Toggle Expression Volume Invert" element "Expression Volume Invert"
    }
    state 18 "Nozzle" {
        size 260 184
        object 1 9 bounds 8 96 28 252 flags 0x8000A00 name "Rank 1" box 8 96 28 252 labelrect 8 8 28 92 menu 102 label command "Set Nozzle Rank 1" element "Nozzle Rank 1"
        object 2 23 bounds 36 8 56 252 flags 0x8000A00 name "Nozzle Rank 1 Invert" command "Toggle Nozzle Rank 1 Invert" element "Nozzle Rank 1 Invert"
        object 3 9 bounds 64 96 84 252 flags 0x8000A00 name "Rank 2" box 64 96 84 252 labelrect 64 8 84 92 menu 102 label command "Set Nozzle Rank 2" element "Nozzle Rank 2"
        object 4 23 bounds 92 8 112 252 flags 0x8000A00 name "Nozzle Rank 2 Invert" command "Toggle Nozzle Rank 2 Invert" element "Nozzle Rank 2 Invert"
        object 5 9 bounds 120 96 140 252 flags 0x8000A00 name "Rank 3" box 120 96 140 252 labelrect 120 8 140 92 menu 102 label command "Set Nozzle Rank 3" element "Nozzle Rank 3"
        object 6 23 bounds 148 8 168 252 flags 0x8000A00 name "Nozzle Rank 3 Invert" command "Toggle Nozzle Rank 3 Invert" element "Nozzle Rank 3 Invert"
    }
    state 19 "Feature and Damping" {
        size 260 128
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Feature Size"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Feature Size" range 0 65536 655 format 7 command "Set Feature Size" element "Feature Size"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Min Feature Size"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Min Feature Size" range 0 65536 655 format 7 command "Set Brush Min Feature Size" element "Min Feature Size"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Damping"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Damping" range 0 65536 655 format 7 command "Set Damping" element "Damping"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Boost"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Brush Boost" range 0 65536000 655360 format 6 command "Set Boost" element "Brush Boost"
    }
    state 20 "Direction" {
        size 260 380
        object 101 11 bounds 11 8 27 92 flags 0xA00 name "Direction Angle"
        object 1 8 bounds 11 96 25 200 alt 9 204 27 252 flags 0x8000A00 name "Direction Angle" range 0 65536 655 format 7 command "Set Direction Angle" element "Direction Angle"
        object 102 11 bounds 39 8 55 92 flags 0xA00 name "Direction Bleed"
        object 2 8 bounds 39 96 53 200 alt 37 204 55 252 flags 0x8000A00 name "Direction Bleed" range 0 65536 655 format 7 command "Set Direction Bleed" element "Direction Bleed"
        object 103 11 bounds 67 8 83 92 flags 0xA00 name "Direction Color"
        object 3 8 bounds 67 96 81 200 alt 65 204 83 252 flags 0x8000A00 name "Direction Color" range 0 65536 655 format 7 command "Set Direction Color" element "Direction Color"
        object 104 11 bounds 95 8 111 92 flags 0xA00 name "Direction Depth"
        object 4 8 bounds 95 96 109 200 alt 93 204 111 252 flags 0x8000A00 name "Direction Depth" range 0 65536 655 format 7 command "Set Direction Depth" element "Direction Depth"
        object 105 11 bounds 123 8 139 92 flags 0xA00 name "Direction Feature"
        object 5 8 bounds 123 96 137 200 alt 121 204 139 252 flags 0x8000A00 name "Direction Feature" range 0 65536 655 format 7 command "Set Direction Feature" element "Direction Feature"
        object 106 11 bounds 151 8 167 92 flags 0xA00 name "Direction Flow"
        object 6 8 bounds 151 96 165 200 alt 149 204 167 252 flags 0x8000A00 name "Direction Flow" range 0 65536 655 format 7 command "Set Direction Flow" element "Direction Flow"
        object 107 11 bounds 179 8 195 92 flags 0xA00 name "Direction Grain"
        object 7 8 bounds 179 96 193 200 alt 177 204 195 252 flags 0x8000A00 name "Direction Grain" range 0 65536 655 format 7 command "Set Direction Grain" element "Direction Grain"
        object 108 11 bounds 207 8 223 92 flags 0xA00 name "Direction Jitter"
        object 8 8 bounds 207 96 221 200 alt 205 204 223 252 flags 0x8000A00 name "Direction Jitter" range 0 65536 655 format 7 command "Set Direction Jitter" element "Direction Jitter"
        object 109 11 bounds 235 8 251 92 flags 0xA00 name "Direction Opacity"
        object 9 8 bounds 235 96 249 200 alt 233 204 251 252 flags 0x8000A00 name "Direction Opacity" range 0 65536 655 format 7 command "Set Direction Opacity" element "Direction Opacity"
        object 110 11 bounds 263 8 279 92 flags 0xA00 name "Direction Rank"
        object 10 8 bounds 263 96 277 200 alt 261 204 279 252 flags 0x8000A00 name "Direction Rank" range 0 65536 655 format 7 command "Set Direction Rank" element "Direction Rank"
        object 111 11 bounds 291 8 307 92 flags 0xA00 name "Direction Resaturation"
        object 11 8 bounds 291 96 305 200 alt 289 204 307 252 flags 0x8000A00 name "Direction Resaturation" range 0 65536 655 format 7 command "Set Direction Resaturation" element "Direction Resaturation"
        object 112 11 bounds 319 8 335 92 flags 0xA00 name "Direction Size"
        object 12 8 bounds 319 96 333 200 alt 317 204 335 252 flags 0x8000A00 name "Direction Size" range 0 65536 655 format 7 command "Set Direction Size" element "Direction Size"
        object 113 11 bounds 347 8 363 92 flags 0xA00 name "Direction Volume"
        object 13 8 bounds 347 96 361 200 alt 345 204 363 252 flags 0x8000A00 name "Direction Volume" range 0 65536 655 format 7 command "Set Direction Volume" element "Direction Volume"
    }
}
