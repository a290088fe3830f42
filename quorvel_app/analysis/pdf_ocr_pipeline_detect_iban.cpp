// An IBAN whose cell's text runs on into the next cell's: the word that
// starts against its last figure is painted with it (iban_cell_join_stage).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "analysis/pdf_ocr_pipeline_detect_internal.h"
#include "base/text.h"
#include "ocr/iban_cells.h"
#include "ocr/short_word_ink.h"

namespace quorvel {

namespace ocr_detect {

// The most words against one another that an IBAN's box takes in.
constexpr int kMostJoinedWords = 3;

void iban_cell_join_stage(PageContext& page) {
  for (OcrFinding& f : page.results) {
    if (f.finding.type != FindingType::IBAN) continue;
    // The value's own words: its last content box, or its box less the pad
    // that a finding of one box takes around them.
    Box value = f.box;
    if (!f.content_box_parts.empty()) {
      value = f.content_box_parts.back();
    } else if (value.x1 - value.x0 > 2 * DEFAULT_PAD && value.y1 - value.y0 > 2 * DEFAULT_PAD) {
      value = Box{value.x0 + DEFAULT_PAD, value.y0 + DEFAULT_PAD, value.x1 - DEFAULT_PAD,
                  value.y1 - DEFAULT_PAD};
    }
    const double pad = std::max(0.0, f.box.x1 - value.x1);
    std::u32string text = text::to_u32(f.finding.text);
    // A word taken in may itself have the next one against its end (the
    // value's last figure read as a word of its own before the next cell's
    // word, a rule between them): those too, a few at most.
    for (int taken = 0; taken < kMostJoinedWords; ++taken) {
      const std::size_t characters = static_cast<std::size_t>(
          std::count_if(text.begin(), text.end(), [](char32_t c) { return text::is_alnum(c); }));
      const std::optional<std::size_t> next = word_against_end(page.words, value, characters);
      if (!next) break;
      const OcrWord& w = page.words[*next];
      f.box = widened(f.box, w, pad);
      if (!f.box_parts.empty()) f.box_parts.back() = widened(f.box_parts.back(), w, pad);
      if (!f.content_box_parts.empty()) {
        f.content_box_parts.back() = widened(f.content_box_parts.back(), w, 0);
      }
      value = Box{w.left, w.top, w.left + w.width, w.top + w.height};
      text = text::to_u32(w.text);
    }
  }
}

}  // namespace ocr_detect

}  // namespace quorvel
