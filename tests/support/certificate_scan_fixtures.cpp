/*
 * Builds one-page certificates from a table of three holders and turns a document into a PDF of
 * scanned pages. The first step places text pieces and ruled lines in PDF points and records each
 * marked datum in the document's values, so that a piece carries the index of its value. The
 * second step prints each page, renders it, passes the picture through the scanner effects and
 * puts it on a new page as the sole content. The index ties the two together: the one given as
 * `omit` is a position in that values list.
 */
#include "support/certificate_scan_fixtures.h"

#include <array>
#include <stdexcept>

#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

namespace {

using FT = FindingType;

// The strings that differ between certificates, as printed. Some must agree: the first six digits
// of amka are the birth date as DDMMYY (15/12/1949 gives 151249).
struct Holder {
  const char* company;
  const char* employer_afm;
  const char* tax_office;
  const char* surname;
  const char* first_name;
  const char* father;
  const char* afm;
  const char* amka;
  // The digits of amka with a space after the seventh, printed in the closing paragraph.
  const char* amka_spaced;
  const char* birth;
  const char* street;
  const char* postcode;
  // The IBAN is kept in two parts because it is printed across a line break; joined with one space
  // they form the recorded value.
  const char* iban_head;
  const char* iban_tail;
  const char* ip;
  const char* phone;
  const char* mobile;
  const char* email;
  const char* place_date;
};

// Built on the first call and kept for the whole run, so references into it stay valid. Raising
// kCertificateHolders without adding a row would leave a row of null pointers, which cannot be
// turned into strings.
const std::array<Holder, kCertificateHolders>& holders() {
  static const std::array<Holder, kCertificateHolders> all = {{
      {"ΒΗΤΑ ΕΜΠΟΡΙΚΗ Α.Ε.", "380244240", "Α' ΠΑΤΡΩΝ", "ΑΝΤΩΝΙΟΥ", "ΔΗΜΗΤΡΙΟΣ", "ΠΕΤΡΟΣ",
       "479532899", "15124946763", "1512494 6763", "15/12/1949", "Κορίνθου 45", "26221",
       "GR16 0110 1250", "0000 0001 2300 695", "85.74.158.204", "2610 345678", "6944123456",
       "misthodosia@betaemporiki.gr", "28/02/2024"},
      {"ΓΑΜΑ ΣΥΜΒΟΥΛΕΥΤΙΚΗ Ε.Π.Ε.", "997024611", "ΙΓ' ΑΘΗΝΩΝ", "ΚΑΛΑΜΑΡΑ", "ΑΙΚΑΤΕΡΙΝΗ",
       "ΓΕΩΡΓΙΟΣ", "801134259", "03077805517", "0307780 5517", "03/07/1978", "Ερμού 112",
       "10563", "GR20 0172 0100", "0001 2345 6789 012", "94.66.210.17", "210 3456789",
       "6977554433", "payroll@gamma-symvouleftiki.gr", "15/03/2024"},
      {"ΔΕΛΤΑ ΛΟΓΙΣΤΙΚΗ Ο.Ε.", "094014213", "Δ' ΘΕΣΣΑΛΟΝΙΚΗΣ", "ΜΑΥΡΟΓΙΑΝΝΗΣ", "ΝΙΚΟΛΑΟΣ",
       "ΙΩΑΝΝΗΣ", "065238176", "11088723454", "1108872 3454", "11/08/1987", "Τσιμισκή 27",
       "54623", "GR52 0260 0000", "0000 1234 5678 901", "176.92.4.130", "2310 456789",
       "6932109876", "info@deltalogistiki.gr", "05/04/2024"},
  }};
  return all;
}

// Hands out value indices, each value kept with its kind; every value is on
// page 0.
class Values {
 public:
  // Keeps a reference to the caller's vector, which must outlive this object.
  explicit Values(std::vector<CorpusValue>& values) : values_(values) {}
  // The index is the position just filled, so the first value gets 0. Used directly when no single
  // piece prints the whole value.
  int add(FT type, std::string text) {
    values_.push_back({type, std::move(text), 0});
    return static_cast<int>(values_.size()) - 1;
  }
  // Records a copy first and moves the text into the piece afterwards; the other way round could
  // record an emptied string.
  Piece operator()(FT type, std::string text) {
    const int index = add(type, text);
    return {std::move(text), index};
  }

