/*
 * Checks how names are found under pairs of signature headings that stand side by side.
 * signer_candidates turns facing headings into columns and returns the cells below them,
 * signature_fields keeps those that have the form of a signer's name, and with_signature_people
 * merges in the person records found by a separate pass. Pages are small sets of hand-placed boxes
 * whose heading height is 10, so the limits can be read off the coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/privacy_layout_fields.h"

namespace quorvel {
namespace {

using privacy_layout_fields::SIGNATURE_COLUMN_CONTEXT;
using privacy_layout_fields::signature_fields;
using privacy_layout_fields::signature_value;
using privacy_layout_fields::signer_candidates;
using privacy_layout_fields::SIGNERS;
using privacy_layout_fields::with_signature_people;

TEST(SignerColumns, SignatureValueShapes) {
  struct Case {
    const char* text;
    bool value;
  };
  // Blanks around the slash must be on both sides or on neither. The letter counts apply to the
  // two parts of the abbreviation: 3 + 2 is enough without a surname, 2 + 1 is not, and five after
  // the slash are too many.
  const Case cases[] = {
      {"Αβγ/δε", true},    // 3 + 2 letters, no surname needed
      {"Α/βγδε", true},    // 1 + 4
      {"Αβ/γ", false},     // 3 letters in all
      {"Α/βγδεζ", false},  // at most four letters after the slash
      {"αβγ/δε", false},   // a capital first
      {"Αβγ/δε.", true},
      {"Χαρ/μπος Λαμπρόπουλος", true},
      {"Αικ/νη Σταθάκη", true},
      {"Αβγ / δε Ζηθ", true},  // three words around the slash
      {"Αβγ/ δε", false},
      {"Αβγ /δε", false},
      {"Αβγ/δε Ζηθ Κλμ Νξο", true},
      {"Αβγ/δε Ζηθ Κλμ Νξο Πρσ", false},  // four surname words
      {"Αβγ/δε ζηθ", false},              // a lower-case surname
      {"Αβγ/δε Ζη3θ", false},             // a digit
      {"Αβγ/δε Ζηθ..", false},            // two final marks
      {"Αβγ/δε Ζηθ΄", true},
      {"Αβγ/δε Παπα-Ζηθ", true},
      {"Abc/de Smith", false},  // Latin letters
      {"", false},
      {"Λαμπρόπουλος", false},
  };
  for (const Case& c : cases) EXPECT_EQ(signature_value(text::u32(c.text)), c.value) << c.text;
}

TEST(SignerColumns, HeadingTableKeys) {
  // Pins the number of headings, so adding or removing one means changing this value as well.
  EXPECT_EQ(SIGNERS().size(), 24u);
  EXPECT_TRUE(SIGNERS().count(normalize_label(U"Ο ΕΝΤΟΛΕΑΣ:")));
  EXPECT_TRUE(SIGNERS().count(normalize_label(U"for the Contractor")));
  // The whole label has to match a key; a heading followed by another word is not found.
  EXPECT_FALSE(SIGNERS().count(normalize_label(U"Ο Εντολέας μας")));
}

// Tokens placed by hand; each token is a cell of its own, in the order added.
struct Page {
  std::vector<FieldToken> tokens;
  std::size_t add(const std::string& text, TokenBox box) {
    // The row key is the token's position, so no two tokens share a row, even if their boxes are
    // level.
    tokens.emplace_back(text::u32(text), box, RowKey(static_cast<std::int64_t>(tokens.size())));
    return tokens.size() - 1;
  }
  // Builds one cell per token instead of calling visual_cells, so neighbouring boxes never merge
  // and cell index equals token index. The box is read unchecked, which holds because add sets it
  // on each token.
  std::vector<VisualCell> cells() const {
    std::vector<VisualCell> out;
    for (std::size_t i = 0; i < tokens.size(); ++i) out.push_back({*tokens[i].box, {i}});
    return out;
  }
  // Returns the joined text of each candidate, repeats included, in the order signer_candidates
  // gives them.
  std::vector<std::u32string> candidates() const {
    std::vector<std::u32string> out;
    for (const auto& ids : signer_candidates(tokens, cells()))
      out.push_back(privacy_layout_fields::text(tokens, ids).text);
    return out;
  }
};

// Left heading (0, 0, 60, 10), h = 10; right heading at x 200: the left
// column runs from -20 to 130, the right one from 130 to 330.
Page pair_page() {
  // The left column starts two heights left of its heading, 0 - 20. The border is the middle of
  // the gap between the headings, (60 + 200) / 2 = 130, and the right column ends half that gap
  // past its heading, 260 + 70 = 330.
  Page page;
  page.add("Ο Εντολέας", {0, 0, 60, 10});
  page.add("Ο Ανάδοχος", {200, 0, 260, 10});
  return page;
}

TEST(SignerColumns, CandidatesInsideTheColumnBounds) {
  struct Case {
    const char* what;
    TokenBox box;
    bool candidate;
  };
  // Both vertical limits are measured from the heading's bottom, 10, to the cell's top: at least
  // one height, so 20, and at most eighteen, so 190. A cell must lie wholly inside its column;
  // touching a bound is allowed, half a unit past it is not.
  const Case cases[] = {
      {"a heading height below", {0, 20, 50, 30}, true},
      {"less than a heading height below", {0, 19.5, 50, 29.5}, false},
      {"eighteen heading heights below", {0, 190, 50, 200}, true},
      {"further down", {0, 190.5, 50, 200.5}, false},
      {"at the column's low edge", {-20, 40, 30, 50}, true},
      {"left of it", {-20.5, 40, 30, 50}, false},
      {"up to the middle", {60, 40, 130, 50}, true},
      {"past the middle", {60, 40, 130.5, 50}, false},
      {"the right column", {200, 40, 330, 50}, true},
      {"past its high edge", {200, 40, 330.5, 50}, false},
  };
  for (const Case& c : cases) {
    Page page = pair_page();
    page.add("Αβγ/δε", c.box);
    EXPECT_EQ(page.candidates().size(), c.candidate ? 1u : 0u) << c.what;
  }
}

TEST(SignerColumns, HeadingsPairWithTheNearestPeerToTheRight) {
  struct Case {
    const char* what;
    TokenBox right;
    bool pair;
  };
  // The gap must be at least three heights (90 - 60 = 30), the tops may differ by one height, and
  // the heights by a factor of two in either direction. The bounds themselves are accepted.
  const Case cases[] = {
      {"three heights to the right", {90, 0, 150, 10}, true},
      {"closer", {89, 0, 150, 10}, false},
      {"top a height lower", {200, 10, 260, 20}, true},
      {"top more than a height lower", {200, 10.5, 260, 20.5}, false},
      {"twice as tall", {200, 0, 260, 20}, true},
      {"more than twice as tall", {200, 0, 260, 20.5}, false},
      {"half as tall", {200, 0, 260, 5}, true},
      {"less than half as tall", {200, 0, 260, 4.5}, false},
  };
  for (const Case& c : cases) {
    Page page;
    page.add("Ο Εντολέας", {0, 0, 60, 10});
    page.add("Ο Ανάδοχος", c.right);
    page.add("Αβγ/δε", {0, 40, 50, 50});
    // A heading without a peer makes no column, so the name under the left heading is a candidate
    // exactly when the two headings pair.
    EXPECT_EQ(page.candidates().size(), c.pair ? 1u : 0u) << c.what;
  }
}

TEST(SignerColumns, InterveningLinesThatEndTheSection) {
  struct Case {
    const char* text;
    bool blocks;
  };
  // A line blocks when it has a colon or an equals sign, when it has four words, or when it opens
  // with a section word or is a heading. The section word needs its accent here, so the unaccented
  // form lets the name through. Rules and bare dates do not block.
  const Case cases[] = {
      {"Ημερομηνία: 1/1/2024", true},
      {"x = y", true},
      {"ένα δύο τρία τέσσερα", true},
      {"Άρθρο 5", true},
      {"ΆΡΘΡΟ 5", true},
      {"Αρθρο 5", false},
      {"Υπογραφή", true},
      {"__________", false},
      {"12/03/2024", false},
      {"Κεφάλαιο Β", true},
      {"Terms apply", true},
  };
  for (const Case& c : cases) {
    Page page = pair_page();
    // The line lies between the heading, which ends at 10, and the name, which starts at 40.
    page.add(c.text, {0, 25, 50, 32});
    page.add("Αβγ/δε", {0, 40, 50, 50});
    const auto found = page.candidates();
    // Counts the name by its text because a line that does not block is itself far enough below
    // the heading to be a candidate, which would change the total.
    EXPECT_EQ(std::count(found.begin(), found.end(), U"Αβγ/δε"), c.blocks ? 0 : 1) << c.text;
  }
}

TEST(SignerColumns, ThreeHeadingsGiveTwoPairsAndRepeatedCandidates) {
  Page page;
  page.add("Ο Εντολέας", {0, 0, 60, 10});
  page.add("Ο Ανάδοχος", {200, 0, 260, 10});
  page.add("Ο Εργοδότης", {400, 0, 460, 10});
  // The box from 200 to 250 fits B's column as right partner of A (130 to 330) and as left partner
  // of C (180 to 330), so it is found once for each pair.
  const std::size_t name = page.add("Αβγ/δε", {200, 40, 250, 50});
  // A pairs with B only; B pairs with C: the cell below B lies in B's
  // column of both pairs.
  const auto ids = signer_candidates(page.tokens, page.cells());
  EXPECT_EQ(ids, (std::vector<std::vector<std::size_t>>{{name}, {name}}));
  const std::vector<IdentifierAssociation> records = signature_fields(page.tokens, page.cells());
  // The column records are not reduced to distinct ones here; the same name reached through two
  // columns gives two equal records.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], records[1]);
  EXPECT_EQ(records[0], IdentifierAssociation(FindingType::NAME, U"Αβγ/δε", {name},
                                              std::string(SIGNATURE_COLUMN_CONTEXT)));
}

TEST(SignerColumns, SignatureFieldsKeepSignerValuesOnly) {
  Page page = pair_page();
  const std::size_t left = page.add("Χαρ/μπος Λαμπρόπουλος", {0, 40, 120, 50});
  page.add("Λαμπρόπουλος", {200, 40, 280, 50});  // a candidate, but no signer value
  // Both cells are candidates by position. The second is dropped only in the next step, because it
  // has no abbreviation with a slash.
  EXPECT_EQ(page.candidates().size(), 2u);
  EXPECT_EQ(signature_fields(page.tokens, page.cells()),
            (std::vector<IdentifierAssociation>{{FindingType::NAME,
                                                 U"Χαρ/μπος Λαμπρόπουλος",
                                                 {left},
                                                 std::string(SIGNATURE_COLUMN_CONTEXT)}}));
  // Without cells there are no headings to pair, even though the tokens are there.
  EXPECT_TRUE(signature_fields(page.tokens, {}).empty());
  EXPECT_TRUE(signature_fields({}, {}).empty());
}

TEST(SignerColumns, SignatureFieldsTakeTheSignatoryPersons) {
  // A real signer block: a one-cell person under the left heading (a signer
  // value that the signatory pass also finds) and, under the right one, an
  // abbreviation too short for a signer value with its surname on the row
  // below.
  Page page = pair_page();
  // The gap of 5 to the surname is small enough for one cell. On the right, the surname's centre
  // is 15 below that of the abbreviation, so it falls into a cell of its own and has to be joined
  // by the person pass.
  const std::size_t gx = page.add("Χαρ/μπος", {0, 40, 50, 50});
  const std::size_t gs = page.add("Λαμπρόπουλος", {55, 40, 120, 50});
  const std::size_t ga = page.add("Γ/ος", {200, 40, 230, 50});
  const std::size_t gb = page.add("Σταθάκη", {200, 55, 260, 65});
  // Uses the real grouping, not page.cells(), because the left person consists of two tokens that
  // must end up in one cell.
  const std::vector<VisualCell> cells = visual_cells(page.tokens);
  const std::string person = "typed_privacy_field:NAME:signature_person_block";
  // The left name is found by both passes but listed once: the person record holds the same tokens
  // and replaces the column record. Person records also carry one box per token.
  EXPECT_EQ(signature_fields(page.tokens, cells),
            (std::vector<IdentifierAssociation>{
                {FindingType::NAME,
                 U"Χαρ/μπος Λαμπρόπουλος",
                 {gx, gs},
                 person,
                 std::nullopt,
                 std::nullopt,
                 std::vector<TokenBox>{{0, 40, 50, 50}, {55, 40, 120, 50}}},
                {FindingType::NAME,
                 U"Γ/ος Σταθάκη",
                 {ga, gb},
                 person,
                 std::nullopt,
                 std::nullopt,
                 std::vector<TokenBox>{{200, 40, 230, 50}, {200, 55, 260, 65}}}}));
  // The signer-column record of a cell that no person holds stays, first.
  Page more = pair_page();
  // An abbreviation without a surname gives no person, so nothing replaces the column record.
  const std::size_t lone = more.add("Αβγ/δε", {0, 40, 50, 50});
  const std::vector<IdentifierAssociation> got =
      signature_fields(more.tokens, visual_cells(more.tokens));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], IdentifierAssociation(FindingType::NAME, U"Αβγ/δε", {lone},
                                          std::string(SIGNATURE_COLUMN_CONTEXT)));
}

TEST(SignerColumns, SignatoryRecordsHoldTheirTokens) {
  const std::string column(SIGNATURE_COLUMN_CONTEXT);
  const std::string person = "typed_privacy_field:NAME:signature_person_block";
  // Indices decide, not text: p1 holds 3 and 4, so the records with {3, 4} and {4} go, whatever
  // the order of the indices. The one with {4, 5} stays because no person holds 5, and {9} stays
  // untouched.
  const IdentifierAssociation same{FindingType::NAME, U"a", {3, 4}, column};
  const IdentifierAssociation part{FindingType::NAME, U"b", {4}, column};
  const IdentifierAssociation more{FindingType::NAME, U"c", {4, 5}, column};
  const IdentifierAssociation other{FindingType::NAME, U"d", {9}, column};
  const IdentifierAssociation p1{FindingType::NAME, U"p", {4, 3}, person};
  const IdentifierAssociation p2{FindingType::NAME, U"q", {7}, person};
  const std::vector<IdentifierAssociation> columns{same, part, more, other};
  const std::vector<IdentifierAssociation> people{p1, p2};
  // Surviving column records keep their order and come before the people.
  EXPECT_EQ(with_signature_people(columns, people),
            (std::vector<IdentifierAssociation>{more, other, p1, p2}));
  EXPECT_EQ(with_signature_people(columns, {}), columns);
  EXPECT_EQ(with_signature_people({}, people), people);
}

}  // namespace
}  // namespace quorvel
