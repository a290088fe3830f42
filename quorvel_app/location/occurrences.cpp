#include "location/occurrences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

using pdf::TextChar;

std::u32string without_space(std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (!text::is_space(c)) out.push_back(c);
  }
  return out;
}

std::u32string replace_spaces(std::u32string_view s, std::u32string_view with) {
  std::u32string out;
  out.reserve(s.size() + s.size() / 4);
  for (char32_t c : s) {
    if (c == U' ') {
      out += with;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// One engine search: a box per match over the match's characters that have
// a value and are not white space, the words glued to it included; a match
// without such a character gives none.
std::vector<BBox> search_boxes(const pdf::TextPage& text_page, std::u32string_view needle) {
  std::vector<BBox> boxes;
  for (const pdf::TextPage::Match& found : text_page.find_all(needle)) {
    const pdf::TextPage::Match m = text_page.with_glued_words(found);
    std::optional<BBox> box;
    for (int i = m.start; i < m.start + m.count; ++i) {
      const TextChar& c = text_page.at(i);
      if (c.unicode == 0 || text::is_space(c.unicode)) continue;
      if (!box) {
        box = c.box;
      } else {
        box = envelope(*box, c.box);
      }
    }
    if (box) boxes.push_back(*box);
  }
  return boxes;
}

// The rows of each engine match of `needle`, in engine order: the match's
// characters that have a value and are not white space, a new row for each
// character that shares no height with the row before it (as the page's
// frame reads them), each row's envelope in device space. A match without
// such a character gives none.
std::vector<std::vector<BBox>> search_rows(const pdf::TextPage& text_page,
                                           std::u32string_view needle) {
  std::vector<std::vector<BBox>> out;
  const pdf::ReadingFrame& frame = text_page.frame();
  for (const pdf::TextPage::Match& found : text_page.find_all(needle)) {
    const pdf::TextPage::Match m = text_page.with_glued_words(found);
    std::vector<BBox> rows;
    for (int i = m.start; i < m.start + m.count; ++i) {
      const TextChar& c = text_page.at(i);
      if (c.unicode == 0 || text::is_space(c.unicode)) continue;
      const BBox box = text_page.frame_box(i);
      if (rows.empty() || box.y0 >= rows.back().y1 || box.y1 <= rows.back().y0) {
        rows.push_back(box);
      } else {
        rows.back() = envelope(rows.back(), box);
      }
    }
    if (rows.empty()) continue;
    for (BBox& row : rows) row = frame.to_device(row);
    out.push_back(std::move(rows));
  }
  return out;
}

// `f` at one place: its box the envelope of `rows`, its parts the rows when
// there are two or more, so that a value broken across lines is painted on
// the lines that hold it and nowhere between.
Finding placed(const Finding& f, const std::vector<BBox>& rows) {
  Finding copy = f;
  BBox env = rows.front();
  for (const BBox& r : rows) env = envelope(env, r);
  copy.bbox = env;
  if (rows.size() >= 2) {
    copy.bbox_parts = rows;
  } else {
    copy.bbox_parts.clear();
  }
  return copy;
}

LineBox line_box(const BBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

// The span binding, with the outcome of each discovery marked as bound or not.
struct BindOutcome {
  Finding finding;
  bool bound = false;
};

// Two rows of one value where running text wraps: only white space between
// them in the page text, a line break among it, and the second row on the
// line just below the first, as high as it, starting no further right than
// the first row starts (a paragraph ends one line at its right margin and
// goes on at its left margin, so the rows need not stand under one another;
// a row that goes on further right is another column). Judged in the page's
// frame.
bool wraps_to_next_line(const BBox& row, const BBox& next, std::u32string_view between) {
  if (between.find(U'\n') == std::u32string_view::npos &&
      between.find(U'\r') == std::u32string_view::npos) {
    return false;
  }
  if (!std::all_of(between.begin(), between.end(), [](char32_t c) { return text::is_space(c); })) {
    return false;
  }
  const double h = row.height();
  const double g = next.height();
  if (!(h > 0 && g > 0)) return false;
  if (std::max(h, g) > 1.5 * std::min(h, g)) return false;
  if (next.x0 > row.x0 + h) return false;
  const double gap = next.y0 - row.y1;
  return gap >= -0.25 * h && gap <= 1.25 * h;
}

// Whether `second` (the row below `first`, both in the frame) starts under
// a word of the first row's line that stands before `start` and right of the
// line's first character by more than a row height, and follows the row
// from that word on as an adjacent field line.
bool cell_wrap(std::span<const TextChar> chars, const pdf::ReadingFrame& frame,
               std::u32string_view text, const std::vector<int>& index_of_offset,
               std::ptrdiff_t start, const BBox& first, const BBox& second) {
  const double h = first.y1 - first.y0;
  if (!(h > 0)) return false;
  std::ptrdiff_t line_start = 0;
  for (std::ptrdiff_t off = start - 1; off >= 0; --off) {
    if (text[static_cast<std::size_t>(off)] == U'\n') {
      line_start = off + 1;
      break;
    }
  }
  std::optional<double> least_left;
  std::optional<double> cell_left;
  for (std::ptrdiff_t off = line_start; off < start; ++off) {
    const int index = index_of_offset[static_cast<std::size_t>(off)];
    if (index < 0) continue;
    const BBox r = frame.to_frame(chars[static_cast<std::size_t>(index)].box);
    if (!well_formed(r) || !(r.y0 < first.y1 && r.y1 > first.y0)) continue;
    least_left = least_left ? std::min(*least_left, r.x0) : r.x0;
    const bool word_start = off == line_start || text::is_space(text[static_cast<std::size_t>(off - 1)]);
    if (word_start && std::fabs(r.x0 - second.x0) <= h) cell_left = r.x0;
  }
  if (!least_left || !cell_left || !(*cell_left > *least_left + h)) return false;
  BBox cell_row = first;
  cell_row.x0 = std::min(first.x0, *cell_left);
  return adjacent_field_line(line_box(cell_row), line_box(second));
}

// The rows of one discovery, in device space. Rows are formed, and judged as
// following one another, on the characters' boxes in the page's frame, so a
// value on a turned page binds as it would upright.
std::optional<std::vector<BBox>> bind_rows(std::span<const TextChar> chars,
                                           const pdf::ReadingFrame& frame, std::u32string_view text,
                                           const std::vector<int>& index_of_offset,
                                           const SpanDiscovery& d) {
  auto frame_box = [&](int index) {
    return frame.to_frame(chars[static_cast<std::size_t>(index)].box);
  };
  const Finding& f = d.finding;
  const auto length = static_cast<std::ptrdiff_t>(text.size());
  if (!(0 <= d.start && d.start < d.end && d.end <= length)) return std::nullopt;
  const std::u32string_view span =
      text.substr(static_cast<std::size_t>(d.start), static_cast<std::size_t>(d.end - d.start));
  if (without_space(span) != without_space(text::to_u32(f.text))) return std::nullopt;

  std::vector<BBox> rows;
  // Per row, the offsets of its first and its last character.
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> row_offsets;
  for (std::ptrdiff_t off = d.start; off < d.end; ++off) {
    const int index = index_of_offset[static_cast<std::size_t>(off)];
    if (index < 0) continue;  // white space
    const BBox r = frame_box(index);
    if (!well_formed(r)) continue;
    const BBox& box = r;
    if (rows.empty() || box.y0 >= rows.back().y1 || box.y1 <= rows.back().y0) {
      rows.push_back(box);
      row_offsets.emplace_back(off, off);
    } else {
      rows.back() = envelope(rows.back(), box);
      row_offsets.back().second = off;
    }
  }
  if (rows.empty()) return std::nullopt;

  // An address that starts after a label and wraps under the start of the
  // label's line is judged as a continuation of the whole line; so is a
  // name that wraps in its table cell under the cell's first word, when that
  // word is not the line's first (a cell right of another cell).
  bool address_wrap = false;
  if (f.type == FindingType::NAME && rows.size() == 2) {
    address_wrap = cell_wrap(chars, frame, text, index_of_offset, d.start, rows[0], rows[1]);
  }
  if (f.type == FindingType::ADDRESS && rows.size() == 2) {
    const BBox& first = rows[0];
    std::ptrdiff_t line_start = 0;
    for (std::ptrdiff_t off = d.start - 1; off >= 0; --off) {
      if (text[static_cast<std::size_t>(off)] == U'\n') {
        line_start = off + 1;
        break;
      }
    }
    std::optional<double> least_left;
    for (std::ptrdiff_t off = line_start; off < d.start; ++off) {
      const int index = index_of_offset[static_cast<std::size_t>(off)];
      if (index < 0) continue;
      const BBox r = frame_box(index);
      if (!well_formed(r)) continue;
      if (r.y0 < first.y1 && r.y1 > first.y0) {
        least_left = least_left ? std::min(*least_left, r.x0) : r.x0;
      }
    }
    if (least_left) {
      BBox paragraph_row = first;
      paragraph_row.x0 = std::min(first.x0, *least_left);
      address_wrap = adjacent_field_line(line_box(paragraph_row), line_box(rows[1]));
    }
  }
  // A person's name that running text wraps: its line goes on after the
  // name's second row, so the row is no lone word of a cell.
  bool prose_name = false;
  if (f.type == FindingType::NAME && rows.size() == 2) {
    for (auto off = static_cast<std::size_t>(d.end); off < text.size(); ++off) {
      if (text::is_line_break(text[off])) break;
      if (!text::is_space(text[off])) {
        prose_name = true;
        break;
      }
    }
  }
  if (!address_wrap) {
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
      if (adjacent_field_line(line_box(rows[k]), line_box(rows[k + 1]))) continue;
      // Person and company names are read word by word, so a wrap of theirs
      // is judged by the cell rule above alone, or as running text wraps.
      if ((f.type == FindingType::NAME && !prose_name) || f.type == FindingType::COMPANY_NAME) {
        return std::nullopt;
      }
      const std::u32string_view between = text.substr(
          static_cast<std::size_t>(row_offsets[k].second + 1),
          static_cast<std::size_t>(row_offsets[k + 1].first - row_offsets[k].second - 1));
      if (!wraps_to_next_line(rows[k], rows[k + 1], between)) return std::nullopt;
    }
  }
  // The words glued to the value's ends (a label drawn against it, a number
  // joined to it by a slash or a hyphen) are painted with it: a reader of
  // the page sees one word.
  const auto index_at = [&](std::ptrdiff_t off) {
    return index_of_offset[static_cast<std::size_t>(off)];
  };
  const auto blank = [&](std::ptrdiff_t i) {
    const TextChar& c = chars[static_cast<std::size_t>(i)];
    return c.generated || c.unicode == 0 || text::is_space(c.unicode);
  };
  const auto n = static_cast<std::ptrdiff_t>(chars.size());
  std::ptrdiff_t first = row_offsets.front().first;
  std::ptrdiff_t last = row_offsets.back().second;
  const auto joined = [&](std::ptrdiff_t i, int step) {
    return chars[static_cast<std::size_t>(i)].glued || pdf::joins_figures(chars, i, step);
  };
  for (std::ptrdiff_t i = index_at(first) - 1; i >= 0 && joined(i, -1);) {
    if (blank(i)) --i;
    for (; i >= 0 && !blank(i); --i) {
      const BBox r = frame_box(static_cast<int>(i));
      if (well_formed(r)) rows.front() = envelope(rows.front(), r);
    }
  }
  for (std::ptrdiff_t i = index_at(last) + 1; i < n && joined(i, 1);) {
    if (blank(i)) ++i;
    for (; i < n && !blank(i); ++i) {
      const BBox r = frame_box(static_cast<int>(i));
      if (well_formed(r)) rows.back() = envelope(rows.back(), r);
    }
  }
  // An IBAN's last figure with letters straight after it, no blank between
  // (the next cell's word drawn against a Greek IBAN that fills its cell):
  // one word to a reader, painted whole.
  if (f.type == FindingType::IBAN) {
    for (std::ptrdiff_t i = index_at(last) + 1;
         i < n && !blank(i) && text::is_alpha(chars[static_cast<std::size_t>(i)].unicode); ++i) {
      const BBox r = frame_box(static_cast<int>(i));
      if (well_formed(r)) rows.back() = envelope(rows.back(), r);
    }
  }
  for (BBox& row : rows) {
    row = frame.to_device(row);
  }
  return rows;
}

std::vector<BindOutcome> bind_spans(std::span<const TextChar> chars, const pdf::ReadingFrame& frame,
                                    std::u32string_view text,
                                    const std::vector<SpanDiscovery>& discoveries) {
  std::vector<BindOutcome> out;
  out.reserve(discoveries.size());
  auto unchanged = [&] {
    for (const SpanDiscovery& d : discoveries) out.push_back({d.finding, false});
    return out;
  };

  // The two streams with white space (and characters without a value) left
  // out must agree character for character.
  std::vector<int> native;
  native.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i].unicode;
    if (c != 0 && !text::is_space(c)) native.push_back(static_cast<int>(i));
  }
  std::vector<int> index_of_offset(text.size(), -1);
  std::size_t k = 0;
  for (std::size_t off = 0; off < text.size(); ++off) {
    const char32_t c = text[off];
    if (text::is_space(c)) continue;
    if (k >= native.size() || chars[static_cast<std::size_t>(native[k])].unicode != c) {
      return unchanged();
    }
    index_of_offset[off] = native[k];
    ++k;
  }
  if (k != native.size()) return unchanged();

  for (const SpanDiscovery& d : discoveries) {
    std::optional<std::vector<BBox>> rows = bind_rows(chars, frame, text, index_of_offset, d);
    if (!rows) {
      out.push_back({d.finding, false});
      continue;
    }
    Finding bound = d.finding;
    BBox env = rows->front();
    for (const BBox& r : *rows) env = envelope(env, r);
    bound.bbox = env;
    if (rows->size() >= 2) {
      bound.bbox_parts = std::move(*rows);
    } else {
      bound.bbox_parts.clear();
    }
    out.push_back({std::move(bound), true});
  }
  return out;
}

// Python's re.escape for one literal part: every ASCII character other than
// a letter, a digit or the underscore is escaped.
std::u32string escape_literal(std::u32string_view part) {
  std::u32string out;
  out.reserve(part.size() * 2);
  for (char32_t c : part) {
    const bool ascii_word = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                            (c >= U'0' && c <= U'9') || c == U'_';
    if (c < 0x80 && !ascii_word) out.push_back(U'\\');
    out.push_back(c);
  }
  return out;
}

// The clip boxes of one character prove it off the page: their intersection
// with the page rectangle has no area. A clip box that holds no point (an
// empty path) does not narrow the intersection.
bool clipped_off_page(const std::vector<BBox>& clips, double width, double height) {
  double left = 0;
  double top = 0;
  double right = width;
  double bottom = height;
  for (const BBox& r : clips) {
    const bool finite =
        std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
    if (!finite || r.x0 > r.x1 || r.y0 > r.y1) continue;
    left = std::max(left, r.x0);
    top = std::max(top, r.y0);
    right = std::min(right, r.x1);
    bottom = std::min(bottom, r.y1);
  }
  const bool visible =
      std::min(width, right) > std::max(0.0, left) && std::min(height, bottom) > std::max(0.0, top);
  return !visible;
}

// ------------------------------------------------------------ analysis location

constexpr double kEnvelopeTolerance = 0.001;

int source_priority(std::string_view source) {
  static constexpr std::pair<std::string_view, int> kTable[] = {
      {finding_source::financial_label_failed_iban, 5},
      {finding_source::tax_label_failed_afm, 5},
      {finding_source::regex, 4},
      {finding_source::name, 4},
      {finding_source::name_heuristic, 3},
      {finding_source::name_coverage, 2},
      {finding_source::ner, 1},
      {finding_source::en_ner, 1},
  };
  for (const auto& [name, priority] : kTable) {
    if (name == source) return priority;
  }
  return 0;
}

bool has_source_span(const Finding& f) { return f.money && f.money->source_span.has_value(); }

// The identity of one occurrence: its occurrence key, and for an occurrence
// without a box the record it is, so that such occurrences never meet.
struct OccurrenceIdentity {
  OccurrenceKey key;
  const Finding* record = nullptr;  // null when the occurrence has a box
  bool operator==(const OccurrenceIdentity&) const = default;
};

struct OccurrenceIdentityHash {
  std::size_t operator()(const OccurrenceIdentity& id) const {
    std::size_t seed = std::hash<OccurrenceKey>{}(id.key);
    detector_hash::combine(seed, std::hash<const Finding*>{}(id.record));
    return seed;
  }
};

// The pages whose text layers were read last. Findings of an analysis come
// mostly page by page, so a few pages are enough to read each text layer
// about once; the least recently used page is dropped first.
class PageCache {
 public:
  explicit PageCache(const pdf::Document& doc) : doc_(doc) {}

  const pdf::TextPage& text(int index) {
    Entry& e = entry(index);
    if (!e.text) e.text = e.page.text_page();
    return *e.text;
  }

 private:
  static constexpr std::size_t kPages = 4;
  struct Entry {
    int index = -1;
    pdf::Page page;
    std::optional<pdf::TextPage> text;
  };

  Entry& entry(int index) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [index](const Entry& e) { return e.index == index; });
    if (it != entries_.end()) {
      std::rotate(entries_.begin(), it, it + 1);
      return entries_.front();
    }
    Entry fresh{index, doc_.load_page(index), std::nullopt};
    if (entries_.size() == kPages) entries_.pop_back();
    entries_.insert(entries_.begin(), std::move(fresh));
    return entries_.front();
  }

  const pdf::Document& doc_;
  std::vector<Entry> entries_;  // most recently used first
};

