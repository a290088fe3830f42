// Entity span completion over word tokens: the vocabulary, the primitives,
// the native prefilter, the stamp-cluster review and the resolver.
#include "names/entity_spans.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using entity_spans::FindingPtr;
using entity_spans::Token;
using text::u32;
using FT = FindingType;

// ---------------------------------------------------------------- page builder

// Tokens laid out word by word: every character 6 units wide, 4 units
// between words, rows 10 units high.
class Page {
 public:
  // Adds the blank-separated words of `line` as one row at (x, y); returns
  // the index of its first token.
  std::size_t row(std::string_view line, double x = 0, double y = -1, double h = 10) {
    // A negative `y` is the "stack it" signal, so a caller can't place a row above 0 by passing
    // one. An explicit 0 is honoured, as the zero-height page in the resolver tests does.
    if (y < 0) y = next_y_;
    const std::size_t first = tokens.size();
    // The words are UTF-32, so a Greek letter counts as one character: "Μαρία" is 5 characters and
    // 30 units wide. Widths taken from UTF-8 bytes would shift the coordinates the tests below
    // work out by hand.
    for (const std::u32string& w : text::split(u32(line))) {
      const double width = 6.0 * static_cast<double>(w.size());
      tokens.push_back({w, TokenBox{x, y, x + width, y + h}, row_, {}});
      x += width + 4;
    }
    // The row number rises with each call, even for a blank line that adds no token. Joining
    // depends on this number as well as on geometry, so two calls with the same `y` still make two
    // different rows.
    ++row_;
    next_y_ = y + h + 4;
    return first;
  }

  // Dereferences the optional box unchecked. Tokens made by `row` have one; a token whose box was
  // reset must not be asked for here.
  TokenBox box(std::size_t i) const { return *tokens[i].box; }
  // The envelope of tokens [from, to).
  BBox span_box(std::size_t from, std::size_t to) const {
    // The range is half-open, so a test that names its last token must pass that index plus one.
    // Callers pass at least one token.
    std::vector<TokenBox> boxes;
    for (std::size_t k = from; k < to; ++k) boxes.push_back(box(k));
    const TokenBox b = entity_spans::envelope(boxes);
    return {b[0], b[1], b[2], b[3]};
  }

  // Public so that tests can move boxes or assign whole token lists. Doing so leaves `row_` and
  // `next_y_` untouched, so a later `row` call would continue from the old layout.
  std::vector<Token> tokens;

 private:
  std::int64_t row_ = 0;
  double next_y_ = 0;
};

// Builds an input finding on page 3. That number is arbitrary but fixed, and a later test expects
// it back on the spans derived from such a finding.
FindingPtr finding(FT type, std::string text, std::optional<BBox> box,
                   std::string source = "regex") {
  auto f = std::make_shared<Finding>(type, std::move(text), 3, std::move(source));
  f->bbox = box;
  return f;
}

// Passes the findings as shared pointers, so a test can check by pointer whether the resolver
// returned the very record it was given.
std::vector<FindingPtr> run(const Page& page, const std::vector<FindingPtr>& findings,
                            entity_spans::ResolveOptions options = {}) {
  return entity_spans::resolve(page.tokens, findings, options);
}

// The findings of `result` that are not among `inputs`.
std::vector<FindingPtr> added(const std::vector<FindingPtr>& result,
                              const std::vector<FindingPtr>& inputs = {}) {
  std::vector<FindingPtr> out;
  for (const FindingPtr& f : result) {
    // Compares pointers, not contents. A copy with the same text and box counts as added, which
    // lets the tests tell a replaced finding from a kept one.
    if (std::find(inputs.begin(), inputs.end(), f) == inputs.end()) out.push_back(f);
  }
  return out;
}

std::vector<std::string> texts(const std::vector<FindingPtr>& findings) {
  std::vector<std::string> out;
  for (const FindingPtr& f : findings) out.push_back(f->text);
  return out;
}

using Texts = std::vector<std::string>;

// ---------------------------------------------------------------- vocabulary

TEST(EntitySpanVocabulary, PatternsMatchAsWritten) {
  struct Case {
    const Regex& re;
    const char* text;
    bool full;
  };
  // The vocabulary is tried on the text as given, without folding it first. That is why "εταιρεια"
  // matches but the accented "Εταιρεία" doesn't, and why "μελοσ" is a role while "μέλος" isn't:
  // callers have to drop accents before they use these patterns. Letter case is more relaxed, as
  // "ΜΕΛΟΣ" and "s.a." show.
  const Case cases[] = {
      {entity_spans::LEGAL(), "Α.Ε.", true},
      {entity_spans::LEGAL(), "ΑΕ", true},
      {entity_spans::LEGAL(), "ΑΕ.", true},
      {entity_spans::LEGAL(), "Ε.Π.Ε.", true},
      {entity_spans::LEGAL(), "ΙΚΕ", true},
      {entity_spans::LEGAL(), "S.A.", true},
      {entity_spans::LEGAL(), "s.a.", true},
      {entity_spans::LEGAL(), "Ltd", true},
      {entity_spans::LEGAL(), "ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε.", true},
      {entity_spans::LEGAL(), "ΑΝΩΝΥΜΗ \t ΕΤΑΙΡΕΙΑ", true},
      {entity_spans::LEGAL(), "εταιρεια", true},
      {entity_spans::LEGAL(), "Α.Ε.Ε.Ε.", false},
      {entity_spans::LEGAL(), "Εταιρεία", false},
      {entity_spans::LEGAL(), "Α.Ε.\n", false},  // a full match takes no trailing line feed
      {entity_spans::NAME(), "Ab", true},
      {entity_spans::NAME(), "Ίδα", true},
      {entity_spans::NAME(), "Abcdefghijklmnopqrstuvwxyzabcde", true},  // 31 letters
      {entity_spans::NAME(), "Abcdefghijklmnopqrstuvwxyzabcdef", false},
      {entity_spans::NAME(), "A", false},
      {entity_spans::NAME(), "ab", false},
      {entity_spans::NAME(), "Ab-Cd", false},
      {entity_spans::NAME(), "O'Neil", false},
      {entity_spans::NAME(), "Ab\n", false},
      {entity_spans::ATOM(), "ΑΛΦΑ", true},
      {entity_spans::ATOM(), "Α.Ε.", true},
      {entity_spans::ATOM(), "Ε.Π.Ε", true},
      {entity_spans::ATOM(), "3/2021", true},
      {entity_spans::ATOM(), "ABC-Δ/12.", true},
      {entity_spans::ATOM(), "Ν.Π.Δ.Δ.", true},
      {entity_spans::ATOM(), "12", true},
      {entity_spans::ATOM(), "-", false},
      {entity_spans::ATOM(), "Α..Ε", false},
      {entity_spans::ATOM(), "ΑΛΦΑ,", false},
      {entity_spans::ATOM(), "«ΑΛΦΑ»", false},
      {entity_spans::ATOM(), "O'NEIL", false},
      {entity_spans::ATOM(), "", false},
      {entity_spans::ATOM(), ".", false},
      {entity_spans::ROLE(), "μελοσ", true},
      {entity_spans::ROLE(), "μελος", true},
      {entity_spans::ROLE(), "ΜΕΛΟΣ", true},
      {entity_spans::ROLE(), "1. προεδροσ:", true},
      {entity_spans::ROLE(), "12) secretary :", true},
      {entity_spans::ROLE(), "signed by", true},
      {entity_spans::ROLE(), "μελοσ\n", true},  // the trailing white space of the pattern
      {entity_spans::ROLE(), "123. member", false},
      {entity_spans::ROLE(), "μέλος", false},
  };
  // `fullmatch` makes each row a statement about the whole token, so "ΑΛΦΑ," fails for its comma
  // although a valid atom starts it. The pattern prefix in the message tells apart rows that share
  // a text, such as "ΑΕ" variants under different patterns.
  for (const Case& c : cases)
    EXPECT_EQ(c.re.fullmatch(u32(c.text)).has_value(), c.full)
        << text::to_utf8(c.re.pattern()).substr(0, 20) << " on " << c.text;
  // The straight double quote counts as a quotation mark but the apostrophe doesn't, so a name
  // with an apostrophe isn't cut as if it were quoted. The size check makes a change to the set
  // show up here.
  EXPECT_NE(entity_spans::QUOTES.find(U'"'), std::u32string_view::npos);
  EXPECT_EQ(entity_spans::QUOTES.find(U'\''), std::u32string_view::npos);
  EXPECT_EQ(entity_spans::QUOTES.size(), 9u);
}

