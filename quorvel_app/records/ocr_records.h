// The records of OCR: the words read from a page image, the pixel boxes on
// it and the findings located by them, with the render resolution and the
// languages of page OCR. Every OCR-based stage exchanges these; reading them
// needs no OCR engine.
//
// Coordinates are pixels of the image that was OCRed, origin top-left, y
// downwards. For page OCR that image is the page rendered at DEFAULT_DPI.
// They are doubles: the engine's own words are whole, but words read from a
// scaled crop and boxes converted from points fall between pixels.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/geometry.h"  // Box
#include "records/detector.h"
#include "records/money_records.h"

namespace quorvel {

// Resolution of every page render that is OCRed.
inline constexpr int DEFAULT_DPI = 200;
// Languages of full-page OCR.
inline constexpr std::string_view DEFAULT_OCR_LANG = "ell+eng";

// (block, paragraph, line) as the OCR engine numbers them on the page.
using LineKey = std::tuple<int, int, int>;
struct LineKeyHash {
  std::size_t operator()(const LineKey& key) const;
};

// One word read from an image.
struct OcrWord {
  std::string text;  // UTF-8, as read
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  LineKey line_key{};
  // Set on a word that the financial-column cell recovery added.
  std::optional<CellRecovery> recovery;
  // The box of each code point of `text`, in order, where the engine gave
  // the word's symbols; empty otherwise. A word's box stays its own: these
  // only narrow a value's box to the characters it reads. Not compared.
  std::vector<Box> glyphs;
  // A rule the page image draws stands between the word before this one on
  // its line and this one: a cell's edge, whatever the blank (see
  // base/cell_edges.h). Not compared.
  bool edge_before = false;
  // On the value part of a word the engine read with its label glued to it
  // ("158309261" of "Α.Φ.Μ.158309261"): the box of the label part, which
  // the paint of the value takes in, as it does a glued word on a text page.
  // Not compared.
  std::optional<Box> glued_label;
  bool operator==(const OcrWord& o) const {
    return text == o.text && left == o.left && top == o.top && width == o.width &&
           height == o.height && line_key == o.line_key && recovery == o.recovery;
  }
};

// The diagnostic form: text, box and line key.
std::ostream& operator<<(std::ostream& os, const OcrWord& word);

// A detected value together with its pixel geometry on the OCRed image.
struct OcrFinding {
  Finding finding;
  Box box;
  std::vector<Box> box_parts;
  std::vector<Box> content_box_parts;
  std::vector<Box> rendered_content_box_parts;
  std::vector<int> person_span;
  bool person_span_local = false;
  bool operator==(const OcrFinding&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::Box> {
  std::size_t operator()(const quorvel::Box& box) const;
};
template <>
struct std::hash<quorvel::OcrWord> {
  std::size_t operator()(const quorvel::OcrWord& w) const;
};
template <>
struct std::hash<quorvel::OcrFinding> {
  std::size_t operator()(const quorvel::OcrFinding& f) const;
};
