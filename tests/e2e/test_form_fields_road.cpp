// Generated Greek forms driven along the road of a native document with the
// form-field pass in it: the source version and page texts, the text
// detectors and the money glyphs of every native page, the form-field pass of
// each native page merged into that page's findings, the location of the
// whole list and the confirmed export of every finding. Each value a person
// would mark is found, located and dark in the copy, or listed as a gap.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "fields/find_native_structured_fields.h"
#include "location/occurrences.h"
#include "money/detector_text.h"
#include "money/money_adapter.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "records/detector.h"
#include "records/detector_keys.h"
#include "support/detector_support.h"
#include "support/export_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::kUnderValue;
using fixtures::Line;
using fixtures::RoadPage;
using FT = FindingType;
using C = Confidence;

// A returned NAME or COMPANY_NAME first drops every earlier finding that it
// covers and is then added; any other returned finding joins an earlier one
// at the same bound occurrence, or is added.
void merge_page_fields(std::vector<Finding>& page, const std::vector<Finding>& returned) {
  for (const Finding& f : returned) {
    if (f.type == FT::NAME || f.type == FT::COMPANY_NAME) {
      std::erase_if(page, [&](const Finding& e) { return covers_discovery(e, f); });
      page.push_back(f);
      continue;
    }
    const bool joined = std::any_of(page.begin(), page.end(),
                                    [&](const Finding& e) { return same_bound_occurrence(e, f); });
    if (!joined) page.push_back(f);
  }
}

struct Road {
  std::string version;
  std::vector<Finding> located;
};

Road run_road(const std::filesystem::path& pdf, const DetectionOptions& options) {
  Road road;
  road.version = document_version(pdf);
  const std::shared_ptr<const SourceAnalysis> reading = source_analysis(pdf, road.version);
  const pdf::Document doc = pdf::Document::open(pdf);
  DetectionOptions text_options = options;
  text_options.money_amount = false;
  std::set<int> native;
  std::vector<Finding> findings;
  for (const PageClassification& page : reading->classification().pages) {
    EXPECT_EQ(page.kind, PageKind::NATIVE_TEXT) << "page " << page.page_number;
    if (page.kind != PageKind::NATIVE_TEXT) continue;
    native.insert(page.page_number);
    const pdf::Page engine_page = doc.load_page(page.page_number);
    std::vector<Finding> found =
        detect_in_text(reading->texts.at(static_cast<std::size_t>(page.page_number)),
                       page.page_number, text_options);
    if (options.money_amount) {
      for (Finding& f : money::native_findings(engine_page, page.page_number))
        found.push_back(std::move(f));
    }
    merge_page_fields(found, native_structured_fields::find_native_structured_fields(
                                 engine_page, options, page.page_number));
    for (Finding& f : found) {
      f.source_version = road.version;
      findings.push_back(std::move(f));
    }
  }
  road.located = locate_analysis(pdf, findings, native, {}, DEFAULT_DPI);
  return road;
}

// One value a person would mark: its kind, text and confidence on `page`,
// and the number of rectangles of each place where it is located, in
// ascending order (0 for a finding that the text layer does not place).
// `covers_label`: the finding reaches over a label, whose glyphs it paints.
struct Value {
  FT type;
  std::string text;
  C confidence;
  std::vector<std::size_t> places;
  bool covers_label = false;
  int page = 0;
};

bool is_value(const Value& v, const Finding& f) {
  return v.type == f.type && v.text == f.text && v.page == f.page_number;
}

std::vector<Value> on_pages(const std::vector<Value>& values, int pages) {
  std::vector<Value> out;
  for (int p = 0; p < pages; ++p) {
    for (Value v : values) {
      v.page = p;
      out.push_back(v);
    }
  }
  return out;
}

