// The contract page of the company-span tests: a Greek sentence that names
// a company in guillemets, the name wrapped over two lines between ordinary
// words, drawn whole or in part so that the pixels of the name's glyphs and
// of the words around it can be told apart.
#pragma once

#include <string_view>
#include <vector>

#include "support/occurrence_fixtures.h"

namespace quorvel::fixtures {

// The name as its span reads it, one line per row.
inline constexpr std::string_view kContractCompany =
    "«ΑΛΦΑ ΤΕΧΝΙΚΗ\nΚΑΤΑΣΚΕΥΑΣΤΙΚΗ ΜΟΝΟΠΡΟΣΩΠΗ Α.Ε.»";

// What a contract page draws: every piece, only the words around the name,
// or only the name.
enum class ContractPieces { all, context, company };

// The page's runs, 12 pt, (dx, dy) from a page box at (0, 0):
//   PDF y 700  "Σήμερα η εταιρεία με την επωνυμία «ΑΛΦΑ ΤΕΧΝΙΚΗ"
//   PDF y 686  "ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ ΜΟΝΟΠΡΟΣΩΠΗ Α.Ε.» και ο κύριος"
//   PDF y 660  "υπέγραψαν τη σύμβαση."
// all at x 72 + dx. With every piece drawn a line is one run; otherwise each
// kept piece is a run of its own where the whole line would draw it.
std::vector<TextRun> contract_runs(double dx, double dy,
                                   ContractPieces drawn = ContractPieces::all);

}  // namespace quorvel::fixtures
