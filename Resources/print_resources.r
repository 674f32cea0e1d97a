# The print resources (item 12 of string list 3): the separation tables named "Standard", with which CMYK
# pixels are turned into RGB and RGB into CMYK while the colour plug-in does not convert.
#
# The "Standard" set itself is made at build time by tools/separations from the CMYK press profile the
# colour plug-in converts with (Debian's default_cmyk.icc), so that the tables and the plug-in agree: its
# 'FSEP' has four inks, each with its own ink curve (the coverage of the ink alone) and a straight tone
# curve, ink limits 0 to 100 %; its 'FSMX' holds the sixteen solid ink combinations as the profile shows
# them in sRGB (relative luminance, gamma 2.2 over the sRGB primaries) and a 17-point grid from sRGB to
# inks sampled from the profile. The compiler reads that text after this one.
file type 'rsrc' creator 'RUVI'
