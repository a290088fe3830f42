// The errors that every layer may raise.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace quorvel {

// Mixed into an error whose message, as the user reads it, quotes a value of
// a document: a finding's text, a word read by OCR, a piece of page text.
// The user is shown what(); the logs and reports keep log_text(), the same
// message naming each value by its category and page only.
class QuotesDocumentText {
 public:
  explicit QuotesDocumentText(std::string log_text) : log_text_(std::move(log_text)) {}
  virtual ~QuotesDocumentText() = default;
  const std::string& log_text() const noexcept { return log_text_; }

 private:
  std::string log_text_;
};

// What a log or a report may keep of `error`'s message: its log_text() when
// it quotes a value of a document, else what().
inline std::string loggable_what(const std::exception& error) {
  if (const auto* quoting = dynamic_cast<const QuotesDocumentText*>(&error)) {
    return quoting->log_text();
  }
  return error.what();
}

// The value error of the system: a failure with a fixed message text.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A member that a record must hold is missing. Deliberately not a
// ValueError: handlers that turn value errors into messages for the user
// do not catch it.
class KeyError : public std::runtime_error {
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

// A file-system failure told as a person reads it: what could not be done,
// the file or folder, then the system's reason, as in "cannot read
// /home/ann/tax.pdf: Permission denied". It stays a filesystem_error with
// the path and the error code, for handlers that look at those.
class FileError : public std::filesystem::filesystem_error {
 public:
  FileError(std::string_view action, const std::filesystem::path& path, std::error_code code)
      : FileError(action, path, code, code.message()) {}
  // With a reason of our own in place of the system's text.
  FileError(std::string_view action, const std::filesystem::path& path, std::error_code code,
            std::string_view reason)
      : std::filesystem::filesystem_error(std::string(action), path, code),
        message_(std::string(action) + " " + display_path(path) + ": " + std::string(reason)) {}

  const char* what() const noexcept override { return message_.c_str(); }

  // The path as UTF-8 text, whatever the platform's encoding.
  static std::string display_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

 private:
  std::string message_;
};

}  // namespace quorvel
