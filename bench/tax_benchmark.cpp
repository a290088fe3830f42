// The output re-read of official unit names on an all-capitals page: every
// short capitalised word followed by Greek words is a trigger, and each
// trigger costs two crop readings. Prints the triggers' OCR calls, the time
// per page and per call, that time against one page OCR of the same image,
// and the names the re-read confirmed.
//
//   tax_benchmark [pages]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "export/vezizeor.h"
#include "fields/official_tax_units.h"
#include "fields/tax_offices.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/tax_office_fixtures.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One page of capitals in DejaVu Sans, 11 pt: a heading, then lines that name
// offices and units among ordinary capitalised prose.
std::filesystem::path capitals_page(const std::filesystem::path& path) {
  static const char* const lines[] = {
      "ΒΕΒΑΙΩΣΗ ΦΟΡΟΛΟΓΙΚΗΣ ΕΝΗΜΕΡΟΤΗΤΑΣ ΓΙΑ ΤΟΝ ΔΙΚΑΙΟΥΧΟ",
      "Ο ΥΠΟΧΡΕΟΣ ΥΠΑΓΕΤΑΙ ΣΤΗ ΔΟΥ ΚΑΛΑΜΑΡΙΑΣ ΜΕ ΕΔΡΑ ΤΗ ΘΕΣΣΑΛΟΝΙΚΗ",
      "Η ΔΗΛΩΣΗ ΥΠΟΒΛΗΘΗΚΕ ΣΤΗ ΔΟΥ ΝΕΑΣ ΙΩΝΙΑΣ ΕΝΤΟΣ ΤΗΣ ΠΡΟΘΕΣΜΙΑΣ",
      "ΤΟ ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ ΕΛΕΓΧΕΙ ΤΙΣ ΕΤΑΙΡΕΙΕΣ ΤΟΥ ΟΜΙΛΟΥ",
      "ΟΙ ΠΡΟΗΓΟΥΜΕΝΕΣ ΔΗΛΩΣΕΙΣ ΤΗΡΟΥΝΤΑΙ ΣΤΟ ΑΡΧΕΙΟ ΤΗΣ ΥΠΗΡΕΣΙΑΣ",
      "ΓΙΑ ΚΑΘΕ ΜΕΤΑΒΟΛΗ ΕΝΗΜΕΡΩΝΕΤΑΙ Η ΔΟΥ ΠΕΙΡΑΙΑ ΑΜΕΣΑ",
      "Η ΠΑΡΟΥΣΑ ΙΣΧΥΕΙ ΓΙΑ ΔΥΟ ΜΗΝΕΣ ΑΠΟ ΤΗΝ ΕΚΔΟΣΗ ΤΗΣ",
  };
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {0, 0, 595, 842};
  double y = 780;
  for (int repeat = 0; repeat < 4; ++repeat) {
    for (const char* line : lines) {
      page.content += doc.text(56, y, 11, line);
      y -= 22;
    }
  }
  page.content += doc.text(56, y, 11, "ΟΝΟΜΑΤΕΠΩΝΥΜΟ ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ");
  doc.add_page(page);
  doc.save(path);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);

  // The written output of the page with one name painted.
  fixtures::TempDir dir;
  const auto source = capitals_page(dir / "capitals.pdf");
  const Finding name = fixtures::located_finding(source, 0, FindingType::NAME,
                                                 "ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ", document_version(source));
  const VezizeionSummary summary = vezize_confirmed_findings(source, dir / "out.pdf", {name});
  const Image image = fixtures::renders(summary.output_path, DEFAULT_DPI).at(0);

  // One page OCR, the engine created beforehand.
  (void)ocr_words(Image(64, 64, Image::Format::Rgb, 255));
  auto t0 = Clock::now();
  const std::vector<FieldToken> tokens = fixtures::ocr_tokens(image);
  const double page_s = seconds_since(t0);
  (void)full_office_index();

  int calls = 0;
  const CropOcr counted = [&](const Image& crop, std::string_view lang, PageSegMode psm) {
    ++calls;
    return engine_crop_ocr(crop, lang, psm);
  };
  std::vector<IdentifierAssociation> found;
  t0 = Clock::now();
  for (int p = 0; p < pages; ++p) found = reread_output_official_units(image, tokens, counted);
  const double reread_s = seconds_since(t0) / pages;
  const int calls_per_page = calls / pages;

  std::printf("page %dx%d pixels, %zu OCR words\n", image.width(), image.height(), tokens.size());
  std::printf("page OCR: %.3f s\n", page_s);
  std::printf("re-read: %d OCR calls per page, %.3f s per page, %.4f s per call\n", calls_per_page,
              reread_s, calls_per_page > 0 ? reread_s / calls_per_page : 0.0);
  std::printf("re-read / page OCR: %.2fx\n", page_s > 0 ? reread_s / page_s : 0.0);
  std::printf("confirmed names: %zu\n", found.size());
  for (const IdentifierAssociation& a : found) std::printf("  %s\n", text::to_utf8(a.text).c_str());
  return 0;
}