TEST(EntitySpanVocabulary, TriggerFindsWholeFoldedPhrases) {
  // Collects the matches in text order. Each is returned as it stands in the input, so the
  // expected strings show exactly which characters a trigger takes.
  const auto found = [](const char* s) {
    std::vector<std::string> out;
    for (const Match& m : entity_spans::TRIGGER().finditer(u32(s))) out.push_back(m.group_utf8());
    return out;
  };
  // The label and its continuation come back as one match, not as "εταιρειασ" and "επωνυμια"
  // apart. A scope that starts after the trigger therefore starts after the whole phrase.
  EXPECT_EQ(found("τησ εταιρειασ με την επωνυμια αλφα"), Texts{"εταιρειασ με την επωνυμια"});
  EXPECT_EQ(found("η εταιρεια με την επωνυμια"), Texts{"η εταιρεια με την επωνυμια"});
  // Word ends matter on both sides of this pair: another inflection isn't accepted through a
  // shared stem, and digits glued to "company" stop the match.
  EXPECT_TRUE(found("εταιρειεσ").empty());
  EXPECT_TRUE(found("company123").empty());
  // The colon stays outside the match, so code that needs a field label with a colon has to look
  // at the character after it.
  EXPECT_EQ(found("εργοδοτησ:"), Texts{"εργοδοτησ"});
  EXPECT_EQ(found("employer"), Texts{"employer"});
  EXPECT_EQ(found("Company Name: X"), Texts{"Company Name"});
}

// ---------------------------------------------------------------- primitives

TEST(EntitySpanPrimitives, EnvelopeCleanDashAndAtoms) {
  EXPECT_EQ(entity_spans::envelope(std::vector<TokenBox>{{1, 2, 3, 4}}), (TokenBox{1, 2, 3, 4}));
  // Each edge is taken on its own: left min(0, 2) = 0, top min(5, 3) = 3, right max(10, 8) = 10,
  // bottom max(20, 25) = 25. Neither input box has all four of these edges.
  EXPECT_EQ(entity_spans::envelope(std::vector<TokenBox>{{0, 5, 10, 20}, {2, 3, 8, 25}}),
            (TokenBox{0, 3, 10, 25}));

  struct Clean {
    const char* text;
    const char* cleaned;
  };
  // Text before the first initial quote is dropped along with the mark, so "ΕΤΑΙΡΕΙΑ«ΑΛΦΑ" leaves
  // "ΑΛΦΑ". In "„ΑΛΦΑ“" the first initial quote is the last character, so nothing is left. A
  // closing mark is stripped at the very end of the text, so the comma in "ΑΛΦΑ»," keeps the mark
  // in place.
  const Clean cleans[] = {
      {"«ΑΛΦΑ»", "ΑΛΦΑ"},        {"„ΑΛΦΑ“", ""},  // “ is the first initial quote
      {"ΕΤΑΙΡΕΙΑ«ΑΛΦΑ", "ΑΛΦΑ"}, {"\"ΑΛΦΑ\"", "ΑΛΦΑ"}, {"ΑΛΦΑ»,", "ΑΛΦΑ»,"}, {"«", ""}, {"", ""},
      {"x‛ΑΛΦΑ", "ΑΛΦΑ"},  // U+201B is initial punctuation
      {"x‟ΑΛΦΑ", "ΑΛΦΑ"},  // so is U+201F
  };
  for (const Clean& c : cleans)
    EXPECT_EQ(text::to_utf8(entity_spans::clean(u32(c.text))), c.cleaned) << c.text;

  struct Flag {
    const char* text;
    bool dash;
    bool atom;
  };
  // `company_atom` is wider than the ATOM pattern: it accepts lone dashes, "&", "/" and "και" as
  // connectors, and it accepts "«ΑΛΦΑ»", which ATOM refuses with its quotes on. One or two dash
  // characters make a dash, three don't, and the minus sign U+2212 isn't one.
  const Flag flags[] = {
      {"-", true, true},     {"–", true, true},       {"—", true, true},        {"--", true, true},
      {"---", false, false}, {"-Α", false, false},    {"\u2212", false, false}, {"", false, false},
      {"Α.Ε.", false, true}, {"«ΑΛΦΑ»", false, true}, {"&", false, true},       {"/", false, true},
      {"και", false, true},  {"ΚΑΙ", false, true},    {"ΑΛΦΑ,", false, false},  {",", false, false},
  };
  for (const Flag& f : flags) {
    EXPECT_EQ(entity_spans::dash(u32(f.text)), f.dash) << f.text;
    EXPECT_EQ(entity_spans::company_atom(u32(f.text)), f.atom) << f.text;
  }
}

