// The errors that every layer may raise.
#pragma once

#include <stdexcept>

namespace quorvel {

// The value error of the system: a failure with a fixed message text.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lexicon file that is not strict UTF-8 (a byte-order mark included) or
// whose top level is not a JSON object. JSON syntax errors pass through as
// nlohmann::json::parse_error; a missing file as std::filesystem::filesystem_error.
class LexiconFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quorvel