// The road over `pages` with `options`: each of `expected` found and located
// as listed, nothing else found, every finding with a box painted and every
// other one reported,
// every glyph pixel of every value index below `value_count` but those in
// `gaps` dark, no context glyph covered, the copy a clean raster without
// text and the source untouched.
void expect_road(const std::vector<RoadPage>& pages, const DetectionOptions& options,
                 const std::vector<Value>& expected, int value_count, const std::set<int>& gaps) {
  fixtures::TempDir dir;
  const std::filesystem::path pdf = dir / "form.pdf";
  fixtures::write_file(pdf, fixtures::road_pdf(pages));
  const std::string source_bytes = fixtures::read_file(pdf);
  const Road road = run_road(pdf, options);

  for (const Value& e : expected) {
    SCOPED_TRACE(std::string(to_string(e.type)) + " " + e.text + " p" + std::to_string(e.page));
    std::vector<std::size_t> places;
    for (const Finding& f : road.located) {
      if (!is_value(e, f)) continue;
      places.push_back(f.rectangles().size());
      EXPECT_EQ(f.confidence(), e.confidence);
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, e.places);
  }
  for (const Finding& f : road.located) {
    const bool listed = std::any_of(expected.begin(), expected.end(),
                                    [&](const Value& e) { return is_value(e, f); });
    EXPECT_TRUE(listed) << f;
    EXPECT_EQ(f.source_version, road.version) << f;
  }

  // Every finding confirmed: each one with a box is painted, one without is
  // reported and paints nothing.
  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, dir / "form_out.pdf", road.located, options);
  for (const Finding& f : road.located) {
    const bool outcome = std::any_of(summary.outcomes.begin(), summary.outcomes.end(),
                                     [&](const PaintOutcome& o) { return o.finding == f; });
    EXPECT_TRUE(outcome) << f;
  }
  std::size_t unplaced = 0;
  for (const PaintOutcome& o : summary.outcomes) {
    if (!o.finding.bbox) {
      ++unplaced;
      EXPECT_EQ(o.status, PaintStatus::no_bbox) << o.finding;
      continue;
    }
    EXPECT_EQ(o.status, PaintStatus::painted) << o.finding;
    EXPECT_EQ(o.painted_boxes, o.submitted_boxes) << o.finding;
  }
  EXPECT_EQ(summary.unresolved().size(), unplaced);
  EXPECT_EQ(verify_sanitized(summary.output_path), static_cast<int>(pages.size()));
  fixtures::expect_no_text(summary.output_path);
  EXPECT_EQ(fixtures::read_file(pdf), source_bytes);
  fixtures::expect_values_dark(pages, pdf, summary.output_path, value_count, dir.path(), gaps);
  std::vector<PaintOutcome> within_values;
  for (const PaintOutcome& o : summary.outcomes) {
    const bool over_label = std::any_of(expected.begin(), expected.end(), [&](const Value& e) {
      return e.covers_label && is_value(e, o.finding);
    });
    if (!over_label) within_values.push_back(o);
  }
  fixtures::expect_context_readable(pages, pdf, within_values, dir.path());
}

// ---------------------------------------------------------------- the application form

enum FormValue {
  kApplicant,
  kFather,
  kTaxNumber,
  kInsurance,
  kStreet,
  kIban,
  kFailedIban,
  kPhone,
  kTaxOffice,
  kSpouse,
  kSpouseInitial,
  kFormValueCount
};