std::size_t word_count(std::string_view utf8) { return text::split(text::to_u32(utf8)).size(); }

// The rows of the text with its spaces written as the engine's line break
// (CR LF), then as LF alone; nothing for a text without a space.
std::vector<std::vector<BBox>> line_break_rows(const pdf::TextPage& text_page,
                                               std::string_view text) {
  const std::u32string value = text::to_u32(text);
  std::vector<std::vector<BBox>> out;
  for (std::u32string_view with : {std::u32string_view(U"\r\n"), std::u32string_view(U"\n")}) {
    const std::u32string candidate = replace_spaces(value, with);
    if (candidate == value) break;
    for (std::vector<BBox>& rows : search_rows(text_page, candidate)) out.push_back(std::move(rows));
  }
  return out;
}


// The occurrences of `candidates` that stand where none of `kept` stands: no
// rectangle of theirs overlaps a rectangle of a kept occurrence.
std::vector<Finding> elsewhere(std::vector<Finding> candidates, const std::vector<Finding>& kept) {
  std::vector<BBox> taken;
  for (const Finding& k : kept) {
    for (const BBox& r : k.rectangles()) taken.push_back(r);
  }
  std::vector<Finding> out;
  for (Finding& c : candidates) {
    const std::vector<BBox> own = c.rectangles();
    const bool covered = std::any_of(own.begin(), own.end(), [&](const BBox& r) {
      return std::any_of(taken.begin(), taken.end(), [&](const BBox& t) { return overlaps(r, t); });
    });
    if (!covered) out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- native and OCR boxes

namespace {

// The value as printed, then with its blanks read as line breaks (CRLF,
// then LF), each once.
std::vector<std::u32string> search_candidates(const std::u32string& value) {
  std::vector<std::u32string> candidates{value};
  for (std::u32string_view with : {std::u32string_view(U"\r\n"), std::u32string_view(U"\n")}) {
    std::u32string candidate = replace_spaces(value, with);
    if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) {
      candidates.push_back(std::move(candidate));
    }
  }
  return candidates;
}

}  // namespace

std::vector<BBox> native_boxes(const pdf::Page& page, std::string_view text) {
  if (text.empty()) return {};
  return native_boxes(page.text_page(), text);
}

std::vector<BBox> native_boxes(const pdf::TextPage& text_page, std::string_view text) {
  const std::u32string value = text::to_u32(text);
  if (value.empty()) return {};
  const std::vector<std::u32string> candidates = search_candidates(value);
  for (const std::u32string& candidate : candidates) {
    std::vector<BBox> boxes = search_boxes(text_page, candidate);
    if (!boxes.empty()) return boxes;
  }
  return {};
}

std::vector<std::vector<BBox>> native_rows(const pdf::Page& page, std::string_view text) {
  if (text.empty()) return {};
  return native_rows(page.text_page(), text);
}

std::vector<std::vector<BBox>> native_rows(const pdf::TextPage& text_page, std::string_view text) {
  const std::u32string value = text::to_u32(text);
  if (value.empty()) return {};
  const std::vector<std::u32string> candidates = search_candidates(value);
  for (const std::u32string& candidate : candidates) {
    std::vector<std::vector<BBox>> rows = search_rows(text_page, candidate);
    if (!rows.empty()) return rows;
  }
  return {};
}

Finding from_ocr(const OcrFinding& of, double dpi, bool ocr_only) {
  auto convert = [dpi](const Box& b) {
    return BBox{(b.x0 * 72.0) / dpi, (b.y0 * 72.0) / dpi, (b.x1 * 72.0) / dpi, (b.y1 * 72.0) / dpi};
  };
  Finding out = of.finding;
  out.ocr_only = ocr_only;
  out.bbox = convert(of.box);
  out.bbox_parts.clear();
  out.bbox_parts.reserve(of.box_parts.size());
  for (const Box& b : of.box_parts) out.bbox_parts.push_back(convert(b));
  return out;
}

// ---------------------------------------------------------------- clipped text

std::optional<Finding> classify_non_rendering_native(const pdf::Page& page,
                                                     const Finding& finding) {
  const double height = page.height();
  const double width = page.width();
  const pdf::TextPage text_page = page.text_page();
  return classify_non_rendering_native(text_page.chars(), width, height, finding);
}

std::optional<Finding> classify_non_rendering_native(std::span<const TextChar> chars, double width,
                                                     double height, const Finding& finding) {
  const std::u32string needle = without_space(text::to_u32(finding.text));
  if (needle.empty()) return std::nullopt;
  std::u32string compact;
  std::vector<std::size_t> indexes;
  compact.reserve(chars.size());
  indexes.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i].unicode;
    if (c == 0 || text::is_space(c)) continue;
    compact.push_back(c);
    indexes.push_back(i);
  }

  std::vector<std::size_t> starts;
  for (std::size_t p = compact.find(needle); p != std::u32string::npos;
       p = compact.find(needle, p + 1)) {
    starts.push_back(p);
  }
  if (starts.empty()) return std::nullopt;
  if (!finding.bbox && starts.size() != 1) return std::nullopt;

  const std::size_t n = needle.size();
  std::vector<std::size_t> matched;
  for (std::size_t s : starts) {
    if (finding.bbox) {
      std::optional<BBox> envelope;
      for (std::size_t k = s; k < s + n; ++k) {
        const BBox& r = chars[indexes[k]].box;
        if (!well_formed(r)) continue;
        envelope = envelope ? quorvel::envelope(*envelope, r) : r;
      }
      if (!envelope) continue;
      const BBox& b = *finding.bbox;
      if (std::fabs(envelope->x0 - b.x0) > kEnvelopeTolerance ||
          std::fabs(envelope->y0 - b.y0) > kEnvelopeTolerance ||
          std::fabs(envelope->x1 - b.x1) > kEnvelopeTolerance ||
          std::fabs(envelope->y1 - b.y1) > kEnvelopeTolerance) {
        continue;
      }
    }
    for (std::size_t k = s; k < s + n; ++k) matched.push_back(indexes[k]);
  }
  if (matched.empty()) return std::nullopt;

  // Every character must come from a text object drawn at page level, under
  // clips that leave it no area on the page. Characters of one text object
  // share one clip state, so each distinct state is tested once.
  std::vector<const std::vector<BBox>*> tested;
  for (std::size_t i : matched) {
    const TextChar& c = chars[i];
    if (c.generated || c.text_object < 0 || c.form_depth != 0) return std::nullopt;
    if (!c.clips || c.clips->empty()) return std::nullopt;
    const std::vector<BBox>* clips = c.clips.get();
    if (std::find(tested.begin(), tested.end(), clips) != tested.end()) continue;
    if (!clipped_off_page(*clips, width, height)) return std::nullopt;
    tested.push_back(clips);
  }
  Finding out = finding;
  out.visibility = Visibility::NON_RENDERING;
  return out;
}