TEST(EntitySpanPrimitives, GivenNamesAndIntroducers) {
  EXPECT_TRUE(entity_spans::given(U"Μαρία"));
  EXPECT_TRUE(entity_spans::given(U"Maria"));
  EXPECT_FALSE(entity_spans::given(U"Mariá"));  // accented Latin: the Greek test only
  EXPECT_FALSE(entity_spans::given(U"Τραπέζι"));
  const auto& introducers = entity_spans::person_introducers();
  // Both calls must return the same object, so the set isn't rebuilt per call and a reference to
  // it can be kept.
  EXPECT_EQ(&introducers, &entity_spans::person_introducers());
  EXPECT_TRUE(introducers.count(U"του"));
  // The entry is stored without its accent and with σ for the final ς. A lookup with the unfolded
  // word would miss it, so callers must fold first.
  EXPECT_TRUE(introducers.count(U"δικηγοροσ"));  // folded
}

TEST(EntitySpanPrimitives, JoinableBoundsAreInclusive) {
  // h = 10 throughout: the smaller token height, row_first no taller.
  const auto tok = [](double l, double t, double r, double b, std::int64_t row = 0,
                      BlockKey block = {}) {
    // The row number and block key are set apart from the coordinates, so a case can break one
    // condition while the others still hold.
    return Token{U"x", TokenBox{l, t, r, b}, row, block};
  };
  const Token a = tok(0, 0, 50, 10);
  struct Case {
    const char* label;
    Token b;
    Token row_first;
    bool joins;
  };
  // Token `a` ends at x = 50 and y = 10. With h = 10, a gap of 80 - 50 = 30 is the widest allowed
  // and 45 - 50 = -5 the deepest overlap; on the next row the top may lie between 10 - 2.5 = 7.5
  // and 10 + 16 = 26. In the last case the gap is 110 - 50 = 60, twice the normal limit, and it
  // joins because the 40-unit `row_first` raises h.
  const Case cases[] = {
      {"gap of exactly 3 h", tok(80, 0, 90, 10), a, true},
      {"gap beyond 3 h", tok(80.001, 0, 90, 10), a, false},
      {"overlap of exactly 0.5 h", tok(45, 0, 90, 10), a, true},
      {"overlap beyond 0.5 h", tok(44.999, 0, 90, 10), a, false},
      {"next row at 1.6 h", tok(0, 26, 50, 36, 1), a, true},
      {"next row beyond 1.6 h", tok(0, 26.001, 50, 36.001, 1), a, false},
      {"next row overlapping by 0.25 h", tok(0, 7.5, 50, 17.5, 1), a, true},
      {"two rows below", tok(0, 12, 50, 22, 2), a, false},
      {"next row off row_first's left edge", tok(20.001, 12, 50, 22, 1), a, false},
      {"next row at 2 h from row_first's left edge", tok(20, 12, 50, 22, 1), a, true},
      {"another block", tok(52, 0, 90, 10, 0, {1}), a, false},
      {"a tall row_first scales h", tok(110, 0, 120, 10), tok(0, 0, 50, 40), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(entity_spans::joinable(a, c.b, c.row_first), c.joins) << c.label;
  // Heights of zero give no scale to measure by. The gap here is 2 units, well within reach at
  // height 10, yet the pair is refused.
  const Token flat = tok(0, 0, 50, 0);
  EXPECT_FALSE(entity_spans::joinable(flat, tok(52, 0, 60, 0), flat));
  Token boxless = a;
  boxless.box.reset();
  // A token without a box can't be placed, so it isn't joined even to an otherwise identical
  // neighbour.
  EXPECT_FALSE(entity_spans::joinable(a, boxless, a));
}

// ---------------------------------------------------------------- prefilter

TEST(EntitySpanPrefilter, TruthTable) {
  // Each option set is a copy of `none` with one switch turned on, so a positive result can be
  // credited to that switch alone.
  const DetectionOptions none = fixtures::options_with_all(false);
  DetectionOptions company = none;
  company.company_name = true;
  DetectionOptions names = none;
  names.names = true;
  DetectionOptions en = none;
  en.en_names = true;
  struct Case {
    const char* text;
    bool company;
    bool names;
  };
  // The input is raw page text, with accents and capitals, unlike the folded input of the trigger
  // test. A dash needs white space around it, and the no-break space counts, which is why
  // "ΑΛΦΑ-ΒΗΤΑ" is refused. Digits around a dash, as in "12 – 14", don't qualify. A spaced dash
  // between words passes for companies and for names, since it may join either kind.
  const Case cases[] = {
      {"ΑΛΦΑ – ΒΗΤΑ", true, true},
      {"ΑΛΦΑ\u00a0–\u00a0ΒΗΤΑ", true, true},
      {"ΑΛΦΑ -- ΒΗΤΑ", true, true},
      {"ΑΛΦΑ-ΒΗΤΑ", false, false},
      {"12 – 14", false, false},
      {"ΑΛΦΑ --- ΒΗΤΑ", false, false},
      {"η «ΑΛΦΑ»", true, false},
      {"η \"ΑΛΦΑ\"", true, false},
      {"Εταιρεία με την επωνυμία", true, false},
      {"ΕΡΓΟΔΟΤΗΣ:", true, false},
      {"ΕΤΑΙΡΕΙΕΣ", false, false},
      // The person branch: a person relation or a signature role.
      {"εκπροσωπείται νόμιμα", false, true},
      {"Ελένη Αλφα", false, true},
      {"Η Γραμματέας", false, true},
      {"ο Αναπληρωτής", false, true},
      {"Ελένη και", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    const std::u32string t = u32(c.text);
    EXPECT_EQ(entity_spans::may_complete_native(t, company), c.company) << c.text;
    EXPECT_EQ(entity_spans::may_complete_native(t, names), c.names) << c.text;
    // The English name switch is held to the same column as the general one, Greek texts included.
    // Giving the two different branches would fail here.
    EXPECT_EQ(entity_spans::may_complete_native(t, en), c.names) << c.text;
    // With nothing enabled there is nothing to complete, so even a text that qualifies for both
    // kinds must be turned down.
    EXPECT_FALSE(entity_spans::may_complete_native(t, none)) << c.text;
  }
}

// ---------------------------------------------------------------- stamp cluster

// The rows of a block drawn above a stamp whose top is 2 units below it.
struct Block {
  Page page;
  std::vector<FindingPtr> findings;
};
// Lays the rows out from the top, then puts the stamps under them. Three rows lie at y = 0, 14 and
// 28, so the lowest edge is 38 and the stamp starts at 40. Several stamps all get the same box.
Block stamp_block(const std::vector<std::string>& rows, Visibility visibility = Visibility::VISIBLE,
                  bool boxed = true, int stamps = 1) {
  Block b;
  for (const std::string& r : rows) b.page.row(r);
  double bottom = 0;
  // Takes the largest bottom edge rather than the last token's, and stays 0 when there are no
  // tokens.
  for (const Token& t : b.page.tokens) bottom = std::max(bottom, (*t.box)[3]);
  for (int k = 0; k < stamps; ++k) {
    FindingPtr stamp = finding(FT::STAMP, "stamp", BBox{0, bottom + 2, 200, bottom + 80});
    // Visibility and box are changed on a copy, which is the record that goes into the block.
    auto edited = std::make_shared<Finding>(*stamp);
    edited->visibility = visibility;
    if (!boxed) edited->bbox.reset();
    b.findings.push_back(edited);
  }
  return b;
}

TEST(EntitySpanContactFields, DesignationStreetAndTaxAboveAStamp) {
  const Block b = stamp_block({"ΑΛΦΑ ΤΕΧΝΙΚΗ", "Οδός Πανεπιστημίου 42", "094123454"});
  // The three flags switch the output kinds one by one and the last argument is the padding. As
  // the later calls show, the third flag alone leaves just the tax number: the designation and
  // street still serve as proof but aren't reported.
  const std::vector<FindingPtr> got =
      entity_spans::contact_fields(b.page.tokens, b.findings, true, true, true, 0);
  ASSERT_EQ(texts(got), (Texts{"ΑΛΦΑ ΤΕΧΝΙΚΗ", "Οδός Πανεπιστημίου 42", "094123454"}));
  const FT kinds[] = {FT::COMPANY_NAME, FT::ADDRESS, FT::AFM};
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k]->type, kinds[k]);
    EXPECT_EQ(got[k]->source, "label_context_review");
    EXPECT_EQ(got[k]->association_context,
              "bounded_company_contact:designation_address_valid_tax_stamp");
    EXPECT_EQ(got[k]->confidence(), Confidence::REVIEW);
    // The tokens carry no page number, so the 3 has to come from the input findings.
    EXPECT_EQ(got[k]->page_number, 3);
  }
  // Here the parts are one per token even though the designation lies on a single row. The
  // resolver works differently: it leaves the parts empty for a one-row span.
  EXPECT_EQ(got[0]->bbox_parts.size(), 2u);  // one box per token
  EXPECT_EQ(got[1]->bbox_parts.size(), 3u);
  EXPECT_EQ(got[0]->bbox, b.page.span_box(0, 2));
  const auto padded = entity_spans::contact_fields(b.page.tokens, b.findings, true, true, true, 5);
  const BBox plain = *got[2]->bbox;
  // The tax token is 9 × 6 = 54 wide on the third row, so its box (0, 28, 54, 38) becomes (-5, 23,
  // 59, 43). Padding isn't clamped at 0.
  EXPECT_EQ(*padded[2]->bbox, (BBox{plain.x0 - 5, plain.y0 - 5, plain.x1 + 5, plain.y1 + 5}));
  EXPECT_EQ(texts(entity_spans::contact_fields(b.page.tokens, b.findings, false, false, true, 0)),
            Texts{"094123454"});
  EXPECT_TRUE(
      entity_spans::contact_fields(b.page.tokens, b.findings, false, false, false, 0).empty());
  // Without tokens there are no rows to examine, so a visible stamp alone yields nothing.
  EXPECT_TRUE(entity_spans::contact_fields({}, b.findings, true, true, true, 0).empty());
}

