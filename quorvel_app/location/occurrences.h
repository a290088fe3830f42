// Where findings physically stand: the rectangles of a value on a native
// page's text layer or on an OCR page, the binding of detector offsets to the
// text layer's own characters, the proof that a piece of native text is
// clipped away and never shown, and the location of a whole analysis with
// duplicate occurrences resolved by source priority.
//
// Boxes: every box handed out here is a finding box, (x0, y0, x1, y1) in PDF
// points with the origin at the top-left corner of the visible page box and
// y growing downwards. That is the engine layer's device space, so no page
// height is involved and pages whose page box does not start at (0, 0) come
// out right. Pages with /Rotate are located like upright ones: every rule
// that compares rows or lines reads the characters in the page's reading
// frame (pdf::ReadingFrame), and the boxes handed out stay in device space.
//
// Nothing here proves what it cannot see: geometry that cannot be bound gives
// no box, the finding unchanged or fewer occurrences, never a guess. Engine
// failures propagate. No function takes a lock; each works on the caller's
// page, on the caller's thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// ---------------------------------------------------------------- native and OCR boxes

// Every whole occurrence of `text` (UTF-8) on the page's text layer, one
// envelope box per match, in engine order. The text is searched as given,
// then with its spaces written as CR LF, then as LF; the first of these that
// is found decides, and boxes of different forms are never mixed. A match
// must be a whole word and ignores letter case (the engine's search); its box
// holds the tight boxes of its characters that have a Unicode value and are
// not white space. Empty for an empty text and when the complete text is not
// on the page (its words alone are never searched).
std::vector<BBox> native_boxes(const pdf::Page& page, std::string_view text);
// The same over a text page already read.
std::vector<BBox> native_boxes(const pdf::TextPage& text_page, std::string_view text);
// The same matches as native_boxes, each as the rows that hold it: its
// characters grouped by the lines they stand on (as the page's reading frame
// reads them), one envelope per line, in device space. A value broken
// across lines gives one box per line and none over the text between.
std::vector<std::vector<BBox>> native_rows(const pdf::Page& page, std::string_view text);
std::vector<std::vector<BBox>> native_rows(const pdf::TextPage& text_page, std::string_view text);

// The OCR finding's own finding with its pixel box and per-row pixel boxes
// turned into PDF points (each coordinate x 72, then / dpi) and `ocr_only`
// written as given; every other field is carried over.
Finding from_ocr(const OcrFinding& of, double dpi, bool ocr_only = false);

// ---------------------------------------------------------------- clipped text

// A copy of `finding` with visibility NON_RENDERING when the page proves
// that every text object carrying the finding's characters is clipped away:
// each such object lies at page level (not inside a form XObject) and the
// intersection of its clip boxes with the page rectangle has no area. None in
// every other case: an empty text, text not on the page, text
// found more than once without a bbox, no occurrence within 0.001 of the
// bbox, text inside a form XObject, text without a clip, or a clip that keeps
// an area on the page. White space is ignored on both sides; letter case is
// not.
std::optional<Finding> classify_non_rendering_native(const pdf::Page& page, const Finding& finding);
// The same over a character stream already read from a page of `width` x
// `height` points (device space).
std::optional<Finding> classify_non_rendering_native(std::span<const pdf::TextChar> chars,
                                                     double width, double height,
                                                     const Finding& finding);

// ---------------------------------------------------------------- span binding

// A finding read from the half-open range [start, end) of a page text, in
// code points.
struct SpanDiscovery {
  Finding finding;
  std::ptrdiff_t start = 0;
  std::ptrdiff_t end = 0;
};

// One finding per discovery, in order: the finding with `bbox` and
// `bbox_parts` (one box per text row when there are two or more rows) taken
// from the engine's own characters, or the finding unchanged when its span
// cannot be bound. Offsets of `text` are mapped onto the engine's characters
// by position after white space is removed from both; when the two streams
// differ in any other way nothing on the page binds. A span binds when its
// text equals the finding's text up to white space, and its rows follow one
// another as adjacent field lines (an address or a name wrapping under the
// start of its line's text included), judged in the page's reading frame,
// or, for a value other than a company's name, as running text wraps (a
// person's name only where its line goes on after its second row). The box
// takes in the words glued to the value's ends, and for an IBAN the letters
// drawn straight after its last figure with no blank between.
std::vector<Finding> bind_native_spans(const pdf::Page& page, std::u32string_view text,
                                       const std::vector<SpanDiscovery>& discoveries);
