// The two adapters of the span resolver: OCR words in render pixels, and the
// text layer's glyph runs in device points.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "base/regex.h"
#include "base/text.h"
#include "detectors/native_structured_fields.h"
#include "names/entity_spans.h"
#include "names/name_spans_ocr.h"
#include "names/pdf_ocr_pipeline_names.h"
#include "pdf/pdf_engine.h"

namespace quorvel::entity_spans {

namespace {

// The margin around every box of a span on an OCR page.
constexpr int kOcrPadding = 5;

BBox to_bbox(const Box& b) { return {b.x0, b.y0, b.x1, b.y1}; }

// Span boxes on OCR pages are pixel boxes: token boxes plus a whole margin,
// fractions of the words kept.
Box to_box(const BBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

BBox in_frame(const BBox& b, const pdf::ReadingFrame& frame) {
  const TokenBox f = frame_box(TokenBox{b.x0, b.y0, b.x1, b.y1}, frame);
  return {f[0], f[1], f[2], f[3]};
}

BBox in_device(const BBox& b, const pdf::ReadingFrame& frame) {
  const BBox d = frame.to_device(BBox{b.x0, b.y0, b.x1, b.y1});
  return {d.x0, d.y0, d.x1, d.y1};
}

// The piece and placeholder tokens of the page's runs, boxes in device space.
std::vector<Token> native_tokens(const VisualRows& rows) {
  static const Regex piece("\\S+");
  std::vector<Token> tokens;
  for (std::size_t ri = 0; ri < rows.rows.size(); ++ri) {
    const auto row = static_cast<std::int64_t>(ri);
    for (const Run& run : rows.rows[ri]) {
      for (const Match& m : piece.finditer(run.text)) {
        const auto from = static_cast<std::size_t>(m.start());
        const auto to = static_cast<std::size_t>(m.end());
        std::vector<TokenBox> glyphs;
        bool located = to <= run.glyphs.size();
        for (std::size_t k = from; located && k < to; ++k) {
          const std::optional<TokenBox>& g = run.glyphs[k];
          // Device boxes grow downwards: a degenerate glyph has right <= left
          // or bottom <= top.
          located = g && (*g)[2] > (*g)[0] && (*g)[3] > (*g)[1];
          if (located) glyphs.push_back(*g);
        }
        if (!located || glyphs.empty()) {
          // Keeps the row's sequence and geometry; its text joins no span.
          tokens.push_back({U";", run.box(), row, {}});
        } else {
          tokens.push_back({m.group(), envelope(glyphs), row, {}});
        }
      }
    }
  }
  return tokens;
}

}  // namespace

std::vector<Token> ocr_tokens(std::span<const OcrWord> words) {
  std::vector<Token> tokens;
  const std::vector<std::vector<OcrWord>> lines = group_words_by_line(words);
  for (std::size_t li = 0; li < lines.size(); ++li) {
    for (const OcrWord& w : lines[li]) {
      tokens.push_back({text::to_u32(w.text),
                        TokenBox{double(w.left), double(w.top), double(w.left + w.width),
                                 double(w.top + w.height)},
                        static_cast<std::int64_t>(li),
                        {std::get<0>(w.line_key), std::get<1>(w.line_key)}});
    }
  }
  return tokens;
}

std::vector<OcrFinding> ocr_complete(std::span<const OcrWord> words,
                                     std::span<const OcrFinding> discoveries,
                                     const DetectionOptions& options, int page_number,
                                     std::span<const Finding> context_findings) {
  const std::vector<Token> tokens = ocr_tokens(words);

  // Each discovery as the resolver sees it, its boxes in pixels; the link
  // back is the shared record itself.
  std::vector<FindingPtr> bound;
  std::unordered_map<const Finding*, std::size_t> link;
  for (std::size_t i = 0; i < discoveries.size(); ++i) {
    auto f = std::make_shared<Finding>(discoveries[i].finding);
    f->bbox = to_bbox(discoveries[i].box);
    f->bbox_parts.clear();
    for (const Box& b : discoveries[i].box_parts) f->bbox_parts.push_back(to_bbox(b));
    link.emplace(f.get(), i);
    bound.push_back(std::move(f));
  }
  std::unordered_set<const Finding*> context;
  for (const Finding& c : context_findings) {
    auto f = std::make_shared<const Finding>(c);
    context.insert(f.get());
    bound.push_back(std::move(f));
  }

  const std::vector<FindingPtr> resolved = resolve(tokens, bound,
                                                   {.company = options.company_name,
                                                    .names = options.names || options.en_names,
                                                    .padding = kOcrPadding,
                                                    .address = options.address,
                                                    .afm = options.afm});

  std::vector<OcrFinding> result;
  for (const FindingPtr& f : resolved) {
    if (context.count(f.get())) continue;
    if (const auto it = link.find(f.get()); it != link.end()) {
      result.push_back(discoveries[it->second]);
      continue;
    }
    OcrFinding made{*f, to_box(*f->bbox), {}, {}, {}, {}, false};
    made.finding.page_number = page_number;
    for (const BBox& part : f->bbox_parts) made.box_parts.push_back(to_box(part));
    for (const BBox& r : f->rectangles()) {
      const Box b = to_box(r);
      made.content_box_parts.push_back(
          {b.x0 + kOcrPadding, b.y0 + kOcrPadding, b.x1 - kOcrPadding, b.y1 - kOcrPadding});
    }
    result.push_back(std::move(made));
  }
  std::vector<OcrFinding> filtered = filter_mixed_name_conflicts(words, result);
  if (!options.names && !options.en_names) return filtered;

  // Single words inside person structure become components, and components
  // that repeat a person phrase of the page's evidence become one span. The
  // evidence is what this page brought in, then the admitted components.
  const name_spans::Reconsidered reconsidered = name_spans::reconsider_ocr(
      words, std::make_shared<const std::vector<OcrFinding>>(std::move(filtered)), page_number);
  std::vector<OcrFinding> evidence(discoveries.begin(), discoveries.end());
  evidence.insert(evidence.end(), reconsidered.added.begin(), reconsidered.added.end());
  return *name_spans::reconcile_ocr(words, reconsidered.findings, evidence, page_number,
                                    reconsidered.owners);
}

std::vector<Finding> native_complete(const pdf::Page& page, std::span<const Finding> findings,
                                     const DetectionOptions& options, int page_number) {
  const VisualRows rows = visual_rows(page.text_page(), {.glyph_geometry = true});
  const pdf::ReadingFrame& frame = rows.frame;

  // Every rule reads geometry in the page's reading frame: tokens and the
  // findings' boxes are turned into it, and the spans turned back.
  std::vector<Token> tokens = native_tokens(rows);
  for (Token& t : tokens) t.box = frame_box(*t.box, frame);
  std::vector<FindingPtr> bound;
  std::unordered_map<const Finding*, std::size_t> link;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    auto f = std::make_shared<Finding>(findings[i]);
    if (f->bbox) f->bbox = in_frame(*f->bbox, frame);
    for (BBox& part : f->bbox_parts) part = in_frame(part, frame);
    link.emplace(f.get(), i);
    bound.push_back(std::move(f));
  }

  const std::vector<FindingPtr> resolved = resolve(tokens, bound,
                                                   {.company = options.company_name,
                                                    .names = options.names || options.en_names,
                                                    .address = options.address,
                                                    .afm = options.afm});

  std::vector<Finding> out;
  for (const FindingPtr& f : resolved) {
    if (const auto it = link.find(f.get()); it != link.end()) {
      out.push_back(findings[it->second]);
    } else {
      out.push_back(*f);
      if (out.back().bbox) out.back().bbox = in_device(*out.back().bbox, frame);
      for (BBox& part : out.back().bbox_parts) part = in_device(part, frame);
    }
    out.back().page_number = page_number;
  }
  return out;
}

}  // namespace quorvel::entity_spans
