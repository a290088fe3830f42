#include "money/detector_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using fixtures::options_with_all;

using text::u32;

using FT = FindingType;

struct Row {
  FindingType type;
  std::string text;
  std::string source;
  std::string confidence;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << to_string(r.type) << ", \"" << r.text << "\", " << r.source << ", "
            << r.confidence << "}";
}

std::vector<Row> rows(const std::vector<Finding>& findings) {
  std::vector<Row> out;
  for (const Finding& f : findings) {
    out.push_back({f.type, f.text, f.source, std::string(to_string(f.confidence()))});
  }
  return out;
}

// Every reported text is a piece of the page as written (line breaks aside).
void expect_texts_from_page(const std::string& page, const std::vector<Finding>& findings) {
  std::string flat = page;
  for (char& c : flat) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  for (const Finding& f : findings) {
    EXPECT_NE(flat.find(f.text), std::string::npos) << f.text;
    EXPECT_EQ(f.page_number, 4);
  }
}

// ---------------------------------------------------------------- whole pages

TEST(DetectInTextPages, EarningsCertificate) {
  const std::string page =
      "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΠΟΥ ΦΟΡΟΛΟΓΟΥΝΤΑΙ ΜΕ ΤΙΣ ΓΕΝΙΚΕΣ ΔΙΑΤΑΞΕΙΣ\n"
      "Φορολογικό Έτος: 2023\n"
      "Α. ΣΤΟΙΧΕΙΑ ΕΡΓΟΔΟΤΗ\n"
      "Επωνυμία: ΑΛΦΑ ΒΗΤΑ Α.Ε.\n"
      "ΑΦΜ Εργοδότη: 094014201\n"
      "Διεύθυνση: Λεωφ. Κηφισίας 124, 11526 Αθήνα\n"
      "Τηλέφωνο: 210 6789012\n"
      "Β. ΣΤΟΙΧΕΙΑ ΔΙΚΑΙΟΥΧΟΥ\n"
      "Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος\n"
      "ΑΦΜ: 123456783\n"
      "ΑΜΚΑ: 01018012345\n"
      "Ημερομηνία γέννησης: 01/01/1980\n"
      "Ακαθάριστες αποδοχές: 25.430,00\n"
      "Αθήνα, 15/02/2024\n";
  const NameTargets targets = build_targets(std::vector<std::string>{"Παπαδόπουλος"});
  const auto findings = detect_in_text(page, 4, options_with_all(true), &targets);
  const std::vector<Row> want = {
      {FT::PHONE, "210 6789012", "regex", "HIGH"},
      {FT::AFM, "094014201", "regex", "HIGH"},
      {FT::AFM, "123456783", "regex", "HIGH"},
      {FT::AMKA, "01018012345", "regex", "HIGH"},
      {FT::POSTAL_CODE, "11526", "regex", "HIGH"},
      {FT::BIRTH_DATE, "01/01/1980", "regex", "HIGH"},
      {FT::DATE, "15/02/2024", "regex", "HIGH"},  // the birth date is not a plain date
      {FT::NAME, "Παπαδόπουλος", "name", "HIGH"},
      {FT::ADDRESS, "Λεωφ. Κηφισίας 124, 11526 Αθήνα", "regex", "HIGH"},
      {FT::ADDRESS, "Κηφισίας 124", "regex", "HIGH"},
      // The gross earnings after their label.
      {FT::MONEY_AMOUNT, "25.430,00", "money_core", "HIGH"},
      {FT::COMPANY_NAME, "ΑΛΦΑ ΒΗΤΑ Α.Ε.", "regex", "HIGH"},
      // The labelled name field; the labelled tax numbers, social-security
      // number, phone and birth date were reported already.
      {FT::NAME, "Γεώργιος Παπαδόπουλος", "regex", "HIGH"},
  };
  EXPECT_EQ(rows(findings), want);
  expect_texts_from_page(page, findings);
}

