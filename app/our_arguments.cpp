/*
 * Splits the argument text into words and sorts it into one of our own requests (help, version, a
 * recording, a module run), a refusal, or the host's text. ParseOurArguments first strips the run
 * options off the front with TakeRunOptions and keeps the remainder as hostText. It then splits
 * that remainder with Words, whose ReadWord keeps quoted stretches whole; QuoteArgument writes the
 * matching quoting. The first word picks the branch: ParseRecord or TakeModuleSettings read what
 * follows it, and any problem string they return makes the whole result Bad.
 */
#include "app/our_arguments.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>
#include <vector>

#include "app/run_mode.h"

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
    "  -root              run as a screen-saver host's module, in the window that\n"
    "                     XSCREENSAVER_WINDOW names, else in the root window\n"
    "  -window-id ID      run as a module inside the window ID\n"
    "Before the mode (/s, -root, --record...), in any order:\n"
    "  --backend NAME     draw with that port: x11 or wayland\n"
    "  --verbose          say on stderr which port the run takes and why (with --help too)\n"
    "Settings for this run only, in place of the saved ones (nothing is saved); before the\n"
    "mode, or after -root, -window-id ID or --record DIR:\n"
    "  --background desktop|colour   march over the frozen desktop or over a colour\n"
    "  --colour RRGGBB    the background colour, six hex digits (# before them or not)\n"
    "  --spacing N        pixels between the marchers, 50 to 150\n"
    "  --music none|cd|file          no music, the audio CD or a music file\n"
    "  --music-file FILE  the MP3 or WAV file (one that cannot be opened plays nothing)\n"
    "  --track N          the CD track to play again and again, 0 for the whole disc\n"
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

// found is false only when nothing but blanks lies at or after the start, which ends the loop in
// Words; a bare "" still counts as found, with empty text.
struct Word {
  std::string text;
  std::size_t end = 0;  // where the text after the word starts
  bool found = false;
};

// The blank-separated word at or after `from`. A stretch in double quotes keeps its blanks, and
// two quotes inside it stand for one, so a folder or a file's name may hold blanks.
Word ReadWord(std::string_view text, std::size_t from) {
  std::size_t i = text.find_first_not_of(" \t", from);
  if (i == std::string_view::npos) return {{}, text.size(), false};
  Word word;
  word.found = true;
  bool quoted = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Inside quotes a doubled quote gives one quote and skips the second; any other quote opens
      // or closes quoting, so a"b c"d reads as the one word ab cd.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        word.text += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (IsBlank(c) && !quoted) {
      break;
    } else {
      word.text += c;
    }
  }
  word.end = i;
  return word;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (Word word = ReadWord(text, 0); word.found; word = ReadWord(text, word.end)) {
    words.push_back(std::move(word.text));
  }
  return words;
}

template <typename Number>
bool ReadWhole(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  // The whole text must be the number: from_chars must succeed and stop at the end, so "12x", "
  // 12" and an empty text all fail.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end;
}

// Window ids come as decimal or as 0x-prefixed hexadecimal, as hosts print them.
bool ReadWindowId(const std::string& text, platform::NativeHandle& id) {
  // The 0x prefix needs a digit after it: "0x" alone is read as decimal and fails at the x.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, id, hex ? 16 : 10);
  // Zero is refused because a module window of 0 stands for the root window.
  return error == std::errc{} && stop == end && id != 0;
}