// One page of an application form: colon labels with their values inline,
// to the right, on the next row and wrapped over two rows, and a failed IBAN
// under an account label.
RoadPage application_page() {
  RoadPage page;
  page.lines = {
      {72, 790, 14, {{"ΑΙΤΗΣΗ ΧΟΡΗΓΗΣΗΣ ΕΠΙΔΟΜΑΤΟΣ"}}},
      {72, 760, 11, {{"Ονοματεπώνυμο: "}, {"Ελένη Καραγιάννη", kApplicant}}},
      {72, 740, 11, {{"Πατρώνυμο:"}}},
      {200, 740, 11, {{"Δημήτριος", kFather}}},
      {72, 720, 11, {{"ΑΦΜ:"}}},
      {200, 720, 11, {{"094014201", kTaxNumber}}},
      {72, 700, 11, {{"ΑΜΚΑ:"}}},
      {72, 686, 11, {{"15058212349", kInsurance}}},
      {72, 660, 11, {{"Διεύθυνση: "}, {"Λεωφόρος Κηφισίας 112", kStreet}}},
      {kUnderValue, 646, 11, {{"Μαρούσι", kStreet}}},
      {72, 620, 11, {{"IBAN: "}, {"GR16 0110 1250 0000", kIban}}},
      {72, 606, 11, {{"0001 2300 695", kIban}}},
      {72, 580, 11, {{"Αριθμός Λογαριασμού:"}}},
      {72, 566, 11, {{"GR16 0110 1250 0000 0001 2300 696", kFailedIban}}},
      {72, 540, 11, {{"Τηλέφωνο: "}, {"210 6123456", kPhone}}},
      {72, 520, 11, {{"Δ.Ο.Υ.: "}, {"Α\u0384 ΑΘΗΝΩΝ", kTaxOffice}}},
      {72, 490, 11, {{"Ονοματεπώνυμο Συζύγου: "}, {"Νικόλαος Ρήγας", kSpouse}}},
      {kUnderValue, 476, 11, {{"Π.", kSpouseInitial}}},
      {72, 440, 11, {{"Δηλώνω ότι τα παραπάνω στοιχεία είναι αληθή."}}},
  };
  return page;
}

// The form upright, on a box at (100, 100), upright in page space on a page
// shown turned, and turned in a landscape box shown upright.
std::vector<RoadPage> application_form() {
  std::vector<RoadPage> pages(4, application_page());
  pages[1].media_box = {100, 100, 695, 942};
  pages[2].rotate = 90;
  pages[3].landscape = true;
  return pages;
}

// What the road finds on every page of the form under the usual categories.
// The text detectors read the wrapped IBAN from the page text, twice, and
// both readings are placed at its one place line by line (its second row
// starts under the label, on the line below); the form-field pass boxes it
// piece by piece as well. The labelled phone is found twice
// at one place: by the text detectors as one row, by the identifier labels
// as its two words.
std::vector<Value> application_values() {
  return {
      {FT::NAME, "Ελένη Καραγιάννη", C::HIGH, {1}},
      {FT::NAME, "Δημήτριος", C::HIGH, {1}},
      {FT::AFM, "094014201", C::HIGH, {1}},
      {FT::AMKA, "15058212349", C::HIGH, {1}},
      {FT::ADDRESS, "Λεωφόρος Κηφισίας 112", C::HIGH, {1}},
      {FT::ADDRESS, "Λεωφόρος Κηφισίας 112 Μαρούσι", C::HIGH, {4}},
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", C::HIGH, {2}},
      {FT::IBAN, "GR16 0110 1250 0000\n0001 2300 695", C::HIGH, {2}},
      {FT::LABELED_IDENTIFIER, "GR16 0110 1250 0000 0001 2300 696", C::REVIEW, {1}},
      {FT::PHONE, "210 6123456", C::HIGH, {1, 2}},
      {FT::NAME, "Νικόλαος Ρήγας", C::HIGH, {1}},
  };
}

// A known gap: the initial under the spouse's name. The value shares its
// label's run, so the initial is measured from the value's own text box,
// which must lie inside the run's box with no tolerance; the tight glyph
// box of the value reaches a fraction of a point beyond the run's font-metric
// box, the value's box is not found inside its run, and no initial follows.
constexpr FormValue kMissedInitial = kSpouseInitial;

// The tax office is a kind of the complete selection only.
TEST(FormFieldRoad, AnApplicationFormUnderTheUsualCategories) {
  expect_road(application_form(), fixtures::main_window_options(),
              on_pages(application_values(), 4), kFormValueCount, {kTaxOffice, kMissedInitial});
}

