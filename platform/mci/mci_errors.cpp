/*
 * Maps the interpreter's numeric result codes to the one English sentence a caller shows for each,
 * success included.
 */
#include "platform/mci/mci_errors.h"

namespace kel::platform::mci {

std::string MciErrorText(std::uint32_t code) {
  switch (code) {
    case kMciOk:
      return "The command succeeded.";
    case kUnknownDevice:
      return "The device is not open or is not known.";
    case kUnknownCommand:
      return "The command is not known.";
    case kBadParameter:
      return "A parameter of the command is missing or cannot be read.";
    case kNotReady:
      return "The device is not ready: there is no disc.";
    case kCannotOpenFile:
      return "The file cannot be opened for playback.";
    case kAlreadyOpen:
      return "A device with that name is already open.";
    case kNoAudioOutput:
      return "There is no audio output.";
    case kOutOfRange:
      return "The position or track lies outside the disc.";
    case kNoDrive:
      return "There is no CD drive.";
    case kPlaybackFailed:
      return "Playback could not start.";
    // A code outside the enum still gets a sentence that carries its number, so every value yields
    // some text: for example, 999 gives "Unknown error 999.".
    default:
      return "Unknown error " + std::to_string(code) + ".";
  }
}

}  // namespace kel::platform::mci