 private:
  std::vector<CorpusValue>& values_;
};

}  // namespace

CorpusDocument scanned_certificate(int holder) {
  // Checked before the cast below, which would turn a negative holder into a huge index.
  if (holder < 0 || holder >= kCertificateHolders) throw std::out_of_range("certificate holder");
  const Holder& h = holders()[static_cast<std::size_t>(holder)];
  CorpusDocument d{CorpusKind::earnings_certificate, std::vector<RoadPage>(1), {}};
  Values v(d.values);
  RoadPage& page = d.pages[0];
  // Braced lists are evaluated left to right, so the company name gets index 0 and the employer's
  // number index 1.
  page.lines = {
      {72, 800, 13, {{"ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΑΠΟ ΜΙΣΘΩΤΗ ΕΡΓΑΣΙΑ"}}},
      {72, 782, 10, {{"Φορολογικό έτος 2023"}}},
      {72, 756, 10, {{"Επωνυμία εργοδότη: "}, v(FT::COMPANY_NAME, h.company)}},
      {72,
       738,
       10,
       {{"Α.Φ.Μ.: "}, v(FT::AFM, h.employer_afm), {"   Δ.Ο.Υ.: " + std::string(h.tax_office)}}},
      {72, 712, 10, {{"ΣΤΟΙΧΕΙΑ ΔΙΚΑΙΟΥΧΟΥ"}}},
  };
  // The holder's table: four columns between the x edges, rows of kRow
  // points down from kTop, ruled between every row and column.
  constexpr std::array<double, 5> kEdges = {66, 170, 300, 404, 530};
  constexpr double kTop = 702;
  constexpr double kRow = 22;
  // The baseline sits 7 points above the row's lower rule: row 0 spans 702 to 680 and its text
  // stands at 687.
  const auto baseline = [&](int row) { return kTop - kRow * (row + 1) + 7; };
  // Text starts 6 points inside the cell's left edge, so column 0 begins at 72, in line with the
  // text outside the table.
  const auto cell = [&](int column) { return kEdges[static_cast<std::size_t>(column)] + 6; };
  const auto row = [&](int r, const char* left_label, Piece left, const char* right_label,
                       Piece right) {
    page.lines.push_back({cell(0), baseline(r), 10, {{left_label}}});
    page.lines.push_back({cell(1), baseline(r), 10, {std::move(left)}});
    page.lines.push_back({cell(2), baseline(r), 10, {{right_label}}});
    page.lines.push_back({cell(3), baseline(r), 10, {std::move(right)}});
  };
  // Both v calls are arguments of one call, whose order C++ leaves open. Either name may get the
  // lower index, but each piece still carries the index of its own value.
  row(0, "Επώνυμο", v(FT::NAME, h.surname), "Όνομα", v(FT::NAME, h.first_name));
  row(1, "Πατρώνυμο", v(FT::NAME, h.father), "Α.Φ.Μ.", v(FT::AFM, h.afm));
  row(2, "Α.Μ.Κ.Α.", v(FT::AMKA, h.amka), "Ημ/νία γέννησης", v(FT::BIRTH_DATE, h.birth));
  row(3, "Διεύθυνση", v(FT::ADDRESS, h.street), "Τ.Κ.", v(FT::POSTAL_CODE, h.postcode));
  // Must equal the number of row calls above. Four rows need five horizontal rules, from 702 down
  // to 614.
  constexpr int kRows = 4;
  for (int r = 0; r <= kRows; ++r) {
    page.rules.push_back({kEdges.front(), kTop - kRow * r, kEdges.back(), kTop - kRow * r});
  }
  for (const double x : kEdges) page.rules.push_back({x, kTop - kRow * kRows, x, kTop});

  page.lines.push_back({72, 582, 10, {{"Ακαθάριστες αποδοχές"}}});
  page.lines.push_back({380, 582, 10, {v(FT::MONEY_AMOUNT, "18.540,00 €")}});
  page.lines.push_back({72, 564, 10, {{"Κρατήσεις ασφαλιστικών ταμείων"}}});
  page.lines.push_back({380, 564, 10, {v(FT::MONEY_AMOUNT, "2.912,35 €")}});
  page.lines.push_back({72, 546, 10, {{"Παρακρατηθείς φόρος"}}});
  page.lines.push_back({380, 546, 10, {v(FT::MONEY_AMOUNT, "1.204,80 €")}});

  // The closing paragraph, 15 points a line.
  const int iban = v.add(FT::IBAN, std::string(h.iban_head) + " " + h.iban_tail);
  page.lines.push_back({72,
                        500,
                        11,
                        {{"Οι αποδοχές καταβλήθηκαν στον τραπεζικό λογαριασμό "},
                         {h.iban_head, iban}}});
  page.lines.push_back(
      {72, 485, 11, {{h.iban_tail, iban}, {" του δικαιούχου με την ένδειξη μισθοδοσία."}}});
  page.lines.push_back({72,
                        470,
                        11,
                        {{"Η αίτηση υποβλήθηκε ηλεκτρονικά και η σύνδεση έγινε από "},
                         v(FT::IP_ADDRESS, h.ip),
                         {"."}}});
  page.lines.push_back({72,
                        455,
                        11,
                        {{"Πληροφορίες στο τηλέφωνο "},
                         v(FT::PHONE, h.phone),
                         {" ή στο κινητό "},
                         v(FT::PHONE, h.mobile),
                         {"."}}});
  page.lines.push_back(
      {72, 440, 11, {{"Γράψτε μας στη διεύθυνση "}, v(FT::EMAIL, h.email), {"."}}});
  // The spaced number is a value of its own, apart from the one in the table, so omitting one
  // leaves the other printed.
  page.lines.push_back({72,
                        425,
                        11,
                        {{"Ο δικαιούχος είναι ασφαλισμένος με Α.Μ.Κ.Α. "},
                         v(FT::AMKA, h.amka_spaced),
                         {" στον e-ΕΦΚΑ."}}});
  page.lines.push_back({72, 390, 11, {{"Ημερομηνία έκδοσης "}, v(FT::DATE, h.place_date)}});
  page.lines.push_back({330, 350, 11, {{"Για την εταιρεία"}}});
  return d;
}

