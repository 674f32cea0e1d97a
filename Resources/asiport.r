# The window layer's own resource file.
file type 'rsrc' creator 'RUVI'

# Number formats: decimal separator, thousands separator.
resource 'itl0' 0 "Number Format" {
  bytes ".,"
  zeros 30
}
