#include "detectors/transaction_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel::transaction_fields {
namespace {

using text::u32;

// Tokens laid left to right on one row from `x`, each 6 wide per character
// and 3 apart, `h` tall from `top`.
struct Page {
  std::vector<FieldToken> tokens;

  // Adds the words and returns their positions.
  std::vector<std::size_t> row(const std::vector<std::string>& words, double x, double top,
                               std::int64_t row_key, double h = 10, BlockKey block = {}) {
    std::vector<std::size_t> ids;
    for (const std::string& w : words) {
      const double width = 6.0 * static_cast<double>(u32(w).size());
      ids.push_back(tokens.size());
      tokens.emplace_back(u32(w), TokenBox{x, top, x + width, top + h}, row_key, block);
      x += width + 3;
    }
    return ids;
  }
};

TokenBox box_of(const Page& p, const std::vector<std::size_t>& ids) {
  TokenBox b = *p.tokens[ids.front()].box;
  for (std::size_t i : ids) b = union_box(b, *p.tokens[i].box);
  return b;
}

TEST(TransactionRoles, TableAndKeys) {
  ASSERT_EQ(ROLES().size(), 2u);
  EXPECT_EQ(ROLES()[0].first, "party");
  EXPECT_EQ(ROLES()[0].second.size(), 10u);
  EXPECT_EQ(ROLES()[1].first, "purpose");
  EXPECT_EQ(ROLES()[1].second.size(), 8u);
  EXPECT_EQ(ROLES()[0].second[4], U"Δικαιούχος");
  EXPECT_EQ(ROLES()[1].second[7], U"Payment reason");
  const std::vector<RoleKey>& keys = role_keys();
  ASSERT_EQ(keys.size(), 18u);
  EXPECT_EQ(&keys, &role_keys());  // built once
  EXPECT_EQ(keys[4], (RoleKey{"party", normalize_label(std::u32string_view(U"Δικαιούχος"))}));
  EXPECT_EQ(keys[10].first, "purpose");
  EXPECT_EQ(keys[9].first, "party");
}

TEST(PartyFields, LabelCellsAndValues) {
  EXPECT_TRUE(party_fields({}).empty());
  {
    std::vector<FieldToken> boxless = {FieldToken(U"Δικαιούχος:", std::nullopt, 0),
                                       FieldToken(U"Νίκος", std::nullopt, 0)};
    EXPECT_TRUE(party_fields(boxless).empty());
  }
  {  // A party label alone marks where it stands.
    Page p;
    const auto label = p.row({"Δικαιούχος"}, 72, 100, 0);
    EXPECT_EQ(party_fields(p.tokens),
              (std::vector<PartyField>{{"party", {}, box_of(p, label), {}, U""}}));
  }
  {  // A purpose label alone gives nothing.
    Page p;
    p.row({"Payment", "reason"}, 72, 100, 0);
    EXPECT_TRUE(party_fields(p.tokens).empty());
  }
  {  // A whole-cell label takes the cell below.
    Page p;
    const auto label = p.row({"Όνομα", "δικαιούχου"}, 72, 100, 0);
    const auto value = p.row({"Γεώργιος", "Παπαδόπουλος"}, 72, 112, 1);
    EXPECT_EQ(party_fields(p.tokens),
              (std::vector<PartyField>{
                  {"party", {}, box_of(p, label), {}, U""},
                  {"party", value, box_of(p, value), {}, U"Γεώργιος Παπαδόπουλος"}}));
  }
  {  // A whole cell with its colon, in capitals without accents, is a whole-cell label.
    Page p;
    const auto label = p.row({"ΔΙΚΑΙΟΥΧΟΣ:"}, 72, 100, 0);
    const auto value = p.row({"Νίκος"}, 72, 112, 1);
    EXPECT_EQ(party_fields(p.tokens),
              (std::vector<PartyField>{{"party", {}, box_of(p, label), {}, U""},
                                       {"party", value, box_of(p, value), {}, U"Νίκος"}}));
  }
  {  // An inline label needs its colon or equals sign, and is whole tokens.
    Page p;
    const auto ids = p.row({"Δικαιούχος:", "Γεώργιος", "Παπαδόπουλος"}, 72, 100, 0);
    const std::vector<std::size_t> value(ids.begin() + 1, ids.end());
    EXPECT_EQ(party_fields(p.tokens),
              (std::vector<PartyField>{
                  {"party", value, box_of(p, value), {}, U"Γεώργιος Παπαδόπουλος"}}));
    Page bare;
    bare.row({"Δικαιούχος", "Γεώργιος", "Παπαδόπουλος"}, 72, 100, 0);
    EXPECT_TRUE(party_fields(bare.tokens).empty());
    Page lone;
    const auto l = lone.row({"Payer", "name", ":", "Νίκος"}, 72, 100, 0);
    EXPECT_EQ(party_fields(lone.tokens),
              (std::vector<PartyField>{{"party", {l[3]}, box_of(lone, {l[3]}), {}, U"Νίκος"}}));
  }
  {  // The shortest label wins; the rest of the cell is the value.
    Page p;
    const auto ids = p.row({"Δικαιούχος:", "Payer", "name:", "Νίκος"}, 72, 100, 0);
    const std::vector<std::size_t> value(ids.begin() + 1, ids.end());
    EXPECT_EQ(
        party_fields(p.tokens),
        (std::vector<PartyField>{{"party", value, box_of(p, value), {}, U"Payer name: Νίκος"}}));
  }
}

TEST(PartyFields, TokenCounts) {
  // Separator-only tokens leave the value; six kept tokens are a value,
  // seven are not; a cell of twelve tokens is examined, thirteen is not.
  auto count = [](std::vector<std::string> words) {
    Page p;
    p.row(words, 72, 100, 0);
    return party_fields(p.tokens);
  };
  const std::vector<std::string> six = {"Α", "Β", "Γ", "Δ", "Ε", "Ζ"};
  std::vector<std::string> cell = {"Δικαιούχος:"};
  cell.insert(cell.end(), six.begin(), six.end());
  ASSERT_EQ(count(cell).size(), 1u);
  EXPECT_EQ(count(cell)[0].text, U"Α Β Γ Δ Ε Ζ");
  std::vector<std::string> seven = cell;
  seven.push_back("Η");
  EXPECT_TRUE(count(seven).empty());
  std::vector<std::string> twelve = cell;
  for (const char* sep : {":", ";", "=", ":;", ";"}) twelve.push_back(sep);
  ASSERT_EQ(twelve.size(), 12u);
  ASSERT_EQ(count(twelve).size(), 1u);
  EXPECT_EQ(count(twelve)[0].indices.size(), 6u);
  std::vector<std::string> thirteen = twelve;
  thirteen.push_back(";");
  EXPECT_TRUE(count(thirteen).empty());
  // Separators only: the cell reads as the whole label, with no value.
  const std::vector<PartyField> bare = count({"Δικαιούχος:", ":", ";"});
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_TRUE(bare[0].indices.empty());
}

TEST(PartyFields, LabelUnderALabelAndSharedValueCells) {
  {
    Page p;
    const auto label = p.row({"Όνομα", "αποστολέα"}, 72, 100, 0);
    p.row({"Αιτιολογία", "προς", "δικαιούχο"}, 72, 112, 1);
    EXPECT_EQ(party_fields(p.tokens),
              (std::vector<PartyField>{{"party", {}, box_of(p, label), {}, U""}}));
  }
  {  // Two labels over one value cell: two value records with its indices.
    Page p;
    const auto a = p.row({"Δικαιούχος"}, 72, 100, 0);
    const auto b = p.row({"Όνομα", "δικαιούχου"}, 180, 100, 0);
    const auto value = p.row({"Γεώργιος", "Παπαδόπουλος", "Παπαδόπουλος"}, 72, 112, 1);
    const std::vector<PartyField> got = party_fields(p.tokens);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].box, box_of(p, a));
    EXPECT_EQ(got[1].indices, value);
    EXPECT_EQ(got[2].box, box_of(p, b));
    EXPECT_EQ(got[3].indices, value);
  }
}

