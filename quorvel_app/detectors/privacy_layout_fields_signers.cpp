// Signer columns under paired party headings.
#include <algorithm>
#include <cmath>
#include <set>

#include "base/text.h"
#include "base/greek_letters.h"
#include "detectors/privacy_layout_fields.h"
#include "detectors/signature_person_fields.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/typed_privacy_fields.h"

namespace quorvel::privacy_layout_fields {

namespace {

// A heading, an article or a section opening a line: the signer section ends
// there. Greek written as code points: άρθρο, κεφάλαιο, γενικοί όροι.
const Regex& SECTION_START() {
  // Used with match(), so the word must open the text, and the closing \b lets "article 5" through
  // but not "articles". The two-word heading needs exactly one blank, which is what the token join
  // puts between two tokens.
  static const Regex re(
      "(?:article|section|terms|\\x{3ac}\\x{3c1}\\x{3b8}\\x{3c1}\\x{3bf}|"
      "\\x{3ba}\\x{3b5}\\x{3c6}\\x{3ac}\\x{3bb}\\x{3b1}\\x{3b9}\\x{3bf}|"
      "\\x{3b3}\\x{3b5}\\x{3bd}\\x{3b9}\\x{3ba}\\x{3bf}\\x{3af} "
      "\\x{3cc}\\x{3c1}\\x{3bf}\\x{3b9})\\b",
      kIgnoreCase);
  return re;
}

double top(const CellGeometry& b) { return b[1]; }
double bottom(const CellGeometry& b) { return b[3]; }
double height(const CellGeometry& b) { return b[3] - b[1]; }

// One cell as the column rules read it: its text and whether the whole text
// is a signer heading (each text normalised once per call).
struct CellView {
  std::u32string text;
  bool heading = false;
};

// Builds one view per cell at the same position, so an index found in the views also addresses
// `cells`. The whole cell must be the heading; a heading word followed by other text in the same
// cell does not count.
std::vector<CellView> cell_views(std::span<const FieldToken> tokens,
                                 std::span<const VisualCell> cells) {
  std::vector<CellView> out;
  out.reserve(cells.size());
  for (const VisualCell& cell : cells) {
    CellView view{text(tokens, cell.second).text, false};
    view.heading = SIGNERS().count(normalize_label(view.text)) > 0;
    out.push_back(std::move(view));
  }
  return out;
}

// A line between a heading and a candidate that ends the signer section: a
// field label, prose, a section start or another heading.
bool blocks(const CellView& view) {
  // Three words may stand between a heading and a name; a fourth makes the line count as prose.
  return view.text.find_first_of(U":=") != std::u32string::npos ||
         text::split(view.text).size() > 3 || SECTION_START().match(view.text) || view.heading;
}

}  // namespace

// The headings are stored through normalize_label, the same function that callers apply to a
// cell's text before the lookup. A raw text looked up here could miss its own heading.
const std::unordered_set<std::u32string>& SIGNERS() {
  static const std::unordered_set<std::u32string> keys = [] {
    std::unordered_set<std::u32string> out;
    for (std::u32string_view heading :
         {U"Ο Εντολέας",       U"Η Εντολέας",       U"Ο Ανάδοχος",         U"Η Ανάδοχος",
          U"Ο Εργοδότης",      U"Η Εργοδότρια",     U"Ο Εργολάβος",        U"Ο Πελάτης",
          U"Η Πελάτισσα",      U"Ο Προμηθευτής",    U"Ο Εκπρόσωπος",       U"Η Εκπρόσωπος",
          U"Ο Υπογράφων",      U"Η Υπογράφουσα",    U"Για τον πελάτη",     U"Για τον ανάδοχο",
          U"Για την εταιρεία", U"For the customer", U"For the contractor", U"Customer",
          U"Contractor",       U"Signed by",        U"Signature",          U"Υπογραφή"}) {
      out.insert(normalize_label(heading));
    }
    return out;
  }();
  return keys;
}

// Callers add the lengths of groups 1 and 2 to count the letters, so both groups must stay; the
// slash and the full stop lie outside them.
const Regex& ABBREVIATED() {
  // A Greek capital and up to three Greek letters, a slash, one to four
  // Greek letters.
  static const Regex re("([" + greek::capitals() + "][" + greek::letters() + "]{0,3})/([" +
                        greek::letters() + "]{1,4})\\.?");
  return re;
}

const Regex& WORD() {
  static const Regex re("\\p{L}+(?:[-\\x{2019}']\\p{L}+)*[.'\\x{2019}\\x{384}\\x{2b9}]?");
  return re;
}

// Tries the first word as the abbreviation, then the first three joined without blanks, so
// "Αθ/σιος" and "Αθ / σιος" read alike. "Γ/ος" has only 1 + 2 = 3 letters and is refused. An
// abbreviation with no surname after it passes, because the surname test over no words holds.
bool signature_value(std::u32string_view value) {
  const std::vector<std::u32string> words = text::split(value);
  for (std::size_t n : {std::size_t{1}, std::size_t{3}}) {
    // Keeps the joining loop inside the words and the unsigned subtraction below from wrapping; an
    // empty text falls through to false.
    if (n > words.size()) continue;
    std::u32string joined;
    for (std::size_t i = 0; i < n; ++i) joined += words[i];
    const std::optional<Match> m = ABBREVIATED().fullmatch(joined);
    if (!m || m->group(1).size() + m->group(2).size() < 4) continue;
    if (words.size() - n > 3) continue;
    const bool surnames = std::all_of(
        words.begin() + static_cast<std::ptrdiff_t>(n), words.end(), [](const std::u32string& w) {
          return WORD().fullmatch(w) && typed_privacy_fields::upper_first(w);
        });
    if (surnames) return true;
  }
  return false;
}

// Finds the heading cells, pairs each with its nearest peer on the right, and collects the cells
// under both. Only position and the lines in between are judged here; signature_fields tests the
// shape of the text. A middle heading of three serves as right peer and as left heading, which is
// how one cell can come twice.
std::vector<std::vector<std::size_t>> signer_candidates(std::span<const FieldToken> tokens,
                                                        std::span<const VisualCell> cells) {
  const std::vector<CellView> views = cell_views(tokens, cells);
  std::vector<std::size_t> headings;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (views[k].heading) headings.push_back(k);
  }

