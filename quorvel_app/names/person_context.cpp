// Persons in context: the vocabulary, the token adapters, the page view and
// its queries, and the proof test of trusted native given names.
#include "names/person_context.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/greek_letters.h"
#include "base/errors.h"
#include "base/publish_once.h"
#include "base/text.h"
#include "detectors/identifier_association.h"
#include "detectors/native_structured_fields.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"

namespace quorvel {

namespace person_context {

namespace {

// Every word passes through fold, the same step key() applies to page text, so a table entry and a
// token compare as equal strings. A word added to a table by hand without it could fail to match.
WordSet folded(std::initializer_list<std::u32string_view> words) {
  WordSet out;
  for (std::u32string_view w : words) out.insert(fold(w));
  return out;
}

bool in(const WordSet& set, const std::u32string& word) { return set.count(word) != 0; }

// The characters stripped from both ends of a word's text.
constexpr std::u32string_view kStripSet =
    U".,;:!?\""
    U"\u00AB\u00BB"  // « »
    U"\u201C\u201D"  // “ ”
    U"\u2018\u2019"  // ‘ ’
    U"()[]{} ";

// The slot is a function-local static, built on first use, and stands apart from the table it
// holds so that reset_for_tests can reach it.
PublishOnce<WordSet>& anti_heads_slot() {
  static PublishOnce<WordSet> slot;
  return slot;
}

PublishOnce<std::unordered_map<std::u32string, WordSet>>& families_slot() {
  static PublishOnce<std::unordered_map<std::u32string, WordSet>> slot;
  return slot;
}

double height(const TokenBox& b) { return b[3] - b[1]; }
double width(const TokenBox& b) { return b[2] - b[0]; }

// Only a token that is nothing but one bar counts. A bar glued to a word, as in "|Άννα", is no
// separator, and table_cell and wrapped_table_value then see none there.
bool is_separator(std::u32string_view text) {
  const std::u32string_view s = text::strip(text);
  return s == U"|" || s == U"¦";
}

bool intersects(const WordSet& words, const WordSet& table) {
  return std::any_of(words.begin(), words.end(), [&](const auto& w) { return in(table, w); });
}

}  // namespace

// ---------------------------------------------------------------- vocabulary

const WordSet& POSSESSIVE() {
  static const WordSet set = folded({U"μου", U"σου", U"του", U"της", U"μας", U"σας", U"τους"});
  return set;
}

const WordSet& ARTICLES() {
  static const WordSet set = folded({U"ο", U"η", U"τον", U"την", U"τη", U"του", U"της"});
  return set;
}

const WordSet& ACCUSATIVE() {
  static const WordSet set{U"τον", U"την", U"τη"};
  return set;
}

// Joins the literal forms of "friend" with the lexicon's kinship nouns. The set is built once, on
// the first call, and reset_for_tests leaves it as it is.
const WordSet& RELATIONS() {
  static const WordSet set = [] {
    WordSet out = folded({U"φίλος", U"φίλου", U"φίλο", U"φίλη", U"φίλης"});
    for (const std::u32string_view w : kinship_nouns()) out.insert(fold(w));
    return out;
  }();
  return set;
}

const WordSet& PUBLICATION() {
  static const WordSet set = folded({U"έκδοση", U"εκδόσεις", U"εκδ", U"τόμος", U"τόμο"});
  return set;
}

const WordSet& LOCATORS() {
  static const WordSet set = folded({U"σελ", U"σελίδα", U"σελίδες"});
  return set;
}

const WordSet& LEGAL_CODES() {
  static const WordSet set = folded({U"ΚΠολΔ", U"ΚΠΔ", U"ΑΚ", U"ΠΚ"});
  return set;
}

// The endings are written as fold leaves a word: lower case, no accents, and σ even at the end.
// author_chain compares them with a folded atom, so an ending typed with ς or an accent would not
// match.
const std::vector<std::u32string>& SURNAME_ENDINGS() {
  static const std::vector<std::u32string> endings{
      U"οπουλοσ", U"οπουλου", U"ιδησ", U"ιδη", U"ιδου", U"ακησ", U"ακη", U"ακοσ", U"ακου", U"εωσ"};
  return endings;
}

// Two to 30 Greek letters, with at most one hyphenated second part of the same length; three
// hyphen characters are accepted. Callers use fullmatch, so "Άννα-Μαρία" passes while a single
// initial, a digit or a second hyphen refuses the word.
const Regex& GREEK() {
  static const Regex re("[" + greek::letters() + "]{2,30}(?:[-‐‑][" + greek::letters() +
                        "]{2,30})?");
  return re;
}

// Composing comes first so that a letter and its separate accent become one character before
// lengths and patterns are tested. Only the ends are stripped: "«Άννα»," gives "Άννα", but an
// inner slash stays, which author_chain depends on. A word made of marks alone becomes empty.
std::u32string clean(std::u32string_view value) {
  const std::u32string composed = text::nfc(value);
  return std::u32string(text::strip(composed, kStripSet));
}

std::u32string key(std::u32string_view value) { return fold(clean(value)); }

bool title_case(std::u32string_view word) { return text::is_title(word); }

bool title_or_upper(std::u32string_view word) {
  return text::is_title(word) || text::is_upper(word);
}

// A missing box, a box of zero width or height, and one reaching past the page are refused;
// touching the page edge is allowed.
bool valid(const std::optional<TokenBox>& box, double page_width, double page_height) {
  if (!box) return false;
  const TokenBox& b = *box;
  // Finiteness has its own test because an infinite edge would pass the comparison below if the
  // page size given were infinite too.
  if (!std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); })) return false;
  return 0 <= b[0] && b[0] < b[2] && b[2] <= page_width && 0 <= b[1] && b[1] < b[3] &&
         b[3] <= page_height;
}

