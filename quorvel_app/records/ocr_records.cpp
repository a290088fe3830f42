/*
 * Prints OCR words for diagnostics and hashes the OCR records, from line keys and boxes up to
 * whole words and findings. The larger hashes are built from the smaller ones through one mixing
 * step. A hash may draw only on what its type's equality compares, so a change to an operator==
 * has to be matched here.
 */
#include "records/ocr_records.h"

#include <ostream>
#include <string>

namespace quorvel {

std::ostream& operator<<(std::ostream& os, const OcrWord& w) {
  os << "OcrWord(\"" << w.text << "\", " << w.left << ", " << w.top << ", " << w.width << ", "
     << w.height << ", (" << std::get<0>(w.line_key) << ", " << std::get<1>(w.line_key) << ", "
     << std::get<2>(w.line_key) << ")";
  if (w.recovery) os << ", recovered";
  return os << ")";
}

}  // namespace quorvel

// ---------------------------------------------------------------- hashes

namespace {
void mix(std::size_t& seed, std::size_t v) { quorvel::detector_hash::combine(seed, v); }
// Equal coordinates hash alike: -0.0 == 0.0, so both hash as 0.0.
std::size_t hash_coordinate(double v) { return std::hash<double>{}(v == 0 ? 0.0 : v); }
// Starting from the count keeps the list lengths in the hash: an empty list and a list of boxes
// begin from different seeds.
std::size_t hash_boxes(const std::vector<quorvel::Box>& boxes) {
  std::size_t seed = boxes.size();
  for (const auto& b : boxes) mix(seed, std::hash<quorvel::Box>{}(b));
  return seed;
}
std::size_t hash_cell_box(const quorvel::CellBox& b) {
  std::size_t seed = 0;
  for (double v : b) mix(seed, hash_coordinate(v));
  return seed;
}
}  // namespace

std::size_t quorvel::LineKeyHash::operator()(const quorvel::LineKey& k) const {
  std::size_t seed = 0;
  mix(seed, std::hash<int>{}(std::get<0>(k)));
  mix(seed, std::hash<int>{}(std::get<1>(k)));
  mix(seed, std::hash<int>{}(std::get<2>(k)));
  return seed;
}

std::size_t std::hash<quorvel::Box>::operator()(const quorvel::Box& b) const {
  std::size_t seed = 0;
  mix(seed, hash_coordinate(b.x0));
  mix(seed, hash_coordinate(b.y0));
  mix(seed, hash_coordinate(b.x1));
  mix(seed, hash_coordinate(b.y1));
  return seed;
}

// Also serves money_records.cpp, whose evidence hashes fold this one in.
std::size_t std::hash<quorvel::CellRecovery>::operator()(const quorvel::CellRecovery& r) const {
  std::size_t seed = 0;
  mix(seed, hash_cell_box(r.anchor_box));
  mix(seed, hash_cell_box(r.region_box));
  mix(seed, hash_cell_box(r.cell_box));
  for (const auto& m : r.methods) mix(seed, std::hash<std::string>{}(m));
  for (double c : r.confidences) mix(seed, std::hash<double>{}(c));
  return seed;
}

// Leaves out glyphs, edge_before and glued_label because operator== ignores them; mixing them in
// would give equal words different hashes and break lookups in unordered containers.
std::size_t std::hash<quorvel::OcrWord>::operator()(const quorvel::OcrWord& w) const {
  std::size_t seed = std::hash<std::string>{}(w.text);
  mix(seed, hash_coordinate(w.left));
  mix(seed, hash_coordinate(w.top));
  mix(seed, hash_coordinate(w.width));
  mix(seed, hash_coordinate(w.height));
  mix(seed, quorvel::LineKeyHash{}(w.line_key));
  // A fixed value stands in for an absent recovery, so the optional is not dereferenced when
  // empty.
  mix(seed, w.recovery ? std::hash<quorvel::CellRecovery>{}(*w.recovery) : 0x5bd1e995u);
  return seed;
}

// Equality of OcrFinding is defaulted, so every member may take part here, the three lists of
// parts included.
std::size_t std::hash<quorvel::OcrFinding>::operator()(const quorvel::OcrFinding& f) const {
  std::size_t seed = std::hash<quorvel::Finding>{}(f.finding);
  mix(seed, std::hash<quorvel::Box>{}(f.box));
  mix(seed, hash_boxes(f.box_parts));
  mix(seed, hash_boxes(f.content_box_parts));
  mix(seed, hash_boxes(f.rendered_content_box_parts));
  for (int p : f.person_span) mix(seed, std::hash<int>{}(p));
  mix(seed, f.person_span_local ? 1u : 0u);
  return seed;
}
