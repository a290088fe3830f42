// Signer columns, their cell tests and the signature persons found in them.
#include "detectors/signature_person_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace quorvel {
namespace {

namespace spf = signature_person_fields;
using spf::SignerColumn;
using text::u32;

// Tokens placed by hand, each on a row of its own.
struct Sheet {
  std::vector<FieldToken> tokens;
  std::size_t add(const std::string& text, TokenBox box) {
    // The key is the token's position, so tokens placed level with each other still have different
    // rows.
    tokens.emplace_back(u32(text), box, RowKey(static_cast<std::int64_t>(tokens.size())));
    return tokens.size() - 1;
  }
  // One cell per token, in the order added.
  std::vector<VisualCell> cells() const {
    std::vector<VisualCell> out;
    // The cells come straight from the tokens, so a heading with a blank in it is one token and
    // one cell here, unlike in Page further down.
    for (std::size_t i = 0; i < tokens.size(); ++i) out.push_back({*tokens[i].box, {i}});
    return out;
  }
  // Passes the hand-made cells on, which leaves the grouping by boxes out of the column tests.
  std::vector<SignerColumn> columns() const { return spf::columns(tokens, cells()); }
};

// ---------------------------------------------------------------- columns

TEST(SignerColumnPairs, TheWorkedExampleAndTheNarrowPair) {
  // With height 10 the left column starts at 100 - 20 = 80 and the border is (160 + 400) / 2 =
  // 280. The right column ends half the gap past its heading, 470 + 120 = 590. The left bottom is
  // 1.5 column widths down, 510 + 300 = 810. For the right one 1.5 * 310 would be 465, but the
  // section ends 360 below the heading, 36 of its heights.
  Sheet sheet;
  sheet.add("Ο Εντολέας", {100, 500, 160, 510});
  sheet.add("Ο Ανάδοχος", {400, 502, 470, 512});
  EXPECT_EQ(sheet.columns(), (std::vector<SignerColumn>{{{100, 500, 160, 510}, 80, 280, 810},
                                                        {{400, 502, 470, 512}, 280, 590, 872}}));

  // Here the gap is 40, so the border is 180 and the right column ends at 260 + 20 = 280. Both
  // columns are 100 wide and end at 510 + 150 = 660.
  Sheet narrow;
  narrow.add("Ο Εντολέας", {100, 500, 160, 510});
  narrow.add("Ο Ανάδοχος", {200, 500, 260, 510});
  EXPECT_EQ(narrow.columns(), (std::vector<SignerColumn>{{{100, 500, 160, 510}, 80, 180, 660},
                                                         {{200, 500, 260, 510}, 180, 280, 660}}));

  // Halvings keep their fractions.
  Sheet odd;
  // The gap from 61 to 100 is odd: the border is 80.5, half the gap is 19.5, and the right column
  // is 179.5 - 80.5 = 99 wide. Integer halving would miss these values.
  odd.add("Ο Εντολέας", {0, 0, 61, 10});
  odd.add("Ο Ανάδοχος", {100, 0, 160, 10});
  const std::vector<SignerColumn> fractional = odd.columns();
  ASSERT_EQ(fractional.size(), 2u);
  EXPECT_DOUBLE_EQ(fractional[0].high, 80.5);
  EXPECT_DOUBLE_EQ(fractional[1].high, 179.5);
  EXPECT_DOUBLE_EQ(fractional[1].bottom, 10 + 1.5 * 99);
}

TEST(SignerColumnPairs, PeerBoundsAreInclusive) {
  struct Case {
    const char* what;
    TokenBox right;
    bool pair;
  };
  // Left heading (100, 500, 160, 510), h = 10.
  const Case cases[] = {
      {"exactly three heights to the right", {190, 500, 250, 510}, true},
      {"closer", {189.5, 500, 250, 510}, false},
      {"top exactly one height lower", {300, 510, 360, 520}, true},
      {"top one height higher", {300, 490, 360, 500}, true},
      {"top further off", {300, 510.5, 360, 520.5}, false},
      {"twice as tall", {300, 500, 360, 520}, true},
      {"taller", {300, 500, 360, 520.5}, false},
      {"half as tall", {300, 500, 360, 505}, true},
      {"shorter", {300, 500, 360, 504.5}, false},
  };
  // Headings count only in pairs, so a case gives either two columns or none. The gap of three
  // heights is 190 - 160 = 30, the tops may differ by 10 up or down, and the other height may run
  // from 5 to 20.
  for (const Case& c : cases) {
    Sheet sheet;
    sheet.add("Ο Εντολέας", {100, 500, 160, 510});
    sheet.add("Ο Ανάδοχος", c.right);
    EXPECT_EQ(sheet.columns().size(), c.pair ? 2u : 0u) << c.what;
  }
}

TEST(SignerColumnPairs, PeerChoiceAndRepeatedHeadings) {
  // Two peers: the smaller left edge wins.
  Sheet two;
  two.add("Ο Εντολέας", {100, 500, 160, 510});
  two.add("Ο Ανάδοχος", {380, 500, 440, 510});
  two.add("Ο Πελάτης", {300, 505, 360, 515});
  std::vector<SignerColumn> got = two.columns();
  // Only two columns come out because the headings at 300 and 380 do not pair with each other: the
  // gap between 360 and 380 is 20, less than three heights.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].header, (CellGeometry{300, 505, 360, 515}));
  // Equal left edges: the one earlier in cell order.
  Sheet equal;
  equal.add("Ο Εντολέας", {100, 500, 160, 510});
  // Both peers are acceptable and start at 300, so only the order of the cells can decide between
  // them.
  equal.add("Ο Ανάδοχος", {300, 498, 360, 508});
  equal.add("Ο Πελάτης", {300, 503, 360, 513});
  got = equal.columns();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].header, (CellGeometry{300, 498, 360, 508}));

  // A, B, C in a row: B heads two columns with different bounds.
  Sheet chain;
  chain.add("Ο Εντολέας", {0, 0, 60, 10});
  chain.add("Ο Ανάδοχος", {200, 0, 260, 10});
  chain.add("Ο Εργοδότης", {400, 0, 460, 10});
  got = chain.columns();
  // Columns come pair by pair, left before right: A, B, then B, C. The heading in the middle is
  // therefore at positions 1 and 2.
  ASSERT_EQ(got.size(), 4u);
  const CellGeometry b{200, 0, 260, 10};
  // As right partner of A, B starts at the border (60 + 200) / 2 = 130; as left partner of C it
  // starts two heights left of itself, 200 - 20 = 180. The narrower column also ends higher, 235
  // instead of 310, because the depth follows the width.
  EXPECT_EQ(got[1], (SignerColumn{b, 130, 330, 10 + 200 * 1.5}));
  EXPECT_EQ(got[2], (SignerColumn{b, 180, 330, 10 + 150 * 1.5}));
  EXPECT_EQ(got[3].header, (CellGeometry{400, 0, 460, 10}));

  // Headings without a facing peer, or no headings at all.
  Sheet lone;
  // The second heading stands below the first with the same left edge, so neither has a peer to
  // its right.
  lone.add("Ο Εντολέας", {0, 0, 60, 10});
  lone.add("Ο Ανάδοχος", {0, 40, 60, 50});
  EXPECT_TRUE(lone.columns().empty());
  EXPECT_TRUE(Sheet().columns().empty());
}