// ---------------------------------------------------------------- span binding

std::vector<Finding> bind_native_spans(const pdf::Page& page, std::u32string_view text,
                                       const std::vector<SpanDiscovery>& discoveries) {
  if (discoveries.empty()) return {};
  const pdf::TextPage text_page = page.text_page();
  return bind_native_spans(text_page.chars(), text, discoveries, text_page.frame());
}

std::vector<Finding> bind_native_spans(std::span<const TextChar> chars, std::u32string_view text,
                                       const std::vector<SpanDiscovery>& discoveries,
                                       const pdf::ReadingFrame& frame) {
  std::vector<Finding> out;
  out.reserve(discoveries.size());
  if (discoveries.empty()) return out;
  for (BindOutcome& o : bind_spans(chars, frame, text, discoveries)) {
    out.push_back(std::move(o.finding));
  }
  return out;
}

// ---------------------------------------------------------------- white space between parts

namespace {

bool greek_iban(FindingType type, std::string_view text) {
  static const Regex greek(R"(GR[0-9]{25})", kIgnoreCase);
  return type == FindingType::IBAN && greek.fullmatch(without_space(text::to_u32(text)));
}

}  // namespace

bool parts_may_run_together(FindingType type) {
  switch (type) {
    case FindingType::ADT:
    case FindingType::AFM:
    case FindingType::AMKA:
    case FindingType::IBAN:
    case FindingType::PASSPORT:
    case FindingType::REGISTRY_NUMBER:
    case FindingType::CARD_NUMBER: return true;
    default: return false;
  }
}