TEST(DetectInTextPages, Lease) {
  const std::string page =
      "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ ΚΑΤΟΙΚΙΑΣ\n"
      "Στην Αθήνα σήμερα, 3 Μαρτίου 2024, οι υπογράφοντες:\n"
      "1. Νικόλαος Παπαδόπουλος του Ιωάννη, κάτοικος Αθηνών, οδός Σταδίου 5, με ΑΦΜ 123456783,\n"
      "ΑΔΤ ΑΒ 123456, εκμισθωτής, και\n"
      "2. Μαρία Γεωργίου, κατοίκου Νέας Σμύρνης, επί της οδού Ομήρου 12, με Α.Φ.Μ. 094014201,\n"
      "γεννηθείσα την 12/05/1985, μισθώτρια,\n"
      "συμφώνησαν τα εξής: Ο εκμισθωτής εκμισθώνει το διαμέρισμα επί της Λεωφ. Συγγρού 40,\n"
      "Τ.Κ. 11742, με αριθμό παροχής ρεύματος 1234567.\n"
      "Το μίσθωμα καταβάλλεται στον λογαριασμό IBAN GR16 0110 1250 0000 0001 2300 695.\n"
      "Τηλ. επικοινωνίας 6912345678, email maria.g@example.gr.\n"
      "Αριθμός κυκλοφορίας οχήματος ΙΚΥ-4521.\n";
  const NameTargets targets = build_targets(std::vector<std::string>{"Παπαδόπουλος"});
  const auto findings = detect_in_text(page, 4, options_with_all(true), &targets);
  const std::vector<Row> want = {
      // The e-mail shape runs on over a final full stop.
      {FT::EMAIL, "maria.g@example.gr.", "regex", "HIGH"},
      {FT::PHONE, "6912345678", "regex", "HIGH"},
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", "regex", "HIGH"},
      {FT::LICENSE_PLATE, "ΙΚΥ-4521", "regex", "HIGH"},
      {FT::AFM, "123456783", "regex", "HIGH"},
      {FT::AFM, "094014201", "regex", "HIGH"},
      {FT::POSTAL_CODE, "11742", "regex", "HIGH"},
      {FT::ADT, "ΑΒ 123456", "regex", "HIGH"},
      {FT::BIRTH_DATE, "12/05/1985", "regex", "HIGH"},
      {FT::DATE, "3 Μαρτίου 2024", "regex", "HIGH"},
      {FT::NAME, "Παπαδόπουλος", "name", "HIGH"},
      {FT::ADDRESS, "οδός Σταδίου 5", "regex", "HIGH"},
      {FT::ADDRESS, "οδού Ομήρου 12", "regex", "HIGH"},
      {FT::ADDRESS, "Λεωφ. Συγγρού 40", "regex", "HIGH"},
      {FT::ADDRESS, "κατοίκου Νέας Σμύρνης", "regex", "HIGH"},
  };
  EXPECT_EQ(rows(findings), want);
  expect_texts_from_page(page, findings);
}

TEST(DetectInTextPages, BankStatement) {
  const std::string page =
      "ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ\n"
      "ΑΝΑΛΥΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ\n"
      "Περίοδος: 01/01/2024 - 31/01/2024\n"
      "Δικαιούχος: ΓΕΩΡΓΙΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ\n"
      "Αριθμός Λογαριασμού: 5012-034567-891\n"
      "IBAN: GR16 0110 1250 0000 0001 2300 695\n"
      "BIC: PIRBGRAA\n"
      "Ημ/νία Περιγραφή Ποσό\n"
      "05/01/2024 ΜΕΤΑΦΟΡΑ ΣΕ DE89 3704 0044 0532 0130 00 -150,00\n"
      "12/01/2024 ΠΛΗΡΩΜΗ ΚΑΡΤΑΣ 4539 1488 0343 6467 -45,20\n"
      "Σελίδα 1 από 2\n";
  const NameTargets targets = build_targets(std::vector<std::string>{"Παπαδόπουλος"});
  const auto findings = detect_in_text(page, 4, options_with_all(true), &targets);
  const std::vector<Row> want = {
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", "regex", "HIGH"},
      {FT::IBAN, "DE89 3704 0044 0532 0130 00", "regex", "HIGH"},
      // The card's number after "ΚΑΡΤΑΣ" in a transaction row.
      {FT::CARD_NUMBER, "4539 1488 0343 6467", "regex", "HIGH"},
      {FT::DATE, "01/01/2024", "regex", "HIGH"},
      {FT::DATE, "31/01/2024", "regex", "HIGH"},
      {FT::DATE, "05/01/2024", "regex", "HIGH"},
      {FT::DATE, "12/01/2024", "regex", "HIGH"},
      {FT::NAME, "ΠΑΠΑΔΟΠΟΥΛΟΣ", "name", "HIGH"},
      {FT::COMPANY_NAME, "ΤΡΑΠΕΖΑ ΠΕΙΡΑΙΩΣ", "regex", "HIGH"},
      // The labelled IBAN was reported by the scanner already.
      {FT::LABELED_IDENTIFIER, "5012-034567-891", "regex", "HIGH"},
      {FT::LABELED_IDENTIFIER, "PIRBGRAA", "regex", "HIGH"},
  };
  EXPECT_EQ(rows(findings), want);
  expect_texts_from_page(page, findings);
}

