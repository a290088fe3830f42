/*
 * Builds short label texts, token boxes and values by hand and checks how identifier labels are
 * found, how a label reaches its value on the page, and which kind or status the value then gets.
 * The cases follow that order: lexicon rows and patterns, label hits with their offsets, adjacency
 * and cells, then the verdict on a value. Lexicon rows are fetched by id from the shared records,
 * so a changed id or alias there shows up here. Offsets count characters of the UTF-32 text, not
 * UTF-8 bytes, and an end is exclusive. Geometry limits scale with box height, so most boxes are
 * 10 high to keep the sums readable.
 */
#include "detectors/identifier_association.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/financial_review.h"
#include "base/text.h"
#include "detectors/context_fields.h"
#include "lexicons/context_lexicon.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using text::u32;

// Returns a reference to the record that the lexicon's pointer holds, not a copy. An unknown id
// throws, so a test that names a missing row fails with that id in its message.
const LabelRecord& row(std::string_view id) {
  for (const LabelRecordPtr& r : trigger_records()) {
    if (r->id == id) return *r;
  }
  throw std::runtime_error("no row " + std::string(id));
}

// Coordinates go left, top, right, bottom. The block stays at its default, so two tokens from here
// count as one block unless a test sets it.
FieldToken tok(std::string_view text, double l, double t, double r, double b,
               std::int64_t row = 0) {
  return FieldToken(u32(text), TokenBox{l, t, r, b}, row);
}

// Flattens each hit to "id@start-end" and keeps the order of the search, so an expected list
// checks row, span and order at once. "Α.Φ.Μ.: 1" gives "afm@0-6": three letters and three dots,
// with the colon left out.
std::vector<std::string> hit_ids(std::string_view text, bool fuzzy = false) {
  std::vector<std::string> out;
  for (const LabelHit& h : identifier_labels(u32(text), fuzzy)) {
    out.push_back(h.row->id + "@" + std::to_string(h.start) + "-" + std::to_string(h.end));
  }
  return out;
}

// ------------------------------------------------------------ records and data

TEST(IdentifierRecords, EnabledTableAndPatterns) {
  EXPECT_EQ(ENABLED.size(), 17u);
  int registry = 0, labeled = 0;
  for (const EnabledLabel& e : ENABLED) {
    // The comparison is evaluated before the addition, so each row adds 1 when its option matches
    // and 0 otherwise. Three registry and six labelled rows leave eight of the 17 under other
    // switches.
    registry += e.option == "registry_number";
    labeled += e.option == "labeled_identifier";
  }
  EXPECT_EQ(registry, 3);
  EXPECT_EQ(labeled, 6);
  // The lookup goes from a row id to the name of the switch that enables it, so "passport_en"
  // shares the switch "passport". A row outside the table gives an empty optional, even if the
  // lexicon knows it.
  EXPECT_EQ(enabled_option("passport_en"), std::optional<std::string_view>("passport"));
  EXPECT_FALSE(enabled_option("tax_office"));
  // Blanks, tabs, line breaks, the ASCII hyphen, the dashes U+2010 to U+2014 and the minus U+2212
  // are dropped. The slash and the full stop stay.
  EXPECT_EQ(IDENTITY_SEPARATORS().sub(
                u32("ΑΒ 12\t3\n4-5\u20106\u20117\u20128\u20139\u20140\u2212x/y.z"), U""),
            u32("ΑΒ1234567890x/y.z"));
  EXPECT_TRUE(ACCOUNT_NUMBER_INTRO().search(u32("account NO. 1")));
  EXPECT_TRUE(ACCOUNT_NUMBER_INTRO().search(u32("ΑΡΙΘΜΟΥ")));
  // Both words begin with "no", so this pins the word boundary: a prefix alone must not count as a
  // number word.
  EXPECT_FALSE(ACCOUNT_NUMBER_INTRO().search(u32("nos notice")));
  EXPECT_TRUE(ACCOUNT_CONFLICT().search(u32("the DATE")));
  EXPECT_FALSE(ACCOUNT_CONFLICT().search(u32("dated")));
  // Status and anchor box may be left out and are then empty, as is the list of value boxes.
  const IdentifierAssociation a(FindingType::AFM, U"1", {0}, "c");
  EXPECT_FALSE(a.validation_status || a.anchor_box);
  EXPECT_TRUE(a.value_boxes.empty());
  // Two separately built but equal associations must hash alike, or a hashed set would keep both
  // as different entries.
  EXPECT_EQ(
      std::hash<IdentifierAssociation>{}(a),
      std::hash<IdentifierAssociation>{}(IdentifierAssociation(FindingType::AFM, U"1", {0}, "c")));
}

