/*
 * Splits command strings into words and compares words, for the interpreter and the cdaudio
 * device. Lowering changes only A to Z, so every other byte must match exactly.
 */
#include "platform/mci/command_words.h"

#include <cstdint>
#include <limits>

namespace kel::platform::mci {

std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    if (command[i] == ' ' || command[i] == '\t') {
      ++i;
      continue;
    }
    if (command[i] == '"') {
      const std::size_t close = command.find('"', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      words.emplace_back(command.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    // A quote ends an unquoted word and opens the next, so a"b c" splits into a and b c.
    const std::size_t end = command.find_first_of(" \t\"", i);
    const std::size_t stop = end == std::string_view::npos ? command.size() : end;
    words.emplace_back(command.substr(i, stop - i));
    i = stop;
  }
  return words;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool WordIs(std::string_view word, std::string_view lower) {
  return LowerAscii(word) == lower;
}

bool WordsAre(const std::vector<std::string>& words, std::size_t at,
              std::initializer_list<std::string_view> expected) {
  // The count must match exactly, so any trailing words make the match fail.
  if (words.size() != at + expected.size()) return false;
  for (std::string_view word : expected) {
    if (LowerAscii(words[at++]) != word) return false;
  }
  return true;
}

std::optional<std::int64_t> ReadUnsigned(std::string_view text) {
  // At most twelve digits keep the value below 10^12, far from overflowing int64, so longer text
  // fails instead of wrapping.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace kel::platform::mci
