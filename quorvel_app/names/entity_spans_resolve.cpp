// The span resolver: seed snapshot, company pass, compound-name pass, the
// row-joining rule, span emission and the merge.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "lexicons/ner_detect.h"
#include "names/entity_spans.h"
#include "names/first_name_detect.h"
#include "names/name_spans.h"
#include "names/signatory.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel::entity_spans {

namespace {

using IndexSet = std::set<std::size_t>;

// One seed of the snapshot: a finding and every token it covers.
struct Seed {
  FindingPtr finding;
  // One set is shared by the seeds a finding leaves on its tokens, so any of those tokens leads to
  // the full extent of the finding. compound_at also builds a seed with a null finding and reads
  // just its tokens.
  std::shared_ptr<const IndexSet> tokens;
};

// scan compares the evidence with this name exactly, while emit tests it as a prefix because
// "+legal_form" has been appended by then.
constexpr std::string_view kQuoted = "quoted_designation";
constexpr std::string_view kCompanyLabel = "company_label";
constexpr std::string_view kConnectorStart = "existing_company_connector";

double height(const TokenBox& b) { return b[3] - b[1]; }

bool begins_upper(std::u32string_view word) {
  return !word.empty() && text::is_upper_char(word.front());
}

bool is_connector_token(std::u32string_view raw) { return dash(raw) || raw == U"/" || raw == U"&"; }

std::u32string joined_texts(std::span<const Token> tokens, std::size_t from, std::size_t to) {
  // The range is half-open: the token at to is not included.
  std::u32string out;
  for (std::size_t k = from; k < to; ++k) {
    if (k > from) out.push_back(U' ');
    out += tokens[k].text;
  }
  return out;
}

// The state of one resolve call.
class Resolver {
 public:
  Resolver(std::span<const Token> tokens, std::span<const FindingPtr> findings,
           const ResolveOptions& options)
      : tokens_(tokens), findings_(findings), options_(options) {
    // The row tables must exist before the seeds are taken, since take_seeds searches ys_,
    // row_bounds_ and max_height_.
    build_rows();
    take_seeds();
  }

  std::vector<FindingPtr> run() {
    // This assignment replaces added_, so it has to come before the two passes, which append to
    // it. The merge runs last because it reads the complete list.
    added_ = contact_fields(tokens_, findings_, options_.company, options_.address, options_.afm,
                            options_.padding);
    if (options_.company) company_pass();
    if (options_.names) compound_pass();
    return merge();
  }

 private:
  // ------------------------------------------------------------ tables

  void build_rows() {
    std::unordered_map<std::int64_t, std::size_t> at;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      auto [it, fresh] = at.emplace(t.row, rows_.size());
      if (fresh) rows_.push_back({t.row, {}});
      // Members are token indices in ascending order. A token without a box still joins its row
      // here, but adds nothing to the row's envelope.
      rows_[it->second].second.push_back(i);
      if (t.box) {
        max_height_ = std::max(max_height_, height(*t.box));
        auto [box, first_box] = row_boxes_.emplace(t.row, *t.box);
        if (!first_box) box->second = envelope(std::array{box->second, *t.box});
      }
    }
    for (const auto& [row, members] : rows_) {
      const auto box = row_boxes_.find(row);
      if (box == row_boxes_.end()) continue;
      row_bounds_.emplace_back(box->second[1], row);  // the least top of the row
    }
    // Sorting by top edge allows the binary search in take_seeds. ys_ is filled from the sorted
    // list, so an index into one is valid for the other.
    std::sort(row_bounds_.begin(), row_bounds_.end());
    for (const auto& [top, row] : row_bounds_) ys_.push_back(top);
    for (std::size_t r = 0; r < rows_.size(); ++r) row_index_.emplace(rows_[r].first, r);
  }

  const std::vector<std::size_t>& row_members(std::int64_t row) const {
    // The lookup throws for an unknown row key, so callers pass keys that come from a token.
    return rows_[row_index_.at(row)].second;
  }