TEST(DetectInTextPages, Invoice) {
  const std::string page =
      "ΤΙΜΟΛΟΓΙΟ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ\n"
      "ΓΑΜΜΑ ΔΕΛΤΑ Ι.Κ.Ε.\n"
      "Οδός Ερμού 25, 10563 Αθήνα\n"
      "ΑΦΜ: 800123456 ΔΟΥ: Α' ΑΘΗΝΩΝ\n"
      "ΓΕΜΗ: 123456789000\n"
      "Ημερομηνία: 20/03/2024\n"
      "ΑΦΜ Πελάτη: 123456789\n"
      "Διεύθυνση: Πατησίων 76, Τ.Κ. 10434\n"
      "e-mail: info@gamma-delta.gr\n"
      "Πληρωμή σε IBAN GR16 0110 1250 0000 0001 2300 695\n";
  const auto findings = detect_in_text(page, 4, options_with_all(true));
  const std::vector<Row> want = {
      {FT::EMAIL, "info@gamma-delta.gr", "regex", "HIGH"},
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", "regex", "HIGH"},
      {FT::AFM, "800123456", "regex", "HIGH"},
      // The customer's tax number fails its check digit: carried for review
      // by the tax-number row and again by the strong-label fields below.
      {FT::AFM, "123456789", "tax_label_failed_afm", "REVIEW"},
      {FT::POSTAL_CODE, "10434", "regex", "HIGH"},
      {FT::POSTAL_CODE, "10563", "regex", "HIGH"},
      {FT::DATE, "20/03/2024", "regex", "HIGH"},
      {FT::ADDRESS, "Οδός Ερμού 25, 10563 Αθήνα", "regex", "HIGH"},
      {FT::ADDRESS, "Πατησίων 76", "regex", "HIGH"},
      {FT::COMPANY_NAME, "ΓΑΜΜΑ ΔΕΛΤΑ Ι.Κ.Ε.", "regex", "HIGH"},
      {FT::REGISTRY_NUMBER, "123456789000", "regex", "HIGH"},
      {FT::LABELED_IDENTIFIER, "123456789", "tax_label_failed_afm", "REVIEW"},
  };
  EXPECT_EQ(rows(findings), want);
  expect_texts_from_page(page, findings);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings.back().validation_status(), "afm_validation_failed");
  EXPECT_EQ(findings.back().association_context, "strong_inline_label:afm");
}

TEST(DetectInTextPages, EnglishLetter) {
  const std::string page =
      "Dear Mr. Smith,\n"
      "\n"
      "Thank you for your letter of 12/03/2024. Please send the signed copy to\n"
      "our office at 350 Fifth Avenue, New York, NY 10118 or by e-mail to\n"
      "john.smith@example.com. You can reach me at (212) 555-1234 ext. 12.\n"
      "\n"
      "Account No: GR1601101250000000012300695\n"
      "SSN: 123-45-6789\n"
      "Passport No: K1234567\n"
      "\n"
      "Yours sincerely,\n"
      "Nikos Papadopoulos\n";
  const auto findings = detect_in_text(page, 4, options_with_all(true));
  const std::vector<Row> want = {
      {FT::EMAIL, "john.smith@example.com.", "regex", "HIGH"},
      {FT::IBAN, "GR1601101250000000012300695", "regex", "HIGH"},
      {FT::DATE, "12/03/2024", "regex", "HIGH"},
      {FT::LABELED_IDENTIFIER, "123-45-6789", "regex", "HIGH"},
      {FT::PASSPORT, "K1234567", "regex", "HIGH"},
      {FT::PHONE, "(212) 555-1234 ext. 12", "regex", "HIGH"},
      {FT::ADDRESS, "350 Fifth Avenue, New York, NY 10118", "regex", "HIGH"},
      {FT::POSTAL_CODE, "10118", "regex", "HIGH"},
      {FT::NAME, "Nikos Papadopoulos", "name_heuristic", "REVIEW"},
  };
  EXPECT_EQ(rows(findings), want);
  expect_texts_from_page(page, findings);
}

// ---------------------------------------------------------------- driver rules