// ---------------------------------------------------------------- cell tests

TEST(SignerCellTests, HeadingsAndBarriers) {
  struct Case {
    const char* text;
    bool heading;
    bool barrier;
  };
  // In this table a heading is also a barrier, but not the other way round: labels with a colon,
  // section titles and running text end a section without opening one. A heading must fill the
  // whole cell, so one with a further word, or two headings in one cell, is a barrier only. A
  // person's name is neither, or it would block itself.
  const Case cases[] = {
      {"Ο Ανάδοχος", true, true},
      {"Ο Ανάδοχος:", true, true},
      {"ΥΠΟΓΡΑΦΗ", true, true},
      {"Για τον ανάδοχο", true, true},
      {"Εκ μέρους του Αναδόχου", true, true},
      {"ΕΚ ΜΕΡΟΥΣ ΤΟΥ ΠΡΟΜΗΘΕΥΤΗ", true, true},
      {"Για λογαριασμό της εταιρείας", true, true},
      {"Στο όνομα του πελάτη", true, true},
      {"On behalf of the Contractor", true, true},
      {"On behalf of the Supplier", true, true},
      {"on behalf of company", true, true},
      {"On behalf of the bank", false, true},
      {"Εκ μέρους του Αναδόχου υπέγραψε", false, true},
      {"Ο Ανάδοχος Ο Εντολέας", false, true},
      {"Ημερομηνία: 12/03/2024", false, true},
      {"x = y", false, true},
      {"Άρθρο 5", false, true},
      {"ΆΡΘΡΟ 5", false, true},
      {"Παράρτημα Α", false, true},
      {"Terms and conditions", false, true},
      {"Ο κάτωθι υπογράφων δηλώνω ότι", false, true},
      {"Αρθρο 5", false, false},
      {"Γ/ος Λαμπρόπουλος", false, false},
      {"Κ. Σταθάκη", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spf::signature_heading(u32(c.text)), c.heading) << c.text;
    EXPECT_EQ(spf::barrier(u32(c.text)), c.barrier) << c.text;
  }
}