bool valid(const std::optional<BBox>& box, double page_width, double page_height) {
  if (!box) return false;
  return valid(std::optional<TokenBox>(token_box(*box)), page_width, page_height);
}

const WordSet& component_anti_heads() {
  return anti_heads_slot().get([] {
    WordSet out;
    for (const auto& word : load_resource("pii_context").at("person_component_anti_heads")) {
      out.insert(fold(text::to_u32(word.get<std::string>())));
    }
    return out;
  });
}

// Maps a given-name form to its family of forms only when that family is unambiguous. With rows
// {a, b} and {b, c}, a and c each get their own set, while b belongs to two and is left out.
const std::unordered_map<std::u32string, WordSet>& families() {
  return families_slot().get([] {
    // Every distinct form set of a name row, and the sets each form is in.
    std::unordered_map<std::u32string, std::vector<WordSet>> index;
    for (const auto& row : load_resource("greek_given_names").at("names")) {
      const WordSet family = given_forms(row);
      for (const std::u32string& form : family) {
        std::vector<WordSet>& entry = index[form];
        // Families are compared as whole sets, so two rows that yield the same forms count once
        // and do not make those forms ambiguous.
        if (std::find(entry.begin(), entry.end(), family) == entry.end()) entry.push_back(family);
      }
    }
    std::unordered_map<std::u32string, WordSet> out;
    for (auto& [form, entry] : index) {
      if (entry.size() == 1) out.emplace(form, std::move(entry.front()));
    }
    return out;
  });
}

// Null means either that the form is unknown or that it belongs to several families; a caller
// cannot tell the two apart. The result points into the shared table and is not a copy.
const WordSet* family_of(const std::u32string& form) {
  const auto& all = families();
  const auto it = all.find(form);
  return it == all.end() ? nullptr : &it->second;
}

void reset_for_tests() {
  anti_heads_slot().reset();
  families_slot().reset();
}

// The result is the share of a's area that b covers, so the order of arguments matters. For a =
// (0, 0, 10, 10) and b = (5, 0, 30, 10) the hit is 50: 50/100 = 0.5, but swapped it is 50/250 =
// 0.2. A box without area gives 0 instead of dividing by zero.
double overlap(const TokenBox& a, const TokenBox& b) {
  const double area = std::max(0.0, a[2] - a[0]) * std::max(0.0, a[3] - a[1]);
  const double hit = std::max(0.0, std::min(a[2], b[2]) - std::max(a[0], b[0])) *
                     std::max(0.0, std::min(a[3], b[3]) - std::max(a[1], b[1]));
  return area != 0 ? hit / area : 0.0;
}

double overlap(const BBox& a, const BBox& b) { return overlap(token_box(a), token_box(b)); }

TokenBox token_box(const BBox& box) { return {box.x0, box.y0, box.x1, box.y1}; }
BBox bbox(const TokenBox& box) { return {box[0], box[1], box[2], box[3]}; }

// ---------------------------------------------------------------- tokens