  void take_seeds() {
    for (const FindingPtr& f : findings_) {
      if (f->type != FindingType::NAME && f->type != FindingType::COMPANY_NAME &&
          f->type != FindingType::ADDRESS)
        continue;
      if (!f->bbox || f->visibility != Visibility::VISIBLE) continue;
      // The set gathers the tokens under all rectangles of one finding, so a finding over two rows
      // has one extent.
      auto set = std::make_shared<IndexSet>();
      for (const BBox& box : f->rectangles()) {
        // The search starts one greatest token height above the rectangle, to catch a row that
        // begins higher but reaches into it. With a tallest token of 20 and a rectangle from 100
        // to 115, rows with tops from 80 to 115 are tried.
        const auto lo = std::lower_bound(ys_.begin(), ys_.end(), box.y0 - max_height_);
        const auto hi = std::upper_bound(ys_.begin(), ys_.end(), box.y1);
        for (auto r = lo; r != hi; ++r) {
          const std::int64_t row = row_bounds_[static_cast<std::size_t>(r - ys_.begin())].second;
          for (std::size_t i : row_members(row)) {
            if (!tokens_[i].box) continue;
            const TokenBox& t = *tokens_[i].box;
            const double area = (t[2] - t[0]) * (t[3] - t[1]);
            const double w = std::max(0.0, std::min(t[2], box.x1) - std::max(t[0], box.x0));
            const double h = std::max(0.0, std::min(t[3], box.y1) - std::max(t[1], box.y0));
            // At least 85 percent of the token must lie in a single rectangle. A 40 by 10 token
            // needs 340 of its 400 units, so an overlap of 30 by 10 is too little. A box with no
            // area never counts.
            if (area > 0 && w * h >= 0.85 * area) set->insert(i);
          }
        }
      }
      for (std::size_t i : *set) {
        auto [it, fresh] = seeds_.try_emplace(i);
        // seed_order_ records a token the first time it is seeded, which gives
        // register_connector_starts a fixed order that the hash map would not.
        if (fresh) seed_order_.push_back(i);
        it->second.push_back({f, set});
      }
    }
  }

