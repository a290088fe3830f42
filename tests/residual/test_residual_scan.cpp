// The residual scan without the OCR engine: its records, the page text
// checks, the output occurrence identity, the OCR text geometry over
// synthetic words, the field pass over tokens, and the driver over outputs
// that keep a text layer.
#include <gtest/gtest.h>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "money/detector_text.h"
#include "ocr/label_specks.h"
#include "pdf/source_version.h"
#include "residual/residual_scan.h"
#include "support/detector_support.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;

namespace fs = std::filesystem;
using namespace residual_scan;

const std::string kNineDigits = "πιθανό ΑΦΜ (9 ψηφία)";
constexpr const char* kValidAfm = "094014201";

ResidualFinding located(int page, std::string text, std::vector<BBox> parts) {
  ResidualFinding h;
  h.page_number = page;
  h.text = std::move(text);
  h.label = "AFM";
  h.bbox_parts = std::move(parts);
  return h;
}

std::vector<std::u32string> u32s(std::initializer_list<const char*> texts) {
  std::vector<std::u32string> out;
  for (const char* t : texts) out.push_back(text::to_u32(t));
  return out;
}

std::vector<ResidualFinding> check(std::string_view page_text,
                                   std::initializer_list<const char*> confirmed = {},
                                   bool physical_fields = true) {
  const std::vector<std::u32string> values = u32s(confirmed);
  return scan_page_text(text::to_u32(page_text), 0, values, physical_fields,
                        all_detection_options());
}

std::vector<const ResidualFinding*> with_text(const std::vector<ResidualFinding>& hits,
                                              std::string_view text) {
  std::vector<const ResidualFinding*> out;
  for (const ResidualFinding& h : hits) {
    if (h.text == text) out.push_back(&h);
  }
  return out;
}

// ---------------------------------------------------------------- records

TEST(ResidualRecords, KnownOnlyTakesNoPartInEqualityOrHash) {
  ResidualFinding a = located(0, "ΑΒΓ", {{1, 2, 3, 4}});
  ResidualFinding b = a;
  b.known_only = true;
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<ResidualFinding>()(a), std::hash<ResidualFinding>()(b));
  const std::unordered_set<ResidualFinding> set{a, b};
  EXPECT_EQ(set.size(), 1u);
  // Every other field counts.
  ResidualFinding c = a;
  c.extraction = Extraction::OCR;
  EXPECT_NE(a, c);
  c = a;
  c.evidence = "x";
  EXPECT_NE(a, c);
  c = a;
  c.confidence = Confidence::REVIEW;
  EXPECT_NE(a, c);
  EXPECT_EQ(ResidualScanSkipped{}, ResidualScanSkipped{});
  EXPECT_EQ(to_string(Extraction::NONE), "");
  EXPECT_EQ(to_string(Extraction::NATIVE), "native");
  EXPECT_EQ(to_string(Extraction::OCR), "ocr");
}

TEST(ResidualRecords, TheOutcomeTellsItsThreeCasesApart) {
  const ResidualScanOutcome failed;
  const ResidualScanOutcome skipped = ResidualScanSkipped{};
  const ResidualScanOutcome clean = ResidualScanResult{true, {}, "abc"};
  EXPECT_TRUE(std::holds_alternative<std::monostate>(failed));
  EXPECT_TRUE(std::holds_alternative<ResidualScanSkipped>(skipped));
  EXPECT_TRUE(std::get<ResidualScanResult>(clean).clean);
}

TEST(ResidualRecords, EveryDetectionSwitchIsOnWithoutOptions) {
  const DetectionOptions all = all_detection_options();
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) EXPECT_TRUE(all.*field) << name;
  EXPECT_TRUE(all.tax_office());
}

// ---------------------------------------------------------------- page count

fs::path pages_pdf(const fixtures::TempDir& dir, int pages) {
  fixtures::FixtureDoc doc;
  for (int i = 0; i < pages; ++i) {
    fixtures::PageSpec page;
    page.content = doc.text(72, 700, 12, "Σελίδα " + std::to_string(i + 1));
    doc.add_page(page);
  }
  const fs::path path = dir / ("pages" + std::to_string(pages) + ".pdf");
  doc.save(path);
  return path;
}

fs::path pageless_pdf(const fixtures::TempDir& dir) {
  const fs::path path = dir / "empty.pdf";
  QPDF empty;
  empty.emptyPDF();
  // The writer keeps the name's pointer and opens the file in write().
  const std::string name = path.string();
  QPDFWriter writer(empty, name.c_str());
  writer.write();
  return path;
}

TEST(ResidualPageCount, FifteenPagesAreAskedAboutAndFourteenAreNot) {
  const fixtures::TempDir dir;
  const struct {
    int pages;
    bool ask;
  } cases[] = {{15, true}, {14, false}, {1, false}};
  for (const auto& c : cases) {
    const int count = get_pdf_page_count(pages_pdf(dir, c.pages));
    EXPECT_EQ(count, c.pages);
    EXPECT_EQ(count >= RESIDUAL_SCAN_PROMPT_THRESHOLD, c.ask) << c.pages;
  }
  EXPECT_EQ(get_pdf_page_count(pageless_pdf(dir)), 0);
}

TEST(ResidualPageCount, AFileThatIsNoPdfRaises) {
  const fixtures::TempDir dir;
  const fs::path path = dir / "not.pdf";
  std::ofstream(path) << "plain text";
  EXPECT_ANY_THROW(get_pdf_page_count(path));
  EXPECT_ANY_THROW(get_pdf_page_count(dir / "missing.pdf"));
}

// ---------------------------------------------------------------- page text checks

TEST(ResidualPageText, AnEmptyTextGivesNothing) { EXPECT_TRUE(check("", {"ΑΒΓ"}).empty()); }

// Confirmed values in their surroundings: short ones only as whole words,
// longer ones anywhere; a value found exactly is reported with its own text
// (the folded comparison, which reports the text as read, is tested beside
// it).
TEST(ResidualPageText, ConfirmedValuesAreFoundExactly) {
  const struct {
    const char* text;
    const char* value;
    bool found;
  } cases[] = {
      {"το ΑΒ είναι", "ΑΒ", true},
      {"ΑΒ", "ΑΒ", true},
      {"(ΑΒ)", "ΑΒ", true},
      {"-ΑΒ-", "ΑΒ", true},
      {"γραμμή\nΑΒ\nάλλη", "ΑΒ", true},
      {"ΓΑΒ", "ΑΒ", false},
      {"ΑΒΓ", "ΑΒ", false},
      {"12ΑΒ", "ΑΒ", false},
      {"Α_ΑΒ", "ΑΒ", false},
      {"x7", "7", false},
      {"x 7.", "7", true},
      // A combining mark is no word character for the whole-word test.
      {"ΑΒ\xCC\x81", "ΑΒ", true},
      {"ΕΠΑΒΓΟΣ", "ΑΒΓ", true},
      {"1234567", "345", true},
      {"Παπαδόπουλος", "ΠΑΠΑΔΟΠΟΥΛΟΣ", false},
      {"Παπαδόπουλος", "Παπαδοπουλος", false},
      {"Παπαδόπουλος", "παπαδόπουλος", false},
      {"Παπαδόπουλος", "Παπαδόπουλος", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.value);
    const std::vector<ResidualFinding> hits = check(c.text, {c.value});
    const auto known = with_text(hits, c.value);
    ASSERT_EQ(known.size(), c.found ? 1u : 0u);
    if (!c.found) continue;
    EXPECT_EQ(known[0]->label, KNOWN_FINDING_LABEL);
    EXPECT_EQ(known[0]->confidence, Confidence::HIGH);
    EXPECT_TRUE(known[0]->known_only);
    EXPECT_TRUE(known[0]->bbox_parts.empty());
    EXPECT_EQ(known[0]->extraction, Extraction::NONE);
  }
}

TEST(ResidualPageText, AConfirmedValueThatAPatternAlsoMatchesIsOneIndependentHit) {
  const std::vector<ResidualFinding> hits = check("Αριθμός 123456780 εδώ", {"123456780"});
  const auto found = with_text(hits, "123456780");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->label, KNOWN_FINDING_LABEL);
  EXPECT_EQ(found[0]->confidence, Confidence::HIGH);
  EXPECT_FALSE(found[0]->known_only);
}

TEST(ResidualPageText, APatternHitIsReportedOncePerPage) {
  const std::vector<ResidualFinding> hits = check("123456780 και πάλι 123456780");
  const auto found = with_text(hits, "123456780");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->label, kNineDigits);
  EXPECT_FALSE(found[0]->known_only);
}

TEST(ResidualPageText, AValidTaxNumberKeepsItsBroadLabel) {
  // The detector also reports it as AFM; the broad hit came first and stays.
  const std::vector<ResidualFinding> hits = check(std::string("ΑΦΜ ") + kValidAfm);
  const auto found = with_text(hits, kValidAfm);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->label, kNineDigits);
}