std::vector<Token> ocr_tokens(std::span<const OcrWord> words, double dpi) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(dpi > 0)) throw ValueError("dpi must be positive");
  std::vector<Token> tokens;
  tokens.reserve(words.size());
  for (const OcrWord& w : words) {
    // Pixels become points at 72 to the inch: at 300 dpi, pixel 600 lands at 144.
    const auto points = [dpi](auto v) { return (static_cast<double>(v) * 72) / dpi; };
    // The third part of the line key becomes the row and the first two the block. joined() relies
    // on this split when it looks for row + 1 within the same block.
    tokens.push_back({text::to_u32(w.text),
                      TokenBox{points(w.left), points(w.top), points(w.left + w.width),
                               points(w.top + w.height)},
                      std::get<2>(w.line_key),
                      {std::get<0>(w.line_key), std::get<1>(w.line_key)}});
  }
  return tokens;
}

PageTokens native_tokens(const pdf::Page& page) {
  return native_tokens(page.text_page(), page.index());
}

PageTokens native_tokens(const pdf::TextPage& page, int page_number) {
  const VisualRows rows = visual_rows(page, {.glyph_geometry = true});
  PageTokens out{page_number, {}, rows.frame};
  for (FieldToken& t : field_tokens(rows)) {
    // Native tokens get an empty block key, so the whole page is one block and rows are told apart
    // by number alone. The row number is the first of the row's parts.
    out.tokens.push_back({std::move(t.text), t.box, t.row.parts.at(0), {}});
  }
  return out;
}

// ---------------------------------------------------------------- page view

Page::Page(std::span<const Token> tokens, std::span<const Finding> findings,
           const pdf::ReadingFrame& frame)
    : tokens_(tokens.begin(), tokens.end()) {
  // Each token must have a box; value() throws if one is missing, which lets later code
  // dereference it freely. The box as given is kept in device_boxes_, while tokens_ and boxes_
  // hold it in the reading frame. All these lists share the token's index.
  for (Token& t : tokens_) {
    device_boxes_.push_back(t.box.value());
    t.box = frame_box(*t.box, frame);
    boxes_.push_back(*t.box);
    keys_.push_back(person_context::key(t.text));
  }
  // Rows are numbered by first appearance and list their tokens in ascending index, so front() and
  // back() mean first and last in token order. The bounds grow with each token added.
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    RowKey rk{tokens_[i].block, tokens_[i].row};
    const auto [it, fresh] = row_index_.try_emplace(rk, rows_.size());
    if (fresh) {
      rows_.push_back({std::move(rk), {}});
      bounds_.push_back(boxes_[i]);
    }
    rows_[it->second].second.push_back(i);
    bounds_[it->second] = union_box(bounds_[it->second], boxes_[i]);
  }
  for (const Finding& f : findings) {
    if (f.type != FindingType::ADDRESS && f.type != FindingType::COMPANY_NAME) continue;
    // Conflict rectangles go into the same reading frame as boxes_; otherwise the overlap tests
    // would compare two coordinate systems.
    for (const BBox& b : f.rectangles()) conflicts_.push_back(frame_box(token_box(b), frame));
  }
}

// An unknown row gives null here, whereas bounds() throws for one. Callers that probe a
// neighbouring row must therefore ask row() first.
const std::vector<std::size_t>* Page::row(const BlockKey& block, std::int64_t row) const {
  const auto it = row_index_.find(RowKey{block, row});
  return it == row_index_.end() ? nullptr : &rows_[it->second].second;
}

const TokenBox& Page::bounds(const BlockKey& block, std::int64_t row) const {
  return bounds_.at(row_index_.at(RowKey{block, row}));
}

