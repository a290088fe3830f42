#include "names/first_name_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "names/first_name_detect.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using text::u32;

class FirstNameColumns : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
};

constexpr double kHeight = 22;
constexpr double kPitch = 34;

// One table row of a scanned list: its cells' words at their left edges, on
// line `row`.
struct Cell {
  const char* text;
  double left;
};
std::vector<OcrWord> row(int row, std::initializer_list<Cell> cells) {
  std::vector<OcrWord> out;
  for (const Cell& c : cells) {
    const double width = 14.0 * static_cast<double>(u32(c.text).size());
    out.push_back(
        fixtures::ocr_word(c.text, c.left, 200 + kPitch * row, width, kHeight, {1, 1, row}));
  }
  return out;
}

std::vector<OcrWord> page(std::initializer_list<std::vector<OcrWord>> rows) {
  std::vector<OcrWord> out;
  for (const std::vector<OcrWord>& r : rows) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// The listed text of each word the column rules take.
std::vector<std::pair<std::string, std::string>> taken(const std::vector<OcrWord>& words) {
  std::vector<const OcrWord*> pointers;
  for (const OcrWord& w : words) pointers.push_back(&w);
  std::vector<std::pair<std::string, std::string>> out;
  for (const ColumnNameWord& c : name_column_words(pointers, get_first_name_targets())) {
    out.emplace_back(words[c.word].text, text::to_utf8(c.text));
  }
  return out;
}

using Taken = std::vector<std::pair<std::string, std::string>>;

// What the column rules list for the word read `read`, if they take it.
std::optional<std::string> listed_as(const Taken& got, const char* read) {
  for (const auto& [r, l] : got) {
    if (r == read) return l;
  }
  return std::nullopt;
}

// Surname and given name in capitals in cells of their own, the ΑΦΜ, the
// amount and the currency after them.
std::vector<OcrWord> capitals_row(int r, const char* surname, const char* given,
                                  double left = 100) {
  return row(r, {{surname, left}, {given, 400}, {"804736370", 600}, {"322,39", 800}, {"EUR", 900}});
}

// The name rules and the column rules read the same runs of one OCR line.
TEST(OcrLineRuns, NeighboursOfOneLineKeyMakeARun) {
  using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Case {
    std::vector<int> lines;  // each word's line number, in reading order
    Runs runs;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{4}, {{0, 1}}},
      {{1, 1, 1}, {{0, 3}}},
      {{1, 1, 2, 3, 3}, {{0, 2}, {2, 3}, {3, 5}}},
      // A line key that comes back after another line's words opens a run
      // of its own.
      {{1, 2, 1}, {{0, 1}, {1, 2}, {2, 3}}},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words;
    for (const int line : c.lines) {
      words.push_back(fixtures::ocr_word("Λέξη", 10, 20.0 * line, 40, 12, {1, 1, line}));
    }
    std::vector<const OcrWord*> pointers;
    for (const OcrWord& w : words) pointers.push_back(&w);
    EXPECT_EQ(ocr_line_runs(pointers), c.runs) << c.lines.size() << " words";
  }
}

TEST_F(FirstNameColumns, RowsReadInLatinLettersInACapitalsColumn) {
  const std::vector<OcrWord> words = page({
      row(0, {{"Επώνυμο", 100}, {"Όνομα", 400}, {"Α.Φ.Μ.", 600}, {"Ποσό", 800}, {"Νόμισμα", 900}}),
      capitals_row(1, "ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΑΓΓΕΛΙΚΗ"),
      capitals_row(2, "ΣΑΡΑΝΤΟΣ", "ΝΙΚΗΦΟΡΟΣ"),
      capitals_row(3, "ΤΣΟΛΑΚΗ", "BAZIAIKH"),        // the given name in look-alikes
      capitals_row(4, "ΙΜΑΥΡΙΔΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"),  // a rule read before the surname
      capitals_row(5, "ΔΗΜΟΥ", "EAENH"),             // a common word beside a look-alike name
      capitals_row(6, "|KAPAAH", "ΣΟΦΙΑ"),           // the surname in look-alikes
      capitals_row(7, "ΙΝΤΟΒΑ", "ΖΩΗ"),              // a short given name
      capitals_row(8, "MNEKIAPH", "ΣΤΥΛΙΑΝΗ"),
  });
  EXPECT_EQ(taken(words), (Taken{{"ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΠΑΠΑΔΗΜΗΤΡΙΟΥ"},
                                 {"ΑΓΓΕΛΙΚΗ", "ΑΓΓΕΛΙΚΗ"},
                                 {"ΣΑΡΑΝΤΟΣ", "ΣΑΡΑΝΤΟΣ"},
                                 {"ΝΙΚΗΦΟΡΟΣ", "ΝΙΚΗΦΟΡΟΣ"},
                                 {"ΤΣΟΛΑΚΗ", "ΤΣΟΛΑΚΗ"},
                                 {"BAZIAIKH", "ΒΑΣΙΛΙΚΗ"},
                                 {"ΙΜΑΥΡΙΔΗΣ", "ΙΜΑΥΡΙΔΗΣ"},
                                 {"ΚΩΝΣΤΑΝΤΙΝΟΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"},
                                 {"ΔΗΜΟΥ", "ΔΗΜΟΥ"},
                                 {"EAENH", "ΕΛΕΝΗ"},
                                 {"|KAPAAH", "ΚΑΡΑΛΗ"},
                                 {"ΣΟΦΙΑ", "ΣΟΦΙΑ"},
                                 {"ΙΝΤΟΒΑ", "ΙΝΤΟΒΑ"},
                                 {"ΖΩΗ", "ΖΩΗ"},
                                 {"MNEKIAPH", "ΜΠΕΚΙΑΡΗ"},
                                 {"ΣΤΥΛΙΑΝΗ", "ΣΤΥΛΙΑΝΗ"}}));
}

