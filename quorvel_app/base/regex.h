// Regular expressions over code points with the semantics of Python's `re`
// on str, built on PCRE2's 32-bit library.
//
// Patterns are written as Python wrote them. The constructor rewrites the few
// spellings where PCRE2 differs (\uXXXX, \s and \S, \Z, {,n}) and compiles
// with UTF, UCP and LF newlines. A compiled Regex is immutable and may be
// shared by threads; every call makes its own match data.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum RegexFlags : unsigned {
  kNoFlags = 0,
  kIgnoreCase = 1u << 0,  // re.IGNORECASE
  kMultiline = 1u << 1,   // re.MULTILINE
  kDotAll = 1u << 2,      // re.DOTALL
  kVerbose = 1u << 3,     // re.VERBOSE
  kAscii = 1u << 4,       // re.ASCII: \w \d \s \b ASCII only
};

// One match. It owns copies of its groups, so it stays valid after the
// searched text is gone.
class Match {
 public:
  // Offsets of group `g` (0 = whole match); -1 when the group did not take
  // part in the match.
  std::ptrdiff_t start(size_t g = 0) const;
  std::ptrdiff_t end(size_t g = 0) const;
  std::ptrdiff_t start(std::string_view name) const;
  std::ptrdiff_t end(std::string_view name) const;
  // The group's text; empty when it did not take part.
  const std::u32string& group(size_t g = 0) const;
  const std::u32string& group(std::string_view name) const;
  std::string group_utf8(size_t g = 0) const;
  std::string group_utf8(std::string_view name) const;
  // Whether group `g` took part in the match (Python: group is not None).
  bool matched(size_t g) const;
  bool matched(std::string_view name) const;
  // Number of capturing groups (Python's len(m.groups())).
  size_t group_count() const { return spans_.size() - 1; }
  // Index of a named group; throws RegexError for an unknown name.
  size_t group_index(std::string_view name) const;

 private:
  friend class Regex;
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> spans_;
  std::vector<std::u32string> texts_;
  std::shared_ptr<const std::vector<std::pair<std::string, size_t>>> names_;
};

class Regex {
 public:
  // `pattern` in Python's syntax, as UTF-8 or as code points.
  explicit Regex(std::string_view pattern, unsigned flags = kNoFlags);
  explicit Regex(std::u32string_view pattern, unsigned flags = kNoFlags);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Python's pattern.search(text, pos, endpos).
  std::optional<Match> search(std::u32string_view text, size_t pos = 0,
                              size_t endpos = std::u32string_view::npos) const;
  // Anchored at pos.
  std::optional<Match> match(std::u32string_view text, size_t pos = 0,
                             size_t endpos = std::u32string_view::npos) const;
  // Anchored at pos and at endpos.
  std::optional<Match> fullmatch(std::u32string_view text, size_t pos = 0,
                                 size_t endpos = std::u32string_view::npos) const;
  // Every non-overlapping match, empty matches included as Python gives them.
  std::vector<Match> finditer(std::u32string_view text, size_t pos = 0,
                              size_t endpos = std::u32string_view::npos) const;
  // re.sub with a callback; `count` 0 replaces every match.
  std::u32string sub(std::u32string_view text,
                     const std::function<std::u32string(const Match&)>& repl,
                     size_t count = 0) const;
  // re.sub with a template: \1..\99, \g<n>, \g<name>, and \\ \n \t \r.
  std::u32string sub(std::u32string_view text, std::u32string_view repl, size_t count = 0) const;
  // re.split: captured groups are included; unmatched groups give "".
  std::vector<std::u32string> split(std::u32string_view text, size_t maxsplit = 0) const;

  // Whether the pattern matches anywhere in `text`: search(text) found one.
  bool contains_match(std::u32string_view text) const { return search(text).has_value(); }

  const std::u32string& pattern() const { return pattern_; }
  unsigned flags() const { return flags_; }
  size_t group_count() const;

  // A literal for a pattern: every ASCII character other than a letter, a
  // digit or the underscore escaped, every other character as it is.
  static std::u32string escape(std::u32string_view literal);

  // The pattern as handed to PCRE2 (for tests of the rewriting).
  static std::u32string translate(std::u32string_view python_pattern, unsigned flags);

 private:
  struct Impl;
  std::optional<Match> run(std::u32string_view text, size_t pos, size_t endpos,
                           unsigned options) const;
  std::u32string pattern_;
  unsigned flags_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