// Tells whether two tokens read on from one to the next, within a row or across a line wrap. Only
// neighbouring indices in rising order can be joined. The arguments are signed so that an index
// before the first token is simply refused.
bool Page::joined(std::ptrdiff_t a, std::ptrdiff_t b) const {
  const auto n = static_cast<std::ptrdiff_t>(tokens_.size());
  if (b != a + 1 || a < 0 || b >= n) return false;
  const Token& x = tokens_[static_cast<std::size_t>(a)];
  const Token& y = tokens_[static_cast<std::size_t>(b)];
  const TokenBox& xb = *x.box;
  const TokenBox& yb = *y.box;
  const double h = std::max(height(xb), height(yb));
  if (x.block != y.block || h <= 0) return false;
  if (x.row == y.row) {
    const double gap = yb[0] - xb[2];
    const double shared = std::min(xb[3], yb[3]) - std::max(xb[1], yb[1]);
    // Limits scale with the taller word. At h = 10 the gap may run from -2, a slight overlap, to
    // 20, and the words must share at least 3 of vertical extent.
    return -0.2 * h <= gap && gap <= 2 * h && shared >= 0.3 * h;
  }
  if (y.row != x.row + 1) return false;
  const std::vector<std::size_t>& u = *row(x.block, x.row);
  const std::vector<std::size_t>& v = *row(y.block, y.row);
  // Across rows, only the last token of one row and the first of the next can join.
  if (u.back() != static_cast<std::size_t>(a) || v.front() != static_cast<std::size_t>(b)) {
    return false;
  }
  // Both rows need four tokens, and below also aligned left edges and a width of at least 8h, so
  // the wrap holds between full text lines and not between short table cells or labels.
  if (std::min(u.size(), v.size()) < 4) return false;
  const TokenBox& upper = bounds(x.block, x.row);
  const TokenBox& lower = bounds(y.block, y.row);
  const double drop = lower[1] - upper[3];
  return -0.2 * h <= drop && drop <= 2 * h && std::abs(upper[0] - lower[0]) <= 2 * h &&
         std::min(width(upper), width(lower)) >= 8 * h;
}

// Tests whether a token may stand as a Greek name word. With explicit_person the surroundings are
// judged more strictly, over the whole joined run and any conflict overlap, but a blocklisted word
// passes if it is a known given name.
bool Page::safe(std::size_t i, bool explicit_person) const {
  const Token& t = tokens_.at(i);
  const std::u32string value = clean(t.text);
  if (explicit_person) {
    std::size_t left = i;
    // joined() also accepts a line wrap, so the row is compared as well to keep the run on one
    // line.
    while (left > 0 && tokens_[left - 1].row == t.row &&
           joined(static_cast<std::ptrdiff_t>(left) - 1, static_cast<std::ptrdiff_t>(left))) {
      --left;
    }
    std::size_t right = i;
    while (right + 1 < tokens_.size() && tokens_[right + 1].row == t.row &&
           joined(static_cast<std::ptrdiff_t>(right), static_cast<std::ptrdiff_t>(right) + 1)) {
      ++right;
    }
    for (std::size_t j = left; j <= right; ++j) {
      if (in(component_anti_heads(), keys_[j])) return false;
      if (entity_spans::LEGAL().fullmatch(clean(tokens_[j].text))) return false;
    }
  }
  // This must precede the capital test: the pattern needs at least two letters, so value.front()
  // is never read from an empty string.
  if (!GREEK().fullmatch(value)) return false;
  if (!text::is_upper_char(value.front())) return false;
  if (word_blocklisted(std::u32string_view(value)) &&
      !(explicit_person && known_given(std::u32string_view(value)))) {
    return false;
  }
  if (name_anti_context(std::u32string_view(value))) return false;
  const std::vector<std::size_t>& ids = *row(t.block, t.row);
  std::u32string line;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k > 0) line += U' ';
    line += tokens_[ids[k]].text;
  }
  if (blocked_line(std::u32string_view(line))) return false;
  // With explicit_person any overlap with an address or company refuses the word; otherwise more
  // than half of the word's area must be covered.
  const double threshold = explicit_person ? 0.0 : 0.5;
  return std::none_of(conflicts_.begin(), conflicts_.end(),
                      [&](const TokenBox& c) { return overlap(boxes_[i], c) > threshold; });
}

bool Page::given(std::size_t i, bool explicit_person) const {
  return safe(i, explicit_person) && known_given(std::u32string_view(clean(tokens_[i].text)));
}

