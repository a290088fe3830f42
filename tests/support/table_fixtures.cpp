/*
 * Draws one fixed list of positioned cell lines as PDF pages and hands the same list, without
 * positions, to tests as the expected text. table_page_lines and table_pdf both walk placed(), so
 * the order of the expected lines is the order of drawing. table_pdf repeats the list once per
 * placement, shifted to that media box's lower-left corner, and each line's value flag decides
 * which switch shows or hides it.
 */
#include "support/table_fixtures.h"

#include <utility>

namespace quorvel::fixtures {
namespace {

// A cell line at (x, y) from the page box's bottom-left corner, 10 pt.
struct Placed {
  double x = 0;
  double y = 0;
  TableCellLine line;
};

// Baselines 20 pt apart start a new row and 12 pt apart continue a cell: "Ρήγα" at y 648 belongs
// to the name at 660, while the next row starts at 628.
const std::vector<Placed>& placed() {
  static const std::vector<Placed> lines = {
      {60, 700, {"Α/Α"}},
      {100, 700, {"Ονοματεπώνυμο"}},
      {260, 700, {"Διεύθυνση"}},
      {440, 700, {"Ποσό (€)"}},
      {60, 680, {"1"}},
      {100, 680, {"Γιώργος Παπαδάκης", true}},
      {260, 680, {"Πανεπιστημίου 42", true}},
      {440, 680, {"120,50"}},
      {60, 660, {"2"}},
      {100, 660, {"Μαρία Παπαδάκη-", true}},
      {260, 660, {"Σταδίου 5", true}},
      {440, 660, {"80,00"}},
      {100, 648, {"Ρήγα", true}},
      {60, 628, {"3"}},
      {100, 628, {"Νίκος Ραφαηλίδης", true}},
      {260, 628, {"Λεωφόρος Βασιλίσσης", true}},
      {440, 628, {"45,10"}},
      {260, 616, {"Σοφίας 112", true}},
  };
  return lines;
}

}  // namespace

const std::vector<TableCellLine>& table_page_lines() {
  static const std::vector<TableCellLine> lines = [] {
    std::vector<TableCellLine> out;
    for (const Placed& p : placed()) out.push_back(p.line);
    return out;
  }();
  return lines;
}

std::filesystem::path table_pdf(const std::filesystem::path& path,
                                const std::vector<TablePlacement>& pages, bool values,
                                bool context) {
  FixtureDoc doc;
  for (const TablePlacement& placement : pages) {
    PageSpec page;
    page.media_box = placement.media_box;
    // With `landscape` set, the placement's own `rotate` is ignored.
    page.rotate = placement.landscape ? 0 : placement.rotate;
    for (const Placed& p : placed()) {
      // Every glyph goes into the font, so documents with and without some
      // lines differ in those lines' ink alone.
      const std::string drawn =
          doc.text(placement.media_box[0] + p.x, placement.media_box[1] + p.y, 10, p.line.text);
      // With `values` false and `context` true, "Σταδίου 5" is left out and "80,00" stays.
      if (p.line.value ? values : context) page.content += drawn;
    }
    doc.add_page(placement.landscape ? landscape_turned(std::move(page)) : std::move(page));
  }
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