std::string scanned_certificate_pdf(const CorpusDocument& document, int dpi, int omit) {
  FixtureDoc doc;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    const RoadPage& page = document.pages[p];
    TempDir dir;
    // The print holds this one page, which is why page 0 is loaded whatever p is.
    write_file(dir / "print.pdf", road_pdf({page}, omit));
    const Image render = pdf::Document::open(dir / "print.pdf").load_page(0).render(dpi);
    // The last flaw number depends on the page index alone (3000 for the first page), so it is the
    // same on every run.
    const ScannerImage scan =
        scanner_image(render, ScanFlaws{0.4, true, 3000u + static_cast<unsigned>(p)});
    PageSpec layout = road_page_frame(page);
    const std::array<double, 4>& box = page.media_box;
    const int image = add_scanner_image(doc, scan);
    layout.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
    // A PDF image fills the unit square, so the matrix scales it to the width and height of the
    // media box and moves it to the box's lower left corner.
    layout.content = "q " + std::to_string(box[2] - box[0]) + " 0 0 " +
                     std::to_string(box[3] - box[1]) + " " + std::to_string(box[0]) + " " +
                     std::to_string(box[1]) + " cm /Im0 Do Q\n";
    doc.add_page(std::move(layout));
  }
  return doc.bytes();
}

}  // namespace quorvel::fixtures
