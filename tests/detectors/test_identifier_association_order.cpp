/*
 * Builds small sets of boxed tokens and checks which identifier value each label binds to, and
 * which near misses it must leave alone. The tests go from the in-order pass, through the cell,
 * reverse-label and account-relation bindings built on geometry and phrasing, to the same labels
 * read in flat text. Tokens come from a regular grid, or are written by hand where a distance
 * decides the outcome. Found records are mostly flattened to strings, so one comparison covers
 * kind, text, token indices, context and validation status. The tests share no mutable state; each
 * one builds its own tokens and options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/identifier_association.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using text::u32;

// Tokens laid out left to right on rows 20 points apart, 10 high, each
// character 6 wide, one blank (6) between words: "ΑΦΜ: 094014201" is
// written as {"ΑΦΜ:", "094014201"} on one row.
std::vector<FieldToken> layout(const std::vector<std::vector<std::string>>& rows, double x = 100,
                               double y = 100) {
  // An empty row yields no token but still takes up a row key and 20 points of height, which is
  // how a test leaves a vertical gap. With the defaults, {"ΑΦΜ:", "094014201"} gives boxes 100 to
  // 124 and 130 to 184, both with top 100 and bottom 110.
  std::vector<FieldToken> out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double left = x;
    for (const std::string& w : rows[r]) {
      // The width must count code points: Greek letters take two bytes each in UTF-8, so measuring
      // the byte string would make "ΑΦΜ:" 42 wide instead of 24.
      const std::u32string t = u32(w);
      const double right = left + 6.0 * static_cast<double>(t.size());
      const double top = y + 20.0 * static_cast<double>(r);
      out.emplace_back(t, TokenBox{left, top, right, top + 10}, static_cast<std::int64_t>(r));
      left = right + 6;
    }
  }
  return out;
}

DetectionOptions all_on() { return fixtures::options_with_all(true); }

std::vector<std::string> summary(const std::vector<IdentifierAssociation>& found) {
  std::vector<std::string> out;
  for (const IdentifierAssociation& a : found) {
    // The indices point into the token list given to the detector, and each is followed by a
    // comma, hence "[2,]" for a single token. The status is appended only when there is one, so an
    // expected line that ends with the context also asserts that no validation failure was
    // recorded.
    std::string s = std::string(to_string(a.kind)) + " " + text::to_utf8(a.text) + " [";
    for (std::size_t i : a.indices) s += std::to_string(i) + ",";
    s += "] " + a.context + (a.validation_status ? " " + *a.validation_status : "");
    out.push_back(s);
  }
  return out;
}

using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

TEST(AssociateInOrder, BindsTheValueBehindItsLabel) {
  struct Case {
    Rows rows;
    Lines expected;
    const char* what;
  };
  // The text of a record can be shorter than its tokens: "094014201." loses its dot, yet index 1
  // still names the whole token. In "next row" the value starts 10 points below the label's bottom
  // edge; the empty row in "three rows down" widens that gap to 30 and nothing binds. A failing
  // check digit does not drop the value but turns it into LABELED_IDENTIFIER with a status: for
  // 09401420 the weighted sum is 1464, which leaves 1 modulo 11, so 094014201 passes and 094014202
  // fails.
  const Case cases[] = {
      {{{"ΑΦΜ", ":", "094014201"}}, {"AFM 094014201 [2,] strong_inline_label:afm"}, "colon token"},
      {{{"ΑΦΜ:094014201"}}, {}, "label and value glued"},
      {{{"ΑΦΜ:"}, {"094014201"}}, {"AFM 094014201 [1,] strong_inline_label:afm"}, "next row"},
      {{{"ΑΦΜ:"}, {}, {"094014201"}}, {}, "three rows down"},
      {{{"ΑΦΜ:", "094014201."}}, {"AFM 094014201 [1,] strong_inline_label:afm"}, "trailing dot"},
      {{{"ΑΦΜ:", "094014202"}},
       {"LABELED_IDENTIFIER 094014202 [1,] strong_inline_label:afm afm_validation_failed"},
       "failing check digit"},
      {{{"Τηλ.", "(210)", "1234567"}},
       {"PHONE 210) 1234567 [1,2,] strong_inline_label:phone"},
       "bracketed area code"},
      {{{"IBAN:", "GR16", "0110", "1250", "0000", "0001", "2300", "695", "και"}},
       {"IBAN GR16 0110 1250 0000 0001 2300 695 [1,2,3,4,5,6,7,] strong_inline_label:iban"},
       "grouped IBAN"},
      {{{"ΓΑΚ:", "1234/", "2020"}},
       {"GAK_EAK 1234/ 2020 [1,2,] strong_inline_label:case_identifier"},
       "case continuation after a slash"},
      {{{"ΑΦΜ:", "ΑΜΚΑ:", "12345678901"}},
       {"AMKA 12345678901 [2,] strong_inline_label:amka"},
       "a value start that opens another label"},
      {{{"ΑΔΤ", "ΑΜ", "552018,", "ΑΦΜ", "268668999"}},
       {"ADT ΑΜ 552018 [1,2,] strong_inline_label:identity_card",
        "AFM 268668999 [4,] strong_inline_label:afm"},
       "a card's series that spells another label's initials"},
      {{{"ΑΦΜ", "ΑΜ", "552018"}}, {}, "those initials after another kind's label"},
  };
  for (const Case& c : cases) {
    const std::vector<FieldToken> tokens = layout(c.rows);
    EXPECT_EQ(summary(associate_in_order(tokens, all_on())), c.expected) << c.what;
  }
}

TEST(AssociateInOrder, SwitchesGateLabelsAndTheAccountRelations) {
  const std::vector<FieldToken> tokens = layout({{"ΑΦΜ:", "094014201"}});
  DetectionOptions off = fixtures::options_with_all(false);
  EXPECT_TRUE(associate_in_order(tokens, off).empty());
  off.amka = true;  // another identifier switch: the pass runs, the AFM label does not bind
  EXPECT_TRUE(associate_in_order(tokens, off).empty());
  EXPECT_TRUE(associate_in_order({}, all_on()).empty());
  // The label and the account relation both claim token 2. This pass does not merge them, so two
  // records over the same token are expected, the label's own first.
  const std::vector<FieldToken> account = layout({{"Account", "no.", "0123456789"}});
  DetectionOptions labeled = fixtures::options_with_all(false);
  labeled.labeled_identifier = true;
  EXPECT_EQ(summary(associate_in_order(account, labeled)),
            (Lines{"LABELED_IDENTIFIER 0123456789 [2,] strong_inline_label:account_number_en",
                   "LABELED_IDENTIFIER 0123456789 [2,] strong_inline_label:account_relation"}));
  // The flag of the output re-scan changes nothing here.
  EXPECT_EQ(associate_in_order(tokens, all_on(), {.residual_uncertainty = true}),
            associate_in_order(tokens, all_on()));
}

TEST(AssociateInOrder, LimitsAndWrappedRows) {
  // A phone label examines at most six tokens.
  const std::vector<FieldToken> phone =
      layout({{"Τηλέφωνο:", "2", "1", "0", "1", "2", "3", "4", "5", "6", "7"}});
  EXPECT_TRUE(associate_in_order(phone, all_on()).empty());
  // A value below and far to the right fails the next-line rule unless the
  // row pair is excused.
  std::vector<FieldToken> far = layout({{"ΑΦΜ:"}});
  // The label ends at x 124 and y 110, so the value lies just 2 points lower but 176 points to the
  // right. The sideways distance is what refuses it.
  far.emplace_back(U"094014201", TokenBox{300, 112, 354, 122}, 1);
  EXPECT_TRUE(associate_in_order(far, all_on()).empty());
  // The excused pair names the label's row and then the value's row, and must use the same keys as
  // the tokens' own rows, here 0 and 1.
  EXPECT_EQ(summary(associate_in_order(far, all_on(), {}, {{RowKey(0), RowKey(1)}})),
            (Lines{"AFM 094014201 [1,] strong_inline_label:afm"}));
}

TEST(BlockedIdentifierLabel, AnAntiContextGovernsItsOwnClauseOnly) {
  // The second argument is the code point offset of the label: "ΚΑΔ " fills 0 to 3, so ΑΦΜ starts
  // at 4. A comma, semicolon or line break between the two ends the reach of ΚΑΔ; the last case
  // shows that a comma behind the label does not.
  EXPECT_TRUE(blocked_identifier_label(U"ΚΑΔ ΑΦΜ 094014201", 4));
  EXPECT_FALSE(blocked_identifier_label(U"ΚΑΔ 1234, ΑΦΜ 094014201", 10));
  EXPECT_FALSE(blocked_identifier_label(U"ΚΑΔ 1234; ΑΦΜ 094014201", 10));
  EXPECT_FALSE(blocked_identifier_label(U"ΚΑΔ 1\nΑΦΜ 094014201", 6));
  EXPECT_TRUE(blocked_identifier_label(U"ΚΑΔ ΑΦΜ 094014201, x", 4));
}

TEST(AssociateIdentifiers, AValueInTheCellBelowItsLabel) {
  // A three-token label cell that ends with its label, over an aligned cell.
  std::vector<FieldToken> tokens = {
      FieldToken(U"Αριθμός", TokenBox{100, 200, 150, 210}, 0),
      FieldToken(U"Μητρώου", TokenBox{156, 200, 206, 210}, 0),
      FieldToken(U"Κοινωνικής Ασφάλισης:", TokenBox{212, 200, 300, 210}, 0),
      FieldToken(U"12345678901", TokenBox{100, 214, 166, 224}, 1)};
  // "Κοινωνικής Ασφάλισης:" holds a blank: the label search reads the joined
  // cell text, so one token may carry two words.
  const std::vector<IdentifierAssociation> found = associate_identifiers(tokens, all_on());
  ASSERT_EQ(summary(found), (Lines{"AMKA 12345678901 [3,] strong_inline_label:amka"}));
  // The anchor is the box of the whole label cell, x 100 to 300, not of the token at 212 that
  // holds the label words. The value is aligned with the cell's left edge, far to the left of
  // those words.
  EXPECT_EQ(found[0].anchor_box, (TokenBox{100, 200, 300, 210}));
  EXPECT_TRUE(associate_identifiers({}, all_on()).empty());
}

TEST(AssociateIdentifiers, TheWrappedRowPairNeedsAThreeTokenTerminalAlignedLabelCell) {
  // The label cell (100, 200, 300, 210), h 10, ends with the label "ΑΦΜ:"
  // (236 to 300); a value below the cell's left edge is out of the label's
  // own next-line reach, so only the wrapped row pair binds it.
  struct Case {
    double left;
    bool three_tokens;
    bool bound;
  };
  // The value's left edge may differ from the cell's left edge at 100 by up to 10 points, limits
  // included: 90 and 110 bind, 89 and 111 do not. The last case is perfectly aligned and fails on
  // its token count alone.
  const Case cases[] = {{100, true, true}, {90, true, true},   {110, true, true},
                        {89, true, false}, {111, true, false}, {100, false, false}};
  for (const Case& c : cases) {
    std::vector<FieldToken> tokens;
    if (c.three_tokens) tokens.emplace_back(U"1.", TokenBox{100, 200, 112, 210}, 0);
    // Without the "1." token this one starts at 100 instead of 118, so the cell keeps its left
    // edge and only the number of tokens changes.
    tokens.emplace_back(U"Στοιχεία", TokenBox{c.three_tokens ? 118.0 : 100.0, 200, 230, 210}, 0);
    tokens.emplace_back(U"ΑΦΜ:", TokenBox{236, 200, 300, 210}, 0);
    tokens.emplace_back(U"094014201", TokenBox{c.left, 212, c.left + 60, 222}, 1);
    const std::vector<IdentifierAssociation> found = associate_identifiers(tokens, all_on());
    EXPECT_EQ(found.size(), c.bound ? 1u : 0u) << c.left << (c.three_tokens ? "" : " two tokens");
    if (!found.empty()) {
      EXPECT_EQ(found[0].indices, (std::vector<std::size_t>{tokens.size() - 1}));
    }
  }
}

TEST(AssociateIdentifiers, AReverseTransactionReference) {
  DetectionOptions o = all_on();
  const std::vector<FieldToken> one = layout({{"TX-99812", "Αριθμός", "Συναλλαγής:"}});
  EXPECT_EQ(summary(associate_identifiers(one, o)),
            (Lines{"LABELED_IDENTIFIER TX-99812 [0,] strong_reverse_label:transaction_reference"}));
  // A reverse binding carries no anchor box, and nearer_anchor answers false for a record without
  // one.
  EXPECT_EQ(associate_identifiers(one, o)[0].anchor_box, std::nullopt);
  // Each row breaks one condition of the accepted one: the reference is split over two tokens, a
  // "=" or a further word follows the label, or the value is a bare four-digit number.
  const Rows refused[] = {{{"TX", "99812", "Αριθμός", "Συναλλαγής"}},
                          {{"TX-99812", "Αριθμός", "Συναλλαγής", "="}},
                          {{"TX-99812", "Αριθμός", "Συναλλαγής", "πληρωμής"}},
                          {{"2020", "Αριθμός", "Συναλλαγής"}}};
  for (const Rows& rows : refused) {
    EXPECT_TRUE(associate_identifiers(layout(rows), o).empty()) << rows[0][0];
  }
  o.labeled_identifier = false;
  EXPECT_TRUE(associate_identifiers(one, o).empty());
}

TEST(NearerAnchor, ALabelBetweenTheAnchorAndItsValue) {
  struct Case {
    TokenBox anchor, value, barrier;
    bool intervenes;
  };
  // A barrier between the two rows counts if it overlaps the value horizontally: the one at 160 to
  // 220 overlaps the anchor but misses the value, which ends at 150. Touching both edges, 110 and
  // 140, still counts. On a shared row the barrier at top 100 counts, while the one at 99, above
  // the anchor's own top, does not.
  const Case cases[] = {
      {{100, 100, 200, 110}, {100, 140, 150, 150}, {90, 120, 160, 130}, true},
      {{100, 100, 200, 110}, {100, 140, 150, 150}, {160, 120, 220, 130}, false},
      {{100, 100, 200, 110}, {100, 140, 150, 150}, {90, 110, 160, 140}, true},
      {{100, 100, 150, 110}, {210, 101, 260, 111}, {160, 100, 200, 110}, true},
      {{100, 100, 150, 110}, {210, 101, 260, 111}, {160, 99, 200, 109}, false},
      {{100, 140, 200, 150}, {100, 100, 150, 110}, {90, 120, 160, 130}, false},  // value above
  };
  for (const Case& c : cases) {
    const std::vector<FieldToken> tokens = {FieldToken(U"v", c.value, 0)};
    IdentifierAssociation item(FindingType::AFM, U"v", {0}, "strong_inline_label:afm");
    item.anchor_box = c.anchor;
    FieldAnchorIndex index;
    // The anchor's own box is among the barriers, as a label of the page would be, and must not
    // count as standing between itself and its value.
    for (const TokenBox& b : {c.anchor, c.barrier}) {
      index.barriers.push_back(b);
    }
    // Barriers are ordered by top edge and tops[i] is the top of barriers[i], so the tops have to
    // be filled after the sort.
    std::sort(index.barriers.begin(), index.barriers.end(),
              [](const TokenBox& x, const TokenBox& y) { return x[1] < y[1]; });
    for (const TokenBox& b : index.barriers) index.tops.push_back(b[1]);
    EXPECT_EQ(nearer_anchor(item, tokens, index), c.intervenes)
        << c.barrier[0] << "," << c.barrier[1];
    item.anchor_box.reset();
    EXPECT_FALSE(nearer_anchor(item, tokens, index));
  }
}

TEST(AssociateIdentifiers, AnInterveningLabelOfASwitchedOffKindStopsTheBinding) {
  // ΑΦΜ at the end of a row; the next row opens with an AMKA label before a
  // value; with AMKA switched off the AFM label still may not jump it.
  DetectionOptions o = all_on();
  o.amka = false;
  const std::vector<FieldToken> tokens = {
      FieldToken(U"ΑΦΜ", TokenBox{100, 100, 118, 110}, 0),
      FieldToken(U"ΑΜΚΑ:", TokenBox{100, 112, 130, 122}, 1),
      FieldToken(U"094014201", TokenBox{136, 112, 190, 122}, 1)};
  // Empty means that neither label binds: ΑΜΚΑ yields no record while switched off, but it still
  // stands as a barrier in front of the value.
  EXPECT_TRUE(associate_identifiers(tokens, o).empty());
}

TEST(AnchorReplaces, AFragmentInsideTheValueBoxOfACompatibleKind) {
  const IdentifierAssociation afm(FindingType::AFM, U"094014201", {0}, "strong_inline_label:afm");
  const IdentifierAssociation failed(FindingType::LABELED_IDENTIFIER, U"094014202", {0},
                                     "strong_inline_label:afm", "afm_validation_failed");
  const IdentifierAssociation adt(FindingType::ADT, U"ΑΚ123456", {0},
                                  "strong_inline_label:identity_card");
  const TokenBox v{100, 100, 200, 110};
  struct Case {
    FindingType kind;
    std::optional<TokenBox> box;
    const IdentifierAssociation* a;
    bool replaced;
  };
  using enum FindingType;
  // The fragment may stick out of the value box by 1 point on each side, but 1.5 on the left is
  // too much, and a box that encloses the value is refused. An association that failed validation
  // replaces both AFM and LABELED_IDENTIFIER fragments. Equal kinds alone do not suffice, as the
  // ADT case shows.
  const Case cases[] = {
      {AFM, TokenBox{120, 100, 180, 110}, &afm, true},
      {AFM, TokenBox{98.5, 100, 180, 110}, &afm, false},
      {AFM, TokenBox{99, 99, 201, 111}, &afm, true},
      {AFM, TokenBox{90, 100, 210, 110}, &afm, false},
      {PHONE, TokenBox{120, 100, 180, 110}, &afm, false},
      {AFM, TokenBox{120, 100, 180, 110}, &failed, true},
      {LABELED_IDENTIFIER, TokenBox{120, 100, 180, 110}, &failed, true},
      {ADT, TokenBox{120, 100, 180, 110}, &adt, false},
      {AFM, std::nullopt, &afm, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(anchor_replaces(c.kind, c.box, *c.a, v), c.replaced) << to_string(c.kind);
  }
  // Kind and box would fit in these cases, so the context alone refuses the replacement.
  for (const char* context : {"strong_reverse_label:transaction_reference", "transaction_party:x",
                              "strong_inline_label:account_relation"}) {
    const IdentifierAssociation other(FindingType::LABELED_IDENTIFIER, U"1", {0}, context);
    EXPECT_FALSE(
        anchor_replaces(FindingType::LABELED_IDENTIFIER, TokenBox{120, 100, 180, 110}, other, v))
        << context;
  }
}

TEST(AccountRelations, ANumberThatALocalPhraseTiesToAnAccountNoun) {
  struct Case {
    Rows rows;
    bool accepted;
  };
  // The number needs ten characters, with "?" counted among them: nine digits, or eight and a "?",
  // are too few, nine and a "?" are enough, and 33 digits are too many. When the noun follows, a
  // number word must come before the value, and two words may stand between value and noun but not
  // three. An invoice word, another identifier's label on either side, or a noun on the row above
  // refuses the relation.
  const Case cases[] = {
      {{{"Account", "no.", "0123456789"}}, true},
      {{{"με", "αριθμό", "0123456789", "του", "λογαριασμού"}}, true},
      {{{"0123456789", "του", "λογαριασμού"}}, false},
      {{{"αριθμός", "0123456789", "τον", "ίδιο", "λογαριασμό"}}, true},
      {{{"αριθμός", "0123456789", "από", "τον", "ίδιο", "λογαριασμό"}}, false},
      {{{"Αριθμός", "λογαριασμού", "0123456789;"}}, true},
      {{{"λογαριασμού", "012345678"}}, false},
      {{{"λογαριασμού", "0123456?7"}}, false},  // eight digits and a "?"
      {{{"λογαριασμού", "01234567?8"}}, true},  // nine digits and a "?"
      {{{"λογαριασμού", "012345678901234567890123456789012"}}, false},
      {{{"λογαριασμού", "2101234567"}}, false},  // a Greek phone number
      {{{"Τιμολόγιο", "λογαριασμού", "0123456789"}}, false},
      {{{"IBAN:", "0123456789"}}, false},
      {{{"Λογαριασμός", "0123456789", "ΑΦΜ:", "123456789"}}, false},
      {{{"Λογαριασμός", "0123456789", "ΑΜΚΑ", "1"}}, false},
      {{{"λογαριασμού"}, {"0123456789"}}, false},
  };
  for (const Case& c : cases) {
    const std::vector<IdentifierAssociation> found = account_relations(layout(c.rows));
    EXPECT_EQ(!found.empty(), c.accepted) << c.rows[0][0] << " " << c.rows[0].back();
    for (const IdentifierAssociation& a : found) {
      EXPECT_EQ(a.context, "strong_inline_label:account_relation");
      EXPECT_EQ(a.indices.size(), 1u);
      EXPECT_FALSE(a.anchor_box);
    }
  }
  const std::vector<IdentifierAssociation> semi =
      account_relations(layout({{"Αριθμός", "λογαριασμού", "0123456789;"}}));
  ASSERT_EQ(semi.size(), 1u);
  // The semicolon is cut from the text, while the index still names the token that contains it.
  EXPECT_EQ(semi[0].text, U"0123456789");
  EXPECT_EQ(semi[0].indices, (std::vector<std::size_t>{2}));
}

TEST(TextAnchorEvidence, LabelBoundValuesInFlatText) {
  struct Case {
    const char* text;
    Lines expected;  // value|start|kind|status
  };
  // Starts are code point offsets: "ΑΦΜ: " puts the value at 5, and "ΑΦΜ: ΑΜΚΑ: " puts it at 11.
  // The AFM value stops before the stray "77", whereas the IBAN runs on through its blanks. Behind
  // ΚΑΔ the label is blocked, as in blocked_identifier_label.
  const Case cases[] = {
      {"", {}},
      {"ΑΦΜ: 094014201.", {"094014201|5|AFM|"}},
      {"ΑΦΜ: 094014202 77", {"094014202|5|LABELED_IDENTIFIER|afm_validation_failed"}},
      {"IBAN: GR16 0110 1250 0000 0001 2300 695 στην τράπεζα",
       {"GR16 0110 1250 0000 0001 2300 695|6|IBAN|"}},
      {"ΑΦΜ:\n094014201", {"094014201|5|AFM|"}},
      {"ΑΦΜ: ΑΜΚΑ: 12345678901", {"12345678901|11|AMKA|"}},
      {"ΚΑΔ ΑΦΜ 094014201", {}},
      {"ΑΦΜ: άγνωστο", {}},
  };
  for (const Case& c : cases) {
    Lines got;
    for (const AnchorEvidence& e : text_anchor_evidence(u32(c.text))) {
      // The end is exclusive and the value keeps its inner blanks: the IBAN spans 6 to 39, which
      // is 27 characters and 6 blanks.
      EXPECT_EQ(e.end - e.start, e.value.size());
      got.push_back(text::to_utf8(e.value) + "|" + std::to_string(e.start) + "|" +
                    std::string(to_string(e.kind)) + "|" + e.status.value_or(""));
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

}  // namespace
}  // namespace quorvel