// A surname OCR read garbled and split in two, its last letters a piece
// of their own right against it ("|Xopyo" "Ba" for "Χορμόβα"): the piece
// stands between the surname and the given name, and the three words are
// the column's row. A piece apart from the surname by a space is no piece
// of it, and the row is none.
TEST_F(FirstNameColumns, ASurnameSplitByOcrIntoAGluedPiece) {
  struct Case {
    const char* what;
    double piece_gap;  // between the surname's right edge and the piece
    bool taken;
  };
  const Case cases[] = {{"glued", 1, true}, {"a space apart", 14, false}};
  for (const Case& c : cases) {
    const double piece_left = 100 + 14.0 * 6 + c.piece_gap;
    const std::vector<OcrWord> words = page({
        row(1, {{"Γκουντάρα", 100}, {"Παρασκευή", 260}, {"10089553407", 600}}),
        row(2, {{"Σαμαρτζής", 100}, {"Χαράλαμπος", 260}, {"16116475241", 600}}),
        row(3, {{"Τσακνάκη", 100}, {"Ολυμπία", 260}, {"20046179733", 600}}),
        row(4, {{"|Xopyo", 100}, {"Ba", piece_left}, {"Ναταλία", 260}, {"14047949863", 600}}),
        row(5, {{"Γκαρτζονίκας", 100}, {"Λάμπρος", 280}, {"24096717756", 600}}),
    });
    std::set<std::string> row4;
    for (const auto& [read, listed] : taken(words)) {
      if (read == "|Xopyo" || read == "Ba" || read == "Ναταλία") row4.insert(read);
    }
    const std::set<std::string> want =
        c.taken ? std::set<std::string>{"|Xopyo", "Ba", "Ναταλία"} : std::set<std::string>{};
    EXPECT_EQ(row4, want) << c.what;
  }
}

// A row of a capitals column whose surname and given name OCR both read in
// Latin look-alikes, neither a given-name form as read, is the column's
// when the surname reads as a surname candidate; each is listed under its
// Greek reading.
TEST_F(FirstNameColumns, ARowReadWhollyInLatinLookAlikesInACapitalsColumn) {
  struct Case {
    const char* what;
    const char* surname;
    const char* given;
    double left;
    Taken listed;  // the row's words taken, as read and as listed
  };
  const Case cases[] = {
      {"its cell's rule before the surname", "|PANTH", "AEZNOINA", 100,
       {{"|PANTH", "ΡΑΝΤΗ"}, {"AEZNOINA", "ΑΕΖΝΟΙΝΑ"}}},
      {"in small letters, the column's in capitals", "Pantn", "Aeznoina", 100, {}},
      {"a figure in the given name", "PANTH", "AEZN01NA", 100, {}},
      {"away from the column's left edge", "PANTH", "AEZNOINA", 250, {}},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = page({
        capitals_row(1, "ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΑΓΓΕΛΙΚΗ"),
        capitals_row(2, "ΣΑΡΑΝΤΟΣ", "ΝΙΚΗΦΟΡΟΣ"),
        capitals_row(3, c.surname, c.given, c.left),
        capitals_row(4, "ΙΜΑΥΡΙΔΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"),
        capitals_row(5, "ΤΣΟΛΑΚΗ", "ΣΟΦΙΑ"),
    });
    Taken row;
    for (const auto& t : taken(words)) {
      if (t.first == c.surname || t.first == c.given) row.push_back(t);
    }
    EXPECT_EQ(row, c.listed) << c.what;
    EXPECT_EQ(taken(words).size(), 8 + c.listed.size()) << c.what;
  }
}

// A row whose surname OCR read glued to the last word of the cell before
// the column (a town clipped at the column's edge) is the column's when the
// part past the edge makes the row's pair; the whole word is taken, listed
// under the surname's reading.
TEST_F(FirstNameColumns, ASurnameGluedToTheCellBeforeTheColumn) {
  const auto lease = [](int r, const char* surname, double left, const char* given) {
    return row(r, {{surname, left}, {given, 450}, {"804736370", 650}, {"322,39", 800}, {"EUR", 900}});
  };
  struct Case {
    const char* what;
    const char* glued;
    std::size_t small;  // how many characters stand before the column's edge
    const char* given;
    Taken listed;
  };
  const Case cases[] = {
      {"in look-alikes, a given name no list holds", "TopvaBoqPQTEINOY", 8, "ΑΛΚΗΣΤΗ",
       {{"TopvaBoqPQTEINOY", "ΡΩΤΕΙΝΟΥ"}, {"ΑΛΚΗΣΤΗ", "ΑΛΚΗΣΤΗ"}}},
      {"in Greek, a known given name", "ΤύρναβοςΠΑΠΑΔΑΚΗ", 8, "ΜΑΡΙΑ",
       {{"ΤύρναβοςΠΑΠΑΔΑΚΗ", "ΠΑΠΑΔΑΚΗ"}, {"ΜΑΡΙΑ", "ΜΑΡΙΑ"}}},
      {"small letters across the edge", "Τύρναβοςπαπαδακη", 8, "ΜΑΡΙΑ", {}},
      {"the capitals well past the edge", "TopvaBoqPQTEINOY", 3, "ΑΛΚΗΣΤΗ", {}},
      {"no given name beside a common word", "ΤύρναβοςΣΥΝΟΛΑ", 8, "ΠΟΣΟ", {}},
  };
  for (const Case& c : cases) {
    const double left = 250 - 14.0 * static_cast<double>(c.small);
    const std::vector<OcrWord> words = page({
        lease(1, "ΠΑΠΑΔΗΜΗΤΡΙΟΥ", 250, "ΑΓΓΕΛΙΚΗ"),
        lease(2, "ΣΑΡΑΝΤΟΣ", 250, "ΝΙΚΗΦΟΡΟΣ"),
        lease(3, c.glued, left, c.given),
        lease(4, "ΤΣΟΛΑΚΗ", 250, "ΣΟΦΙΑ"),
        lease(5, "ΜΑΥΡΙΔΗΣ", 250, "ΚΩΝΣΤΑΝΤΙΝΟΣ"),
    });
    Taken row;
    for (const auto& t : taken(words)) {
      if (t.first == c.glued || t.first == c.given) row.push_back(t);
    }
    EXPECT_EQ(row, c.listed) << c.what;
    EXPECT_EQ(taken(words).size(), 8 + c.listed.size()) << c.what;
  }
}