std::u32string whitespace_occurrence_pattern(FindingType type, std::string_view text) {
  const std::vector<std::u32string> parts = text::split(text::to_u32(text));
  if (parts.empty()) return {};
  const std::u32string_view separator = parts_may_run_together(type) ? U"\\s*" : U"\\s+";
  std::u32string pattern = U"(?<!\\w)";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) pattern += separator;
    pattern += escape_literal(parts[i]);
  }
  // A Greek IBAN holds only digits after "GR": a letter straight after its
  // last figure is the next cell's text drawn against it, not more of it.
  pattern += greek_iban(type, text) ? U"(?![\\p{N}_])" : U"(?!\\w)";
  return pattern;
}

std::vector<Finding> native_whitespace_occurrences(const pdf::Page& page, const Finding& finding) {
  const pdf::TextPage text_page = page.text_page();
  return native_whitespace_occurrences(text_page.chars(), finding, text_page.frame());
}

std::vector<Finding> native_whitespace_occurrences(std::span<const TextChar> chars,
                                                   const Finding& finding,
                                                   const pdf::ReadingFrame& frame) {
  std::u32string engine_text;
  engine_text.reserve(chars.size());
  for (const TextChar& c : chars) {
    if (c.unicode != 0) engine_text.push_back(c.unicode);
  }
  const std::u32string pattern = whitespace_occurrence_pattern(finding.type, finding.text);
  if (pattern.empty()) return {};
  const Regex regex(pattern, kIgnoreCase);
  std::vector<SpanDiscovery> spans;
  for (const Match& m : regex.finditer(engine_text)) {
    spans.push_back({finding, m.start(), m.end()});
  }
  std::vector<Finding> out;
  if (spans.empty()) return out;
  for (BindOutcome& o : bind_spans(chars, frame, engine_text, spans)) {
    if (o.bound) out.push_back(std::move(o.finding));
  }
  return out;
}

