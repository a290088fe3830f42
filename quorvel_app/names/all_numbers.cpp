/*
 * Finds the numbers in text, turns them into boxed findings and settles those against the typed
 * findings on the same ink. The span finder feeds two producers, one for OCR words and one for
 * rows of glyphs, and both mark their findings with the one source string by which the later steps
 * recognise them. Reconciliation indexes typed findings by page and height, drops each number that
 * has an owner, and marks the owner. The raster steps clip or drop findings that cross the page
 * edge. OCR records go through the same code as plain findings built from their boxes and are
 * turned back into OCR records afterwards. Apart from regexes built on first use, nothing is kept
 * between calls.
 */
#include "names/all_numbers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/token_shapes.h"
#include "names/entity_spans.h"

namespace quorvel::all_numbers {

// MONEY_AMOUNT is listed although NUMERIC_FLAGS has no switch for it: a money finding that is
// present can own the numbers inside it, but the option does not turn money detection on. Keep the
// size in step with the list, because a missing entry would compile and be filled with the zero
// value.
const std::array<FindingType, 16> NUMERIC_TYPES = {
    FindingType::AFM,           FindingType::AMKA,
    FindingType::ADT,           FindingType::PASSPORT,
    FindingType::LICENSE_PLATE, FindingType::POSTAL_CODE,
    FindingType::PHONE,         FindingType::IBAN,
    FindingType::IP_ADDRESS,    FindingType::DATE,
    FindingType::BIRTH_DATE,    FindingType::MONEY_AMOUNT,
    FindingType::GAK_EAK,       FindingType::REGISTRY_NUMBER,
    FindingType::CARD_NUMBER,   FindingType::LABELED_IDENTIFIER,
};

bool is_numeric_type(FindingType type) {
  return std::find(NUMERIC_TYPES.begin(), NUMERIC_TYPES.end(), type) != NUMERIC_TYPES.end();
}

// A list shorter than the stated size would still compile and end in a null member pointer, which
// enabled_options would then write through.
const std::array<bool DetectionOptions::*, 15> NUMERIC_FLAGS = {
    &DetectionOptions::afm,
    &DetectionOptions::amka,
    &DetectionOptions::adt,
    &DetectionOptions::passport,
    &DetectionOptions::license_plate,
    &DetectionOptions::postal_code,
    &DetectionOptions::phones,
    &DetectionOptions::iban,
    &DetectionOptions::ip_address,
    &DetectionOptions::dates,
    &DetectionOptions::birth_date,
    &DetectionOptions::gak_eak,
    &DetectionOptions::registry_number,
    &DetectionOptions::card_number,
    &DetectionOptions::labeled_identifier,
};

DetectionOptions enabled_options(const DetectionOptions& options) {
  if (!options.all_numbers) return options;
  DetectionOptions widened = options;
  // Only the copy is written, and money_amount keeps the value the caller gave it.
  for (bool DetectionOptions::*flag : NUMERIC_FLAGS) widened.*flag = true;
  return widened;
}

namespace {

// One number: decimal digits joined by single separators, with an optional
// percent or per-mille sign. U+2212 MINUS SIGN is no separator.
const Regex& EXPRESSION() {
  // Two separators in a row end a number, so "1..2" gives "1" and "2". The percent sign can stand
  // only at the end, so "5%-7%" gives "5%" and "7%", not one range.
  static const Regex pattern(U"\\d+(?:[.,:/\\-\u2010\u2011\u2012\u2013\u2014]\\d+)*(?:[%\u2030])?");
  return pattern;
}

// A code: word characters joined by single full stops, solidi or hyphens.
const Regex& CODE() {
  static const Regex pattern(U"[\\w]+(?:[./\\-][\\w]+)*");
  return pattern;
}

// The whole word must match, so one trailing comma is enough to send a code back to plain digit
// runs.
bool numeric_code(std::u32string_view word) {
  if (!CODE().fullmatch(word)) return false;
  const auto digits =
      std::count_if(word.begin(), word.end(), [](char32_t c) { return text::is_decimal(c); });
  // With two digits required, "A4" is no code and only its "4" is found. With a letter required,
  // "12/2023" is no code either, but EXPRESSION still takes it whole.
  return digits >= 2 &&
         std::any_of(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); });
}

}  // namespace