// With every switch on, the account label of the identifier pass binds the
// failed IBAN as well (word by word), the tax office is found, and the house
// number is also an all-numbers value of its own.
TEST(FormFieldRoad, AnApplicationFormWithEverySwitchOn) {
  std::vector<Value> values = application_values();
  for (Value& v : values) {
    if (v.type == FT::LABELED_IDENTIFIER) v.places = {1, 7};
  }
  values.push_back({FT::TAX_OFFICE, "Α\u0384 ΑΘΗΝΩΝ", C::HIGH, {2}});
  values.push_back({FT::ALL_NUMBERS, "112", C::HIGH, {1}});
  expect_road(application_form(), fixtures::options_with_all(true), on_pages(values, 4),
              kFormValueCount, {kMissedInitial});
}

// ---------------------------------------------------------------- the earnings certificate

enum CertificateValue {
  kEmployer,
  kEmployerAfm,
  kEmployerAddress,
  kSurname,
  kGivenName,
  kFatherName,
  kHolderAfm,
  kHolderAmka,
  kHome,
  kHomePostal,
  kGross,
  kWithheld,
  kCertificateValueCount
};

// One page on a box at (100, 100): a label/value table, labels with and
// without colons at x 72, their values in a column at x 240.
std::vector<RoadPage> earnings_certificate() {
  struct Row {
    double y;
    const char* label;
    const char* value;
    int index;
  };
  const std::vector<Row> rows = {
      {740, "Επωνυμία:", "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", kEmployer},
      {724, "ΑΦΜ εργοδότη", "094014213", kEmployerAfm},
      {708, "Διεύθυνση", "Λεωφόρος Συγγρού 44, Αθήνα", kEmployerAddress},
      {660, "Επώνυμο", "Παπαδοπούλου", kSurname},
      {644, "Όνομα:", "Αικατερίνη", kGivenName},
      {628, "Πατρώνυμο", "Ιωάννης", kFatherName},
      {612, "Α.Φ.Μ.:", "094014201", kHolderAfm},
      {596, "ΑΜΚΑ", "15058212349", kHolderAmka},
      {580, "Διεύθυνση κατοικίας:", "Πανεπιστημίου 42", kHome},
      {564, "Τ.Κ.", "10679", kHomePostal},
      {516, "Ακαθάριστες αποδοχές", "18.540,00 €", kGross},
      {500, "Παρακρατηθείς φόρος:", "2.315,40 €", kWithheld},
  };
  std::vector<RoadPage> pages(1);
  pages[0].media_box = {100, 100, 695, 942};
  pages[0].lines = {
      {72, 790, 14, {{"ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΦΟΡΟΛΟΓΙΚΟΥ ΕΤΟΥΣ 2023"}}},
      {72, 760, 11, {{"Α. Στοιχεία εργοδότη"}}},
      {72, 680, 11, {{"Β. Στοιχεία εργαζομένου"}}},
      {72, 536, 11, {{"Γ. Αποδοχές"}}},
  };
  for (const Row& r : rows) {
    pages[0].lines.push_back({72, r.y, 11, {{r.label}}});
    pages[0].lines.push_back({240, r.y, 11, {{r.value, r.index}}});
  }
  return pages;
}

// Every value of the certificate under the usual categories; the employer's
// name is a company name, a kind outside them. The text detectors read the
// employer's label and street as one address as well, which paints the label
// "Διεύθυνση".
std::vector<Value> certificate_values() {
  return {
      {FT::AFM, "094014213", C::HIGH, {1}},
      {FT::ADDRESS, "Λεωφόρος Συγγρού 44, Αθήνα", C::HIGH, {1}},
      {FT::ADDRESS, "Διεύθυνση Λεωφόρος Συγγρού 44", C::HIGH, {1}, true},
      {FT::NAME, "Παπαδοπούλου", C::HIGH, {1}},
      {FT::NAME, "Αικατερίνη", C::HIGH, {1}},
      {FT::NAME, "Ιωάννης", C::HIGH, {1}},
      {FT::AFM, "094014201", C::HIGH, {1}},
      {FT::AMKA, "15058212349", C::HIGH, {1}},
      {FT::ADDRESS, "Πανεπιστημίου 42", C::HIGH, {1}},
      {FT::POSTAL_CODE, "10679", C::HIGH, {1}},
      {FT::MONEY_AMOUNT, "18.540,00 €", C::HIGH, {1}},
      {FT::MONEY_AMOUNT, "2.315,40 €", C::HIGH, {1}},
  };
}

