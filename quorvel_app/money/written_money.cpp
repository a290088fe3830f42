/*
 * Finds amounts of money written out in Greek number words and reports where they stand, how sure
 * the reading is and which evidence supports it. resolutions() drives the work: it cuts the page
 * text into lexemes, parses runs of number words, then lets the unit after a run, or the label or
 * financial column around it, decide the confidence, with bounded() rejecting spans that the
 * layout breaks up. uncertain_fields() adds labelled fields whose wording did not parse, so it
 * needs the amounts already found. reread_painted_cents() goes the other way round: it reads image
 * crops beside dark bars, turns the words into a small page and sends that through physical_page()
 * and resolutions() again. Spans are character offsets into one page's text and boxes are image
 * pixels, so spans from a rebuilt page do not fit the page it was built from.
 */
#include "money/written_money.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "base/analysis_control.h"
#include "base/text.h"
#include "detectors/painted_bars.h"
#include "detectors/privacy_layout_fields.h"
#include "lexicons/greek_cardinals.h"
#include "money/money_scope.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel::money {

namespace {

using greek_cardinals::normalize;

// Entries go through the same normalize() that callers apply to page text, so a lookup has to pass
// folded text; a raw spelling may miss its entry.
KeySet folded_set(std::initializer_list<const char*> words) {
  KeySet out;
  for (const char* w : words) out.insert(normalize(text::to_u32(w)));
  return out;
}

double height(const LineBox& b) { return b[3] - b[1]; }

// An empty view counts as white, which is why callers that need a real gap between two words test
// for emptiness as well.
bool white(std::u32string_view s) {
  return std::all_of(s.begin(), s.end(), [](char32_t c) { return text::is_space(c); });
}

// The first line holding `offset`, both ends included; none when no line does.
const Line* line_at(const Page& page, std::ptrdiff_t offset) {
  for (const Line& line : page.lines) {
    // The pointer leads into page.lines itself, which lets context() step to the preceding line
    // with row - 1.
    if (line.start <= offset && offset <= line.end) return &line;
  }
  return nullptr;
}

// Half-open spans: [3,5) and [5,8) merely meet and do not touch, because 5 > 5 fails.
bool touches(std::ptrdiff_t a0, std::ptrdiff_t a1, std::ptrdiff_t start, std::ptrdiff_t end) {
  return a0 < end && a1 > start;
}

// The envelope of the present boxes of `tokens`; none when no token has one.
template <class Tokens>
std::optional<LineBox> tokens_envelope(const Tokens& tokens) {
  std::vector<LineBox> boxes;
  for (const auto& t : tokens) {
    const Token& token = t;
    if (token.box) boxes.push_back(*token.box);
  }
  if (boxes.empty()) return std::nullopt;
  return envelope(boxes);
}

// The boxes of the tokens of the page that overlap [start, end), line by
// line; tokens without a box add none.
std::vector<LineBox> overlapping_boxes(const Page& page, std::ptrdiff_t start, std::ptrdiff_t end) {
  std::vector<LineBox> boxes;
  for (const Line& line : page.lines) {
    for (const Token& t : line.tokens) {
      if (t.start < end && t.end > start && t.box) boxes.push_back(*t.box);
    }
  }
  return boxes;
}

// Compares whole lexemes, so a time word buried inside a longer word does not count.
bool has_temporal(std::u32string_view text) {
  for (const Match& m : LEXEMES().finditer(text)) {
    if (TEMPORAL().contains(normalize(m.group()))) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- vocabulary

const Regex& LEXEMES() {
  // Three kinds of lexeme: a letter run with its combining marks, a number with inner separators,
  // or one symbol. "1.250,50€" gives "1.250,50" and "€", while the full stop in "12." becomes a
  // lexeme of its own. An underscore fits none of them and shows up only in the text between two
  // atoms.
  static const Regex re(R"([^\W\d_](?:[^\W\d_]|[\u0300-\u036f])*|\d+(?:[.,]\d+)*|[^\w\s])");
  return re;
}

const KeySet& EURO() {
  static const KeySet s = folded_set({"€", "euro", "eur", "ευρω", "euros"});
  return s;
}

// Contains all of EURO(), so in resolutions() a euro word is also a currency word; the reverse
// does not hold, and joined cents depend on that difference.
const KeySet& DENOMINATIONS() {
  static const KeySet s = [] {
    KeySet out = EURO();
    out.merge(folded_set({"dollar", "usd", "dollars", "$", "δολαρια"}));
    return out;
  }();
  return s;
}

// Kept out of DENOMINATIONS() because these words also mean minutes; resolutions() therefore asks
// for more proof before it takes them as money.
const KeySet& CENTS() {
  static const KeySet s = folded_set({"λεπτο", "λεπτου", "λεπτων", "λεπτα"});
  return s;
}

// Compared with the whole cleaned text before an amount rather than word by word, which is how the
// two-word entry can match. A hit here is worth REVIEW, a strong label HIGH.
const KeySet& CONTEXTS() {
  static const KeySet s =
      folded_set({"ποσό", "ποσού", "ποσόν", "καταβάλει", "καταβολή", "μηνιαίως", "μηνιαίο",
                  "συνολικά", "τραπεζικό λογαριασμό", "τίμημα", "αμοιβή", "οφειλή", "δόση"});
  return s;
}

// Words of duration or waiting. Near a cents word they suggest minutes, and the callers then drop
// the cents reading.
const KeySet& TEMPORAL() {
  static const KeySet s =
      folded_set({"διάρκεια", "αναμονή", "αναμονής", "εντός", "μετά", "ώρες", "ώρα", "χρόνος"});
  return s;
}

// ---------------------------------------------------------------- pages

Page physical_page(const Page& page) {
  // Text pages keep their own offsets. Other pages get new text, one line per visual cell, in
  // which tokens without a box no longer appear.
  if (page.provenance == "text") return page;

  struct Piece {
    std::u32string text;
    LineBox box;
  };
  std::vector<Piece> ts;
  std::vector<std::optional<CellGeometry>> boxes;
  for (const Line& line : page.lines) {
    for (const Token& token : line.tokens) {
      if (!token.box) continue;
      // ts and boxes grow in step, so the ids that visual_cells() returns for boxes index ts as
      // well.
      ts.push_back({std::u32string(span_text(page, token.start, token.end)), *token.box});
      boxes.push_back(*token.box);
    }
  }
  const auto in_vocabulary = [](const std::u32string& folded) {
    return WORDS().contains(folded) || DENOMINATIONS().contains(folded) || CENTS().contains(folded);
  };

  Page out;
  out.number = page.number;
  out.provenance = page.provenance;
  for (const auto& [cell_box, ids] : visual_cells(boxes)) {
    const auto start = static_cast<std::ptrdiff_t>(out.text.size());
    // Positions within the cell that are glued to their predecessor, meaning that no space is
    // written before them.
    std::set<std::size_t> joins;
    for (std::size_t pos = 0; pos < ids.size(); ++pos) {
      if (joins.contains(pos)) continue;
      std::u32string combined = ts[ids[pos]].text;
      std::vector<std::u32string> fragments = {normalize(combined)};
      // Tries up to four neighbouring pieces, growing by one at a time; a longer match adds to the
      // joins of a shorter one.
      for (std::size_t stop = pos + 1; stop < std::min(pos + 4, ids.size()); ++stop) {
        const Piece& prior = ts[ids[stop - 1]];
        const Piece& current = ts[ids[stop]];
        const double h = std::min(height(prior.box), height(current.box));
        const double gap = current.box[0] - prior.box[2];
        // The gap may reach 0.4 of the lower piece's height: for heights 20 and 25 that is 8
        // pixels. Overlapping pieces, with a negative gap, also end the attempt.
        if (!(gap >= 0 && gap <= 0.4 * h)) break;
        combined += current.text;
        fragments.push_back(normalize(current.text));
        // Glues pieces that form a known word together, such as "ευ" and "ρω" giving "ευρω",
        // unless each piece is already a word by itself. Without that second test, separate number
        // words could fuse into one.
        if (in_vocabulary(normalize(combined)) &&
            !std::all_of(fragments.begin(), fragments.end(), in_vocabulary)) {
          for (std::size_t p = pos + 1; p <= stop; ++p) joins.insert(p);
        }
      }
    }
    Line line;
    line.start = start;
    for (std::size_t pos = 0; pos < ids.size(); ++pos) {
      if (pos != 0 && !joins.contains(pos)) out.text += U' ';
      // Glued pieces remain separate tokens with their own boxes, so one word of the new text may
      // span several tokens.
      const auto a = static_cast<std::ptrdiff_t>(out.text.size());
      out.text += ts[ids[pos]].text;
      line.tokens.push_back(
          Token{a, static_cast<std::ptrdiff_t>(out.text.size()), ts[ids[pos]].box, std::nullopt});
    }
    line.end = static_cast<std::ptrdiff_t>(out.text.size());
    out.lines.push_back(std::move(line));
    out.text += U'\n';
  }
  return out;
}

// ---------------------------------------------------------------- bounds and context

bool bounded(const Page& page, std::ptrdiff_t start, std::ptrdiff_t end) {
  // On text pages a blank line, or eight or more spaces and tabs in a row, splits a span; the
  // geometry further down applies to the other pages.
  static const Regex breaks(R"(\n\s*\n|[ \t]{8,})");
  std::vector<const Line*> rows;
  for (const Line& line : page.lines) {
    if (touches(line.start, line.end, start, end)) rows.push_back(&line);
  }
  // Runs before the provenance test, so the limit of five lines holds for text pages too.
  if (rows.size() > 5) return false;
  if (page.provenance == "text") return !breaks.contains_match(span_text(page, start, end));
  // A span on no row has no place on the page.
  if (rows.empty()) return false;
  for (const Line* row : rows) {
    if (row->tokens.empty()) return false;
  }
  // Measured over the entire first line, including tokens before the span, because an amount that
  // wraps may return to the margin where its label starts.
  const std::optional<LineBox> origin = tokens_envelope(rows.front()->tokens);
  if (!origin) return false;
  std::optional<LineBox> previous;
  for (const Line* row : rows) {
    std::vector<Token> ts;
    for (const Token& t : row->tokens) {
      if (touches(t.start, t.end, start, end)) ts.push_back(t);
    }
    if (ts.empty()) return false;
    const std::optional<LineBox> box = tokens_envelope(ts);
    if (!box) return false;
    const double h = height(*box);
    for (std::size_t k = 1; k < ts.size(); ++k) {
      // A wide hole between neighbouring tokens means separate columns: at height 20 a gap of more
      // than 50 pixels ends the span. Pairs in which a token has no box are not measured.
      if (ts[k - 1].box && ts[k].box && (*ts[k].box)[0] - (*ts[k - 1].box)[2] > 2.5 * h) {
        return false;
      }
    }
    if (previous) {
      const double ph = height(*previous);
      const double gap = (*box)[1] - (*previous)[3];
      if (gap < -0.1 * ph || gap > 1.25 * std::max(ph, h)) return false;
      // The continuation may start a little left of the first line's margin but not far right of
      // the previous part. With the margin at 100, the previous part at 300 and height 20, its
      // left edge must lie between 85 and 340.
      if ((*box)[0] < (*origin)[0] - 0.75 * h || (*box)[0] > (*previous)[0] + 2 * h) return false;
      // Another line at the same height that starts between the margin and the continuation shows
      // that the continuation belongs to a different column.
      for (const Line& other : page.lines) {
        if (other.tokens.empty() || std::find(rows.begin(), rows.end(), &other) != rows.end()) {
          continue;
        }
        const std::optional<LineBox> b = tokens_envelope(other.tokens);
        if (b && std::abs((*b)[1] - (*box)[1]) <= 0.5 * h && (*origin)[0] < (*b)[0] &&
            (*b)[0] < (*box)[0]) {
          return false;
        }
      }
    }
    previous = box;
  }
  return true;
}

// Grades the words before an amount: HIGH for a strong label, REVIEW for a weaker context, none
// otherwise. Spans passed to bounded() end at start + 1 so that they take in the first character
// of the amount and test its link to the label.
std::optional<std::string> context(const Page& page, std::ptrdiff_t start) {
  static const Regex article(R"(\s+(?:των|του|το|την)$)");
  static const Regex amount_phrase(R"((?:^|\s)(?:ποσο|ποσου|ποσον)\s+(?:των|του)\s*$)");
  const Line* row = line_at(page, start);
  // An offset on no line has nothing before it.
  if (!row) return std::nullopt;
  std::ptrdiff_t context_start = row->start;
  std::u32string_view prefix = span_text(page, context_start, start);
  if (white(prefix) && row != &page.lines.front()) {
    // Stepping back is valid because row points into page.lines and is not its first element.
    // Without a layout link to that line, the prefix stays blank and no context results.
    const Line& before = *(row - 1);
    if (bounded(page, before.start, start + 1)) {
      context_start = before.start;
      prefix = span_text(page, context_start, start);
    }
  }
  const std::u32string folded = normalize(prefix);
  // Punctuation goes first, then one trailing article: "συνολικά το " is looked up as "συνολικα".
  // The article needs white space before it, so a prefix that is just an article is left alone.
  const std::u32string clean = article.sub(text::strip(folded, U" \t\n:=,"), U"");
  if (STRONG_LABELS().contains(clean) || CONTEXTS().contains(clean)) {
    if (!bounded(page, context_start, start + 1)) return std::nullopt;
    return STRONG_LABELS().contains(clean) ? "HIGH" : "REVIEW";
  }
  // Unlike the set lookups, this phrase may close a longer sentence, as in "για το ποσό των", so
  // running text can give a context as well.
  if (const auto m = amount_phrase.search(folded)) {
    if (bounded(page, context_start + m->start(), start + 1)) return "REVIEW";
  }
  return std::nullopt;
}

// Besides the line's own text, looks at lines to its left that share some of its height, where a
// label such as "Διάρκεια" would stand. For a line starting at 300 with height 20, the neighbour's
// right edge must lie between 100 and 300.
bool temporal_nearby(const Page& page, const Line& row) {
  if (has_temporal(line_text(page, row))) return true;
  if (row.tokens.empty()) return false;
  const std::optional<LineBox> box = tokens_envelope(row.tokens);
  if (!box) return false;
  const double h = height(*box);
  for (const Line& peer : page.lines) {
    if (&peer == &row || peer.tokens.empty()) continue;
    const std::optional<LineBox> b = tokens_envelope(peer.tokens);
    if (!b) continue;
    const double reach = (*box)[0] - (*b)[2];
    const bool overlaps = std::min((*box)[3], (*b)[3]) > std::max((*box)[1], (*b)[1]);
    if (reach >= 0 && reach <= 10 * h && overlaps && has_temporal(line_text(page, peer))) {
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- grammar

std::vector<Resolution> resolutions(const Page& page, const WrittenScan& scan) {
  const std::vector<Match> atoms = LEXEMES().finditer(page.text);
  const std::size_t count = atoms.size();
  std::vector<std::u32string> folded;
  folded.reserve(count);
  for (const Match& a : atoms) folded.push_back(normalize(a.group()));
  static const std::u32string none;
  // Past the end this yields an empty word, so look-ahead such as token(after) needs no range
  // check. Direct use of atoms[] has no such protection.
  const auto token = [&](std::size_t i) -> const std::u32string& {
    return i < count ? folded[i] : none;
  };
  const auto word = [&](std::size_t i) { return WORDS().contains(token(i)); };
  const auto between = [&](std::size_t i) {
    return span_text(page, atoms[i - 1].end(), atoms[i].start());
  };

  std::vector<Resolution> found;
  const auto [scopes, extra] = financial_scopes(page, gather(page));
  std::unordered_map<Span, std::string, SpanHash> table;
  for (const FinancialScope& scope : scopes) {
    if (!scope.kind.starts_with("financial_column")) continue;
    // Keyed by the exact span, so a run that differs from the column member by one character finds
    // nothing. When two scopes share a member, the later strength wins.
    for (const Span& member : scope.members) table[member] = scope.strength;
  }

  // (index after the run, its value): the cardinal run from atom i, whole.
  const auto cardinal = [&](std::size_t i) {
    std::size_t j = i;
    // "και" continues the run only when a number word follows, and the parts must be separated by
    // white space alone. "είκοσι και πέντε ευρώ" gives a run of three atoms, while "είκοσι και
    // ευρώ" stops after the first.
    while (j < count && (word(j) || (token(j) == U"και" && word(j + 1))) &&
           (j == i || (!between(j).empty() && white(between(j))))) {
      ++j;
    }
    std::vector<std::u32string> words;
    for (std::size_t k = i; k < j; ++k) words.push_back(atoms[k].group());
    return std::pair{j, parse_cardinal(words)};
  };
  // The index after "(", an optional denomination, an amount, an optional
  // denomination and ")" from atom j; j itself when none starts there.
  const auto numeric_parenthesis = [&](std::size_t j) {
    // All or nothing: a bracket that does not fit returns j unchanged, and callers detect success
    // by comparing indices. For "(€ 1.200,00)" the result is j + 4 if amount_value() accepts the
    // number.
    if (token(j) != U"(") return j;
    std::size_t k = j + 1;
    if (DENOMINATIONS().contains(token(k))) ++k;
    if (!amount_value(token(k))) return j;
    ++k;
    if (DENOMINATIONS().contains(token(k))) ++k;
    return token(k) == U")" ? k + 1 : j;
  };

  for (std::size_t i = 0; i < count; ++i) {
    if (!word(i)) continue;
    // Starts at the head of a run only. In "είκοσι και πέντε" the last word is skipped by the next
    // test; otherwise it would be reported as an amount of its own.
    if (i > 0 && word(i - 1) && !between(i).empty() && white(between(i))) continue;
    if (i >= 2 && token(i - 1) == U"και" && word(i - 2)) continue;
    const std::ptrdiff_t first = atoms[i].start();
    const auto [j, value] = cardinal(i);
    // j is at least i + 1 here because atom i is a number word, so atoms[j - 1] exists.
    const std::ptrdiff_t cardinal_end = atoms[j - 1].end();
    const std::size_t after = numeric_parenthesis(j);
    const std::u32string& denomination = token(after);
    // A lone collective word has no value of its own, so it counts only with both a bracketed
    // number and a currency after it, and then for REVIEW.
    const bool collective = !value && j == i + 1 && COLLECTIVES().contains(token(i)) && after > j &&
                            DENOMINATIONS().contains(denomination);
    if (!value && !collective) continue;

    std::optional<std::string> ctx = context(page, first);
    // Membership in a financial column outranks the words before the amount, even where context()
    // gave another grade.
    if (const auto hit = table.find(Span{first, cardinal_end}); hit != table.end()) {
      ctx = hit->second == "strong" ? "HIGH" : "REVIEW";
    }
    const bool euro = EURO().contains(denomination);
    // From 100 upwards the word is not taken as cents. The run then reaches the last branch, where
    // the unit left over on the same line rejects it.
    const bool cents = CENTS().contains(denomination) && value && *value < 100;
    const bool currency = DENOMINATIONS().contains(denomination);
    std::ptrdiff_t end = cardinal_end;
    std::string confidence;
    if (currency) {
      end = atoms[after].end();
      confidence = collective ? "REVIEW" : "HIGH";
      // The figures may also follow the currency, as in "δέκα ευρώ (10)"; the amount then ends
      // after the closing bracket.
      const std::size_t closed = numeric_parenthesis(after + 1);
      if (closed > after + 1) end = atoms[closed - 1].end();
      std::size_t k = closed;
      bool linked = token(k) == U",";
      if (linked) ++k;
      if (token(k) == U"και") {
        ++k;
        linked = true;
      }
      // Cents are joined to euro amounts only, after a comma, "και" or both. In "δέκα ευρώ και
      // πενήντα λεπτά" k is 3, the cents run ends at n = 4, and the end moves behind "λεπτά".
      if (linked && euro) {
        k = numeric_parenthesis(k);
        const auto [n, cent_value] = cardinal(k);
        if (cent_value && *cent_value < 100 && CENTS().contains(token(n))) {
          const std::ptrdiff_t candidate_end = atoms[n].end();
          const Line* row = line_at(page, candidate_end);
          // An offset on no line gives no amount.
          if (!row) continue;
          // When a time word follows or the layout breaks, just the cents are left off; the euro
          // amount keeps its earlier end.
          if (!has_temporal(span_text(page, candidate_end, row->end)) &&
              bounded(page, first, candidate_end)) {
            end = candidate_end;
          }
        }
      }
    } else if (cents) {
      end = atoms[after].end();
      const Line* row = line_at(page, first);
      if (!row || has_temporal(line_text(page, *row))) continue;
      // Without a label, a cents amount can still count if a dark bar stands where the euros would
      // be, since the visible part is then the tail of a larger sum. This needs both the residual
      // scan and the image, and gives REVIEW at most.
      if (!ctx && scan.residual && scan.image) {
        if (temporal_nearby(page, *row)) continue;
        if (painted_euros(*scan.image, overlapping_boxes(page, first, end))) ctx = "REVIEW";
      }
      if (!ctx) continue;
      confidence = *ctx == "HIGH" ? "HIGH" : "REVIEW";
    } else {
      const Line* row = line_at(page, cardinal_end);
      if (!row || !ctx) continue;
      // A number without a unit must be the last thing on its line apart from spaces, full stops
      // and semicolons; otherwise ordinary counts after a label would pass as money.
      if (!text::strip(span_text(page, cardinal_end, row->end), U" .;").empty()) continue;
      confidence = *ctx;
    }
    if (!bounded(page, first, end)) continue;

    std::vector<LineBox> boxes = overlapping_boxes(page, first, end);
    // The value is that of the first run alone: ten euros and fifty cents record 10, and a
    // collective word records an empty string. For a number without a unit, cardinal_end equals
    // end, so the label evidence covers no characters.
    std::vector<Evidence> evidence = {
        Evidence{"WRITTEN_AMOUNT",
                 first,
                 cardinal_end,
                 "strong",
                 value ? std::to_string(*value) : std::string(),
                 {}},
        Evidence{"GRAMMAR_VALID", first, end, "strong", "", {}},
        Evidence{
            currency ? "CURRENCY_MARKER" : "FINANCIAL_LABEL", cardinal_end, end, "strong", "", {}},
        Evidence{"LAYOUT", first, end, "strong", page.provenance, {}},
    };
    found.push_back(Resolution{first, end, std::move(evidence), confidence, std::move(boxes)});
  }

  if (scan.residual) {
    std::vector<Resolution> damaged = uncertain_fields(page, found);
    found.insert(found.end(), damaged.begin(), damaged.end());
  }
  std::vector<Resolution> out;
  for (const Resolution& r : found) {
    // Drops results lying inside a different one, for example a shorter reading of the same field.
    // Equal entries do not count as containing each other, so duplicates stay.
    const bool inside = std::any_of(found.begin(), found.end(), [&](const Resolution& s) {
      return !(s == r) && *s.start <= *r.start && *r.end <= *s.end;
    });
    if (!inside) out.push_back(r);
  }
  return out;
}

// ---------------------------------------------------------------- written outputs

std::vector<Resolution> uncertain_fields(const Page& page, const std::vector<Resolution>& found) {
  static const Regex separator(R"([:=])");
  std::vector<Resolution> out;
  for (const Line& row : page.lines) {
    const std::u32string_view raw = line_text(page, row);
    const std::optional<LabelHit> hit = label(raw);
    if (!hit || hit->strength != "strong") continue;
    const auto offset = static_cast<std::size_t>(hit->end);
    // The colon or equals sign must belong to the label hit itself; one further along the line
    // does not make it a field.
    if (!separator.contains_match(raw.substr(0, offset))) continue;
    const std::ptrdiff_t start = row.start + hit->end;
    // Match positions count from the end of the label, hence the additions to start below. The
    // clamp keeps substr() from throwing if the hit ends beyond the line.
    for (const Match& mark : LEXEMES().finditer(raw.substr(std::min(offset, raw.size())))) {
      if (!DENOMINATIONS().contains(normalize(mark.group()))) continue;
      const std::ptrdiff_t end = start + mark.end();
      const std::u32string_view body = text::strip(span_text(page, start, start + mark.start()));
      // The text before the currency must hold a letter, which leaves purely numeric amounts out,
      // and at most twelve words, which leaves out running prose.
      if (body.empty() ||
          std::none_of(body.begin(), body.end(), [](char32_t c) { return text::is_alpha(c); }) ||
          text::split(body).size() > 12) {
        continue;
      }
      if (body.find_first_of(U":=;%") != std::u32string_view::npos) continue;
      if (!bounded(page, start, end)) continue;
      const std::u32string_view value = span_text(page, start, end);
      // Amounts found earlier begin at their first word, while this span begins right after the
      // label. Comparing from the first non-blank character keeps "label: δέκα ευρώ" from being
      // reported a second time.
      const auto blanks = std::find_if_not(value.begin(), value.end(),
                                           [](char32_t c) { return text::is_space(c); }) -
                          value.begin();
      const std::ptrdiff_t value_start = start + blanks;
      const bool covered = std::any_of(found.begin(), found.end(), [&](const Resolution& r) {
        return *r.start <= value_start && *r.end >= end;
      });
      if (covered) continue;
      out.push_back(
          Resolution{start,
                     end,
                     {Evidence{"GRAMMAR_UNCERTAIN", start, end, "weak", "", {}},
                      Evidence{"CURRENCY_MARKER", start + mark.start(), end, "strong", "", {}}},
                     "REVIEW",
                     overlapping_boxes(page, start, end)});
    }
  }
  return out;
}

// Tells whether a bar stands just left of the text. The detector is asked first; if it finds
// nothing, a column scan over eight text heights to the left decides.
bool painted_euros(const Image& image, const std::vector<LineBox>& boxes) {
  if (boxes.empty()) return false;
  const LineBox b = envelope(boxes);
  const double h = height(boxes.front());
  if (!paint_boxes(image, PaintRect{b[0], b[1], b[2], b[3]}, b[0] - 0.75 * h, b[2]).empty()) {
    return true;
  }
  // The crop reads black outside the image, so every edge keeps its clamp.
  const int left = std::max(0, static_cast<int>(std::floor(b[0] - 8 * h)));
  const int top = std::max(0, static_cast<int>(std::ceil(b[1])));
  const int right = std::max(0, static_cast<int>(std::floor(b[0])));
  const int bottom = std::min(image.height(), static_cast<int>(std::floor(b[1] + h)));
  if (right <= left || bottom <= top) return false;
  const Image strip = image.crop(left, top, right, bottom).to_grey();
  const int width = strip.width();
  const int rows = strip.height();
  int run = 0;
  for (int x = 0; x < width; ++x) {
    int dark = 0;
    for (int y = 0; y < rows; ++y) dark += strip.at(x, y) < 65 ? 1 : 0;
    // A column counts as dark when 85 percent of its pixels are below grey level 65, so 17 of 20
    // rows. One lighter column resets the run.
    run = dark >= 0.85 * rows ? run + 1 : 0;
    // The strip ends at the text's left edge, so width - x is the distance to the text. At height
    // 20 the bar must be 20 columns wide and reach to within 80 pixels.
    if (run >= h && width - x < 4 * h) return true;
  }
  return false;
}

std::vector<TsvRow> read_cents_crop(const Image& crop, PageSegMode psm) {
  return ocr_table(crop, "ell", psm);
}

// Looks for number words that no existing amount covers and that have a dark bar to their left,
// reads the area right of the bar in two segmentation modes, and keeps the cents amounts on which
// both agree.
std::vector<ReadCents> reread_painted_cents(const Image& image, const Page& page,
                                            const std::vector<Resolution>& existing,
                                            const CentsReader& read) {
  const int W = image.width();
  const int H = image.height();
  std::set<std::array<int, 4>> seen;
  std::vector<ReadCents> agreed;

  // The cents-ending amounts of one reading of the crop at `rect`.
  const auto reading = [&](const Image& crop, const std::array<int, 4>& rect, PageSegMode psm) {
    check_cancelled();
    Page words{{}, {}, page.number, "output", {}};
    Line line;
    for (const TsvRow& row : read(crop, psm)) {
      const std::u32string word(text::strip(text::to_u32(row.text)));
      if (word.empty()) continue;
      const auto start = static_cast<std::ptrdiff_t>(words.text.size());
      words.text += word + U" ";
      // Adding the crop's corner turns crop pixels into page pixels, which painted_euros() needs
      // because it measures on the full image. A word at 12 in a crop that starts at 340 gets left
      // edge 352.
      line.tokens.push_back(
          Token{start, static_cast<std::ptrdiff_t>(words.text.size()) - 1,
                LineBox{static_cast<double>(rect[0] + row.left), static_cast<double>(rect[1] + row.top),
                    static_cast<double>(rect[0] + row.left + row.width),
                    static_cast<double>(rect[1] + row.top + row.height)},
                std::nullopt});
    }
    line.end = static_cast<std::ptrdiff_t>(words.text.size());
    words.lines.push_back(std::move(line));
    // The "output" provenance makes physical_page() regroup the words into visual cells and glue
    // split ones, instead of returning the page as it is.
    const Page model = physical_page(words);
    std::vector<ReadCents> out;
    for (const Resolution& r : resolutions(model, {.image = &image, .residual = true})) {
      const std::u32string_view amount = span_text(model, *r.start, *r.end);
      const std::vector<std::u32string> parts = text::split(amount);
      if (parts.empty() || !CENTS().contains(normalize(parts.back()))) continue;
      // The residual scan also returns fields that did not parse; these are left out, so an
      // agreement rests on parsed amounts.
      const bool uncertain =
          std::any_of(r.evidence.begin(), r.evidence.end(),
                      [](const Evidence& e) { return e.kind == "GRAMMAR_UNCERTAIN"; });
      if (!uncertain) out.push_back({std::u32string(amount), r.boxes});
    }
    return out;
  };

  for (const Line& row : page.lines) {
    if (temporal_nearby(page, row)) continue;
    for (const Token& anchor : row.tokens) {
      if (!anchor.box || !WORDS().contains(normalize(span_text(page, anchor.start, anchor.end)))) {
        continue;
      }
      const bool inside = std::any_of(existing.begin(), existing.end(), [&](const Resolution& r) {
        return r.start && *r.start <= anchor.start && anchor.end <= *r.end;
      });
      if (inside) continue;
      const LineBox& b = *anchor.box;
      const double h = b[3] - b[1];
      // The band is trimmed by 15 percent at top and bottom so that its columns cross the middle
      // of a bar. A word box of (400, 100, 460, 120) gives x from 200 to 400 and y from 103 to
      // 117.
      const int band_left = std::max(0, static_cast<int>(std::floor(b[0] - 10 * h)));
      const int band_top = std::max(0, static_cast<int>(std::ceil(b[1] + 0.15 * h)));
      const int band_right = std::min(W, static_cast<int>(std::floor(b[0])));
      const int band_bottom = std::min(H, static_cast<int>(std::floor(b[3] - 0.15 * h)));
      if (band_right <= band_left || band_bottom <= band_top) continue;

      std::vector<int> ends;
      {
        const Image strip = image.crop(band_left, band_top, band_right, band_bottom).to_grey();
        const int w = strip.width();
        const int rows = strip.height();
        int run = 0;
        // Runs one step past the last column so that a bar reaching the word's edge is closed and
        // recorded too.
        for (int x = 0; x <= w; ++x) {
          int dark = 0;
          if (x < w) {
            for (int y = 0; y < rows; ++y) dark += strip.at(x, y) < 65 ? 1 : 0;
          }
          if (x < w && dark >= 0.9 * rows) {
            ++run;
            continue;
          }
          if (run >= 0.6 * h) ends.push_back(band_left + x);
          run = 0;
        }
      }
      if (ends.empty()) continue;
      // The bar end nearest the word counts, so the crop begins to the right of all bars found.
      // For a bar ending at 390 and height 20, the 0.08 margin puts the left edge at 392.
      const int paint_edge = *std::max_element(ends.begin(), ends.end());
      double row_right = b[2];
      for (const Token& t : row.tokens) {
        if (t.box) row_right = std::max(row_right, (*t.box)[2]);
      }
      const double right = std::min(row_right, b[2] + 12 * h);
      const std::array<int, 4> rect = {
          std::max(0, static_cast<int>(std::ceil(paint_edge + 0.08 * h))),
          std::max(0, static_cast<int>(std::floor(b[1] - 0.35 * h))),
          std::min(W, static_cast<int>(std::ceil(right + 0.25 * h))),
          std::min(H, static_cast<int>(std::ceil(b[3] + 0.35 * h)))};
      // Several words of one line can lead to the same rectangle; remembering it saves two
      // recogniser calls for each repeat.
      if (seen.contains(rect) || rect[2] <= rect[0]) continue;
      seen.insert(rect);

      const Image crop = image.crop(rect[0], rect[1], rect[2], rect[3]);
      const std::vector<ReadCents> block = reading(crop, rect, PageSegMode::SingleBlock);
      const std::vector<ReadCents> single = reading(crop, rect, PageSegMode::SingleLine);
      for (const ReadCents& pair : block) {
        // Agreement means equal folded text and exactly equal boxes; a shift of one pixel between
        // the two modes discards the pair.
        const bool same = std::any_of(single.begin(), single.end(), [&](const ReadCents& other) {
          return normalize(pair.text) == normalize(other.text) && pair.boxes == other.boxes;
        });
        if (same) agreed.push_back(pair);
      }
    }
  }

  // One pair per boxes: the first one's place, the last one's text.
  std::vector<ReadCents> out;
  for (const ReadCents& pair : agreed) {
    const auto hit = std::find_if(out.begin(), out.end(),
                                  [&](const ReadCents& o) { return o.boxes == pair.boxes; });
    if (hit == out.end()) {
      out.push_back(pair);
    } else {
      hit->text = pair.text;
    }
  }
  return out;
}

}  // namespace quorvel::money