// Walks the text once, word by word, so the spans come out ascending and never overlap. A word
// gives either one code span or its digit runs, not both.
std::vector<Span> spans(std::u32string_view text) {
  std::vector<Span> found;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text::is_space(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !text::is_space(text[i])) ++i;
    const std::u32string_view word = text.substr(start, i - start);
    if (numeric_code(word)) {
      found.emplace_back(start, i);
      continue;
    }
    // Matches are counted from the start of the word, so the word's own offset is added: in "a
    // 1-2" the word starts at 2 and its match (0, 3) becomes (2, 5).
    for (const Match& m : EXPRESSION().finditer(word)) {
      found.emplace_back(start + static_cast<std::size_t>(m.start()),
                         start + static_cast<std::size_t>(m.end()));
    }
  }
  return found;
}

// ---------------------------------------------------------------- boxes

std::vector<BBox> parts(const Finding& finding) {
  // Parts take precedence over the box, so the empty space between the parts of a finding never
  // counts as covered. An empty result means no geometry: reconcile_plan finds no owner for such a
  // number, and raster_page_bounds drops it.
  if (!finding.bbox_parts.empty()) return finding.bbox_parts;
  if (finding.bbox) return {*finding.bbox};
  return {};
}

bool contains(const BBox& a, const BBox& b) {
  return a.x0 <= b.x0 && a.y0 <= b.y0 && a.x1 >= b.x1 && a.y1 >= b.y1;
}

bool valid(const BBox& box) {
  // The comparisons below would reject a NaN but let an infinite x1 or y1 through, so finiteness
  // is tested first.
  for (double v : {box.x0, box.y0, box.x1, box.y1}) {
    if (!std::isfinite(v)) return false;
  }
  return 0 <= box.x0 && box.x0 < box.x1 && 0 <= box.y0 && box.y0 < box.y1;
}

// ---------------------------------------------------------------- reconciliation

namespace {

// A part from y 30 to 70 lies in bands 0 to 2. A box inside another shares at least one band with
// it, so for valid boxes the band height affects only how many candidates are tried, not who owns
// what.
constexpr double BAND = 32.0;

// The typed findings of each page by the 32-unit horizontal bands their valid
// parts span. A part that spans more than MAX_LISTED bands, or lies beyond
// any band a long long can name, is kept on a per-page list and compared by
// band interval instead, so that no box, however far it reaches, costs a walk
// over its bands.
class BandIndex {
 public:
  // Expects a valid part, whose bands are therefore finite and not negative. A finding with
  // several parts may be listed more than once in a band; the set filled by collect removes the
  // duplicates.
  void add(int page, const BBox& part, std::size_t position) {
    const double lo = std::floor(part.y0 / BAND);
    const double hi = std::floor(part.y1 / BAND);
    // This test must come before the casts below, since converting a double outside the range of
    // long long is undefined. A listed part takes at most 1025 entries.
    if (hi - lo > MAX_LISTED || hi > LARGEST) {
      tall_[page].push_back({lo, hi, position});
      return;
    }
    for (auto band = static_cast<long long>(lo); band <= static_cast<long long>(hi); ++band) {
      listed_[{page, band}].push_back(position);
    }
  }

