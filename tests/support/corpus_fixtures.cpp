/*
 * Supplies invented Greek documents and writes them as PDFs in several forms: plain text, scans,
 * scans with hidden text, and form fields. Builders fill pages and values through Marks, so that a
 * printed piece refers to its value by index. corpus_pdf chooses a drawing for each page from the
 * variant and can leave out the pieces of one index. CorpusFile writes the complete PDF and keeps
 * its bytes and a function that draws it again without a given value, which its check of a
 * sanitized copy relies on. Other helpers run the detection and decide whether a value was found.
 */
#include "support/corpus_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "analysis/vezizeor_analysis.h"
#include "base/image.h"
#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

namespace {

using FT = FindingType;

// The resolution of the scans, and of the low-resolution scans.
constexpr int kScanDpi = 300;
constexpr int kLowScanDpi = 200;


// Two A4 pages: the first on a box whose corner is (100, 100), the second
// shown turned by /Rotate 90.
std::vector<RoadPage> two_pages() {
  std::vector<RoadPage> pages(2);
  // The box measures 595 by 842 points. Code that takes a page to start at (0, 0) would be off by
  // 100 points in both directions here.
  pages[0].media_box = {100, 100, 695, 942};
  pages[1].rotate = 90;
  return pages;
}

// A label at x 72 and its value in the column at `column`.
void add_row(RoadPage& page, double y, double column, std::string label, Piece value) {
  // Label and value are separate lines at the same height, so the value starts at the column
  // however long its label is.
  page.lines.push_back({72, y, 11, {{std::move(label)}}});
  page.lines.push_back({column, y, 11, {std::move(value)}});
}

// The employer's name is printed as plain text without a value, while the employer's tax number is
// marked like the holder's.
CorpusDocument earnings_certificate() {
  CorpusDocument d{CorpusKind::earnings_certificate, two_pages(), {}};
  Marks v(d.values);
  RoadPage& first = d.pages[0];
  first.lines = {
      {72, 780, 14, {{"ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΦΟΡΟΛΟΓΙΚΟΥ ΕΤΟΥΣ 2023"}}},
      {72, 750, 11, {{"Α. Στοιχεία εργοδότη"}}},
      {72, 730, 11, {{"Επωνυμία:"}}},
      {250, 730, 11, {{"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε."}}},
  };
  add_row(first, 712, 250, "ΑΦΜ εργοδότη:", v(FT::AFM, "094014213"));
  first.lines.push_back({72, 680, 11, {{"Β. Στοιχεία δικαιούχου"}}});
  add_row(first, 660, 250, "Ονοματεπώνυμο:", v(FT::NAME, "Γεώργιος Παπαδόπουλος"));
  add_row(first, 642, 250, "ΑΦΜ:", v(FT::AFM, "094014201"));
  add_row(first, 624, 250, "ΑΜΚΑ:", v(FT::AMKA, "15058212349"));
  add_row(first, 606, 250, "Διεύθυνση:", v(FT::ADDRESS, "Πανεπιστημίου 42"));
  add_row(first, 588, 250, "Τ.Κ.:", v(FT::POSTAL_CODE, "10679"));
  first.lines.push_back({72, 556, 11, {{"Γ. Αποδοχές"}}});
  first.lines.push_back({72, 536, 11, {{"Κατηγορία"}}});
  first.lines.push_back({350, 536, 11, {{"Ποσό"}}});
  first.lines.push_back({72, 518, 11, {{"Ακαθάριστες αποδοχές"}}});
  first.lines.push_back({350, 518, 11, {v(FT::MONEY_AMOUNT, "18.540,00 €")}});
  first.lines.push_back({72, 500, 11, {{"Παρακρατηθείς φόρος"}}});
  first.lines.push_back({350, 500, 11, {v(FT::MONEY_AMOUNT, "2.315,40 €")}});

  // Has to come before the second page's pieces are made: is_found and located_value look for a
  // value on the page recorded with it.
  v.on_page(1);
  RoadPage& second = d.pages[1];
  second.lines = {{72, 780, 11, {{"Σελίδα 2 από 2"}}}};
  add_row(second, 750, 200, "IBAN:", v(FT::IBAN, "GR16 0110 1250 0000 0001 2300 695"));
  add_row(second, 730, 200, "Ημερομηνία:", v(FT::DATE, "15/02/2024"));
  return d;
}

// Here the values stand inside running sentences. Commas and full stops are pieces of their own,
// so they belong to no value, whereas the word for street is part of the marked address.
CorpusDocument lease() {
  CorpusDocument d{CorpusKind::lease, two_pages(), {}};
  Marks v(d.values);
  d.pages[0].lines = {
      {72, 780, 14, {{"ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ"}}},
      {72, 750, 11, {{"Στην Αθήνα σήμερα οι υπογράφοντες:"}}},
      {72,
       730,
       11,
       {{"1. "},
        v(FT::NAME, "Κωνσταντίνος Αλεξίου"),
        {", κάτοχος ΑΔΤ "},
        v(FT::ADT, "ΑΚ 123456"),
        {", ΑΦΜ "},
        v(FT::AFM, "094014249"),
        {","}}},
      {72,
       714,
       11,
       {{"κάτοικος Αθηνών, "}, v(FT::ADDRESS, "οδός Σκουφά 12"), {", ως εκμισθωτής,"}}},
      {72,
       690,
       11,
       {{"2. "},
        v(FT::NAME, "Μαρίνα Οικονομίδου"),
        {", κάτοχος ΑΔΤ "},
        v(FT::ADT, "ΑΒ 654321"),
        {", ΑΦΜ "},
        v(FT::AFM, "094014201"),
        {","}}},
      {72, 674, 11, {{"ως μισθώτρια, συμφώνησαν τη μίσθωση του διαμερίσματος"}}},
      {72,
       658,
       11,
       {{"επί της "},
        v(FT::ADDRESS, "οδού Ζωναρά 8"),
        {" με μηνιαίο μίσθωμα "},
        v(FT::MONEY_AMOUNT, "450,00 €"),
        {"."}}},
  };
  v.on_page(1);
  d.pages[1].lines = {
      {72, 780, 11, {{"Η μίσθωση αρχίζει στις "}, v(FT::DATE, "01/04/2024"), {"."}}},
      {72, 760, 11, {{"Τηλέφωνο εκμισθωτή: "}, v(FT::PHONE, "6912345678")}},
      {100, 720, 11, {{"Ο Εκμισθωτής"}}},
      {350, 720, 11, {{"Η Μισθώτρια"}}},
  };
  return d;
}

// Mixes values that follow their label on one line with a table that has no rules, where position
// alone holds the columns together. The amounts in the table carry no euro sign; the column
// heading does.
CorpusDocument bank_statement() {
  CorpusDocument d{CorpusKind::bank_statement, two_pages(), {}};
  Marks v(d.values);
  RoadPage& first = d.pages[0];
  first.lines = {
      {72, 780, 14, {{"ΑΝΤΙΓΡΑΦΟ ΚΙΝΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ"}}},
      {72, 750, 11, {{"Δικαιούχος: "}, v(FT::NAME, "Σταύρος Μιχαηλίδης")}},
      {72, 732, 11, {{"Διεύθυνση: "}, v(FT::ADDRESS, "Αγίας Σοφίας 15")}},
      {72, 714, 11, {{"IBAN: "}, v(FT::IBAN, "GR16 0110 1250 0000 0001 2300 695")}},
      {72, 680, 11, {{"Ημερομηνία"}}},
      {170, 680, 11, {{"Περιγραφή"}}},
      {400, 680, 11, {{"Ποσό (€)"}}},
  };
  struct Movement {
    const char* date;
    const char* what;
    const char* amount;
  };
  // The rows stand at 660, 640 and 620, below the headings at 680.
  double y = 660;
  for (const Movement& m :
       {Movement{"01/03/2024", "Μισθοδοσία", "2.150,00"}, Movement{"04/03/2024", "Αγορά", "85,20"},
        Movement{"08/03/2024", "Πληρωμή", "312,45"}}) {
    first.lines.push_back({72, y, 11, {v(FT::DATE, m.date)}});
    first.lines.push_back({170, y, 11, {{m.what}}});
    first.lines.push_back({400, y, 11, {v(FT::MONEY_AMOUNT, m.amount)}});
    y -= 20;
  }
  v.on_page(1);
  // The closing balance agrees with the movements: 2.150,00 less 85,20 less 312,45 is 1.752,35.
  // Change them together.
  d.pages[1].lines = {
      {72, 780, 11, {{"Σελίδα 2 από 2"}}},
      {72, 750, 11, {{"Υπόλοιπο τέλους περιόδου: "}, v(FT::MONEY_AMOUNT, "1.752,35 €")}},
      {72, 730, 11, {{"Για πληροφορίες: "}, v(FT::PHONE, "210 3456789")}},
  };
  return d;
}

// The amounts add up, 1.080,85 and 450,00 giving 1.530,85, so an edit to one of them calls for an
// edit to the total.
CorpusDocument invoice() {
  CorpusDocument d{CorpusKind::invoice, two_pages(), {}};
  Marks v(d.values);
  RoadPage& first = d.pages[0];
  first.lines = {
      {72, 780, 14, {{"ΤΙΜΟΛΟΓΙΟ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ"}}},
      {72, 750, 11, {{"Πελάτης: "}, v(FT::NAME, "Ελένη Καραγιάννη")}},
      {72, 732, 11, {{"ΑΦΜ πελάτη: "}, v(FT::AFM, "094014225")}},
      {72, 714, 11, {{"Διεύθυνση: "}, v(FT::ADDRESS, "Ακτή Μιαούλη 21")}},
      {72, 696, 11, {{"Τ.Κ.: "}, v(FT::POSTAL_CODE, "18535")}},
      {72, 660, 11, {{"Περιγραφή"}}},
      {380, 660, 11, {{"Αξία"}}},
      {72, 642, 11, {{"Συντήρηση κλιματιστικών"}}},
      {380, 642, 11, {v(FT::MONEY_AMOUNT, "1.080,85 €")}},
      {72, 624, 11, {{"Ανταλλακτικά"}}},
      {380, 624, 11, {v(FT::MONEY_AMOUNT, "450,00 €")}},
      {72, 596, 11, {{"Σύνολο: "}, v(FT::MONEY_AMOUNT, "1.530,85 €")}},
  };
  v.on_page(1);
  d.pages[1].lines = {
      {72, 780, 11, {{"Πληρωμή με κατάθεση στον λογαριασμό"}}},
      {72, 760, 11, {{"IBAN: "}, v(FT::IBAN, "GR20 0172 0100 0001 2345 6789 012")}},
      {72, 740, 11, {{"Τηλέφωνο: "}, v(FT::PHONE, "210 4123456")}},
      {72, 720, 11, {{"Email: "}, v(FT::EMAIL, "info@deltaemporiki.gr")}},
  };
  return d;
}

// Each value stands alone in a column beside its label, which suits the acroform variant, where
// every value becomes a field. The birth date and the AMKA agree: 15/05/1982 and 150582.
CorpusDocument filled_form() {
  CorpusDocument d{CorpusKind::filled_form, two_pages(), {}};
  Marks v(d.values);
  RoadPage& first = d.pages[0];
  first.lines = {{72, 780, 14, {{"ΑΙΤΗΣΗ ΕΓΓΡΑΦΗΣ"}}}};
  add_row(first, 750, 230, "Ονοματεπώνυμο:", v(FT::NAME, "Ελένη Καραγιάννη"));
  add_row(first, 730, 230, "Ημερομηνία γέννησης:", v(FT::BIRTH_DATE, "15/05/1982"));
  add_row(first, 710, 230, "Αριθμός Ταυτότητας:", v(FT::ADT, "ΑΒ 123456"));
  add_row(first, 690, 230, "ΑΦΜ:", v(FT::AFM, "094014201"));
  add_row(first, 670, 230, "ΑΜΚΑ:", v(FT::AMKA, "15058212349"));
  add_row(first, 650, 230, "Διεύθυνση:", v(FT::ADDRESS, "Λεωφόρος Κηφισίας 112"));
  add_row(first, 630, 230, "Τ.Κ.:", v(FT::POSTAL_CODE, "15125"));
  v.on_page(1);
  RoadPage& second = d.pages[1];
  add_row(second, 780, 230, "Τηλέφωνο:", v(FT::PHONE, "210 6123456"));
  add_row(second, 760, 230, "Email:", v(FT::EMAIL, "e.karagianni@example.gr"));
  add_row(second, 740, 230, "Ημερομηνία:", v(FT::DATE, "05/06/2024"));
  return d;
}

CorpusDocument ruled_table() {
  CorpusDocument d{CorpusKind::ruled_table, two_pages(), {}};
  Marks v(d.values);
  RoadPage& first = d.pages[0];
  first.lines = {
      {72, 780, 14, {{"ΚΑΤΑΣΤΑΣΗ ΠΛΗΡΩΜΩΝ ΜΑΡΤΙΟΥ 2024"}}},
      {72, 750, 11, {{"Πληρωμές από τον λογαριασμό της εταιρείας"}}},
  };
  // Columns between the x edges, rows of kRow points down from kTop.
  constexpr std::array<double, 4> kEdges = {66, 160, 400, 520};
  constexpr double kTop = 716;
  constexpr double kRow = 22;
  // Baselines lie 7 points above the lower rule of a row: the heading row spans 716 to 694 and its
  // text stands at 701. The text columns 72, 166 and 406 are the left edges plus 6.
  const auto baseline = [&](int row) { return kTop - kRow * (row + 1) + 7; };
  first.lines.push_back({72, baseline(0), 11, {{"Ημερομηνία"}}});
  first.lines.push_back({166, baseline(0), 11, {{"Ονοματεπώνυμο"}}});
  first.lines.push_back({406, baseline(0), 11, {{"Ποσό (€)"}}});
  struct Payment {
    const char* date;
    const char* name;
    const char* amount;
  };
  // Row 0 is the heading. After the loop row is 7, the number of rows with the heading counted,
  // and the rules below depend on that.
  int row = 1;
  for (const Payment& p : {Payment{"01/03/2024", "Γεώργιος Παπαδόπουλος", "1.250,00"},
                           Payment{"05/03/2024", "Μαρία Κωνσταντίνου", "480,50"},
                           Payment{"11/03/2024", "Νικόλαος Αθανασίου", "2.310,75"},
                           Payment{"18/03/2024", "Ελένη Δημητρίου", "95,20"},
                           Payment{"22/03/2024", "Ιωάννης Γεωργίου", "730,00"},
                           Payment{"29/03/2024", "Αικατερίνη Σταματίου", "1.045,30"}}) {
    first.lines.push_back({72, baseline(row), 11, {v(FT::DATE, p.date)}});
    first.lines.push_back({166, baseline(row), 11, {v(FT::NAME, p.name)}});
    first.lines.push_back({406, baseline(row), 11, {v(FT::MONEY_AMOUNT, p.amount)}});
    ++row;
  }
  // Seven rows of 22 points end at 716 - 154 = 562.
  const double bottom = kTop - kRow * row;
  // Runs to row inclusive, since seven rows need eight horizontal rules; the last one lies at
  // bottom.
  for (int r = 0; r <= row; ++r) {
    first.rules.push_back({kEdges.front(), kTop - kRow * r, kEdges.back(), kTop - kRow * r});
  }
  for (const double x : kEdges) first.rules.push_back({x, bottom, x, kTop});

  v.on_page(1);
  RoadPage& second = d.pages[1];
  second.lines = {{72, 780, 11, {{"Σελίδα 2 από 2"}}}};
  add_row(second, 750, 200, "Τηλέφωνο:", v(FT::PHONE, "210 5123456"));
  return d;
}

// One movement of a ruled statement: its date, the other party, and the
// amount, a debit or a credit.
struct Movement {
  const char* date;
  const char* party;
  const char* amount;
  // Chooses the column the amount is printed in; the text of the amount has no sign to tell the
  // two apart.
  bool debit;
};

// The text of one statement page. The heading fields are printed above the table and the movements
// fill it, one row each.
struct Holder {
  const char* name;
  const char* address;
  const char* iban;
  const char* phone;
  const char* card;
  const char* issued;
  // The size is fixed at eight. A holder given fewer rows would end in movements with null
  // pointers, which cannot become strings.
  std::array<Movement, 8> movements;
};

// Built on first use and kept until the program ends, so the pages can be made from references to
// its entries.
const std::array<Holder, 3>& statement_holders() {
  static const std::array<Holder, 3> holders = {{
      {"Σταύρος Μιχαηλίδης",
       "Αγίας Σοφίας 15",
       "GR16 0110 1250 0000 0001 2300 695",
       "210 3456789",
       "4111 1111 1111 1111",
       "02/04/2024",
       {{{"01/03/2024", "Γεώργιος Παπαδόπουλος", "1.250,00 €", false},
         {"04/03/2024", "Μαρία Κωνσταντίνου", "85,20 €", true},
         {"07/03/2024", "Νικόλαος Αθανασίου", "312,45 €", true},
         {"11/03/2024", "Ελένη Δημητρίου", "2.150,00 €", false},
         {"15/03/2024", "Ιωάννης Γεωργίου", "48,90 €", true},
         {"19/03/2024", "Αικατερίνη Σταματίου", "730,00 €", true},
         {"25/03/2024", "Δημήτρης Νικολάου", "96,15 €", false},
         {"28/03/2024", "Σοφία Παπαδάκη", "1.045,30 €", true}}}},
      {"Ελένη Καραγιάννη",
       "Ακτή Μιαούλη 21",
       "GR20 0172 0100 0001 2345 6789 012",
       "210 4123456",
       "5500 0000 0000 0004",
       "03/05/2024",
       {{{"02/04/2024", "Αναστάσιος Βλάχος", "640,00 €", true},
         {"05/04/2024", "Χριστίνα Μαυρίδου", "1.980,50 €", false},
         {"09/04/2024", "Παναγιώτης Ζερβός", "27,80 €", true},
         {"12/04/2024", "Βασιλική Τσιρίγου", "415,25 €", true},
         {"16/04/2024", "Θεόδωρος Λαμπράκης", "3.200,00 €", false},
         {"22/04/2024", "Ευαγγελία Ρήγα", "58,40 €", true},
         {"26/04/2024", "Μιχάλης Σπυρόπουλος", "905,10 €", true},
         {"30/04/2024", "Αθηνά Κουτσούκου", "120,00 €", false}}}},
      {"Κωνσταντίνος Αλεξίου",
       "Λεωφόρος Κηφισίας 112",
       "GR52 0260 0000 0000 1234 5678 901",
       "6912345678",
       "4556 7375 8689 9855",
       "04/06/2024",
       {{{"03/05/2024", "Αλέξανδρος Πετρίδης", "2.480,00 €", false},
         {"06/05/2024", "Δέσποινα Καλογήρου", "74,35 €", true},
         {"10/05/2024", "Σπυρίδων Μαργαρίτης", "1.120,60 €", true},
         {"14/05/2024", "Ιφιγένεια Στεφάνου", "39,90 €", true},
         {"17/05/2024", "Γρηγόρης Αντωνίου", "655,00 €", false},
         {"21/05/2024", "Ζωή Χατζηγεωργίου", "210,75 €", true},
         {"27/05/2024", "Ευάγγελος Καρράς", "1.875,40 €", false},
         {"31/05/2024", "Φωτεινή Μπαλτά", "66,20 €", true}}}},
  }};
  return holders;
}

// One statement page of `holder`, its values handed out by `v`.
RoadPage ruled_statement_page(const Holder& holder, Marks& v) {
  RoadPage page;
  page.lines = {
      {60, 790, 14, {{"ΑΝΤΙΓΡΑΦΟ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ"}}},
      {60, 760, 11, {{"Δικαιούχος: "}, v(FT::NAME, holder.name)}},
      {60, 742, 11, {{"Διεύθυνση: "}, v(FT::ADDRESS, holder.address)}},
      {60, 724, 11, {{"IBAN: "}, v(FT::IBAN, holder.iban)}},
      {60, 706, 11, {{"Τηλέφωνο: "}, v(FT::PHONE, holder.phone)}},
      {60, 688, 11, {{"Αριθμός κάρτας: "}, v(FT::CARD_NUMBER, holder.card)}},
      {60, 670, 11, {{"Ημερομηνία έκδοσης: "}, v(FT::DATE, holder.issued)}},
  };
  // Four columns between the x edges, rows of kRow points down from kTop.
  constexpr std::array<double, 5> kEdges = {56, 136, 376, 458, 540};
  constexpr double kTop = 640;
  constexpr double kRow = 22;
  // Row 0, the headings, stands at 640 - 22 + 7 = 625, and the last movement, row 8, at 449.
  const auto baseline = [&](int row) { return kTop - kRow * (row + 1) + 7; };
  const auto cell = [&](int column) { return kEdges[static_cast<std::size_t>(column)] + 6; };
  page.lines.push_back({cell(0), baseline(0), 10, {{"Ημερομηνία"}}});
  page.lines.push_back({cell(1), baseline(0), 10, {{"Ονοματεπώνυμο"}}});
  page.lines.push_back({cell(2), baseline(0), 10, {{"Χρέωση"}}});
  page.lines.push_back({cell(3), baseline(0), 10, {{"Πίστωση"}}});
  int row = 1;
  for (const Movement& m : holder.movements) {
    page.lines.push_back({cell(0), baseline(row), 10, {v(FT::DATE, m.date)}});
    page.lines.push_back({cell(1), baseline(row), 10, {v(FT::NAME, m.party)}});
    // A debit goes to column 2 at x 382 and a credit to column 3 at x 464; the other cell stays
    // blank.
    page.lines.push_back({cell(m.debit ? 2 : 3), baseline(row), 10, {v(FT::MONEY_AMOUNT, m.amount)}});
    ++row;
  }
  // row is 9 by now, the heading and eight movements, so the table ends at 640 - 198 = 442.
  const double bottom = kTop - kRow * row;
  for (int r = 0; r <= row; ++r) {
    page.rules.push_back({kEdges.front(), kTop - kRow * r, kEdges.back(), kTop - kRow * r});
  }
  for (const double x : kEdges) page.rules.push_back({x, bottom, x, kTop});
  return page;
}

// How one page of a variant is written.
enum class PageDrawing { text, scan, sandwich, widgets };

// Decides by variant and page index. mixed and second_scanned mirror each other on two pages,
// scanning the first or the second, and sandwich treats just the first page specially. Pages after
// the second are plain text in all three.
PageDrawing drawing_of(CorpusVariant variant, int page) {
  switch (variant) {
    case CorpusVariant::native: return PageDrawing::text;
    case CorpusVariant::scanned:
    case CorpusVariant::scanned_200dpi:
    case CorpusVariant::worn_200dpi:
    case CorpusVariant::worn_300dpi: return PageDrawing::scan;
    case CorpusVariant::mixed: return page == 0 ? PageDrawing::scan : PageDrawing::text;
    case CorpusVariant::second_scanned: return page == 1 ? PageDrawing::scan : PageDrawing::text;
    case CorpusVariant::sandwich: return page == 0 ? PageDrawing::sandwich : PageDrawing::text;
    case CorpusVariant::acroform: return PageDrawing::widgets;
  }
  // Reached by a variant without a case above, so a new enumerator has to be given its drawing
  // here.
  throw std::logic_error("unknown corpus variant");
}

// The two 200 dpi variants get the low resolution; everything else, mixed and sandwich included,
// is scanned at 300.
int scan_dpi(CorpusVariant variant) {
  return variant == CorpusVariant::scanned_200dpi || variant == CorpusVariant::worn_200dpi
             ? kLowScanDpi
             : kScanDpi;
}

// The scan as `variant` makes it of page `page` of the native document
// without the pieces of `omit`, made once per process (a kind's page never
// changes).
const ScannerImage& page_scan(const CorpusDocument& document, int page, int omit,
                              CorpusVariant variant) {
  // Kept by what the page draws, not by the document's kind: two documents
  // of one kind may print different pages.
  static std::map<std::tuple<std::string, int, CorpusVariant>, ScannerImage> scans;
  // at throws for a page the document does not have.
  const RoadPage& shown = document.pages.at(static_cast<std::size_t>(page));
  // A value that is not printed on this page changes nothing here, so the complete page is asked
  // for. Leaving out a value of page 1 can thus reuse the scan already made of page 0.
  if (pages_of(document.pages, omit).count(page) == 0) omit = -1;
  // The page unturned, so that the image stands in page space as the text does.
  RoadPage unturned = shown;
  unturned.rotate = 0;
  std::string drawn = road_pdf({unturned}, omit);
  // The page index belongs in the key because the scanner effects below depend on it: equal print
  // on two pages gives two different scans. The variant stands for the resolution and the kind of
  // wear.
  const auto key = std::tuple{drawn, page, variant};
  if (const auto it = scans.find(key); it != scans.end()) return it->second;
  TempDir dir;
  write_file(dir / "page.pdf", drawn);
  const Image render =
      pdf::Document::open(dir / "page.pdf").load_page(0).render(scan_dpi(variant));
  // Worn variants take explicit flaws, numbered from 2000 by page, while the others leave the
  // choice to scanner_image and pass it the page index.
  const bool worn = variant == CorpusVariant::worn_200dpi || variant == CorpusVariant::worn_300dpi;
  const ScannerImage scan =
      worn ? scanner_image(render, ScanFlaws{0.4, true, 2000u + static_cast<unsigned>(page)})
           : scanner_image(render, page);
  // A std::map does not move its entries when others are inserted, so the returned reference stays
  // good after later calls.
  return scans.emplace(key, scan).first->second;
}

// Adds up the advances in em and scales once by the font size. Decoding to code points first
// matters because a Greek letter takes two bytes in UTF-8.
double text_width(const DejaVuFont& font, std::string_view utf8, double size) {
  double em = 0;
  for (char32_t c : text::to_u32(utf8)) em += font.advance_em(c);
  return em * size;
}

// Gives fixed notation, 595 becoming 595.000000. PDF numbers have no exponent form, so a formatter
// that may switch to one would not do.
std::string pdf_number(double v) { return std::to_string(v); }

// The filled text field of a value piece: a widget whose normal appearance
// draws the value where the page would print it.
void add_value_field(FixtureDoc& doc, int page_obj, const PlacedPiece& placed, int number) {
  DejaVuFont& font = doc.font();
  // Two points of room on either side of the text.
  const double width = text_width(font, placed.piece->text, placed.size) + 4;
  // The distance from the lower edge of the field up to the baseline: the depth of the descenders
  // plus 2 points.
  const double below = -font.descent_em() * placed.size + 2;
  const double height = below + font.ascent_em() * placed.size + 2;
  // Takes back the offsets that the appearance adds, so the baseline lands where the page would
  // print it. For a piece at x 250 the field starts at 248 and the text 2 points further in.
  const double x0 = placed.x - 2;
  const double y0 = placed.y - below;
  const std::string appearance = "/Tx BMC BT /FG " + pdf_number(placed.size) + " Tf 2 " +
                                 pdf_number(below) + " Td " + font.hex(placed.piece->text) +
                                 " Tj ET EMC\n";
  const int stream = doc.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 " + pdf_number(width) + " " + pdf_number(height) +
          "] /Resources << /Font << /FG " + std::to_string(doc.font_obj()) + " 0 R >> >>",
      appearance);
  // The field's text is written as UTF-16 in hexadecimal, with FEFF in front as the byte order
  // mark that PDF expects.
  std::string utf16 = "FEFF";
  for (char32_t c : text::to_u32(placed.piece->text)) {
    // Four digits and the terminator. That holds code points up to U+FFFF, enough for Greek
    // letters and the euro sign (20AC).
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    utf16 += hex;
  }
  // The value is stored twice, as text in /V and as drawing in the /AP stream. The number keeps
  // field names apart, since PDF treats fields of the same full name as one field. /F 4 sets the
  // print flag.
  doc.add_annotation(page_obj,
                     "/Subtype /Widget /FT /Tx /T (value" + std::to_string(number) + ") /V <" +
                         utf16 + "> /DA (/Helv 0 Tf 0 g) /F 4 /Rect [" + pdf_number(x0) + " " +
                         pdf_number(y0) + " " + pdf_number(x0 + width) + " " +
                         pdf_number(y0 + height) + "] /AP << /N " + std::to_string(stream) +
                         " 0 R >>",
                     true);
}