// The three rows are accepted or refused together. Most rows of the table spoil one property of
// one row and expect all three fields to vanish, not just the spoiled one.
TEST(EntitySpanContactFields, EveryCheckMustHold) {
  struct Case {
    const char* label;
    std::vector<std::string> rows;
    Texts expected;  // with every switch on
  };
  const std::vector<std::string> base = {"ΑΛΦΑ ΤΕΧΝΙΚΗ", "Οδός Πανεπιστημίου 42", "094123454"};
  // For 094123454 the weighted sum of the first eight digits is 1522, which leaves 4 modulo 11,
  // the last digit; 094123455 fails. The second number, 123456783, is valid too (1004 leaves 3),
  // so that case fails for having two tax rows. The designation is read from the top row, not the
  // one nearest the street. A final "&" adds the second row when the street comes right after it;
  // with the street on row 3 the top row stands alone.
  const Case cases[] = {
      {"wrong check digit", {base[0], base[1], "094123455"}, {}},
      {"two tax rows", {base[0], base[1], base[2], "123456783"}, {}},
      {"tax row at index 1", {base[1], base[2], "Τηλ 2101234567"}, {}},
      {"digits in two tokens", {base[0], base[1], "0941 23454"}, {}},
      {"a label before the digits", {base[0], base[1], "ΑΦΜ 094123454"}, {}},
      {"street of two tokens", {base[0], "Πανεπιστημίου 42", base[2]}, {}},
      {"house number with a Greek letter", {base[0], "Οδός Πανεπιστημίου 42Α", base[2]}, {}},
      {"house number with a Latin letter",
       {base[0], "Οδός Πανεπιστημίου 42A", base[2]},
       {base[0], "Οδός Πανεπιστημίου 42A", base[2]}},
      {"five digits are no house number", {base[0], "Οδός Πανεπιστημίου 12345", base[2]}, {}},
      {"one-token designation", {"ΑΛΦΑ", base[1], base[2]}, {}},
      {"13-token designation", {"Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ Μ Ν", base[1], base[2]}, {}},
      {"12-token designation",
       {"Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ Μ", base[1], base[2]},
       {"Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ Μ", base[1], base[2]}},
      {"rows below the tax row", {base[0], base[1], base[2], "Τηλ 2101234567"}, base},
      {"a trailing comma on the last designation word",
       {"ΑΛΦΑ Α.Ε.,", base[1], base[2]},
       {"ΑΛΦΑ Α.Ε.,", base[1], base[2]}},
      {"a comma inside the designation", {"ΑΛΦΑ, ΒΗΤΑ", base[1], base[2]}, {}},
      {"a lower-case designation word", {"ΑΛΦΑ τεχνική", base[1], base[2]}, {}},
      {"two designation rows",
       {"ΑΛΦΑ ΤΕΧΝΙΚΗ &", "ΒΗΤΑ ΚΑΙ ΣΙΑ", base[1], base[2]},
       {"ΑΛΦΑ ΤΕΧΝΙΚΗ &\nΒΗΤΑ ΚΑΙ ΣΙΑ", base[1], base[2]}},
      {"a second row without the wrap mark",
       {"ΑΛΦΑ ΤΕΧΝΙΚΗ", "ΒΗΤΑ ΚΑΙ ΣΙΑ", base[1], base[2]},
       base},
      {"street on row 3",
       {"ΑΛΦΑ ΤΕΧΝΙΚΗ &", "ΒΗΤΑ", "γραμμή χωρίς αξία", base[1], base[2]},
       {"ΑΛΦΑ ΤΕΧΝΙΚΗ &", base[1], base[2]}},
      {"a dash is no designation word", {"ΑΛΦΑ ΤΕΧΝΙΚΗ -", base[1], base[2]}, {}},
      {"nine rows", {"Α Β", "Α Β", "Α Β", "Α Β", "Α Β", "Α Β", base[0], base[1], base[2]}, {}},
      {"seven rows", {"Α Β", "Α Β", "Α Β", "Α Β", base[0], base[1], base[2]}, {}},
  };
  for (const Case& c : cases) {
    const Block b = stamp_block(c.rows);
    EXPECT_EQ(texts(entity_spans::contact_fields(b.page.tokens, b.findings, true, true, true, 0)),
              c.expected)
        << c.label;
  }
  // A stamp that isn't rendered or has no box can't anchor the block, although the three text rows
  // themselves are faultless.
  for (const Block& b : {stamp_block(base, Visibility::NON_RENDERING),
                         stamp_block(base, Visibility::VISIBLE, false)})
    EXPECT_TRUE(
        entity_spans::contact_fields(b.page.tokens, b.findings, true, true, true, 0).empty());
  // Each stamp is handled on its own, so two stamps in the same place give 2 × 3 = 6 findings.
  // Equal ones aren't merged at this stage.
  const Block twice = stamp_block(base, Visibility::VISIBLE, true, 2);
  EXPECT_EQ(
      entity_spans::contact_fields(twice.page.tokens, twice.findings, true, true, true, 0).size(),
      6u);
}

