/*
 * Lays out a three-line contract sentence as text runs, either whole or reduced to the company
 * name or the words around it.
 */
#include "support/contract_fixtures.h"

#include <string>

#include "base/text.h"

namespace quorvel::fixtures {

namespace {

struct Piece {
  std::string text;
  bool company = false;
};

}  // namespace

std::vector<TextRun> contract_runs(double dx, double dy, ContractPieces drawn) {
  constexpr double kSize = 12;
  const std::vector<std::pair<double, std::vector<Piece>>> lines = {
      {700, {{"Σήμερα η εταιρεία με την επωνυμία "}, {"«ΑΛΦΑ ΤΕΧΝΙΚΗ", true}}},
      {686, {{"ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ ΜΟΝΟΠΡΟΣΩΠΗ Α.Ε.»", true}, {" και ο κύριος"}}},
      {660, {{"υπέγραψαν τη σύμβαση."}}},
  };
  const DejaVuFont font;
  std::vector<TextRun> runs;
  for (const auto& [y, pieces] : lines) {
    if (drawn == ContractPieces::all) {
      std::string whole;
      for (const Piece& p : pieces) whole += p.text;
      runs.push_back({72 + dx, y + dy, kSize, whole});
      continue;
    }
    double x = 72 + dx;
    for (const Piece& p : pieces) {
      if (p.company == (drawn == ContractPieces::company))
        runs.push_back({x, y + dy, kSize, p.text});
      // Moves on by the font's advances for skipped pieces too, so the name starts where the words
      // before it would end. Otherwise a partial drawing would not lie over the whole one.
      for (char32_t c : text::to_u32(p.text)) x += font.advance_em(c) * kSize;
    }
  }
  return runs;
}

}  // namespace quorvel::fixtures