// Working on bytes is sound for UTF-8, where these three characters cannot occur inside a longer
// sequence. Other blanks, such as a no-break space, stay in.
std::string without_blanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\n' && c != '\t') out += c;
  }
  return out;
}

// Splits at the same three blanks as without_blanks. Runs of blanks yield no empty words, and a
// text of blanks yields an empty list.
std::vector<std::string> words_of(std::string_view s) {
  std::vector<std::string> out;
  std::string word;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t') {
      if (!word.empty()) out.push_back(std::move(word));
      // A moved-from string has unspecified content, so it is emptied before the next word is
      // collected.
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no blank after it to push it out.
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

}  // namespace

// Counts a value as found when one finding holds all of it, or when each of its words is a finding
// of its own. A name reported as two findings, first name and surname, therefore passes; the order
// of the findings does not matter.
bool is_found(const CorpusValue& value, const std::vector<Finding>& findings) {
  // Type and page must match exactly, but blanks are ignored, so an IBAN reported without its
  // spaces still equals the printed one.
  const auto has = [&](std::string_view text) {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.type == value.type && f.page_number == value.page &&
             without_blanks(f.text) == without_blanks(text);
    });
  };
  if (has(value.text)) return true;
  const std::vector<std::string> words = words_of(value.text);
  // The size test also keeps out a value with no words, for which all_of would be true without any
  // finding.
  return words.size() > 1 && std::all_of(words.begin(), words.end(), has);
}

