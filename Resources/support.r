# The support file (item 17 of the contents manager): gradients, looks, strokes, lighting and other
# support resources are added here by the subsystems that own them.
file type 'rsrc' creator 'RUVI'

# The lighting library's shipped entries: each a 'LITE' (big-endian: a 16-bit field not read, the number of
# lights, exposure, ambient red, green and blue, 40 bytes not read, then 80 bytes a light: 4 not read, x, y,
# distance, direction x, y, z, spread, brightness as 32-bit floats, the colour 0x00RRGGBB, 40 not read) and
# a 'LITP' thumbnail of the same name: a grey plane under the entry's lights.
resource 'LITE' 128 "Spotlight" {
    i16 0 i16 1 f32 "1.0" f32 "0.25" f32 "0.25" f32 "0.25" zeros 40
    u32 0 f32 "0.45" f32 "0.45" f32 "1.2" f32 "-0.5" f32 "-0.5" f32 "0.7" f32 "0.6" f32 "1.2" u32 0xFFFFF0 zeros 40
}
pict 'LITP' 128 "Spotlight" {
    size 16 16
    color "a" 0x848484
    color "b" 0xCCCCCC
    color "c" 0xFCFCE4
    color "d" 0xFCFCFC
    color "e" 0xE4E4E4
    color "f" 0xB4B4B4
    color "g" 0x9C9C9C
    color "h" 0x84846C
    color "i" 0x6C6C6C
    color "j" 0x545454
    color "k" 0xE4E4CC
    color "l" 0xCCCCB4
    color "m" 0xB4B49C
    color "n" 0x9C9C84
    color "o" 0x6C6C54
    row "abcdddcebfgahijj"
    row "bdddddddebfgahij"
    row "cdddddddcklmgaii"
    row "dddddddddebfgaai"
    row "dddddddddebfmnai"
    row "dddddddddebfmgah"
    row "cdddddddcebfmgah"
    row "edddddddeklfgnah"
    row "becdddcekbfmgnah"
    row "fbkeeeekblfggaai"
    row "gflbbbblffmgnaai"
    row "agmfffffmggnaahi"
    row "haggmmmgggnaahii"
    row "ihaanggnnaaahiii"
    row "jiiaaaaaaaahiiio"
    row "jjiiihhhhiiiiioj"
}
resource 'LITE' 129 "Warm and Cool" {
    i16 0 i16 2 f32 "1.0" f32 "0.2" f32 "0.2" f32 "0.25" zeros 40
    u32 0 f32 "0.3" f32 "0.4" f32 "1.5" f32 "-0.6" f32 "-0.3" f32 "0.7" f32 "0.9" f32 "1.1" u32 0xFFC080 zeros 40
    u32 0 f32 "0.75" f32 "0.6" f32 "1.5" f32 "0.6" f32 "0.3" f32 "0.7" f32 "0.9" f32 "1.0" u32 0x80A0FF zeros 40
}
pict 'LITP' 129 "Warm and Cool" {
    size 16 16
    color "a" 0xFCFCE4
    color "b" 0xFCFCCC
    color "c" 0xFCE4CC
    color "d" 0xFCCCCC
    color "e" 0xE4CCB4
    color "f" 0xE4B4B4
    color "g" 0xCCB4B4
    color "h" 0xB4B4B4
    color "i" 0xB49CB4
    color "j" 0x9C9CB4
    color "k" 0xE4CCCC
    color "l" 0xCCB4CC
    color "m" 0xB4B4CC
    color "n" 0xB49CCC
    color "o" 0xFCE4E4
    color "p" 0xCCCCCC
    color "q" 0xCCB4E4
    color "r" 0xB4B4E4
    color "s" 0xFCCCE4
    color "t" 0xE4CCE4
    color "u" 0xCCCCE4
    color "v" 0xCCCCFC
    color "w" 0xCCE4FC
    color "x" 0xB49C9C
    row "aabcccdefgghiijj"
    row "aaabccdkklgghiij"
    row "aaaaccckkkllmmmn"
    row "aaaaoccdkkpllmmm"
    row "aaaaoocdkkppqqrr"
    row "aaaaooostttuuuqr"
    row "aaaaooostttuuuvv"
    row "aaaoooottttuvvvv"
    row "aooooosttttvvvvv"
    row "cccccsttttuvvvvw"
    row "cccddkttttvvvvww"
    row "ddkkkkktuuvvvvww"
    row "eekkkppuuuvvvvww"
    row "gggglllluuvvvvww"
    row "ggggglllqquvvvww"
    row "xxihhhmmmrrvvvvw"
}
resource 'LITE' 130 "Soft Daylight" {
    i16 0 i16 1 f32 "1.0" f32 "0.5" f32 "0.5" f32 "0.5" zeros 40
    u32 0 f32 "0.5" f32 "0.3" f32 "2.5" f32 "0.0" f32 "-0.6" f32 "0.8" f32 "1.4" f32 "0.8" u32 0xFFFFFF zeros 40
}
pict 'LITP' 130 "Soft Daylight" {
    size 16 16
    color "a" 0xE4E4E4
    color "b" 0xFCFCFC
    color "c" 0xCCCCCC
    color "d" 0xB4B4B4
    color "e" 0x9C9C9C
    row "abbbbbbbbbbbbbbb"
    row "aaaabbbbbbbbbaaa"
    row "aaaaaaaaaaaaaaaa"
    row "aaaaaaaaaaaaaaaa"
    row "caaaaaaaaaaaaaaa"
    row "ccccaaaaaaaaaccc"
    row "cccccccccccccccc"
    row "cccccccccccccccc"
    row "cccccccccccccccc"
    row "ddcccccccccccccd"
    row "dddddddddddddddd"
    row "dddddddddddddddd"
    row "dddddddddddddddd"
    row "dddddddddddddddd"
    row "eddddddddddddddd"
    row "eeeeeedddddeeeee"
}

