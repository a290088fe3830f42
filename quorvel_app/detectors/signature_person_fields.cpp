/*
 * Finds signers printed as a slash-abbreviated given name under paired signer headings and returns
 * them as NAME records. The page's visual cells give the headings, the headings give bounded
 * columns, and the cells clipped to a column become candidates. A candidate counts once its
 * abbreviation is backed by a surname beside it, by one in the next cell down, or by dark paint
 * where a surname would stand. Boxes, column limits and the image are compared without conversion,
 * so with an image the token boxes must be in its pixels.
 */
#include "detectors/signature_person_fields.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "base/greek_letters.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/ner_detect.h"

namespace quorvel::signature_person_fields {

namespace {

using privacy_layout_fields::ABBREVIATED;
using privacy_layout_fields::envelope;
using privacy_layout_fields::SIGNERS;
using privacy_layout_fields::text;

}  // namespace

// One surname word: a Greek capital, two or more Greek letters, and at most
// one joiner ("-", U+2019, "'") with more Greek letters.
const Regex& SURNAME_WORD() {
  // The part before a joiner needs at least three letters, so a two-letter word is no surname
  // here. Unlike the general surname pattern of the signer columns, it takes no closing mark and
  // no second joiner.
  static const Regex re("[" + greek::capitals() + "][" + greek::letters() + "]{2,}(?:[-\\x{2019}'][" +
                        greek::letters() + "]+)?");
  return re;
}

namespace {

// A new section opens the text: article, section, terms, άρθρο, κεφάλαιο,
// παράρτημα, γενικοί όροι.
const Regex& SECTION_START() {
  static const Regex re(
      "(?:article|section|terms|\\x{3ac}\\x{3c1}\\x{3b8}\\x{3c1}\\x{3bf}|"
      "\\x{3ba}\\x{3b5}\\x{3c6}\\x{3ac}\\x{3bb}\\x{3b1}\\x{3b9}\\x{3bf}|"
      "\\x{3c0}\\x{3b1}\\x{3c1}\\x{3ac}\\x{3c1}\\x{3c4}\\x{3b7}\\x{3bc}\\x{3b1}|"
      "\\x{3b3}\\x{3b5}\\x{3bd}\\x{3b9}\\x{3ba}\\x{3bf}\\x{3af} "
      "\\x{3cc}\\x{3c1}\\x{3bf}\\x{3b9})\\b",
      kIgnoreCase);
  return re;
}

// A Greek delegated party in label-key form: on behalf of, for the account
// of, in the name of the contractor, employer, company, ...
const Regex& DELEGATED() {
  // Written for the output of normalize_label and matched case-sensitively: lower case, no
  // accents, and "σ" even at a word's end. A heading as printed would not match.
  static const Regex re(
      U"(?:εκ μερουσ|για λογαριασμο|στο ονομα) (?:του|τησ) "
      U"(?:αναδοχου|υπεργολαβου|εργολαβου|εργοδοτη|εντολεα|πελατη|προμηθευτη|εταιρειασ)");
  return re;
}

// The keys of "on behalf of (the) customer", ... in English.
const std::unordered_set<std::u32string>& ON_BEHALF() {
  static const std::unordered_set<std::u32string> keys = [] {
    std::unordered_set<std::u32string> out;
    for (std::u32string_view article : {U"", U"the "}) {
      for (std::u32string_view party :
           {U"customer", U"contractor", U"supplier", U"employer", U"company"}) {
        // Normalised like the text that signature_heading looks up, so both sides have the same
        // key form.
        out.insert(
            normalize_label(U"on behalf of " + std::u32string(article) + std::u32string(party)));
      }
    }
    return out;
  }();
  return keys;
}

double height(const CellGeometry& b) { return b[3] - b[1]; }

// A run of dark columns in the band at least `min_width` wide and starting
// at x <= max_start (image pixels). A column is dark when at least 85 % of
// its pixels are paint ink.
bool band_has_run(const Image& image, double x0, double y0, double x1, double y1, double max_start,
                  double min_width) {
  // A band that misses the image has no pixels to read and counts as no paint.
  const std::optional<PixelRect> r = pixel_rect(image, x0, y0, x1, y1);
  if (!r) return false;
  const auto [left, top, right, bottom] = *r;
  const Image grey = image.crop(left, top, right, bottom).to_grey();
  const int w = grey.width();
  const int h = grey.height();
  int start = -1;  // the open run's first column, -1 with none open
  // The loop takes one step past the last column, where `dark` stays false; that step closes a run
  // touching the band's right edge.
  for (int x = 0; x <= w; ++x) {
    bool dark = false;
    if (x < w) {
      int ink = 0;
      for (int y = 0; y < h; ++y) ink += grey.at(x, y) < PAINT_GREY ? 1 : 0;
      // In a band 20 rows high a column needs 17 ink pixels, so a few light rows do not break a
      // run.
      dark = ink >= 0.85 * h;
    }
    if (dark) {
      if (start < 0) start = x;
      continue;
    }
    // `start` counts from the crop, so `left` is added before comparing with `max_start`, which is
    // in image pixels. A run that is too narrow or starts too late is dropped and the scan goes
    // on.
    if (start >= 0 && x - start >= min_width && left + start <= max_start) return true;
    start = -1;
  }
  return false;
}

}  // namespace

// Rounds outward and clips to the image: 10.2 to 19.5 becomes columns 10 to 20, the right one
// exclusive. An empty result is nullopt, so a returned rectangle has at least one pixel.
std::optional<PixelRect> pixel_rect(const Image& image, double x0, double y0, double x1,
                                    double y1) {
  const PixelRect r{std::max(0, static_cast<int>(std::floor(x0))),
                    std::max(0, static_cast<int>(std::floor(y0))),
                    std::min(image.width(), static_cast<int>(std::ceil(x1))),
                    std::min(image.height(), static_cast<int>(std::ceil(y1)))};
  if (r[2] <= r[0] || r[3] <= r[1]) return std::nullopt;
  return r;
}

// ---------------------------------------------------------------- columns and cell tests

bool signature_heading(std::u32string_view value) {
  const std::u32string key = normalize_label(value);
  return SIGNERS().count(key) > 0 || DELEGATED().fullmatch(key).has_value() ||
         ON_BEHALF().count(key) > 0;
}

// Tells whether a line between heading and candidate ends the signer section. Headings here
// include the delegated forms, and more than three words count as prose.
bool barrier(std::u32string_view value) {
  return value.find_first_of(U":=") != std::u32string_view::npos || signature_heading(value) ||
         SECTION_START().match(value).has_value() || text::split(value).size() > 3;
}

// Joins up to three leading tokens without blanks and returns how many make the abbreviation, 0
// for none. Tokens "Αθ", "/", "σιος" give 3, since "Αθ/" still lacks letters after the slash. The
// shortest fit wins, and three letters in all are enough.
std::size_t prefix(std::span<const FieldToken> tokens, std::span<const std::size_t> ids) {
  std::u32string joined;
  for (std::size_t n = 1; n <= std::min<std::size_t>(3, ids.size()); ++n) {
    joined += tokens[ids[n - 1]].text;
    const std::optional<Match> m = ABBREVIATED().fullmatch(joined);
    if (m && m->group(1).size() + m->group(2).size() >= 3) return n;
  }
  return 0;
}

// Takes one to three words, each a surname word off the blocklist. An empty text gives false, and
// signature_people relies on that to go on to the cell below or the paint.
bool surname(std::u32string_view value) {
  const std::vector<std::u32string> words = text::split(value);
  if (words.empty() || words.size() > 3) return false;
  if (name_anti_context(value) || signature_heading(value)) return false;
  return std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
    return SURNAME_WORD().fullmatch(w) && !word_blocklisted(std::u32string_view(w));
  });
}

