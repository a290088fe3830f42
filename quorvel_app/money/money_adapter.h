// The money findings of a page: the money engine's resolutions of a page
// model built from plain text, from the glyphs of a text-layer page or from
// OCR words, merged with the amounts written in words and reported as
// MONEY_AMOUNT findings.
//
// A money finding carries the money extension: the evidence behind the
// amount, its span in the text of the page model it was resolved on, and the
// engine's confidence. Boxes are in the units of the page model: PDF points
// in device space for text-layer pages, pixels of the OCR render for OCR
// pages; plain text has none.
#pragma once

#include <vector>

#include "money/money_core.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel::money {

// One money finding per resolution, in order: the page text of its span (empty
// without one), source "money_core" ("money_core_visual_review" without a
// span), the envelope of its boxes with the boxes as parts when there are two
// or more, and UNKNOWN visibility for an amount without boxes on a page that
// has geometry.
std::vector<Finding> findings(const Page& page, const std::vector<Resolution>& resolutions);

// The money findings of the page in reading order: the amounts in figures
// merged with the amounts written in words, read on the page rebuilt as
// visual rows (and, on a text-layer page, in its text outside the glyph
// tokens). A written amount takes the boxes of the numeric compound that
// spells it; an amount in figures inside a written one goes.
std::vector<Finding> findings(const Page& page);

// The money findings of plain page text; they have spans and no boxes.
std::vector<Finding> text_findings(std::u32string_view text, int number);

// The money page of a text-layer page: one character per character of the
// text layer that has a value, its box the glyph's tight box in the page's
// reading frame (none for white space, generated characters and empty
// glyph boxes), one line per text line, one token per run of characters
// that all have boxes.
Page native_page(const pdf::TextPage& text, int number);

// The money findings of a text-layer page, boxed in device space.
std::vector<Finding> native_findings(const pdf::Page& page, int number);
std::vector<Finding> native_findings(const pdf::TextPage& text, int number);

// The money page of OCR words: one line per OCR line key, in the order of
// first appearance, words one space apart, every line ending in "\n"; the
// measured visual cells of an OCR evidence come along.
Page ocr_page(const std::vector<OcrWord>& words, int number);
Page ocr_page(const OcrEvidence& words, int number);

// The money findings of OCR words that have boxes, bound to their pixel boxes.
std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words, int number);
std::vector<OcrFinding> ocr_findings(const OcrEvidence& words, int number);

}  // namespace quorvel::money