// The rows stand in the order of the enabled table and are compared by index, so reordering that
// table fails here as well as adding or removing a row.
TEST(IdentifierRecords, TheLexiconRowsResolveAsTheValidationTableExpects) {
  struct Row {
    const char* id;
    const char* type;
  };
  const Row rows[] = {{"afm", "AFM"},
                      {"identity_card", "ADT"},
                      {"business_registry", "REGISTRY_NUMBER"},
                      {"transaction_reference", "LABELED_IDENTIFIER"},
                      {"amka", "AMKA"},
                      {"case_identifier", "GAK_EAK"},
                      {"iban", "IBAN"},
                      {"phone", "PHONE"},
                      {"passport", "PASSPORT"},
                      {"passport_en", "PASSPORT"},
                      {"registry", "REGISTRY_NUMBER"},
                      {"registration_en", "REGISTRY_NUMBER"},
                      {"account_number", "LABELED_IDENTIFIER"},
                      {"account_number_en", "LABELED_IDENTIFIER"},
                      {"reference_code", "LABELED_IDENTIFIER"},
                      {"file_reference", "LABELED_IDENTIFIER"},
                      {"file_reference_en", "LABELED_IDENTIFIER"}};
  // The loop below uses one index for both tables, so a difference in size has to stop the test
  // before it can read past the end of the shorter one.
  ASSERT_EQ(std::size(rows), ENABLED.size());
  for (std::size_t i = 0; i < ENABLED.size(); ++i) {
    EXPECT_EQ(ENABLED[i].id, rows[i].id);
    const LabelRecord& r = row(rows[i].id);
    EXPECT_EQ(r.type, rows[i].type) << r.id;
    // These rows name their validator by their own id, so renaming one without the other fails
    // here.
    EXPECT_EQ(r.validator, r.id);
  }
  // The fuzzy acronym search reads the first alias of these two rows.
  EXPECT_EQ(row("afm").aliases.front(), "ΑΦΜ");
  EXPECT_EQ(row("identity_card").aliases.front(), "ΑΔΤ");
  // The case grammar reads the case-number aliases as labels, so a value
  // validates under the row. Abbreviations of a lower-case word with a dot
  // ("Αρ. Κατάθεσης") are not labels of the typed case grammar; the row still
  // validates through its other aliases.
  static const Regex dotted_word(R"re(\p{Ll}\.)re");
  for (const std::string& alias : row("case_identifier").aliases) {
    // The pattern wants a lower-case letter directly before a full stop, as in "Αρ."; an acronym
    // of dotted capitals has none and is still checked.
    if (dotted_word.search(u32(alias))) continue;
    // The same well-formed number follows each alias, so a failure points at the alias and not at
    // the value.
    const std::vector<Match> m = context_fields::case_matches(u32(alias + ": 1234/2020"));
    ASSERT_FALSE(m.empty()) << "alias " << alias;
    // The assertion above has to come first, because back() on an empty vector is undefined.
    EXPECT_EQ(m.back().group("value"), U"1234/2020") << alias;
  }
  EXPECT_TRUE(valid(row("case_identifier"), U"1234/2020"));
}

TEST(IdentifierRecords, ThePatternTableIsBuiltOnceForEightThreads) {
  // Both vectors get their full size before a thread starts and each thread writes only its own
  // slot, so no lock is needed and no element moves.
  std::vector<const std::vector<LabelPattern>*> seen(8, nullptr);
  std::vector<std::size_t> hits(8, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      seen[t] = &label_patterns();
      hits[t] = identifier_labels(U"ΑΦΜ: 1 ΑΜΚΑ: 2 IBAN: 3").size();
    });
  }
  // All threads are joined before the results are read. Destroying a thread that is still joinable
  // would also end the program.
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 8; ++t) {
    // Equal addresses show that the threads share one table; equal contents alone would also hold
    // if each thread had built its own.
    EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(hits[t], 3u);
  }
  EXPECT_EQ(label_patterns().size(), 17u);
}