// Names in small letters in one cell, and the given name before the
// surname in cells of their own.
TEST_F(FirstNameColumns, SmallLettersInOneCellAndTheGivenNameFirst) {
  const auto cell_row = [](int r, const char* surname, const char* given) {
    return row(r, {{"4", 60},
                   {surname, 100},
                   {given, 100 + 14.0 * u32(surname).size() + 12},
                   {"s.lampraki@mailbox.gr", 500},
                   {"135775299", 800}});
  };
  const std::vector<OcrWord> small = page({
      cell_row(1, "Λαμπράκη", "Σταματία"),
      cell_row(2, "|Παπαδάκη", "Μαρία"),
      cell_row(3, "|Mnovpavtac", "Λάμπρος"),
      cell_row(4, "ιΧριστοδούλου", "Ιφιγένεια"),
      cell_row(5, "]Σπανός", "Δημοσθένης"),
      cell_row(6, "|KAPAAH", "Σοφία"),  // a capitals surname is no cell of this column
      cell_row(7, "|MnaAta&", "Ασπασία"),
  });
  const Taken found = taken(small);
  const Taken want = {{"|Mnovpavtac", "Μπουραντας"},
                      {"Λάμπρος", "Λάμπρος"},
                      {"|MnaAta&", "Μπαλτα"},
                      {"Ασπασία", "Ασπασία"}};
  for (const auto& w : want)
    EXPECT_NE(std::find(found.begin(), found.end(), w), found.end()) << w.second;
  for (const auto& [read, listed] : found) {
    EXPECT_NE(read, "|KAPAAH");
    EXPECT_NE(read, "Σοφία");
    EXPECT_EQ(read.find('@'), std::string::npos);
  }

  const auto given_first = [](int r, const char* given, const char* surname) {
    return row(r,
               {{given, 100}, {surname, 300}, {"MA-0417", 500}, {"522960690", 650}, {"EUR", 900}});
  };
  const std::vector<OcrWord> members = page({
      given_first(1, "ΙΕΛΠΙΔΑ", "ΛΑΜΠΡΟΠΟΥΛΟΥ"),
      given_first(2, "ΙΠΑΝΤΕΛΗΣ", "ΣΑΛΤΑΣ"),
      given_first(3, "ΙΛΑΜΠΡΙΝΗ", "KAAAMAPA"),
      given_first(4, "ΙΑΘΗΝΑ", "ΜΠΑΛΑΣΚΑ"),
      given_first(5, "ΙΠΟΛΥΞΕΝΗ", "MANTA"),
  });
  const Taken listed = taken(members);
  EXPECT_NE(std::find(listed.begin(), listed.end(),
                      std::pair<std::string, std::string>{"KAAAMAPA", "ΚΑΛΑΜΑΡΑ"}),
            listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(),
                      std::pair<std::string, std::string>{"MANTA", "ΜΑΝΤΑ"}),
            listed.end());
  for (const auto& [read, text] : listed) {
    EXPECT_NE(read, "MA-0417");
    EXPECT_NE(read, "EUR");
  }
}

// The rows a column takes in Latin letters carry its reach down: a row two
// pitches under the last of them is still the column's, though three under
// its last row read in Greek ("AEQNIAAZ", Ω as Q and Δ as A, beside its
// surname).
TEST_F(FirstNameColumns, RowsTakenInLatinLettersCarryTheColumnDown) {
  const auto given_first = [](int r, const char* given, const char* surname) {
    return row(r, {{given, 100}, {surname, 300}, {"MA-0417", 500}, {"522960690", 650}});
  };
  const std::vector<OcrWord> members = page({
      given_first(1, "ΙΕΛΠΙΔΑ", "ΛΑΜΠΡΟΠΟΥΛΟΥ"),
      given_first(2, "ΙΠΑΝΤΕΛΗΣ", "ΣΑΛΤΑΣ"),
      given_first(3, "ΙΑΘΗΝΑ", "ΜΠΑΛΑΣΚΑ"),
      given_first(4, "ΙΠΟΛΥΞΕΝΗ", "MANTA"),
      given_first(6, "|AEQNIAAZ", "ΣΙΑΜΠΑΝΗΣ"),
      given_first(10, "ΕΛΕΝΗ", "EAENH"),  // four pitches under: no row of the column
  });
  const Taken listed = taken(members);
  for (const std::pair<std::string, std::string>& w :
       Taken{{"MANTA", "ΜΑΝΤΑ"}, {"|AEQNIAAZ", "ΛΕΩΝΙΔΑΣ"}, {"ΣΙΑΜΠΑΝΗΣ", "ΣΙΑΜΠΑΝΗΣ"}}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), w), listed.end()) << w.second;
  }
  for (const auto& [read, text] : listed) EXPECT_NE(read, "EAENH");
}

// A row of a proved column whose given name no given-name form holds
// ("Μηνάς", whose letters without their accent spell a word of dates) is
// the column's when its surname ends as only surnames end; a common word,
// a role, a surname without such an ending, a row in the other case or far
// below the column is none, nor is a pair after a word of its cell's text
// (a firm's name after what a payment is).
TEST_F(FirstNameColumns, TheColumnProvesAGivenNameTheLexiconLacks) {
  const auto given_first = [](int r, const char* given, const char* surname) {
    return row(r, {{"137", 40}, {given, 100}, {surname, 240}, {"Μιαούλη", 420}, {"30,00", 700}});
  };
  const auto after_word = [](int r, const char* given, const char* surname) {
    return row(r, {{"ΜΙΣΘΟΣ", 6}, {given, 100}, {surname, 240}, {"Α.Ε.", 390}});
  };
  const std::vector<OcrWord> members = page({
      given_first(1, "Ευστάθιος", "Καλογεράκης"),
      given_first(2, "Αργυρώ", "Παπαδάκη"),
      given_first(3, "Μηνάς", "Ψαρουδάκης."),
      given_first(4, "Καλλιόπη", "Τζανακάκη"),
      given_first(5, "Σύνολο", "Βαρδάκης"),
      given_first(6, "Πρόεδρος", "Μαρκογιαννάκη"),
      given_first(7, "Σήφης", "Σηφάκη"),
      given_first(8, "Ζαχαρής", "Χατζής"),
      given_first(9, "ΜΑΡΚΟΣ", "ΑΡΧΟΝΤΑΚΗΣ"),
      after_word(10, "Κάπα", "Ναυτιλιακή"),
      given_first(14, "Μηνάς", "Μανωλιουδάκης"),
  });
  const Taken listed = taken(members);
  for (const std::pair<std::string, std::string>& w :
       Taken{{"Μηνάς", "Μηνάς"}, {"Ψαρουδάκης.", "Ψαρουδάκης"}, {"Σήφης", "Σήφης"}}) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), w), listed.end()) << w.second;
  }
  for (const auto& [read, text] : listed) {
    for (const char* none :
         {"Σύνολο", "Βαρδάκης", "Πρόεδρος", "Ζαχαρής", "ΜΑΡΚΟΣ", "Κάπα", "Μανωλιουδάκης"}) {
      EXPECT_NE(read, none);
    }
  }
}