  // Every position that shares a band with `part` on `page`.
  void collect(int page, const BBox& part, std::set<std::size_t>& out) const {
    const double lo = std::floor(part.y0 / BAND);
    const double hi = std::floor(part.y1 / BAND);
    if (lo <= LARGEST) {
      // The upper end is clamped for the cast. Nothing is missed, because add lists no band above
      // LARGEST.
      const long long last =
          hi > LARGEST ? static_cast<long long>(LARGEST) : static_cast<long long>(hi);
      // The map is ordered by page and then band, so the walk starts at the first stored band at
      // or after lo and visits only bands that hold something, even for a very tall part.
      for (auto it = listed_.lower_bound({page, static_cast<long long>(lo)});
           it != listed_.end() && it->first.first == page && it->first.second <= last; ++it) {
        out.insert(it->second.begin(), it->second.end());
      }
    }
    const auto tall = tall_.find(page);
    if (tall == tall_.end()) return;
    for (const Tall& t : tall->second) {
      // Both intervals include their ends, which matches the listed bands, where sharing a single
      // band is enough.
      if (t.lo <= hi && lo <= t.hi) out.insert(t.position);
    }
  }

 private:
  static constexpr double MAX_LISTED = 1024;
  static constexpr double LARGEST = 1e15;  // exactly representable, far inside long long
  struct Tall {
    double lo = 0;
    double hi = 0;
    std::size_t position = 0;
  };
  std::map<std::pair<int, long long>, std::vector<std::size_t>> listed_;
  std::map<int, std::vector<Tall>> tall_;
};

// The de-duplication key of an emitted all-numbers finding. Compared by
// value, so -0.0 and 0.0 are one coordinate.
struct RepeatKey {
  int page = 0;
  std::optional<std::string> version;
  std::vector<BBox> parts;
  bool operator==(const RepeatKey&) const = default;
};

// Keys that compare equal must hash alike, so both zeros are hashed as 0.0.
std::size_t hash_coordinate(double v) { return std::hash<double>{}(v == 0.0 ? 0.0 : v); }

struct RepeatKeyHash {
  std::size_t operator()(const RepeatKey& key) const {
    std::size_t seed = std::hash<int>{}(key.page);
    detector_hash::combine(seed, detector_hash::of(key.version));
    for (const BBox& b : key.parts) {
      for (double v : {b.x0, b.y0, b.x1, b.y1}) detector_hash::combine(seed, hash_coordinate(v));
    }
    return seed;
  }
};

// The source decides, not the type: native_findings can give a number the kind AFM, and it still
// counts as an all-numbers finding that can be owned but cannot own.
bool is_all_numbers(const Finding& f) { return f.source == SOURCE; }

// The page is not compared here; the candidates already come from the page of f. The parts of f
// must not be empty, because all_of is true for an empty list and a numeric finding would then own
// it.
bool owns(const Finding& old, const Finding& f, const std::vector<BBox>& f_parts) {
  if (old.source_version != f.source_version || old.visibility != Visibility::VISIBLE) return false;
  const std::vector<BBox> old_parts = parts(old);
  // Equal parts make an owner of a finding of any type. The lists must agree in order as well as
  // in content.
  if (old_parts == f_parts) return true;
  if (!is_numeric_type(old.type)) return false;
  // Different parts of f may lie in different parts of the owner, but each must fit inside a
  // single one. With owner parts from x 0 to 50 and 50 to 100, a number from 40 to 60 is not
  // owned.
  return std::all_of(f_parts.begin(), f_parts.end(), [&](const BBox& b) {
    return std::any_of(old_parts.begin(), old_parts.end(),
                       [&](const BBox& a) { return contains(a, b); });
  });
}

}  // namespace

