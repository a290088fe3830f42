// Text-layer pages of Greek words for the tests of the person rules: each
// word drawn in DejaVu Sans, with whatever painting state a case needs.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

// One text-showing call at PDF (x, y), `size` points.
struct WordDraw {
  WordDraw(std::string text, double x = 72, double y = 700, double size = 12,
           std::string before = {}, std::string after = {}, bool in_form = false)
      : text(std::move(text)),
        x(x),
        y(y),
        size(size),
        before(std::move(before)),
        after(std::move(after)),
        in_form(in_form) {}

  std::string text;  // UTF-8
  double x = 72;
  double y = 700;
  double size = 12;
  std::string before;    // operators inside "q ... Q" before the text, e.g. "2 Tr"
  std::string after;     // operators after it, still inside "q ... Q"
  bool in_form = false;  // drawn by a form XObject
};

// A page of the draws, `base` giving the page box, rotation and extra
// resources (an /ExtGState /GSa with fill alpha 0.996 is always present).
PageSpec words_page(FixtureDoc& doc, const std::vector<WordDraw>& draws, PageSpec base = {});

// One page of the draws in a file.
std::filesystem::path words_pdf(const std::filesystem::path& path,
                                const std::vector<WordDraw>& draws, PageSpec base = {});

}  // namespace quorvel::fixtures
