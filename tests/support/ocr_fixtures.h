// Synthetic OCR words for tests of the passes over a page's words.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/image.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/unread_ink.h"
#include "records/ocr_records.h"

namespace quorvel::fixtures {

// A word as OCR would report it: its text, pixel box and line key (words
// left with the default key share one line).
inline OcrWord ocr_word(std::string text, double left, double top, double width, double height,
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

// One word of a prepared crop reading: its text and, when given, its left
// edge and width in crop pixels (else the words stand 150 pixels apart).
struct CropWord {
  CropWord(const char* t) : text(t) {}  // NOLINT: readings are written as lists of texts
  CropWord(std::string t, int l, int w) : text(std::move(t)), left(l), width(w) {}
  std::string text;
  std::optional<int> left;
  int width = 140;
};

// A crop reader that hands out one prepared reading per call, in call order
// (each the words of one line), and counts its calls.
struct ScriptedCropReader {
  std::vector<std::vector<CropWord>> readings;
  mutable std::size_t calls = 0;
  CropReader reader() const {
    return [this](const Image&) {
      std::vector<TsvRow> rows;
      if (calls < readings.size()) {
        int n = 0;
        for (const CropWord& word : readings[calls]) {
          const int left = word.left.value_or(10 + 150 * n);
          rows.push_back(TsvRow{5, 1, 1, 1, 1, ++n, left, 6, word.width, 20, 90, word.text, {}});
        }
      }
      ++calls;
      return rows;
    };
  }
};

// The engine runs that `read` makes on this thread.
template <class Read>
EngineRuns engine_runs_of(Read read) {
  const EngineRuns before = thread_engine_runs();
  read();
  const EngineRuns after = thread_engine_runs();
  return EngineRuns{after.page_reads - before.page_reads, after.line_reads - before.line_reads,
                    after.orientations - before.orientations};
}

// The engine's view of an image's pixels.
inline PixelView pixel_view(const Image& image) {
  return {image.data(), image.width(), image.height(), image.channels(), image.stride()};
}

// One word row of the engine's table (level 5), in crop pixels.
inline TsvRow tsv_word(std::string text, int left, int top, int width, int height) {
  TsvRow r;
  r.level = 5;
  r.text = std::move(text);
  r.left = left;
  r.top = top;
  r.width = width;
  r.height = height;
  return r;
}

// The same, read with confidence 90 and the boxes of its symbols.
inline TsvRow read_word(std::string text, int left, int top, int width, int height,
                        std::vector<TsvGlyph> glyphs = {}) {
  TsvRow r = tsv_word(std::move(text), left, top, width, height);
  r.conf = 90;
  r.glyphs = std::move(glyphs);
  return r;
}

// A word row of a block's first paragraph on line `line`, read with `conf`.
inline TsvRow line_word(std::string text, int left, int top, int width, int height, int conf = 90,
                        int line = 1, int block = 1) {
  TsvRow r = tsv_word(std::move(text), left, top, width, height);
  r.block_num = block;
  r.par_num = 1;
  r.line_num = line;
  r.conf = conf;
  return r;
}

// A band reader that records its crops and modes and answers with `rows`.
struct RecordingBandReader {
  std::vector<TsvRow> rows;
  std::vector<Image> crops;
  std::vector<PageSegMode> modes;
  unread_ink::BandReader reader() {
    return [this](const Image& crop, PageSegMode psm) {
      crops.push_back(crop);
      modes.push_back(psm);
      return rows;
    };
  }
};

}  // namespace quorvel::fixtures
