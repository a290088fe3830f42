// Helpers of the financial-column cell recovery tests: words placed by their
// box, synthetic page images, and the check that a recovery gives the same
// evidence on every run and thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/ocr_records.h"

namespace quorvel::fixtures {

// A word with its box given as (left, top, right, bottom).
inline OcrWord boxed_word(std::string text, double left, double top, double right, double bottom,
                          LineKey key = {1, 1, 1}) {
  OcrWord w;
  w.text = std::move(text);
  w.left = left;
  w.top = top;
  w.width = right - left;
  w.height = bottom - top;
  w.line_key = key;
  return w;
}

inline Image white_page(int w, int h) { return Image(w, h, Image::Format::Rgb, 255); }

// Paints [x0, x1) x [y0, y1) in grey `level` (right and bottom exclusive).
inline void paint(Image& image, int x0, int y0, int x1, int y1, std::uint8_t level) {
  image.fill_rect(x0, y0, x1 - 1, y1 - 1, Rgb{level, level, level});
}

// `run` gives the same words, visual cells and pending cells twice in a row
// and on 8 threads at once.
inline void expect_same_everywhere(const std::function<OcrEvidence()>& run) {
  const OcrEvidence first = run();
  const auto same = [&](const OcrEvidence& r) {
    EXPECT_EQ(r, first);
    EXPECT_EQ(r.visual_cells, first.visual_cells);
    EXPECT_EQ(r.pending_cells, first.pending_cells);
  };
  same(run());
  std::vector<OcrEvidence> results(8);
  std::vector<std::thread> threads;
  for (OcrEvidence& r : results) threads.emplace_back([&] { r = run(); });
  for (std::thread& t : threads) t.join();
  for (const OcrEvidence& r : results) same(r);
}

}  // namespace quorvel::fixtures
