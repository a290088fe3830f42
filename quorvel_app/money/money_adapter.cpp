/*
 * Builds money pages from plain text, a PDF text layer or OCR words, has amounts resolved on them
 * and turns the resolutions into MONEY_AMOUNT findings. The work meets in findings(page), which
 * resolves the page as given and again as its physical_page model, then merges and sorts the two
 * lists. The entry points differ in the page they build and in how they hand out the boxes. Spans
 * and tokens are code point offsets into the page's text, so text and tokens have to be built in
 * step.
 */
#include "money/money_adapter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "base/text.h"
#include "money/written_money.h"

namespace quorvel::money {

namespace {

BBox to_bbox(const LineBox& b) { return BBox{b[0], b[1], b[2], b[3]}; }
LineBox to_box(const BBox& b) { return LineBox{b.x0, b.y0, b.x1, b.y1}; }

double height(const BBox& b) { return b.y1 - b.y0; }

BBox envelope_of(const std::vector<BBox>& boxes) {
  std::vector<LineBox> raw;
  for (const BBox& b : boxes) raw.push_back(to_box(b));
  return to_bbox(envelope(raw));
}

// The finding `inner` lies inside the finding `outer`: by boxes, row by row,
// when both have one; by text spans on plain-text pages otherwise.
bool covered(const Page& page, const Finding& inner, const Finding& outer) {
  if (inner.bbox && outer.bbox) {
    const std::vector<BBox> parts = outer.rectangles();
    for (const BBox& b : inner.rectangles()) {
      std::vector<BBox> row;
      for (const BBox& q : parts) {
        const double overlap = std::min(q.y1, b.y1) - std::max(q.y0, b.y0);
        // A part shares the row when the overlap exceeds half of the lower of the two heights. An
        // inner box from 10 to 20 and a part from 14 to 26 overlap by 6, more than 5, so the part
        // counts; a part from 16 to 28 overlaps by 4 and does not.
        if (overlap > 0.5 * std::min(height(q), height(b))) row.push_back(q);
      }
      if (row.empty()) return false;
      // The envelope spans the gaps between the outer finding's parts on this row, so an inner box
      // lying in such a gap is covered. The 0.01 margin absorbs rounding.
      const BBox e = envelope_of(row);
      if (!(e.x0 - 0.01 <= b.x0 && e.y0 - 0.01 <= b.y0 && b.x1 <= e.x1 + 0.01 &&
            b.y1 <= e.y1 + 0.01)) {
        return false;
      }
    }
    return true;
  }
  if (page.provenance != "text" || !inner.money || !outer.money) return false;
  const auto& a = inner.money->source_span;
  const auto& s = outer.money->source_span;
  // Equal spans cover each other, since both comparisons allow equality.
  return a && s && s->first <= a->first && a->second <= s->second;
}

bool worded(const Finding& f) {
  // Reads `money` without a test, so it may be called only for findings that have the extension,
  // as those built by findings do.
  return std::any_of(f.money->money_evidence.begin(), f.money->money_evidence.end(),
                     [](const Evidence& e) { return e.kind == "WRITTEN_AMOUNT"; });
}

// The reading-order key: boxed findings by the top, then left of their
// topmost part; then findings by span; then the others.
std::tuple<int, double, double> order(const Finding& f) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (f.bbox) {
    const std::vector<BBox> parts = f.rectangles();
    const BBox* first = &parts.front();
    for (const BBox& p : parts) {
      // The parts need not come sorted, so the topmost is searched for; y grows downwards, and on
      // equal tops the smaller x0 wins.
      if (p.y0 < first->y0 || (p.y0 == first->y0 && p.x0 < first->x0)) first = &p;
    }
    return {0, first->y0, first->x0};
  }
  if (f.money && f.money->source_span) {
    return {1, static_cast<double>(f.money->source_span->first),
            static_cast<double>(f.money->source_span->second)};
  }
  return {1, inf, inf};
}

// The code point of a text-layer character as the page text spells it.
char32_t spelled(char32_t c) {
  // Surrogates and values above 0x10FFFF are not valid characters of a text; one character
  // replaces one, so positions do not shift.
  return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? text::kReplacement : c;
}

quorvel::Box pixel_box(const BBox& b) { return quorvel::Box{b.x0, b.y0, b.x1, b.y1}; }

// Offsets are noted while the text grows. A line with the words "12" and "EUR" adds "12 EUR" and a
// line feed; on the first line the tokens are [0, 2) and [3, 6) and the line is [0, 6).
Page ocr_page_of(const std::vector<OcrWord>& words, int number,
                 std::vector<VisualCellEvidence> cells) {
  Page page;
  page.number = number;
  page.provenance = "ocr";
  page.visual_cells = std::move(cells);
  for (const std::vector<OcrWord>& group : group_words_by_line(words)) {
    Line line;
    line.start = static_cast<std::ptrdiff_t>(page.text.size());
    for (const OcrWord& w : group) {
      if (static_cast<std::ptrdiff_t>(page.text.size()) > line.start) page.text += U' ';
      const auto a = static_cast<std::ptrdiff_t>(page.text.size());
      page.text += text::to_u32(w.text);
      line.tokens.push_back(Token{a, static_cast<std::ptrdiff_t>(page.text.size()),
                                  LineBox{w.left, w.top, w.left + w.width, w.top + w.height},
                                  w.recovery});
    }
    // Taken before the line feed is added, so the line feed belongs to no line.
    line.end = static_cast<std::ptrdiff_t>(page.text.size());
    const OcrWord& first = group.front();
    line.block = {std::get<0>(first.line_key), std::get<1>(first.line_key)};
    page.lines.push_back(std::move(line));
    page.text += U'\n';
  }
  return page;
}

// The boxes are still in the pixels of the OCR words, as ocr_page_of copies them unscaled.
std::vector<OcrFinding> wrap(const std::vector<Finding>& money) {
  std::vector<OcrFinding> out;
  for (const Finding& f : money) {
    // An OCR finding needs a pixel box, so an amount without one is dropped here.
    if (!f.bbox) continue;
    OcrFinding o{f, pixel_box(*f.bbox), {}, {}, {}, {}, false};
    for (const BBox& b : f.bbox_parts) o.box_parts.push_back(pixel_box(b));
    // Falls back to the whole box, so this list is never empty even when `box_parts` is.
    o.content_box_parts = o.box_parts.empty() ? std::vector<quorvel::Box>{o.box} : o.box_parts;
    out.push_back(std::move(o));
  }
  return out;
}

}  // namespace

