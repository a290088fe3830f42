// Ink that OCR left untranscribed in a measured financial cell, and the money
// evidence that rests on it. The OCR page evidence carries the ink, the money
// engine reads it, and a money finding keeps the evidence behind its amount,
// so they sit here, below all three, beside the cell-recovery record.
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel {

// A box of the cell recovery: (left, top, right, bottom) in page-image
// pixels; coordinates may be fractional.
using CellBox = std::array<double, 4>;

// The measured provenance of a financial-column cell read again by crop OCR.
struct CellRecovery {
  CellBox anchor_box{};
  CellBox region_box{};
  CellBox cell_box{};
  std::vector<std::string> methods;  // one per reading method that agreed
  std::vector<double> confidences;   // OCR confidences of those readings
  bool operator==(const CellRecovery&) const = default;
};

// Ink measured in a typed financial cell that OCR did not transcribe; never a
// value.
struct VisualCellEvidence {
  CellRecovery recovery;
  std::vector<CellBox> boxes;  // ink boxes (glyph-sized components), not the cell
  std::string reading_class;   // "B", "C", "D" or "E" are the classes acted on
  std::string ink_method = "local_foreground_components";
  bool operator==(const VisualCellEvidence&) const = default;
};

// The measured record that a money evidence rests on, where there is one.
using MoneyProvenance = std::variant<std::monostate, CellRecovery, VisualCellEvidence>;

// One observation of the money engine about a span of a page's text; -1, -1
// for evidence that has no text span.
struct MoneyEvidence {
  std::string kind;
  std::ptrdiff_t start = 0;
  std::ptrdiff_t end = 0;
  std::string strength = "strong";  // "strong" or "weak"
  std::string semantic;
  MoneyProvenance provenance;
  bool operator==(const MoneyEvidence&) const = default;
  std::pair<std::ptrdiff_t, std::ptrdiff_t> span() const { return {start, end}; }
};

std::ostream& operator<<(std::ostream& os, const MoneyEvidence& e);

}  // namespace quorvel

template <>
struct std::hash<quorvel::CellRecovery> {
  std::size_t operator()(const quorvel::CellRecovery& r) const;
};
template <>
struct std::hash<quorvel::VisualCellEvidence> {
  std::size_t operator()(const quorvel::VisualCellEvidence& v) const;
};
template <>
struct std::hash<quorvel::MoneyEvidence> {
  std::size_t operator()(const quorvel::MoneyEvidence& e) const;
};
