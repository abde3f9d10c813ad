/*
 * Turns a picture's encoded bytes, or a file holding them, into a pixel buffer or a short reason
 * it was refused. Both paths end in the untrusted-pictures decoder, given the caller's limits.
 * Reading a file first goes through the outside-file reader, capped at the file-size limit, and
 * that reader's problems become the reasons.
 */
#include "app/desktop_picture.h"

#include <string>
#include <utility>

#include "platform/outside_files.h"
#include "untrusted_pictures/untrusted_picture.h"

namespace kel::app {

namespace {

DesktopPicture FromDecoded(untrusted_pictures::Decoded decoded) {
  if (auto* picture = std::get_if<untrusted_pictures::Picture>(&decoded)) {
    return platform::PixelBuffer{picture->width, picture->height, std::move(picture->pixels)};
  }
  // Any result that is not a picture holds the decoder's reason, which becomes the refusal as it
  // stands.
  return std::get<std::string>(std::move(decoded));
}

untrusted_pictures::Limits LimitsOf(const PictureLimits& limits) {
  return {limits.side, limits.pixels, limits.fileBytes};
}

}  // namespace

DesktopPicture DecodeDesktopPicture(std::span<const unsigned char> encoded,
                                    const PictureLimits& limits) {
  return FromDecoded(untrusted_pictures::DecodePicture(encoded, LimitsOf(limits)));
}

DesktopPicture ReadDesktopPicture(const std::filesystem::path& file, const PictureLimits& limits) {
  // Opened without waiting and judged on what opened: a pipe swapped in for the picture is
  // refused, never waited on.
  platform::OutsideFileBytes read = platform::ReadOutsideFile(file, limits.fileBytes);
  if (const auto* problem = std::get_if<platform::OutsideFileProblem>(&read)) {
    switch (*problem) {
      case platform::OutsideFileProblem::NoRegularFile:
        return std::string("is no regular file");
      case platform::OutsideFileProblem::TooLarge:
        // The shift turns bytes into whole mebibytes, rounding down: the default 256 << 20 reads
        // as 256 MB.
        return "is larger than " + std::to_string(limits.fileBytes >> 20) + " MB";
      case platform::OutsideFileProblem::Unreadable:
        // An unreadable file falls through to the general reason below the switch.
        break;
    }
    return std::string("cannot be read");
  }
  const std::string& bytes = std::get<std::string>(read);
  return DecodeDesktopPicture({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                              limits);
}

}  // namespace kel::app