TEST(PartyKind, TypingTable) {
  struct Case {
    const char* text;
    std::optional<FindingType> want;
  };
  using FT = FindingType;
  const Case cases[] = {
      {"ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", FT::COMPANY_NAME},
      {"ΑΝΩΝΥΜΗ ΕΤΑΙΡΕΙΑ", FT::COMPANY_NAME},
      {"ΕΤΑΙΡΕΙΑ", std::nullopt},
      {"ΑΛΦΑ ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε.", FT::COMPANY_NAME},
      {"Alpha Ltd.", FT::COMPANY_NAME},
      {"ALPHA S.A.", FT::COMPANY_NAME},
      {"ΑΛΦΑ A.E.", FT::COMPANY_NAME},  // Latin A and E
      {"Alpha, Beta Α.Ε.", std::nullopt},
      {"ΑΛΦΑ\tΑ.Ε.", std::nullopt},
      {"ΑΛΦΑ 2000 Α.Ε.", FT::COMPANY_NAME},
      {"ΑΛΦΑ & ΣΙΑ Ο.Ε.", FT::COMPANY_NAME},
      {"Alpha Εταιρεία", std::nullopt},
      {"Γεώργιος Παπαδόπουλος", FT::NAME},
      {"Παπαδόπουλος Γεώργιος Νικολάου", FT::NAME},
      {"Γεώργιος Παπαδόπουλος Νικολάου Άλφα Βήτα", std::nullopt},
      {"Παπαδόπουλος Καραγιάννης", std::nullopt},  // no given name
      {"Γεώργιος Π.", std::nullopt},
      {"Γεώργιος Παπαδόπουλος ΕΠΕ", FT::COMPANY_NAME},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(party_kind(u32(c.text)), c.want) << c.text;
  }
}