TEST(FinancialReviewTables, LengthsAndAccountLabel) {
  // The length counts the compact IBAN, country code and check digits included. A country outside
  // the table gives an empty result rather than zero.
  EXPECT_EQ(financial_review::LENGTHS(U"GR"), 27);
  EXPECT_EQ(financial_review::LENGTHS(U"BE"), 16);
  EXPECT_FALSE(financial_review::LENGTHS(U"US"));
  const Regex& label = financial_review::LABEL();
  struct Case {
    const char* text;
    const char* match;  // "" for none
  };
  // The match takes in the separator and the blanks after the label, so its end is where a value
  // may begin. "ΙΒΑΝ 2: " covers the qualifier, the colon and the space, and the last case runs
  // over a line break and its indentation. "accountant" stays out because the word goes on after
  // "account".
  const Case cases[] = {{"αριθμοσ λογαριασμου: 12", "αριθμοσ λογαριασμου: "},
                        {"Bank account no. 12", "Bank account no. "},
                        {"ΙΒΑΝ 2: x", "ΙΒΑΝ 2: "},
                        {"accountant", ""},
                        {"λογαριασμων\n  x", "λογαριασμων\n  "}};
  for (const Case& c : cases) {
    const std::optional<Match> m = label.search(u32(c.text));
    EXPECT_EQ(m ? text::to_utf8(m->group()) : "", c.match) << c.text;
  }
}

// ------------------------------------------------------------ label search

TEST(IdentifierLabels, AliasesMatchFoldedWithAcronymsAndBoundaries) {
  struct Case {
    const char* text;
    std::vector<std::string> hits;
  };
  // Spans refer to the text as written, while the comparison ignores case and accents. The
  // no-break space counts as a blank inside a label: 8 letters, the space and 12 letters give
  // 0-21. In "ΑΔΤ/Διαβατήριο" the identity card row covers the whole text, and the passport row
  // also reports its own word from 4.
  const Case cases[] = {
      {"", {}},
      {"χωρίς ετικέτα", {}},
      {"Α.Φ.Μ.: 1", {"afm@0-6"}},
      {"Α Φ Μ 1", {"afm@0-5"}},
      {"α.φ.μ 1", {"afm@0-5"}},
      {"ΑΦΜ1", {}},                               // glued to the value
      {"τηλΑ.Φ.Μ. 1", {"phone@0-3", "afm@3-9"}},  // glued after a lower-case word
      {"ΑΡΙΘΜΟΣ ΤΗΛΕΦΩΝΟΥ: 1", {"phone@0-17"}},   // accents and case
      {"Αριθμός\nΤηλεφώνου", {}},                 // no line break inside a label
      {"Τηλέφωνο\u00a0Επικοινωνίας", {"phone@0-21"}},
      {"Tax Office", {}},  // no identifier row
      {"Αρ. ΓΕΜΗ 1", {"business_registry@0-8"}},
      {"ΑΔΤ/Διαβατήριο", {"identity_card@0-14", "passport@4-14"}},
  };
  for (const Case& c : cases) EXPECT_EQ(hit_ids(c.text), c.hits) << c.text;
  // A Latin look-alike inside a Greek word, and a full-width form.
  EXPECT_EQ(hit_ids("Tηλέφωνo: 2"), (std::vector<std::string>{"phone@0-8"}));
  EXPECT_EQ(hit_ids("ＡＦＭ 1"), (std::vector<std::string>{"afm@0-3"}));
}