TEST(ResidualPageText, AnAnchoredFailedTaxNumberStaysOneReviewHit) {
  const std::vector<ResidualFinding> hits = check("ΑΦΜ: 123456789", {}, false);
  const auto found = with_text(hits, "123456789");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->confidence, Confidence::REVIEW);
  EXPECT_EQ(found[0]->label, "LABELED_IDENTIFIER");
  EXPECT_EQ(found[0]->evidence, "afm_validation_failed");
  // With the page covered by the field pass the anchor check does not run,
  // and the broad pattern reports the number.
  const std::vector<ResidualFinding> covered = check("ΑΦΜ: 123456789", {}, true);
  const auto broad = with_text(covered, "123456789");
  ASSERT_EQ(broad.size(), 1u);
  EXPECT_EQ(broad[0]->label, kNineDigits);
  for (const ResidualFinding& h : covered) {
    EXPECT_NE(h.evidence, "strong_field_text_geometry_unknown");
  }
}

TEST(ResidualPageText, AnAnchoredValueOutranksTheConfirmedValue) {
  const std::vector<ResidualFinding> hits = check("ΑΦΜ: 123456789", {"123456789"}, false);
  const auto found = with_text(hits, "123456789");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->confidence, Confidence::REVIEW);
  EXPECT_FALSE(found[0]->known_only);
}

TEST(ResidualPageText, HitsComeInCheckOrder) {
  const std::vector<ResidualFinding> hits =
      check("Κωδικός ΧΨΩ τηλ 2101234567 mail a.b@example.gr", {"ΧΨΩ"});
  ASSERT_GE(hits.size(), 3u);
  EXPECT_EQ(hits[0].text, "ΧΨΩ");
  EXPECT_EQ(hits[0].label, KNOWN_FINDING_LABEL);
  const auto mail = std::find_if(hits.begin(), hits.end(),
                                 [](const ResidualFinding& h) { return h.label == "email"; });
  const auto phone = std::find_if(hits.begin(), hits.end(),
                                  [](const ResidualFinding& h) { return h.label == "τηλέφωνο"; });
  ASSERT_NE(mail, hits.end());
  ASSERT_NE(phone, hits.end());
  // Broad patterns by table row: the e-mail row comes before the phone row.
  EXPECT_LT(mail, phone);
  EXPECT_EQ(phone->text, "2101234567");
}

