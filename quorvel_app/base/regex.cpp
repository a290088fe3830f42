/*
 * Rewrites a Python pattern into PCRE2's spelling, compiles it once, and runs searches whose
 * results own their text. Both constructors end in translate and one compile that fills Impl. The
 * four matching calls check the text's code points and then go through run, differing in their
 * anchoring options, while sub and split walk the list from finditer and copy the gaps between
 * matches. The check has to come before run, because run tells PCRE2 to skip its own.
 */
#include "base/regex.h"

// Must precede the include: it maps the unsuffixed pcre2 names to the 32-bit library, whose code
// units are as wide as char32_t, so strings can be passed by casting their pointers.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <algorithm>
#include <memory>

#include "base/text.h"

namespace quorvel {

namespace {

// PCRE2 reports failure to fetch a message as a negative length, which gives an empty string here.
std::string pcre2_message(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, 256);
  std::u32string msg;
  for (int i = 0; i < std::max(n, 0); ++i) msg.push_back(static_cast<char32_t>(buffer[i]));
  return text::to_utf8(msg);
}

bool is_hex(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Rejects surrogates and values above 0x10FFFF, the code points that UTF-32 does not allow.
bool valid_code_points(std::u32string_view s) {
  return std::none_of(s.begin(), s.end(),
                      [](char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF; });
}

const std::u32string kEmpty;

struct MatchDataFree {
  void operator()(pcre2_match_data* md) const { pcre2_match_data_free(md); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;

}  // namespace

// ------------------------------------------------------------------ Match

std::ptrdiff_t Match::start(size_t g) const { return g < spans_.size() ? spans_[g].first : -1; }
std::ptrdiff_t Match::end(size_t g) const { return g < spans_.size() ? spans_[g].second : -1; }

// Scans the pairs in order. A pattern without named groups leaves names_ null, so every name
// throws.
size_t Match::group_index(std::string_view name) const {
  if (names_) {
    for (const auto& [n, idx] : *names_) {
      if (n == name) return idx;
    }
  }
  throw RegexError("no such group: " + std::string(name));
}

std::ptrdiff_t Match::start(std::string_view name) const { return start(group_index(name)); }
std::ptrdiff_t Match::end(std::string_view name) const { return end(group_index(name)); }

// Unlike start and end, which give -1, this throws for a number the pattern does not have. A group
// that exists but took no part gives an empty string, so only matched tells it from an empty
// capture.
const std::u32string& Match::group(size_t g) const {
  if (g >= texts_.size()) throw RegexError("no such group: " + std::to_string(g));
  return texts_[g];
}

const std::u32string& Match::group(std::string_view name) const { return group(group_index(name)); }
std::string Match::group_utf8(size_t g) const { return text::to_utf8(group(g)); }
std::string Match::group_utf8(std::string_view name) const { return text::to_utf8(group(name)); }

bool Match::matched(size_t g) const { return g < spans_.size() && spans_[g].first >= 0; }
bool Match::matched(std::string_view name) const { return matched(group_index(name)); }

// ------------------------------------------------------------------ Regex

struct Regex::Impl {
  pcre2_code* code = nullptr;
  bool jit = false;
  // Pairs of group name and number, shared with each Match so that names still resolve after the
  // Regex is gone.
  std::shared_ptr<const std::vector<std::pair<std::string, size_t>>> names;
  size_t groups = 0;
  // The pointer is still null when a failed compile makes the constructor throw and impl_ is
  // destroyed.
  ~Impl() {
    if (code) pcre2_code_free(code);
  }
};

std::u32string Regex::escape(std::u32string_view literal) {
  std::u32string out;
  out.reserve(literal.size() * 2);
  for (char32_t c : literal) {
    const bool ascii_word = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                            (c >= U'0' && c <= U'9') || c == U'_';
    // Spaces and # are escaped as well, so the literal also survives kVerbose, which would
    // otherwise drop them.
    if (c < 0x80 && !ascii_word) out.push_back(U'\\');
    out.push_back(c);
  }
  return out;
}

// One pass from left to right: each branch consumes a whole construct, advances i past it and
// continues. in_class records whether i is inside a set, since several rewrites apply on one side
// only.
std::u32string Regex::translate(std::u32string_view p, unsigned flags) {
  const bool unicode_space = (flags & kAscii) == 0;
  std::u32string out;
  out.reserve(p.size() + 16);
  bool in_class = false;
  size_t i = 0;
  const size_t n = p.size();
  auto emit_hex = [&](std::u32string_view digits) {
    out += U"\\x{";
    out += digits;
    out += U"}";
  };
  while (i < n) {
    char32_t c = p[i];
    if (c == U'\\' && i + 1 < n) {
      char32_t e = p[i + 1];
      if (e == U'u' && i + 6 <= n && std::all_of(p.begin() + i + 2, p.begin() + i + 6, is_hex)) {
        emit_hex(p.substr(i + 2, 4));
        i += 6;
        continue;
      }
      if (e == U'U' && i + 10 <= n && std::all_of(p.begin() + i + 2, p.begin() + i + 10, is_hex)) {
        emit_hex(p.substr(i + 2, 8));
        i += 10;
        continue;
      }
      // Inside a set the body is spliced in bare, because the surrounding brackets already exist;
      // outside it gets its own. With kAscii the escape is left to PCRE2, which runs without UCP
      // then.
      if (unicode_space && (e == U's' || e == U'S')) {
        const std::u32string& body =
            e == U's' ? text::space_class_body() : text::non_space_class_body();
        if (in_class) {
          out += body;
        } else {
          out += U"[" + body + U"]";
        }
        i += 2;
        continue;
      }
      if (!in_class && e == U'Z') {
        // Python's \Z is the very end of the text (PCRE2's \z).
        out += U"\\z";
        i += 2;
        continue;
      }
      // Both characters are copied together so that the second is never examined alone: \[ does
      // not open a set and \] does not close one.
      out.push_back(c);
      out.push_back(e);
      i += 2;
      continue;
    }
    if (in_class) {
      if (c == U'[') {
        // A literal bracket in a set; PCRE2 would read "[:" as a POSIX class.
        out += U"\\[";
      } else {
        out.push_back(c);
        if (c == U']') in_class = false;
      }
      ++i;
      continue;
    }
    if (c == U'[') {
      in_class = true;
      out.push_back(c);
      ++i;
      // The caret is consumed before the bracket test, so a leading ] is recognised in negated
      // sets too: [^]a] becomes [^\]a].
      if (i < n && p[i] == U'^') {
        out.push_back(p[i]);
        ++i;
      }
      if (i < n && p[i] == U']') {
        // A leading bracket is a literal member of the set.
        out += U"\\]";
        ++i;
      }
      continue;
    }
    if (c == U'{' && i + 1 < n && p[i + 1] == U',') {
      // Python reads {,n} as {0,n}; older PCRE2 reads it literally.
      size_t j = i + 2;
      while (j < n && is_ascii_digit(p[j])) ++j;
      // Needs at least one digit and the closing brace, so a{,3} becomes a{0,3}. Anything else
      // falls through, and the brace is copied as an ordinary character.
      if (j > i + 2 && j < n && p[j] == U'}') {
        out += U"{0,";
        out += p.substr(i + 2, j - (i + 2));
        out += U"}";
        i = j + 1;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

Regex::Regex(std::string_view pattern, unsigned flags) : Regex(text::to_u32(pattern), flags) {}

Regex::Regex(std::u32string_view pattern, unsigned flags)
    : pattern_(pattern), flags_(flags), impl_(std::make_unique<Impl>()) {
  std::u32string translated = translate(pattern, flags);
  // In Python's multi-line mode ^ also holds after a newline that ends the
  // text; PCRE2 needs ALT_CIRCUMFLEX for that (it changes nothing else).
  uint32_t options = PCRE2_UTF | PCRE2_ALT_CIRCUMFLEX;
  // UCP gives \w, \d and \b their Unicode meaning; kAscii leaves it out.
  if ((flags & kAscii) == 0) options |= PCRE2_UCP;
  if (flags & kIgnoreCase) options |= PCRE2_CASELESS;
  if (flags & kMultiline) options |= PCRE2_MULTILINE;
  if (flags & kDotAll) options |= PCRE2_DOTALL;
  if (flags & kVerbose) options |= PCRE2_EXTENDED;

  pcre2_compile_context* ctx = pcre2_compile_context_create(nullptr);
  // Set explicitly because PCRE2's default depends on how it was built. With LF alone, a dot
  // matches \r but not \n, as in Python.
  pcre2_set_newline(ctx, PCRE2_NEWLINE_LF);
  pcre2_set_bsr(ctx, PCRE2_BSR_UNICODE);
  int error = 0;
  PCRE2_SIZE offset = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(),
                              options, &error, &offset, ctx);
  // Only the compile needs the context, so it is freed before the error check and the throw cannot
  // leak it.
  pcre2_compile_context_free(ctx);
  if (impl_->code == nullptr) {
    throw RegexError("regex compile error at offset " + std::to_string(offset) + ": " +
                     pcre2_message(error) + " in pattern " + text::to_utf8(pattern_));
  }
  // A JIT failure is not an error, since pcre2_match then interprets the pattern.
  impl_->jit = pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE) == 0;

  uint32_t capture_count = 0;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &capture_count);
  impl_->groups = capture_count;

  uint32_t name_count = 0;
  uint32_t entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_NAMECOUNT, &name_count);
  auto names = std::make_shared<std::vector<std::pair<std::string, size_t>>>();
  if (name_count > 0) {
    pcre2_pattern_info(impl_->code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(impl_->code, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t k = 0; k < name_count; ++k) {
      PCRE2_SPTR entry = table + static_cast<size_t>(k) * entry_size;
      // In the 32-bit library an entry is one unit holding the group number, then the name, ended
      // by a zero when it is shorter than the longest name.
      size_t number = entry[0];
      std::u32string name;
      for (size_t j = 1; j < entry_size && entry[j] != 0; ++j) {
        name.push_back(static_cast<char32_t>(entry[j]));
      }
      names->emplace_back(text::to_utf8(name), number);
    }
  }
  // No names, no pointer: every match would otherwise copy it, and the
  // copies' reference counts are one cache line that all page workers
  // write.
  if (!names->empty()) impl_->names = std::move(names);
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it. A
// moved-from Regex has a null impl_ and must not be used for matching.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

size_t Regex::group_count() const { return impl_->groups; }

// Expects text that has already passed require_valid. Returns nullopt for no match and throws for
// every other PCRE2 error.
std::optional<Match> Regex::run(std::u32string_view text, size_t pos, size_t endpos,
                                unsigned options) const {
  // Python clamps both positions to the text before comparing them.
  endpos = std::min(endpos, text.size());
  pos = std::min(pos, text.size());
  if (pos > endpos) return std::nullopt;
  const MatchData md(pcre2_match_data_create_from_pattern(impl_->code, nullptr));
  if (!md) throw RegexError("out of memory for match data");
  auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  // endpos is passed as the subject's length, so $ and lookaheads see the text end there. pos is
  // only a start offset, so lookbehinds, \b and ^ still see what precedes it.
  int rc = pcre2_match(impl_->code, subject, endpos, pos, options | PCRE2_NO_UTF_CHECK, md.get(),
                       nullptr);
  if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
    // The JIT stack is small; the interpreter has no such limit.
    rc = pcre2_match(impl_->code, subject, endpos, pos, options | PCRE2_NO_UTF_CHECK | PCRE2_NO_JIT,
                     md.get(), nullptr);
  }
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) {
    // Match-limit and depth errors are failures, never "no match".
    throw RegexError("regex match error: " + pcre2_message(rc));
  }
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.get());
  Match m;
  m.names_ = impl_->names;
  size_t pairs = impl_->groups + 1;
  m.spans_.reserve(pairs);
  m.texts_.reserve(pairs);
  for (size_t g = 0; g < pairs; ++g) {
    // rc is one more than the highest group that matched, so later pairs are not read. For
    // (a)|(b)|(c) on "b", rc is 3: group 1 is unset, group 2 is (0, 1) and group 3 lies beyond rc.
    // Both vectors still get all four entries, which group_count relies on.
    if (g < static_cast<size_t>(rc) && ov[2 * g] != PCRE2_UNSET) {
      auto s = static_cast<std::ptrdiff_t>(ov[2 * g]);
      auto e = static_cast<std::ptrdiff_t>(ov[2 * g + 1]);
      m.spans_.emplace_back(s, e);
      m.texts_.emplace_back(text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)));
    } else {
      m.spans_.emplace_back(-1, -1);
      m.texts_.emplace_back();
    }
  }
  return m;
}