TEST(SignerCellTests, AbbreviationPrefixes) {
  struct Case {
    std::vector<const char*> words;
    std::size_t n;
  };
  // The result is the number of leading tokens that make up the abbreviation, 0 if there is none.
  // It may be spread over up to three tokens, with the slash alone or attached; four pieces are
  // too many. The first letter must be a Greek capital, and a single letter after the slash is not
  // enough.
  const Case cases[] = {
      {{"Χαρ/μπος", "Λαμπρόπουλος"}, 1},
      {{"Χαρ", "/", "μπος", "Λαμπρόπουλος"}, 3},
      {{"Γ/", "ος", "Σταθάκη"}, 2},
      {{"Γ/ος."}, 1},
      {{"Γ/ος", "Παπ"}, 1},
      {{"Γ/ς"}, 0},
      {{"Χ", "α", "ρ/", "μπος"}, 0},
      {{"γ/ος"}, 0},
      {{"G/os"}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    std::vector<FieldToken> tokens;
    std::vector<std::size_t> ids;
    for (const char* w : c.words) {
      ids.push_back(tokens.size());
      // Box and row are the same for each word, so they cannot influence these results.
      tokens.emplace_back(u32(w), TokenBox{0, 0, 1, 1}, RowKey(0));
    }
    EXPECT_EQ(spf::prefix(tokens, ids), c.n) << (c.words.empty() ? "" : c.words[0]);
  }
}

TEST(SignerCellTests, Surnames) {
  struct Case {
    const char* text;
    bool surname;
  };
  // One to three words are accepted, each starting with a Greek capital. Two letters are too
  // short, one hyphen may join two names but a second may not follow, and a final period is
  // refused. A signature heading is excluded although it has the form of a surname, because it
  // often stands where one is expected.
  const Case cases[] = {
      {"Λαμπρόπουλος", true},
      {"ΛΑΜΠΡΟΠΟΥΛΟΣ", true},
      {"Λαμπροπούλου-Σταθάκη", true},
      {"Ντε’Λούκα", true},
      {"Ζαφειρίου Σταθάκη", true},
      {"Άλφα Βήτα Γάμμα", true},
      {"Άλφα Βήτα Γάμμα Δέλτα", false},
      {"λαμπρόπουλος", false},
      {"Smith", false},
      {"Νι", false},
      {"Παπα-Δήμου-Νίκου", false},
      {"Σταθάκη.", false},
      {"Υπογραφή", false},
      {"", false},
      {"   ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(spf::surname(u32(c.text)), c.surname) << c.text;
}

// ---------------------------------------------------------------- candidates and persons

// Tokens of one page, grouped into cells by their boxes. A line of several
// words is laid out in its box with gaps of 4, each word as wide as its share
// of the letters.
struct Page {
  std::vector<FieldToken> tokens;
  std::size_t add(const std::string& line, TokenBox box) {
    const std::size_t first = tokens.size();
    const std::vector<std::u32string> words = text::split(u32(line));
    double letters = 0;
    for (const std::u32string& w : words) letters += static_cast<double>(w.size());
    // The width left for letters once the gaps are taken off; the line must have at least one
    // word. For "Γ/ος Σταθάκη" in 120 to 200 that is 80 - 4 = 76 for 11 letters, so the first word
    // ends near 147.6 and the second starts near 151.6.
    const double room = box[2] - box[0] - 4.0 * static_cast<double>(words.size() - 1);
    double x = box[0];
    for (std::size_t k = 0; k < words.size(); ++k) {
      // The last word ends exactly on the box edge instead of on a sum that may be off by
      // rounding; tests on column bounds rely on that.
      const double right = k + 1 == words.size()
                               ? box[2]
                               : x + room * static_cast<double>(words[k].size()) / letters;
      // The tokens share one row key, so the rows can only come from the boxes.
      tokens.emplace_back(words[k], TokenBox{x, box[1], right, box[3]}, RowKey(0));
      x = right + 4;
    }
    // The words of a line take consecutive indices from this one on.
    return first;
  }
};

// The worked pair: left column 80..280 down to 810, right column 280..590.
Page pair_page() {
  // Each heading becomes two tokens here, so a name added afterwards starts at index 4. The gap of
  // 4 between the words lets the grouping put them back into one cell with the box given.
  Page page;
  page.add("Ο Εντολέας", {100, 500, 160, 510});
  page.add("Ο Ανάδοχος", {400, 502, 470, 512});
  return page;
}

TEST(SignaturePeople, TheWorkedCells) {
  Page page = pair_page();
  const std::size_t a = page.add("Γ/ος", {120, 540, 150, 552});
  const std::size_t b = page.add("Σταθάκη", {155, 540, 240, 552});
  // This token ends at 290, past the column bound at 280. It is left out by itself: the candidate
  // keeps the two tokens before it and its box ends at 240.
  page.add("Χ", {250, 540, 290, 552});
  std::vector<spf::Candidate> found = spf::candidates(page.tokens);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].box, (CellGeometry{120, 540, 240, 552}));
  EXPECT_EQ(found[0].ids, (std::vector<std::size_t>{a, b}));
  EXPECT_EQ(found[0].low, 80);
  EXPECT_EQ(found[0].high, 280);
  const std::vector<IdentifierAssociation> people = spf::signature_people(page.tokens);
  ASSERT_EQ(people.size(), 1u);
  // A complete record: the text joins abbreviation and surname with a blank, and the boxes are
  // those of the two tokens, not their envelope.
  EXPECT_EQ(people[0], (IdentifierAssociation{FindingType::NAME,
                                              U"Γ/ος Σταθάκη",
                                              {a, b},
                                              std::string(spf::PERSON_BLOCK_CONTEXT),
                                              std::nullopt,
                                              std::nullopt,
                                              {{120, 540, 150, 552}, {155, 540, 240, 552}}}));

  // A label between the heading and the person ends the column.
  Page label = page;
  // The label at 525 to 535 lies between the heading's bottom at 510 and the person's top at 540,
  // and its colon makes it a barrier.
  label.add("Τόπος:", {90, 525, 140, 535});
  EXPECT_TRUE(spf::signature_people(label.tokens).empty());
  // A cell only half a heading height below the heading is never a candidate.
  Page close = pair_page();
  close.add("Γ/ος Σταθάκη", {120, 515, 200, 527});
  EXPECT_TRUE(spf::candidates(close.tokens).empty());
}

TEST(SignaturePeople, PlacesInTheColumn) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, TokenBox>> cells;
    std::vector<std::u32string> people;
  };
  // The cell's top must be at least one heading height below the heading, 510 + 10 = 520, and its
  // bottom no lower than the section end at 810. A date line matters only if it lies between
  // heading and person and inside the column: one starting at 290 is right of the bound at 280 and
  // one at 480 is above the heading. A token that crosses a bound is lost, and with either half
  // missing there is no person.
  const Case cases[] = {
      {"two heights below", {{"Γ/ος Σταθάκη", {120, 530, 200, 542}}}, {U"Γ/ος Σταθάκη"}},
      {"exactly one height below", {{"Γ/ος Σταθάκη", {120, 520, 200, 532}}}, {U"Γ/ος Σταθάκη"}},
      {"less than one height below", {{"Γ/ος Σταθάκη", {120, 519, 200, 531}}}, {}},
      {"bottom on the section end", {{"Γ/ος Σταθάκη", {120, 798, 200, 810}}}, {U"Γ/ος Σταθάκη"}},
      {"bottom below the section end", {{"Γ/ος Σταθάκη", {120, 799, 200, 811}}}, {}},
      {"a date line between",
       {{"Ημερομηνία: 12/03/2024", {120, 525, 250, 535}}, {"Γ/ος Σταθάκη", {120, 560, 200, 572}}},
       {}},
      {"the date line right of the column",
       {{"Ημερομηνία: 12/03/2024", {290, 525, 390, 535}}, {"Γ/ος Σταθάκη", {120, 560, 200, 572}}},
       {U"Γ/ος Σταθάκη"}},
      {"the date line above the heading",
       {{"Ημερομηνία: 12/03/2024", {120, 480, 250, 490}}, {"Γ/ος Σταθάκη", {120, 560, 200, 572}}},
       {U"Γ/ος Σταθάκη"}},
      {"an abbreviation crossing the low bound",
       {{"Γ/ος", {75, 530, 110, 542}}, {"Σταθάκη", {115, 530, 200, 542}}},
       {}},
      {"a surname crossing the high bound",
       {{"Γ/ος", {200, 530, 230, 542}}, {"Σταθάκη", {235, 530, 300, 542}}},
       {}},
      {"no surname after the abbreviation", {{"Γ/ος και", {120, 530, 200, 542}}}, {}},
      {"a right-column person", {{"Αικ/νη Σταθάκη", {400, 540, 500, 552}}}, {U"Αικ/νη Σταθάκη"}},
  };
  for (const Case& c : cases) {
    // Starts from a fresh pair of headings, so cells of one case cannot block the next.
    Page page = pair_page();
    for (const auto& [t, box] : c.cells) page.add(t, box);
    std::vector<std::u32string> got;
    for (const IdentifierAssociation& a : spf::signature_people(page.tokens)) got.push_back(a.text);
    EXPECT_EQ(got, c.people) << c.what;
  }
}

