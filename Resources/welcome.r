# Names of the branded windows' files and folders (the splash screen's sources and the branding file built
# from them), and the first entries of the welcome pages' lists.
strings 9880 "Branding Names" {
  1: "SplashNotice.txt"
  2: "SplashBoxes.txt"
  3: "SplashPicture.jpg"
  4: "SplashAlpha.jpg"
  7: "Gessary Branding.rsr"
  16: "WelcomePicture.jpg"
  17: "WelcomeAlpha.jpg"
  19: "Welcome"
  20: "Templates"
  23: "Artists"
  24: "Help/whats_new.html"
  26: "Open a picture..."
  27: "New from a template..."
}