// Works in three passes: index the typed findings, look for the owners of each number, then build
// the kept list. Indexing everything first lets a typed finding own a number that stands earlier
// in the list.
ReconcilePlan reconcile_plan(const std::vector<Finding>& findings) {
  ReconcilePlan plan;
  plan.marked.assign(findings.size(), false);
  BandIndex typed;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    if (is_all_numbers(f)) continue;
    for (const BBox& b : parts(f)) {
      if (valid(b)) typed.add(f.page_number, b, i);
    }
  }

  std::vector<bool> covered(findings.size(), false);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    if (!is_all_numbers(f)) continue;
    const std::vector<BBox> f_parts = parts(f);
    // A number with a missing or invalid box cannot be judged, so it stays uncovered and goes on
    // to the repeat check instead of being dropped here.
    if (f_parts.empty() || !std::all_of(f_parts.begin(), f_parts.end(), valid)) continue;
    std::set<std::size_t> candidates;
    for (const BBox& b : f_parts) typed.collect(f.page_number, b, candidates);
    bool owned = false;
    // The loop does not stop at the first owner, because every finding that owns the number has to
    // be marked.
    for (std::size_t j : candidates) {
      if (owns(findings[j], f, f_parts)) {
        plan.marked[j] = true;
        owned = true;
      }
    }
    covered[i] = owned;
  }

  std::unordered_set<RepeatKey, RepeatKeyHash> seen;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (covered[i]) continue;
    const Finding& f = findings[i];
    // Text and kind are not part of the key: of two all-numbers findings on the same boxes the
    // first stays, whatever they say. Typed findings skip this check, so their repeats are kept.
    if (is_all_numbers(f) && !seen.insert({f.page_number, f.source_version, parts(f)}).second)
      continue;
    plan.kept.push_back(i);
  }
  return plan;
}

std::vector<Finding> reconcile(const std::vector<Finding>& findings) {
  const ReconcilePlan plan = reconcile_plan(findings);
  std::vector<Finding> out;
  out.reserve(plan.kept.size());
  for (const std::size_t i : plan.kept) {
    out.push_back(findings[i]);
    // Only typed findings are ever marked, and those are always kept, so no mark is lost. The flag
    // is set on the copy; the input stays as it was.
    if (plan.marked[i]) out.back().all_numbers_covered = true;
  }
  return out;
}

namespace {

// The numbers are copied without conversion, so a BBox made here still holds pixels.
// Reconciliation only compares boxes with each other and works as long as all of them share one
// unit.
BBox points_of(const Box& b) { return {b.x0, b.y0, b.x1, b.y1}; }

// The identity of an OCR proxy, by which its discovery is found again.
struct DiscoveryKey {
  FindingType type{};
  std::string text;
  int page = 0;
  std::string source;
  std::optional<BBox> bbox;
  std::vector<BBox> bbox_parts;
  bool operator==(const DiscoveryKey&) const = default;
};

// The covered flag must stay out of the key: reconcile may set it, and the lookup afterwards would
// then miss the discovery.
DiscoveryKey discovery_key(const Finding& p) {
  return {p.type, p.text, p.page_number, p.source, p.bbox, p.bbox_parts};
}

struct DiscoveryKeyHash {
  std::size_t operator()(const DiscoveryKey& key) const {
    std::size_t seed = std::hash<std::string>{}(key.text);
    detector_hash::combine(seed, static_cast<std::size_t>(key.type));
    detector_hash::combine(seed, std::hash<int>{}(key.page));
    detector_hash::combine(seed, std::hash<std::string>{}(key.source));
    if (key.bbox) detector_hash::combine(seed, detector_hash::of(*key.bbox));
    detector_hash::combine(seed, detector_hash::of(key.bbox_parts));
    return seed;
  }
};

}  // namespace

std::vector<OcrFinding> reconcile_ocr(const std::vector<OcrFinding>& discoveries) {
  std::unordered_map<DiscoveryKey, const OcrFinding*, DiscoveryKeyHash> by_key;
  std::vector<Finding> proxies;
  proxies.reserve(discoveries.size());
  for (const OcrFinding& d : discoveries) {
    Finding proxy = d.finding;
    proxy.bbox = points_of(d.box);
    // Parts already on the finding are cleared so that only the pixel boxes are judged. Without
    // box parts, the proxy falls back to its bbox, which is the pixel box of the discovery.
    proxy.bbox_parts.clear();
    for (const Box& b : d.box_parts) proxy.bbox_parts.push_back(points_of(b));
    // The map points into the caller's vector, which stays unchanged during the call. When two
    // discoveries share a key, the later one is stored.
    by_key.insert_or_assign(discovery_key(proxy), &d);
    proxies.push_back(std::move(proxy));
  }
  std::vector<OcrFinding> out;
  for (const Finding& p : reconcile(proxies)) {
    OcrFinding o = *by_key.at(discovery_key(p));
    o.finding.all_numbers_covered = p.all_numbers_covered;
    out.push_back(std::move(o));
  }
  return out;
}