// Latin words outside a name column stay unread as names.
TEST_F(FirstNameColumns, NoColumnNoName) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
  };
  const Case cases[] = {
      {"two rows read in Greek are no column",
       page({capitals_row(1, "ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΑΓΓΕΛΙΚΗ"), capitals_row(2, "ΣΑΡΑΝΤΟΣ", "ΝΙΚΗΦΟΡΟΣ"),
             capitals_row(3, "ΤΣΟΛΑΚΗ", "BAZIAIKH")})},
      {"one word on every row is no surname column",
       page({row(1, {{"ΑΝΑΛΗΨΗ", 100}, {"ΓΕΩΡΓΙΟΣ", 260}}),
             row(2, {{"ΑΝΑΛΗΨΗ", 100}, {"ΜΑΡΙΑ", 260}}), row(3, {{"ΑΝΑΛΗΨΗ", 100}, {"ΕΛΕΝΗ", 260}}),
             row(4, {{"ΑΝΑΛΗΨΗ", 100}, {"EAENH", 260}})})},
      {"nor is a transfer word", page({row(1, {{"ΠΛΗΡΩΜΗ", 100}, {"ΓΕΩΡΓΙΟΣ", 260}}),
                                       row(2, {{"ΠΙΣΤΩΣΗ", 100}, {"ΜΑΡΙΑ", 260}}),
                                       row(3, {{"ΚΑΤΑΘΕΣΗ", 100}, {"ΕΛΕΝΗ", 260}}),
                                       row(4, {{"ΕΜΒΑΣΜΑ", 100}, {"EAENH", 260}})})},
      {"a page of Latin words",
       page({row(1,
                 {{"Payment", 100}, {"ΜΑΡΙΑ", 260}, {"to", 400}, {"account", 450}, {"IBAN", 600}}),
             row(2, {{"Meter", 100}, {"KW-2291", 260}, {"read", 400}, {"on", 450}, {"site", 600}}),
             row(3, {{"Amount", 100}, {"EUR", 260}, {"kWh", 400}, {"paid", 450}, {"info", 600}})})},
  };
  for (const Case& c : cases) EXPECT_EQ(taken(c.words), Taken{}) << c.what;

  // A row off the column's left edge, or far below its rows, is none of
  // its cells.
  std::vector<OcrWord> words = page({
      capitals_row(1, "ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΑΓΓΕΛΙΚΗ"),
      capitals_row(2, "ΚΑΡΑΓΙΑΝΝΗΣ", "ΘΕΟΦΑΝΗΣ"),
      capitals_row(3, "ΜΑΥΡΙΔΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"),
      capitals_row(4, "ΤΣΟΛΑΚΗ", "BAZIAIKH", 160),
      capitals_row(9, "ΔΗΜΟΥ", "EAENH"),
  });
  const Taken column = taken(words);
  EXPECT_EQ(column.size(), 6u);  // the three rows read in Greek
  for (const auto& [read, listed] : column) {
    EXPECT_NE(read, "BAZIAIKH");
    EXPECT_NE(read, "EAENH");
  }
}

// A label before a name at the column's left edge, in the other case, is
// no row of it.
TEST_F(FirstNameColumns, ALabelBesideANameIsNoRow) {
  const std::vector<OcrWord> words = page({
      row(0, {{"Ονοματεπώνυμο", 100}, {"Κωνσταντίνα", 300}, {"Αλεξίου", 450}}),
      capitals_row(2, "ΑΛΕΞΙΟΥ", "ΚΩΝΣΤΑΝΤΙΝΑ"),
      capitals_row(3, "ΜΠΙΤΣΑΚΟΣ", "ΔΗΜΟΣΘΕΝΗΣ"),
      capitals_row(4, "ΧΑΛΚΙΑ", "ΑΝΑΣΤΑΣΙΑ"),
      capitals_row(5, "ΓΚΙΟΚΑΣ", "ΕΥΣΤΑΘΙΟΣ"),
  });
  const Taken column = taken(words);
  EXPECT_EQ(column.size(), 8u);
  for (const auto& [read, listed] : column) {
    EXPECT_NE(read, "Ονοματεπώνυμο");
    EXPECT_NE(read, "Κωνσταντίνα");
  }
}

// The words proved_row_name_words takes, each with its listed text.
Taken proved(const std::vector<OcrWord>& words) {
  std::vector<const OcrWord*> pointers;
  for (const OcrWord& w : words) pointers.push_back(&w);
  Taken out;
  for (const ColumnNameWord& c : proved_row_name_words(pointers, get_first_name_targets())) {
    out.emplace_back(words[c.word].text, text::to_utf8(c.text));
  }
  return out;
}

// A pupils' register as a scan reads it: each cell a line of its own (the
// register's number, surname, given name, father's name, birth date,
// ΑΜΚΑ), its header read as letters of no word.
std::vector<OcrWord> register_row(int r, const char* surname, const char* given, const char* father,
                                  const char* date, const char* amka) {
  std::vector<OcrWord> out;
  int line = 10 * r;
  for (const Cell& c : {Cell{"2311", 40}, Cell{surname, 100}, Cell{given, 330}, Cell{father, 530},
                        Cell{date, 730}, Cell{amka, 900}}) {
    const double width = 14.0 * static_cast<double>(u32(c.text).size());
    out.push_back(
        fixtures::ocr_word(c.text, c.left, 200 + kPitch * r, width, kHeight, {1, 1, line++}));
  }
  return out;
}

const char* const kAmka[] = {"17051876179", "14021873519", "02081862704",
                             "17031876745", "11061899552", "03011807751"};

// A cell of a proved name column that holds a whole name: a word of it
// that OCR read past the rules beside a name part of its own is listed as
// read; a word with a figure among signs is not, one of letters with
// figures for some of them is listed under its reading.
TEST_F(FirstNameColumns, AWordReadPastTheRulesInAProvedCellOfAWholeName) {
  const auto owner_row = [](int r, const char* surname, const char* given, const char* amka) {
    std::vector<OcrWord> out;
    const double given_left = 100 + 14.0 * static_cast<double>(u32(surname).size()) + 8;
    for (const Cell& c : {Cell{"12", 40}, Cell{surname, 100}, Cell{given, given_left},
                          Cell{amka, 900}}) {
      const double width = 14.0 * static_cast<double>(u32(c.text).size());
      out.push_back(fixtures::ocr_word(c.text, c.left, 200 + kPitch * r, width, kHeight, {1, 1, r}));
    }
    return out;
  };
  struct Case {
    const char* surname;
    const char* given;
    Taken listed;  // the row's words taken, as read and as listed
  };
  const Case cases[] = {
      {"Ade&(ou", "Βασιλική", {{"Ade&(ou", "Ade&(ou"}, {"Βασιλική", "Βασιλική"}}},
      {"ερζόγλου", "Ηλίας", {{"ερζόγλου", "ερζόγλου"}, {"Ηλίας", "Ηλίας"}}},
      {"Ade7(ou", "Βασιλική", {{"Βασιλική", "Βασιλική"}}},
      {"Ma6n", "Βασιλική", {{"Ma6n", "Μαδη"}, {"Βασιλική", "Βασιλική"}}},
      {"Po66nn", "Βασιλική", {{"Po66nn", "Ροδόπη"}, {"Βασιλική", "Βασιλική"}}},
      {"Ev6oxia", "Βασιλική", {{"Ev6oxia", "Ευδοκια"}, {"Βασιλική", "Βασιλική"}}},  // a given name
      {"K6a", "Βασιλική", {{"Βασιλική", "Βασιλική"}}},  // a reading too short
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = page({
        owner_row(1, "Κωνσταντινίδης", "Ορέστης", kAmka[0]),
        owner_row(2, "Φραγκιαδάκη", "Ζωή", kAmka[1]),
        owner_row(3, c.surname, c.given, kAmka[2]),
        owner_row(4, "Δεληγιάννης", "Παρασκευάς", kAmka[3]),
        owner_row(5, "Μπαλτατζή", "Ουρανία", kAmka[4]),
    });
    Taken row;
    for (const auto& t : proved(words)) {
      EXPECT_NE(t.first, "12") << c.surname;
      if (t.first == c.surname || t.first == c.given) row.push_back(t);
    }
    EXPECT_EQ(row, c.listed) << c.surname;
  }
}