// Hits are merged within a row only. Two rows may claim the same words, and the choice between
// them is left to the caller; at an equal start the 36-character hit comes before the 15-character
// one.
TEST(IdentifierLabels, LabelsOfDifferentRowsOverlapAndOneRowKeepsItsLongestHit) {
  // "Αριθμός Μητρώου" (registry) opens "Αριθμός Μητρώου Κοινωνικής
  // Ασφάλισης" (amka): both are returned, the longer first.
  EXPECT_EQ(hit_ids("Αριθμός Μητρώου Κοινωνικής Ασφάλισης: 1"),
            (std::vector<std::string>{"amka@0-36", "registry@0-15"}));
  // "ΑΦΜ Εργοδότη" covers its own "ΑΦΜ".
  EXPECT_EQ(hit_ids("ΑΦΜ Εργοδότη 1"), (std::vector<std::string>{"afm@0-12"}));
  // A ligature that folds to two letters ends after the whole character.
  const std::vector<LabelHit> lig = identifier_labels(U"\uFB01le No 12");
  ASSERT_EQ(lig.size(), 1u);
  EXPECT_EQ(lig[0].row->id, "file_reference_en");
  EXPECT_EQ(lig[0].start, 0u);
  // The label has six written characters (the ligature, "l", "e", a space, "N", "o") but seven
  // after folding. An end of 7 would mean that folded offsets had leaked out and would cut into
  // the blank before the value.
  EXPECT_EQ(lig[0].end, 6u);
}

// The tolerance covers particular misreadings, not any changed letter: "ΑΑΤ" passes for "ΑΔΤ"
// while "ΑΒΤ" does not. It applies only when the caller asks for it; the same texts give nothing
// in exact mode.
TEST(IdentifierLabels, FuzzyModeToleratesOneMisreadAcronymLetter) {
  EXPECT_TRUE(hit_ids("ΑΦΝ 123").empty());
  EXPECT_EQ(hit_ids("ΑΦΝ 123", true), (std::vector<std::string>{"afm@0-3"}));
  EXPECT_EQ(hit_ids("ΑΑΤ 123", true), (std::vector<std::string>{"identity_card@0-3"}));
  EXPECT_TRUE(hit_ids("ΑΒΤ 123", true).empty());  // the middle letter read as another letter
  EXPECT_TRUE(hit_ids("ΒΔΤ 123", true).empty());  // the first letter misread
  EXPECT_TRUE(hit_ids("ΑΔΚ 123", true).empty());  // the third letter misread
  // An exact acronym found by both the pattern and the span search comes once.
  EXPECT_EQ(hit_ids("ΑΦΜ 123", true), (std::vector<std::string>{"afm@0-3"}));
  // A misread acronym that opens a longer label of its row ("ΑΦΜ
  // δικαιούχου" read "ADM δικαιούχου") is that whole label, as the exact
  // one is; words the row knows no label of stay out.
  EXPECT_EQ(hit_ids("ΑΦΜ δικαιούχου 1", true), (std::vector<std::string>{"afm@0-14"}));
  // The span covers the misread acronym, the blank and the ten letters of the next word: 3 + 1 +
  // 10 = 14. Stopping at 3 would leave a label word in front of the value.
  EXPECT_EQ(hit_ids("ADM δικαιούχου 1", true), (std::vector<std::string>{"afm@0-14"}));
  EXPECT_EQ(hit_ids("Α.D.Μ. Εργοδότη 1", true), (std::vector<std::string>{"afm@0-15"}));
  EXPECT_EQ(hit_ids("ADM του 1", true), (std::vector<std::string>{"afm@0-3"}));
  EXPECT_TRUE(hit_ids("ADM δικαιούχου 1").empty());
}

TEST(IdentifierLabels, LabelStreamMapsEveryFoldedCharacterBack) {
  // The ligature folds to two characters that both map to source index 1. A blank is inserted
  // where a capital follows a lower-case letter, and it takes the capital's index 3. That blank is
  // what parts a glued "τηλΑ.Φ.Μ." into two labels.
  const LabelStream ls = label_stream(U"Ά\uFB01bΑ.");
  EXPECT_EQ(ls.stream, U"αfιβ α.");
  // There is one entry for each character of the stream, seven here, and the indices never
  // decrease.
  EXPECT_EQ(ls.positions, (std::vector<std::size_t>{0, 1, 1, 2, 3, 3, 4}));
}

// ------------------------------------------------------------ adjacency and cells