TEST(FormFieldRoad, AnEarningsCertificateUnderTheUsualCategories) {
  expect_road(earnings_certificate(), fixtures::main_window_options(), certificate_values(),
              kCertificateValueCount, {kEmployer});
}

// With every switch on the employer's name is found, and every number of the
// page is an all-numbers value too (the year of the heading among them, so
// that the heading loses it), besides the kinds that own them.
TEST(FormFieldRoad, AnEarningsCertificateWithEverySwitchOn) {
  std::vector<Value> values = certificate_values();
  values.push_back({FT::COMPANY_NAME, "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", C::HIGH, {1}});
  for (const char* number : {"44", "42", "10679", "18.540,00", "2.315,40"}) {
    values.push_back({FT::ALL_NUMBERS, number, C::HIGH, {1}});
  }
  values.push_back({FT::ALL_NUMBERS, "2023", C::HIGH, {1}, true});
  expect_road(earnings_certificate(), fixtures::options_with_all(true), values,
              kCertificateValueCount, {});
}

// ---------------------------------------------------------------- the invoice

enum InvoiceValue {
  kSupplier,
  kSupplierAfm,
  kSupplierOffice,
  kSupplierAddress,
  kSupplierPhone,
  kCustomer,
  kCustomerAfm,
  kCustomerOffice,
  kCustomerAddress,
  kItemAmounts,
  kInvoiceValueCount
};

// An invoice: supplier and customer blocks side by side, then an items table.
std::vector<RoadPage> invoice() {
  std::vector<RoadPage> pages(1);
  pages[0].lines = {
      {72, 790, 14, {{"ΤΙΜΟΛΟΓΙΟ ΠΩΛΗΣΗΣ"}}},
      {72, 760, 11, {{"ΕΚΔΟΤΗΣ"}}},
      {320, 760, 11, {{"ΠΕΛΑΤΗΣ"}}},
      {72, 740, 10, {{"Επωνυμία: "}, {"ΔΕΛΤΑ ΕΜΠΟΡΙΚΗ Ε.Π.Ε.", kSupplier}}},
      {320, 740, 10, {{"Επωνυμία: "}, {"ΓΑΜΜΑ ΤΕΧΝΙΚΗ Α.Ε.", kCustomer}}},
      {72, 726, 10, {{"ΑΦΜ: "}, {"094014225", kSupplierAfm}}},
      {320, 726, 10, {{"ΑΦΜ: "}, {"094014237", kCustomerAfm}}},
      {72, 712, 10, {{"ΔΟΥ: "}, {"Α\u0384 ΠΕΙΡΑΙΑ", kSupplierOffice}}},
      {320, 712, 10, {{"ΔΟΥ: "}, {"ΚΑΛΑΜΑΡΙΑΣ", kCustomerOffice}}},
      {72, 698, 10, {{"Διεύθυνση: "}, {"Ακτή Μιαούλη 21", kSupplierAddress}}},
      {320, 698, 10, {{"Διεύθυνση: "}, {"Εγνατίας 154", kCustomerAddress}}},
      {72, 684, 10, {{"Τηλέφωνο: "}, {"210 4123456", kSupplierPhone}}},
      {72, 650, 10, {{"Περιγραφή"}}},
      {300, 650, 10, {{"Ποσότητα"}}},
      {400, 650, 10, {{"Αξία"}}},
      {72, 636, 10, {{"Συντήρηση κλιματιστικών"}}},
      {300, 636, 10, {{"4"}}},
      {400, 636, 10, {{"320,00", kItemAmounts}}},
      {72, 622, 10, {{"Ανταλλακτικά"}}},
      {300, 622, 10, {{"2"}}},
      {400, 622, 10, {{"85,50", kItemAmounts}}},
  };
  return pages;
}