bool IsScreenSize(platform::PixelSize size) {
  // The product is taken in 64 bits so it cannot overflow int. For example, 16384x8192 is
  // 134217728 pixels, exactly 128 << 20, and is accepted; 16384x8193 is over.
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

std::string UnknownOptionText(const std::string& word) {
  return "unknown option \"" + word + "\"";
}

// --record and its options; the problem when they are refused.
std::string ParseRecord(const std::vector<std::string>& words, OurArguments& parsed) {
  // The kind is set before any check, but a returned problem makes ParseOurArguments replace the
  // whole result with Bad.
  parsed.kind = OurArguments::Kind::Record;
  RecordOptions& options = parsed.record;
  if (words.size() < 2 || words[1].starts_with("-")) return "--record needs a folder";
  options.folder = words[1];
  // The rest is read as name-value pairs; a name with nothing after it is refused rather than
  // given an empty value.
  for (std::size_t i = 2; i < words.size(); i += 2) {
    const std::string& name = words[i];
    if (i + 1 >= words.size()) return name + " needs a value";
    const std::string& value = words[i + 1];
    if (name == "--steps") {
      // A negative number such as -3 parses as a whole int and is then caught by the range check.
      if (!ReadWhole(value, options.steps) || options.steps < 0 || options.steps > 100000)
        return "--steps needs a whole number from 0 to 100000";
    } else if (name == "--size") {
      // The split is at the first x: "1024x768" gives 1024 and 768, while "1024x768x2" fails
      // because "768x2" is not whole.
      const auto x = value.find('x');
      if (x == std::string::npos || !ReadWhole(value.substr(0, x), options.size.width) ||
          !ReadWhole(value.substr(x + 1), options.size.height) || !IsScreenSize(options.size))
        return "--size needs WxH, each from 1 to 16384 and at most 128 megapixels";
    } else if (name == "--seed") {
      // The seed is read as a double, so "1e3" passes as 1000 while "12s" is refused.
      double seed = 0;
      if (!ReadWhole(value, seed)) return "--seed needs a number";
      options.seed = seed;
    } else if (name == "--desktop") {
      options.desktop = value;
    } else if (IsSettingsOption(name)) {
      if (std::string problem = ReadSettingsOption(name, value, parsed.settings); !problem.empty())
        return problem;
    } else {
      return UnknownOptionText(name);
    }
  }
  // Those before --record count as much as those after it.
  options.settings = parsed.settings;
  return {};
}

// Takes --backend NAME, --verbose and the settings options off the front of the text; the
// problem when one of them lacks its value or cannot take it.
std::string TakeRunOptions(std::string_view& text, OurArguments& parsed) {
  for (bool taken = false;; taken = true) {
    const Word word = ReadWord(text, 0);
    if (word.text == "--verbose") {
      parsed.verbose = true;
      text = text.substr(word.end);
    } else if (word.text == "--backend") {
      const Word name = ReadWord(text, word.end);
      // A missing name, or one that looks like an option or a mode such as /s, is refused instead
      // of being swallowed as the port's name.
      if (name.text.empty() || name.text.starts_with("-") || name.text.starts_with("/"))
        return "--backend needs a port's name";
      parsed.backend = name.text;
      text = text.substr(name.end);
    } else if (word.found && IsSettingsOption(word.text)) {
      // A settings option with no word after it gets an empty value, and ReadSettingsOption
      // decides whether that is a problem.
      const Word value = ReadWord(text, word.end);
      if (std::string problem = ReadSettingsOption(word.text, value.text, parsed.settings);
          !problem.empty()) {
        return problem;
      }
      text = text.substr(value.end);
    } else {
      // The host's text is left as it came; after our options, from its first character on.
      if (!taken) return {};
      // After an option, the blanks that followed it are dropped so the remainder starts at the
      // mode; with nothing left, the view is emptied.
      const std::size_t start = text.find_first_not_of(" \t");
      text = start == std::string_view::npos ? std::string_view{} : text.substr(start);
      return {};
    }
  }
}

// What follows a module's words: settings options. A "--" word that is none of them is refused;
// anything else a host adds is passed over.
std::string TakeModuleSettings(const std::vector<std::string>& words, std::size_t from,
                               OurArguments& parsed) {
  // For example, -root --spacing 80 -foo keeps the spacing and passes over -foo, while -root
  // --spacing 80 --foo is refused.
  for (std::size_t i = from; i < words.size(); ++i) {
    const std::string& name = words[i];
    if (IsSettingsOption(name)) {
      // A settings option at the very end gets an empty value; ++i keeps its value from being read
      // again as a name.
      const std::string value = i + 1 < words.size() ? words[++i] : std::string();
      if (std::string problem = ReadSettingsOption(name, value, parsed.settings);
          !problem.empty()) {
        return problem;
      }
    } else if (name.starts_with("--")) {
      return UnknownOptionText(name);
    }
  }
  return {};
}

}  // namespace

std::string QuoteArgument(std::string_view argument) {
  // For example, my folder becomes "my folder", and a"b becomes "a""b", which ReadWord reads back
  // as a"b.
  if (argument.find_first_of(" \t\"") == std::string_view::npos) return std::string(argument);
  std::string quoted = "\"";
  for (const char c : argument) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

OurArguments ParseOurArguments(std::string_view argumentText) {
  OurArguments parsed;
  // The run options come off first, so a problem in them refuses the arguments even when --help
  // follows.
  if (std::string problem = TakeRunOptions(argumentText, parsed); !problem.empty())
    return Bad(problem);
  parsed.hostText = argumentText;
  const std::vector<std::string> words = Words(argumentText);
  if (words.empty()) return parsed;
  const std::string& first = words[0];
  std::string problem;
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
    problem = ParseRecord(words, parsed);
  } else if (first == "-root" || first == "--root") {
    parsed.kind = OurArguments::Kind::Module;
    problem = TakeModuleSettings(words, 1, parsed);
  } else if (first == "-window-id" || first == "--window-id") {
    parsed.kind = OurArguments::Kind::Module;
    if (words.size() < 2 || !ReadWindowId(words[1], parsed.moduleWindow))
      return Bad("-window-id needs a window id");
    problem = TakeModuleSettings(words, 2, parsed);
  } else if (first.starts_with("--")) {
    // A mistyped option of ours; the host's modes are single letters and end silently.
    problem = UnknownOptionText(first);
  } else if (parsed.settings.Any()) {
    // The dialog would save them, and the preview shows no march to change.
    const RunMode mode = ModeOf(parsed.hostText);
    if (mode == RunMode::Dialog || mode == RunMode::Preview)
      return Bad("the settings options go with a run: /s, -root, -window-id or --record");
  }
  // Bad builds a fresh result, so nothing ParseRecord or the module readers set survives a
  // refusal.
  if (!problem.empty()) return Bad(problem);
  return parsed;
}

}  // namespace kel::app
