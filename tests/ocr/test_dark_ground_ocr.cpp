// The page read of scans whose print the page's block read garbles: white
// on a dark band (an invoice's head, a table's heading row on dark green),
// an amount inside a shaded cell's frame, and a euro sign read as a six.
// Each value comes back whole, on the line of the words around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(DarkGroundPage, PrintOnADarkOrShadedGroundIsReadWhole) {
  struct Case {
    const char* file;
    std::vector<std::string> line;  // words read one after another on one line
  } cases[] = {
      {"q_wp_invoice_scanned.pdf", {"Λεωφ.", "Κουντουριώτη", "62,", "741", "31"}},
      {"q_wp_invoice_scanned.pdf", {"Περιγραφή", "Ποσ.", "Τιμή", "Αξία"}},
      {"v_wp_insurance_scanned.pdf", {"Ονοματεπώνυμο", "Σχέση", "Ημ.", "γέννησης", "ΑΜΚΑ"}},
      {"r_fodt_allowance_scanned.pdf", {"επίδομα", "214,50"}},
      {"n_fodt_lease_scanned.pdf", {"των", "1.440,00", "€,", "που"}},
      // A Calc heading row white on dark blue, its bold letters as high as
      // the band.
      {"j_calc_courier_manifest_scanned.pdf", {"Παραλήπτης", "Διεύθυνση"}},
      {"j_calc_courier_manifest_scanned.pdf", {"Αντικαταβολή", "Βάρος"}},
  };
  std::map<std::string, std::map<LineKey, std::vector<std::string>>> read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto& lines = read[c.file];
    if (lines.empty()) {
      const pdf::Document doc =
          pdf::Document::open(fs::path(QUORVEL_SOURCE_DIR) / "tests/data/producers" / c.file);
      for (const OcrWord& w : ocr_words(render_page_to_image(doc.load_page(0), DEFAULT_DPI))) {
        lines[w.line_key].push_back(w.text);
      }
    }
    const bool held = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
      return std::search(line.second.begin(), line.second.end(), c.line.begin(), c.line.end()) !=
             line.second.end();
    });
    EXPECT_TRUE(held) << testing::PrintToString(c.line) << " not read in turn on one line";
  }
}

}  // namespace
}  // namespace quorvel