// Under the usual categories: the company names and tax offices are kinds
// outside them; the bare amounts of the value column are money for review.
std::vector<Value> invoice_values() {
  return {
      {FT::AFM, "094014225", C::HIGH, {1}},           {FT::AFM, "094014237", C::HIGH, {1}},
      {FT::ADDRESS, "Ακτή Μιαούλη 21", C::HIGH, {1}}, {FT::ADDRESS, "Εγνατίας 154", C::HIGH, {1}},
      {FT::PHONE, "210 4123456", C::HIGH, {1, 2}},    {FT::MONEY_AMOUNT, "320,00", C::REVIEW, {1}},
      {FT::MONEY_AMOUNT, "85,50", C::REVIEW, {1}},
  };
}

TEST(FormFieldRoad, AnInvoiceUnderTheUsualCategories) {
  expect_road(invoice(), fixtures::main_window_options(), invoice_values(), kInvoiceValueCount,
              {kSupplier, kCustomer, kSupplierOffice, kCustomerOffice});
}

// With every switch on the company names and tax offices are found and
// every number is an all-numbers value too (the quantities among them). The
// text detectors also read the end of the supplier's name and the customer's
// label beside it as one company name, which paints that label.
TEST(FormFieldRoad, AnInvoiceWithEverySwitchOn) {
  std::vector<Value> values = invoice_values();
  values.push_back({FT::COMPANY_NAME, "ΔΕΛΤΑ ΕΜΠΟΡΙΚΗ Ε.Π.Ε.", C::HIGH, {1}});
  values.push_back({FT::COMPANY_NAME, "ΓΑΜΜΑ ΤΕΧΝΙΚΗ Α.Ε.", C::HIGH, {1}});
  values.push_back({FT::COMPANY_NAME, "Ε.Π.Ε. Επωνυμία", C::HIGH, {1}, true});
  values.push_back({FT::TAX_OFFICE, "Α\u0384 ΠΕΙΡΑΙΑ", C::HIGH, {2}});
  values.push_back({FT::TAX_OFFICE, "ΚΑΛΑΜΑΡΙΑΣ", C::HIGH, {1}});
  for (const char* number : {"21", "154", "320,00", "85,50"}) {
    values.push_back({FT::ALL_NUMBERS, number, C::HIGH, {1}});
  }
  for (const char* quantity : {"4", "2"}) {
    values.push_back({FT::ALL_NUMBERS, quantity, C::HIGH, {1}, true});
  }
  expect_road(invoice(), fixtures::options_with_all(true), values, kInvoiceValueCount, {});
}

// ---------------------------------------------------------------- the bank statement

enum StatementValue {
  kHolder,
  kHolderAddress,
  kStatementIban,
  kAccountNumber,
  kCounterparty,
  kAmounts,
  kStatementValueCount
};