// ---------------------------------------------------------------- OCR words

namespace {

// A narrow one- or two-digit number, the anchor of a numeric column.
const Regex& COLUMN_NUMBER() {
  // Matches "7" and "12,50" but not "123".
  static const Regex pattern(U"\\d{1,2}(?:[.,]\\d{1,2})?");
  return pattern;
}

double right_edge(const OcrWord& w) { return w.left + w.width; }

}  // namespace

// Collects the narrow numbers as anchors, then compares each short word with every anchor. The
// result holds positions in `words`, which ocr_findings looks up by index.
std::set<std::size_t> numeric_column_words(const std::vector<OcrWord>& words) {
  std::vector<const OcrWord*> anchors;
  for (const OcrWord& a : words) {
    if (a.height > 0 && a.width > 0 && a.width <= 2 * a.height &&
        COLUMN_NUMBER().fullmatch(text::to_u32(a.text))) {
      anchors.push_back(&a);
    }
  }
  std::set<std::size_t> accepted;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    const std::u32string text = text::to_u32(w.text);
    // A word with a number span gets its finding anyway, so only words without one are tested.
    // This also keeps an anchor from being taken for a cell.
    if (text.empty() || text.size() > 3 || !spans(text).empty()) continue;
    // The positive height checked here is also what makes the division by w.height below possible.
    if (w.height <= 0 || w.width <= 0 || w.width > 3 * w.height) continue;
    std::size_t near = 0;
    double t_min = 0;
    double t_max = 0;
    for (const OcrWord* a : anchors) {
      const double h = std::max(a->height, w.height);
      const double ratio = a->height / w.height;
      // Alignment is measured against the taller of the two words. At height 10, right edges may
      // differ by 5 and tops by 400.
      if (std::abs(right_edge(*a) - right_edge(w)) > 0.5 * h) continue;
      if (std::abs(a->top - w.top) > 40.0 * h) continue;
      if (ratio < 0.5 || ratio > 2.0) continue;
      // The first matching anchor sets both limits; starting from the initial zeros would stretch
      // the range to the top of the page.
      t_min = near == 0 ? a->top : std::min(t_min, a->top);
      t_max = near == 0 ? a->top : std::max(t_max, a->top);
      ++near;
    }
    // The word must lie strictly between the outermost tops, so a cell above the first or below
    // the last number is not taken. For a word of height 10 at top 145, anchors at 100, 130 and
    // 160 span 60 and suffice; anchors at 100, 120 and 150 span only 50 and do not.
    if (near >= 3 && t_min < w.top && w.top < t_max && t_max - t_min >= 6.0 * w.height) {
      accepted.insert(i);
    }
  }
  return accepted;
}

std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words, int number) {
  const std::set<std::size_t> uncertain = numeric_column_words(words);
  std::vector<OcrFinding> out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    const bool has_spans = !spans(text::to_u32(w.text)).empty();
    if (!has_spans && !uncertain.contains(i)) continue;
    if (w.width <= 0 || w.height <= 0 || std::min(w.left, w.top) < 0) continue;
    const Box box{w.left, w.top, w.left + w.width, w.top + w.height};
    if (!valid(points_of(box))) continue;
    Finding finding(FindingType::ALL_NUMBERS, w.text, number, std::string(SOURCE));
    // Only a word taken for its place in a column gets this context; a word with a readable number
    // goes without it.
    if (!has_spans) finding.association_context = std::string(COLUMN_UNCERTAIN);
    finding.all_numbers_covered = true;
    out.push_back(OcrFinding{std::move(finding), box, {}, {box}, {}, {}, false});
  }
  return out;
}