TEST(SignaturePeople, SurnameInTheCellBelow) {
  // «Γ/ος» (120, 530, 150, 542), height 12; the cell below at top 542 + drop.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, TokenBox>> below;
    std::vector<std::u32string> people;
  };
  // Limits follow the abbreviation's height, 12: the surname may start up to 15 lower (542 + 15 =
  // 557) and its left edge may be off by 12 (120 + 12 = 132). When two cells have the same top,
  // the leftmost is the one tested; if it is no surname, the search does not move on to the next.
  const Case cases[] = {
      {"half a height lower", {{"Σταθάκη", {120, 548, 200, 560}}}, {U"Γ/ος Σταθάκη"}},
      {"exactly 1.25 heights lower", {{"Σταθάκη", {120, 557, 200, 569}}}, {U"Γ/ος Σταθάκη"}},
      {"1.3 heights lower", {{"Σταθάκη", {120, 557.6, 200, 569.6}}}, {}},
      {"left edge one height off", {{"Σταθάκη", {132, 548, 200, 560}}}, {U"Γ/ος Σταθάκη"}},
      {"left edge further off", {{"Σταθάκη", {132.5, 548, 200, 560}}}, {}},
      {"a heading below", {{"Υπογραφή", {120, 548, 200, 560}}}, {}},
      {"equal tops, the leftmost no surname",
       {{"ταχ", {120, 548, 140, 560}}, {"Σταθάκη", {200, 548, 260, 560}}},
       {}},
      {"equal tops, the leftmost a surname",
       {{"Σταθάκη", {120, 548, 180, 560}}, {"ταχ", {240, 548, 260, 560}}},
       {U"Γ/ος Σταθάκη"}},
  };
  for (const Case& c : cases) {
    Page page = pair_page();
    const std::size_t a = page.add("Γ/ος", {120, 530, 150, 542});
    // In the cases with two cells the gap between them is 60, more than four heights of 12, so
    // they stay separate cells.
    for (const auto& [t, box] : c.below) page.add(t, box);
    const std::vector<IdentifierAssociation> people = spf::signature_people(page.tokens);
    std::vector<std::u32string> got;
    for (const IdentifierAssociation& p : people) got.push_back(p.text);
    EXPECT_EQ(got, c.people) << c.what;
    if (!people.empty()) {
      // The surname is the token added right after the abbreviation, hence a + 1; the record lists
      // it second although it is in another cell.
      EXPECT_EQ(people[0].indices, (std::vector<std::size_t>{a, a + 1})) << c.what;
    }
  }
}