// With amounts on, the page's money findings stand after the address rows and
// before the company names, as the money adapter returns them: a span, no box.
TEST(DetectInText, MoneyAmountsFollowTheAddressRows) {
  const std::string page =
      "Οδός Πανεπιστημίου 42\n"
      "Ενοίκιο: 1.234,56 ευρώ\n"
      "στο ποσό των τετρακοσίων πενήντα ευρώ (450,00 €)\n"
      "ΑΛΦΑ ΒΗΤΑ Α.Ε.\n";
  DetectionOptions o = options_with_all(false);
  o.address = true;
  o.company_name = true;
  const auto without = detect_in_text(page, 4, o);
  o.money_amount = true;
  const auto with = detect_in_text(page, 4, o);

  std::vector<Row> money;
  std::size_t first_money = with.size();
  std::size_t first_address = with.size();
  std::size_t first_company = with.size();
  for (std::size_t i = 0; i < with.size(); ++i) {
    const Finding& f = with[i];
    if (f.type == FT::MONEY_AMOUNT) {
      money.push_back(rows({f})[0]);
      first_money = std::min(first_money, i);
      EXPECT_FALSE(f.bbox.has_value()) << f.text;
      ASSERT_TRUE(f.money && f.money->source_span) << f.text;
      EXPECT_EQ(text::to_utf8(
                    u32(page).substr(f.money->source_span->first,
                                     f.money->source_span->second - f.money->source_span->first)),
                f.text);
    }
    if (f.type == FT::ADDRESS) first_address = std::min(first_address, i);
    if (f.type == FT::COMPANY_NAME) first_company = std::min(first_company, i);
  }
  const std::vector<Row> want = {
      {FT::MONEY_AMOUNT, "1.234,56 ευρώ", "money_core", "HIGH"},
      {FT::MONEY_AMOUNT, "τετρακοσίων πενήντα ευρώ (450,00 €)", "money_core", "HIGH"},
  };
  EXPECT_EQ(money, want);
  EXPECT_LT(first_address, first_money);
  EXPECT_LT(first_money, first_company);
  // Nothing else changes with the switch.
  std::vector<Row> rest;
  for (const Finding& f : with) {
    if (f.type != FT::MONEY_AMOUNT) rest.push_back(rows({f})[0]);
  }
  EXPECT_EQ(rest, rows(without));
}

// A relation after a person's label ("Αιτών" over "Σύζυγος" in a members'
// table, its names painted or in a column of their own) is no name; a name
// beside the relation still is one.
TEST(DetectInText, ARelationAloneAfterAPersonsLabelIsNoName) {
  const struct {
    const char* page;
    std::vector<std::string> names;
  } cases[] = {
      {"Αιτών\nΣύζυγος\nΤέκνο\n", {}},
      {"Αιτών Σύζυγος\n", {}},
      {"Αιτών: ΤΕΚΝΟ\n", {}},
      {"Αιτών\nΚαρύδης\n", {"Καρύδης"}},
      {"Αιτών: Σύζυγος Καρύδης\n", {"Σύζυγος Καρύδης"}},
  };
  DetectionOptions o = options_with_all(false);
  o.names = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    std::vector<std::string> names;
    for (const Finding& f : detect_in_text(std::string(c.page), 0, o)) {
      if (f.type == FT::NAME) names.push_back(f.text);
    }
    EXPECT_EQ(names, c.names);
  }
}

// A form's line code of three figures (the code of the next column's field
// after its line's label and code) is no amount under a heading of codes;
// a whole amount after its label stays one without that heading, on a line
// no code opens, or with its currency.
TEST(DetectInText, AFormsLineCodeIsNoAmount) {
  const struct {
    const char* page;
    std::vector<std::string> amounts;
  } cases[] = {
      {"Κωδ. Περιγραφή Υπόχρεος Κωδ. Σύζυγος\n313 Παρακρατηθείς φόρος 314\n", {}},
      {"Κωδικός Περιγραφή Ποσό\n301 Ακαθάριστες αποδοχές 302\n", {}},
      {"Κωδ. Περιγραφή Υπόχρεος Κωδ. Σύζυγος\n313 Παρακρατηθείς φόρος 3.702,55\n",
       {"3.702,55"}},
      {"Κωδ. Περιγραφή Υπόχρεος\n313 Παρακρατηθείς φόρος 314 €\n", {"314 €"}},
      {"313 Παρακρατηθείς φόρος 314\n", {"314"}},
      {"Κωδ. Περιγραφή Υπόχρεος\nΠαρακρατηθείς φόρος 314\n", {"314"}},
      {"Κωδ. Περιγραφή Υπόχρεος\n313 Παρακρατηθείς φόρος 3140\n", {"3140"}},
  };
  DetectionOptions o = options_with_all(false);
  o.money_amount = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    std::vector<std::string> amounts;
    for (const Finding& f : detect_in_text(std::string(c.page), 0, o)) {
      if (f.type == FT::MONEY_AMOUNT) amounts.push_back(f.text);
    }
    EXPECT_EQ(amounts, c.amounts);
  }
}

