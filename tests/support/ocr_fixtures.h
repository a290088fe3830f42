// Synthetic OCR words for tests of the passes over a page's words.
#pragma once

#include <string>
#include <utility>

#include "records/ocr_records.h"

namespace quorvel::fixtures {

// A word as OCR would report it: its text, pixel box and line key.
inline OcrWord ocr_word(std::string text, int left, int top, int width, int height,
                        LineKey line_key = {}) {
  OcrWord w;
  w.text = std::move(text);
  w.left = left;
  w.top = top;
  w.width = width;
  w.height = height;
  w.line_key = line_key;
  return w;
}

}  // namespace quorvel::fixtures