TEST(EntitySpanContactFields, WindowAndBreaks) {
  // A block whose rows are 10 high: h is 10.
  Block b = stamp_block({"ΑΛΦΑ ΤΕΧΝΙΚΗ", "Οδός Πανεπιστημίου 42", "094123454"});
  // Captures `b` by reference, so each call reads the block as it stands then, including after the
  // loop below assigns a new one.
  const auto got = [&] {
    return texts(entity_spans::contact_fields(b.page.tokens, b.findings, true, true, true, 0));
  };
  // A gap of more than 3 h above the street row drops the designation.
  for (std::size_t i = 0; i < 2; ++i) {
    (*b.page.tokens[i].box)[1] -= 40;
    (*b.page.tokens[i].box)[3] -= 40;
  }
  // The designation's bottom moves from 10 to -30 while the street row starts at 14, a gap of 44
  // against a limit of 30. Its top, at -40, is still inside the window above the stamp, so the gap
  // is what removes it.
  EXPECT_TRUE(got().empty());
  // The window reaches 16 heights above the stamp and 2 beyond its sides.
  struct Window {
    BBox stamp;
    bool found;
  };
  // With h = 10 the side margin is 20 and the reach upwards 160. A stamp starting at x = 20 just
  // reaches the rows at x = 0. The street row ends at 24 + 4 + 78 + 4 + 12 = 122, so a right edge
  // of 102 reaches it and 101.5 doesn't. A top at 160 reaches the designation at y = 0, and 160.5
  // misses it by half a unit.
  const Window windows[] = {
      {{20, 160, 200, 200}, true},     // the block's left edge at exactly 2 h
      {{20.5, 160, 200, 200}, false},  // beyond it
      {{-200, 160, 102, 200}, true},   // the street row ends exactly 2 h beyond the right edge
      {{-200, 160, 101.5, 200}, false},
      {{0, 160.5, 200, 200}, false},  // the designation more than 16 h above
  };
  for (const Window& w : windows) {
    // Builds the block again for each window, because the first check moved the designation tokens
    // and would otherwise make every window fail.
    b = stamp_block({"ΑΛΦΑ ΤΕΧΝΙΚΗ", "Οδός Πανεπιστημίου 42", "094123454"});
    auto moved = std::make_shared<Finding>(*b.findings[0]);
    moved->bbox = w.stamp;
    b.findings = {moved};
    EXPECT_EQ(got().size(), w.found ? 3u : 0u) << w.stamp;
  }
}

// ---------------------------------------------------------------- resolver

TEST(EntitySpanResolve, EmptyPagesAndSeedsThatDoNotSeed) {
  const std::vector<FindingPtr> in = {finding(FT::NAME, "Μαρία", BBox{0, 0, 30, 10})};
  // Comparing the vectors compares pointers, so with no tokens the same records must come back,
  // not equal copies.
  EXPECT_EQ(entity_spans::resolve({}, in), in);

  // Μαρία - Ελένη: a NAME seed makes the compound; a hidden or boxless one
  // seeds nothing and stays as it was.
  Page page;
  page.row("Μαρία - Ελένη");
  const BBox maria = page.span_box(0, 1);
  struct Case {
    const char* label;
    BBox seed;
    Visibility visibility;
    bool boxed;
    bool span;
  };
  // "Μαρία" is 30 units wide, so a seed 25.5 wide covers 0.85 of it and one 25.2 wide covers 0.84.
  // The limit is inclusive and measured against the token's area, not the seed's.
  const Case cases[] = {
      {"whole token", maria, Visibility::VISIBLE, true, true},
      {"85 % of the token", {0, 0, 25.5, 10}, Visibility::VISIBLE, true, true},
      {"84 % of the token", {0, 0, 25.2, 10}, Visibility::VISIBLE, true, false},
      {"hidden", maria, Visibility::NON_RENDERING, true, false},
      {"no box", maria, Visibility::VISIBLE, false, false},
  };
  for (const Case& c : cases) {
    auto seed = std::make_shared<Finding>(FT::NAME, "Μαρία", 3, "regex");
    seed->visibility = c.visibility;
    if (c.boxed) seed->bbox = c.seed;
    const std::vector<FindingPtr> result = run(page, {seed});
    if (c.span) {
      // One text in the result means the seed is gone as well: the compound that contains it takes
      // its place.
      EXPECT_EQ(texts(result), Texts{"Μαρία - Ελένη"}) << c.label;
    } else {
      EXPECT_EQ(result, std::vector<FindingPtr>{seed}) << c.label;
    }
  }
  // A zero-area token is never seeded.
  Page flat;
  flat.row("Μαρία - Ελένη", 0, 0, 0);
  // The box encloses the whole flat token, so lack of overlap can't be the reason for the refusal.
  // A token without area has no covered share to compare with the limit.
  const FindingPtr seed = finding(FT::NAME, "Μαρία", BBox{-1, -1, 40, 1});
  EXPECT_EQ(run(flat, {seed}), std::vector<FindingPtr>{seed});
}

