# A message list whose angle format takes a text where a number is expected.
file type 'rsrc' creator 'RUVI'

strings 1 "Messages" {
  373: "%s degrees"
}
