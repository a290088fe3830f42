/*
 * Lays out bank statement tables on a single PDF page, renders it and passes the picture through
 * JPEG coding, as a scan would come; a second function wraps an image back into a one-page PDF.
 * The two scanned_statement overloads share one layout, and the PDF between drawing and rendering
 * lives in a temporary folder.
 */
#include "support/statement_fixtures.h"

#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

std::vector<StatementRow> statement_rows() {
  return {{"02/03/2024", "Μεταφορά", "1.234,50"},   {"03/03/2024", "Αγορά", "85,20"},
          {"05/03/2024", "Μισθοδοσία", "2.150,00"}, {"06/03/2024", "Αγορά", "47,90"},
          {"08/03/2024", "Πληρωμή", "312,45"},      {"11/03/2024", "Μεταφορά", "1.005,10"},
          {"12/03/2024", "Ανάληψη", "60,00"},       {"14/03/2024", "Αγορά", "799,99"},
          {"15/03/2024", "Προμήθεια", "24,35"},     {"18/03/2024", "Κατάθεση", "3.420,80"},
          {"20/03/2024", "Πληρωμή", "158,00"},      {"22/03/2024", "Αγορά", "92,15"}};
}

// The spelled-out vector type makes this call the overload for several tables with one table in
// it, not itself.
Image scanned_statement(const std::vector<StatementRow>& rows, int dpi) {
  return scanned_statement(std::vector<std::vector<StatementRow>>{rows}, dpi);
}

Image scanned_statement(const std::vector<std::vector<StatementRow>>& tables, int dpi) {
  constexpr double kSize = 11;
  constexpr double kAmountRight = 500;
  constexpr double kPitch = 22;
  FixtureDoc doc;
  // Measures at kSize only; it right-aligns the amounts, so each one starts at kAmountRight minus
  // its own width.
  const auto width = [&](const std::string& s) {
    double em = 0;
    for (char32_t c : text::to_u32(s)) em += doc.font().advance_em(c);
    return em * kSize;
  };
  PageSpec page;
  page.content = doc.text(60, 740, 14, "Αντίγραφο κίνησης λογαριασμού");
  double y = 700;
  // Nothing starts a new page. With 12 rows a table headed at 700 leaves the next heading at 700 -
  // 24 - 12 * 22 - 44 = 368, and a third would start at 36 and run off the bottom.
  for (const std::vector<StatementRow>& rows : tables) {
    page.content += doc.text(60, y, kSize, "Ημερομηνία") + doc.text(170, y, kSize, "Περιγραφή") +
                    doc.text(446, y, kSize, "Ποσό (€)");
    y -= 24;
    for (const StatementRow& row : rows) {
      page.content += doc.text(60, y, kSize, row.date) + doc.text(170, y, kSize, row.description) +
                      doc.text(kAmountRight - width(row.amount), y, kSize, row.amount);
      y -= kPitch;
    }
    y -= 2 * kPitch;
  }
  doc.add_page(page);
  // Declared before the document, so it is destroyed after it and the file outlives its reader.
  TempDir dir;
  doc.save(dir / "statement.pdf");
  const pdf::Document pdf = pdf::Document::open(dir / "statement.pdf");
  return decode_jpeg(encode_jpeg(pdf.load_page(0).render(dpi)));
}

std::filesystem::path scanned_page_pdf(const Image& image, const std::filesystem::path& path) {
  FixtureDoc doc;
  // Declared as DeviceRGB, so the image has to be a colour one.
  const int im = doc.raw().add_stream(
      "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width()) + " /Height " +
          std::to_string(image.height()) +
          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
      encode_jpeg(image, 95));
  PageSpec page;
  // The image is stretched to 612 x 792 points whatever its proportions.
  page.content = "q 612 0 0 792 0 0 cm /Im0 Do Q\n";
  page.extra_resources = "/XObject << /Im0 " + std::to_string(im) + " 0 R >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