TEST(EntitySpanResolve, StrongCompanyFieldTakesTwoToTwelveWords) {
  const char* const words = "Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ Μ Ν";
  // Tests both limits and the first value beyond each. Thirteen words yield nothing at all; the
  // value isn't cut down to the first twelve.
  for (std::size_t n : {1, 2, 12, 13}) {
    Page page;
    std::string line = "Επωνυμία:";
    const std::vector<std::u32string> w = text::split(u32(words));
    std::string value;
    for (std::size_t k = 0; k < n; ++k) value += (k ? " " : "") + text::to_utf8(w[k]);
    page.row(line + " " + value);
    const std::vector<FindingPtr> got = run(page, {});
    if (n == 2 || n == 12) {
      ASSERT_EQ(texts(got), Texts{value}) << n;
      // A strong field label needs neither a seed nor a legal form, so the evidence names just the
      // label and the seed list after "seeds=" stays empty.
      EXPECT_EQ(got[0]->association_context, "strong_company_field;seeds=");
      EXPECT_EQ(got[0]->source, "company_span");
      EXPECT_EQ(got[0]->confidence(), Confidence::HIGH);
      EXPECT_EQ(got[0]->page_number, 0);  // no input finding
    } else {
      EXPECT_TRUE(got.empty()) << n;
    }
  }
}

// The strong field labels are matched on folded text, so a label that
// ends in a final sigma is one too.
TEST(EntitySpanResolve, StrongCompanyFieldLabelsEndingInSigma) {
  for (const char* label : {"Εργοδότης:", "ΕΡΓΟΔΟΤΗΣ:", "Employer:"}) {
    Page page;
    page.row(std::string(label) + " ΑΛΦΑ ΒΗΤΑ");
    const std::vector<FindingPtr> got = run(page, {});
    ASSERT_EQ(texts(got), Texts{"ΑΛΦΑ ΒΗΤΑ"}) << label;
    EXPECT_EQ(got[0]->association_context, "strong_company_field;seeds=") << label;
  }
}

TEST(EntitySpanResolve, CompanyScopes) {
  struct Case {
    const char* label;
    std::vector<std::string> rows;
    // A COMPANY_NAME seed over these tokens of the page (none when empty).
    std::vector<std::size_t> seed;
    Texts spans;
    // Looked at only when a span is expected, so the cases without one leave it empty.
    const char* evidence;
  };
  // A scope opens after a trigger label, at a quoted word that is seeded, or at the word before a
  // dash with a known company behind it, and it needs a legal form to close it. It covers two rows
  // at most, so "Α.Ε." on a third row comes too late. In the first case "έδρα" follows the legal
  // form and stays out. A seeded quoted span loses its opening « but keeps the closing », while
  // after a trigger label both marks stay.
  const Case cases[] = {
      {"trigger to a suffix on the next row",
       {"η εταιρεία με την επωνυμία ΑΛΦΑ ΤΕΧΝΙΚΗ", "ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ Α.Ε. έδρα"},
       {},
       {"ΑΛΦΑ ΤΕΧΝΙΚΗ\nΚΑΤΑΣΚΕΥΑΣΤΙΚΗ Α.Ε."},
       "company_label+legal_form;seeds="},
      {"suffix on the third row", {"η εταιρεία ΑΛΦΑ", "ΤΕΧΝΙΚΗ", "Α.Ε."}, {}, {}, ""},
      {"a legal form first in the scope is no suffix",
       {"επωνυμία Α.Ε. ΑΛΦΑ Α.Ε."},
       {},
       {"Α.Ε. ΑΛΦΑ Α.Ε."},
       "company_label+legal_form;seeds="},
      {"a quoted designation needs a seed", {"η «ΑΛΦΑ ΒΗΤΑ Α.Ε.» υπέγραψε"}, {}, {}, ""},
      {"a seeded quoted designation",
       {"η «ΑΛΦΑ ΒΗΤΑ Α.Ε.» υπέγραψε"},
       {1, 2},
       {"ΑΛΦΑ ΒΗΤΑ Α.Ε.»"},
       "quoted_designation+legal_form;seeds=regex"},
      {"a lone opening mark moves the start",
       {"η « ΑΛΦΑ ΒΗΤΑ Α.Ε.» υπέγραψε"},
       {2, 3},
       {"ΑΛΦΑ ΒΗΤΑ Α.Ε.»"},
       "quoted_designation+legal_form;seeds=regex"},
      {"a trigger label overrides the quote",
       {"επωνυμία «ΑΛΦΑ Α.Ε.»"},
       {},
       {"«ΑΛΦΑ Α.Ε.»"},
       "company_label+legal_form;seeds="},
      {"a straight quote is cut nowhere",
       {"η \"ΑΛΦΑ Α.Ε.\" υπέγραψε"},
       {1},
       {"\"ΑΛΦΑ Α.Ε.\""},
       "quoted_designation+legal_form;seeds=regex"},
      {"a dash before an existing company",
       {"του ΑΛΦΑ - ΒΗΤΑ ΤΕΧΝΙΚΗ Α.Ε."},
       {4, 5},
       {"ΑΛΦΑ - ΒΗΤΑ ΤΕΧΝΙΚΗ Α.Ε."},
       "existing_company_connector+legal_form;seeds=regex"},
      {"no dash, no connector start", {"του ΑΛΦΑ ΒΗΤΑ ΤΕΧΝΙΚΗ Α.Ε."}, {3, 4}, {}, ""},
      {"two connectors in a row end the scope", {"εταιρεία ΑΛΦΑ – & ΒΗΤΑ Α.Ε."}, {}, {}, ""},
      {"a lower-case word ends a scope", {"εταιρεία ΑΛΦΑ και τεχνική Α.Ε."}, {}, {}, ""},
  };
  for (const Case& c : cases) {
    Page page;
    for (const std::string& r : c.rows) page.row(r);
    std::vector<FindingPtr> in;
    if (!c.seed.empty()) {
      std::string seed_text;
      for (std::size_t k : c.seed)
        seed_text += (seed_text.empty() ? "" : " ") + text::to_utf8(page.tokens[k].text);
      // The seed's box runs from the first to the last listed token; the +1 turns the inclusive
      // last index into the exclusive end `span_box` expects.
      in.push_back(
          finding(FT::COMPANY_NAME, seed_text, page.span_box(c.seed.front(), c.seed.back() + 1)));
    }
    const std::vector<FindingPtr> got = run(page, in);
    // Removes the seed from the comparison if it survived, so cases that expect no span aren't
    // disturbed by it.
    const std::vector<FindingPtr> spans = added(got, in);
    EXPECT_EQ(texts(spans), c.spans) << c.label;
    if (!spans.empty()) {
      EXPECT_EQ(spans[0]->association_context, c.evidence) << c.label;
      EXPECT_EQ(got.size(), 1u) << c.label << ": the seed gives way to the span";
    }
  }
}