// Pairs headings level with each other and at least three heading heights apart, and gives both a
// column with a lower end. A heading between two others can head two columns, so the same cells
// may be read twice.
std::vector<SignerColumn> columns(std::span<const FieldToken> tokens,
                                  std::span<const VisualCell> cells) {
  std::vector<CellGeometry> headers;
  for (const VisualCell& cell : cells) {
    if (signature_heading(text(tokens, cell.second).text)) headers.push_back(cell.first);
  }
  std::vector<SignerColumn> out;
  const auto column = [&](const CellGeometry& header, double low, double high) {
    // The depth is the smaller of 36 heading heights and 1.5 column widths: a heading 10 high over
    // a column 170 wide reaches 255 down, not 360.
    const double limit = std::min(36 * height(header), 1.5 * (high - low));
    out.push_back({header, low, high, header[3] + limit});
  };
  for (std::size_t l = 0; l < headers.size(); ++l) {
    const CellGeometry& L = headers[l];
    const double h = height(L);
    const CellGeometry* right = nullptr;
    for (std::size_t r = 0; r < headers.size(); ++r) {
      const CellGeometry& B = headers[r];
      if (r == l || B[0] < L[2] + 3 * h || std::fabs(B[1] - L[1]) > h || height(B) < 0.5 * h ||
          height(B) > 2 * h)
        continue;
      // The pointer stays valid because `headers` no longer changes once it is filled above.
      if (!right || B[0] < (*right)[0]) right = &B;
    }
    if (!right) continue;
    const CellGeometry R = *right;
    const double middle = (L[2] + R[0]) / 2;
    column(L, L[0] - 2 * h, middle);
    column(R, middle, R[2] + (R[0] - L[2]) / 2);
  }
  return out;
}