namespace {
// Scans the whole text even when pos and endpos select a small part, so repeated calls on a long
// text each pay for its full length.
void require_valid(std::u32string_view text) {
  if (!valid_code_points(text)) {
    throw RegexError("text holds invalid code points; clean it at the boundary");
  }
}
}  // namespace

std::optional<Match> Regex::search(std::u32string_view text, size_t pos, size_t endpos) const {
  require_valid(text);
  return run(text, pos, endpos, 0);
}

std::optional<Match> Regex::match(std::u32string_view text, size_t pos, size_t endpos) const {
  require_valid(text);
  return run(text, pos, endpos, PCRE2_ANCHORED);
}

std::optional<Match> Regex::fullmatch(std::u32string_view text, size_t pos, size_t endpos) const {
  require_valid(text);
  // Anchoring the end inside PCRE2 lets it backtrack to a longer alternative: a|ab matches all of
  // "ab", whereas checking the end after a plain match would see only "a".
  return run(text, pos, endpos, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
}

std::vector<Match> Regex::finditer(std::u32string_view text, size_t pos, size_t endpos) const {
  require_valid(text);
  endpos = std::min(endpos, text.size());
  pos = std::min(pos, text.size());
  std::vector<Match> out;
  unsigned options = 0;
  // Equality is allowed so that an empty match at the very end is found. For x* on "axb" the
  // matches are (0,0), (1,2), (2,2) and (3,3); the next run, at 3 with empty matches barred there,
  // finds nothing and ends the loop.
  while (pos <= endpos) {
    std::optional<Match> m = run(text, pos, endpos, options);
    if (!m) break;
    auto s = static_cast<size_t>(m->start());
    auto e = static_cast<size_t>(m->end());
    // After an empty match the next one may start at the same place only
    // when it is not empty.
    options = (s == e) ? PCRE2_NOTEMPTY_ATSTART : 0;
    pos = e;
    out.push_back(std::move(*m));
  }
  return out;
}

std::u32string Regex::sub(std::u32string_view text,
                          const std::function<std::u32string(const Match&)>& repl,
                          size_t count) const {
  std::u32string out;
  size_t last = 0;
  size_t done = 0;
  for (const Match& m : finditer(text)) {
    // All matches are collected before the first callback, so count limits the replacements, not
    // the searching. Replacing \d by "#" in "a1b2" with count 1 gives "a#b2".
    if (count != 0 && done == count) break;
    auto s = static_cast<size_t>(m.start());
    out.append(text.substr(last, s - last));
    out += repl(m);
    last = static_cast<size_t>(m.end());
    ++done;
  }
  out.append(text.substr(last));
  return out;
}

std::u32string Regex::sub(std::u32string_view text, std::u32string_view tmpl, size_t count) const {
  // Reads the template afresh for each match replaced, so a malformed template throws only once
  // there is a match to expand.
  auto expand = [&](const Match& m) {
    std::u32string r;
    for (size_t i = 0; i < tmpl.size(); ++i) {
      char32_t c = tmpl[i];
      if (c != U'\\') {
        r.push_back(c);
        continue;
      }
      if (i + 1 >= tmpl.size()) throw RegexError("bad escape at the end of a replacement template");
      char32_t e = tmpl[++i];
      const auto is_octal = [&](size_t k) {
        return k < tmpl.size() && tmpl[k] >= U'0' && tmpl[k] <= U'7';
      };
      if (e == U'0') {
        // \0 starts an octal escape of up to three digits, never a group.
        char32_t code = 0;
        // Takes at most two more octal digits: \012 gives 1 * 8 + 2 = 10, a newline, and in \0123
        // the 3 remains literal.
        for (int extra = 0; extra < 2 && is_octal(i + 1); ++extra)
          code = code * 8 + (tmpl[++i] - U'0');
        r.push_back(code);
      } else if (is_ascii_digit(e)) {
        // Tested before group numbers, so \101 is 64 + 0 + 1 = 65, the letter A, while \129 is
        // group 12 followed by a 9.
        if (is_octal(i) && is_octal(i + 1) && is_octal(i + 2)) {
          // Three octal digits are a character code, as in Python.
          char32_t code = (e - U'0') * 64 + (tmpl[i + 1] - U'0') * 8 + (tmpl[i + 2] - U'0');
          // 0377 is 255, so \400, which is 256, throws.
          if (code > 0377) throw RegexError("octal escape out of range in replacement template");
          r.push_back(code);
          i += 2;
          continue;
        }
        size_t g = e - U'0';
        if (i + 1 < tmpl.size() && is_ascii_digit(tmpl[i + 1])) {
          g = g * 10 + (tmpl[++i] - U'0');
        }
        r += m.group(g);
      } else if (e == U'g' && i + 1 < tmpl.size() && tmpl[i + 1] == U'<') {
        size_t close = tmpl.find(U'>', i + 2);
        if (close == std::u32string_view::npos) throw RegexError("bad group reference");
        std::u32string ref(tmpl.substr(i + 2, close - (i + 2)));
        // All digits mean a group number, anything else a name; an empty or unknown name throws in
        // group_index. The closing bracket lets \g<1>0 mean group 1 followed by a zero, which \10
        // cannot.
        if (!ref.empty() && std::all_of(ref.begin(), ref.end(), is_ascii_digit)) {
          r += m.group(std::stoul(text::to_utf8(ref)));
        } else {
          r += m.group(text::to_utf8(ref));
        }
        // Leaves i on the closing bracket, which the loop's increment then steps over.
        i = close;
      } else if (e == U'n') {
        r.push_back(U'\n');
      } else if (e == U't') {
        r.push_back(U'\t');
      } else if (e == U'r') {
        r.push_back(U'\r');
      } else if (e == U'\\') {
        r.push_back(U'\\');
      } else if (e == U'a') {
        r.push_back(U'\a');
      } else if (e == U'b') {
        r.push_back(U'\b');
      } else if (e == U'f') {
        r.push_back(U'\f');
      } else if (e == U'v') {
        r.push_back(U'\v');
      } else if ((e >= U'a' && e <= U'z') || (e >= U'A' && e <= U'Z')) {
        throw RegexError("bad escape in replacement template");
      } else {
        // Before a character that is no ASCII letter or digit the backslash is kept, so \. yields
        // both characters.
        r.push_back(U'\\');
        r.push_back(e);
      }
    }
    return r;
  };
  // expand converts to std::function, which selects the callback overload.
  return sub(text, expand, count);
}

std::vector<std::u32string> Regex::split(std::u32string_view text, size_t maxsplit) const {
  std::vector<std::u32string> out;
  size_t last = 0;
  size_t done = 0;
  for (const Match& m : finditer(text)) {
    if (maxsplit != 0 && done == maxsplit) break;
    auto s = static_cast<size_t>(m.start());
    out.emplace_back(text.substr(last, s - last));
    // Groups go between the pieces they separate: (\d) on "a1b" gives "a", "1", "b". They do not
    // count toward maxsplit.
    for (size_t g = 1; g <= m.group_count(); ++g) out.push_back(m.group(g));
    last = static_cast<size_t>(m.end());
    ++done;
  }
  // The rest is added even when empty, so splitting "a," at commas gives "a" and "", and the
  // result always has at least one element.
  out.emplace_back(text.substr(last));
  return out;
}

}  // namespace quorvel