TEST(TokenAdjacency, SameRowGapsAndOverlapsInHeights) {
  struct Case {
    double h1, h2, gap;
    bool label, value;
  };
  // The gap limits scale with the smaller height: 4 times for a label, 1.5 times for a value, and
  // an overlap of up to half of it. With heights 10 and 30 a gap of 35 is within 40 for a label
  // but beyond 15 for a value; with 8 and 30 the label limit falls to 32. A height of zero gives
  // no adjacency.
  const Case cases[] = {
      {10, 10, 40, true, false}, {10, 10, 15, true, true},     {10, 10, 40.5, false, false},
      {10, 10, -5, true, true},  {10, 10, -5.1, false, false}, {10, 30, 35, true, false},
      {8, 30, 35, false, false}, {0, 10, 1, false, false},
  };
  for (const Case& c : cases) {
    // The first box ends at 50 and the second begins at 50 plus the gap, so a negative gap is an
    // overlap.
    const FieldToken a = tok("a", 0, 100, 50, 100 + c.h1);
    const FieldToken b = tok("b", 50 + c.gap, 100, 90 + c.gap, 100 + c.h2);
    EXPECT_EQ(adjacent(a, b), c.label) << c.h1 << "/" << c.h2 << " gap " << c.gap;
    EXPECT_EQ(adjacent(a, b, true), c.value) << c.h1 << "/" << c.h2 << " gap " << c.gap;
  }
  // Another block, no box, the next line, and the order of the pair.
  FieldToken other = tok("b", 55, 100, 90, 110);
  // Only the block differs: the gap of 5 would pass even the narrower value limit.
  other.block = {1};
  EXPECT_FALSE(adjacent(tok("a", 0, 100, 50, 110), other));
  EXPECT_FALSE(adjacent(tok("a", 0, 100, 50, 110), FieldToken(U"b", std::nullopt, 0)));
  // The second token starts 2 below the first one's bottom and back at the left edge, so the
  // sideways gap must not be applied to a following line.
  EXPECT_TRUE(adjacent(tok("a", 0, 100, 50, 110, 0), tok("b", 0, 112, 40, 122, 1), true));
  // The pair is ordered, label side first. Here the second token ends before the first begins,
  // which reads as an overlap of 90.
  EXPECT_FALSE(adjacent(tok("a", 60, 100, 90, 110), tok("b", 0, 100, 50, 110)));
}

TEST(TokenAdjacency, BoundedValueStartSkipsSeparatorsNeverProse) {
  struct Case {
    const char* text;
    std::size_t label_end, start;
  };
  // One line break with its indentation and one opening mark may be passed. A second break stops
  // the scan at 5, and in "(( 1" it stops on the second bracket at 7. In front of a word the
  // result is the word's own start, and with nothing after the label it is the label's end.
  const Case cases[] = {{"ΑΦΜ: 1", 3, 5},    {"ΑΦΜ:\n   «1", 3, 9}, {"ΑΦΜ:\n\n1", 3, 5},
                        {"ΑΦΜ: λέξη", 3, 5}, {"ΑΦΜ", 3, 3},         {"ΑΦΜ = (( 1", 3, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(bounded_value_start(u32(c.text), c.label_end), c.start) << c.text;
  }
}

TEST(FieldCells, RunsOfAdjacentTokensPerRowOrderedByTop) {
  EXPECT_TRUE(field_cells({}).empty());
  const std::vector<FieldToken> boxless = {FieldToken(U"a", std::nullopt, 0)};
  EXPECT_TRUE(field_cells(boxless).empty());
  // The tokens are out of reading order on purpose, because the cells report indices into this
  // list. The gaps from a to b and from b to c are 35, within 4 times the height of 10, while c to
  // "far" is 170 and starts a new cell.
  const std::vector<FieldToken> tokens = {
      tok("far", 300, 100, 330, 110, 0), tok("a", 0, 100, 20, 110, 0),
      tok("b", 55, 100, 75, 110, 0),     tok("c", 110, 100, 130, 110, 0),
      tok("up", 0, 90, 20, 100, 1),      tok("same", 200, 100, 220, 110, 2)};
  const std::vector<FieldCell> cells = field_cells(tokens);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0].indices, (std::vector<std::size_t>{4}));
  // a, b, c chain into one cell although a and c are far apart.
  EXPECT_EQ(cells[1].indices, (std::vector<std::size_t>{1, 2, 3}));
  // The cell's box is the union of its tokens' boxes, from the left of a to the right of c.
  EXPECT_EQ(cells[1].box, (TokenBox{0, 100, 130, 110}));
  EXPECT_EQ(cells[2].indices, (std::vector<std::size_t>{0}));  // equal tops: row order
  EXPECT_EQ(cells[3].indices, (std::vector<std::size_t>{5}));
}