TEST(EntitySpanResolve, ScopesEndAfterThirtyTwoTokens) {
  // With 31 words the legal form is the 32nd token of the scope, the last one admitted. With 32
  // words it is the 33rd, and without it no span is made.
  for (std::size_t words : {30, 31, 32}) {
    Page page;
    std::string line = "εταιρεία";
    for (std::size_t k = 0; k < words; ++k) line += " ΑΑ";
    page.row(line + " Α.Ε.");
    // The scope starts at the first ΑΑ: the suffix is its token words + 1.
    EXPECT_EQ(added(run(page, {})).size(), words < 32 ? 1u : 0u) << words;
  }
}

TEST(EntitySpanResolve, EmittedBoxesAndTexts) {
  // The two value tokens at (10, 20, 50, 30) and (55, 21, 80, 31).
  Page page;
  // Set directly rather than through `row`, because the values must sit one unit apart in height.
  // On a level row a box taken from one token alone would have the right top and bottom.
  page.tokens = {{U"Επωνυμία:", TokenBox{0, 20, 8, 30}, 0, {}},
                 {U"ΑΛΦΑ", TokenBox{10, 20, 50, 30}, 0, {}},
                 {U"ΒΗΤΑ", TokenBox{55, 21, 80, 31}, 0, {}}};
  std::vector<FindingPtr> got = run(page, {});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->text, "ΑΛΦΑ ΒΗΤΑ");
  // Left and top come from the first value token, right and bottom from the second, and the
  // label's box at x = 0 isn't included.
  EXPECT_EQ(got[0]->bbox, (BBox{10, 20, 80, 31}));
  EXPECT_TRUE(got[0]->bbox_parts.empty());
  got = run(page, {}, {.padding = 5});
  // The padding of 5 is applied once, around the finished envelope: 10 - 5, 20 - 5, 80 + 5, 31 +
  // 5.
  EXPECT_EQ(got[0]->bbox, (BBox{5, 15, 85, 36}));
  EXPECT_TRUE(got[0]->bbox_parts.empty());

  // Over two rows: a line feed between them, one padded part per row.
  Page wrapped;
  wrapped.row("εταιρεία ΑΛΦΑ ΒΗΤΑ");
  wrapped.row("Α.Ε.");
  got = run(wrapped, {}, {.padding = 5});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->text, "ΑΛΦΑ ΒΗΤΑ\nΑ.Ε.");
  // The first row's part starts after the label, at x = 52, and ends at 104; the second row's
  // "Α.Ε." covers 0 to 24. They are padded separately, so the parts overlap vertically between y =
  // 9 and 15.
  const BBox first = wrapped.span_box(1, 3);
  const BBox second = wrapped.span_box(3, 4);
  ASSERT_EQ(got[0]->bbox_parts.size(), 2u);
  EXPECT_EQ(got[0]->bbox_parts[0], (BBox{first.x0 - 5, first.y0 - 5, first.x1 + 5, first.y1 + 5}));
  EXPECT_EQ(got[0]->bbox_parts[1],
            (BBox{second.x0 - 5, second.y0 - 5, second.x1 + 5, second.y1 + 5}));
  // The overall box takes its left edge from the second row and its right edge from the first,
  // giving (-5, -5, 109, 29). It also covers blank space beside "Α.Ε.", which the parts leave out.
  EXPECT_EQ(got[0]->bbox, (BBox{second.x0 - 5, first.y0 - 5, first.x1 + 5, second.y1 + 5}));

  // Seed sources of the span's kind only, once each.
  Page seeded;
  seeded.row("του ΑΛΦΑ - ΒΗΤΑ ΤΕΧΝΙΚΗ Α.Ε.");
  // Two company seeds share the source "regex", which must be listed once. The address finding
  // lies inside the span too, but its source "ner" must not appear, being of another kind.
  const std::vector<FindingPtr> in = {finding(FT::COMPANY_NAME, "ΤΕΧΝΙΚΗ", seeded.span_box(4, 5)),
                                      finding(FT::COMPANY_NAME, "Α.Ε.", seeded.span_box(5, 6)),
                                      finding(FT::ADDRESS, "ΒΗΤΑ", seeded.span_box(3, 4), "ner")};
  got = added(run(seeded, in), in);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->association_context, "existing_company_connector+legal_form;seeds=regex");
}

