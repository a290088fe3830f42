#include "support/scanned_fixtures.h"

#include <string_view>

#include "base/text.h"
#include "records/ocr_records.h"
#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

namespace {

constexpr double kPageHeight = 842;
constexpr double kSize = 11;
constexpr double kLeft = 60;
constexpr double kLineStep = 28;

// A row "label value" of one page; a row without a value is prose.
struct Row {
  std::string_view label;
  std::string_view value;
  FindingType type = FindingType::NAME;
  // The marked text starts at the label (a residence is marked with it).
  bool with_label = false;
};

// «Υπεύθυνη Δήλωση» as the form is laid out: the addressee, the declarant's
// particulars one per row, the declaration and its date.
const std::vector<Row>& declaration_rows() {
  static const std::vector<Row> rows = {
      {"ΥΠΕΥΘΥΝΗ ΔΗΛΩΣΗ", {}},
      {"ΠΡΟΣ: Δήμο Αθηναίων", {}},
      {"Όνομα:", "Γεώργιος", FindingType::NAME},
      {"Επώνυμο:", "Παπαδόπουλος", FindingType::NAME},
      {"Ημερομηνία γέννησης:", "12/03/1980", FindingType::BIRTH_DATE},
      {"Αριθμός Δελτίου Ταυτότητας:", "ΑΒ123456", FindingType::ADT},
      {"ΑΦΜ:", "094014201", FindingType::AFM},
      {"Τηλ:", "2101234567", FindingType::PHONE},
      {"Email:", "gpapad@example.gr", FindingType::EMAIL},
      {"IBAN:", "GR16 0110 1250 0000 0001 2300 695", FindingType::IBAN},
      {"Με ατομική μου ευθύνη δηλώνω ότι τα στοιχεία είναι αληθή.", {}},
      {"Ημερομηνία:", "05/06/2024", FindingType::DATE},
  };
  return rows;
}

// An employer's certificate: the company, its tax number, the employee and
// the employee's residence, contact, start date and salary account.
const std::vector<Row>& certificate_rows() {
  static const std::vector<Row> rows = {
      {"ΒΕΒΑΙΩΣΗ ΕΡΓΟΔΟΤΗ", {}},
      {"Η εταιρεία", "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", FindingType::COMPANY_NAME},
      {"ΑΦΜ Εργοδότη:", "098765430", FindingType::AFM},
      {"Ονοματεπώνυμο:", "Νικόλαος Γεωργίου", FindingType::NAME},
      {"κατοίκου", "Πειραιά", FindingType::ADDRESS, true},
      {"Τηλέφωνο:", "6912345678", FindingType::PHONE},
      {"Ημερομηνία πρόσληψης:", "01/02/2019", FindingType::DATE},
      {"IBAN:", "GR20 0172 0100 0001 2345 6789 012", FindingType::IBAN},
  };
  return rows;
}

double text_width(const DejaVuFont& font, std::string_view utf8) {
  double em = 0;
  for (char32_t c : text::to_u32(utf8)) em += font.advance_em(c);
  return em * kSize;
}

void add_page(FixtureDoc& doc, const std::vector<Row>& rows, int page_number,
              ScannedCorpus& corpus) {
  const double px = DEFAULT_DPI / 72.0;
  std::string content;
  double y = 780;
  for (const Row& row : rows) {
    content += doc.text(kLeft, y, kSize, row.label);
    if (!row.value.empty()) {
      const double value_x =
          kLeft + text_width(doc.font(), row.label) + text_width(doc.font(), " ");
      content += doc.text(value_x, y, kSize, row.value);
      const double x0 = row.with_label ? kLeft : value_x;
      const double x1 = value_x + text_width(doc.font(), row.value);
      const double top = kPageHeight - (y + doc.font().ascent_em() * kSize);
      const double bottom = kPageHeight - (y + doc.font().descent_em() * kSize);
      std::string marked(row.value);
      if (row.with_label) {
        marked = std::string(row.label) + " " + marked;
      } else {
        const double label_x1 = kLeft + text_width(doc.font(), row.label);
        corpus.labels.push_back({std::string(row.label),
                                 page_number,
                                 {kLeft * px, top * px, label_x1 * px, bottom * px}});
      }
      corpus.values.push_back(
          {row.type, marked, page_number, {x0 * px, top * px, x1 * px, bottom * px}});
    }
    y -= kLineStep;
  }
  PageSpec page;
  page.media_box = {0, 0, 595, kPageHeight};
  page.content = content;
  doc.add_page(page);
}

}  // namespace

ScannedCorpus scanned_corpus_pdf(const std::filesystem::path& path, int pages) {
  FixtureDoc doc;
  ScannedCorpus corpus{path, {}, {}};
  for (int p = 0; p < pages; ++p) {
    add_page(doc, p % 2 == 0 ? declaration_rows() : certificate_rows(), p, corpus);
  }
  doc.save(path);
  return corpus;
}

}  // namespace quorvel::fixtures