TEST(FieldCells, TheOneCellBelowALabel) {
  // The label is 10 high, so 1.25 heights is 12.5 and the lowest accepted top is 210 + 12.5 =
  // 222.5. A rival cell has to start at least 2.5 lower than the upper one: tops of 212 and 214
  // are ambiguous and give nothing, 212 and 214.5 give the upper.
  const TokenBox label{100, 200, 300, 210};
  struct Case {
    std::vector<FieldToken> below;
    bool found;
    const char* what;
  };
  const Case cases[] = {
      {{tok("v", 100, 210, 150, 220, 1)}, true, "top at the label bottom"},
      {{tok("v", 100, 222.5, 150, 232.5, 1)}, true, "top at bottom + 1.25 h"},
      {{tok("v", 100, 222.6, 150, 232.6, 1)}, false, "slightly lower"},
      {{tok("v", 100, 212, 150, 222, 1), tok("w", 250, 214, 290, 224, 2)},
       false,
       "two cells whose tops differ by less than 0.25 h"},
      {{tok("v", 100, 212, 150, 222, 1), tok("w", 250, 214.5, 290, 224.5, 2)},
       true,
       "the upper one when they differ by 0.25 h"},
  };
  for (const Case& c : cases) {
    std::vector<FieldToken> tokens = {tok("ΑΦΜ:", 100, 200, 300, 210, 0)};
    tokens.insert(tokens.end(), c.below.begin(), c.below.end());
    const std::vector<FieldCell> cells = field_cells(tokens);
    // These are the indices of the label's own tokens. The label is token 0, so the value looked
    // for below it is always token 1.
    const std::vector<std::size_t> ids{0};
    const std::optional<FieldCell> f = following_field_cell(tokens, cells, label, ids);
    EXPECT_EQ(f.has_value(), c.found) << c.what;
    if (f) {
      EXPECT_EQ(f->indices, (std::vector<std::size_t>{1})) << c.what;
    }
  }
  // Another block, an empty label box height and empty ids find nothing.
  std::vector<FieldToken> tokens = {tok("ΑΦΜ:", 100, 200, 300, 210, 0),
                                    tok("v", 100, 212, 150, 222, 1)};
  tokens[1].block = {2};
  const std::vector<FieldCell> cells = field_cells(tokens);
  EXPECT_FALSE(following_field_cell(tokens, cells, label, std::vector<std::size_t>{0}));
  EXPECT_FALSE(following_field_cell(tokens, cells, TokenBox{100, 200, 300, 200},
                                    std::vector<std::size_t>{0}));
  EXPECT_FALSE(following_field_cell(tokens, cells, label, {}));
}

TEST(FieldAnchorIndex, LabelTokensOfCellsThatOpenWithAStrongLabel) {
  const std::vector<FieldToken> tokens = {
      tok("ΑΦΜ:", 0, 100, 30, 110, 0),    tok("123456789", 35, 96, 90, 112, 0),  // taller value
      tok("ΑΦΜ:123", 0, 200, 60, 210, 1), tok("ΑΜΚΑ", 0, 300, 30, 310, 2),
      tok(":", 32, 300, 34, 310, 2),      tok("Κείμενο", 0, 400, 50, 410, 3),
      tok("ΑΦΜ", 55, 400, 80, 410, 3)};
  const FieldAnchorIndex index = field_anchor_index(tokens, field_cells(tokens));
  // A barrier is the union of the label tokens only: the taller value beside the first label does
  // not raise its top from 100 to 96. A label glued to its value takes the whole token, and a
  // separate colon widens the box to 34. The last row opens with prose, so its label gives no
  // barrier.
  EXPECT_EQ(index.barriers,
            (std::vector<TokenBox>{{0, 100, 30, 110}, {0, 200, 60, 210}, {0, 300, 34, 310}}));
  // The tops run parallel to the barriers in ascending order.
  EXPECT_EQ(index.tops, (std::vector<double>{100, 200, 300}));
  EXPECT_TRUE(field_anchor_index({}, {}).barriers.empty());
}