// Runs the analysis in two steps, the second adding what OCR finds. The OCR step is handed the
// findings already held, and its own are appended after them without any merging here.
std::vector<Finding> road_findings(const std::filesystem::path& pdf,
                                   const DetectionOptions& options) {
  const AnalysisFindings<Finding> held = analyze_pdf(pdf, options);
  std::vector<Finding> all(held.begin(), held.end());
  const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
      pdf, options, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  all.insert(all.end(), added.begin(), added.end());
  return all;
}

// The names become parts of test names through corpus_case_name, so they must stay distinct and
// free of blanks and punctuation. The views point to literals and remain valid.
std::string_view to_string(CorpusKind kind) {
  switch (kind) {
    case CorpusKind::earnings_certificate: return "earnings_certificate";
    case CorpusKind::lease: return "lease";
    case CorpusKind::bank_statement: return "bank_statement";
    case CorpusKind::invoice: return "invoice";
    case CorpusKind::filled_form: return "filled_form";
    case CorpusKind::ruled_table: return "ruled_table";
    case CorpusKind::ruled_statement: return "ruled_statement";
  }
  return "unknown";
}

// Follows the same naming rule as the kinds; both fall back to a word instead of throwing.
std::string_view to_string(CorpusVariant variant) {
  switch (variant) {
    case CorpusVariant::native: return "native";
    case CorpusVariant::scanned: return "scanned";
    case CorpusVariant::scanned_200dpi: return "scanned_200dpi";
    case CorpusVariant::worn_200dpi: return "worn_200dpi";
    case CorpusVariant::worn_300dpi: return "worn_300dpi";
    case CorpusVariant::mixed: return "mixed";
    case CorpusVariant::second_scanned: return "second_scanned";
    case CorpusVariant::sandwich: return "sandwich";
    case CorpusVariant::acroform: return "acroform";
  }
  return "unknown";
}

