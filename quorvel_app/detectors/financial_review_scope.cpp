#include "detectors/financial_review_scope.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_patterns.h"

namespace quorvel::financial_review {
namespace {

// How far a value may grow from its label's end before growth stops.
constexpr std::size_t kValueWindow = 110;
// Compact characters after which a group with other letters is text.
constexpr std::size_t kBankCodeLength = 8;
// A single-token non-Greek value this long is never extended.
constexpr std::size_t kLongToken = 15;
// The longest window that can be a transfer sentence.
constexpr std::size_t kSentenceWindow = 320;
// A scope takes its opening row and at most this many rows after it.
constexpr std::size_t kScopeRows = 4;
// The probe that puts a candidate right after an account label.
constexpr std::u32string_view kProbe = U"IBAN: ";

// The copy in which labels and words are searched: each character lower-cased
// on its own and the Greek accents removed, so offsets are the text's.
std::u32string folded(std::u32string_view text) { return accent_fold(text::lower_each(text)); }

// The first token of a value: a country code, two check digits and letters
// or digits, the Greek look-alikes included.
//   matches "GR16" and "gr160110Ο"; not "G16" nor "1GR16"
const Regex& FIRST_TOKEN() {
  static const Regex re("[A-Za-z]{2}[0-9]{2}[A-Za-z0-9ΟοΙιΒβ]*");
  return re;
}

// One continuation group after a value: up to three separators (or a line
// break with its indentation), then capitals, digits and the capital Greek
// look-alikes, not glued to a further letter or digit.
//   matches " 0110" and "-\n  2300"; not "  \n\n0110" nor " 0110a"
const Regex& CONTINUATION() {
  static const Regex re(
      R"re((?:[ \t.-]{1,3}|[ \t.-]{0,3}\r?\n[ \t]*)([0-9A-ZΟΙΒ]{1,30})(?![A-Za-z0-9]))re");
  return re;
}

// Two letters, two digits, 11 to 30 letters or digits.
const Regex& IBAN_SHAPE() {
  static const Regex re("[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}");
  return re;
}

// The 23 characters after a Greek country code and check digits.
const Regex& GREEK_BODY() {
  static const Regex re("[0-9OILSB]{23}");
  return re;
}

// Where a candidate value may begin in a row.
//   matches "GR16" in "IBAN GR16"; not in "XGR16"
const Regex& CANDIDATE_START() {
  static const Regex re(R"re((?<!\w)[A-Za-z]{2}[0-9]{2})re");
  return re;
}

// What may stand between two values of one list (or a label and its value).
//   matches ", ", " και 2) " and ""; not " από "
const Regex& LIST_BRIDGE() {
  static const Regex re(
      R"re([\s,;|:/&()\-]*(?:(?:and|και)[\s,;|:/&()\-]*)?(?:[0-9]{1,2}[.)]\s*)?)re", kIgnoreCase);
  return re;
}

const Regex& SENTENCE_PUNCTUATION() {
  static const Regex re("[.!?;:]");
  return re;
}

// The word that joins two accounts of a transfer sentence, in folded text.
//   matches " σε " and " to "; not " για "
const Regex& TRANSFER_BRIDGE() {
  static const Regex re(R"re(\s*(?:to|into|from|and|απο|σε|στο|στον|προς|και)\s*)re");
  return re;
}

// A row remainder that lets the list go on to the next row.
const Regex& REMAINDER_CONJUNCTION() {
  static const Regex re("(?:και|and|στο|σε|to)", kIgnoreCase);
  return re;
}

// The letters a group may hold once a bank code is in hand (its Greek
// capitals included).
bool is_look_alike_letter(char32_t c) {
  return std::u32string_view(U"OILSBΟΙΒ").find(c) != std::u32string_view::npos;
}

bool is_ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

// A failed value of `compact` shape: an IBAN shape, and for a Greek value 27
// characters with at most one look-alike letter in its body; for any other
// country at least 8 digits after the first four characters.
bool failed_shape(std::u32string_view compact) {
  if (!IBAN_SHAPE().fullmatch(compact)) return false;
  const std::u32string_view body = compact.substr(4);
  if (compact.substr(0, 2) == U"GR") {
    return compact.size() == 27 && GREEK_BODY().fullmatch(body) &&
           std::count_if(body.begin(), body.end(), is_ascii_letter) <= 1;
  }
  return std::count_if(body.begin(), body.end(), text::is_ascii_digit) >= 8;
}

// The end of the value that starts at `start` with a first token ending at
// `token_end`: groups are taken while the value is short, the Greek value is
// not yet whole, and the group is not text on the next line but one.
std::size_t grown_end(std::u32string_view text, std::size_t start, std::size_t token_end) {
  std::size_t end = token_end;
  while (end - start < kValueWindow) {
    const std::u32string compact = compact_form(text.substr(start, end - start), true);
    const bool greek = compact.starts_with(U"GR");
    if (greek && compact.size() >= 27) break;
    if (!greek && end == token_end && compact.size() >= kLongToken) break;
    const std::optional<Match> group = CONTINUATION().match(text, end);
    if (!group) break;
    const std::size_t group_end = static_cast<std::size_t>(group->end());
    const std::u32string_view reach = text.substr(start, group_end - start);
    if (std::count(reach.begin(), reach.end(), U'\n') > 1) break;
    const std::u32string& run = group->group(1);
    if (compact.size() >= kBankCodeLength && std::any_of(run.begin(), run.end(), [](char32_t c) {
          return is_ascii_letter(c) && !is_look_alike_letter(c);
        })) {
      break;
    }
    end = group_end;
  }
  return end;
}

// The failed value after the label that ends at `start`, if any.
std::optional<FailedIbanSpan> value_after_label(std::u32string_view text, std::size_t anchor,
                                                std::size_t start) {
  if (blocked_span(text, anchor, start, "IDENTIFIER")) return std::nullopt;
  const std::optional<Match> token = FIRST_TOKEN().match(text, start);
  if (!token) return std::nullopt;
  if (leading_iban_span(text.substr(start))) return std::nullopt;
  const std::size_t end = grown_end(text, start, static_cast<std::size_t>(token->end()));
  const std::u32string_view value = text.substr(start, end - start);
  if (!failed_shape(compact_form(value, true))) return std::nullopt;
  if (const auto whole = leading_iban_span(value); whole && whole->end == value.size()) {
    return std::nullopt;
  }
  if (end < text.size() && text::is_alnum(text[end])) return std::nullopt;
  return FailedIbanSpan{std::u32string(value), start, end, anchor};
}

// ---------------------------------------------------------------- scopes

bool account_label_id(std::string_view id) {
  return id == "iban" || id == "account_number_en" || id == "account_number";
}

// One value of a row: its offsets in the row's window and whether it is a
// valid IBAN.
struct Candidate {
  std::size_t start = 0;
  std::size_t end = 0;
  bool valid = false;
};

struct Scope {
  std::size_t row = 0;
  std::size_t anchor = 0;
  bool description = false;
  std::size_t members = 0;
  bool transfer = false;
};

// The row's text and, when the next row continues it and opens no field of
// its own, an LF and the next row's text.
std::u32string window_of(std::span<const FinancialLine> lines, std::size_t i) {
  std::u32string window = lines[i].text;
  if (i + 1 < lines.size()) {
    const FinancialLine& next = lines[i + 1];
    if (adjacent(lines[i], next) && !strong_label_prefix(next.text) &&
        !blocked_line(std::u32string_view(next.text), "IDENTIFIER")) {
      window.push_back(U'\n');
      window += next.text;
    }
  }
  return window;
}

// The failed value whose compact form has its country's full length, when
// the candidate at `start` of `window` were written right after a label.
std::optional<Candidate> failed_candidate(std::u32string_view window, std::size_t start) {
  std::u32string probe(kProbe);
  probe += window.substr(start);
  std::optional<FailedIbanSpan> found;
  direct_failed_iban_spans(probe, [&](const FailedIbanSpan& span) {
    if (span.start == kProbe.size()) found = span;
    return false;
  });
  if (!found) return std::nullopt;
  const std::u32string compact = compact_form(found->text, false);
  const std::optional<int> length =
      compact.size() >= 2 ? LENGTHS(std::u32string_view(compact).substr(0, 2)) : std::nullopt;
  if (!length || static_cast<std::size_t>(*length) != compact.size()) return std::nullopt;
  return Candidate{start, start + found->end - kProbe.size(), false};
}

// Every value that starts in the row itself (its window may carry it onto
// the next row), valid IBANs included.
std::vector<Candidate> candidates_of(std::u32string_view raw, std::u32string_view window) {
  std::vector<Candidate> out;
  for (const Match& m : CANDIDATE_START().finditer(raw)) {
    const std::size_t s = static_cast<std::size_t>(m.start());
    if (const auto valid = leading_iban_span(window.substr(s))) {
      out.push_back({s, s + valid->end, true});
    } else if (const auto failed = failed_candidate(window, s)) {
      out.push_back(*failed);
    }
  }
  return out;
}

bool transfer_sentence(std::u32string_view window, std::span<const Candidate> candidates) {
  std::u32string micro_as_mu(window);
  std::replace(micro_as_mu.begin(), micro_as_mu.end(), U'\u00B5', U'\u03BC');  // µ to μ
  return ACTION().search(folded(micro_as_mu)) && MONEY().search(folded(window)) &&
         std::any_of(candidates.begin(), candidates.end(),
                     [](const Candidate& c) { return c.valid; }) &&
         window.size() <= kSentenceWindow;
}

std::u32string_view range(std::u32string_view text, std::size_t from, std::size_t to) {
  to = std::min(to, text.size());
  return from < to ? text.substr(from, to - from) : std::u32string_view{};
}

// The walk over one page's rows; one scope open at a time.
class ScopeWalk {
 public:
  explicit ScopeWalk(std::span<const FinancialLine> lines) : lines_(lines) {
    std::size_t offset = 0;
    for (const FinancialLine& line : lines_) {
      row_starts_.push_back(offset);
      offset += line.text.size() + 1;
    }
  }