TEST(SignaturePeople, OneRecordPerValueBoxes) {
  // The cell under B lies in both of B's columns.
  Page page;
  page.add("Ο Εντολέας", {0, 0, 60, 10});
  page.add("Ο Ανάδοχος", {200, 0, 260, 10});
  page.add("Ο Εργοδότης", {400, 0, 460, 10});
  page.add("Γ/ος Σταθάκη", {200, 40, 280, 50});
  // B heads a column in both pairs, so the same cell is a candidate twice. The records made from
  // it have equal boxes and shrink to one.
  ASSERT_EQ(spf::candidates(page.tokens).size(), 2u);
  EXPECT_EQ(spf::signature_people(page.tokens).size(), 1u);
  EXPECT_TRUE(spf::signature_people({}).empty());
  Page headless;
  // The same name without headings: no columns exist, so nothing is reported.
  headless.add("Γ/ος Σταθάκη", {200, 40, 280, 50});
  EXPECT_TRUE(spf::signature_people(headless.tokens).empty());

  // The records differ in text and boxes only, which shows that the boxes alone serve as the key.
  const auto rec = [](const char32_t* text, std::vector<TokenBox> boxes) {
    return IdentifierAssociation{FindingType::NAME, text, {}, "c", std::nullopt, std::nullopt,
                                 std::move(boxes)};
  };
  const std::vector<IdentifierAssociation> merged = spf::unique_by_value_boxes(
      {rec(U"a", {{1, 1, 2, 2}}), rec(U"b", {{3, 3, 4, 4}}), rec(U"c", {{1, 1, 2, 2}})});
  // The records a and c have the same boxes. The later one wins but takes the place of the
  // earlier, so c comes before b.
  EXPECT_EQ(merged, (std::vector<IdentifierAssociation>{rec(U"c", {{1, 1, 2, 2}}),
                                                        rec(U"b", {{3, 3, 4, 4}})}));
}