TEST(DetectInText, LabelledTaxNumberFailingItsCheckIsCarriedForReview) {
  // Mid-sentence, where no strong-label field row reaches it: the value is
  // kept as a REVIEW tax number with its failed check, not dropped.
  const std::string page = "Ο μισθωτής, με ΑΦΜ 123456789, και ο εκμισθωτής με ΑΦΜ 094014201.\n";
  DetectInTextArgs args;
  args.structured_fields = false;
  const auto findings = detect_in_text(page, 4, DetectionOptions{}, nullptr, args);
  const std::vector<Row> want = {
      {FT::AFM, "094014201", "regex", "HIGH"},
      {FT::AFM, "123456789", "tax_label_failed_afm", "REVIEW"},
  };
  EXPECT_EQ(rows(findings), want);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[1].validation_status(), "afm_validation_failed");
  expect_texts_from_page(page, findings);
}

TEST(DetectInText, FailedIbanUnderAnAccountLabelIsCarriedForReview) {
  // A bank statement whose labelled account number fails the IBAN check in
  // its last digit; beside it a correct one, which stays an IBAN.
  const std::string page =
      "ΑΝΑΛΥΣΗ ΚΙΝΗΣΕΩΝ\n"
      "IBAN: GR16 0110 1250 0000 0001 2300 696\n"
      "\n"
      "Λογαριασμός χρέωσης GR16 0110 1250 0000 0001 2300 695\n";
  DetectionOptions options;
  options.iban = true;
  const auto findings = detect_in_text(page, 4, options);
  const std::vector<Row> want = {
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", "regex", "HIGH"},
      {FT::LABELED_IDENTIFIER, "GR16 0110 1250 0000 0001 2300 696", "financial_label_failed_iban",
       "REVIEW"},
  };
  EXPECT_EQ(rows(findings), want);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[1].validation_status(), "iban_validation_failed");
  EXPECT_EQ(findings[0].validation_status(), std::nullopt);
  expect_texts_from_page(page, findings);

  // Without the IBAN and labelled-identifier switches nothing is reported.
  EXPECT_TRUE(detect_in_text(page, 4, DetectionOptions{}).empty());
}

TEST(DetectInText, EmptyPageAndDefaultOptions) {
  EXPECT_TRUE(detect_in_text(std::string_view(""), 0, options_with_all(true)).empty());
  EXPECT_TRUE(detect_in_text(std::string_view(""), 0).empty());
  // Default options: tax and identity numbers only (and the structured and
  // contact rows, whose switches are mostly off).
  const std::string page =
      "ΑΦΜ 123456783 ΑΔΤ ΑΒ 123456 ΑΜΚΑ 01018012345 info@example.gr 6912345678";
  EXPECT_EQ(rows(detect_in_text(page, 0)),
            (std::vector<Row>{{FT::AFM, "123456783", "regex", "HIGH"},
                              {FT::ADT, "ΑΒ 123456", "regex", "HIGH"}}));
}

TEST(DetectInText, RepeatsAndOverlapsAreNotMerged) {
  DetectionOptions o = options_with_all(false);
  o.emails = true;
  o.postal_code = true;
  const std::string page =
      "a@b.gr και a@b.gr\nΟδός Σταδίου 5, Τ.Κ. 10564\nΔιεύθυνση: Σταδίου 5, 10564";
  EXPECT_EQ(rows(detect_in_text(page, 0, o)),
            (std::vector<Row>{{FT::EMAIL, "a@b.gr", "regex", "HIGH"},
                              {FT::EMAIL, "a@b.gr", "regex", "HIGH"},
                              {FT::POSTAL_CODE, "10564", "regex", "HIGH"},
                              {FT::POSTAL_CODE, "10564", "regex", "HIGH"}}));
}