// Builds the document afresh on each call, so a caller may change its copy. The ruled statement is
// made with a single page, whereas the other kinds have two.
CorpusDocument corpus_document(CorpusKind kind) {
  switch (kind) {
    case CorpusKind::earnings_certificate: return earnings_certificate();
    case CorpusKind::lease: return lease();
    case CorpusKind::bank_statement: return bank_statement();
    case CorpusKind::invoice: return invoice();
    case CorpusKind::filled_form: return filled_form();
    case CorpusKind::ruled_table: return ruled_table();
    case CorpusKind::ruled_statement: return ruled_statements(1);
  }
  throw std::logic_error("unknown corpus document");
}

// Takes the holders in turn: with four pages the last one shows the first holder again, as new
// values on page 3. With zero pages the document is empty.
CorpusDocument ruled_statements(int pages) {
  CorpusDocument d{CorpusKind::ruled_statement, {}, {}};
  Marks v(d.values);
  for (int p = 0; p < pages; ++p) {
    // Set before the page is built, because ruled_statement_page hands out values without knowing
    // its page number.
    v.on_page(p);
    d.pages.push_back(ruled_statement_page(
        statement_holders()[static_cast<std::size_t>(p) % statement_holders().size()], v));
  }
  return d;
}

// Writes each page in up to three layers: the scan or the ruled lines, then the text, then the
// form fields. Whichever of them would show the omitted value is made without it, so two calls
// that differ in omit differ in that value's print.
std::string corpus_pdf(const CorpusDocument& document, CorpusVariant variant, int omit) {
  FixtureDoc doc;
  // Counted over the whole document, not per page, so that field names do not repeat.
  int fields = 0;
  for (std::size_t p = 0; p < document.pages.size(); ++p) {
    const RoadPage& page = document.pages[p];
    const int number = static_cast<int>(p);
    const PageDrawing drawing = drawing_of(variant, number);
    PageSpec layout = road_page_frame(page);
    const std::vector<PlacedPiece> pieces = placed_pieces(page, doc.font());
    if (drawing == PageDrawing::scan || drawing == PageDrawing::sandwich) {
      const std::array<double, 4>& box = page.media_box;
      // The omission has to happen inside the picture, since the loop over the pieces below cannot
      // remove anything from it.
      const int image = add_scanner_image(doc, page_scan(document, number, omit, variant));
      layout.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
      // The matrix stretches the unit square of the image over the media box: for {100, 100, 695,
      // 942} it is 595 0 0 842 100 100.
      layout.content = "q " + pdf_number(box[2] - box[0]) + " 0 0 " + pdf_number(box[3] - box[1]) +
                       " " + pdf_number(box[0]) + " " + pdf_number(box[1]) + " cm /Im0 Do Q\n";
    } else {
      // Ruled lines are drawn here because there is no picture; on the other pages the scan
      // already shows them.
      layout.content = rules_content(page);
    }
    // Text rendering mode 3 paints nothing, so the words lie invisibly over the scan yet can be
    // extracted. The q and the Q after the loop confine the mode to them.
    if (drawing == PageDrawing::sandwich) layout.content += "q 3 Tr\n";
    for (const PlacedPiece& placed : pieces) {
      // Every glyph goes into the font, drawn or not.
      const std::string drawn = doc.text(placed.x, placed.y, placed.size, placed.piece->text);
      const bool value = placed.piece->value != kContext;
      // A scanned page gets no text at all, and this test comes after doc.text on purpose, as the
      // glyphs are still wanted.
      if (drawing == PageDrawing::scan || placed.piece->value == omit) continue;
      // On a form page the labels stay page text and the values are left to the fields added
      // below.
      if (drawing == PageDrawing::widgets && value) continue;
      layout.content += drawn;
    }
    if (drawing == PageDrawing::sandwich) layout.content += "Q\n";
    // The page must exist first: each field is attached by the page's object number. layout is
    // moved away here and may not be used afterwards.
    const int page_obj = doc.add_page(std::move(layout));
    if (drawing != PageDrawing::widgets) continue;
    for (const PlacedPiece& placed : pieces) {
      if (placed.piece->value == kContext || placed.piece->value == omit) continue;
      // Numbers count the fields written, starting at 1. They are not value indices, so leaving
      // out a value shifts the names of the fields after it.
      add_value_field(doc, page_obj, placed, ++fields);
    }
  }
  return doc.bytes();
}

