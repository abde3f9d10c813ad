# The order of the program's folders, read by the build's include check (CheckLayers.cmake).
#
# The layers, from the top down. A folder may include its own headers and those of any folder on
# a lower row; never one on its own row or above. Portable code includes no operating-system
# header: of the <...> headers only the standard library's and the third-party ones below.
set(KELVADRIN_LAYER_ROWS
  "app"             # start-up: arguments, modes, the choice of port
  "dialog march"    # the settings dialog; the march screen
  "controls music"  # the skinned button; the background music
  "settings"        # the settings record and its file
  "forms"           # our forms runtime
  "classic_rules assets"  # the classic language's number and failure rules; the pictures
  "platform"        # the seam: platform.h and the portable pieces every port shares
)
set(KELVADRIN_PORTABLE_THIRD_PARTY "stb/")

# Beside the layers: the ports and what only they use. Each may include its own folder and what
# follows its colon, and any <...> header. Portable ones (the headless port, the command-string
# interpreter) keep to the portable code's rule for <...> headers.
set(KELVADRIN_PORT_RULES
  "platform/posix: platform"
  "platform/portal: platform platform/posix untrusted_pictures"
  "platform/mci: platform"
  "platform/headless: platform"
  "platform/linux/audio: platform platform/mci platform/posix"
  "platform/x11: platform platform/posix platform/portal assets classic_rules"
  "platform/wayland: platform platform/posix platform/portal assets classic_rules"
  "platform/win32: platform assets classic_rules"
  # The decoders of pictures from outside, on libpng and libjpeg-turbo or Windows' own.
  "untrusted_pictures:")
set(KELVADRIN_PORTABLE_PORTS "platform/mci" "platform/headless")

# The programs, above everything: each may include any layer and the ports it offers; nothing
# includes them.
set(KELVADRIN_PROGRAM_RULES
  "programs/linux: platform/x11 platform/wayland platform/linux/audio"
  "programs/windows: platform/win32")

# Single files with one more folder they may include.
set(KELVADRIN_LAYER_EXCEPTIONS
  "app/record: platform/headless"  # the recorded run is the logic on the headless port
  "app/desktop_picture: untrusted_pictures"  # the user's picture, read as hostile input
)