// ---------------------------------------------------------------- persons

std::vector<IdentifierAssociation> unique_by_value_boxes(
    std::vector<IdentifierAssociation> records) {
  // Keyed by the exact list of boxes in order. A repeated list keeps the place of its first record
  // but takes the content of its last, and records without boxes count as equal to one another.
  std::map<std::vector<TokenBox>, std::size_t> place;
  std::vector<IdentifierAssociation> out;
  for (IdentifierAssociation& record : records) {
    // The key is copied, so the record can still be moved below; out.size() is the position a
    // fresh record is about to take.
    const auto [it, fresh] = place.try_emplace(record.value_boxes, out.size());
    if (fresh) {
      out.push_back(std::move(record));
    } else {
      out[it->second] = std::move(record);
    }
  }
  return out;
}

// Clips the page's cells to each column, then keeps the clipped cells that lie at the right depth
// with no barrier above them. Each candidate carries its column's limits and cells for the later
// surname and paint tests.
std::vector<Candidate> candidates(std::span<const FieldToken> tokens) {
  const std::vector<VisualCell> cells = privacy_layout_fields::visual_cells(tokens);
  std::vector<Candidate> out;
  for (const SignerColumn& column : columns(tokens, cells)) {
    const CellGeometry& header = column.header;
    const double h = height(header);
    // Shared by the candidates of one column, so surname_below can still search the neighbours
    // after this function has returned.
    auto local = std::make_shared<std::vector<VisualCell>>();
    for (const VisualCell& cell : cells) {
      std::vector<std::size_t> kept;
      std::vector<TokenBox> boxes;
      for (std::size_t i : cell.second) {
        // Visual cells hold only tokens that have a box, which is what allows the dereference here
        // and in signature_people.
        const TokenBox& b = *tokens[i].box;
        // Tokens are tested one by one, so a page cell that runs across both columns is divided
        // between them instead of being lost.
        if (column.low <= b[0] && b[0] < b[2] && b[2] <= column.high) {
          kept.push_back(i);
          boxes.push_back(b);
        }
      }
      // The test also guards envelope, which throws when given no boxes.
      if (!kept.empty()) local->emplace_back(envelope(boxes), std::move(kept));
    }
    for (const VisualCell& cell : *local) {
      const CellGeometry& box = cell.first;
      if (h > box[1] - header[3] || box[3] > column.bottom) continue;
      // Barriers are sought among the unclipped page cells, so a label that only partly reaches
      // into the column is judged by its full text.
      const bool blocked = std::any_of(cells.begin(), cells.end(), [&](const VisualCell& page) {
        const CellGeometry& b = page.first;
        return b[1] > header[3] && b[3] < box[1] && b[0] < column.high && b[2] > column.low &&
               barrier(text(tokens, page.second).text);
      });
      if (!blocked) out.push_back({box, cell.second, local, column.low, column.high});
    }
  }
  return out;
}