// ---------------------------------------------------------------- paint

// A white page with black rectangles (x0, y0, x1, y1 exclusive) at `grey`.
Image painted(std::vector<std::array<int, 4>> bars, std::uint8_t grey = 0) {
  Image image(800, 700, Image::Format::Rgb, 255);
  // Right and lower edges are exclusive, so {250, 400, 290, 420} paints 40 columns and 20 rows.
  for (const auto& [x0, y0, x1, y1] : bars) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) image.at(x, y, c) = grey;
  }
  return image;
}

TEST(SignaturePaint, BandsBesideAndBelow) {
  // Abbreviation (200, 400, 240, 420), h = 20, column 100..600.
  const CellGeometry abbreviation{200, 400, 240, 420};
  struct Case {
    const char* what;
    std::vector<std::array<int, 4>> bars;
    bool support;
    std::uint8_t grey = 0;
    // The column's right bound, varied by a single case; the others leave room on the right.
    double high = 600;
  };
  // Beside the word, the paint must start within four heights of its right edge (240 + 80 = 320),
  // be 1.5 heights or 30 pixels wide, and cover 85 % of the rows: 17 of 20 pass, 16 do not. Below,
  // it may start from one height left to one height right of the word's left edge, 180 to 220.
  // Grey 64 is dark enough, 65 is not, and paint above the word never counts.
  const Case cases[] = {
      {"a bar beside, 2h wide from 0.5h right", {{250, 400, 290, 420}}, true},
      {"beside, exactly 1.5h wide", {{250, 400, 280, 420}}, true},
      {"beside, 1.5h - 1 wide", {{250, 400, 279, 420}}, false},
      {"beside, starting exactly at 4h", {{320, 400, 350, 420}}, true},
      {"beside, starting later", {{321, 400, 351, 420}}, false},
      {"beside, 85 % of the rows dark", {{250, 403, 290, 420}}, true},
      {"beside, fewer rows dark", {{250, 404, 290, 420}}, false},
      {"grey 64", {{250, 400, 290, 420}}, true, 64},
      {"grey 65", {{250, 400, 290, 420}}, false, 65},
      {"paint above (a signature)", {{200, 360, 300, 395}}, false},
      {"beyond the column's right bound", {{305, 400, 360, 420}}, false, 0, 300},
      {"below, at the band's left edge", {{180, 420, 210, 437}}, true},
      {"below, starting one height right", {{220, 420, 250, 437}}, true},
      {"below, starting further right", {{221, 420, 251, 437}}, false},
      {"below, 15 rows from the last band top", {{200, 445, 240, 460}}, true},
      {"below, 15 rows starting lower", {{200, 448, 240, 463}}, false},
      {"a thin rule below", {{180, 425, 360, 428}}, false},
      {"no paint", {}, false},
  };
  for (const Case& c : cases) {
    const Image image = painted(c.bars, c.grey);
    // With the bound at 300 the bar at 305 is out of reach, although it is wide enough and starts
    // less than four heights away.
    EXPECT_EQ(spf::paint_support(image, abbreviation, 100, c.high), c.support) << c.what;
  }
  // Bands beyond the image are skipped.
  const Image small(230, 410, Image::Format::Grey, 255);
  EXPECT_FALSE(spf::paint_support(small, abbreviation, 100, 600));
}