  bool has_seed(std::size_t i, FindingType type) const {
    const auto it = seeds_.find(i);
    // The lookup uses find, so asking about a token without seeds adds no entry.
    if (it == seeds_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Seed& s) { return s.finding->type == type; });
  }

  // ------------------------------------------------------------ joining

  // Whether b continues a company scope right after a: on one row the
  // pairwise rule against the row's envelope, across rows the next row of
  // the same block at a line gap, left-aligned (or centred when quoted).
  bool joined(const Token& a, const Token& b, const Token& anchor, bool quoted = false) const {
    const auto left_box = row_boxes_.find(a.row);
    const auto right_box = row_boxes_.find(b.row);
    if (left_box == row_boxes_.end() || right_box == row_boxes_.end()) return false;
    if (a.row == b.row) {
      // The row's first token is copied and given the envelope of the whole row, so the pairwise
      // rule measures against the full line and not one word.
      Token r = tokens_[row_members(a.row).front()];
      r.box = left_box->second;
      return joinable(a, b, r);
    }
    if (!anchor.box) return false;
    const TokenBox& left = left_box->second;
    const TokenBox& right = right_box->second;
    // The smaller of the two row heights is the unit for the limits below, so a tall row does not
    // widen them.
    const double h = std::min(height(left), height(right));
    const double wl = left[2] - left[0];
    const double wr = right[2] - right[0];
    // Rows spanning 100 to 300 and 140 to 260 share the centre 200, and their widths 200 and 120
    // pass the one-half test. With similar heights they count as centred although their left edges
    // differ by 40.
    const bool centered = quoted && std::abs((right[0] + right[2] - left[0] - left[2]) / 2) <= h &&
                          h >= 0.75 * std::max(height(left), height(right)) &&
                          std::min(wl, wr) >= 0.5 * std::max(wl, wr);
    if (a.block != b.block || b.row != a.row + 1 || h <= 0) return false;
    const double gap = right[1] - left[3];
    // With a height of 10 the gap may run from -2.5, a slight overlap, to 16.
    if (gap < -0.25 * h || gap > 1.6 * h) return false;
    // The second row may align with the previous row or with the scope's first token, whichever is
    // nearer. If a label starts at 50 and the name at 150, a continuation at 152 is 2 away from
    // the name and passes.
    const double offset =
        std::min(std::abs(right[0] - left[0]), std::abs(right[0] - (*anchor.box)[0]));
    return offset <= 2 * h || centered;
  }

  // ------------------------------------------------------------ emission

  void emit(FindingType kind, std::size_t start, std::size_t end, const std::string& evidence,
            std::string_view source) {
    // The tokens from start up to but not including end become one finding. Its boxes are built
    // per row, its text from the tokens, and its context from the evidence and the sources of the
    // seeds below it.
    std::vector<std::int64_t> order;
    std::map<std::int64_t, TokenBox> row_env;
    for (std::size_t k = start; k < end; ++k) {
      const Token& t = tokens_[k];
      if (std::find(order.begin(), order.end(), t.row) == order.end()) order.push_back(t.row);
      if (!t.box) continue;
      auto [it, fresh] = row_env.emplace(t.row, *t.box);
      if (!fresh) it->second = envelope(std::array{it->second, *t.box});
    }
    std::vector<TokenBox> parts;
    const double p = options_.padding;
    for (std::int64_t row : order) {
      const auto it = row_env.find(row);
      if (it == row_env.end()) continue;
      const TokenBox& b = it->second;
      // The padding is added once to the row's envelope, so neighbouring words do not produce
      // overlapping margins.
      parts.push_back({b[0] - p, b[1] - p, b[2] + p, b[3] + p});
    }
    if (parts.empty()) return;  // the producers here always give boxes

    std::u32string span_text;
    for (std::size_t k = start; k < end; ++k) {
      // A change of row becomes a line break, so the text keeps the printed lines.
      if (k > start) span_text.push_back(tokens_[k].row == tokens_[k - 1].row ? U' ' : U'\n');
      span_text += tokens_[k].text;
    }
    if (kind == FindingType::COMPANY_NAME && evidence.starts_with(kQuoted)) {
      const std::u32string& first = tokens_[start].text;
      for (std::size_t c = 0; c < first.size(); ++c) {
        // Everything up to and including the first opening quote is removed: «ALPHA becomes ALPHA.
        // The box still covers the whole token. A straight quote is not in category Pi and stays
        // in the text.
        if (text::general_category(first[c]) == "Pi") {
          span_text.erase(0, c + 1);
          break;
        }
      }
    }
    std::set<std::string> sources;  // UTF-8 byte order is code-point order
    for (std::size_t k = start; k < end; ++k) {
      const auto it = seeds_.find(k);
      if (it == seeds_.end()) continue;
      for (const Seed& s : it->second) {
        // Only seeds of the emitted kind are named, and the set removes repeats. The context then
        // reads like "company_label+legal_form;seeds=a,b", or ends in "seeds=" when there are
        // none.
        if (s.finding->type == kind) sources.insert(s.finding->source);
      }
    }
    std::string context = evidence + ";seeds=";
    bool first_source = true;
    for (const std::string& s : sources) {
      if (!first_source) context += ",";
      context += s;
      first_source = false;
    }

    auto f = std::make_shared<Finding>(kind, text::to_utf8(span_text),
                                       findings_.empty() ? 0 : findings_.front()->page_number,
                                       std::string(source));
    f->bbox = to_bbox(envelope(parts));
    // A span on one row has just its box; parts are stored from two rows upwards.
    if (parts.size() > 1) {
      for (const TokenBox& b : parts) f->bbox_parts.push_back(to_bbox(b));
    }
    f->association_context = std::move(context);
    added_.push_back(std::move(f));
  }

  // ------------------------------------------------------------ company pass

  void company_pass() {
    // Row starts are registered first, and connector starts do not overwrite them. Scans of
    // overlapping scopes may each emit a span; the merge removes a shorter one that a longer one
    // covers.
    register_row_starts();
    register_connector_starts();
    for (const auto& [start, evidence] : starts_) scan(start, evidence);
  }

  void register_row_starts() {
    static const Regex separators("[:=\\-–—]+");
    // Matched on folded text, where every sigma is σ: a final ς in the
    // pattern would never match.
    static const Regex strong_field("^(?:company name|employer|επωνυμια|εργοδοτησ)\\s*:\\s*");
    for (const auto& [row, members] : rows_) {
      std::vector<std::u32string> texts;
      for (std::size_t i : members) texts.push_back(tokens_[i].text);
      const std::u32string line = text::join(texts, U" ");
      if (blocked_line(line, "IDENTIFIER")) continue;
      const std::u32string folded = fold(line);

      std::vector<std::size_t> offsets;
      std::size_t offset = 0;
      for (std::size_t i : members) {
        offsets.push_back(offset);
        // The offsets locate each token in the folded line, with one extra for the joining space.
        // For "Employer", ":" and "ALPHA" they are 0, 9 and 11, and the field label ends at 11, so
        // the value begins at ALPHA.
        offset += fold(tokens_[i].text).size() + 1;
        const std::u32string& t = tokens_[i].text;
        const bool quoted = (!t.empty() && QUOTES.find(t.front()) != std::u32string_view::npos) ||
                            std::any_of(t.begin(), t.end(), [](char32_t c) {
                              return text::general_category(c) == "Pi";
                            });
        if (quoted) starts_[i] = std::string(kQuoted);
      }
      // This runs after the quote test, so a token that both opens a quote and follows a trigger
      // keeps the label evidence. That matters in scan, where a label needs no company finding to
      // support it.
      for (const Match& m : TRIGGER().finditer(folded)) {
        for (std::size_t k = 0; k < members.size(); ++k) {
          // A token that begins inside the matched trigger is passed over, and so is one made of
          // separators, so the scope opens at the first real word after the label.
          if (offsets[k] < static_cast<std::size_t>(m.end())) continue;
          if (separators.fullmatch(tokens_[members[k]].text)) continue;
          starts_[members[k]] = std::string(kCompanyLabel);
          break;
        }
      }
      if (const auto m = strong_field.match(folded)) strong_company_field(members, offsets, *m);
    }
  }

  // The 2 to 12 capitalised designation words after a company field label.
  void strong_company_field(const std::vector<std::size_t>& members,
                            const std::vector<std::size_t>& offsets, const Match& label) {
    // This path emits directly and asks for no legal form, so the word tests are strict: one unfit
    // word rejects the whole value.
    std::vector<std::size_t> value;
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (offsets[k] >= static_cast<std::size_t>(label.end())) value.push_back(members[k]);
    }
    if (value.size() < 2 || value.size() > 12) return;
    for (std::size_t i : value) {
      const std::u32string word = clean(tokens_[i].text);
      if (!company_atom(tokens_[i].text)) return;
      if (!begins_upper(word) && word != U"and" && word != U"και" && word != U"&") return;
    }
    // emit takes a range, so the value tokens are expected to follow one another without tokens of
    // other rows between them.
    emit(FindingType::COMPANY_NAME, value.front(), value.back() + 1, "strong_company_field",
         finding_source::company_span);
  }

  // Capitalised words before an existing company finding on its row, with
  // a dash among them, open a scope at the first of them.
  void register_connector_starts() {
    // The stop words are stored in folded form, with σ at the end of a word, because they are
    // compared with folded text.
    static const std::set<std::u32string> kStops = {
        U"η",   U"ο",  U"το",       U"την",       U"τον",      U"του",
        U"τησ", U"με", U"εταιρεια", U"εταιρειασ", U"επωνυμια", U"company"};
    for (std::size_t i : seed_order_) {
      if (!has_seed(i, FindingType::COMPANY_NAME)) continue;
      std::size_t start = i;
      // At most 31 tokens are added in front of the finding. scan looks at 32 tokens from its
      // start, so it can still reach the finding's token.
      while (start > 0 && i - start < 31 && tokens_[start - 1].row == tokens_[i].row) {
        const Token& prev = tokens_[start - 1];
        const std::u32string word = clean(prev.text);
        if (kStops.count(fold(word))) break;
        const bool shaped = begins_upper(word) || text::is_digit(word) || dash(word) ||
                            word == U"/" || word == U"&";
        if (!company_atom(prev.text) || !shaped) break;
        if (!joinable(prev, tokens_[start], tokens_[row_members(prev.row).front()])) break;
        --start;
      }
      for (std::size_t k = start; k < i; ++k) {
        // Without a dash nothing is registered. In "ALPHA – BETA LTD" with just "BETA LTD" found,
        // the scope moves back to ALPHA.
        if (dash(tokens_[k].text)) {
          // emplace leaves an existing entry alone, so a quoted or labelled start keeps its
          // evidence.
          starts_.emplace(start, std::string(kConnectorStart));
          break;
        }
      }
    }
  }

  // One forward scan from a registered start to a legal-form suffix.
  void scan(std::size_t start, const std::string& evidence) {
    const bool quoted = evidence == kQuoted;
    // A quoted start that cleans to nothing holds no word of its own. The scope then begins at the
    // next token, provided that token joins on.
    if (clean(tokens_[start].text).empty() && quoted) {
      if (start + 1 >= tokens_.size() ||
          !joined(tokens_[start], tokens_[start + 1], tokens_[start], false))
        return;
      ++start;
    }
    if (!ATOM().fullmatch(clean(tokens_[start].text))) return;
    const Token& first = tokens_[start];
    const std::size_t last = std::min(start + 32, tokens_.size());
    std::optional<std::size_t> suffix_end;
    for (std::size_t n = start; n < last; ++n) {
      const Token& token = tokens_[n];
      // The scope may use the row of its first token and the one after it.
      if (token.row > first.row + 1) break;
      if (n > start) {
        if (!joined(tokens_[n - 1], token, first, quoted)) break;
        if (is_connector_token(token.text) && is_connector_token(tokens_[n - 1].text)) break;
        // Up to five tokens from here are read as a possible field label, so the scan stops before
        // the next field instead of running into it.
        if (strong_label_prefix(joined_texts(tokens_, n, std::min(n + 5, last)))) break;
      }
      // The legal form is tested before the word rules, because a token that completes one may
      // fail them. The scan ends at the first legal form it meets.
      suffix_end = legal_suffix_end(start, n);
      if (suffix_end) break;
      if (!company_atom(token.text)) break;
      const std::u32string word = clean(token.text);
      if (!quoted) {
        const bool shaped = begins_upper(word) || text::is_digit(word) || dash(word) ||
                            word == U"and" || word == U"και" || word == U"/" || word == U"&" ||
                            LEGAL().fullmatch(word);
        if (!shaped) break;
      }
      // A later token that ends in a quote closes the scope. The test comes last so that a legal
      // form completed by this same token has already been tried.
      if (n > start && !token.text.empty() &&
          QUOTES.find(token.text.back()) != std::u32string_view::npos)
        break;
    }
    if (!suffix_end) return;
    // A company label is enough support by itself. A quoted or connector start needs an existing
    // company finding on at least one token of the span.
    bool seeded = evidence == kCompanyLabel;
    for (std::size_t k = start; k < *suffix_end && !seeded; ++k)
      seeded = has_seed(k, FindingType::COMPANY_NAME);
    if (seeded)
      emit(FindingType::COMPANY_NAME, start, *suffix_end, evidence + "+legal_form",
           finding_source::company_span);
  }

  // The end of the longest legal-form window of three, two or one tokens
  // that ends at n and does not take the scope's first token.
  std::optional<std::size_t> legal_suffix_end(std::size_t start, std::size_t n) const {
    for (std::size_t size : {3, 2, 1}) {
      // The first test keeps the unsigned subtraction from wrapping. With start 4 and n 6, a
      // window of three would begin at 4 and is skipped, while one of two begins at 5 and is
      // tried.
      if (n + 1 < size || n + 1 - size <= start) continue;
      std::vector<std::u32string> words;
      for (std::size_t k = n + 1 - size; k <= n; ++k)
        words.push_back(clean(text::rstrip(tokens_[k].text, U",;:")));
      if (LEGAL().fullmatch(text::join(words, U" "))) return n + 1;
    }
    return std::nullopt;
  }

  // ------------------------------------------------------------ compound names

  void compound_pass() {
    // Adding 2 to i, instead of subtracting from the size, keeps lists of fewer than three tokens
    // from wrapping the bound.
    for (std::size_t i = 0; i + 2 < tokens_.size(); ++i) compound_at(i);
  }

  // Three neighbouring tokens, name, dash and name, can extend a person finding that stops at the
  // first name. Shape, blocklist and geometry must pass before seeds and context decide.
  void compound_at(std::size_t i) {
    const Token& a = tokens_[i];
    const Token& dash_token = tokens_[i + 1];
    const Token& b = tokens_[i + 2];
    if (!dash(dash_token.text) || a.row != b.row) return;
    const std::u32string left = clean(a.text);
    const std::u32string right(text::rstrip(clean(b.text), U",.;"));
    if (!NAME().fullmatch(left) || !NAME().fullmatch(right)) return;
    if (word_blocklisted(left) || word_blocklisted(right)) return;
    if (!given(left)) return;
    if (!joinable(a, dash_token, a) || !joinable(dash_token, b, a)) return;

    std::vector<Seed> credible;
    if (const auto it = seeds_.find(i); it != seeds_.end()) {
      for (const Seed& s : it->second) {
        // The finding must end exactly at the first name; one that already reaches past the dash
        // needs no extension. The set is not empty here, since seeds are made from its members.
        if (s.finding->type == FindingType::NAME && *s.tokens->rbegin() == i) credible.push_back(s);
      }
    }
    for (std::size_t k = i; k <= i + 2; ++k) {
      // One company or address seed on any of the three tokens is enough to leave the text to that
      // finding.
      if (has_seed(k, FindingType::COMPANY_NAME) || has_seed(k, FindingType::ADDRESS)) return;
    }
    std::vector<std::u32string> before;
    for (std::size_t k : row_members(a.row)) {
      if (k < i) before.push_back(tokens_[k].text);
    }
    const std::u32string prefix = text::join(before, U" ");
    if (blocked_line(prefix + U" " + left + U" " + right, "NAME")) return;

    bool label_context = false;
    if (const auto label = strong_label_prefix(prefix);
        label && label->record->type && *label->record->type == "NAME") {
      const std::u32string tail(
          text::strip(text::slice(prefix, static_cast<std::ptrdiff_t>(label->value_start),
                                  static_cast<std::ptrdiff_t>(prefix.size())),
                      U" :="));
      // After a name label there may be nothing or up to three words that form a valid name field,
      // so a longer sentence that merely starts with the label gives no context.
      label_context = tail.empty() || (text::split(tail).size() <= 3 && valid_name_field(tail));
    }
    const bool role = ROLE().fullmatch(text::strip(fold(prefix))).has_value();
    const std::vector<std::u32string> prefix_words = text::split(prefix);
    const bool patronym =
        !prefix_words.empty() && person_introducers().count(fold(prefix_words.back())) > 0;
    const bool context = label_context || role || patronym;
    if (credible.empty()) {
      // With no finding to extend, a role or an introducing word is not enough; a name label is
      // required. The seed made here covers the first name alone.
      if (!label_context) return;
      credible.push_back({nullptr, std::make_shared<IndexSet>(IndexSet{i})});
    }
    // The second word must be a given name, or the hyphenated pair must match a known target.
    // Otherwise the context has to vouch for it.
    const bool known =
        given(right) || matches_first_name_target(left + U"-" + right, get_first_name_targets());
    if (!known && !context) return;

    const Seed* widest = &credible.front();
    for (const Seed& s : credible) {
      // The strict comparison keeps the earlier seed when two are equally wide.
      if (s.tokens->size() > widest->tokens->size()) widest = &s;
    }
    const std::size_t start = *widest->tokens->begin();
    // The finding may begin at most three tokens before the first name: with i at 7, a start of 4
    // is accepted and 3 is not.
    if (start + 3 < i) return;
    for (std::size_t k = start; k <= i + 2; ++k) {
      // This also checks the row of the dash, which the first test of this method does not
      // compare.
      if (tokens_[k].row != a.row) return;
    }
    emit(FindingType::NAME, start, i + 3,
         std::string("compound_connector+") + (context ? "person_context" : "name_lexicon"),
         finding_source::compound_name_review);
  }

  // ------------------------------------------------------------ merge

  // Every input finding and every added span, in that order, without the
  // shorter findings a span of their kind covers, and without repeats of
  // one value at one place.
  std::vector<FindingPtr> merge() const {
    std::vector<FindingPtr> result;
    const auto replaced = [&](const FindingPtr& old) {
      // Lengths are counted in code points, because a Greek letter takes two bytes in UTF-8 and
      // would look longer than a Latin one.
      const std::size_t old_length = text::to_u32(old->text).size();
      const bool typed =
          old->association_context && old->association_context->starts_with("typed_privacy_field:");
      for (const FindingPtr& fresh : added_) {
        // Added spans pass through this test too, so a span must not be compared with itself.
        if (fresh == old || fresh->type != old->type) continue;
        const bool longer = text::to_u32(fresh->text).size() > old_length;
        // A span of equal length replaces a finding only when the texts are identical and the
        // finding came from a typed field.
        if (!longer && !(fresh->text == old->text && typed)) continue;
        // A copy takes the finding's text, so covers_discovery compares two records with the same
        // text and the shared span is not changed.
        Finding retained = *fresh;
        retained.text = old->text;
        if (covers_discovery(retained, *old)) return true;
      }
      return false;
    };
    const auto place = [&](const FindingPtr& f) {
      if (replaced(f)) return;
      const bool repeat = std::any_of(result.begin(), result.end(), [&](const FindingPtr& r) {
        return r->type == f->type && r->text == f->text && r->bbox == f->bbox &&
               r->bbox_parts == f->bbox_parts;
      });
      if (!repeat) result.push_back(f);
    };
    // Input findings go first, so a repeat keeps the input's own pointer. The adapters recognise
    // their findings by that pointer, so it must be passed on and not copied.
    for (const FindingPtr& f : findings_) place(f);
    for (const FindingPtr& f : added_) place(f);
    return result;
  }

  // These are views: the caller's tokens and findings must outlive the resolver.
  std::span<const Token> tokens_;
  std::span<const FindingPtr> findings_;
  ResolveOptions options_;

  std::vector<std::pair<std::int64_t, std::vector<std::size_t>>> rows_;  // first-seen order
  std::unordered_map<std::int64_t, std::size_t> row_index_;
  // A row in which no token has a box has no entry here, and joined refuses such a row.
  std::unordered_map<std::int64_t, TokenBox> row_boxes_;
  std::vector<std::pair<double, std::int64_t>> row_bounds_;
  std::vector<double> ys_;
  double max_height_ = 0;
  std::unordered_map<std::size_t, std::vector<Seed>> seeds_;
  std::vector<std::size_t> seed_order_;
  std::vector<FindingPtr> added_;
  // Keyed by token index, so the scans run in reading order of the token list and each start has
  // one evidence.
  std::map<std::size_t, std::string> starts_;
};

}  // namespace

std::vector<FindingPtr> resolve(std::span<const Token> tokens, std::span<const FindingPtr> findings,
                                const ResolveOptions& options) {
  // Without tokens there is nothing to join or cover, so the findings are returned as they came,
  // repeats included.
  if (tokens.empty()) return {findings.begin(), findings.end()};
  std::vector<FindingPtr> merged = Resolver(tokens, findings, options).run();
  if (!options.names) return merged;
  // The person grammar and then the signatory completion, each over the
  // whole list so far.
  const name_spans::FindingList spans = name_spans::contextual_person_spans(
      tokens, std::make_shared<const std::vector<FindingPtr>>(std::move(merged)), options.padding);
  // spans owns the list for the whole call, so the reference taken from it stays valid.
  return signatory::complete(tokens, *spans, options.padding);
}

}  // namespace quorvel::entity_spans
