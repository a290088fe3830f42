#include "records/money_records.h"

#include <functional>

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