# The woodcut's shipped presets: each a 'WCPS' of 24 bytes (big-endian): the black and colour flags, the
# colour source, the number of colours, the erosion steps, then black edge, erosion edge, heaviness and
# colour edge as 32-bit floats. Presets the user saves are added beside them.
resource 'WCPS' 128 "Classic Woodcut" {
    u8 1 u8 1 i16 1 i16 16 i16 4 f32 "40.0" f32 "2.0" f32 "0.5" f32 "3.0"
}
resource 'WCPS' 129 "Bold Black" {
    u8 1 u8 0 i16 1 i16 16 i16 8 f32 "60.0" f32 "3.0" f32 "0.75" f32 "3.0"
}
resource 'WCPS' 130 "Colour Print" {
    u8 0 u8 1 i16 1 i16 8 i16 4 f32 "40.0" f32 "2.0" f32 "0.5" f32 "6.0"
}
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

# The colour formulas that ship: each an 'FSCM' (big-endian): the number of tokens, then 46 bytes a token:
# two link words (not read), the selected flag, the palette it came from, its code and value (16 bits
# each) and its name as a length-prefixed text in a 32-byte field. Formulas the user saves go beside them.
resource 'FSCM' 128 "Swap Red and Blue" {
  i16 6
  u32 0 u32 0 u8 0 u8 2 i16 74 i16 0 pfield 32 "Swap"
  u32 0 u32 0 u8 0 u8 1 i16 3 i16 0 pfield 32 "("
  u32 0 u32 0 u8 0 u8 0 i16 16 i16 0 pfield 32 "Red"
  u32 0 u32 0 u8 0 u8 1 i16 2 i16 0 pfield 32 ","
  u32 0 u32 0 u8 0 u8 0 i16 18 i16 0 pfield 32 "Blue"
  u32 0 u32 0 u8 0 u8 1 i16 4 i16 0 pfield 32 ")"
}
resource 'FSCM' 129 "Gray" {
  i16 3
  u32 0 u32 0 u8 0 u8 0 i16 24 i16 0 pfield 32 "Saturation"
  u32 0 u32 0 u8 0 u8 1 i16 7 i16 0 pfield 32 "="
  u32 0 u32 0 u8 0 u8 3 i16 6 i16 0 pfield 32 "0"
}
resource 'FSCM' 130 "Fade in from White" {
  i16 10
  u32 0 u32 0 u8 0 u8 0 i16 25 i16 0 pfield 32 "Lightness"
  u32 0 u32 0 u8 0 u8 1 i16 7 i16 0 pfield 32 "="
  u32 0 u32 0 u8 0 u8 2 i16 73 i16 0 pfield 32 "Mix"
  u32 0 u32 0 u8 0 u8 1 i16 3 i16 0 pfield 32 "("
  u32 0 u32 0 u8 0 u8 0 i16 25 i16 0 pfield 32 "Lightness"
  u32 0 u32 0 u8 0 u8 1 i16 2 i16 0 pfield 32 ","
  u32 0 u32 0 u8 0 u8 3 i16 6 i16 4096 pfield 32 "1"
  u32 0 u32 0 u8 0 u8 1 i16 2 i16 0 pfield 32 ","
  u32 0 u32 0 u8 0 u8 2 i16 64 i16 0 pfield 32 "x"
  u32 0 u32 0 u8 0 u8 1 i16 4 i16 0 pfield 32 ")"
}

# The program's gradients (the gradient library of the support file): 'FSRA' records of kind 2, big-endian:
# kind, type (0 linear, 1 angular, 2 radial, 3 spiral), colour count, order, the angle and the spirality in
# 16.16, 16 zero bytes, then the colours 0x00RRGGBB from position 0 to 1. Their icons ('FSRI') are made
# when the library is first opened.
resource 'FSRA' 128 "Sunset" {
    i16 2 i16 0 i16 4 i16 0 i32 102944 i32 65536 zeros 16
    u32 0x2B1055 u32 0xC2185B u32 0xFF7043 u32 0xFFD54F
}
resource 'FSRA' 129 "Rainbow" {
    i16 2 i16 1 i16 7 i16 0 i32 0 i32 65536 zeros 16
    u32 0xE53935 u32 0xFB8C00 u32 0xFDD835 u32 0x43A047 u32 0x1E88E5 u32 0x5E35B1 u32 0xE53935
}
resource 'FSRA' 130 "Deep Sea" {
    i16 2 i16 2 i16 3 i16 0 i32 0 i32 65536 zeros 16
    u32 0xB2EBF2 u32 0x0097A7 u32 0x0D1B4C
}
resource 'FSRA' 131 "Ember Spiral" {
    i16 2 i16 3 i16 3 i16 1 i32 0 i32 98304 zeros 16
    u32 0x1A0A00 u32 0xE65100 u32 0xFFF176
}
resource 'FSRA' 132 "Black and White" {
    i16 2 i16 0 i16 2 i16 0 i32 0 i32 65536 zeros 16
    u32 0x000000 u32 0xFFFFFF
}
resource 'FSRA' 133 "Olive Mirror" {
    i16 2 i16 0 i16 3 i16 1 i32 0 i32 65536 zeros 16
    u32 0x33401A u32 0x8BA04E u32 0xF1EBC8
}