// An e-mail that a line break cuts after one of its hyphens is one value
// with its break read as a space, in place of its piece on the next line; a
// dash alone ending a line, or a word cut before a colon, is no part of it.
TEST(DetectInText, EmailCutAfterAHyphenAtALineBreak) {
  struct Case {
    const char* page;
    std::vector<Row> found;
  };
  const auto email = [](const char* text) { return Row{FT::EMAIL, text, "regex", "HIGH"}; };
  const Case cases[] = {
      {"και τηλέφωνο 697 118 4025 (evangelia.ntokou-\nkaramanli@mailbox-larisas.gr), διαμένει",
       {email("evangelia.ntokou- karamanli@mailbox-larisas.gr")}},
      {"(evangelia.ntokou-\r\nkaramanli@mailbox-larisas.gr)",
       {email("evangelia.ntokou- karamanli@mailbox-larisas.gr")}},
      {"γράψτε στο maria@mailbox-\nlarisas.gr ή", {email("maria@mailbox- larisas.gr")}},
      {"στο n.papas@mail.thessalias-\nnet.gr.", {email("n.papas@mail.thessalias- net.gr.")}},
      {"Επικοινωνία -\ninfo@example.gr", {email("info@example.gr")}},
      {"Στείλτε e-\nmail: info@example.gr", {email("info@example.gr")}},
      {"a.b@example.gr\nc-d@example.gr", {email("a.b@example.gr"), email("c-d@example.gr")}},
      {"πρώτο x-\nyz@a.gr και δεύτερο a.b@example.gr",
       {email("x- yz@a.gr"), email("a.b@example.gr")}},
  };
  DetectionOptions o = options_with_all(false);
  o.emails = true;
  for (const Case& c : cases) {
    EXPECT_EQ(rows(detect_in_text(std::string_view(c.page), 0, o, nullptr,
                                  {.structured_fields = false})),
              c.found)
        << c.page;
  }
}

TEST(DetectInText, LineBreakInsideAValueBecomesASpace) {
  DetectionOptions o = options_with_all(false);
  o.address = true;
  EXPECT_EQ(rows(detect_in_text(std::string_view("Κατοικία Λεωφ. Κηφισίας\n12"), 0, o)),
            (std::vector<Row>{{FT::ADDRESS, "Λεωφ. Κηφισίας 12", "regex", "HIGH"}}));
}

// A tab is a cell's edge, as a native page's text writes it where a
// column's gap or a drawn rule parts two runs: no value reads across it,
// a figure beside it hides nothing, a label still reaches its value in the
// next cell; a word space keeps today's reading.
TEST(DetectInText, NoValueReadsAcrossACellsEdge) {
  struct Case {
    const char* page;
    std::vector<Row> found;
  };
  const auto regex = [](FT type, const char* text) { return Row{type, text, "regex", "HIGH"}; };
  const Case cases[] = {
      // A branch code and a terminal number, two cells: no phone.
      {"02/04/2025\t210\t4412345\t45,00 €", {regex(FT::DATE, "02/04/2025")}},
      {"Τηλέφωνο\t210 4412345\t318", {regex(FT::PHONE, "210 4412345")}},
      {"Κινητό:\t6944 123456\t2", {regex(FT::PHONE, "6944 123456")}},
      // A days count before a month cell: no date; a date beside a figure.
      {"Ημέρες\t14\tΙουλίου 2025\tΈναρξη\t01/07/2025", {regex(FT::DATE, "01/07/2025")}},
      {"Ημέρες 14 Ιουλίου 2025", {regex(FT::DATE, "14 Ιουλίου 2025")}},
      {"Ημ. έναρξης\t3\t15/03/2025", {regex(FT::DATE, "15/03/2025")}},
      {"15\t/\t03\t/\t2025", {}},
      // Identifiers beside a row number and a days count.
      {"Α.Φ.Μ.\t094259216\tΑ/Α\t12", {regex(FT::AFM, "094259216")}},
      {"Α.Μ.Κ.Α.\t15038512347\tΗμέρες\t25", {regex(FT::AMKA, "15038512347")}},
      {"IBAN\tGR16 0110 1250 0000 0001 2300 695\t12",
       {regex(FT::IBAN, "GR16 0110 1250 0000 0001 2300 695")}},
      // An IBAN that fills its cell, the next cell's town against its last
      // figure with no edge between them.
      {"14\tGR1601101250000000012300695Πάτρα\t1.245,03",
       {regex(FT::IBAN, "GR1601101250000000012300695")}},
      // A label cell, the street, the postcode and the town cells.
      {"Διεύθυνση\tΣταδίου 5\t105 62\tΑθήνα", {regex(FT::ADDRESS, "Διεύθυνση Σταδίου 5")}},
      {"Τ.Κ.\t105 62", {regex(FT::POSTAL_CODE, "105 62")}},
      {"Τ.Κ.\t105\t62", {}},
      // A heading cell that ends like a street word, over the next row.
      {"Περίοδος\tΠοσό\n02/04/2025", {regex(FT::DATE, "02/04/2025")}},
  };
  DetectionOptions o = options_with_all(false);
  o.phones = o.dates = o.afm = o.amka = o.iban = o.address = o.postal_code = true;
  for (const Case& c : cases) {
    EXPECT_EQ(rows(detect_in_text(std::string_view(c.page), 0, o, nullptr,
                                  {.structured_fields = false})),
              c.found)
        << c.page;
  }
}