  std::vector<std::vector<std::size_t>> out;
  // The candidates of the column headed by cells[head] between low and high.
  const auto column = [&](std::size_t head, double low, double high, double h) {
    // `h` is the left heading's height for both columns of a pair, so the right column is measured
    // with the same unit.
    const CellGeometry& H = cells[head].first;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const CellGeometry& B = cells[k].first;
      const double drop = top(B) - bottom(H);
      // The cell must lie wholly within the column and start 1 to 18 heading heights below the
      // heading: for a heading 10 high, a drop of 10 to 180.
      if (!(low <= B[0] && B[0] < B[2] && B[2] <= high) || drop < h || drop > 18 * h) continue;
      bool refused = false;
      for (std::size_t c = 0; c < cells.size() && !refused; ++c) {
        if (c == head || c == k) continue;
        const CellGeometry& C = cells[c].first;
        // Only cells strictly between heading and candidate can refuse it, and a partial overlap
        // with the column is enough. Cells level with the candidate are not asked.
        if (top(C) > bottom(H) && bottom(C) < top(B) && C[0] < high && C[2] > low) {
          refused = blocks(views[c]);
        }
      }
      if (!refused) out.push_back(cells[k].second);
    }
  };

  for (std::size_t l : headings) {
    const CellGeometry& L = cells[l].first;
    const double h = height(L);
    std::optional<std::size_t> peer;
    for (std::size_t r : headings) {
      if (r == l) continue;
      const CellGeometry& R = cells[r].first;
      // For a left heading 10 high that ends at x = 200, the peer must start at 230 or beyond,
      // with its top within 10 and a height of 5 to 20; the leftmost such heading wins.
      if (R[0] >= L[2] + 3 * h && std::fabs(top(R) - top(L)) <= h && height(R) >= 0.5 * h &&
          height(R) <= 2 * h && (!peer || R[0] < cells[*peer].first[0])) {
        peer = r;
      }
    }
    if (!peer) continue;
    const CellGeometry& R = cells[*peer].first;
    // With headings at x 100 to 200 and 300 to 380, both 10 high, the middle is 250. The left
    // column spans 80 to 250, the right one 250 to 430, reaching half the gap past its heading.
    const double middle = (L[2] + R[0]) / 2;
    column(l, L[0] - 2 * h, middle, h);
    column(*peer, middle, R[2] + (R[0] - L[2]) / 2, h);
  }
  return out;
}

std::vector<IdentifierAssociation> signature_fields(std::span<const FieldToken> tokens,
                                                    std::span<const VisualCell> cells) {
  const std::vector<IdentifierAssociation> people =
      signature_person_fields::signature_people(tokens);
  std::vector<IdentifierAssociation> out;
  for (std::vector<std::size_t>& ids : signer_candidates(tokens, cells)) {
    // The text must be built before the record takes over `ids` by move.
    std::u32string value = text(tokens, ids).text;
    if (signature_value(value)) {
      out.emplace_back(FindingType::NAME, std::move(value), std::move(ids),
                       std::string(SIGNATURE_COLUMN_CONTEXT));
    }
  }
  return with_signature_people(out, people);
}

// Compares token indices, not texts, so both lists must come from the same token sequence. A
// column record on tokens {4, 5} goes when a person holds {4, 5, 6}; one on {5, 7} stays, since a
// shared token alone does not cover it.
std::vector<IdentifierAssociation> with_signature_people(
    std::span<const IdentifierAssociation> columns, std::span<const IdentifierAssociation> people) {
  std::vector<std::set<std::size_t>> held;
  for (const IdentifierAssociation& p : people)
    held.emplace_back(p.indices.begin(), p.indices.end());
  std::vector<IdentifierAssociation> out;
  for (const IdentifierAssociation& record : columns) {
    const bool covered = std::any_of(held.begin(), held.end(), [&](const std::set<std::size_t>& s) {
      // The whole record must fit into one person's set; tokens spread over two persons do not
      // cover it.
      return std::all_of(record.indices.begin(), record.indices.end(),
                         [&](std::size_t i) { return s.count(i) > 0; });
    });
    if (!covered) out.push_back(record);
  }
  out.insert(out.end(), people.begin(), people.end());
  return out;
}

}  // namespace quorvel::privacy_layout_fields