// Accepts a token of two to four names joined by slashes, as in a citation of authors. Each name
// must be title case with four or more characters, and one surname ending among them is enough.
// The words around must then show a citation.
bool Page::author_chain(std::size_t i) const {
  const std::vector<std::u32string> atoms = text::split(clean(tokens_.at(i).text), U"/");
  if (atoms.size() < 2 || atoms.size() > 4) return false;
  for (const std::u32string& atom : atoms) {
    if (!GREEK().fullmatch(atom) || !title_case(atom) || atom.size() < 4 ||
        word_blocklisted(std::u32string_view(atom)) ||
        name_anti_context(std::u32string_view(atom))) {
      return false;
    }
  }
  const bool surname = std::any_of(atoms.begin(), atoms.end(), [](const std::u32string& atom) {
    const std::u32string f = fold(atom);
    return std::any_of(SURNAME_ENDINGS().begin(), SURNAME_ENDINGS().end(),
                       [&](const std::u32string& e) { return text::ends_with(f, e); });
  });
  if (!surname) return false;
  if (std::any_of(conflicts_.begin(), conflicts_.end(),
                  [&](const TokenBox& c) { return overlap(boxes_[i], c) > 0.5; })) {
    return false;
  }
  const auto si = static_cast<std::ptrdiff_t>(i);
  // Looks back over at most three tokens and stops at the first broken joint, so a "σε" beyond a
  // wide gap does not count.
  std::ptrdiff_t left = si;
  while (left > std::max<std::ptrdiff_t>(0, si - 3) && joined(left - 1, left)) --left;
  bool introduced = false;
  for (std::ptrdiff_t k = left; k < si; ++k) {
    introduced = introduced || keys_[static_cast<std::size_t>(k)] == U"σε";
  }
  if (!introduced) return false;
  const auto n = static_cast<std::ptrdiff_t>(tokens_.size());
  // right is exclusive and stops at si + 8, so at most the seven tokens after the chain are read.
  // A publication word needs a page locator with it, while a legal code suffices alone.
  std::ptrdiff_t right = si + 1;
  while (right < std::min(n, si + 8) && joined(right - 1, right)) ++right;
  WordSet following;
  for (std::ptrdiff_t k = si + 1; k < right; ++k)
    following.insert(keys_[static_cast<std::size_t>(k)]);
  return (intersects(following, PUBLICATION()) && intersects(following, LOCATORS())) ||
         intersects(following, LEGAL_CODES());
}

// Recognises the first cell of a table row by two bars or two wide gutters. The gap after the
// first word is not counted as a gutter but tested by itself. At h = 10 a gutter is wider than 20
// and that first gap wider than 5. Four tokens are the fewest that can hold two counted gutters.
bool Page::table_cell(std::size_t i) const {
  const Token& t = tokens_.at(i);
  const std::vector<std::size_t>& r = *row(t.block, t.row);
  if (r.front() != i || r.size() < 4) return false;
  const double h = height(boxes_[i]);
  int separators = 0;
  int gutters = 0;
  for (std::size_t k = 1; k < r.size(); ++k) {
    if (is_separator(tokens_[r[k]].text)) ++separators;
    if (k + 1 < r.size() && boxes_[r[k + 1]][0] - boxes_[r[k]][2] > 2 * h) ++gutters;
  }
  return h > 0 && (separators >= 2 || gutters >= 2) && boxes_[r[1]][0] - boxes_[i][2] > 0.5 * h;
}

// Either a joined article right before the token or a place in a table's first column is enough.
// The article may stand at the end of the previous line, since joined() follows wraps.
bool Page::repeat_context(std::size_t i) const {
  if (i > 0 && in(ARTICLES(), keys_[i - 1]) &&
      joined(static_cast<std::ptrdiff_t>(i) - 1, static_cast<std::ptrdiff_t>(i))) {
    return true;
  }
  return table_cell(i);
}

// No words above is accepted as no objection. If there are some, together they must read as a NAME
// label, and none may be an anti-head.
bool Page::heading_ok(const std::vector<std::size_t>& nearby) const {
  if (nearby.empty()) return true;
  std::u32string heading;
  for (std::size_t k : nearby) {
    if (k != nearby.front()) heading += U' ';
    heading += tokens_[k].text;
  }
  const LabelRecordPtr record = label_record(std::u32string_view(heading));
  if (!record || record->type != std::optional<std::string>("NAME")) return false;
  if (blocked_line(std::u32string_view(heading))) return false;
  if (name_anti_context(std::u32string_view(heading))) return false;
  return std::none_of(nearby.begin(), nearby.end(),
                      [&](std::size_t k) { return in(component_anti_heads(), keys_[k]); });
}