TEST_F(FirstNameColumns, ColumnsOfARegisterWhoseIdentifiersProveTheRows) {
  const std::vector<OcrWord> words = page({
      row(0, {{"ee", 100}, {"μετα", 330}, {"στ", 530}, {"Ημ/νία", 730}}),
      register_row(1, "ΚΩΝΣΤΑΝΤΙΝΙΔΗΣ", "Κωνσταντίνος", "Ευάγγελος", "17/05/2018", kAmka[0]),
      register_row(2, "ΓΚΙΟΥΛΕΚΑΣ", "Παναγιώτης", "Ράρρας", "14/02/2018", kAmka[1]),
      register_row(3, "ΔΕΛΗΓΙΑΝΝΗ", "Χριστίνα", "[Νικόλαος", "02/08/2018", kAmka[2]),
      register_row(4, "ΜΟΥΣΤΑΚΑΣ", "Ηλίας", "Χρύσανθος", "17/03/2018", kAmka[3]),
      register_row(5, "[ΠΑΣΧΑΛΙΔΗΣ", "Μυρτό", "Λάμπρος", "11/06/2018", kAmka[4]),
      register_row(6, "ΞΑΝΘΟΠΟΥΛΟΥ", "Φωτεινή", "Ιορδάνης", "03/01/2018", kAmka[5]),
  });
  // Three surnames with a surname's ending ("-ιδης", "-οπουλου") make the
  // surname column; those without ("ΓΚΙΟΥΛΕΚΑΣ") and the names
  // read with a letter wrong ("Ράρρας", "Μυρτό") are read as their
  // column's, as read.
  Taken want;
  for (const char* read :
       {"ΚΩΝΣΤΑΝΤΙΝΙΔΗΣ", "Κωνσταντίνος", "Ευάγγελος", "ΓΚΙΟΥΛΕΚΑΣ", "Παναγιώτης", "Ράρρας",
        "ΔΕΛΗΓΙΑΝΝΗ", "Χριστίνα", "[Νικόλαος", "ΜΟΥΣΤΑΚΑΣ", "Ηλίας", "Χρύσανθος", "[ΠΑΣΧΑΛΙΔΗΣ",
        "Μυρτό", "Λάμπρος", "ΞΑΝΘΟΠΟΥΛΟΥ", "Φωτεινή", "Ιορδάνης"}) {
    std::string listed = read;
    if (listed.starts_with("[")) listed.erase(0, 1);
    want.emplace_back(read, listed);
  }
  Taken got = proved(words);
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST_F(FirstNameColumns, DatesProveTheRowsAsIdentifiersDo) {
  // No ΑΜΚΑ read; a date read with letters for figures stands in the
  // column of dates and proves its row.
  const std::vector<OcrWord> words = page({
      register_row(1, "ΚΩΝΣΤΑΝΤΙΝΙΔΗΣ", "Κωνσταντίνος", "Ευάγγελος", "17/05/2018", "—"),
      register_row(2, "ΓΚΙΟΥΛΕΚΑΣ", "Παναγιώτης", "Αθανάσιος", "TaO22018", "—"),
      register_row(3, "ΞΑΝΘΟΠΟΥΛΟΥ", "Χριστίνα", "Νικόλαος", "02/08/2018", "—"),
      register_row(4, "ΠΑΣΧΑΛΙΔΗΣ", "Ηλίας", "Χρύσανθος", "17/03/2018", "—"),
  });
  const Taken got = proved(words);
  EXPECT_EQ(got.size(), 12u);
  EXPECT_NE(std::find(got.begin(), got.end(),
                      std::pair<std::string, std::string>{"ΓΚΙΟΥΛΕΚΑΣ", "ΓΚΙΟΥΛΕΚΑΣ"}),
            got.end());
}

// A card statement's rows that their dates prove: the day, the merchant,
// its town and the amount. The towns are known towns spelt as given names
// and surnames are ("ΑΘΗΝΑ", "ΠΕΙΡΑΙΑΣ"): a column of places, no names;
// a column of holders' names, a surname and a given name in each cell, on
// the same rows is still taken.
TEST_F(FirstNameColumns, AColumnOfKnownTownsIsNoNameColumn) {
  const auto statement_row = [](int r, const char* town, const char* holder_surname,
                                const char* holder_given) {
    std::vector<OcrWord> out = row(r, {{"17/10/2025", 0}, {"ΚΑΤΑΣΤΗΜΑ", 180}, {town, 520},
                                       {"164,14", 760}});
    if (holder_surname != nullptr) {
      const double given_left = 900 + 14.0 * static_cast<double>(u32(holder_surname).size()) + 14;
      const std::vector<OcrWord> holder =
          row(r, {{holder_surname, 900}, {holder_given, given_left}});
      out.insert(out.end(), holder.begin(), holder.end());
    }
    return out;
  };
  const char* const towns[] = {"ΑΘΗΝΑ", "ΠΕΙΡΑΙΑΣ", "ΑΘΗΝΑ", "ΑΘΗΝΑ", "ΕΡΜΟΥΠΟΛΗ"};
  std::vector<OcrWord> places;
  for (int r = 0; r < 5; ++r) {
    const std::vector<OcrWord> one = statement_row(r + 1, towns[r], nullptr, nullptr);
    places.insert(places.end(), one.begin(), one.end());
  }
  EXPECT_EQ(proved(places), Taken{});

  const char* const surnames[] = {"ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΚΑΡΑΓΙΑΝΝΗΣ", "ΜΑΥΡΙΔΗΣ", "ΤΣΟΛΑΚΗ",
                                  "ΒΑΡΣΑΜΗΣ"};
  const char* const given[] = {"ΑΓΓΕΛΙΚΗ", "ΘΕΟΦΑΝΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ", "ΒΑΣΙΛΙΚΗ", "ΟΡΕΣΤΗΣ"};
  std::vector<OcrWord> held;
  for (int r = 0; r < 5; ++r) {
    const std::vector<OcrWord> one = statement_row(r + 1, towns[r], surnames[r], given[r]);
    held.insert(held.end(), one.begin(), one.end());
  }
  const Taken got = proved(held);
  EXPECT_EQ(got.size(), 10u);
  for (const auto& [read, listed] : got) {
    EXPECT_EQ(std::count(std::begin(towns), std::end(towns), read), 0) << read;
  }
}

// A staff list's rows, proved by their ΑΜΚΑ: the name cell (surname and
// given name), the specialty cell and the ΑΜΚΑ. The specialties are no
// names, and their column is no name column, whichever of them it holds;
// the names beside them are taken.
TEST_F(FirstNameColumns, AColumnOfSpecialtiesIsNoNameColumn) {
  const auto staff_row = [](int r, const char* surname, const char* given, const char* specialty) {
    const double given_left = 100 + 14.0 * static_cast<double>(u32(surname).size()) + 8;
    return row(r, {{surname, 100}, {given, given_left}, {specialty, 520}, {kAmka[r - 1], 900}});
  };
  struct Case {
    const char* what;
    const char* specialties[5];
  };
  const Case cases[] = {
      {"medical, both genders",
       {"Νοσηλεύτρια", "Χειρουργός", "Αναισθησιολόγος", "Φυσικοθεραπεύτρια", "Διαιτολόγος"}},
      {"medical in capitals",
       {"ΝΟΣΗΛΕΥΤΗΣ", "ΤΕΧΝΟΛΟΓΟΣ", "ΚΑΡΔΙΟΛΟΓΟΣ", "ΠΑΙΔΙΑΤΡΟΣ", "ΦΑΡΜΑΚΟΠΟΙΟΣ"}},
      {"clerical and trades",
       {"Γραμματέας", "Λογίστρια", "Ηλεκτρολόγος", "Καθαρίστρια", "Οικονομολόγος"}},
  };
  const char* const surnames[] = {"Γκουντάρα", "Σαμαρτζής", "Δημουλάς", "Χορμόβα", "Τσακνάκη"};
  const char* const given[] = {"Παρασκευή", "Χαράλαμπος", "Βασίλειος", "Ναταλία", "Ολυμπία"};
  for (const Case& c : cases) {
    std::vector<OcrWord> words;
    for (int r = 0; r < 5; ++r) {
      const std::vector<OcrWord> one = staff_row(r + 1, surnames[r], given[r], c.specialties[r]);
      words.insert(words.end(), one.begin(), one.end());
    }
    Taken want;
    for (int r = 0; r < 5; ++r) {
      want.emplace_back(surnames[r], surnames[r]);
      want.emplace_back(given[r], given[r]);
    }
    Taken got = proved(words);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST_F(FirstNameColumns, NoProvedRowsOrNoNamesNoColumn) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
  };
  const auto rows = [](std::initializer_list<const char*> amka,
                       std::initializer_list<const char*> given) {
    std::vector<OcrWord> out;
    int r = 1;
    auto g = given.begin();
    for (const char* a : amka) {
      const std::vector<OcrWord> one = register_row(r++, "ΑΝΤΩΝΙΑΔΗΣ", *g++, "Κατάστημα", "—", a);
      out.insert(out.end(), one.begin(), one.end());
    }
    return out;
  };
  const Case cases[] = {
      {"two identifiers are no column", rows({kAmka[0], kAmka[1]}, {"Ηλίας", "Μυρτώ"})},
      {"identifiers whose check digit fails",
       rows({"17051876178", "14021873518", "02081862703", "17031876744"},
            {"Ηλίας", "Μυρτώ", "Ελένη", "Σοφία"})},
      {"words of no name in most rows",
       rows({kAmka[0], kAmka[1], kAmka[2], kAmka[3], kAmka[4]},
            {"Κατοικία", "Αποθήκη", "Ηλίας", "Διαμέρισμα", "Γραφείο"})},
  };
  for (const Case& c : cases) {
    for (const auto& [read, listed] : proved(c.words)) {
      // The surname column of the rows proved, never the words of kinds.
      EXPECT_EQ(read, "ΑΝΤΩΝΙΑΔΗΣ") << c.what;
    }
  }
  for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(proved(cases[k].words), Taken{}) << cases[k].what;

  // Capitalised words none of which has a surname's ending are no surname
  // column of their own, however many rows they fill.
  const std::vector<OcrWord> words = page({
      register_row(1, "ΓΚΙΟΥΛΕΚΑΣ", "Κωνσταντίνος", "Ευάγγελος", "17/05/2018", kAmka[0]),
      register_row(2, "ΜΟΥΣΤΑΚΑΣ", "Παναγιώτης", "Αθανάσιος", "14/02/2018", kAmka[1]),
      register_row(3, "ΚΑΤΟΙΚΙΑ", "Χριστίνα", "Νικόλαος", "02/08/2018", kAmka[2]),
      register_row(4, "ΔΕΛΗΓΙΑΝΝΗ", "Ηλίας", "Χρύσανθος", "17/03/2018", kAmka[3]),
  });
  const Taken got = proved(words);
  EXPECT_EQ(got.size(), 8u);
  for (const auto& [read, listed] : got) EXPECT_NE(read, "ΚΑΤΟΙΚΙΑ");
}

// A column of given names first reads each row in its own order, a surname
// that is also a given-name form too; a row whose given name OCR garbled
// with signs and Latin letters, or with figures for letters, is the
// column's when its surname is one.
TEST_F(FirstNameColumns, RowsInTheColumnsOrderAndCellsGarbledBySigns) {
  const auto recipient = [](int r, const char* given, const char* surname) {
    return row(r, {{"2204", 0},
                   {given, 160},
                   {surname, 160 + 14.0 * u32(given).size() + 8},
                   {"Λάρισα", 600},
                   {"6944", 800},
                   {"118", 870}});
  };
  struct Case {
    const char* given;
    const char* surname;
    bool taken;
  };
  const Case cases[] = {
      {"Ελένη", "Μαργαρίτη", true},      // the surname a given-name form as well
      {"Eλ@vn", "Ζερβού", true},        // the given name garbled
      {"Δημοσθένης", "Φλ%ρoς", true},     // the surname garbled
      {"Eλ@vn", "Κατάστημα", false},    // beside a common word
      {"Eλ@vn", "Ευθαλία", false},      // beside a given name in the surname's place
      {"E7@vn", "Ζερβού", false},       // a figure: no name garbled
      {"Po66nn", "Ιωαννίδου", true},    // figures for letters, a name the lexicon lacks
      {"|Po66nn", "Ιωαννίδου", true},   // the cell's rule read before it
      {"Po66", "Ιωαννίδου", false},     // a figure at its end: a code
      {"P0666n", "Ιωαννίδου", false},   // more figures than letters
      {"Eλ@vn", "ΖΕΡΒΟΥ", false},       // in the other case than the column's
      {"Δημοσθένης", "|®Kapaon", false},  // a rule's stroke only where no cell opens
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = page({
        recipient(1, "Κωνσταντίνος,", "Γεωργιάδης"),
        recipient(2, c.given, c.surname),
        recipient(3, "Ιωάννης", "Κατσαρός"),
        recipient(4, "Ανδρέας", "Μιχαηλίδης"),
        recipient(5, "Βασιλική", "Τσιρίγου"),
    });
    const Taken got = taken(words);
    const auto has = [&](const char* read) {
      return std::any_of(got.begin(), got.end(), [&](const auto& t) { return t.first == read; });
    };
    EXPECT_EQ(has(c.given), c.taken) << c.given << " " << c.surname;
    EXPECT_EQ(has(c.surname), c.taken) << c.given << " " << c.surname;
    EXPECT_TRUE(has("Κατσαρός")) << c.given << " " << c.surname;
    EXPECT_FALSE(has("Λάρισα")) << c.given << " " << c.surname;
  }
  // Without a column of names a garbled word beside a surname is no name.
  const std::vector<OcrWord> alone = page({recipient(1, "Eλ@vn", "Ζερβού")});
  EXPECT_EQ(taken(alone), Taken{});
}

// A garbled word of a row that OCR read with figures for some of its small
// letters is listed under its Greek reading: each figure as a letter it
// stands for, its Latin look-alikes as a name's, and of those readings one
// that doubles no consonant Greek never doubles ("Ροδδπη"); a word garbled
// by a sign, or in capitals, is listed as read.
TEST_F(FirstNameColumns, AWordReadWithFiguresForLettersIsListedUnderItsReading) {
  const auto recipient = [](int r, const char* given, const char* surname) {
    return row(r, {{"2204", 0},
                   {given, 160},
                   {surname, 160 + 14.0 * u32(given).size() + 8},
                   {"Λάρισα", 600},
                   {"6944", 800}});
  };
  struct Case {
    const char* given;
    const char* surname;
    const char* garbled;  // the garbled word of the row
    const char* listed;   // how it is listed
  };
  const Case cases[] = {
      {"Po66nn", "Ιωαννίδου", "Po66nn", "Ροδόπη"},    // 6 as δ and as ό, n as π and η
      {"|Po66nn", "Ιωαννίδου", "|Po66nn", "Ροδόπη"},  // the cell's rule read before it
      {"Σοφία", "Mnaka6n", "Mnaka6n", "Μπακαδη"},     // the surname so read
      {"Eλ@vn", "Ζερβού", "Eλ@vn", "Eλ@vn"},          // a sign: as read
      {"Σοφία", "ΚΑΡΑ6Η", "ΚΑΡΑ6Η", "ΚΑΡΑ6Η"},        // capitals: as read
      // Too many readings of its figures: as read.
      {"Σοφία", "Mapa66anapa66anapa66ou", "Mapa66anapa66anapa66ou",
       "Mapa66anapa66anapa66ou"},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = page({
        recipient(1, "Κωνσταντίνος", "Γεωργιάδης"),
        recipient(2, c.given, c.surname),
        recipient(3, "Ιωάννης", "Κατσαρός"),
        recipient(4, "Ανδρέας", "Μιχαηλίδης"),
        recipient(5, "Βασιλική", "Τσιρίγου"),
    });
    const Taken got = taken(words);
    const auto listed = [&](const char* read) { return listed_as(got, read); };
    EXPECT_EQ(listed(c.garbled), std::optional<std::string>(c.listed)) << c.garbled;
    const char* other = c.garbled == c.given ? c.surname : c.given;
    EXPECT_EQ(listed(other), std::optional<std::string>(other)) << c.garbled;
  }
}

// In a column of surnames first, a row whose surname OCR read glued to the
// cell's rule, its first letter as a sign and the rest in Latin look-alikes,
// is the column's when its given name is one; the surname is listed as
// read, edge punctuation off.
TEST_F(FirstNameColumns, ASurnameGluedToItsCellsRuleWithASignForItsFirstLetter) {
  const auto employee = [](int r, const char* surname, const char* given) {
    return row(r, {{"0201", 0},
                   {surname, 160},
                   {given, 160 + 14.0 * u32(surname).size() + 8},
                   {"Λάρισα", 600},
                   {"6944", 800}});
  };
  struct Case {
    const char* surname;
    const char* given;
    const char* listed;  // nullptr: the row is not taken
  };
  const Case cases[] = {
      {"|®Kapaon", "Σοφία", "®Kapaon"},   // the rule, a sign, Latin look-alikes
      {"[©Mnaxta", "Ελένη", "©Mnaxta"},   // another stroke and sign
      {"®Kapaon", "Σοφία", nullptr},      // no rule's stroke before the sign
      {"|®Kap4on", "Σοφία", nullptr},     // a figure among the letters
      {"|®kapaon", "Σοφία", nullptr},     // no capital after the sign
      {"|®ΚΑΡΑΛΗ", "Σοφία", nullptr},     // Greek letters: no look-alikes
      {"|®Kapaon", "Κατάστημα", nullptr}, // beside a common word
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = page({
        employee(1, "Γεωργιάδης", "Κωνσταντίνος"),
        employee(2, c.surname, c.given),
        employee(3, "Κατσαρός", "Ιωάννης"),
        employee(4, "Μιχαηλίδης", "Ανδρέας"),
        employee(5, "Τσιρίγου", "Βασιλική"),
    });
    const Taken got = taken(words);
    const auto listed = [&](const char* read) { return listed_as(got, read); };
    if (c.listed != nullptr) {
      EXPECT_EQ(listed(c.surname), std::optional<std::string>(c.listed)) << c.surname;
      EXPECT_EQ(listed(c.given), std::optional<std::string>(c.given)) << c.surname;
    } else {
      EXPECT_EQ(listed(c.surname), std::nullopt) << c.surname << " " << c.given;
    }
    EXPECT_TRUE(listed("Κατσαρός")) << c.surname;
    EXPECT_FALSE(listed("Λάρισα")) << c.surname;
  }
}

// A row that opens with a name in capitals and goes on with its labelled
// tax number holds a name: its words are taken, a given name read with a
// Δ for its Λ listed as the name.
TEST_F(FirstNameColumns, ARowOpeningWithANameBeforeItsTaxNumber) {
  const auto title_row = [](std::initializer_list<const char*> texts) {
    std::vector<OcrWord> out;
    double left = 100;
    for (const char* t : texts) {
      const double width = 14.0 * static_cast<double>(u32(t).size());
      out.push_back(fixtures::ocr_word(t, left, 200, width, kHeight, {1, 1, 1}));
      left += width + 8;
    }
    return out;
  };
  struct Case {
    std::initializer_list<const char*> row;
    Taken taken;
  };
  const Case cases[] = {
      {{"ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ", "ΣΤΥΔΙΑΝΗ", "ΑΦΜ", "804736370", "Δ.Ο.Υ.", "Πατρών"},
       {{"ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ", "ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ"}, {"ΣΤΥΔΙΑΝΗ", "ΣΤΥΛΙΑΝΗ"}}},
      {{"ΜΠΟΥΡΑΝΤΑΣ", "ΑΡΙΣΤΕΙΔΗΣ", "ΦΩΤΙΟΣ", "Α.Φ.Μ.", "|522960690"},
       {{"ΜΠΟΥΡΑΝΤΑΣ", "ΜΠΟΥΡΑΝΤΑΣ"}, {"ΑΡΙΣΤΕΙΔΗΣ", "ΑΡΙΣΤΕΙΔΗΣ"}, {"ΦΩΤΙΟΣ", "ΦΩΤΙΟΣ"}}},
      // the check digit fails
      {{"ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ", "ΣΤΥΔΙΑΝΗ", "ΑΦΜ", "804736371"}, {}},
      // no word of a name
      {{"ΣΤΟΙΧΕΙΑ", "ΕΠΙΧΕΙΡΗΣΗΣ", "ΑΦΜ", "804736370"}, {}},
      // a company's form
      {{"ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΣ", "Α.Ε.", "ΑΦΜ", "804736370"}, {}},
      // a word before the name that is none
      {{"Ιδιοκτήτης", "ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ", "ΣΤΥΔΙΑΝΗ", "ΑΦΜ", "804736370"}, {}},
      // no label before the number
      {{"ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ", "ΣΤΥΔΙΑΝΗ", "804736370"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(proved(title_row(c.row)), c.taken) << *c.row.begin() << " " << c.row.size();
  }
}

// Through the OCR pass of the given-name rules: each word a finding of its
// own, boxed by the word.
TEST_F(FirstNameColumns, OcrPassListsTheColumnsWordsBoxedByTheWord) {
  const std::vector<OcrWord> words = page({
      capitals_row(1, "ΠΑΠΑΔΗΜΗΤΡΙΟΥ", "ΑΓΓΕΛΙΚΗ"),
      capitals_row(2, "ΚΑΡΑΓΙΑΝΝΗΣ", "ΘΕΟΦΑΝΗΣ"),
      capitals_row(3, "ΜΑΥΡΙΔΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"),
      capitals_row(4, "ΤΣΟΛΑΚΗ", "BAZIAIKH"),
  });
  const std::vector<OcrFinding> found = find_first_name_ocr_pairs(words, 2);
  const OcrWord& latin = words[4 * 5 - 4];
  ASSERT_EQ(latin.text, "BAZIAIKH");
  bool listed = false;
  for (const OcrFinding& f : found) {
    EXPECT_NE(f.finding.text, "EUR");
    if (f.finding.text != "ΒΑΣΙΛΙΚΗ") continue;
    listed = true;
    EXPECT_EQ(f.finding.type, FindingType::NAME);
    EXPECT_EQ(f.finding.page_number, 2);
    EXPECT_LE(f.box.x0, latin.left);
    EXPECT_GE(f.box.x1, latin.left + latin.width);
    EXPECT_LT(f.box.x1, 600);  // not the next cell's
  }
  EXPECT_TRUE(listed);
  const auto has = [&](const char* t) {
    return std::any_of(found.begin(), found.end(),
                       [&](const OcrFinding& f) { return f.finding.text == t; });
  };
  EXPECT_TRUE(has("ΤΣΟΛΑΚΗ"));
}

// Through the OCR pass: on a Greek page a given name of the column read in
// Latin look-alikes past every reading of its letters (an accented ό read
// as é, the final ς as g, a rule's stroke before it) is listed under the
// given name of the lexicon it stands for, boxed by its word.
TEST_F(FirstNameColumns, OcrPassListsAGivenNameReadInLookAlikesUnderItsName) {
  const auto given_first = [](int r, const char* given, const char* surname) {
    return row(r, {{given, 100}, {surname, 400}, {"6944815207", 700}});
  };
  const std::vector<std::vector<OcrWord>> greek_rows = {
      given_first(1, "Χαρίκλεια", "Μουρατίδου"),
      given_first(2, "|Npokénng", "Αναστασιάδης"),
      given_first(3, "Ευτέρπη", "Σαββίδου"),
      given_first(4, "Λεωνίδας", "Παρασκευόπουλος"),
      given_first(5, "Θεοπίστη", "Κυριακίδου"),
      given_first(6, "Αχιλλέας", "Τσολάκης"),
  };
  std::vector<OcrWord> words;
  for (const std::vector<OcrWord>& r : greek_rows) words.insert(words.end(), r.begin(), r.end());
  const OcrWord& read = words[3];
  ASSERT_EQ(read.text, "|Npokénng");
  const auto listed_at = [&](const std::vector<OcrFinding>& found) {
    std::vector<std::string> out;
    for (const OcrFinding& f : found) {
      if (f.box.x0 <= read.left + 1 && f.box.x1 >= read.left + read.width - 1 &&
          f.box.y0 <= read.top + 1 && f.box.y1 >= read.top + read.height - 1 && f.box.x1 < 400) {
        out.push_back(f.finding.text);
      }
    }
    return out;
  };
  EXPECT_EQ(listed_at(find_first_name_ocr_pairs(words, 0)), std::vector<std::string>{"Προκόπης"});

}

}  // namespace
}  // namespace quorvel