// Makes a finding with a true position by writing the native PDF, loading it back and measuring
// the glyphs there. The box covers `part`, while the finding's text is the whole value.
Finding located_value(const CorpusDocument& document, const CorpusValue& value,
                      std::string_view part) {
  TempDir dir;
  write_file(dir / "native.pdf", corpus_pdf(document, CorpusVariant::native));
  const pdf::Page page = pdf::Document::open(dir / "native.pdf").load_page(value.page);
  const std::optional<BBox> box = glyph_envelope(page, value.text, part);
  // Stops with the value's text when the glyphs are not found, so a test cannot go on with a
  // finding that has no box.
  if (!box) throw std::runtime_error("corpus value not on its page: " + value.text);
  Finding f(value.type, value.text, value.page, "regex");
  f.bbox = box;
  return f;
}

// Crosses every kind in kCorpusKinds with five variants and adds two form cases. The worn variants
// and second_scanned are not in the list; a test that wants them has to name them itself.
std::vector<CorpusCase> corpus_cases() {
  std::vector<CorpusCase> out;
  for (const CorpusKind kind : kCorpusKinds) {
    for (const CorpusVariant variant :
         {CorpusVariant::native, CorpusVariant::scanned, CorpusVariant::scanned_200dpi,
          CorpusVariant::mixed, CorpusVariant::sandwich}) {
      out.push_back({kind, variant});
    }
  }
  out.push_back({CorpusKind::filled_form, CorpusVariant::acroform});
  out.push_back({CorpusKind::earnings_certificate, CorpusVariant::acroform});
  return out;
}