TEST(DetectInText, BirthDatesClaimTheirDates) {
  const std::string page = "Γεννήθηκε στις 15/03/1980.\nΈγγραφο της 15/03/1980 και 01/02/2020.";
  DetectionOptions o = options_with_all(false);
  o.dates = true;
  o.birth_date = true;
  EXPECT_EQ(rows(detect_in_text(page, 0, o, nullptr, {.structured_fields = false})),
            (std::vector<Row>{{FT::BIRTH_DATE, "15/03/1980", "regex", "HIGH"},
                              {FT::DATE, "01/02/2020", "regex", "HIGH"}}));
  o.birth_date = false;
  EXPECT_EQ(rows(detect_in_text(page, 0, o, nullptr, {.structured_fields = false})),
            (std::vector<Row>{{FT::DATE, "15/03/1980", "regex", "HIGH"},
                              {FT::DATE, "15/03/1980", "regex", "HIGH"},
                              {FT::DATE, "01/02/2020", "regex", "HIGH"}}));
}

// A page read by OCR with a month in Latin look-alikes ("lav" for Ιαν) or a
// day's 1 read as a letter lists the date as read, where the page holds it.
TEST(DetectInText, DatesWhoseMonthReadsInLookAlikes) {
  const std::string page = "Πάτρα, 5 lav 2026\nαπόφαση της Ί4ης Οκτωβρίου 2025 και 12 NoE 2025.";
  DetectionOptions o = options_with_all(false);
  o.dates = true;
  EXPECT_EQ(rows(detect_in_text(page, 0, o, nullptr, {.structured_fields = false})),
            (std::vector<Row>{{FT::DATE, "5 lav 2026", "regex", "HIGH"},
                              {FT::DATE, "Ί4ης Οκτωβρίου 2025", "regex", "HIGH"},
                              {FT::DATE, "12 NoE 2025", "regex", "HIGH"}}));
}

TEST(DetectInText, NegativeIdentifierLabelHidesTheLineBelow) {
  // "Περίοδος" alone is a negative label for identifiers: the tax number
  // right under it is hidden from the label-gated finders, while the
  // structured row (its own line carries a strong label) and every other
  // detector still see it.
  const std::string page = "Περίοδος:\nΑΦΜ 123456783 τηλ 6912345678\nΑΦΜ 094014201";
  DetectionOptions o = options_with_all(false);
  o.afm = true;
  o.phones = true;
  EXPECT_EQ(rows(detect_in_text(page, 0, o, nullptr, {.structured_fields = false})),
            (std::vector<Row>{{FT::PHONE, "6912345678", "regex", "HIGH"},
                              {FT::AFM, "094014201", "regex", "HIGH"}}));
  EXPECT_EQ(identifier_text(u32(page)).size(), u32(page).size());
  // The label line is itself blocked; the line under it is hidden whole.
  EXPECT_EQ(identifier_text(u32(page)),
            std::u32string(9, U' ') + U"\n" + std::u32string(28, U' ') + u32("\nΑΦΜ 094014201"));
  // A line that carries the label itself is hidden too; a final line feed
  // keeps its empty last line.
  EXPECT_EQ(identifier_text(u32("Έτος 2023\n")), std::u32string(9, U' ') + U"\n");
}

TEST(DetectInText, StructuredRowSkipsWhatEarlierRowsFound) {
  DetectionOptions o = options_with_all(false);
  o.afm = true;
  o.names = true;
  const NameTargets targets = build_targets(std::vector<std::string>{"Παπαδόπουλος"});
  const std::string page = "ΑΦΜ: 123456783\nΕπώνυμο: Παπαδόπουλος";
  EXPECT_EQ(rows(detect_in_text(page, 0, o, &targets)),
            (std::vector<Row>{{FT::AFM, "123456783", "regex", "HIGH"},
                              {FT::NAME, "Παπαδόπουλος", "name", "HIGH"},
                              // NAME pairs are never skipped.
                              {FT::NAME, "Παπαδόπουλος", "regex", "HIGH"}}));
  // Without structured fields only row 19 goes.
  EXPECT_EQ(rows(detect_in_text(page, 0, o, &targets, {.structured_fields = false})),
            (std::vector<Row>{{FT::AFM, "123456783", "regex", "HIGH"},
                              {FT::NAME, "Παπαδόπουλος", "name", "HIGH"}}));
}

