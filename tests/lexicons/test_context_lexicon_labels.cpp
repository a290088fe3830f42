#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/test_context_lexicon_fixture.h"

namespace quorvel {
namespace {

using namespace fixtures;

// The lexicon of the label examples: a tax-number row with a bilingual
// alias, a social-security row, a name row and a label of no kind.
json example_labels() {
  return {label("afm", "AFM", {"ΑΦΜ", "Α.Φ.Μ.", "Tax ID"}), label("amka", "AMKA", {"ΑΜΚΑ"}),
          label("full_name", "NAME", {"Ονοματεπώνυμο"}), label("note", nullptr, {"Σημείωση"})};
}

struct Prefix {
  std::string line;
  const char* id;  // nullptr: no label
  std::size_t value_start;
};

void expect_prefixes(const std::vector<Prefix>& cases) {
  for (const Prefix& c : cases) {
    const std::optional<LabelPrefix> hit = strong_label_prefix(u32(c.line));
    if (c.id == nullptr) {
      EXPECT_FALSE(hit.has_value()) << c.line << " -> " << hit->record->id;
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << c.line;
    EXPECT_EQ(hit->record->id, c.id) << c.line;
    EXPECT_EQ(hit->value_start, c.value_start) << c.line;
  }
}

// ---------------------------------------------------------------- strong labels

TEST_F(FixtureLexicon, StrongLabelPrefixFindsTheLabelAndWhereItsValueBegins) {
  write({{"strong_labels", example_labels()}});
  const std::string letters(300, 'x');
  expect_prefixes({
      {"ΑΦΜ: 123456789", "afm", 4},
      {"ΑΦΜ : 1", "afm", 5},
      {"3. Α.Φ.Μ. - 123456789", "afm", 12},
      {"  12) ΑΦΜ:1", "afm", 10},
      {"123. ΑΦΜ: 1", nullptr, 0},
      {"ΑΦΜ", "afm", 3},
      {"ΑΦΜ 123456789", "afm", 4},
      {"ΑΦΜ-ΔΟΥ: 1", "afm", 4},
      {"ΑΦΜ – 1", "afm", 6},
      {"ΑΦΜ; 1", "afm", 4},
      {"ΑΦΜ\u037e 1", "afm", 4},  // Greek question mark
      {"ΑΦΜ\uff1a1", "afm", 4},   // fullwidth colon
      {"ΑΦΜ / Tax ID: 123", "afm", 13},
      {"ΑΦΜ (Tax ID) 123", "afm", 13},
      {"ΑΦΜ | Tax ID", "afm", 12},
      {"Σημείωση: κάτι", "note", 9},
      {"Σημείωση κάτι", nullptr, 0},
      {"ΑΦΜ " + letters, "afm", 4},
      {std::string(200, ' ') + "ΑΦΜ: 1", "afm", 204},  // leading blanks are no part of the window
      {std::string(190, 'x') + " ΑΦΜ: 1", nullptr, 0},
      {"", nullptr, 0},
      {"Ο ΑΦΜ: 1", nullptr, 0},  // labels are whole texts from the line start
  });
}

TEST_F(FixtureLexicon, ANameLabelBeforeWhiteSpaceNeedsAValidName) {
  write({{"strong_labels", example_labels()}});
  expect_prefixes({
      {"Ονοματεπώνυμο Γεώργιος Παπαδόπουλος", "full_name", 14},
      {"Ονοματεπώνυμο Παπαδόπουλος, Γεώργιος", "full_name", 14},
      {"Ονοματεπώνυμο παρακαλώ συμπληρώστε", nullptr, 0},
      {"Ονοματεπώνυμο 12345", nullptr, 0},
      // Before a separator or alone on the line any record is taken.
      {"Ονοματεπώνυμο: 12345", "full_name", 14},
      {"Ονοματεπώνυμο", "full_name", 13},
  });
}

TEST_F(FixtureLexicon, ALabelBeforeASeparatorIsTakenWithOneLetterDoubledOrLost) {
  json labels = example_labels();
  labels.push_back(label("father_name", "NAME", {"Όνομα Πατέρα", "Πατρώνυμο"}));
  labels.push_back(label("marina", nullptr, {"Μαρίνας"}));
  write({{"strong_labels", labels}});
  expect_prefixes({
      {"Όνομα πατέερα: Νικόλαος", "father_name", 14},  // a letter doubled
      {"Όνομα Πατρα: Νικόλαος", "father_name", 12},     // a letter lost
      {"Ονοματεππώνυμο: Ιωάννα", "full_name", 15},
      {"Πατρώνυο: Νικόλαος", "father_name", 9},
      {"1. Όνομα πατέερα: Νικόλαος", "father_name", 17},
      {"Όνομαα Πατέρα: Νικόλαος", "father_name", 14},  // at a word's end
      // A blank more or less is no misread letter.
      {"ΌνομαΠατέρα: Νικόλαος", nullptr, 0},
      {"Πατρώ νυμο: Νικόλαος", nullptr, 0},
      // Two words off, a letter changed, or no separator: no label.
      {"Όνοομα πατέερα: Νικόλαος", nullptr, 0},
      {"Όνομα Πετέρα: Νικόλαος", nullptr, 0},
      {"Όνομα πατέερα Νικόλαος", nullptr, 0},
      // An alias word under five letters is too near too many words.
      {"ΑΦΜΜ: 123456789", nullptr, 0},
      {"ΑΜΚ: 123", nullptr, 0},
      // A given name a letter from a one-word alias is a name.
      {"Μαρίνα: Παπά", nullptr, 0},
      {"Μαρίναςς: Παπά", "marina", 9},
  });
}

TEST_F(FixtureLexicon, ALabelAsNearToTwoRecordsIsNone) {
  write({{"strong_labels",
          {label("client_many", "NAME", {"Κωδικός Πελάτες"}),
           label("client_short", "NAME", {"Κωδικός Πελάτ"})}}});
  expect_prefixes({
      {"Κωδικός Πελάτε: 1", nullptr, 0},
      {"Κωδικός Πελάτεςς: 1", "client_many", 17},
  });
}

TEST_F(FixtureLexicon, AntiTriggersVetoOnlyTheWhiteSpaceRule) {
  json labels = example_labels();
  labels.push_back(label("tax_office", "TAX_OFFICE", {"ΔΟΥ"}));
  write({{"strong_labels", labels},
         {"anti_triggers", {anti({"ΑΦΜ Φορέα"}, {"IDENTIFIER"}), anti({"ΔΟΥ"}, {"NAME"})}}});
  expect_prefixes({
      {"ΑΦΜ Φορέα 090000045", nullptr, 0},
      {"ΑΦΜ Φορέα: 090000045", nullptr, 0},  // "ΑΦΜ Φορέα" is no strong label
      {"ΑΦΜ: 090000045", "afm", 4},
      {"ΔΟΥ Αθηνών", nullptr, 0},
      {"ΔΟΥ: Αθηνών", "tax_office", 4},
      {"ΔΟΥ", "tax_office", 3},
  });
}

TEST_F(FixtureLexicon, LabelRecordReadsWholeAndBilingualLabels) {
  write({{"strong_labels", example_labels()}});
  struct Case {
    const char* value;
    const char* id;
  } cases[] = {
      {"ΑΦΜ", "afm"},
      {"  α.φ.μ.: ", "afm"},
      {"ΑΦΜ / Tax ID", "afm"},
      {"Tax ID | ΑΦΜ", "afm"},
      {"ΑΦΜ (Tax ID)", "afm"},
      {"ΑΦΜ/ΑΦΜ", "afm"},
      {"ΑΦΜ / ΑΜΚΑ", nullptr},
      {"ΑΦΜ ()", nullptr},
      {"ΑΦΜ /", nullptr},
      {"ΑΦΜ Εργοδότη", nullptr},
      {"(ΑΦΜ) Tax ID", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const LabelRecordPtr r = label_record(std::string(c.value));
    if (c.id == nullptr) {
      EXPECT_EQ(r, nullptr) << c.value;
    } else {
      ASSERT_NE(r, nullptr) << c.value;
      EXPECT_EQ(r->id, c.id) << c.value;
      EXPECT_EQ(r, trigger_records()[0]) << c.value;  // the shared record itself
    }
  }
}

// A label whose two words a form sets a spaced dash apart is the lexicon's
// label of the two joined by the dash; a dash with a blank on one side only,
// or two dashes, makes no such label.
TEST_F(FixtureLexicon, LabelRecordClosesASpacedDashBetweenTwoWords) {
  write({{"strong_labels",
          {label("address", "ADDRESS", {"Οδός-Αριθμός"}), label("email", "EMAIL", {"E-mail"})}}});
  struct Case {
    const char* value;
    const char* id;
  } cases[] = {
      {"Οδός-Αριθμός", "address"},   {"Οδός - αριθμός", "address"},
      {"Οδός \u2013 Αριθμός", "address"}, {"E  -  mail", "email"},
      {"Οδός -αριθμός", nullptr},    {"Οδός - - αριθμός", nullptr},
      {"Οδός - αριθμός - 5", nullptr}, {"Οδός αριθμός", nullptr},
  };
  for (const auto& c : cases) {
    const LabelRecordPtr r = label_record(std::string(c.value));
    if (c.id == nullptr) {
      EXPECT_EQ(r, nullptr) << c.value;
    } else {
      ASSERT_NE(r, nullptr) << c.value;
      EXPECT_EQ(r->id, c.id) << c.value;
    }
  }
}

TEST_F(FixtureLexicon, BuildErrorsReachTheLabelSearch) {
  json weak = label("afm", "AFM", {"ΑΦΜ"});
  weak["strength"] = "weak";
  write({{"strong_labels", {weak}}});
  EXPECT_EQ(message_of([] { strong_label_prefix(U"ΑΦΜ: 1"); }), "Unsupported strong-label policy");
  EXPECT_EQ(message_of([] { label_record(U"ΑΦΜ"); }), "Unsupported strong-label policy");
}

// ---------------------------------------------------------------- spans under negative labels

TEST_F(FixtureLexicon, BlockedSpanLooksAtItsLineAndTheLineAbove) {
  write({{"strong_labels", example_labels()},
         {"anti_triggers",
          {anti({"Τόπος Γέννησης"}, {"NAME"}), anti({"Κωδικός Φορέα"}, {"IDENTIFIER"}),
           anti({"Ο Δηλών"}, {"NAME"}, "exact_line")}}});
  struct Case {
    std::string text;
    std::string span;  // located by its first occurrence
    const char* kind;
    bool blocked;
  } cases[] = {
      {"Τόπος Γέννησης: Αθήνα", "Αθήνα", "NAME", true},
      {"Όνομα: Νίκος\nΤόπος Γέννησης: Αθήνα", "Νίκος", "NAME", false},
      {"Τόπος Γέννησης:\nΑθήνα", "Αθήνα", "NAME", true},
      {"Τόπος Γέννησης\nΑθήνα", "Αθήνα", "NAME", true},
      {"1. Τόπος Γέννησης\nΑθήνα", "Αθήνα", "NAME", false},  // the line above keeps its number
      {"Τόπος Γέννησης\r\nΑθήνα", "Αθήνα", "NAME", true},
      {"Τόπος Γέννησης\n\nΑθήνα", "Αθήνα", "NAME", false},
      {"Τόπος Γέννησης\nΑθήνα\nΠάτρα", "Πάτρα", "NAME", false},
      {"Τόπος Γέννησης\nΑΦΜ: 123", "123", "NAME", false},  // a strong label starts the line
      {"Τόπος Γέννησης\nΑθήνα", "Αθήνα", "ADDRESS", false},
      {"Ο Δηλών\nΓεώργιος", "Γεώργιος", "NAME", false},  // exact-line rows reach no further
      {"Ο Δηλών\nΓεώργιος", "Ο Δηλών", "NAME", true},
      // An identifier-only anti-trigger blocks its own line for AFM, the line
      // below only for IDENTIFIER itself.
      {"Κωδικός Φορέα 123", "123", "AFM", true},
      {"Κωδικός Φορέα\n123456789", "123456789", "AFM", false},
      {"Κωδικός Φορέα\n123456789", "123456789", "IDENTIFIER", true},
      // A span across a line feed covers every line it touches.
      {"Νίκος\nΤόπος Γέννησης", "Νίκος\nΤόπος", "NAME", false},
      {"Τόπος Γέννησης Νίκος\nΠάτρα", "Νίκος\nΠάτρα", "NAME", true},
  };
  for (const auto& c : cases) {
    const std::u32string text = u32(c.text);
    const std::size_t start = text.find(u32(c.span));
    ASSERT_NE(start, std::u32string::npos) << c.text;
    EXPECT_EQ(blocked_span(text, start, start + u32(c.span).size(), c.kind), c.blocked)
        << c.text << " / " << c.span << " / " << c.kind;
  }
  // A finding kind counts as its name.
  EXPECT_TRUE(blocked_span(U"Κωδικός Φορέα 123", 14, 17, FindingType::AFM));
  EXPECT_TRUE(blocked_line(U"Τόπος Γέννησης: Αθήνα", FindingType::NAME));
  EXPECT_FALSE(blocked_line(U"Τόπος Γέννησης: Αθήνα", FindingType::ADDRESS));
  EXPECT_TRUE(anti_label_only(U"Κωδικός Φορέα", "IDENTIFIER"));
  EXPECT_FALSE(anti_label_only(U"Κωδικός Φορέα", FindingType::AFM));
  // Offsets past the end are clamped, never read.
  EXPECT_TRUE(blocked_span(U"Τόπος Γέννησης\nΑθήνα", 100, 200, "NAME"));
  EXPECT_FALSE(blocked_span(U"", 0, 0, "NAME"));
}

// ---------------------------------------------------------------- blocked OCR rows

struct Word {
  std::string text;
  int left;
  int top;
  int height;
  std::tuple<int, int, int> line_key;
};

using Key = std::tuple<int, int, int>;

TEST_F(FixtureLexicon, BlockedOcrLinesReachOneAlignedRowBelowALabelOnlyRow) {
  write({{"strong_labels", example_labels()},
         {"anti_triggers",
          {anti({"Τόπος Γέννησης"}, {"NAME"}), anti({"Ο Δηλών"}, {"NAME"}, "exact_line")}}});
  // The label row: two words, tallest 20 px, lowest bottom 120.
  const std::vector<Word> label_row = {{"Τόπος", 100, 100, 20, {1, 1, 1}},
                                       {"Γέννησης", 180, 102, 18, {1, 1, 1}}};
  const auto page = [&label_row](std::vector<Word> more) {
    std::vector<Word> words = label_row;
    words.insert(words.end(), more.begin(), more.end());
    return words;
  };
  struct Case {
    const char* what;
    std::vector<Word> words;
    std::set<Key> blocked;
  } cases[] = {
      // The label row is blocked by its own text in every page below.
      {"aligned value row", page({{"Αθήνα", 104, 125, 20, {1, 1, 2}}}), {{1, 1, 1}, {1, 1, 2}}},
      {"gap equal to the height",
       page({{"Αθήνα", 100, 140, 20, {1, 1, 2}}}),
       {{1, 1, 1}, {1, 1, 2}}},
      {"gap one more", page({{"Αθήνα", 100, 141, 20, {1, 1, 2}}}), {{1, 1, 1}}},
      {"overlapping rows", page({{"Αθήνα", 100, 119, 20, {1, 1, 2}}}), {{1, 1, 1}}},
      {"gap zero", page({{"Αθήνα", 100, 120, 20, {1, 1, 2}}}), {{1, 1, 1}, {1, 1, 2}}},
      {"other paragraph", page({{"Αθήνα", 100, 125, 20, {1, 2, 1}}}), {{1, 1, 1}}},
      {"other block", page({{"Αθήνα", 100, 125, 20, {2, 1, 1}}}), {{1, 1, 1}}},
      {"left edge 20 px off", page({{"Αθήνα", 120, 125, 20, {1, 1, 2}}}), {{1, 1, 1}, {1, 1, 2}}},
      {"left edge 21 px off", page({{"Αθήνα", 79, 125, 20, {1, 1, 2}}}), {{1, 1, 1}}},
      {"strong label below",
       page({{"ΑΦΜ:", 100, 125, 20, {1, 1, 2}}, {"1", 150, 125, 20, {1, 1, 2}}}),
       {{1, 1, 1}}},
      {"only one row below",
       page({{"Αθήνα", 100, 125, 20, {1, 1, 2}}, {"Πάτρα", 100, 150, 20, {1, 1, 3}}}),
       {{1, 1, 1}, {1, 1, 2}}},
      {"exact-line label blocks itself only",
       {{"Ο", 100, 100, 20, {1, 1, 1}},
        {"Δηλών", 130, 100, 20, {1, 1, 1}},
        {"Γεώργιος", 100, 125, 20, {1, 1, 2}}},
       {{1, 1, 1}}},
      {"label with a value on its own row",
       {{"Τόπος", 100, 100, 20, {1, 1, 1}},
        {"Γέννησης:", 180, 100, 20, {1, 1, 1}},
        {"Αθήνα", 300, 100, 20, {1, 1, 1}},
        {"Πάτρα", 100, 125, 20, {1, 1, 2}}},
       {{1, 1, 1}}},
      {"no words", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(blocked_ocr_lines(c.words), c.blocked) << c.what;
  }
  // A label-only row blocks for its own kinds only.
  EXPECT_TRUE(blocked_ocr_lines(page({{"Αθήνα", 104, 125, 20, {1, 1, 2}}}), "AFM").empty());
}

TEST_F(FixtureLexicon, OcrRowsFollowTheFirstAppearanceOfTheirKey) {
  write({{"anti_triggers", {anti({"Τόπος Γέννησης"}, {"NAME"})}}});
  // The label row's second word arrives after the value row's word: it
  // still joins the label row, and the value row stays the next row.
  const std::vector<Word> words = {{"Τόπος", 100, 100, 20, {1, 1, 1}},
                                   {"Αθήνα", 100, 125, 20, {1, 1, 2}},
                                   {"Γέννησης", 180, 100, 20, {1, 1, 1}}};
  EXPECT_EQ(blocked_ocr_lines(words), (std::set<Key>{{1, 1, 1}, {1, 1, 2}}));
}

// ---------------------------------------------------------------- row adjacency

TEST(AdjacentFieldLine, EveryToleranceIsAMultipleOfTheRowHeight) {
  const LineBox current = {0, 100, 200, 120};
  struct Case {
    LineBox following;
    bool adjacent;
  } cases[] = {
      {{0, 120, 150, 140}, true},    {{0, 145, 150, 165}, true},    // gap 25 = 1.25 h
      {{0, 146, 150, 166}, false},   {{0, 119, 150, 139}, false},   // one unit of overlap
      {{0, 120, 150, 156}, true},                                   // height 36 = 1.8 h
      {{0, 120, 150, 157}, false},   {{-20, 120, 150, 140}, true},  // left - h
      {{-21, 120, 150, 140}, false}, {{220, 120, 300, 140}, true},  // right + h
      {{221, 120, 300, 140}, false}, {{-50, 120, 205, 140}, true},  // right edges within h
      {{-50, 120, 150, 140}, false}, {{-80, 120, -1, 140}, false},  // ends left of the current row
      {{-20, 120, 0, 140}, false},                                  // ends at its left edge
      {{0, 120, 150, 120}, false},                                  // no height of its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(adjacent_field_line(current, c.following), c.adjacent)
        << c.following[0] << "," << c.following[1] << "," << c.following[2] << ","
        << c.following[3];
  }
  EXPECT_FALSE(adjacent_field_line({0, 100, 200, 100}, {0, 100, 150, 120}));
  EXPECT_FALSE(adjacent_field_line({0, 120, 150, 140}, current));  // not symmetric
  // Points of a text layer scale the same way as pixels.
  EXPECT_TRUE(adjacent_field_line({72.0, 700.5, 300.0, 710.5}, {72.0, 713.0, 200.0, 723.0}));
  EXPECT_TRUE(adjacent_field_line({72.0, 700.5, 300.0, 710.5}, {72.0, 723.0, 200.0, 733.0}));
  EXPECT_FALSE(adjacent_field_line({72.0, 700.5, 300.0, 710.5}, {72.0, 723.5, 200.0, 733.5}));
}

TEST(AdjacentFieldLine, ARowsOrdinaryHeightDecidesTheTallRowRule) {
  // A caption of 20 over a value row boxed 38 tall by one word; its
  // ordinary words stand 20 tall.
  const LineBox caption = {270, 686, 540, 706};
  const LineBox value = {270, 712, 2110, 750};
  struct Case {
    LineBox following;
    double height;
    bool adjacent;
  } cases[] = {
      {value, 20, true},    {value, 36, true},  // up to 1.8 h
      {value, 37, false},   {value, 38, false},  // no ordinary word shorter
      {value, 60, false},                        // never taller than its box says
      {{270, 733, 540, 753}, 20, false},         // the gap still counts: 27 > 1.25 h
      {{2200, 712, 2400, 732}, 20, false},       // nor does it start beside the caption
  };
  for (const auto& c : cases) {
    EXPECT_EQ(adjacent_field_line(caption, c.following, c.height), c.adjacent)
        << c.following[1] << "," << c.following[3] << " height " << c.height;
  }
  EXPECT_FALSE(adjacent_field_line(caption, value));

  const ContextLine over{U"a", caption, {1}};
  EXPECT_FALSE(adjacent_context_line(over, ContextLine{U"b", value, {1}}));
  EXPECT_TRUE(adjacent_context_line(over, ContextLine{U"b", value, {1}, 21.0}));
  EXPECT_FALSE(adjacent_context_line(over, ContextLine{U"b", value, {1}, 37.0}));
}

TEST(AdjacentContextLine, BlocksAndBoxesDecideFirst) {
  const ContextLine a{U"a", LineBox{0, 100, 200, 120}, {1}};
  const ContextLine below{U"b", LineBox{0, 120, 150, 140}, {1}};
  EXPECT_TRUE(adjacent_context_line(a, below));
  EXPECT_FALSE(adjacent_context_line(a, ContextLine{U"b", LineBox{0, 120, 150, 140}, {2}}));
  EXPECT_TRUE(adjacent_context_line(ContextLine{U"a", std::nullopt, {}},
                                    ContextLine{U"b", std::nullopt, {}}));
  EXPECT_FALSE(adjacent_context_line(ContextLine{U"a", std::nullopt, {1}},
                                     ContextLine{U"b", std::nullopt, {2}}));
  EXPECT_FALSE(adjacent_context_line(a, ContextLine{U"b", std::nullopt, {1}}));
  EXPECT_FALSE(adjacent_context_line(ContextLine{U"b", std::nullopt, {1}}, a));
}

// ---------------------------------------------------------------- bounded field windows

ContextLine row(const char* text, double top) {
  return ContextLine{u32(text), LineBox{0, top, 200, top + 20}, {}};
}

TEST_F(FixtureLexicon, FieldWindowsEndAtLabelsAntiLabelsAndGaps) {
  json labels = example_labels();
  json site = label("web", nullptr, {"Ιστοσελίδα"});
  site["supporting_url"] = true;
  labels.push_back(site);
  write({{"strong_labels", labels}, {"anti_triggers", {anti({"Σελίδα"}, {"IDENTIFIER"})}}});
  struct Case {
    const char* what;
    std::vector<ContextLine> lines;
    std::size_t start;
    std::size_t length;
  } cases[] = {
      {"last line", {row("ΑΦΜ:", 100)}, 0, 1},
      {"inline value", {row("ΑΦΜ: 1234", 100), row("5678", 120), row("9", 140)}, 0, 2},
      {"continuation label alone",
       {row("ΑΦΜ", 100), row("1234", 120), row("5678", 140), row("9", 160)},
       0,
       3},
      {"label right below", {row("ΑΦΜ", 100), row("ΑΜΚΑ: 1", 120), row("2", 140)}, 0, 1},
      {"label two rows below", {row("ΑΦΜ", 100), row("1234", 120), row("ΑΜΚΑ: 1", 140)}, 0, 2},
      {"no continuation for a name label",
       {row("Ονοματεπώνυμο", 100), row("Γεώργιος", 120), row("Παπαδόπουλος", 140)},
       0,
       2},
      {"supporting url",
       {row("Ιστοσελίδα: κάτι", 100), row("https://a.gr", 120), row("x", 140)},
       0,
       3},
      {"identifier anti-label", {row("ΑΦΜ", 100), row("Σελίδα 2", 120)}, 0, 1},
      {"gap too wide", {row("ΑΦΜ", 100), row("1234", 150)}, 0, 1},
      {"chained adjacency",
       {row("ΑΦΜ", 100), ContextLine{U"1234", LineBox{0, 120, 200, 130}, {}},
        ContextLine{U"5678", LineBox{0, 145, 200, 155}, {}}},
       0,
       2},  // 25 below a 20-high label row, but 15 below a 10-high row
      {"no label", {row("κάτι", 100), row("άλλο", 120), row("τρίτο", 140)}, 0, 2},
      {"from the middle", {row("x", 0), row("ΑΦΜ", 100), row("1234", 120), row("5678", 140)}, 1, 3},
  };
  for (const auto& c : cases) {
    const std::span<const ContextLine> window = bounded_field_lines(c.lines, c.start);
    EXPECT_EQ(window.size(), c.length) << c.what;
    ASSERT_FALSE(window.empty()) << c.what;
    EXPECT_EQ(&window.front(), &c.lines[c.start]) << c.what;  // the caller's own records
  }
  const std::vector<ContextLine> one = {row("ΑΦΜ", 100)};
  EXPECT_THROW(bounded_field_lines(one, 1), std::out_of_range);
}

// ---------------------------------------------------------------- structured candidates

struct Field {
  const char* id;
  const char* text;
  std::size_t start;
  std::size_t end;
};

void expect_fields(const std::u32string& text, const std::vector<Field>& expected,
                   bool first_line_only = false) {
  const std::vector<StructuredCandidate> got = structured_candidates(text, first_line_only);
  ASSERT_EQ(got.size(), expected.size()) << text::to_utf8(text);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].record->id, expected[i].id) << text::to_utf8(text);
    EXPECT_EQ(got[i].field.text, u32(expected[i].text)) << text::to_utf8(text);
    EXPECT_EQ(got[i].field.start, expected[i].start) << text::to_utf8(text);
    EXPECT_EQ(got[i].field.end, expected[i].end) << text::to_utf8(text);
    EXPECT_EQ(got[i].field.type, got[i].record->type);
    // The field's text is always the input over its offsets.
    EXPECT_EQ(text.substr(got[i].field.start, got[i].field.end - got[i].field.start),
              got[i].field.text);
  }
}

TEST_F(FixtureLexicon, StructuredCandidatesInlineNextLineAndContinuation) {
  json labels = example_labels();
  json below_only = label("iban", "IBAN", {"IBAN"});
  below_only["association"] = {"next_line"};
  json site = label("web", "EMAIL", {"Ιστοσελίδα"});
  site["supporting_url"] = true;
  labels.push_back(below_only);
  labels.push_back(site);
  write({{"strong_labels", labels},
         {"anti_triggers", {anti({"Τόπος Γέννησης"}, {"NAME"}), anti({"ΑΦΜ Φορέα"}, {"AFM"})}}});
  const std::string hundred(100, '1');
  expect_fields(U"ΑΦΜ: 123456789", {{"afm", "123456789", 5, 14}});
  // Offsets count code points: one character outside the BMP is one.
  expect_fields(U"\U0001D400\nΑΦΜ: 123", {{"afm", "123", 7, 10}});
  expect_fields(U"Σημείωση: κάτι", {{"note", "κάτι", 10, 14}});
  // Inline value, then its continuation: same start, up to the next row's text.
  expect_fields(U"ΑΦΜ: 1234\n56789  \nx", {{"afm", "1234", 5, 9}, {"afm", "1234\n56789", 5, 15}});
  // A label alone, its value on the next line (offsets count the CR LF), and
  // the continuation from the line after that.
  expect_fields(U"ΑΦΜ\r\n   12345\r\n6789",
                {{"afm", "12345", 8, 13}, {"afm", "12345\r\n6789", 8, 19}});
  // Without "inline" only a next-line value counts.
  expect_fields(U"IBAN: GR16 0110", {});
  expect_fields(U"IBAN\nGR16 0110 1250", {{"iban", "GR16 0110 1250", 5, 19}});
  expect_fields(U"ΑΦΜ", {});
  expect_fields(U"ΑΦΜ\n", {});
  // The next line is a label of its own, or anti-labelled for names.
  expect_fields(U"ΑΦΜ\nΑΜΚΑ: 12345678901", {{"amka", "12345678901", 10, 21}});
  expect_fields(U"ΑΦΜ\nΤόπος Γέννησης Αθήνα", {});
  // A URL beside a supporting-URL label is no value.
  expect_fields(U"Ιστοσελίδα:  https://a.gr/x  \nκάτι", {{"web", "κάτι", 30, 34}});
  expect_fields(U"Ιστοσελίδα: https://a.gr/x και", {{"web", "https://a.gr/x και", 12, 30}});
  expect_fields(U"ΑΦΜ: https://a.gr/x", {{"afm", "https://a.gr/x", 5, 19}});
  // 100 characters pass, 101 do not; a joined value is bounded the same way.
  expect_fields(u32("ΑΦΜ: " + hundred), {{"afm", hundred.c_str(), 5, 105}});
  expect_fields(u32("ΑΦΜ: 1" + hundred), {});
  expect_fields(u32("ΑΦΜ: " + hundred.substr(0, 90) + "\n" + hundred.substr(0, 9)),
                {{"afm", hundred.substr(0, 90).c_str(), 5, 95},
                 {"afm", (hundred.substr(0, 90) + "\n" + hundred.substr(0, 9)).c_str(), 5, 105}});
  expect_fields(u32("ΑΦΜ: " + hundred.substr(0, 90) + "\n" + hundred.substr(0, 10)),
                {{"afm", hundred.substr(0, 90).c_str(), 5, 95}});
  // An anti-label on the label's own line, for the record's kind.
  expect_fields(U"ΑΦΜ Φορέα: 090000045", {});
  expect_fields(U"ΑΦΜ Φορέα: 090000045", {}, true);
  // A form feed ends a row: a single value never holds it, a continuation does.
  expect_fields(U"ΑΦΜ: 1234\f5678", {{"afm", "1234", 5, 9}, {"afm", "1234\f5678", 5, 14}});
  // No continuation below a name, nor into a labelled or blank row.
  expect_fields(U"Ονοματεπώνυμο: Γεώργιος\nΠαπαδόπουλος", {{"full_name", "Γεώργιος", 15, 23}});
  expect_fields(U"ΑΦΜ: 1234\nΑΜΚΑ: 1", {{"afm", "1234", 5, 9}, {"amka", "1", 16, 17}});
  expect_fields(U"ΑΦΜ: 1234\n  \n5678", {{"afm", "1234", 5, 9}});
  expect_fields(U"", {});
}

TEST_F(FixtureLexicon, StructuredCandidatesFirstLineOnlyAndEarlyStop) {
  write({{"strong_labels", example_labels()}});
  // The value below line 0 still counts; the label on line 2 is never examined.
  expect_fields(U"ΑΦΜ\n123456789\nΑΜΚΑ: 1", {{"afm", "123456789", 4, 13}}, true);
  expect_fields(U"ΑΦΜ\n123456789\nΑΜΚΑ: 1", {{"afm", "123456789", 4, 13}, {"amka", "1", 20, 21}});
  expect_fields(U"κάτι\nΑΦΜ: 1", {}, true);
  int seen = 0;
  structured_candidates(U"ΑΦΜ: 1\nΑΜΚΑ: 2\nΑΦΜ: 3", false, [&seen](const StructuredCandidate&) {
    ++seen;
    return false;
  });
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

using namespace fixtures;

// ---------------------------------------------------------------- the packaged lexicon

class PackagedLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_context_lexicon_for_tests();
  }
};

TEST_F(PackagedLabels, TheLabelExamplesHoldOnTheShippedLexicon) {
  expect_prefixes({
      {"ΑΦΜ: 123456789", "afm", 4},
      {"3. Α.Φ.Μ. - 123456789", "afm", 12},
      {"ΑΦΜ 123456789", "afm", 4},
      {"ΑΦΜ-ΔΟΥ: 1", "afm", 4},
      {"ΑΦΜ / Tax ID: 123", "afm", 13},
      {"ΑΦΜ (Tax ID) 123", "afm", 13},
      {"Α.Φ.Μ. / VAT No: 123", "afm", 16},
      {"Σημείωση: κάτι", "note", 9},
      {"Σημείωση κάτι", nullptr, 0},
      {"Ονοματεπώνυμο Γεώργιος Παπαδόπουλος", "full_name", 14},
      {"Ονοματεπώνυμο Πατρός: Ιωάννης", "father_name", 21},
      {"Αρ. Δελτίου Ταυτότητας: ΑΒ 123456", "identity_card", 23},
      {"ΑΜΚΑ (Social Security Number): 01018012345", "amka", 30},
      {"Δ.Ο.Υ.: Α' Αθηνών", "tax_office", 7},
      {"IBAN GR16 0110 1250 0000 0001 2300 695", "iban", 5},
      {"Τόπος Γέννησης Αθήνα", nullptr, 0},
  });
}

// A heading OCR read a letter off, or in Latin look-alikes (a small
// upsilon read "v" as a small nu is), is still that heading; a name and a
// known given name a letter from a label are none.
TEST_F(PackagedLabels, AHeadingReadALetterOffOrInLookAlikesIsNearALabel) {
  const struct {
    const char* word;
    bool near;
  } cases[] = {
      {"Ονορα", true},          {"Ovopa", true},
      {"Πατρώνυμο", true},      {"Tlatpwvvpo", true},
      {"Tlatpwvupo", true},     {"Ονοματεπώνvμο", true},
      {"Πέτρος", false},        {"Σταματόπουλος", false},
      {"Vasilis", false},       {"Novak", false},
  };
  for (const auto& c : cases) EXPECT_EQ(near_label(u32(c.word)), c.near) << c.word;
}

// A heading or caption read in Latin look-alikes, its letters of the same
// shape included, reads as the word naming no person it looks like; a name
// in Latin letters, a surname in look-alikes and a Greek word are none.
TEST_F(PackagedLabels, ACaptionReadInLookAlikesIsANonNameWord) {
  const struct {
    const char* word;
    bool near;
  } cases[] = {
      {"Tuna", true},           {"Enwvupia", true},
      {"Enovupia", true},       {"Emwvupia", false},
      {"Maria", false},         {"Vasilis", false},
      {"AAMIIPOTIOYAOY", false}, {"Papadopoulos", false},
      {"Επωνυμία", false},
  };
  for (const auto& c : cases) EXPECT_EQ(near_non_name_word(u32(c.word)), c.near) << c.word;
}

TEST_F(PackagedLabels, AGreekFormYieldsItsFields) {
  const std::u32string form =
      u32("ΕΠΩΝΥΜΟ: ΠΑΠΑΔΟΠΟΥΛΟΣ\n"
          "ΟΝΟΜΑ: ΓΕΩΡΓΙΟΣ\n"
          "ΠΑΤΡΩΝΥΜΟ: ΙΩΑΝΝΗΣ\n"
          "Α.Φ.Μ.: 123456789\n"
          "Δ.Ο.Υ.: Α' ΑΘΗΝΩΝ\n"
          "Α.Μ.Κ.Α.\n"
          "01018012345\n"
          "IBAN: GR16 0110 1250 0000 0001 2300 695\n"
          "Σελίδα 1 από 2\n");
  const std::vector<StructuredCandidate> got = structured_candidates(form);
  const std::pair<const char*, const char*> expected[] = {
      {"surname", "ΠΑΠΑΔΟΠΟΥΛΟΣ"},
      {"given_name", "ΓΕΩΡΓΙΟΣ"},
      {"father_name", "ΙΩΑΝΝΗΣ"},
      {"afm", "123456789"},
      {"tax_office", "Α' ΑΘΗΝΩΝ"},
      {"amka", "01018012345"},
      {"iban", "GR16 0110 1250 0000 0001 2300 695"},
  };
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].record->id, expected[i].first);
    EXPECT_EQ(got[i].field.text, u32(expected[i].second));
    EXPECT_EQ(got[i].field.start, form.find(u32(expected[i].second)));
  }
}

