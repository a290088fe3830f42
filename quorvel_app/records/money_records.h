// Ink that OCR left untranscribed in a measured financial cell. The OCR page
// evidence carries it and the money engine reads it, so it sits here, below
// both, beside the cell-recovery record it rests on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel {

// Ink measured in a typed financial cell that OCR did not transcribe; never a
// value.
struct VisualCellEvidence {
  CellRecovery recovery;
  std::vector<CellBox> boxes;  // ink boxes (glyph-sized components), not the cell
  std::string reading_class;   // "B", "C", "D" or "E" are the classes acted on
  std::string ink_method = "local_foreground_components";
  bool operator==(const VisualCellEvidence&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::VisualCellEvidence> {
  std::size_t operator()(const quorvel::VisualCellEvidence& v) const;
};
