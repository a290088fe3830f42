// A native page holding one table of persons: a header row «Α/Α |
// Ονοματεπώνυμο | Διεύθυνση | Ποσό (€)» and three body rows, one name broken
// after a hyphen onto a second line, one address on two lines.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

// One line of one table cell: its text as printed.
struct TableCellLine {
  std::string text;
  bool value = false;  // part of a name or address cell
};

// The cell lines of the table page, in drawing order.
const std::vector<TableCellLine>& table_page_lines();

// How the table page is placed: its media box, its /Rotate, and whether it
// is drawn turned in a landscape box that /Rotate 90 shows upright.
struct TablePlacement {
  std::array<double, 4> media_box{0, 0, 595, 842};
  int rotate = 0;
  bool landscape = false;
};

// A document of one table page per placement. Without `values` the name and
// address cells are left undrawn, without `context` everything else is.
std::filesystem::path table_pdf(const std::filesystem::path& path,
                                const std::vector<TablePlacement>& pages, bool values = true,
                                bool context = true);

}  // namespace quorvel::fixtures