// ---------------------------------------------------------------- glyph rows

namespace {

// Glyph boxes are (left, top, right, bottom) in device space.
double glyph_height(const TokenBox& g) { return g[3] - g[1]; }

// The glyphs of one span, when every one is present and has area and no two
// neighbours stand more than three heights apart.
std::optional<std::vector<TokenBox>> span_glyphs(const Run& run, const Span& span) {
  // Glyphs are indexed by the same offsets as the text. A span that runs past the glyph list is
  // judged on the glyphs it has, and one that starts past it gives nothing, so a returned list is
  // never empty.
  const std::size_t end = std::min(span.second, run.glyphs.size());
  if (span.first >= end) return std::nullopt;
  std::vector<TokenBox> glyphs;
  for (std::size_t k = span.first; k < end; ++k) {
    const std::optional<TokenBox>& g = run.glyphs[k];
    if (!g || (*g)[2] <= (*g)[0] || (*g)[3] <= (*g)[1]) return std::nullopt;
    if (!glyphs.empty()) {
      const TokenBox& a = glyphs.back();
      // Only a gap to the right counts; overlapping glyphs give a negative distance and pass. For
      // heights 10 and 12 the limit is 36.
      if ((*g)[0] - a[2] > 3 * std::max(glyph_height(a), glyph_height(*g))) return std::nullopt;
    }
    glyphs.push_back(*g);
  }
  return glyphs;
}

}  // namespace