// A statement: the holder block, then a table of transactions with
// counterparties, amounts and balances.
std::vector<RoadPage> bank_statement() {
  std::vector<RoadPage> pages(1);
  pages[0].lines = {
      {72, 790, 14, {{"ΑΝΤΙΓΡΑΦΟ ΚΙΝΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ"}}},
      {72, 760, 10, {{"Δικαιούχος Λογαριασμού: "}, {"Σταύρος Μιχαηλίδης", kHolder}}},
      {72, 746, 10, {{"Διεύθυνση: "}, {"Αγίας Σοφίας 15", kHolderAddress}}},
      {72, 732, 10, {{"IBAN: "}, {"GR16 0110 1250 0000 0001 2300 695", kStatementIban}}},
      {72, 718, 10, {{"Αριθμός Λογαριασμού: "}, {"125/000000-12", kAccountNumber}}},
      {72, 690, 10, {{"Ημ/νία"}}},
      {140, 690, 10, {{"Περιγραφή"}}},
      {380, 690, 10, {{"Ποσό"}}},
      {460, 690, 10, {{"Υπόλοιπο"}}},
      {72, 676, 10, {{"03/01"}}},
      {140, 676, 10, {{"Μεταφορά από "}, {"Αναστασία Λάμπρου", kCounterparty}}},
      {380, 676, 10, {{"250,00", kAmounts}}},
      {460, 676, 10, {{"1.250,00", kAmounts}}},
      {72, 662, 10, {{"05/01"}}},
      {140, 662, 10, {{"Πληρωμή ΔΕΗ"}}},
      {380, 662, 10, {{"-", kAmounts}, {"84,20", kAmounts}}},
      {460, 662, 10, {{"1.165,80", kAmounts}}},
  };
  return pages;
}

// The amounts of the table's columns are money: those under "Ποσό" sure,
// and so the balances under "Υπόλοιπο" beside them; the debit's minus sign
// is painted with its figures.
std::vector<Value> statement_values() {
  return {
      {FT::NAME, "Σταύρος Μιχαηλίδης", C::HIGH, {1}},
      {FT::ADDRESS, "Αγίας Σοφίας 15", C::HIGH, {1}},
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", C::HIGH, {1, 7}},
      {FT::MONEY_AMOUNT, "250,00", C::HIGH, {1}},
      {FT::MONEY_AMOUNT, "1.250,00", C::HIGH, {1}},
      {FT::MONEY_AMOUNT, "84,20", C::HIGH, {1}},
      {FT::MONEY_AMOUNT, "1.165,80", C::HIGH, {1}},
  };
}

// Known gap of the statement: the counterparty named inside a transaction
// description (the party pass binds only values of party and purpose label
// cells). The account number is a labelled identifier, a kind outside the
// usual categories.
const std::set<int> kStatementGaps = {kCounterparty};

TEST(FormFieldRoad, ABankStatementUnderTheUsualCategories) {
  std::set<int> skipped = kStatementGaps;
  skipped.insert(kAccountNumber);
  expect_road(bank_statement(), fixtures::main_window_options(), statement_values(),
              kStatementValueCount, skipped);
}

// With every switch on the account number is found, and every number is an
// all-numbers value (the dates of the table among them), which paints the
// amounts; the counterparty stays a gap.
TEST(FormFieldRoad, ABankStatementWithEverySwitchOn) {
  std::vector<Value> values = statement_values();
  values.push_back({FT::LABELED_IDENTIFIER, "125/000000-12", C::HIGH, {1}});
  for (const char* number : {"15", "250,00", "1.250,00", "84,20", "1.165,80"}) {
    values.push_back({FT::ALL_NUMBERS, number, C::HIGH, {1}});
  }
  for (const char* date : {"03/01", "05/01"}) {
    values.push_back({FT::ALL_NUMBERS, date, C::HIGH, {1}, true});
  }
  expect_road(bank_statement(), fixtures::options_with_all(true), values, kStatementValueCount,
              {kCounterparty});
}

// ---------------------------------------------------------------- the lease

enum LeaseValue {
  kLessor,
  kLessorFather,
  kLessorId,
  kLessorAfm,
  kLessorOffice,
  kLessorCity,
  kLessorAddress,
  kTenant,
  kTenantFather,
  kTenantId,
  kTenantAfm,
  kProperty,
  kLessorSigner,
  kTenantSigner,
  kLeaseValueCount
};