// An e-mail address that OCR reads with a blank beside its "@" is still a
// readable address: an e-mail hit of its text as read. A quantity at its
// price, or a sign with no address around it, is none.
TEST(ResidualPageText, AnAddressReadWithABlankBesideItsAtSignIsAnAlert) {
  const struct {
    const char* text;
    const char* hit;  // "" for none
  } cases[] = {
      {"στη διεύθυνση e.lampropoulos @ otenet.gr. Ευχαριστώ", "e.lampropoulos @ otenet.gr"},
      {"x.vourdoumpas @dsa-mail.gr · ΑΦΜ", "x.vourdoumpas @dsa-mail.gr"},
      {"e-mail: e.balta79@ gmail.com", "e.balta79@ gmail.com"},
      {"2 τεμ. @ 12.50 €", ""},
      {"Τηλ. @ γραφείο", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> mails;
    for (const ResidualFinding& h : check(c.text)) {
      if (h.label == "email") mails.push_back(h.text);
    }
    EXPECT_EQ(mails, *c.hit ? std::vector<std::string>{c.hit} : std::vector<std::string>{});
  }
}

// A bill's payment code (an ISO 11649 creditor reference, "RF" and two
// check figures) has the loose shape of an IBAN but is none, also where its
// check fails (a code misprinted or read with a figure wrong); a real IBAN
// beside it, or a foreign one of the loose shape, is still a hit.
TEST(ResidualPageText, APaymentCodeIsNoIbanHit) {
  const struct {
    const char* text;
    std::vector<std::string> ibans;
  } cases[] = {
      {"Κωδικός πληρωμής RF40 2025 1130", {}},
      {"Κωδικός πληρωμής rf40 2025 1130 έως 15/12/2025", {}},
      {"Κωδικός πληρωμής RF4020251130", {}},
      {"IBAN GR16 0110 1250 0000 0001 2300 695 Κωδικός RF40 2025 1130",
       {"GR16 0110 1250 0000 0001 2300 695"}},
      {"Λογαριασμός DE89 3704 0044 0532 0130 00", {"DE89 3704 0044 0532 0130 00"}},
      {"Λογαριασμός FR40 2025 1130", {"FR40 2025 1130"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> ibans;
    for (const ResidualFinding& h : check(c.text)) {
      if (h.label == "IBAN") ibans.push_back(h.text);
    }
    EXPECT_EQ(ibans, c.ibans);
  }
}

// An address label of a ruled table read again on the copy: the street of
// its row is an address hit whether its line reads it or the next line
// opens with it; the next row read as letters and a long or dotted number
// ("IP 10.42.7.19" read "ΗΑ 102119") gives none.
TEST(ResidualPageText, AnAddressLabelTakesAStreetButNotTheNextRowsNumber) {
  const struct {
    const char* text;
    std::vector<std::string> addresses;
  } cases[] = {
      {"Διεύθυνση «ΙγίουΝικολάυ42Σ T.-K. μα\n. ΗΑ 102119 3", {}},
      {"Διεύθυνση\tΤ.Κ.\nΤηλέφωνο\tΙΡ\t10.42.7.19", {}},
      {"Διεύθυνση Αγίου Νικολάου 42 Τ.Κ.\nΤηλέφωνο ΙΡ 10.42.7.19",
       {"Διεύθυνση Αγίου Νικολάου 42"}},
      {"Διεύθυνση\nΑγίου Νικολάου 42 ΙΡ 10.42.7.19", {"Αγίου Νικολάου 42"}},
      // The painted street's label, then a room of two beds on the next line.
      {"Διεύθυνση: Τ.Κ.:\nΝοσηλεία από έως · Θάλαμος 2κλινος · Κλινική", {}},
      // A header row whose last headings stand over the rows' serial numbers.
      {"Α/Α Επώνυμο Όνομα Διεύθυνση Τ.Κ. Πόλη Τηλέφωνο IBAN Ποσό\n1 Μπουλούκος Στέφανος", {}},
      {"Α.Μ. Ονοματεπώνυμο Διεύθυνση Τ.Κ. Πόλη E-mail Ημ. γέννησης Συνδροµή\n137 Ευστάθιος", {}},
      {"Διεύθυνση κατοικίας\nΑγίου Νικολάου 36", {"Αγίου Νικολάου 36"}},
      {"Διεύθυνση κατοικίας: Αγίου Νικολάου\n36 Τ.Κ. 151 24", {"Αγίου Νικολάου 36"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> addresses;
    for (const ResidualFinding& h : check(c.text)) {
      if (h.label == "ADDRESS") addresses.push_back(h.text);
    }
    EXPECT_EQ(addresses, c.addresses);
  }
}

// On the copy of a members' table whose names were painted, the relations
// left in their column under the applicant's "Αιτών" are no name; a name
// left readable beside them still is an alert.
TEST(ResidualPageText, ARelationLeftInAMembersTableIsNoName) {
  const struct {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"Αιτών\nΣύζυγος\nΤέκνο\nΤέκνο\n", {}},
      {"Αιτών\nΚαρύδης\nΤέκνο\n", {"Καρύδης"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> names;
    for (const ResidualFinding& h : check(c.text)) {
      if (h.label == "NAME") names.push_back(h.text);
    }
    EXPECT_EQ(names, c.names);
  }
}

// On the copy of a form whose amounts were painted, the code of the next
// column's field stands right after its line's label: a line code of three
// figures under a heading of codes is no amount, while an amount left
// readable there is still an alert.
TEST(ResidualPageText, AFormsLineCodeAfterAPaintedAmountIsNoAlert) {
  const struct {
    const char* text;
    std::vector<std::string> amounts;
  } cases[] = {
      {"Κωδ. Περιγραφή Υπόχρεος Κωδ. Σύζυγος\n313 Παρακρατηθείς φόρος 314\n", {}},
      {"Κωδ. Περιγραφή Υπόχρεος Κωδ. Σύζυγος\n313 Παρακρατηθείς φόρος 3.702,55\n",
       {"3.702,55"}},
      {"Κωδ. Περιγραφή Υπόχρεος Κωδ. Σύζυγος\n313 Παρακρατηθείς φόρος 314 €\n", {"314 €"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> amounts;
    for (const ResidualFinding& h : check(c.text)) {
      if (h.label == "MONEY_AMOUNT") amounts.push_back(h.text);
    }
    EXPECT_EQ(amounts, c.amounts);
  }
}

// An IBAN read with a look-alike of a digit ("GRY7" for "GR97") whose
// checksum holds once it is read as the digit is an IBAN hit of its text as
// read, also broken over a line; one whose checksum fails whatever the
// look-alike stands for, or whose value the text holds as printed, gives no
// such hit.
// A name label whose own value is paint, read as paper: the text detectors
// take the next word of the row for its value, a word of a heading across
// the column ("Τμήμα Εσόδων"), which names no one; a surname there is still
// a name.
TEST(ResidualPageText, ANameOfAHeadingsWordsAloneIsNoHitAndASurnameStillIs) {
  const struct {
    const char* what;
    const char* text;
    const char* name;
    bool alert;
  } cases[] = {
      {"a public revenue office's word", "ΟΝΟΜΑ:\tΕσόδων", "Εσόδων", false},
      {"a ministry's word", "Όνομα: Οικονομικών", "Οικονομικών", false},
      {"a heading's word after a surname label", "ΕΠΩΝΥΜΟ:\tΕσόδων", "Εσόδων", false},
      {"a surname", "ΟΝΟΜΑ:\tΠαπαδόπουλος", "Παπαδόπουλος", true},
      {"a surname in capitals", "ΕΠΩΝΥΜΟ:\tΚΑΡΑΘΑΝΑΣΗΣ", "ΚΑΡΑΘΑΝΑΣΗΣ", true},
      {"a saint's name of a tax office that is a given name's genitive", "ΕΠΩΝΥΜΟ:\tΔημητρίου",
       "Δημητρίου", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The detectors themselves read a name there.
    const std::vector<Finding> detected = detect_in_text(std::string_view(c.text), 0, all_detection_options());
    ASSERT_TRUE(std::any_of(detected.begin(), detected.end(), [&](const Finding& f) {
      return f.type == FindingType::NAME && f.text == c.name;
    }));
    const std::vector<ResidualFinding> hits = check(c.text);
    const bool named = std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
      return h.label == "NAME" && h.text == c.name;
    });
    EXPECT_EQ(named, c.alert);
  }
  // A confirmed value of those words is still found again.
  EXPECT_EQ(with_text(check("ΟΝΟΜΑ:\tΕσόδων", {"Εσόδων"}), "Εσόδων").size(), 1u);
}

// A foreign body's name under a person's role label ("Εντολέας", the payer
// of a remittance) names no one: no name hit, and the text detectors list
// no name there either; a person's name under the same label still is one.
TEST(ResidualPageText, ABodysNameUnderAPersonsLabelIsNoNameAndAPersonsStillIs) {
  const struct {
    const char* what;
    const char* text;
    const char* name;
    bool alert;
  } cases[] = {
      {"a German pension fund", "Εντολέας\tDeutsche Rentenversicherung Bund",
       "Deutsche Rentenversicherung Bund", false},
      {"a regional one", "Εντολέας: Deutsche Rentenversicherung Nord",
       "Deutsche Rentenversicherung Nord", false},
      {"an Austrian one", "Εντολέας\tPensionsversicherung Wien", "Pensionsversicherung Wien",
       false},
      {"an American one", "Εντολέας\tSocial Security Administration",
       "Social Security Administration", false},
      {"a person in Latin letters", "Εντολέας\tJohann Müller", "Johann Müller", true},
      {"a person in Greek capitals", "Εντολέας\tΡΟΥΣΣΟΥ ΒΑΣΙΛΙΚΗ", "ΡΟΥΣΣΟΥ ΒΑΣΙΛΙΚΗ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Finding> detected =
        detect_in_text(std::string_view(c.text), 0, all_detection_options());
    EXPECT_EQ(std::any_of(detected.begin(), detected.end(),
                          [&](const Finding& f) {
                            return f.type == FindingType::NAME && f.text == c.name;
                          }),
              c.alert);
    const std::vector<ResidualFinding> hits = check(c.text);
    const bool named = std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
      return h.label == "NAME" && h.text == c.name;
    });
    EXPECT_EQ(named, c.alert);
  }
}

TEST(ResidualPageText, AFigureOfZerosAloneIsAnAmountOfNothing) {
  const struct {
    const char* word;
    bool zero;
  } cases[] = {{"0,00", true},    {"-0,00 €", true}, {"0,00)", true}, {"0.00", true},
               {"10,00", false}, {"0,01", false},   {"€", false},    {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(zero_figure(text::to_u32(c.word)), c.zero);
  }
}

// A zero amount is no one's sum: the money detectors' "0,00" after a
// financial label gives no hit, while any other amount there does.
TEST(ResidualPageText, AZeroAmountAfterAMoneyLabelIsNoAlertAndAnyOtherAmountIs) {
  const struct {
    const char* text;
    const char* amount;
    bool alert;
  } cases[] = {
      {"Ποσό: 0,00 €", "0,00 €", false},
      {"Ποσό: 10,00 €", "10,00 €", true},
      {"Ποσό: 0,50 €", "0,50 €", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Finding> detected =
        detect_in_text(std::string_view(c.text), 0, all_detection_options());
    ASSERT_TRUE(std::any_of(detected.begin(), detected.end(), [&](const Finding& f) {
      return f.type == FindingType::MONEY_AMOUNT && f.text == c.amount;
    }));
    EXPECT_EQ(with_text(check(c.text), c.amount).size(), c.alert ? 1u : 0u);
  }
}

// A zero amount among the findings is looked for as no confirmed value: the
// same "0,00" in another cell of the copy is no value left readable. Every
// other finding's text is, a zero of another kind included.
TEST(ResidualPageText, AZeroAmountIsNoConfirmedValueToLookFor) {
  auto finding = [](FindingType type, const char* text) {
    return Finding(type, text, 0, "test");
  };
  const std::vector<Finding> known = {
      finding(FindingType::MONEY_AMOUNT, "0,00"), finding(FindingType::MONEY_AMOUNT, "0,00)"),
      finding(FindingType::MONEY_AMOUNT, "35,00"), finding(FindingType::AMKA, "00000000000"),
      finding(FindingType::MONEY_AMOUNT, "35,00"), finding(FindingType::NAME, "")};
  EXPECT_EQ(confirmed_texts(known), u32s({"35,00", "00000000000"}));
  const std::u32string page = U"Α/Α\tΠοσό\n1\t0,00\n2\t35,00\n3\t0,00)";
  const std::vector<std::u32string> values = confirmed_texts(known);
  const std::vector<ResidualFinding> hits =
      scan_page_text(page, 0, values, true, all_detection_options());
  EXPECT_TRUE(with_text(hits, "0,00").empty());
  EXPECT_TRUE(with_text(hits, "0,00)").empty());
  ASSERT_EQ(with_text(hits, "35,00").size(), 1u);
  EXPECT_TRUE(with_text(hits, "35,00")[0]->known_only);
}

TEST(ResidualPageText, AnIbanReadWithALookAlikeOfADigitIsAnAlert) {
  const struct {
    const char* text;
    std::vector<std::string> folded;  // hits of the look-alike rule
  } cases[] = {
      {"στον λογαριασμό GRY7 0260 2130\n0009 1234 5678 905 χωρίς τόκους",
       {"GRY7 0260 2130\n0009 1234 5678 905"}},
      {"IBAN: GRI6 0110 125O 0000 0001 2300 695", {"GRI6 0110 125O 0000 0001 2300 695"}},
      // The loose IBAN pattern already holds one whose check digits read as
      // digits: one hit of its own.
      {"IBAN: GR16 0110 125O 0000 000I 2300 695", {}},
      {"στον λογαριασμό GRY8 0260 2130 0009 1234 5678 905", {}},
      {"IBAN GR97 0260 2130 0009 1234 5678 905", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> folded;
    for (const ResidualFinding& h : check(c.text)) {
      if (h.evidence != "iban_checksum_with_ocr_look_alikes") continue;
      EXPECT_EQ(h.label, "IBAN");
      EXPECT_EQ(h.confidence, Confidence::HIGH);
      folded.push_back(h.text);
    }
    EXPECT_EQ(folded, c.folded);
  }
  // With the IBAN switch off, none.
  DetectionOptions off = all_detection_options();
  off.iban = false;
  for (const ResidualFinding& h :
       scan_page_text(U"GRY7 0260 2130 0009 1234 5678 905", 0, {}, true, off)) {
    EXPECT_NE(h.evidence, "iban_checksum_with_ocr_look_alikes");
  }
}

TEST(ResidualPageText, IndependentClearsKnownOnlyOfThatTextAlone) {
  std::vector<ResidualFinding> hits{located(0, "Α", {}), located(0, "Β", {}), located(1, "Α", {})};
  for (ResidualFinding& h : hits) h.known_only = true;
  independent(hits, "Α");
  EXPECT_FALSE(hits[0].known_only);
  EXPECT_TRUE(hits[1].known_only);
  EXPECT_FALSE(hits[2].known_only);
}

// The every-number option confirms a table's row numbers ("1", "2."): the
// copy's other figures "1" (a page number, the edge of a paint bar read as
// a sliver) are no such value left readable; the figure still readable at
// its own place is.
TEST(ResidualPageText, AShortKnownFigureCountsOnlyAtItsOwnPlace) {
  Finding row_number(FindingType::ALL_NUMBERS, "1", 0, "all_numbers");
  row_number.bbox = BBox{100, 100, 106, 110};
  row_number.bbox_parts = {*row_number.bbox};
  Finding dotted = row_number;
  dotted.text = "2.";
  dotted.bbox = BBox{100, 120, 108, 130};
  dotted.bbox_parts = {*dotted.bbox};
  const std::vector<Finding> known{row_number, dotted};
  const auto known_hit = [](int page, const char* text, std::vector<BBox> parts) {
    ResidualFinding h = located(page, text, std::move(parts));
    h.label = std::string(KNOWN_FINDING_LABEL);
    h.known_only = true;
    return h;
  };
  const struct {
    const char* what;
    ResidualFinding hit;
    bool kept;
  } cases[] = {
      {"at its place", known_hit(0, "1", {{100.5, 101, 105, 109}}), true},
      {"the dotted one at its place", known_hit(0, "2.", {{101, 121, 107, 129}}), true},
      {"a page number", known_hit(0, "1", {{300, 800, 305, 810}}), false},
      {"a paint bar's sliver at its place", known_hit(0, "1", {{100, 100, 100.4, 100.3}}), false},
      {"at the place of another figure", known_hit(0, "1", {{101, 121, 107, 129}}), false},
      {"on another page", known_hit(1, "1", {{100.5, 101, 105, 109}}), false},
      {"unlocated", known_hit(0, "1", {}), false},
      {"a longer known value anywhere", known_hit(0, "ΑΝΝΑ", {{300, 800, 330, 810}}), true},
      {"a figure of a pattern", located(0, "1", {{300, 800, 305, 810}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ResidualFinding> hits{c.hit};
    keep_short_values_at_their_place(hits, known);
    EXPECT_EQ(hits.size(), c.kept ? 1u : 0u);
  }
}

// ---------------------------------------------------------------- occurrence identity

TEST(ResidualOccurrence, SameOccurrenceFollowsExactGeometry) {
  const struct {
    const char* name;
    ResidualFinding a;
    ResidualFinding b;
    bool same;
  } cases[] = {
      {"no location", located(0, "Α", {}), located(0, "Α", {}), false},
      {"one unlocated", located(0, "Α", {{10, 20, 60, 30}}), located(0, "Α", {}), false},
      {"equal parts, other order", located(0, "Α", {{10, 20, 35, 30}, {40, 20, 60, 30}}),
       located(0, "Α", {{40, 20, 60, 30}, {10, 20, 35, 30}}), true},
      {"one box against two on one row", located(0, "Α", {{10, 20, 60, 30}}),
       located(0, "Α", {{10, 20, 35, 30}, {35, 21, 60, 29}}), true},
      {"equal envelope over two rows", located(0, "Α", {{10, 20, 60, 40}}),
       located(0, "Α", {{10, 20, 60, 30}, {10, 30, 60, 40}}), false},
      {"two rows with the same pieces", located(0, "Α", {{10, 20, 60, 30}, {10, 30, 60, 40}}),
       located(0, "Α", {{10, 30, 60, 40}, {10, 20, 60, 30}}), true},
      {"zero height", located(0, "Α", {{10, 20, 60, 20}}),
       located(0, "Α", {{10, 20, 30, 20}, {30, 20, 60, 20}}), false},
      {"zero height, same parts", located(0, "Α", {{10, 20, 60, 20}}),
       located(0, "Α", {{10, 20, 60, 20}}), true},
      {"envelopes a hair apart", located(0, "Α", {{10, 20, 60, 30}}),
       located(0, "Α", {{10, 20, 60.000001, 30}}), false},
      {"other text", located(0, "12 34", {{10, 20, 60, 30}}),
       located(0, "1234", {{10, 20, 60, 30}}), false},
      {"other page", located(0, "Α", {{10, 20, 60, 30}}), located(1, "Α", {{10, 20, 60, 30}}),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(same_output_occurrence(c.a, c.b), c.same);
    EXPECT_EQ(same_output_occurrence(c.b, c.a), c.same);
  }
}

TEST(ResidualOccurrence, AnIndependentHitDisplacesAKnownOnlyOneInItsPlace) {
  ResidualFinding known = located(0, "ΑΒΓ", {{1, 1, 5, 3}});
  known.known_only = true;
  known.label = std::string(KNOWN_FINDING_LABEL);
  ResidualFinding other = located(0, "Χ", {{9, 9, 10, 10}});
  ResidualFinding independent_hit = located(0, "ΑΒΓ", {{1, 1, 5, 3}});
  independent_hit.evidence = "independent";

  const std::vector<ResidualFinding> known_first = unique_hits(
      std::vector<ResidualFinding>{known, other, independent_hit});
  ASSERT_EQ(known_first.size(), 2u);
  EXPECT_EQ(known_first[0].evidence, "independent");
  EXPECT_FALSE(known_first[0].known_only);
  EXPECT_EQ(known_first[1].text, "Χ");

  const std::vector<ResidualFinding> independent_first = unique_hits(
      std::vector<ResidualFinding>{independent_hit, other, known});
  ASSERT_EQ(independent_first.size(), 2u);
  EXPECT_EQ(independent_first[0].evidence, "independent");
  EXPECT_EQ(independent_first[1].text, "Χ");

  // Equal hits without location both stay.
  EXPECT_EQ(unique_hits(std::vector<ResidualFinding>{located(0, "Α", {}), located(0, "Α", {})})
                .size(),
            2u);
  // Two known-only hits of one occurrence: the first stays.
  ResidualFinding known_again = known;
  known_again.evidence = "second";
  const auto both_known = unique_hits(std::vector<ResidualFinding>{known, known_again});
  ASSERT_EQ(both_known.size(), 1u);
  EXPECT_EQ(both_known[0].evidence, "");
}

// ---------------------------------------------------------------- OCR text geometry

TEST(ResidualOcrGeometry, RowsFollowTheFirstSeenLineKeys) {
  EXPECT_EQ(ocr_text_geometry(std::vector<OcrWord>{}, 200).text, U"");
  EXPECT_TRUE(ocr_text_geometry(std::vector<OcrWord>{}, 200).spans.empty());

  const std::vector<OcrWord> words{ocr_word("ένα", 0, 0, 10, 10, {1, 1, 1}),
                                   ocr_word("δύο", 0, 20, 10, 10, {1, 1, 2}),
                                   ocr_word("τρία", 20, 0, 10, 10, {1, 1, 1}),
                                   ocr_word("", 40, 0, 10, 10, {1, 1, 1})};
  const OcrTextGeometry g = ocr_text_geometry(words, 200);
  // The empty word keeps its place.
  EXPECT_EQ(text::to_utf8(g.text), "ένα τρία \nδύο");
  ASSERT_EQ(g.spans.size(), 4u);
  EXPECT_EQ(g.spans[0].start, 0u);
  EXPECT_EQ(g.spans[0].end, 3u);
  EXPECT_EQ(g.spans[1].start, 4u);
  EXPECT_EQ(g.spans[1].end, 8u);
  EXPECT_EQ(g.spans[2].start, 9u);
  EXPECT_EQ(g.spans[2].end, 9u);
  EXPECT_EQ(g.spans[3].start, 10u);
  EXPECT_EQ(g.spans[3].end, 13u);
}

// The copy's OCR line is read with its cells: where a rule parts two words
// (or a column's gap) the text holds a tab, and no phone or date of the
// page text checks reads a figure across it; within one cell both are read.
TEST(ResidualOcrGeometry, NoValueIsReadAcrossACellsEdge) {
  struct Case {
    const char* name;
    double second_left;  // the second cell's first word; the first ends at 136
    bool ruled;
    bool read;
  } cases[] = {
      {"one cell", 146, false, true},
      {"a rule in a narrow blank", 142, true, false},
      {"a column's gap", 180, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OcrWord> words{ocr_word("Κατάστημα", 0, 0, 90, 20, {1, 1, 1}),
                               ocr_word("210", 100, 0, 36, 20, {1, 1, 1}),
                               ocr_word("4412345", c.second_left, 0, 84, 20, {1, 1, 1}),
                               ocr_word("12", 0, 40, 24, 20, {1, 1, 2}),
                               ocr_word("Μαΐου", c.second_left - 112, 40, 60, 20, {1, 1, 2}),
                               ocr_word("2025", c.second_left - 42, 40, 48, 20, {1, 1, 2})};
    words[2].edge_before = c.ruled;
    words[4].edge_before = c.ruled;
    const OcrTextGeometry g = ocr_text_geometry(words, 200);
    const std::u32string blank = c.ruled || !c.read ? U"\t" : U" ";
    EXPECT_EQ(g.text, U"Κατάστημα 210" + blank + U"4412345\n12" + blank + U"Μαΐου 2025");
    const std::vector<ResidualFinding> hits =
        scan_page_text(g.text, 0, {}, true, all_detection_options());
    EXPECT_EQ(!with_text(hits, "210 4412345").empty(), c.read);
    EXPECT_EQ(!with_text(hits, "12 Μαΐου 2025").empty(), c.read);
  }
}

// A person's name left readable after its label on the copy, a speck of the
// scan read between them as a lone mark: the page text checks read the name
// as the label's value, as they read it with no mark there, and place it on
// the name's own words. A mark that ends the row leaves no name.
TEST(ResidualOcrGeometry, APersonsNameAfterASpeckBehindItsLabelIsRead) {
  struct Case {
    const char* label;
    const char* mark;  // nullptr: none
    double mark_height;
    bool name_after;
  } cases[] = {
      {"Δανειολήπτης:", nullptr, 0, true},
      {"Δανειολήπτης:", ".", 4, true},
      {"Δανειολήπτης:.", ".", 35, true},
      {"Ονοματεπώνυμο:", "·", 4, true},
      {"Εγγυητής:", ",", 5, true},
      {"Ονοματεπώνυμο", "'", 5, true},
      {"Δανειολήπτης:", ".", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + (c.mark ? c.mark : "") + (c.name_after ? "" : " alone"));
    std::vector<OcrWord> words{ocr_word(c.label, 0, 0, 12.0 * static_cast<double>(text::u32(c.label).size()), 20, {1, 1, 1})};
    double left = words.back().width + 10;
    if (c.mark != nullptr) {
      words.push_back(ocr_word(c.mark, left, 20 - c.mark_height, 4, c.mark_height, {1, 1, 1}));
      left += 14;
    }
    if (c.name_after) {
      words.push_back(ocr_word("Ανδρονίκη", left, 0, 108, 20, {1, 1, 1}));
      words.push_back(ocr_word("Σιδηροπούλου", left + 118, 0, 144, 20, {1, 1, 1}));
    }
    const OcrTextGeometry g = ocr_text_geometry(words, 72);
    const std::vector<ResidualFinding> located = locate_ocr_candidates(
        scan_page_text(g.text, 0, {}, true, all_detection_options()), g.text, g.spans);
    const std::vector<const ResidualFinding*> names = with_text(located, "Ανδρονίκη Σιδηροπούλου");
    if (!c.name_after) {
      EXPECT_TRUE(std::none_of(located.begin(), located.end(),
                               [](const ResidualFinding& h) { return h.label == "NAME"; }));
      continue;
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0]->label, "NAME");
    ASSERT_EQ(names[0]->bbox_parts.size(), 2u);
    EXPECT_DOUBLE_EQ(names[0]->bbox_parts[0].x0, left);
  }
}

// A total's label on the copy with its amount painted: a grain of the
// paint's edge read as a lone figure is no amount, while a figure of the
// line's type, or a piece of one that the paint cut along its width, is
// still read after the label.
TEST(ResidualOcrGeometry, ASpeckReadAsAFigureAfterATotalIsNoAmount) {
  struct Case {
    const char* name;
    const char* figure;
    double width;
    double height;
    bool amount;
  } cases[] = {
      {"a figure of the type", "7", 12, 22, true},
      {"two figures of the type", "45", 24, 22, true},
      {"a figure's foot cut by the paint", "7", 12, 5, true},
      {"a speck at the paint's edge", "7", 1, 3, false},
      {"a speck of two figures", "11", 4, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OcrWord> words{ocr_word("Σύνολο", 1302, 1024, 57, 25, {2, 1, 2}),
                                     ocr_word(c.figure, 1483, 1028, c.width, c.height, {2, 1, 2})};
    const OcrTextGeometry g = ocr_text_geometry(words, 200);
    const std::vector<ResidualFinding> located = locate_ocr_candidates(
        scan_page_text(g.text, 0, {}, true, all_detection_options()), g.text, g.spans);
    const bool amount = std::any_of(located.begin(), located.end(), [&](const ResidualFinding& h) {
      return h.label == "MONEY_AMOUNT" && h.text == c.figure;
    });
    EXPECT_EQ(amount, c.amount);
  }
}

// Only a lone figure of one or two figures is taken as a speck, and only
// on a line whose letters give its height.
TEST(ResidualOcrGeometry, OnlyALoneSmallFigureIsASpeck) {
  const std::vector<OcrWord> line{ocr_word("Σύνολο", 0, 0, 60, 24), ocr_word("7", 80, 4, 2, 3),
                                  ocr_word("123", 90, 4, 2, 3), ocr_word("·", 100, 4, 2, 3),
                                  ocr_word("7€", 110, 4, 2, 3)};
  EXPECT_FALSE(speck_read_as_figure(line, 0));
  EXPECT_TRUE(speck_read_as_figure(line, 1));
  EXPECT_FALSE(speck_read_as_figure(line, 2));
  EXPECT_FALSE(speck_read_as_figure(line, 3));
  EXPECT_FALSE(speck_read_as_figure(line, 4));
  EXPECT_FALSE(speck_read_as_figure(line, 5));
  // No letter on the line: nothing to measure the figure by.
  const std::vector<OcrWord> figures{ocr_word("7", 0, 0, 2, 3), ocr_word("12,50", 20, 0, 50, 24)};
  EXPECT_FALSE(speck_read_as_figure(figures, 0));
}

TEST(ResidualOcrGeometry, BoxesArePixelsTimes72OverDpi) {
  const OcrTextGeometry g = ocr_text_geometry(std::vector<OcrWord>{ocr_word("Λέξη", 100, 50, 200, 40)}, 200);
  ASSERT_EQ(g.spans.size(), 1u);
  EXPECT_EQ(g.spans[0].box, (BBox{36.0, 18.0, 108.0, 32.4}));
  const OcrTextGeometry odd = ocr_text_geometry(std::vector<OcrWord>{ocr_word("x", 1, 1, 1, 1)}, 300);
  EXPECT_EQ(odd.spans[0].box, (BBox{1.0 * 72 / 300, 1.0 * 72 / 300, 2.0 * 72 / 300,
                                    2.0 * 72 / 300}));
}

std::vector<ResidualFinding> locate(const std::vector<OcrWord>& words,
                                    std::initializer_list<const char*> texts) {
  const OcrTextGeometry g = ocr_text_geometry(words, 72);
  std::vector<ResidualFinding> candidates;
  for (const char* t : texts) candidates.push_back(located(0, t, {}));
  return locate_ocr_candidates(candidates, g.text, g.spans);
}

TEST(ResidualOcrGeometry, CandidatesArePlacedOnTheWordsTheyTouch) {
  const std::vector<OcrWord> words{
      ocr_word("ΑΒΓ", 0, 0, 10, 10, {1, 1, 1}),     ocr_word("x", 20, 0, 10, 10, {1, 1, 1}),
      ocr_word("ΑΒΓΔΑΒΓ", 40, 0, 10, 10, {1, 1, 1}), ocr_word("ΚΛ", 60, 0, 10, 10, {1, 1, 1}),
      ocr_word("ΜΚΛΝ", 0, 20, 10, 10, {1, 1, 2}),    ocr_word("Ωμέγα", 20, 20, 10, 10, {1, 1, 2}),
  };
  const BBox first{0, 0, 10, 10};
  const BBox inner{40, 0, 50, 10};
  const struct {
    const char* text;
    std::vector<std::vector<BBox>> parts;
  } cases[] = {
      // Twice: the lone word, then the longer word that holds it twice.
      {"ΑΒΓ", {{first}, {inner}}},
      {"ΔΑΒ", {{inner}}},
      // Two characters only as a whole word.
      {"ΚΛ", {{{60, 0, 70, 10}}}},
      {"ΝΩ", {}},
      // Over the line break: both words, on both rows.
      {"ΚΛ\nΜΚΛΝ", {{{60, 0, 70, 10}, {0, 20, 10, 30}}}},
      {"x ΑΒΓΔ", {{{20, 0, 30, 10}, inner}}},
      {"ζζζ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<ResidualFinding> out = locate(words, {c.text});
    const std::size_t copies = c.parts.empty() ? 1 : c.parts.size();
    ASSERT_EQ(out.size(), copies);
    for (std::size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].extraction, Extraction::OCR);
      EXPECT_EQ(out[i].bbox_parts, c.parts.empty() ? std::vector<BBox>{} : c.parts[i]);
      EXPECT_EQ(out[i].text, c.text);
      EXPECT_EQ(out[i].label, "AFM");
    }
  }
  EXPECT_TRUE(locate(words, {}).empty());
}

// A word whose symbols the engine boxed: one box per code point, each
// `advance` wide from the word's left edge, the word's own height.
OcrWord boxed_word(const std::string& text, double left, double top, double advance,
                   double height, LineKey line = {1, 1, 1}) {
  const std::size_t n = text::to_u32(text).size();
  OcrWord w = ocr_word(text, left, top, advance * static_cast<double>(n), height, line);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = left + advance * static_cast<double>(i);
    w.glyphs.push_back(Box{x, top, x + advance, top + height});
  }
  return w;
}

// A hit's value parts are its boxes cut to the value's own characters; its
// boxes stay the words' whole boxes, and where no box is cut the value parts
// are left empty.
TEST(ResidualOcrGeometry, ALocatedHitSaysWhereItsValueIsNotTheSignsAroundIt) {
  const struct {
    const char* value;
    std::vector<OcrWord> words;
    std::vector<BBox> parts;
    bool cut;  // whether the parts differ from the words' boxes
  } cases[] = {
      // The comma that ends the street's number is no part of the address.
      {"Κορίνθου 153",
       {boxed_word("Κορίνθου", 0, 0, 5, 10), boxed_word("153,", 50, 0, 5, 10)},
       {{0, 0, 40, 10}, {50, 0, 65, 10}},
       true},
      // Nor the bracket before an amount, nor the full stop after it.
      {"6.222,38", {boxed_word("(6.222,38.", 100, 20, 4, 10, {1, 1, 2})}, {{104, 20, 136, 30}}, true},
      // A sign the value itself ends with stays.
      {"x@example.gr.", {boxed_word("x@example.gr.", 0, 0, 4, 10)}, {{0, 0, 52, 10}}, false},
      // A label's colon is no part of the value either.
      {"ΕΤΑΙΡΕΙΑ", {boxed_word("ΕΤΑΙΡΕΙΑ:", 0, 0, 5, 10)}, {{0, 0, 40, 10}}, true},
      // Without the engine's symbols a word keeps its whole box.
      {"Κορίνθου 153",
       {boxed_word("Κορίνθου", 0, 0, 5, 10), ocr_word("153,", 50, 0, 20, 10, {1, 1, 1})},
       {{0, 0, 40, 10}, {50, 0, 70, 10}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<ResidualFinding> out = locate(c.words, {c.value});
    ASSERT_EQ(out.size(), 1u);
    const std::vector<BBox> expected = c.cut ? c.parts : std::vector<BBox>{};
    if (!c.cut) EXPECT_EQ(out[0].bbox_parts, c.parts);
    EXPECT_EQ(value_parts_of(out[0], c.words, 72), expected);
    EXPECT_EQ(out[0].text, c.value);
    // The same words read at 144 DPI: the boxes in points are the same.
    std::vector<OcrWord> doubled = c.words;
    for (OcrWord& w : doubled) {
      w.left *= 2, w.top *= 2, w.width *= 2, w.height *= 2;
      for (Box& g : w.glyphs) g = Box{g.x0 * 2, g.y0 * 2, g.x1 * 2, g.y1 * 2};
    }
    const OcrTextGeometry g = ocr_text_geometry(doubled, 144);
    const std::vector<ResidualFinding> at_144 =
        locate_ocr_candidates(std::vector<ResidualFinding>{located(0, c.value, {})}, g.text, g.spans);
    ASSERT_EQ(at_144.size(), 1u);
    EXPECT_EQ(value_parts_of(at_144[0], doubled, 144), expected);
  }
  // A hit that was not located stays without boxes.
  const std::vector<OcrWord> words{boxed_word("153,", 0, 0, 5, 10)};
  EXPECT_TRUE(value_parts_of(located(0, "153", {}), words, 72).empty());
}

TEST(ResidualOcrGeometry, ThePhysicalKeyRoundsToSixDecimals) {
  const struct {
    double v;
    const char* key;
  } cases[] = {
      {0.0, "0.000000"},         {-0.0, "0.000000"},      {-0.0000001, "0.000000"},
      {36.0, "36.000000"},       {32.4, "32.400000"},     {1.0000004, "1.000000"},
      {1.0000006, "1.000001"},   {0.1234567, "0.123457"},   {2.5e-7, "0.000000"},    {-1.25, "-1.250000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    const auto key = ocr_physical_key(located(0, "Α", {{c.v, 0, 0, 0}}));
    EXPECT_EQ(key.first, "Α");
    ASSERT_EQ(key.second.size(), 4u);
    EXPECT_EQ(key.second[0], c.key);
  }
  // Values a rounding apart share a key; a whole unit apart do not.
  EXPECT_EQ(ocr_physical_key(located(0, "Α", {{36.0000001, 18, 50.4, 21.6}})),
            ocr_physical_key(located(0, "Α", {{36.0, 18, 50.4, 21.6}})));
  EXPECT_NE(ocr_physical_key(located(0, "Α", {{36.00001, 18, 50.4, 21.6}})),
            ocr_physical_key(located(0, "Α", {{36.0, 18, 50.4, 21.6}})));
}

// ---------------------------------------------------------------- field pass

TEST(ResidualFields, AnOcrTaxNumberHasItsValueBoxInPoints) {
  const std::vector<OcrWord> words{ocr_word("ΑΦΜ:", 40, 50, 50, 10), ocr_word(kValidAfm, 100, 50, 40, 10)};
  const std::vector<ResidualFinding> hits = scan_output_fields(words, 3, 200, all_detection_options());
  const auto afm = with_text(hits, kValidAfm);
  ASSERT_FALSE(afm.empty());
  EXPECT_EQ(afm[0]->label, "AFM");
  EXPECT_EQ(afm[0]->page_number, 3);
  EXPECT_EQ(afm[0]->confidence, Confidence::HIGH);
  ASSERT_EQ(afm[0]->bbox_parts.size(), 1u);
  EXPECT_EQ(afm[0]->bbox_parts[0],
            (BBox{100 * (72.0 / 200), 50 * (72.0 / 200), 140 * (72.0 / 200), 60 * (72.0 / 200)}));
  EXPECT_DOUBLE_EQ(afm[0]->bbox_parts[0].x0, 36);
  EXPECT_DOUBLE_EQ(afm[0]->bbox_parts[0].y0, 18);
  EXPECT_DOUBLE_EQ(afm[0]->bbox_parts[0].x1, 50.4);
  EXPECT_DOUBLE_EQ(afm[0]->bbox_parts[0].y1, 21.6);
  // The identifier seeds the span pass, which gives it back unchanged: it
  // is reported once.
  EXPECT_EQ(afm.size(), 1u);
  EXPECT_EQ(afm[0]->extraction, Extraction::NONE);
}

TEST(ResidualFields, AFailedTaxNumberIsReviewWithItsStatus) {
  const std::vector<OcrWord> words{ocr_word("ΑΦΜ:", 40, 50, 50, 10),
                                   ocr_word("123456789", 100, 50, 40, 10)};
  const std::vector<ResidualFinding> hits = scan_output_fields(words, 0, 200, all_detection_options());
  const auto afm = with_text(hits, "123456789");
  ASSERT_EQ(afm.size(), 1u);
  EXPECT_EQ(afm[0]->confidence, Confidence::REVIEW);
  EXPECT_EQ(afm[0]->evidence, "afm_validation_failed");
}

TEST(ResidualFields, TextLayerTokensPassThroughUnscaled) {
  const std::vector<FieldToken> tokens{
      FieldToken(U"ΑΦΜ:", TokenBox{72, 100, 100, 112}, 0),
      FieldToken(text::to_u32(kValidAfm), TokenBox{104.5, 100, 160.25, 112}, 0)};
  const std::vector<ResidualFinding> hits =
      scan_field_tokens(tokens, 0, 1, false, all_detection_options());
  const auto afm = with_text(hits, kValidAfm);
  ASSERT_EQ(afm.size(), 1u);
  EXPECT_EQ(afm[0]->bbox_parts, (std::vector<BBox>{{104.5, 100, 160.25, 112}}));
}

TEST(ResidualFields, AnEmptyTokenListGivesNothing) {
  EXPECT_TRUE(scan_field_tokens({}, 0, 1, false, all_detection_options()).empty());
  EXPECT_TRUE(scan_output_fields({}, 0, 200, all_detection_options()).empty());
}

TEST(ResidualFields, ATurnMapsUprightBoxesBackOntoTheRender) {
  // The words of a render turned by a quarter (text running top to bottom
  // on a render 400 wide and 300 tall), read on its upright copy.
  const RenderTurn turn(1, 400, 300);
  const std::vector<OcrWord> upright{ocr_word("ΑΦΜ:", 40, 50, 50, 10),
                                     ocr_word(kValidAfm, 100, 50, 40, 10)};
  const std::vector<ResidualFinding> hits =
      scan_output_fields(upright, 0, 200, all_detection_options(), nullptr, turn);
  const auto afm = with_text(hits, kValidAfm);
  ASSERT_EQ(afm.size(), 1u);
  const Box render = turn.to_render(Box{100, 50, 140, 60});
  const double s = 72.0 / 200;
  EXPECT_EQ(afm[0]->bbox_parts,
            (std::vector<BBox>{{render.x0 * s, render.y0 * s, render.x1 * s, render.y1 * s}}));
  EXPECT_NE(afm[0]->bbox_parts[0], (BBox{36, 18, 50.4, 21.6}));
}

TEST(ResidualFields, MoneyWordsGiveAWrittenAmountOnlyWithItsSwitch) {
  const std::vector<OcrWord> words{ocr_word("Ποσό:", 20, 50, 50, 10), ocr_word("Εκατό", 100, 50, 50, 10),
                                   ocr_word("ευρώ", 160, 50, 40, 10)};
  DetectionOptions money;
  money.money_amount = true;
  const auto with_money = scan_output_fields(words, 0, 200, money);
  const auto amount = std::find_if(with_money.begin(), with_money.end(), [](const auto& h) {
    return h.label == "MONEY_AMOUNT";
  });
  ASSERT_NE(amount, with_money.end());
  EXPECT_EQ(amount->text, "Εκατό ευρώ");
  EXPECT_TRUE(amount->evidence == "written_money_output" ||
              amount->evidence == "written_money_transcription_uncertain");
  const auto without = scan_output_fields(words, 0, 200, DetectionOptions{});
  EXPECT_TRUE(std::none_of(without.begin(), without.end(),
                           [](const auto& h) { return h.label == "MONEY_AMOUNT"; }));
}

// Bare amounts left readable in a money column of the output are alerts:
// the verification reads the column with its header, as the analysis does,
// debits included; the same figures without the header are no money.
TEST(ResidualFields, BareAmountsOfAMoneyColumnAreAlerts) {
  DetectionOptions money;
  money.money_amount = true;
  for (const bool with_header : {true, false}) {
    std::vector<OcrWord> words;
    if (with_header) {
      words = {ocr_word("Ημερομηνία", 20, 30, 90, 10, {1, 1, 1}),
               ocr_word("Περιγραφή", 140, 30, 90, 10, {1, 1, 1}),
               ocr_word("Ποσό", 400, 30, 40, 10, {1, 1, 1}),
               ocr_word("(€)", 444, 30, 24, 10, {1, 1, 1})};
    }
    const char* amounts[] = {"1.715,64", "-855,02", "154,04"};
    for (int r = 0; r < 3; ++r) {
      const LineKey key{1, 1, 2 + r};
      const double top = 50 + 20 * r;
      words.push_back(ocr_word("0" + std::to_string(r + 1) + "/11/2025", 20, top, 80, 10, key));
      words.push_back(ocr_word("ΠΛΗΡΩΜΗ", 140, top, 70, 10, key));
      words.push_back(ocr_word("ΛΟΓΑΡΙΑΣΜΟΥ", 215, top, 110, 10, key));
      words.push_back(ocr_word(amounts[r], 440, top, 60, 10, key));
    }
    std::vector<std::string> found;
    for (const ResidualFinding& h : scan_output_fields(words, 0, 200, money)) {
      if (h.label == "MONEY_AMOUNT") {
        found.push_back(h.text);
        EXPECT_EQ(h.evidence, "money_column_output") << h.text;
        EXPECT_EQ(h.bbox_parts.size(), 1u) << h.text;
      }
    }
    const std::vector<std::string> column = {"1.715,64", "855,02", "154,04"};
    EXPECT_EQ(found, with_header ? column : std::vector<std::string>{}) << with_header;
  }
}

// On the output as on a scan, an amount whose comma OCR read as a blank or
// a dot beside "€" is an alert as sure as the amount with its comma, and so
// are the amounts of a column that its figures make a money column under a
// header read as no money word.
TEST(ResidualFields, AmountsOcrReadDamagedAreAlerts) {
  DetectionOptions money;
  money.money_amount = true;
  const auto amounts = [&](const std::vector<OcrWord>& words) {
    std::vector<std::pair<std::string, Confidence>> found;
    for (const ResidualFinding& h : scan_output_fields(words, 0, 200, money)) {
      if (h.label == "MONEY_AMOUNT") found.emplace_back(h.text, h.confidence);
    }
    return found;
  };
  for (const char* read : {"12.345 67", "12.345.67"}) {
    std::vector<OcrWord> words = {ocr_word("Ακαθάριστες", 20, 50, 100, 10, {1, 1, 1}),
                                  ocr_word("αποδοχές", 125, 50, 80, 10, {1, 1, 1})};
    const std::vector<std::u32string> parts = text::split(text::to_u32(read));
    double x = 220;
    for (const std::u32string& part : parts) {
      words.push_back(ocr_word(text::to_utf8(part), x, 50, 6.0 * static_cast<double>(part.size()), 10,
                               {1, 1, 1}));
      x += 6.0 * static_cast<double>(part.size()) + 4;
    }
    words.push_back(ocr_word("€", x, 50, 8, 10, {1, 1, 1}));
    const auto found = amounts(words);
    EXPECT_NE(std::find(found.begin(), found.end(),
                        std::pair<std::string, Confidence>(std::string(read) + " €", Confidence::HIGH)),
              found.end())
        << read << testing::PrintToString(found);
  }
  // The "€" read as an epsilon glued to the cents, the comma lost or kept,
  // in a row of a table whose header names no money.
  for (const char* read : {"37.814 49ε", "37.814.49ε", "37.814,49ε"}) {
    std::vector<OcrWord> words = {ocr_word("Δώρο", 20, 50, 40, 10, {1, 1, 1}),
                                  ocr_word("Χριστουγέννων", 65, 50, 110, 10, {1, 1, 1})};
    double x = 220;
    for (const std::u32string& part : text::split(text::to_u32(read))) {
      words.push_back(ocr_word(text::to_utf8(part), x, 50, 6.0 * static_cast<double>(part.size()), 10,
                               {1, 1, 1}));
      x += 6.0 * static_cast<double>(part.size()) + 4;
    }
    const auto found = amounts(words);
    EXPECT_NE(std::find(found.begin(), found.end(),
                        std::pair<std::string, Confidence>(std::string(read), Confidence::HIGH)),
              found.end())
        << read << testing::PrintToString(found);
  }
  std::vector<OcrWord> column = {ocr_word("Κρατήσεις", 20, 30, 90, 10, {1, 1, 1}),
                                 ocr_word("Tloo", 476, 30, 24, 10, {1, 1, 1})};
  const char* cells[] = {"1.709,88", "2.118,40", "315,26", "96,50"};
  for (int r = 0; r < 4; ++r) {
    const double top = 50 + 20.0 * r;
    const double width = 6.0 * static_cast<double>(std::string_view(cells[r]).size());
    column.push_back(ocr_word("Εισφορές", 20, top, 80, 10, {1, 1, 2 + r}));
    column.push_back(ocr_word(cells[r], 500 - width, top, width, 10, {1, 1, 2 + r}));
  }
  const auto found = amounts(column);
  for (const char* cell : cells) {
    EXPECT_NE(std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == cell; }),
              found.end())
        << cell << testing::PrintToString(found);
  }
}

// An invoice's table on the output with the unit prices and values painted
// but one: the quantities, right-aligned in their column and left of the
// price column's header, are no amounts of that column, whatever share of
// the row the column's header gives it; the price left readable is one.
TEST(ResidualFields, AQuantityBesideAPaintedPriceIsNoAmountOfItsColumn) {
  DetectionOptions money;
  money.money_amount = true;
  std::vector<OcrWord> words = {ocr_word("Περιγραφή", 20, 30, 90, 10, {1, 1, 1}),
                                ocr_word("Ποσότητα", 180, 30, 80, 10, {1, 1, 1}),
                                ocr_word("Τιμή", 330, 30, 40, 10, {1, 1, 1}),
                                ocr_word("μονάδας", 375, 30, 70, 10, {1, 1, 1}),
                                ocr_word("Αξία", 520, 30, 40, 10, {1, 1, 1})};
  // A wide price that begins left of its header and reaches under it.
  words.push_back(ocr_word("Υπηρεσίες", 20, 110, 90, 10, {1, 1, 5}));
  words.push_back(ocr_word("1.234,56", 300, 110, 45, 10, {1, 1, 5}));
  const char* quantities[] = {"6", "1", "4"};
  for (int r = 0; r < 3; ++r) {
    const LineKey key{1, 1, 2 + r};
    const double top = 50 + 20 * r;
    words.push_back(ocr_word("Υπηρεσίες", 20, top, 90, 10, key));
    words.push_back(ocr_word(quantities[r], 310, top, 6, 10, key));
    if (r == 0) {
      words.push_back(ocr_word("114,00", 450, top, 40, 10, key));
      words.push_back(ocr_word("€", 494, top, 8, 10, key));
    }
  }
  std::vector<std::string> found;
  for (const ResidualFinding& h : scan_output_fields(words, 0, 200, money)) {
    if (h.label == "MONEY_AMOUNT") found.push_back(h.text);
  }
  for (const char* price : {"114,00", "1.234,56"}) {
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [&](const std::string& t) { return t.starts_with(price); }))
        << price << " not in " << testing::PrintToString(found);
  }
  for (const char* q : quantities) {
    EXPECT_TRUE(std::none_of(found.begin(), found.end(), [&](const std::string& t) { return t == q; }))
        << q << " in " << testing::PrintToString(found);
  }
}

TEST(ResidualFields, EveryLabelNamesAFindingKind) {
  const std::vector<OcrWord> words{
      ocr_word("Ονοματεπώνυμο:", 20, 50, 120, 10, {1, 1, 1}), ocr_word("Γιώργος", 150, 50, 60, 10, {1, 1, 1}),
      ocr_word("Παπαδόπουλος", 215, 50, 90, 10, {1, 1, 1}),   ocr_word("ΑΦΜ:", 20, 70, 40, 10, {1, 1, 2}),
      ocr_word(kValidAfm, 70, 70, 80, 10, {1, 1, 2}),         ocr_word("Δ.Ο.Υ.:", 20, 90, 50, 10, {1, 1, 3}),
      ocr_word("Α'", 75, 90, 15, 10, {1, 1, 3}),              ocr_word("Αθηνών", 95, 90, 60, 10, {1, 1, 3}),
  };
  const std::vector<ResidualFinding> hits = scan_output_fields(words, 0, 200, all_detection_options());
  ASSERT_FALSE(hits.empty());
  for (const ResidualFinding& h : hits) {
    SCOPED_TRACE(h.text);
    EXPECT_NO_THROW(parse_finding_type(h.label));
    EXPECT_FALSE(h.bbox_parts.empty());
  }
}

// ---------------------------------------------------------------- the driver on text layers

class ResidualDriver : public ::testing::Test {
 protected:
  fixtures::TempDir dir_;
  OcrCache cache_;

  ResidualScanResult scan(const fs::path& path, std::vector<Finding> confirmed = {},
                          ResidualScanArgs args = {}) {
    args.cache = &cache_;
    return scan_vezizeed_pdf(path, confirmed, args);
  }
};

fs::path text_pages(const fixtures::TempDir& dir, const std::vector<std::vector<std::string>>& pages,
                    std::string name = "text.pdf") {
  fixtures::FixtureDoc doc;
  for (const auto& lines : pages) {
    std::string content;
    double y = 760;
    for (const std::string& line : lines) {
      content += doc.text(72, y, 12, line);
      y -= 24;
    }
    fixtures::PageSpec page;
    page.content = content;
    doc.add_page(page);
  }
  const fs::path path = dir / name;
  doc.save(path);
  return path;
}

TEST_F(ResidualDriver, APagelessOutputIsCleanAndReportsNoProgress) {
  const fs::path empty = pageless_pdf(dir_);
  int calls = 0;
  ResidualScanArgs args;
  args.progress_callback = [&](int, int) { ++calls; };
  const ResidualScanResult result = scan(empty, {}, args);
  EXPECT_TRUE(result.clean);
  EXPECT_TRUE(result.findings.empty());
  EXPECT_EQ(result.output_version, document_version(empty));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(cache_.engine_calls(), 0u);
}

TEST_F(ResidualDriver, TextLayerHitsAreLocatedOnTheirGlyphsOnEveryPage) {
  const fs::path path = text_pages(
      dir_, {{"Σημείωση για τον πελάτη Ζαχαρίας", "Καλέστε στο 2101234567 ή πάλι 2101234567"},
             {"Δεύτερη σελίδα με τον Ζαχαρίας και άλλο κείμενο"},
             {"Τρίτη σελίδα χωρίς τίποτα ιδιαίτερο εδώ μέσα"}});
  Finding confirmed(FindingType::NAME, "Ζαχαρίας", 0, "regex");
  Finding empty(FindingType::NAME, "", 0, "regex");
  std::vector<std::pair<int, int>> progress;
  ResidualScanArgs args;
  args.progress_callback = [&](int done, int total) { progress.emplace_back(done, total); };
  const ResidualScanResult result = scan(path, {confirmed, empty}, args);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_FALSE(result.clean);
  EXPECT_EQ(result.output_version, document_version(path));
  EXPECT_EQ(cache_.engine_calls(), 0u);  // text layers are never OCRed

  std::vector<int> known_pages;
  int phones = 0;
  for (const ResidualFinding& h : result.findings) {
    SCOPED_TRACE(h.text);
    if (h.text == "Ζαχαρίας") {
      known_pages.push_back(h.page_number);
      EXPECT_EQ(h.extraction, Extraction::NATIVE);
      EXPECT_EQ(h.bbox_parts.size(), 1u);
    }
    if (h.text == "2101234567") {
      ++phones;
      EXPECT_EQ(h.page_number, 0);
      EXPECT_EQ(h.extraction, Extraction::NATIVE);
      ASSERT_EQ(h.bbox_parts.size(), 1u);
      // On the second line of the page, in device space.
      EXPECT_GT(h.bbox_parts[0].y0, 792 - 760 + 10);
      EXPECT_LT(h.bbox_parts[0].y1, 792 - 736 + 4);
    }
  }
  // The confirmed value is found on every page that prints it; the phone
  // printed twice gives two located hits.
  EXPECT_EQ(known_pages, (std::vector<int>{0, 1}));
  EXPECT_EQ(phones, 2);
}

TEST_F(ResidualDriver, AValueThatCannotBePlacedOnItsGlyphsIsStillReported) {
  // The confirmed name is printed inside a longer word: the page text holds
  // it, but no whole-word occurrence binds it to the page's characters.
  const fs::path path = text_pages(dir_, {{"Ο λογαριασμός ΠΑΠΑΖαχαρίαςΟΓΛΟΥ έκλεισε"}});
  const ResidualScanResult result =
      scan(path, {Finding(FindingType::NAME, "Ζαχαρίας", 0, "regex")});
  EXPECT_FALSE(result.clean);
  const auto known = with_text(result.findings, "Ζαχαρίας");
  ASSERT_EQ(known.size(), 1u) << ::testing::PrintToString(result.findings);
  EXPECT_EQ(known[0]->page_number, 0);
  EXPECT_TRUE(known[0]->bbox_parts.empty());
  EXPECT_EQ(known[0]->extraction, Extraction::NONE);
}

TEST_F(ResidualDriver, AFieldHitStandsForTheCandidateAtItsPlace) {
  const fs::path path =
      text_pages(dir_, {{std::string("ΑΦΜ: ") + kValidAfm, "Κείμενο της σελίδας για ανάγνωση"}});
  const ResidualScanResult result = scan(path);
  const auto afm = with_text(result.findings, kValidAfm);
  ASSERT_EQ(afm.size(), 1u);
  // The field pass came first: its hit (not located on glyphs) stands.
  EXPECT_EQ(afm[0]->label, "AFM");
  EXPECT_EQ(afm[0]->extraction, Extraction::NONE);
  EXPECT_EQ(afm[0]->bbox_parts.size(), 1u);
}

TEST_F(ResidualDriver, OneWorkerAndAllGiveTheSameResultAndProgress) {
  std::vector<std::vector<std::string>> pages;
  for (int i = 0; i < 6; ++i) {
    pages.push_back({"Σελίδα " + std::to_string(i) + " τηλέφωνο 21012345" + std::to_string(10 + i),
                     "ΑΦΜ: " + std::string(kValidAfm) + " Ζαχαρίας Παπαδόπουλος"});
  }
  const fs::path path = text_pages(dir_, pages);
  const std::vector<Finding> confirmed{Finding(FindingType::NAME, "Ζαχαρίας", 0, "regex")};
  std::vector<std::pair<int, int>> one_progress, all_progress;
  ResidualScanArgs one;
  one.workers = 1;
  one.progress_callback = [&](int d, int t) { one_progress.emplace_back(d, t); };
  ResidualScanArgs all;
  all.workers = 4;
  all.progress_callback = [&](int d, int t) { all_progress.emplace_back(d, t); };
  const ResidualScanResult serial = scan(path, confirmed, one);
  const ResidualScanResult parallel = scan(path, confirmed, all);
  EXPECT_EQ(serial, parallel);
  EXPECT_EQ(one_progress, all_progress);
  EXPECT_EQ(one_progress.size(), 6u);
  EXPECT_GE(serial.findings.size(), 12u);
}

TEST_F(ResidualDriver, OptionsAreUsedAsGivenEvenWithEverySwitchOff) {
  const fs::path path = text_pages(dir_, {{"Ο πελάτης Ζαχαρίας με τηλέφωνο 2101234567"}});
  ResidualScanArgs off;
  off.options = fixtures::options_with_all(false);
  const ResidualScanResult none_on = scan(path, {}, off);
  // The broad patterns need no switch; no detector runs.
  ASSERT_EQ(none_on.findings.size(), 1u);
  EXPECT_EQ(none_on.findings[0].label, "τηλέφωνο");
  const ResidualScanResult confirmed =
      scan(path, {Finding(FindingType::NAME, "Ζαχαρίας", 0, "regex")}, off);
  EXPECT_EQ(with_text(confirmed.findings, "Ζαχαρίας").size(), 1u);
}

TEST_F(ResidualDriver, ATurnedGlyphLetsTheTextAnchorsRun) {
  // A registry number anchored in the flat text is reported only where the
  // field pass did not cover the page: here the value's glyphs are turned,
  // so the glyph rows cannot hold them.
  fixtures::FixtureDoc doc;
  std::string content = doc.text(72, 700, 12, "Αριθμός ΓΕΜΗ:");
  content += "BT /FG 12 Tf 0.7071 0.7071 -0.7071 0.7071 180 700 Tm " +
             doc.font().hex("123456789000") + " Tj ET\n";
  fixtures::PageSpec page;
  page.content = content;
  doc.add_page(page);
  const fs::path turned = dir_ / "turned_glyph.pdf";
  doc.save(turned);
  const ResidualScanResult result = scan(turned);
  const bool anchored =
      std::any_of(result.findings.begin(), result.findings.end(), [](const ResidualFinding& h) {
        return h.evidence == "strong_field_text_geometry_unknown";
      });

  const fs::path upright = text_pages(dir_, {{"Αριθμός ΓΕΜΗ: 123456789000"}},
                                      "upright_glyphs.pdf");
  const ResidualScanResult covered = scan(upright);
  EXPECT_TRUE(std::none_of(covered.findings.begin(), covered.findings.end(),
                           [](const ResidualFinding& h) {
                             return h.evidence == "strong_field_text_geometry_unknown";
                           }));
  EXPECT_TRUE(anchored) << ::testing::PrintToString(result.findings);
}

TEST_F(ResidualDriver, AnOutputChangedDuringTheScanRaisesAndPublishesNothing) {
  const fs::path path = text_pages(dir_, {{"Σελίδα ένα με κείμενο αρκετό"}, {"Σελίδα δύο"}});
  ResidualScanArgs args;
  args.workers = 1;
  args.progress_callback = [&](int done, int) {
    if (done == 1) std::ofstream(path, std::ios::app) << "\n% appended\n";
  };
  EXPECT_THROW(scan(path, {}, args), SourceChangedError);
}

TEST_F(ResidualDriver, AnUnreadableOutputRaises) {
  const fs::path path = dir_ / "broken.pdf";
  std::ofstream(path) << "%PDF-1.4\nnothing here";
  EXPECT_ANY_THROW(scan(path));
  EXPECT_ANY_THROW(scan(dir_ / "missing.pdf"));
}

}  // namespace
}  // namespace quorvel