// ---------------------------------------------------------------- association

DetectionOptions with(bool names, bool company, bool labeled) {
  DetectionOptions o = fixtures::options_with_all(false);
  o.names = names;
  o.company_name = company;
  o.labeled_identifier = labeled;
  return o;
}

// A purpose value inline on row 5 at x 300, top 200, height `h`; a sender
// label alone (height `seed_h`) with its left edge `dx` left of the value
// and its top `dy` above it.
Page purpose_page(const std::vector<std::string>& value, double dy, double dx, double h = 10,
                  double seed_h = 10, BlockKey seed_block = {}) {
  Page p;
  p.row({"Στοιχεία", "αποστολέα"}, 300 - dx, 200 - dy, 1, seed_h, std::move(seed_block));
  p.row({"Payment", "reason:"}, 210, 200, 5);  // ends 3 left of the value
  double x = 300;
  for (const std::string& w : value) {
    const double width = 6.0 * static_cast<double>(u32(w).size());
    p.tokens.emplace_back(u32(w), TokenBox{x, 200, x + width, 200 + h}, 5);
    x += width + 3;
  }
  return p;
}

TEST(AssociateParties, TypedValuesNearASeed) {
  const Page p = purpose_page({"Γεώργιος", "Παπαδόπουλος"}, 40, 0);
  const std::vector<IdentifierAssociation> got =
      associate_parties(p.tokens, with(true, true, true));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, FindingType::NAME);
  EXPECT_EQ(got[0].text, U"Γεώργιος Παπαδόπουλος");
  EXPECT_EQ(got[0].context, "transaction_party:typed_value");
  EXPECT_EQ(got[0].indices, (std::vector<std::size_t>{p.tokens.size() - 2, p.tokens.size() - 1}));
  EXPECT_FALSE(got[0].validation_status);
  EXPECT_FALSE(got[0].anchor_box);
  EXPECT_TRUE(got[0].value_boxes.empty());
  // The switch of the kind gates it; there is no fallback.
  EXPECT_TRUE(associate_parties(p.tokens, with(false, true, true)).empty());
  EXPECT_TRUE(associate_parties({}, with(true, true, true)).empty());
}