// A lease in prose: two parties with patronymics, identity and tax numbers,
// tax office and address, the leased property, and a signature block.
std::vector<RoadPage> lease() {
  std::vector<RoadPage> pages(1);
  pages[0].lines = {
      {72, 790, 14, {{"ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ"}}},
      {72, 760, 10, {{"Στην Αθήνα σήμερα οι υπογράφοντες:"}}},
      {72,
       740,
       10,
       {{"1. "},
        {"Κωνσταντίνος Αλεξίου", kLessor},
        {" του "},
        {"Παναγιώτη", kLessorFather},
        {", κάτοχος ΑΔΤ "},
        {"ΑΚ 123456", kLessorId},
        {", ΑΦΜ "},
        {"094014249", kLessorAfm},
        {", "},
        {"ΔΟΥ Ψυχικού", kLessorOffice},
        {","}}},
      {72,
       726,
       10,
       {{"κάτοικος "},
        {"Αθηνών", kLessorCity},
        {", "},
        {"οδός Σκουφά 12", kLessorAddress},
        {", ως εκμισθωτής, και"}}},
      {72,
       706,
       10,
       {{"2. "},
        {"Μαρίνα Οικονομίδου", kTenant},
        {" του "},
        {"Γεωργίου", kTenantFather},
        {", κάτοχος ΑΔΤ "},
        {"ΑΒ 654321", kTenantId},
        {", ΑΦΜ "},
        {"094014201", kTenantAfm},
        {", ως μισθώτρια,"}}},
      {72,
       686,
       10,
       {{"συμφώνησαν τη μίσθωση του διαμερίσματος επί της "}, {"οδού Ζωναρά 8", kProperty}, {"."}}},
      {100, 600, 10, {{"Ο Εκμισθωτής"}}},
      {350, 600, 10, {{"Η Μισθώτρια"}}},
      {100, 570, 10, {{"Κωνσταντίνος Αλεξίου", kLessorSigner}}},
      {350, 570, 10, {{"Μαρίνα Οικονομίδου", kTenantSigner}}},
  };
  return pages;
}

// The identifiers of the parties are found twice at one place: by the text
// detectors, and by the identifier labels over the field tokens, whose boxes
// take in the comma that ends each token and so paint it.
std::vector<Value> lease_values() {
  return {
      {FT::ADT, "ΑΚ 123456", C::HIGH, {1, 2}, true}, {FT::AFM, "094014249", C::HIGH, {1, 1}, true},
      {FT::ADDRESS, "οδός Σκουφά 12", C::HIGH, {1}}, {FT::ADT, "ΑΒ 654321", C::HIGH, {1, 2}, true},
      {FT::AFM, "094014201", C::HIGH, {1, 1}, true}, {FT::ADDRESS, "οδού Ζωναρά 8", C::HIGH, {1}},
  };
}

// Known gaps of the lease: the parties' names and patronymics in the prose
// and under the signature headings (no pass here binds a name that no label
// cell or slash-abbreviated signer column introduces), and the town before
// the street.
const std::set<int> kLeaseGaps = {kLessor,     kLessorFather, kTenant,      kTenantFather,
                                  kLessorCity, kLessorSigner, kTenantSigner};

TEST(FormFieldRoad, ALeaseUnderTheUsualCategories) {
  std::set<int> skipped = kLeaseGaps;
  skipped.insert(kLessorOffice);  // a tax office: the complete selection only
  expect_road(lease(), fixtures::main_window_options(), lease_values(), kLeaseValueCount, skipped);
}

// With every switch on the tax office is found, and every number is an
// all-numbers value, the item numbers of the parties among them.
TEST(FormFieldRoad, ALeaseWithEverySwitchOn) {
  std::vector<Value> values = lease_values();
  values.push_back({FT::TAX_OFFICE, "ΔΟΥ Ψυχικού", C::HIGH, {2}});
  for (const char* number : {"12", "8"}) values.push_back({FT::ALL_NUMBERS, number, C::HIGH, {1}});
  for (const char* item : {"1", "2"}) values.push_back({FT::ALL_NUMBERS, item, C::HIGH, {1}, true});
  expect_road(lease(), fixtures::options_with_all(true), values, kLeaseValueCount, kLeaseGaps);
}

}  // namespace
}  // namespace quorvel