TEST(DetectInText, NameTargetsGateTheirRow) {
  DetectionOptions o = options_with_all(false);
  o.names = true;
  const std::string page = "Κύριος Παπαδόπουλος";
  const NameTargets none;
  EXPECT_TRUE(detect_in_text(page, 0, o, &none).empty());
  EXPECT_TRUE(detect_in_text(page, 0, o, nullptr).empty());
  o.names = false;
  const NameTargets targets = build_targets(std::vector<std::string>{"Παπαδόπουλος"});
  EXPECT_EQ(detect_in_text(page, 0, o, &targets).size(), 1u);
}

// An identity card or a payment card named in running text, the number
// after its word in the sentence ("του δελτίου ταυτότητας ΑΚ 482913",
// "με κάρτα 4916 ..."): the identity card's value is taken as after "ΑΔΤ",
// a card's number only when its check digit holds and it is no part of a
// longer run of digit groups (an IBAN's).
TEST(DetectInText, IdentityAndPaymentCardsNamedInASentence) {
  struct Case {
    const char* page;
    FindingType type;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"κάτοχος του δελτίου ταυτότητας ΑΚ 482913, με ΑΦΜ 139522017 και ΑΜΚΑ 17049104262",
       FT::ADT, {"ΑΚ 482913"}},
      {"Ο μισθωτής, με αστυνομική ταυτότητα Χ 771204 εκδοθείσα στην Αθήνα", FT::ADT, {"Χ 771204"}},
      {"η ταυτότητα του αιτούντος δεν προσκομίστηκε, αριθμός πρωτοκόλλου 20251187", FT::ADT, {}},
      {"Εξόφληση με κάρτα 4916 3380 2471 5525, έγκριση 604219.", FT::CARD_NUMBER,
       {"4916 3380 2471 5525"}},
      {"Paid by card 4532015112830366 on 12/11/2025", FT::CARD_NUMBER, {"4532015112830366"}},
      {"Εξόφληση με κάρτα 4916-3380-2471-5525", FT::CARD_NUMBER, {"4916-3380-2471-5525"}},
      // The check digit fails.
      {"Εξόφληση με κάρτα 4916 3380 2471 5526, έγκριση 604219.", FT::CARD_NUMBER, {}},
      // Four groups of an IBAN, after the word of a card.
      {"Κάρτα και λογαριασμός GR89 0172 4630 0054 6305 2718 915", FT::CARD_NUMBER, {}},
      // No word of a card on the line.
      {"Αριθμός συναλλαγής 4916 3380 2471 5525", FT::CARD_NUMBER, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const Finding& f : detect_in_text(std::string_view(c.page), 0, options_with_all(true))) {
      if (f.type == c.type) found.push_back(f.text);
    }
    EXPECT_EQ(found, c.expected) << c.page;
  }
}

TEST(DetectInText, ContactSpansAfterEarlierRows) {
  DetectionOptions o = options_with_all(false);
  o.phones = true;
  // The same text found by the Greek phone row is not added again; written
  // in the international way it is a second value.
  const std::string page = "Τηλ. 210 1234567\n+30 210 123 4567";
  EXPECT_EQ(rows(detect_in_text(page, 0, o)),
            (std::vector<Row>{{FT::PHONE, "210 1234567", "regex", "HIGH"},
                              {FT::PHONE, "+30 210 123 4567", "regex", "HIGH"}}));
}

TEST(DetectInText, LatinNamesNotUnderANameAntiLabel) {
  DetectionOptions o = options_with_all(false);
  o.en_names = true;
  EXPECT_EQ(rows(detect_in_text(std::string_view("Nikos Papadopoulos"), 0, o)),
            (std::vector<Row>{{FT::NAME, "Nikos Papadopoulos", "name_heuristic", "REVIEW"}}));
  // A line that is only a negative name label hides the name below it.
  EXPECT_TRUE(detect_in_text(std::string_view("Υπηκοότητα:\nNikos Papadopoulos"), 0, o).empty());
  // On the first line there is nothing to look back at.
  EXPECT_EQ(detect_in_text(std::string_view("Nikos Papadopoulos\nΥπηκοότητα:"), 0, o).size(), 1u);
}

}  // namespace
}  // namespace quorvel