// A form's box labels a surname or a given name by whose it is (the
// taxpayer's, the declarant's, the employee's), the value on the line under
// the small label: each is that name field.
TEST_F(PackagedLabels, ANameLabelOfThePersonsRoleOverItsValue) {
  const std::pair<const char*, const char*> cases[] = {
      {"Επώνυμο υπόχρεου\nΔΡΑΚΟΠΟΥΛΟΣ", "surname"},
      {"Επώνυμο δικαιούχου\nΚΑΛΟΓΕΡΟΠΟΥΛΟΥ", "surname"},
      {"ΕΠΩΝΥΜΟ ΔΗΛΟΥΝΤΟΣ\nΜΑΥΡΙΔΗΣ", "surname"},
      {"Επώνυμο μισθωτού\nΣΑΡΛΗ", "surname"},
      {"Όνομα υπόχρεου\nΧΡΥΣΟΒΑΛΑΝΤΗΣ", "given_name"},
      {"Όνομα δηλούντος\nΕΙΡΗΝΗ", "given_name"},
  };
  for (const auto& [form, id] : cases) {
    const std::u32string text = u32(form);
    const std::vector<StructuredCandidate> got = structured_candidates(text);
    ASSERT_EQ(got.size(), 1u) << form;
    EXPECT_EQ(got[0].record->id, id) << form;
    EXPECT_EQ(got[0].field.text, text.substr(text.find(U'\n') + 1)) << form;
  }
}

}  // namespace
}  // namespace quorvel