TEST(EntitySpanResolve, CompoundNames) {
  struct Case {
    const char* label;
    const char* row;
    // NAME seeds: token ranges [first, last] and their sources.
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> seeds;
    // NAME here means there is no further seed; any other type adds one over the left word.
    FT other = FT::NAME;  // the kind of a further seed on the left word
    const char* span;     // empty: nothing emitted
    const char* evidence = "";
  };
  // The word before the dash must be seeded unless a person-name label precedes it; a role word
  // alone doesn't replace the seed. The right word must be a known given name or the pair must
  // follow a label or role, and this context is what the evidence reports when present. A seed may
  // start at most three words before the left one and then widens the span to its own start.
  // Sources are listed in sorted order, whatever order the seeds came in.
  const Case cases[] = {
      {"a seed on the left word",
       "Μαρία - Ελένη",
       {{0, 0, "regex"}},
       FT::NAME,
       "Μαρία - Ελένη",
       "compound_connector+name_lexicon;seeds=regex"},
      {"two seed sources",
       "Μαρία - Ελένη",
       {{0, 0, "regex"}, {0, 0, "name_heuristic"}},
       FT::NAME,
       "Μαρία - Ελένη",
       "compound_connector+name_lexicon;seeds=name_heuristic,regex"},
      {"a person-name label without a seed",
       "Ονοματεπώνυμο: Μαρία - Ελένη",
       {},
       FT::NAME,
       "Μαρία - Ελένη",
       "compound_connector+person_context;seeds="},
      {"a role word without a seed", "Μέλος Μαρία - Ελένη", {}, FT::NAME, ""},
      {"a seed on the right word only", "Μαρία - Ελένη", {{2, 2, "regex"}}, FT::NAME, ""},
      {"a trailing comma",
       "Μαρία - Ελένη, και",
       {{0, 0, "regex"}},
       FT::NAME,
       "Μαρία - Ελένη,",
       "compound_connector+name_lexicon;seeds=regex"},
      {"a company seed", "Μαρία - Ελένη", {{0, 0, "regex"}}, FT::COMPANY_NAME, ""},
      {"a seed from i - 3",
       "ένα δύο τρία Κώστα Μαρία - Ελένη",
       {{1, 4, "regex"}},
       FT::NAME,
       "δύο τρία Κώστα Μαρία - Ελένη",
       "compound_connector+name_lexicon;seeds=regex"},
      {"a seed from i - 4", "ένα δύο τρία Κώστα Μαρία - Ελένη", {{0, 4, "regex"}}, FT::NAME, ""},
      {"the widest credible seed",
       "ένα δύο Μαρία - Ελένη",
       {{1, 2, "a"}, {0, 2, "b"}},
       FT::NAME,
       "ένα δύο Μαρία - Ελένη",
       "compound_connector+name_lexicon;seeds=a,b"},
      {"a role word and an unknown right word",
       "Μέλος Μαρία - Ξυλούρη",
       {{1, 1, "regex"}},
       FT::NAME,
       "Μαρία - Ξυλούρη",
       "compound_connector+person_context;seeds=regex"},
      {"an unknown right word without context", "Μαρία - Ξυλούρη", {{0, 0, "regex"}}, FT::NAME, ""},
  };
  for (const Case& c : cases) {
    Page page;
    page.row(c.row);
    std::vector<FindingPtr> in;
    for (const auto& [from, to, source] : c.seeds) {
      std::string t;
      for (std::size_t k = from; k <= to; ++k)
        t += (t.empty() ? "" : " ") + text::to_utf8(page.tokens[k].text);
      // Seed ranges in the table are inclusive at both ends, hence the +1 for the half-open
      // `span_box`.
      in.push_back(finding(FT::NAME, t, page.span_box(from, to + 1), source));
    }
    if (c.other != FT::NAME) {
      // Counts back from the end, so this works for rows that end in exactly left word, dash and
      // right word, as the one case using it does.
      const std::size_t left = page.tokens.size() - 3;
      in.push_back(finding(c.other, "x", page.span_box(left, left + 1)));
    }
    // The person grammar that follows may add a span of its own after the
    // role word; only the compound pass is judged here.
    std::vector<FindingPtr> spans = added(run(page, in), in);
    std::erase_if(spans, [](const FindingPtr& f) { return f->source == "name_span_review"; });
    // The kept seeds were already filtered out by pointer, so an empty list here means that no new
    // compound was made.
    if (std::string(c.span).empty()) {
      EXPECT_TRUE(spans.empty()) << c.label;
      continue;
    }
    ASSERT_EQ(texts(spans), Texts{c.span}) << c.label;
    EXPECT_EQ(spans[0]->association_context, c.evidence) << c.label;
    EXPECT_EQ(spans[0]->source, "compound_name_review");
    EXPECT_EQ(spans[0]->confidence(), Confidence::REVIEW);
  }
  // The three tokens must share a row.
  Page split;
  split.row("Μαρία -");
  split.row("Ελένη");
  const std::vector<FindingPtr> in = {finding(FT::NAME, "Μαρία", split.span_box(0, 1))};
  // The seed is on the left word and the right word is a known given name, so the row break alone
  // prevents the compound. The input comes back as the same record.
  EXPECT_EQ(run(split, in), in);
}

TEST(EntitySpanResolve, MergeReplacesShorterFindingsAndKeepsTheFirstOfEquals) {
  Page page;
  page.row("Μαρία - Ελένη");
  const FindingPtr seed = finding(FT::NAME, "Μαρία", page.span_box(0, 1));
  const FindingPtr date = finding(FT::DATE, "Μαρία", page.span_box(0, 1));
  const FindingPtr twin = finding(FT::DATE, "Μαρία", page.span_box(0, 1));
  const std::vector<FindingPtr> result = run(page, {seed, date, twin});
  // Three findings go in. The NAME seed gives way to the longer name span, the twin is dropped as
  // a duplicate, and the date stays: it covers the same word but is of another type. Kept inputs
  // come before the new span.
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], date) << "the first of two equal findings, the very record";
  EXPECT_EQ(result[1]->text, "Μαρία - Ελένη");

  // A span of the same text replaces a typed field value it covers, and
  // nothing else of that text.
  Page field;
  field.row("Επωνυμία: ΑΛΦΑ ΒΗΤΑ");
  // The value tokens span x = 58 to 110, and this box is one unit narrower on each side. The new
  // span thus covers it without being equal to it, so the duplicate rule can't decide the case.
  const BBox inner = {field.span_box(1, 3).x0 + 1, 0, field.span_box(1, 3).x1 - 1, 10};
  auto typed = std::make_shared<Finding>(FT::COMPANY_NAME, "ΑΛΦΑ ΒΗΤΑ", 3, "regex");
  typed->bbox = inner;
  typed->association_context = "typed_privacy_field:COMPANY_NAME";
  auto plain = std::make_shared<Finding>(*typed);
  // The copy differs from `typed` in this one field, so the different outcomes below depend on the
  // association context alone.
  plain->association_context.reset();
  EXPECT_EQ(run(field, {typed}).size(), 1u);
  // One result isn't enough: it has to be the new span rather than the typed value, which the
  // pointer comparison shows.
  EXPECT_NE(run(field, {typed})[0], typed);
  const std::vector<FindingPtr> kept = run(field, {plain});
  // Without the typed context, a covered finding with the same text isn't a shorter one to be
  // replaced. Both records stay, the input first.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], plain);
}

}  // namespace
}  // namespace quorvel