// Gives one finding per resolution, in the same order. A resolution without a start has no text
// and no span, and gets the review source; one with a start must have an end as well, as the end
// is read untested.
std::vector<Finding> findings(const Page& page, const std::vector<Resolution>& resolutions) {
  std::vector<Finding> out;
  out.reserve(resolutions.size());
  for (const Resolution& r : resolutions) {
    Finding f(FindingType::MONEY_AMOUNT,
              r.start ? text::to_utf8(span_text(page, *r.start, *r.end)) : std::string(),
              page.number, r.start ? "money_core" : "money_core_visual_review");
    if (!r.boxes.empty()) {
      f.bbox = to_bbox(envelope(r.boxes));
      // Parts are stored only from two boxes up; a single box is already the whole bbox.
      if (r.boxes.size() >= 2) {
        for (const LineBox& b : r.boxes) f.bbox_parts.push_back(to_bbox(b));
      }
    }
    // Plain text has no geometry, so a missing box means nothing there; on other pages it leaves
    // open whether the amount is shown.
    f.visibility =
        page.provenance != "text" && r.boxes.empty() ? Visibility::UNKNOWN : Visibility::VISIBLE;
    MoneyExtension money;
    money.money_evidence = r.evidence;
    if (r.start) {
      money.source_span =
          std::pair{static_cast<std::size_t>(*r.start), static_cast<std::size_t>(*r.end)};
    }
    // A confidence other than "HIGH" becomes REVIEW.
    money.evidence_confidence = r.confidence == "HIGH" ? Confidence::HIGH : Confidence::REVIEW;
    f.money = std::move(money);
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<Finding> findings(const Page& page) {
  const std::vector<Finding> numeric = findings(page, resolve(page, false));
  const Page model = physical_page(page);
  std::vector<Finding> written = findings(model, resolutions(model));

  if (page.provenance == "native") {
    // Marks the characters that belong to a token. On a native page a run with a boxless character
    // has no token, so the passes above have no geometry for it.
    std::vector<bool> in_token(page.text.size(), false);
    for (const Line& line : page.lines) {
      for (const Token& t : line.tokens) {
        for (std::ptrdiff_t i = t.start; i < t.end; ++i)
          in_token[static_cast<std::size_t>(i)] = true;
      }
    }
    for (const Resolution& r : resolutions(text_page(page.text, page.number))) {
      bool outside = false;
      for (std::ptrdiff_t i = *r.start; i < *r.end && !outside; ++i) {
        // Only an amount with a visible-text character outside the tokens is added. If "EUR" in
        // "12 EUR" has no token, the character at offset 3 is outside and the amount is kept; with
        // both words in tokens it is skipped.
        outside = !text::is_space(page.text[static_cast<std::size_t>(i)]) &&
                  !in_token[static_cast<std::size_t>(i)];
      }
      if (!outside) continue;
      // The resolution comes from a page made of the same text, so its offsets fit `page` too.
      Finding f = findings(page, {r}).front();
      f.visibility = Visibility::UNKNOWN;
      written.push_back(std::move(f));
    }
  }

  for (Finding& w : written) {
    for (const Finding& f : numeric) {
      if (!worded(f) || text::split(text::to_u32(f.text)) != text::split(text::to_u32(w.text))) {
        continue;
      }
      // Covering in both directions means the two stand in the same place.
      if (!covered(page, f, w) || !covered(page, w, f)) continue;
      std::vector<LineBox> parts;
      for (const BBox& b : w.rectangles()) parts.push_back(to_box(b));
      std::vector<BBox> cells;
      for (const LineBox& b : written_row_parts(parts)) cells.push_back(to_bbox(b));
      // The boxes are taken over only when they are exactly the row parts that written_row_parts
      // yields for `w`; otherwise `w` keeps its own.
      if (f.rectangles() != cells) continue;
      w.bbox = f.bbox;
      w.bbox_parts = f.bbox_parts;
      break;
    }
  }

  std::vector<Finding> result;
  for (const Finding& f : numeric) {
    // Comes after the boxes were taken over: a finding whose boxes `w` adopted is now covered by
    // it and drops out, so the amount is not listed twice.
    const bool inside = std::any_of(written.begin(), written.end(),
                                    [&](const Finding& w) { return covered(page, f, w); });
    if (!inside) result.push_back(f);
  }
  result.insert(result.end(), written.begin(), written.end());
  // The sort is stable, so on equal keys findings from the first pass stay ahead of the written
  // ones.
  std::stable_sort(result.begin(), result.end(),
                   [](const Finding& a, const Finding& b) { return order(a) < order(b); });
  return result;
}

std::vector<Finding> text_findings(std::u32string_view text, int number) {
  return findings(text_page(text, number));
}

Page native_page(const pdf::TextPage& text_layer, int number) {
  static const Regex run(R"(\S+)");
  std::u32string text;
  // `text`, `boxes` and `edges` grow by one entry per kept character, so one offset reads all
  // three; a step that adds to one must add to the others.
  std::vector<std::optional<LineBox>> boxes;
  std::vector<bool> edges;  // per character of `text`: a cell's edge
  for (int i = 0; i < text_layer.count(); ++i) {
    const pdf::TextChar& c = text_layer.at(i);
    if (c.unicode == 0) continue;
    const char32_t cp = spelled(c.unicode);
    text.push_back(cp);
    edges.push_back(c.column_gap);
    // White space and generated characters keep their place in the text but get no box.
    if (c.generated || text::is_space(cp)) {
      boxes.emplace_back();
      continue;
    }
    const BBox r = text_layer.frame_box(i);
    // A box without area counts as no box, which later keeps its whole run from becoming a token.
    if (r.x1 > r.x0 && r.y1 > r.y0) {
      boxes.emplace_back(LineBox{r.x0, r.y0, r.x1, r.y1});
    } else {
      boxes.emplace_back();
    }
  }
  Page page = text_page(text, number);
  page.provenance = "native";
  for (Line& line : page.lines) {
    std::ptrdiff_t previous_end = line.start;
    for (const Match& m : run.finditer(line_text(page, line))) {
      const std::ptrdiff_t a = line.start + m.start();
      const std::ptrdiff_t b = line.start + m.end();
      bool edge = false;
      // Looks only at the characters between the previous run and this one; a run that yields no
      // token still moves `previous_end` on.
      for (std::ptrdiff_t i = previous_end; i < a; ++i) {
        edge = edge || edges[static_cast<std::size_t>(i)];
      }
      previous_end = b;
      std::vector<LineBox> glyphs;
      for (std::ptrdiff_t i = a; i < b; ++i) {
        if (!boxes[static_cast<std::size_t>(i)]) break;
        glyphs.push_back(*boxes[static_cast<std::size_t>(i)]);
      }
      // A run becomes a token only when each of its characters has a box. With the third of four
      // boxless, two glyphs are gathered, 2 is not 4, and the run stays in the text alone.
      if (static_cast<std::ptrdiff_t>(glyphs.size()) == b - a) {
        Token token{a, b, envelope(glyphs), std::nullopt};
        // The first token of a line never gets an edge, as no token stands before it.
        token.edge_before = edge && !line.tokens.empty();
        line.tokens.push_back(token);
      }
    }
  }
  return page;
}

std::vector<Finding> native_findings(const pdf::TextPage& text_layer, int number) {
  std::vector<Finding> out = findings(native_page(text_layer, number));
  const pdf::ReadingFrame& frame = text_layer.frame();
  if (frame.is_identity()) return out;
  // Rows were read in the page's reading frame; what is painted is in
  // device space.
  for (Finding& f : out) {
    if (f.bbox) f.bbox = frame.to_device(*f.bbox);
    for (BBox& b : f.bbox_parts) b = frame.to_device(b);
  }
  return out;
}

std::vector<Finding> native_findings(const pdf::Page& page, int number) {
  return native_findings(page.text_page(), number);
}

Page ocr_page(const std::vector<OcrWord>& words, int number) {
  return ocr_page_of(words, number, {});
}

Page ocr_page(const OcrEvidence& words, int number) {
  return ocr_page_of(words, number, words.visual_cells);
}

std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words, int number) {
  return wrap(findings(ocr_page(words, number)));
}

std::vector<OcrFinding> ocr_findings(const OcrEvidence& words, int number) {
  // `words` keeps its type here, so the ocr_page overload that passes on the visual cells is
  // chosen.
  return wrap(findings(ocr_page(words, number)));
}

}  // namespace quorvel::money