// The same over a character stream already read from a page whose reading
// frame is `frame`.
std::vector<Finding> bind_native_spans(std::span<const pdf::TextChar> chars,
                                       std::u32string_view text,
                                       const std::vector<SpanDiscovery>& discoveries,
                                       const pdf::ReadingFrame& frame = {});

// ---------------------------------------------------------------- white space between parts

// The kinds whose parts may also run together (no white space between them).
bool parts_may_run_together(FindingType type);

// The pattern that finds `text` part for part: its white-space separated
// parts, each literal, joined by \s* for the kinds above and \s+ otherwise,
// guarded by (?<!\w) and (?!\w); a Greek IBAN's end only by (?![\p{N}_]),
// as a letter after its 27th character is no part of it. Matched ignoring
// letter case. Empty when the text has no part.
std::u32string whitespace_occurrence_pattern(FindingType type, std::string_view text);

// One located copy of `finding` per place on the page where its value is
// printed whole with any run of white space between its parts, in engine
// order; each match is bound to the engine's characters by
// bind_native_spans, and a match that does not bind is dropped.
std::vector<Finding> native_whitespace_occurrences(const pdf::Page& page, const Finding& finding);
// The same over a character stream already read from a page whose reading
// frame is `frame`.
std::vector<Finding> native_whitespace_occurrences(std::span<const pdf::TextChar> chars,
                                                   const Finding& finding,
                                                   const pdf::ReadingFrame& frame = {});

// ---------------------------------------------------------------- analysis location

// Every finding of one analysis with its physical occurrences: a finding with
// a box (or a money amount known by its span or by its boxes alone) as it
// is; on a native page one located copy per occurrence of its text, from the
// text-layer search or the search with any white space between the parts,
// whichever the counts choose, plus the places that only the other one found
// and the copies broken across a line where the text also stands on one line
// (a NAME found in several places by a source other than "name" stays
// unlocated); on
// another page (and for a STAMP) the OCR findings of its page with the same
// kind and exact text, converted at `dpi`; otherwise the finding itself. An
// occurrence that two findings share is kept once, at the place where it
// first appeared, from the source of higher priority (the earlier on a tie).
// Occurrences without a box are never merged unless they are the very same
// record. The source is opened even when `findings` is empty; engine errors
// propagate.
std::vector<std::shared_ptr<const Finding>> locate_analysis(
    const std::filesystem::path& input_path,
    const std::vector<std::shared_ptr<const Finding>>& findings, const std::set<int>& native_pages,
    const std::map<int, std::vector<OcrFinding>>& ocr_by_page, double dpi);
// Whether locate_analysis locates `f` on its page's text layer: a finding
// without box, span or geometry of its own, not a STAMP, on a native page.
bool located_on_text_layer(const Finding& f, const std::set<int>& native_pages);
// The located copies of such a finding on its page's text layer, as
// locate_analysis takes them; depends on the text page and `f` alone.
std::vector<Finding> text_layer_occurrences(const pdf::TextPage& text_page, const Finding& f);
// The text_layer_occurrences of findings[i], found however the caller finds
// them (the pages read on other threads, say); called once for each such i,
// in order.
using TextLayerOccurrences = std::function<std::vector<Finding>(std::size_t i)>;
// locate_analysis with the text-layer copies from `on_text_layer`; the
// source is not opened.
std::vector<std::shared_ptr<const Finding>> locate_analysis(
    const std::vector<std::shared_ptr<const Finding>>& findings, const std::set<int>& native_pages,
    const std::map<int, std::vector<OcrFinding>>& ocr_by_page, double dpi,
    const TextLayerOccurrences& on_text_layer);
// The same where every element of `findings` is a record of its own.
std::vector<Finding> locate_analysis(const std::filesystem::path& input_path,
                                     const std::vector<Finding>& findings,
                                     const std::set<int>& native_pages,
                                     const std::map<int, std::vector<OcrFinding>>& ocr_by_page,
                                     double dpi);

}  // namespace quorvel