// ---------------------------------------------------------------- analysis location

bool located_on_text_layer(const Finding& f, const std::set<int>& native_pages) {
  return !(f.bbox || has_source_span(f) || f.geometry_only()) &&
         native_pages.count(f.page_number) != 0 && f.type != FindingType::STAMP;
}

std::vector<Finding> text_layer_occurrences(const pdf::TextPage& text_page, const Finding& f) {
  std::vector<Finding> located;
  for (const std::vector<BBox>& rows : native_rows(text_page, f.text)) {
    located.push_back(placed(f, rows));
  }
  // A Greek IBAN is also sought part for part: where the next cell's word is
  // drawn against it, that reading boxes the word with it.
  if (located.empty() || word_count(f.text) > 1 || greek_iban(f.type, f.text)) {
    std::vector<Finding> spread =
        native_whitespace_occurrences(text_page.chars(), f, text_page.frame());
    // The list chosen by the counts decides, but a place that only the
    // other list found is a printed occurrence too (a value on one line
    // and again broken over two, or in another letter case), and is
    // kept rather than left unpainted.
    if (located.empty() || spread.size() == located.size()) {
      std::vector<Finding> rest = elsewhere(std::move(located), spread);
      located = std::move(spread);
      located.insert(located.end(), std::make_move_iterator(rest.begin()),
                     std::make_move_iterator(rest.end()));
    } else {
      std::vector<Finding> rest = elsewhere(std::move(spread), located);
      located.insert(located.end(), std::make_move_iterator(rest.begin()),
                     std::make_move_iterator(rest.end()));
    }
    // The text-layer search stops at the first form of the text that it
    // finds, so where the text also stands on one line, a copy broken
    // across a line elsewhere (a value broken at every space) would be
    // left without a box. It is placed line by line as well.
    std::vector<Finding> broken;
    for (const std::vector<BBox>& rows : line_break_rows(text_page, f.text)) {
      broken.push_back(placed(f, rows));
    }
    std::vector<Finding> rest = elsewhere(std::move(broken), located);
    located.insert(located.end(), std::make_move_iterator(rest.begin()),
                   std::make_move_iterator(rest.end()));
  }
  if (f.type == FindingType::NAME && f.source != finding_source::name && located.size() >= 2) {
    located.clear();
  }
  return located;
}