// Looks only at the nearest column cell that starts at or below the candidate's bottom. If that
// cell is no surname the search ends; it does not skip to the one after.
std::optional<std::vector<std::size_t>> surname_below(std::span<const FieldToken> tokens,
                                                      const Candidate& candidate, double left,
                                                      double h) {
  const VisualCell* next = nullptr;
  for (const VisualCell& cell : *candidate.local) {
    if (cell.first[1] >= candidate.box[3] && (!next || cell.first[1] < next->first[1]))
      next = &cell;
  }
  if (!next) return std::nullopt;
  const CellGeometry& b = next->first;
  const double drop = b[1] - candidate.box[3];
  // With `h` at 10 the surname may start up to 12.5 below the candidate, with its left edge within
  // 10 of `left`.
  if (drop < 0 || drop > 1.25 * h || std::fabs(b[0] - left) > h ||
      !surname(text(tokens, next->second).text))
    return std::nullopt;
  return next->second;
}

// Looks for a dark run at least 1.5 box heights wide, first beside the box on its own line, then
// just under it. For a box at x 100 to 140 and 10 high, a run beside it must start by x = 180, a
// run below by x = 110.
bool paint_support(const Image& image, const CellGeometry& box, double low, double high) {
  const double h = height(box);
  const double min_width = 1.5 * h;
  if (band_has_run(image, box[2] + 0.15 * h, box[1], std::min(high, box[2] + 8 * h), box[3],
                   box[2] + 4 * h, min_width))
    return true;
  const double x0 = std::max(low, box[0] - h);
  const double x1 = std::min(high, box[0] + 8 * h);
  const double last = std::ceil(box[3] + 1.25 * h);
  // Slides a slice 0.85 heights tall down pixel by pixel, as the bar's exact top is unknown. For a
  // box ending at y = 60 and 10 high, the slices start at 60 to 73.
  for (double y = std::ceil(box[3]); y <= last; ++y) {
    if (band_has_run(image, x0, y, x1, y + 0.85 * h, box[0] + h, min_width)) return true;
  }
  return false;
}

std::vector<IdentifierAssociation> signature_people(std::span<const FieldToken> tokens,
                                                    const Image* image) {
  std::vector<IdentifierAssociation> found;
  for (const Candidate& c : candidates(tokens)) {
    const std::size_t n = prefix(tokens, c.ids);
    if (n == 0) continue;
    const std::span<const std::size_t> abbreviation(c.ids.data(), n);
    std::vector<std::size_t> value_ids = c.ids;
    // When the abbreviation fills the cell, the rest is empty and surname() returns false.
    bool supported = surname(text(tokens, std::span(c.ids).subspan(n)).text);
    // The cell below is asked only if nothing follows the abbreviation; other text beside it
    // leaves paint as the one possible support.
    if (!supported && c.ids.size() == n) {
      if (auto below = surname_below(tokens, c, c.box[0], height(c.box))) {
        value_ids.insert(value_ids.end(), below->begin(), below->end());
        supported = true;
      }
    }
    std::string context(PERSON_BLOCK_CONTEXT);
    if (!supported) {
      std::vector<TokenBox> boxes;
      for (std::size_t i : abbreviation) boxes.push_back(*tokens[i].box);
      // Without an image an unsupported abbreviation is dropped, as nothing else can vouch for it.
      if (!image || !paint_support(*image, envelope(boxes), c.low, c.high)) continue;
      context += PAINTED_SURNAME_SUFFIX;
      // The value shrinks to the abbreviation, so other tokens of the cell that failed as a
      // surname are not reported as part of the name.
      value_ids.assign(abbreviation.begin(), abbreviation.end());
    }
    std::vector<TokenBox> value_boxes;
    for (std::size_t i : value_ids) value_boxes.push_back(*tokens[i].box);
    // Boxes and text are read before `value_ids` is moved into the record.
    std::u32string value = text(tokens, value_ids).text;
    found.emplace_back(FindingType::NAME, std::move(value), std::move(value_ids),
                       std::move(context), std::nullopt, std::nullopt, std::move(value_boxes));
  }
  // Overlapping pairs can yield the same person twice; equal box lists collapse into one record
  // here.
  return unique_by_value_boxes(std::move(found));
}

}  // namespace quorvel::signature_person_fields