// ------------------------------------------------------------ validation

TEST(ValidateAnchor, EveryRowOfTheSeventeenIds) {
  struct Case {
    const char* id;
    const char* value;
    std::optional<FindingType> kind;  // none: rejected
    const char* status;               // "" for none
  };
  using enum FindingType;
  // A value ends in one of three ways: the row's own kind, a labelled identifier with a status
  // that says what failed, or a rejection. For the tax number, nine digits with a wrong last one
  // fail validation, eight digits are uncertain and seven are rejected. An account row first looks
  // for an IBAN, so a correct one comes back as IBAN and a damaged one with the IBAN status, not
  // as a plain account number.
  const Case cases[] = {
      {"afm", "094014201", AFM, ""},
      {"afm", "094 014 201", AFM, ""},
      {"afm", "094014202", LABELED_IDENTIFIER, "afm_validation_failed"},
      {"afm", "09401420", LABELED_IDENTIFIER, "identifier_transcription_uncertain"},
      {"afm", "0940142", std::nullopt, ""},
      {"afm", "09401?201", LABELED_IDENTIFIER, "identifier_transcription_uncertain"},
      {"identity_card", "ΑΚ 123456", ADT, ""},
      {"identity_card", "ΑΚ-123456", ADT, ""},
      {"identity_card", "ΑΚ123456", ADT, ""},
      {"identity_card", "ΑΚ123456Ο", LABELED_IDENTIFIER, "adt_validation_failed"},
      {"amka", "12345678901", AMKA, ""},
      {"amka", "1234567890", LABELED_IDENTIFIER, "identifier_transcription_uncertain"},
      {"iban", "GR16 0110 1250 0000 0001 2300 695", IBAN, ""},
      {"iban", "GR16 0110 1250 0000 0001 2300 69?", LABELED_IDENTIFIER, "iban_validation_failed"},
      {"phone", "210 1234567", PHONE, ""},
      {"phone", "+30 6912345678", PHONE, ""},
      {"phone", "(210) 1234567", PHONE, ""},
      {"phone", "210\n1234567", PHONE, ""},
      {"passport", "AB1234567", PASSPORT, ""},
      {"passport_en", "123456", PASSPORT, ""},
      {"passport_en", "ABCDEFGH", std::nullopt, ""},
      {"case_identifier", "1234/2020", GAK_EAK, ""},
      {"case_identifier", "1234/2020 και", std::nullopt, ""},
      {"registry", "12345678", REGISTRY_NUMBER, ""},
      {"registry", "1234567", std::nullopt, ""},
      {"business_registry", "123456789000", REGISTRY_NUMBER, ""},
      {"registration_en", "HE-123.45", REGISTRY_NUMBER, ""},
      {"transaction_reference", "TX-99812", LABELED_IDENTIFIER, ""},
      {"reference_code", "RF.1234", LABELED_IDENTIFIER, ""},
      {"file_reference", "1234/2021", LABELED_IDENTIFIER, ""},
      {"file_reference_en", "F/2021/77", LABELED_IDENTIFIER, ""},
      {"file_reference", "2021", std::nullopt, ""},
      {"account_number", "GR16 0110 1250 0000 0001 2300 695", IBAN, ""},
      {"account_number", "GR1601101250000000012300?95", LABELED_IDENTIFIER,
       "iban_validation_failed"},
      {"account_number", "GR16ABCD", std::nullopt, ""},
      {"account_number", "123-456789", LABELED_IDENTIFIER, ""},
      {"account_number_en", "12345678-90", LABELED_IDENTIFIER, ""},
      {"account_number_en", "DE89 3704 0044 0532 0130 00", IBAN, ""},
  };
  for (const Case& c : cases) {
    const std::optional<Verdict> v = validate_anchor(row(c.id), u32(c.value));
    // Both sides must agree on whether there is a verdict before either optional is read; a
    // rejected value has nothing more to compare.
    ASSERT_EQ(v.has_value(), c.kind.has_value()) << c.id << " " << c.value;
    if (!v) continue;
    EXPECT_EQ(v->kind, *c.kind) << c.id << " " << c.value;
    EXPECT_EQ(v->status.value_or(""), c.status) << c.id << " " << c.value;
  }
  for (const EnabledLabel& e : ENABLED) EXPECT_FALSE(validate_anchor(row(e.id), U"")) << e.id;
}