  std::vector<FinancialMatch> run() {
    for (std::size_t i = 0; i < lines_.size(); ++i) visit_row(i);
    return std::move(matches_);
  }

 private:
  void visit_row(std::size_t i) {
    const std::u32string_view raw = lines_[i].text;
    const std::vector<Match> labels = LABEL().finditer(folded(raw));
    const std::optional<LabelPrefix> prefix = strong_label_prefix(raw);
    const bool incompatible =
        blocked_line(raw, "IDENTIFIER") || (prefix && !account_label_id(prefix->record->id));
    const bool blank = text::strip(raw).empty();
    if (blank || incompatible || (i > 0 && !adjacent(lines_[i - 1], lines_[i])) ||
        (scope_ && i - scope_->row > kScopeRows)) {
      scope_.reset();
    }
    if (blank || incompatible) return;

    const std::u32string window = window_of(lines_, i);
    const std::vector<Candidate> candidates = candidates_of(raw, window);
    const bool transfer = transfer_sentence(window, candidates);
    const std::size_t row_start = row_starts_[i];
    if (!labels.empty()) {
      scope_ = Scope{i, row_start + static_cast<std::size_t>(labels.front().start())};
    } else if (transfer) {
      scope_ = Scope{i, row_start, false, 0, true};
    }
    if (!scope_) return;

    std::size_t last_end = 0;
    bool accepted = false;
    for (const Candidate& c : candidates) {
      const Match* label = nullptr;
      for (const Match& m : labels) {
        if (static_cast<std::size_t>(m.end()) <= c.start) label = &m;
      }
      const std::size_t label_end = label ? static_cast<std::size_t>(label->end()) : 0;
      if (label && label_end > last_end) {
        scope_->anchor = row_start + static_cast<std::size_t>(label->start());
        scope_->members = 0;
        scope_->description = false;
      }
      const std::u32string_view bridge = range(window, std::max(last_end, label_end), c.start);
      const bool list_bridge = LIST_BRIDGE().fullmatch(bridge).has_value();
      const bool short_context =
          label && bridge.size() <= 70 && bridge.find(U'\n') == std::u32string_view::npos &&
          !SENTENCE_PUNCTUATION().search(bridge) && ACTION().search(folded(bridge));
      const bool transfer_bridge =
          transfer && (c.valid || (last_end > 0 && TRANSFER_BRIDGE().fullmatch(folded(bridge))));
      if (!list_bridge && !short_context && !transfer_bridge) continue;

      std::string_view context = DIRECT_LABEL;
      if (transfer || scope_->transfer || short_context) {
        context = FINANCIAL_SENTENCE;
      } else if (scope_->description) {
        context = FINANCIAL_DESCRIPTION;
      } else if (scope_->members > 0) {
        context = LABELED_LIST;
      }
      if (!c.valid) {
        matches_.push_back({std::u32string(range(window, c.start, c.end)), row_start + c.start,
                            row_start + c.end, scope_->anchor, std::string(context)});
      }
      ++scope_->members;
      accepted = true;
      last_end = c.end;
    }

    if (accepted) {
      const std::u32string_view remainder =
          text::strip(range(window, last_end, raw.size()), U" ,;|");
      if ((!remainder.empty() && !REMAINDER_CONJUNCTION().fullmatch(remainder)) ||
          (scope_->transfer && remainder.empty())) {
        scope_.reset();
      }
      return;
    }
    const std::u32string_view remainder =
        labels.empty() ? raw
                       : range(raw, static_cast<std::size_t>(labels.back().end()), raw.size());
    const bool empty = text::strip(remainder).empty();
    if (empty || scope_->transfer || (!scope_->description && description(remainder))) {
      if (!empty) scope_->description = true;
    } else {
      scope_.reset();
    }
  }