TEST(SignaturePaint, PaintProvesAHiddenSurname) {
  // Headings 20 px tall; «Γ/ος» (200, 440, 240, 460) under the left one.
  Page page;
  page.add("Ο Εντολέας", {200, 400, 320, 420});
  page.add("Ο Ανάδοχος", {600, 400, 720, 420});
  const std::size_t a = page.add("Γ/ος", {200, 440, 240, 460});
  // The bar starts 10 pixels right of the word, is two heights wide and covers its full height,
  // and it lies inside the left column, whose border is (320 + 600) / 2 = 460.
  const Image bar = painted({{250, 440, 290, 460}});
  std::vector<IdentifierAssociation> people = spf::signature_people(page.tokens, &bar);
  ASSERT_EQ(people.size(), 1u);
  // The record holds the abbreviation's text, index and box alone, since the surname has no token.
  // The suffix on the context tells such a record from one with a readable surname.
  EXPECT_EQ(people[0], (IdentifierAssociation{FindingType::NAME,
                                              U"Γ/ος",
                                              {a},
                                              std::string(spf::PERSON_BLOCK_CONTEXT) +
                                                  std::string(spf::PAINTED_SURNAME_SUFFIX),
                                              std::nullopt,
                                              std::nullopt,
                                              {{200, 440, 240, 460}}}));
  // Without an image, or without paint, nothing.
  EXPECT_TRUE(spf::signature_people(page.tokens).empty());
  // An all-white image gives the same result as no image: the abbreviation by itself is not
  // enough.
  const Image blank = painted({});
  EXPECT_TRUE(spf::signature_people(page.tokens, &blank).empty());

  // A token that is no surname after the abbreviation: the abbreviation alone.
  Page extra = page;
  // This word is 60 pixels from the abbreviation, near enough for the same cell, but it is lower
  // case and so no surname. The paint still proves the person, and the word stays out of the
  // record.
  extra.add("και", {300, 440, 330, 460});
  people = spf::signature_people(extra.tokens, &bar);
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].indices, (std::vector<std::size_t>{a}));
  EXPECT_EQ(people[0].text, U"Γ/ος");
}

}  // namespace
}  // namespace quorvel