// Gives names such as lease_scanned_200dpi. GoogleTest accepts letters, digits and underscores in
// parameter names, which is why the parts are joined by an underscore.
std::string corpus_case_name(const CorpusCase& c) {
  return std::string(to_string(c.kind)) + "_" + std::string(to_string(c.variant));
}

// GoogleTest finds this by its name and argument type and prints the case in words instead of raw
// bytes.
void PrintTo(const CorpusCase& c, std::ostream* os) {
  *os << to_string(c.kind) << " " << to_string(c.variant);
}

// draw holds a pointer to this object and reads document when called, so it works as long as the
// object stays where it was built. pdf is made from dir, which must therefore be declared before
// it.
CorpusFile::CorpusFile(const CorpusCase& c)
    : document(corpus_document(c.kind)),
      draw([this, variant = c.variant](int omit) { return corpus_pdf(document, variant, omit); }),
      pdf(dir / "document.pdf") {
  // -1 is no value index, so the file shows everything. The bytes are then read back from disk for
  // the later comparison.
  write_file(pdf, draw(-1));
  source_bytes = read_file(pdf);
}

// Checks a sanitized copy from several sides: its verified page count equals the document's, it
// holds no text, and the values are dark in it. The expectations do not stop the test, so one run
// can report several failures.
void CorpusFile::expect_sound_copy(const std::filesystem::path& output,
                                   const std::set<int>& readable) const {
  EXPECT_EQ(verify_sanitized(output), static_cast<int>(document.pages.size()));
  expect_no_text(output);
  // Making the copy must leave the source file as it was, byte for byte.
  EXPECT_EQ(read_file(pdf), source_bytes);
  // Receives draw as well as the two files, so that it can print the document again without a
  // given value. readable is passed on unchanged.
  expect_values_dark(document.pages, draw, pdf, output, static_cast<int>(document.values.size()),
                     dir.path(), {}, readable);
}

}  // namespace quorvel::fixtures
