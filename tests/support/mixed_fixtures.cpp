/*
 * Builds one PDF that mixes pages of real text with pages that are pictures of text, some with an
 * invisible text layer on top. A native page is laid out straight into the result. Any other page
 * is first printed into a PDF of its own, rendered to grey, stored as a JPEG and stretched over a
 * full page. Both ways share printed_page, so the same lines sit in the same places before any
 * turning.
 */
#include "support/mixed_fixtures.h"

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/image_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel::fixtures {

namespace fs = std::filesystem;

namespace {

constexpr double kWidth = 595;
constexpr double kHeight = 842;

// Baselines start at 780 and fall by 22, so a sixth line sits at 670.
std::string printed_lines(FixtureDoc& doc, const std::vector<std::string>& lines,
                          bool invisible) {
  std::string content;
  double y = 780;
  for (const std::string& line : lines) {
    std::string text = doc.text(72, y, 12, line);
    // Rendering mode 3 neither fills nor strokes, so the text can be extracted but not seen. The
    // offset holds only while the drawn text starts with "BT ".
    if (invisible) text.insert(3, "3 Tr ");  // after "BT "
    content += text;
    y -= 22;
  }
  return content;
}

// `doc` must be the document the page is added to, because the image's object number and the
// glyphs used belong to it.
PageSpec printed_page(FixtureDoc& doc, const TestPage& page) {
  PageSpec layout;
  layout.media_box = {0, 0, kWidth, kHeight};
  layout.content = printed_lines(doc, page.lines, false);
  if (page.stamp) {
    const int image = add_flat_image(doc, 40, 30, 90);
    const PlacedImage placed = place_image(doc, image, {400, 60, 500, 140}, 0);
    layout.content += placed.content;
    layout.extra_resources = "/XObject << " + placed.xobjects + " >>";
  }
  return layout;
}

}  // namespace

fs::path mixed_document(const fs::path& path, const std::vector<TestPage>& pages) {
  FixtureDoc doc;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const TestPage& page = pages[i];
    if (page.kind == Kind::NATIVE) {
      const PageSpec layout = printed_page(doc, page);
      doc.add_page(page.turned ? landscape_turned(layout) : layout);
      continue;
    }
    // The picture: the page printed alone, rendered and stored as a scanner
    // would.
    FixtureDoc alone;
    TestPage upright = page;
    upright.turned = false;
    alone.add_page(printed_page(alone, upright));
    // This intermediate file stays beside the result. Its name carries only the page index, so two
    // documents built in one folder overwrite each other's.
    const fs::path printed = path.parent_path() / ("printed-" + std::to_string(i) + ".pdf");
    alone.save(printed);
    // Any stamp is rendered into these pixels and is no longer a separate image. One grey channel
    // matches the DeviceGray declared below.
    Image grey =
        render_page_to_image(pdf::Document::open(printed).load_page(0), DEFAULT_DPI).to_grey();
    // Turned before the size is read, so /Width and /Height describe the turned picture. The page
    // box below swaps its sides to match.
    if (page.turned) grey = turned_clockwise(grey, 1);
    const int image = doc.raw().add_stream(
        "/Type /XObject /Subtype /Image /Width " + std::to_string(grey.width()) + " /Height " +
            std::to_string(grey.height()) +
            " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
        encode_jpeg(grey, 80));
    const double width = page.turned ? kHeight : kWidth;
    const double height = page.turned ? kWidth : kHeight;
    PageSpec layout;
    layout.media_box = {0, 0, width, height};
    layout.content = "q " + std::to_string(width) + " 0 0 " + std::to_string(height) +
                     " 0 0 cm /Im0 Do Q\n";
    if (page.kind == Kind::SANDWICH) layout.content += printed_lines(doc, page.lines, true);
    layout.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
    doc.add_page(layout);
  }
  doc.save(path);
  return path;
}

// Filled during static initialisation, so initialisers in other source files must not rely on
// these lists.
const std::vector<std::string> kCertificate = {"ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΕΤΟΥΣ 2024",
                                               "Ονοματεπώνυμο: Μαρία Παπαδοπούλου",
                                               "ΑΦΜ: 123456783",
                                               "ΑΜΚΑ: 01017012345",
                                               "Διεύθυνση: Οδός Πανεπιστημίου 42, Αθήνα",
                                               "Τηλέφωνο: 2101234567"};
const std::vector<std::string> kStatement = {"ΚΙΝΗΣΕΙΣ ΛΟΓΑΡΙΑΣΜΟΥ", "Δικαιούχος: Γιώργος Νικολάου",
                                             "ΑΦΜ: 098765430", "IBAN: GR1601101250000000012300695",
                                             "Email: g.nikolaou@example.com"};
// Names and tax numbers stand inside running sentences here, without colon labels, and the
// sentence runs across line ends.
const std::vector<std::string> kLease = {
    "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ", "Ο εκμισθωτής Νίκος Γεωργίου του Ιωάννη",
    "με ΑΦΜ 045678916 και η μισθώτρια Ελένη Δημητρίου", "συμφωνούν τα εξής."};

}  // namespace quorvel::fixtures