std::vector<std::shared_ptr<const Finding>> locate_analysis(
    const std::filesystem::path& input_path,
    const std::vector<std::shared_ptr<const Finding>>& findings, const std::set<int>& native_pages,
    const std::map<int, std::vector<OcrFinding>>& ocr_by_page, double dpi) {
  const pdf::Document doc = pdf::Document::open(input_path);
  PageCache cache(doc);
  return locate_analysis(findings, native_pages, ocr_by_page, dpi, [&](std::size_t i) {
    const Finding& f = *findings[i];
    return text_layer_occurrences(cache.text(f.page_number), f);
  });
}

std::vector<std::shared_ptr<const Finding>> locate_analysis(
    const std::vector<std::shared_ptr<const Finding>>& findings, const std::set<int>& native_pages,
    const std::map<int, std::vector<OcrFinding>>& ocr_by_page, double dpi,
    const TextLayerOccurrences& on_text_layer) {
  std::vector<std::shared_ptr<const Finding>> result;
  std::unordered_map<OccurrenceIdentity, std::size_t, OccurrenceIdentityHash> positions;

  for (std::size_t i = 0; i < findings.size(); ++i) {
    const std::shared_ptr<const Finding>& fp = findings[i];
    const Finding& f = *fp;
    std::vector<std::shared_ptr<const Finding>> occurrences;
    if (f.bbox || has_source_span(f) || f.geometry_only()) {
      occurrences.push_back(fp);
    } else if (located_on_text_layer(f, native_pages)) {
      for (Finding& l : on_text_layer(i))
        occurrences.push_back(std::make_shared<const Finding>(std::move(l)));
    } else {
      const auto entry = ocr_by_page.find(f.page_number);
      if (entry != ocr_by_page.end()) {
        for (const OcrFinding& item : entry->second) {
          if (item.finding.type == f.type && item.finding.text == f.text) {
            occurrences.push_back(std::make_shared<const Finding>(from_ocr(item, dpi, f.ocr_only)));
          }
        }
      }
    }
    if (occurrences.empty()) occurrences.push_back(fp);

    for (std::shared_ptr<const Finding>& occurrence : occurrences) {
      OccurrenceIdentity id{occurrence_key(*occurrence),
                            occurrence->bbox ? nullptr : occurrence.get()};
      const auto [it, inserted] = positions.emplace(std::move(id), result.size());
      if (inserted) {
        result.push_back(std::move(occurrence));
      } else if (source_priority(occurrence->source) >
                 source_priority(result[it->second]->source)) {
        result[it->second] = std::move(occurrence);
      }
    }
  }
  return result;
}

std::vector<Finding> locate_analysis(const std::filesystem::path& input_path,
                                     const std::vector<Finding>& findings,
                                     const std::set<int>& native_pages,
                                     const std::map<int, std::vector<OcrFinding>>& ocr_by_page,
                                     double dpi) {
  std::vector<std::shared_ptr<const Finding>> records;
  records.reserve(findings.size());
  for (const Finding& f : findings) records.push_back(std::make_shared<const Finding>(f));
  std::vector<Finding> out;
  for (const auto& located : locate_analysis(input_path, records, native_pages, ocr_by_page, dpi)) {
    out.push_back(*located);
  }
  return out;
}

}  // namespace quorvel