TEST(DamagedValues, PlausibilityBounds) {
  struct Case {
    const char* id;
    const char* value;
    bool plausible;
  };
  // A damaged value must stay near the shape of a good one. A tax number may be one digit off its
  // nine, so 8 and 10 pass while 7 and 11 do not; a Greek IBAN of 27 may have 26 or 28 characters.
  // One unreadable character in a phone number passes, two do not. For the registry row a short
  // number without such a mark is not taken as damaged.
  const Case cases[] = {
      {"afm", "12345678", true},
      {"afm", "1234567890", true},
      {"afm", "+12345678", true},
      {"afm", "1234567", false},
      {"afm", "12345678901", false},
      {"afm", "1234567AB", false},
      {"amka", "1234567890?", true},
      {"phone", "210 123 45?7", true},
      {"phone", "210 1?3 45?7", false},
      {"iban", "GR160110125000000001230069", true},    // 26
      {"iban", "GR16011012500000000123006951", true},  // 28
      {"iban", "GR1601101250000000012300", false},     // 24
      {"iban", "GR16011012500000000123006951?", false},
      {"iban", "gr16 0110 1250 0000 0001 2300 6?5", true},
      {"iban", "GR16ABCDEFGHIJKLMNOPQRSTUVW", false},  // fewer than 8 digits
      {"iban", "XY0512345678901", true},               // unknown country, 15
      {"case_identifier", "1234/2Ο20", true},
      {"case_identifier", "1234/ΑΒ20", false},
      {"case_identifier", "1234", false},
      {"case_identifier", "1/22/33/44", false},
      {"passport", "AB12345", true},
      {"passport", "AB123", false},
      {"registry", "12?45", true},
      {"registry", "12345", false},
      {"file_reference", "Λ?ξη1", false},
      {"identity_card", "ΑΚ123456Ο", true},
      {"identity_card", "ΑΚ1234", true},
      {"identity_card", "ΑΚ123456789", true},
      {"identity_card", "ΑΚ123", false},
      {"identity_card", "ΑΚ12ΒΓ56", false},
      {"identity_card", "ΑΒΓΔ1234", false},
      {"identity_card", "ΑΚ12345?", false},
      {"identity_card", "ΑΚ \u2013 1234567Ο", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uncertain_identifier(row(c.id), u32(c.value)), c.plausible) << c.id << " " << c.value;
  }
  // Dashes and line breaks go, while the full stop and the slash stay, so two spellings of one
  // number compare equal without joining parts that a slash divides.
  EXPECT_EQ(identity_comparison(u32("ΑΚ\u2013123\u2212456\n7./")), u32("ΑΚ1234567./"));
}

TEST(DamagedValues, SafeFragments) {
  struct Case {
    const char* id;
    const char* token;
    const char* prefix;
    bool safe;
  };
  // The prefix is the text already gathered, and the token is the piece that may continue it.
  // After "GR16" an IBAN takes a group of four digits, but not five digits or a group with a
  // letter, and an account row behaves alike once the prefix looks like an IBAN. A case number
  // goes on with "/2020" or "2020" but not with a word.
  const Case cases[] = {
      {"iban", "0110", "GR16", true},
      {"iban", "01101", "GR16", false},
      {"iban", "01a0", "GR16", false},
      {"account_number", "0110", "GR16", true},
      {"account_number", "AB12", "1234", false},
      {"account_number", "1234", "1234", true},
      {"phone", "(210)", "", true},
      {"phone", "τηλ", "", false},
      {"case_identifier", "/2020", "123", true},
      {"case_identifier", "2020", "123", true},
      {"case_identifier", "ΚΑΙ", "123", false},
      {"afm", "201", "094", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(safe_fragment(row(c.id), u32(c.token), u32(c.prefix)), c.safe)
        << c.id << " " << c.token;
  }
}

}  // namespace
}  // namespace quorvel
