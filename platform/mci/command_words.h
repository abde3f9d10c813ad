// Splitting a command string into words: blanks separate words, a double-quoted part is one
// word (so a path with blanks stays whole), and command words compare without regard to case.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel::platform::mci {

// nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view command);

std::string LowerAscii(std::string_view text);

// True when `word` is `lower` in any case.
bool WordIs(std::string_view word, std::string_view lower);

// True when `words` from `at` on are exactly `expected` (lower case), ignoring case.
bool WordsAre(const std::vector<std::string>& words, std::size_t at,
              std::initializer_list<std::string_view> expected);

// A whole decimal number without sign; nullopt for anything else or an overflow.
std::optional<std::int64_t> ReadUnsigned(std::string_view text);

}  // namespace kel::platform::mci
