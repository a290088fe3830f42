/*
 * Hashes the money evidence records and prints one evidence for diagnostics. The hash of a whole
 * evidence folds in its own fields and then the measured record behind it, so it calls on the
 * hashes of visual cell evidence and cell recovery; the latter is defined in ocr_records.cpp. The
 * hashes draw only on fields that the defaulted equality compares, so equal records hash alike.
 */
#include "records/money_records.h"

#include <functional>
#include <ostream>

namespace {
void mix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
}  // namespace

std::size_t std::hash<quorvel::VisualCellEvidence>::operator()(
    const quorvel::VisualCellEvidence& v) const {
  std::size_t seed = std::hash<quorvel::CellRecovery>{}(v.recovery);
  for (const auto& b : v.boxes) {
    for (double c : b) mix(seed, std::hash<double>{}(c));
  }
  mix(seed, std::hash<std::string>{}(v.reading_class));
  mix(seed, std::hash<std::string>{}(v.ink_method));
  return seed;
}

std::size_t std::hash<quorvel::MoneyEvidence>::operator()(const quorvel::MoneyEvidence& e) const {
  std::size_t seed = std::hash<std::string>{}(e.kind);
  mix(seed, std::hash<std::ptrdiff_t>{}(e.start));
  mix(seed, std::hash<std::ptrdiff_t>{}(e.end));
  mix(seed, std::hash<std::string>{}(e.strength));
  mix(seed, std::hash<std::string>{}(e.semantic));
  // Without provenance this index, 0, is all that the variant adds to the hash.
  mix(seed, e.provenance.index());
  if (const auto* r = std::get_if<quorvel::CellRecovery>(&e.provenance)) {
    mix(seed, std::hash<quorvel::CellRecovery>{}(*r));
  } else if (const auto* v = std::get_if<quorvel::VisualCellEvidence>(&e.provenance)) {
    mix(seed, std::hash<quorvel::VisualCellEvidence>{}(*v));
  }
  return seed;
}

namespace quorvel {

std::ostream& operator<<(std::ostream& os, const MoneyEvidence& e) {
  os << "Evidence(" << e.kind << ", " << e.start << ", " << e.end << ", " << e.strength << ", '"
     << e.semantic << "'";
  // Names only the type of the provenance; its measurements are not printed.
  if (std::holds_alternative<CellRecovery>(e.provenance)) os << ", CellRecovery";
  if (std::holds_alternative<VisualCellEvidence>(e.provenance)) os << ", VisualCellEvidence";
  return os << ")";
}

}  // namespace quorvel