  std::span<const FinancialLine> lines_;
  std::vector<std::size_t> row_starts_;
  std::optional<Scope> scope_;
  std::vector<FinancialMatch> matches_;
};

}  // namespace

// ---------------------------------------------------------------- patterns

const Regex& ACTION() {
  static const Regex re(
      R"re(\b(?:transfer(?:s|red)?|deposit(?:s|ed)?|payment|paid|credited|μεταφορ[α-ω]*|μετεφερ[α-ω]*|καταθεσ[α-ω]*|κατεθεσ[α-ω]*|πληρωμ[α-ω]*)\b)re",
      kIgnoreCase);
  return re;
}

const Regex& MONEY() {
  static const Regex re(R"re((?:\b(?:EUR|USD|GBP|ευρω|dollars?|euros?)\b|[€$£]))re", kIgnoreCase);
  return re;
}

const Regex& DETAIL() {
  static const Regex re(
      R"re(\b(?:beneficiar[yi](?:es)?|holder|branch|bank|account|payment|transfer|δικαιουχ[α-ω]*|τραπεζ[α-ω]*|λογαριασμ[α-ω]*|καταθεσ[α-ω]*)\b)re",
      kIgnoreCase);
  return re;
}

// ---------------------------------------------------------------- direct values

void direct_failed_iban_spans(std::u32string_view text,
                              const std::function<bool(const FailedIbanSpan&)>& visit) {
  const std::u32string copy = folded(text);
  for (const Match& label : LABEL().finditer(copy)) {
    const auto found = value_after_label(text, static_cast<std::size_t>(label.start()),
                                         static_cast<std::size_t>(label.end()));
    if (found && !visit(*found)) return;
  }
}

std::vector<FailedIbanSpan> direct_failed_iban_spans(std::u32string_view text) {
  std::vector<FailedIbanSpan> out;
  direct_failed_iban_spans(text, [&](const FailedIbanSpan& span) {
    out.push_back(span);
    return true;
  });
  return out;
}

// ---------------------------------------------------------------- scopes

bool adjacent(const FinancialLine& a, const FinancialLine& b) {
  return adjacent_context_line(a, b);
}

bool description(std::u32string_view text) {
  return text::strip(text).size() <= 100 && text::split(text).size() <= 12 &&
         text.find(U':') == std::u32string_view::npos &&
         (DETAIL().search(folded(text)) || ACTION().search(folded(text)));
}

std::vector<FinancialMatch> financial_scope_matches(std::span<const FinancialLine> lines) {
  return ScopeWalk(lines).run();
}

std::vector<FailedIbanSpan> failed_iban_spans(std::u32string_view text) {
  std::vector<FinancialLine> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(U'\n', start);
    FinancialLine line;
    line.text = text.substr(start, at == text.npos ? text.npos : at - start);
    lines.push_back(std::move(line));
    if (at == text.npos) break;
    start = at + 1;
  }
  std::vector<FailedIbanSpan> out;
  for (FinancialMatch& m : financial_scope_matches(lines)) {
    out.push_back({std::move(m.text), m.start, m.end, m.anchor});
  }
  return out;
}

}  // namespace quorvel::financial_review