std::vector<Finding> native_findings(const std::vector<VisualRow>& rows, double height, int number,
                                     const DetectionOptions& options, double width) {
  DetectionOptions typing = options;
  // Money is switched off on a copy, so the classifier works with the caller's other switches as
  // they were passed in.
  typing.money_amount = false;
  std::vector<Finding> out;
  for (const VisualRow& row : rows) {
    for (const Run& run : row) {
      for (const Span& span : spans(run.text)) {
        const std::optional<std::vector<TokenBox>> glyphs = span_glyphs(run, span);
        if (!glyphs) continue;
        const TokenBox e = entity_spans::envelope(*glyphs);
        const BBox box{e[0], e[1], e[2], e[3]};
        // Negative coordinates already fail valid, so only the right and bottom edges are left to
        // compare with the page.
        if (!valid(box) || box.x1 > width || box.y1 > height) continue;
        if (page_extent(box, width, height, 0)) continue;
        const std::u32string_view value =
            std::u32string_view(run.text).substr(span.first, span.second - span.first);
        const FindingType kind =
            classify_token_shape(value, typing).value_or(FindingType::ALL_NUMBERS);
        // The source stays SOURCE even when the classifier names a kind, so reconcile still lets a
        // typed finding take this one over.
        Finding finding(kind, text::to_utf8(value), number, std::string(SOURCE));
        finding.bbox = box;
        finding.all_numbers_covered = true;
        out.push_back(std::move(finding));
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- raster edges

bool page_extent(const BBox& box, double width, double height, double pixel) {
  // Both opposite edges must be reached. With a width of 595 and a pixel of 0.5, a box from 0.3 to
  // 594.8 counts as page-wide, while one that touches only the left edge does not.
  return (box.x0 <= pixel && width - box.x1 <= pixel) ||
         (box.y0 <= pixel && height - box.y1 <= pixel);
}

namespace {

// The part clipped to the page, or nothing when the renderer's edge pixel
// cannot explain where it lies.
std::optional<BBox> clip_to_page(const BBox& part, const PageSize& page, double pixel) {
  // A part that starts left of or above the page is refused here, so what is clipped below is
  // overhang at the right or bottom.
  if (!valid(part)) return std::nullopt;
  const BBox clipped{std::max(0.0, part.x0), std::max(0.0, part.y0), std::min(page.width, part.x1),
                     std::min(page.height, part.y1)};
  // A part wholly beyond the page has its far edge pulled back to or before its near edge, and
  // fails here.
  if (!valid(clipped)) return std::nullopt;
  const double moved = std::max({std::abs(part.x0 - clipped.x0), std::abs(part.y0 - clipped.y0),
                                 std::abs(part.x1 - clipped.x1), std::abs(part.y1 - clipped.y1)});
  // The small allowance absorbs rounding in the unit conversion. At 150 dpi a pixel is 0.48
  // points: on a page 595 wide, an x1 of 595.4 is cut to 595, while one of 596 drops the part.
  if (moved > pixel + 1e-06) return std::nullopt;
  if (page_extent(clipped, page.width, page.height, pixel)) return std::nullopt;
  return clipped;
}

}  // namespace

std::vector<Finding> raster_page_bounds(const std::vector<Finding>& findings,
                                        const std::map<int, PageSize>& page_sizes, double dpi) {
  std::vector<Finding> out;
  for (const Finding& f : findings) {
    const auto page = page_sizes.find(f.page_number);
    if (!is_all_numbers(f) || page == page_sizes.end()) {
      out.push_back(f);
      continue;
    }
    const double pixel = 72.0 / dpi;
    std::vector<BBox> accepted;
    bool rejected = false;
    for (const BBox& part : parts(f)) {
      const std::optional<BBox> clipped = clip_to_page(part, page->second, pixel);
      if (!clipped) {
        // One refused part drops the whole finding; it is not kept with the parts that remain.
        rejected = true;
        break;
      }
      accepted.push_back(*clipped);
    }
    if (rejected || accepted.empty()) continue;
    // The box is rebuilt from the clipped parts, so it encloses exactly what was accepted.
    BBox bbox = accepted.front();
    for (const BBox& b : accepted) bbox = envelope(bbox, b);
    Finding copy = f;
    copy.bbox = bbox;
    // A finding that had only a box keeps an empty part list. The accepted parts are moved out
    // here, after the box was computed from them.
    copy.bbox_parts = f.bbox_parts.empty() ? std::vector<BBox>{} : std::move(accepted);
    out.push_back(std::move(copy));
  }
  return out;
}

namespace {

// Pixels at `dpi` to points: times 72, then divided by dpi.
BBox to_points(const Box& b, double dpi) {
  return {b.x0 * 72 / dpi, b.y0 * 72 / dpi, b.x1 * 72 / dpi, b.y1 * 72 / dpi};
}

// Points to pixels at `dpi`: times dpi, then divided by 72.
Box to_pixels(const BBox& b, double dpi) {
  return {b.x0 * dpi / 72, b.y0 * dpi / 72, b.x1 * dpi / 72, b.y1 * dpi / 72};
}

}  // namespace

std::vector<OcrFinding> raster_ocr_bounds(const std::vector<OcrFinding>& discoveries,
                                          int page_number, PageSize page_size, double dpi) {
  const std::map<int, PageSize> sizes = {{page_number, page_size}};
  std::vector<OcrFinding> out;
  for (const OcrFinding& d : discoveries) {
    if (!is_all_numbers(d.finding)) {
      out.push_back(d);
      continue;
    }
    Finding proxy = d.finding;
    proxy.bbox = to_points(d.box, dpi);
    proxy.bbox_parts.clear();
    for (const Box& b : d.box_parts) proxy.bbox_parts.push_back(to_points(b, dpi));
    // One proxy goes in, so the result holds one finding or none. Its bbox is set in either case:
    // rebuilt by the clipping, or passed through from the proxy when the finding belongs to
    // another page.
    const std::vector<Finding> bounded = raster_page_bounds({proxy}, sizes, dpi);
    if (bounded.empty()) continue;
    OcrFinding copy = d;
    copy.box = to_pixels(bounded.front().bbox.value(), dpi);
    copy.box_parts.clear();
    for (const BBox& b : bounded.front().bbox_parts) copy.box_parts.push_back(to_pixels(b, dpi));
    copy.content_box_parts = copy.box_parts.empty() ? std::vector<Box>{copy.box} : copy.box_parts;
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace quorvel::all_numbers