// Rejoins a name broken inside a narrow first column, and returns the index of the second piece
// with the whole word. For "Αλεξάνδ" before a bar and "ρα" alone on the next row, the pieces have
// 7 and 2 letters and the value is "Αλεξάνδρα". A failed test gives none.
std::optional<std::pair<std::size_t, std::u32string>> Page::wrapped_table_value(
    std::size_t i) const {
  static const Regex suffix_letters("[" + greek::smalls() + "]{1,4}");
  if (!table_cell(i) || !safe(i)) return std::nullopt;
  const Token& first = tokens_[i];
  const std::vector<std::size_t>& r = *row(first.block, first.row);
  // table_cell has already ensured four tokens in the row, so r[1] exists.
  const std::size_t sep = r[1];
  const std::vector<std::size_t>* continuation = row(first.block, first.row + 1);
  if (!is_separator(tokens_[sep].text) || continuation == nullptr || continuation->size() != 1) {
    return std::nullopt;
  }
  const std::size_t j = continuation->front();
  const TokenBox& fb = boxes_[i];
  const TokenBox& lb = boxes_[j];
  const TokenBox& sb = boxes_[sep];
  const double h = height(fb);
  const std::u32string prefix = clean(first.text);
  const std::u32string suffix = clean(tokens_[j].text);
  // A first piece that is already a known given name is taken as complete, so nothing is appended
  // to it.
  if (!title_case(prefix) || prefix.size() < 4 || known_given(std::u32string_view(prefix))) {
    return std::nullopt;
  }
  if (!suffix_letters.fullmatch(suffix)) return std::nullopt;
  const double drop = lb[1] - fb[3];
  const double lh = height(lb);
  const double sep_gap = sb[0] - fb[2];
  // At h = 10 the second piece starts 0 to 7.5 below, within 3.5 of the same left edge, and is 4
  // to 12 high. The bar stands at most 10 away, spans the first piece's full height and lies right
  // of the second piece.
  if (!(0 <= drop && drop <= 0.75 * h) || !(std::abs(lb[0] - fb[0]) <= 0.35 * h) ||
      !(0.4 * h <= lh && lh <= 1.2 * h) || !(0 <= sep_gap && sep_gap <= h) ||
      !(sb[1] <= fb[1] && sb[3] >= fb[3]) || !(lb[2] <= sb[0])) {
    return std::nullopt;
  }
  // safe() looked at the first piece only, so the second needs its own conflict test.
  if (std::any_of(conflicts_.begin(), conflicts_.end(),
                  [&](const TokenBox& c) { return overlap(lb, c) > 0.5; })) {
    return std::nullopt;
  }
  std::u32string value = prefix + suffix;
  // The joined word is tested afresh, because two harmless pieces can form a blocklisted word.
  if (!GREEK().fullmatch(value) || word_blocklisted(std::u32string_view(value)) ||
      name_anti_context(std::u32string_view(value))) {
    return std::nullopt;
  }
  std::vector<std::size_t> nearby;
  // Heading words are those of the previous row that begin left of the bar and end no more than 3h
  // above the cell. Other columns' headings are thereby left out.
  if (const std::vector<std::size_t>* previous = row(first.block, first.row - 1)) {
    for (std::size_t k : *previous) {
      const double above = fb[1] - boxes_[k][3];
      if (boxes_[k][0] < sb[0] && 0 <= above && above <= 3 * h) nearby.push_back(k);
    }
  }
  if (!heading_ok(nearby)) return std::nullopt;
  return std::pair{j, std::move(value)};
}

bool address_or_company_label(std::u32string_view text) {
  const LabelRecordPtr record = label_record(text);
  return record && (record->type == std::optional<std::string>("ADDRESS") ||
                    record->type == std::optional<std::string>("COMPANY_NAME"));
}

bool heading_word(const Page& page, std::size_t i) {
  return in(component_anti_heads(), page.key(i)) ||
         address_or_company_label(clean(page.token(i).text));
}

}  // namespace person_context

// Accepts a finding as proof of a given name only if it is visible, not OCR-only, carries a source
// version and has the exact context of trusted native names. The text is checked again against the
// pattern and the given-name list, so the context alone proves nothing.
bool bound_evidence(const Finding& finding) {
  using namespace person_context;
  const std::u32string value = clean(text::to_u32(finding.text));
  if (!finding.source_version || finding.source_version->empty()) return false;
  if (finding.ocr_only) return false;
  if (finding.visibility != Visibility::VISIBLE) return false;
  if (finding.association_context != std::optional<std::string>("trusted_native_given"))
    return false;
  // valid() is false for a missing box, so it must run before the next line dereferences it. That
  // line also refuses a name split over several rectangles.
  if (!valid(finding.bbox)) return false;
  if (finding.bbox_parts.size() != 1 || finding.bbox_parts.front() != *finding.bbox) return false;
  if (!GREEK().fullmatch(value)) return false;
  if (!title_or_upper(value)) return false;
  return known_given(std::u32string_view(value));
}

}  // namespace quorvel
