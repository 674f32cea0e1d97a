# The support file (item 17 of the contents manager): gradients, looks, strokes, lighting and other
# support resources are added here by the subsystems that own them.
file type 'rsrc' creator 'RUVI'

# The sketch presets shipped in the support file's first copy: sensitivity, smoothing, grain, threshold
# high and threshold low as big-endian 32-bit floats (the bits of each value written as a u32).
resource 'SKPS' 128 "Default" {
  u32 0x3f800000  u32 0x3f99999a  u32 0x00000000  u32 0x3ecccccd  u32 0x3dcccccd  # 1.0 1.2 0 0.4 0.1
}
resource 'SKPS' 129 "Bold Lines" {
  u32 0x40200000  u32 0x40000000  u32 0x00000000  u32 0x3f19999a  u32 0x3e4ccccd  # 2.5 2.0 0 0.6 0.2
}
resource 'SKPS' 130 "Grainy Pencil" {
  u32 0x3fc00000  u32 0x40400000  u32 0x3f000000  u32 0x3e99999a  u32 0x3d4ccccd  # 1.5 3.0 0.5 0.3 0.05
}
resource 'SKPS' 131 "Fine Detail" {
  u32 0x40800000  u32 0x3f800000  u32 0x00000000  u32 0x3f000000  u32 0x3dcccccd  # 4.0 1.0 0 0.5 0.1
}
