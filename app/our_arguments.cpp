#include "app/our_arguments.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>
#include <vector>

namespace kel::app {

const char kUsage[] =
    "Usage: kelvadrin [/s | /c | /p ID]\n"
    "  /s                 run the screen saver full screen (also with no argument)\n"
    "  /c                 the settings dialog\n"
    "  /p ID              a still preview inside the window ID (decimal or 0x hex)\n"
    "Arguments of our own:\n"
    "  --help             this text\n"
    "  --version          the version\n"
    "  --record DIR [--steps N] [--size WxH] [--seed S] [--desktop FILE]\n"
    "                     render the march off screen into DIR/frame-NNNN.png: N+1 frames\n"
    "                     (50 steps), WxH 1024x768, over the saved settings' background;\n"
    "                     FILE, a PNG or JPEG, stands in for the desktop\n"
    "  -root              run inside the root window (screen-saver host module)\n"
    "  -window-id ID      run inside the window ID (screen-saver host module)\n"
    "  --backend NAME     draw with that port: x11 or wayland (before any other argument)\n"
    "  --verbose          say which port was chosen and why (with --help too)\n"
    "Window ids are decimal or 0x hex. A folder or file name with blanks goes in quotes.\n"
    "Exit status: 0 the run ended as runs end (a key, a click, the host), or at once for\n"
    "an argument that asks for no mode (kelvadrin foo, /p junk); 1 no display to run on,\n"
    "the display went away under the run (the X server or the Wayland compositor ended),\n"
    "or a recording whose march never started; 2 bad arguments, or a folder, frame or\n"
    "picture --record cannot use (a link in a frame's place, too little free space, a\n"
    "full disk); 3 a failure inside the program.\n";

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Blank-separated words. A stretch in double quotes keeps its blanks, and two quotes inside it
// stand for one, so a folder or a picture's name may hold blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      inWord = true;
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        word += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (IsBlank(c) && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

template <typename Number>
bool ReadWhole(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end;
}

// Window ids come as decimal or as 0x-prefixed hexadecimal, as hosts print them.
bool ReadWindowId(const std::string& text, platform::NativeHandle& id) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, id, hex ? 16 : 10);
  return error == std::errc{} && stop == end && id != 0;
}

bool IsScreenSize(platform::PixelSize size) {
  return size.width >= 1 && size.height >= 1 && size.width <= kMaxScreenSide &&
         size.height <= kMaxScreenSide &&
         static_cast<std::int64_t>(size.width) * size.height <= kMaxScreenPixels;
}

OurArguments Bad(std::string problem) {
  OurArguments parsed;
  parsed.kind = OurArguments::Kind::Bad;
  parsed.problem = std::move(problem);
  return parsed;
}

OurArguments UnknownOption(const std::string& word) {
  return Bad("unknown option \"" + word + "\"");
}

OurArguments ParseRecord(const std::vector<std::string>& words) {
  OurArguments parsed;
  parsed.kind = OurArguments::Kind::Record;
  RecordOptions& options = parsed.record;
  if (words.size() < 2 || words[1].starts_with("-")) return Bad("--record needs a folder");
  options.folder = words[1];
  for (std::size_t i = 2; i < words.size(); i += 2) {
    const std::string& name = words[i];
    if (i + 1 >= words.size()) return Bad(name + " needs a value");
    const std::string& value = words[i + 1];
    if (name == "--steps") {
      if (!ReadWhole(value, options.steps) || options.steps < 0 || options.steps > 100000)
        return Bad("--steps needs a whole number from 0 to 100000");
    } else if (name == "--size") {
      const auto x = value.find('x');
      if (x == std::string::npos || !ReadWhole(value.substr(0, x), options.size.width) ||
          !ReadWhole(value.substr(x + 1), options.size.height) || !IsScreenSize(options.size))
        return Bad("--size needs WxH, each from 1 to 16384 and at most 128 megapixels");
    } else if (name == "--seed") {
      double seed = 0;
      if (!ReadWhole(value, seed)) return Bad("--seed needs a number");
      options.seed = seed;
    } else if (name == "--desktop") {
      options.desktop = value;
    } else {
      return UnknownOption(name);
    }
  }
  return parsed;
}

// The first blank-separated word of the text at or after `from`, and where the text after it
// starts; an empty word at the end of the text.
std::pair<std::string_view, std::size_t> NextWord(std::string_view text, std::size_t from) {
  const std::size_t start = text.find_first_not_of(" \t", from);
  if (start == std::string_view::npos) return {{}, text.size()};
  const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
  return {text.substr(start, end - start), end};
}

// Takes --backend NAME and --verbose off the front of the text; false when --backend has no name.
bool TakeRunOptions(std::string_view& text, OurArguments& parsed) {
  for (bool taken = false;; taken = true) {
    const auto [word, after] = NextWord(text, 0);
    if (word == "--verbose") {
      parsed.verbose = true;
      text = text.substr(after);
    } else if (word == "--backend") {
      const auto [name, afterName] = NextWord(text, after);
      if (name.empty() || name.starts_with("-") || name.starts_with("/")) return false;
      parsed.backend = name;
      text = text.substr(afterName);
    } else {
      // The host's text is left as it came; after our options, from its first character on.
      if (!taken) return true;
      const std::size_t start = text.find_first_not_of(" \t");
      text = start == std::string_view::npos ? std::string_view{} : text.substr(start);
      return true;
    }
  }
}

}  // namespace

std::string QuoteArgument(std::string_view argument) {
  if (argument.find_first_of(" \t\"") == std::string_view::npos) return std::string(argument);
  std::string quoted = "\"";
  for (const char c : argument) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

OurArguments ParseOurArguments(std::string_view argumentText) {
  OurArguments parsed;
  if (!TakeRunOptions(argumentText, parsed)) return Bad("--backend needs a port's name");
  parsed.hostText = argumentText;
  const std::vector<std::string> words = Words(argumentText);
  if (words.empty()) return parsed;
  const std::string& first = words[0];
  if (first == "--help" || first == "-h") {
    parsed.kind = OurArguments::Kind::Help;
    // Help takes the run options anywhere, to say what a run with them would draw on.
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (words[i] == "--verbose") parsed.verbose = true;
      if (words[i] == "--backend" && i + 1 < words.size()) parsed.backend = words[++i];
    }
  } else if (first == "--version") {
    parsed.kind = OurArguments::Kind::Version;
  } else if (first == "--record") {
    return ParseRecord(words);
  } else if (first == "-root" || first == "--root") {
    parsed.kind = OurArguments::Kind::Module;
  } else if (first == "-window-id" || first == "--window-id") {
    parsed.kind = OurArguments::Kind::Module;
    if (words.size() < 2 || !ReadWindowId(words[1], parsed.moduleWindow))
      return Bad("-window-id needs a window id");
  } else if (first.starts_with("--")) {
    // A mistyped option of ours; the host's modes are single letters and end silently.
    return UnknownOption(first);
  }
  return parsed;
}

}  // namespace kel::app