TEST(AssociateParties, Distances) {
  // A purpose value at (300, 200) of height h, and seeds of height seed_h
  // moved by (dx, dy); both limits include equality.
  struct Case {
    double h;
    double seed_h;
    double dx;
    double dy;
    bool local;
  };
  const Case cases[] = {
      {10, 10, 0, 80, true},  {10, 10, 0, 81, false},  {10, 10, 0, -80, true},
      {10, 5, 0, 80, true},   {10, 20, 0, 160, true},  {10, 20, 0, 161, false},
      {10, 10, 240, 0, true}, {10, 10, 241, 0, false}, {10, 10, -240, 0, true},
      {0, 10, 0, 20, true},   {0, 10, 1, 0, false},    {0, 10, -1, 0, false},
  };
  for (const Case& c : cases) {
    const PartyField value("purpose", {0}, {300, 200, 360, 200 + c.h}, {}, U"Γεώργιος");
    const PartyField seed("party", {}, {300 - c.dx, 200 - c.dy, 400 - c.dx, 200 - c.dy + c.seed_h},
                          {}, U"");
    EXPECT_EQ(nearby_seed(seed, value), c.local)
        << c.h << " " << c.seed_h << " " << c.dx << " " << c.dy;
  }
  const PartyField value("purpose", {0}, {300, 200, 360, 210}, {1}, U"Γεώργιος");
  EXPECT_FALSE(nearby_seed(PartyField("party", {}, {300, 190, 360, 200}, {2}, U""), value));

  // The same through the tokens of a page.
  for (const auto& [dy, local] : {std::pair{80.0, true}, std::pair{81.0, false}}) {
    const Page p = purpose_page({"Γεώργιος", "Παπαδόπουλος"}, dy, 0);
    EXPECT_EQ(associate_parties(p.tokens, with(true, true, true)).size(), local ? 1u : 0u) << dy;
  }
  const Page other = purpose_page({"Γεώργιος", "Παπαδόπουλος"}, 20, 0, 10, 10, {7});
  EXPECT_TRUE(associate_parties(other.tokens, with(true, true, true)).empty());
}

TEST(AssociateParties, RepeatsAndWordFilter) {
  // A beneficiary value and a purpose value that repeats it (case, accents
  // and final sigma aside).
  auto page = [](const std::string& party, const std::vector<std::string>& purpose) {
    Page p;
    p.row({"Όνομα", "δικαιούχου"}, 300, 150, 1);
    std::vector<std::string> words;
    for (const std::u32string& w : text::split(u32(party))) words.push_back(text::to_utf8(w));
    p.row(words, 300, 162, 2);
    p.row({"Payment", "reason:"}, 200, 200, 5);
    p.row(purpose, 300, 200, 5);  // one cell with its label
    return p;
  };
  const Page one_word = page("ΠΑΠΑΔΟΠΟΥΛΟΣ", {"Παπαδόπουλος"});
  std::vector<IdentifierAssociation> got =
      associate_parties(one_word.tokens, with(true, true, true));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, FindingType::LABELED_IDENTIFIER);
  EXPECT_EQ(got[0].context, "transaction_party:local_repeat");
  EXPECT_TRUE(associate_parties(one_word.tokens, with(true, true, false)).empty());

  const Page company = page("ΑΛΦΑ ΕΠΕ.", {"ΑΛΦΑ", "ΕΠΕ."});
  got = associate_parties(company.tokens, with(false, true, false));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, FindingType::COMPANY_NAME);
  EXPECT_EQ(got[0].context, "transaction_party:local_repeat");
  // The inner full stops of Α.Ε. fail the word filter, whatever the typing.
  EXPECT_EQ(party_kind(U"ΑΛΦΑ Α.Ε."), FindingType::COMPANY_NAME);
  EXPECT_TRUE(associate_parties(page("ΑΛΦΑ Α.Ε.", {"ΑΛΦΑ", "Α.Ε."}).tokens, with(true, true, true))
                  .empty());
  // A value that is itself a negative label for names gives nothing.
  EXPECT_TRUE(associate_parties(page("Ελληνική Δημοκρατία", {"Ελληνική", "Δημοκρατία"}).tokens,
                                with(true, true, true))
                  .empty());
  EXPECT_EQ(associate_parties(page("Ελληνική Πολιτεία", {"Ελληνική", "Πολιτεία"}).tokens,
                              with(true, true, true))
                .size(),
            1u);
}

}  // namespace
}  // namespace quorvel::transaction_fields
