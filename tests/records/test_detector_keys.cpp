/*
 * Checks how findings are compared by value and place, and which of them survive when duplicates
 * and fragments are dropped. The pair predicates differ in strictness over text, version and
 * geometry, and the case tables mark where each one stops; the symmetric ones are run in both
 * argument orders. The list functions return a KeepMask with one flag per input, in input order,
 * and the company filter also returns the surviving findings. Findings are built by at() and
 * versioned(), so a row differs from its partner only in what it names. Boxes give left, top,
 * right and bottom, in that order.
 */
#include "records/detector_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_set>

#include "base/text.h"

namespace quorvel {
namespace {

using Boxes = std::vector<BBox>;

// A finding with geometry; parts empty unless given.
Finding at(FindingType type, std::string text, std::optional<BBox> box, Boxes parts = {},
           std::string source = "regex", int page = 0) {
  Finding f(type, std::move(text), page, std::move(source));
  // The box and the parts are stored as given, with no check that one encloses the other. Some
  // tests below need geometry that does not agree with itself.
  f.bbox = box;
  f.bbox_parts = std::move(parts);
  return f;
}

// Works on its own copy, so one base finding can serve several versions without being changed.
Finding versioned(Finding f, std::optional<std::string> version) {
  f.source_version = std::move(version);
  return f;
}

// ---------------------------------------------------------------- keys

TEST(FindingKeys, ValueKeyIsKindTextPageAndOcrFlag) {
  // The key has neither geometry nor source: a finding with the same kind, text, page and OCR flag
  // has the same key wherever it lies on the page.
  Finding native = at(FindingType::AFM, "123456789", BBox{1, 1, 5, 5});
  Finding ocr = native;
  ocr.ocr_only = true;
  EXPECT_EQ(finding_key(native), (FindingKey{FindingType::AFM, "123456789", 0, false}));
  EXPECT_NE(finding_key(native), finding_key(ocr));
  EXPECT_TRUE(same_bound_occurrence(native, ocr));  // provenance plays no part
  Finding spaced = native;
  spaced.text = "123456789 ";
  EXPECT_NE(finding_key(native), finding_key(spaced));  // no folding in keys
}

TEST(FindingKeys, OccurrenceKeyKeepsItsThreeGeometryFormsApart) {
  const BBox r{10, 10, 60, 20};
  // With neither box nor parts the geometry is the empty alternative, not a zero box, so such a
  // finding cannot be confused with one at the origin.
  const Finding bare = versioned(at(FindingType::NAME, "Μαρία", std::nullopt), std::nullopt);
  const OccurrenceKey k0 = occurrence_key(bare);
  EXPECT_EQ(k0.value_key, finding_key(bare));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(k0.geometry));
  EXPECT_FALSE(k0.source_version);

  const Finding box_only = versioned(at(FindingType::NAME, "Μαρία", r), "v");
  const Finding one_part = versioned(at(FindingType::NAME, "Μαρία", r, {r}), "v");
  const Finding two_parts = versioned(
      at(FindingType::NAME, "Μαρία", r, {BBox{10, 10, 30, 20}, BBox{32, 10, 60, 20}}), "v");
  const OccurrenceKey k1 = occurrence_key(box_only);
  const OccurrenceKey k2 = occurrence_key(one_part);
  const OccurrenceKey k3 = occurrence_key(two_parts);
  EXPECT_EQ(std::get<BBox>(k1.geometry), r);
  // When parts exist they become the geometry and the envelope is left out, even where the single
  // part equals it.
  EXPECT_EQ(std::get<Boxes>(k2.geometry), Boxes{r});
  EXPECT_EQ(k1.source_version, "v");
  // A one-part sequence is not the bare box it holds.
  EXPECT_NE(k1, k2);
  EXPECT_NE(k2, k3);
  EXPECT_NE(k0, k1);
  // Five keys go in and four remain, because the second key of box_only equals k1. That exercises
  // the hash as well as the equality.
  std::unordered_set<OccurrenceKey> keys{k0, k1, k2, k3, occurrence_key(box_only)};
  EXPECT_EQ(keys.size(), 4u);
  // The version is part of the key.
  EXPECT_NE(k1, occurrence_key(versioned(box_only, "w")));
  EXPECT_NE(k1, occurrence_key(versioned(box_only, std::nullopt)));
}

// ---------------------------------------------------------------- same bound occurrence

struct PairCase {
  const char* what;
  Finding a;
  Finding b;
  // The result expected in both argument orders.
  bool expected;
};

// Fixes kind, page, source and version "v1", so that two calls with the same arguments are the
// same occurrence and each row shows the effect of one change.
Finding name_at(std::optional<BBox> box, Boxes parts = {}, std::string text = "Μαρία Παππά") {
  return versioned(at(FindingType::NAME, std::move(text), box, std::move(parts)), "v1");
}

TEST(SameBoundOccurrence, Cases) {
  const BBox r{10, 10, 60, 20};
  // Two words on one row: their envelope is exactly r, with a gap between x 30 and 32.
  const Boxes tokens{BBox{10, 10, 30, 20}, BBox{32, 10, 60, 20}};
  // Two lines of text, 10 to 20 and 22 to 32. Their envelope also covers the empty area right of
  // the second line.
  const Boxes two_rows{BBox{10, 10, 60, 20}, BBox{10, 22, 40, 32}};
  const BBox two_row_envelope{10, 10, 60, 32};
  // Takes the finding by value, so the change is made to a copy and can be written inside the
  // table.
  auto with = [](Finding f, auto change) {
    change(f);
    return f;
  };
  // Text is compared with white space ignored, a no-break space included, but a zero-width space
  // counts as a character. Edges that are 0.0005 apart still match and 0.002 apart do not, unless
  // one box lies inside the other. Overlap alone is not enough: 0 to 100 against 10 to 110 shares
  // 90% and is refused. A box or part without area, or no geometry at all, refuses the pair. In
  // the last row the envelopes are equal, yet the token from 70 to 90 has no counterpart on the
  // other side.
  const PairCase cases[] = {
      {"identical single boxes", name_at(r), name_at(r), true},
      {"white space differs only", name_at(r), name_at(r, {}, "  Μαρία\n\u00a0Παππά "), true},
      {"zero-width space is not white space", name_at(r), name_at(r, {}, "Μαρία\u200bΠαππά"),
       false},
      {"visibility differs", name_at(r),
       with(name_at(r), [](Finding& f) { f.visibility = Visibility::NON_RENDERING; }), false},
      {"version differs", name_at(r), versioned(name_at(r), "v2"), false},
      {"one version absent", name_at(r), versioned(name_at(r), std::nullopt), false},
      {"kind differs", name_at(r),
       with(name_at(r), [](Finding& f) { f.type = FindingType::COMPANY_NAME; }), false},
      {"page differs", name_at(r), with(name_at(r), [](Finding& f) { f.page_number = 1; }), false},
      {"source differs", name_at(r), with(name_at(r), [](Finding& f) { f.source = "ner"; }), true},
      {"no geometry on either", name_at(std::nullopt), name_at(std::nullopt), false},
      {"zero width envelope", name_at(BBox{10, 10, 10, 20}), name_at(BBox{10, 10, 10, 20}), false},
      {"zero height part", name_at(r, {BBox{10, 10, 30, 10}, BBox{32, 10, 60, 20}}), name_at(r),
       false},
      {"shift 0.0005", name_at(r), name_at(BBox{10.0005, 10, 60.0005, 20}), true},
      {"shift 0.002", name_at(r), name_at(BBox{10.002, 10, 60.002, 20}), false},
      {"left edge 0.002 inside", name_at(r), name_at(BBox{10.002, 10, 60, 20}), true},
      {"90% overlap, no nesting", name_at(BBox{0, 0, 100, 10}), name_at(BBox{10, 0, 110, 10}),
       false},
      {"row box against its tokens", name_at(r, tokens), name_at(r), true},
      {"tokens against a wider row box", name_at(r, tokens), name_at(BBox{9, 9, 61, 21}), true},
      {"tokens against a shifted row box", name_at(r, tokens), name_at(BBox{20, 10, 70, 20}),
       false},
      {"two-row parts against one box", name_at(two_row_envelope, two_rows),
       name_at(two_row_envelope), false},
      {"two-row parts in another order", name_at(two_row_envelope, two_rows),
       name_at(two_row_envelope, {two_rows[1], two_rows[0]}), true},
      {"token not supported by the row",
       name_at(BBox{10, 10, 90, 20}, {BBox{10, 10, 30, 20}, BBox{70, 10, 90, 20}}),
       name_at(BBox{10, 10, 90, 20}, {BBox{10, 10, 50, 20}, BBox{52, 10, 68, 20}}), false},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(same_bound_occurrence(c.a, c.b), c.expected) << c.what;
    // The relation has to be symmetric, although in rows with tokens the two sides hold different
    // forms of geometry.
    EXPECT_EQ(same_bound_occurrence(c.b, c.a), c.expected) << c.what << " (swapped)";
  }
}

// ---------------------------------------------------------------- coverage

TEST(CoversDiscovery, ExactValueAndFullCoverage) {
  const Finding retained = at(FindingType::AFM, "123456789", BBox{0, 0, 100, 10});
  EXPECT_TRUE(covers_discovery(retained, at(FindingType::AFM, "123456789", BBox{0, 0, 100, 10})));
  EXPECT_TRUE(covers_discovery(retained, at(FindingType::AFM, "123456789", BBox{20, 2, 40, 8})));
  // Coverage has no tolerance: a right edge 0.0005 beyond the retained box is refused, while
  // same_bound_occurrence accepts a shift of that size.
  EXPECT_FALSE(
      covers_discovery(retained, at(FindingType::AFM, "123456789", BBox{0, 0, 100.0005, 10})));
  // The text must be equal to the last character, so one trailing space is enough to refuse.
  EXPECT_FALSE(covers_discovery(retained, at(FindingType::AFM, "123456789 ", BBox{20, 2, 40, 8})));
  EXPECT_FALSE(covers_discovery(retained, at(FindingType::PHONE, "123456789", BBox{20, 2, 40, 8})));
  EXPECT_FALSE(covers_discovery(
      retained, at(FindingType::AFM, "123456789", BBox{20, 2, 40, 8}, {}, "regex", 1)));
  // Without a box on the discovered side nothing shows where it lies, so equal values do not help.
  // The next check has no box on either side and is refused for the same reason.
  EXPECT_FALSE(covers_discovery(retained, at(FindingType::AFM, "123456789", std::nullopt)));
  EXPECT_FALSE(covers_discovery(at(FindingType::AFM, "1", std::nullopt),
                                at(FindingType::AFM, "1", std::nullopt)));
  // One retained part holding both discovered parts.
  const Finding two =
      at(FindingType::AFM, "123456789", BBox{1, 1, 90, 9}, {BBox{1, 1, 40, 9}, BBox{50, 1, 90, 9}});
  EXPECT_TRUE(covers_discovery(retained, two));
  // Coverage runs one way: the two parts leave x 40 to 50 open and do not reach the edges of the
  // retained box.
  EXPECT_FALSE(covers_discovery(two, retained));
  // Versions, OCR flag, visibility and source take no part.
  Finding other = at(FindingType::AFM, "123456789", BBox{20, 2, 40, 8}, {}, "ocr");
  // Four differences at once are still covered, so callers that care about versions have to
  // compare them elsewhere, as covers_validation_evidence does.
  other.ocr_only = true;
  other.visibility = Visibility::NON_RENDERING;
  other.source_version = "x";
  EXPECT_TRUE(covers_discovery(retained, other));
  // Texts that differ only in white space: one bound occurrence, no coverage.
  const Finding spaced = at(FindingType::AFM, "123 456 789", BBox{0, 0, 100, 10});
  const Finding broken = at(FindingType::AFM, "123\n456  789", BBox{0, 0, 100, 10});
  EXPECT_TRUE(same_bound_occurrence(spaced, broken));
  EXPECT_FALSE(covers_discovery(spaced, broken));
}

TEST(CoversValidationEvidence, FailedTaxNumberAgainstItsClassification) {
  // The text is the same for every finding in this test, so kind, source, box and version alone
  // decide.
  const auto make = [](FindingType type, std::string source, BBox box,
                       std::optional<std::string> version) {
    return versioned(at(type, "123456780", box, {}, std::move(source)), std::move(version));
  };
  const BBox outer{0, 0, 100, 10};
  const BBox inner{10, 1, 90, 9};
  const Finding afm = make(FindingType::AFM, "regex", outer, "v");
  const Finding failed = make(FindingType::LABELED_IDENTIFIER, "tax_label_failed_afm", inner, "v");
  // The kinds differ, AFM against LABELED_IDENTIFIER. They are accepted as a pair because the
  // source of the second says that it failed as an AFM; with the source "regex" the next check
  // refuses the same pair.
  EXPECT_TRUE(covers_validation_evidence(afm, failed));
  EXPECT_FALSE(
      covers_validation_evidence(afm, make(FindingType::LABELED_IDENTIFIER, "regex", inner, "v")));
  // The exception is tied to the kind that failed: a phone number does not cover a failed tax
  // number.
  EXPECT_FALSE(covers_validation_evidence(make(FindingType::PHONE, "regex", outer, "v"), failed));
  // Equal boxes do not help when the versions are "w" and "v". An absent version against a present
  // one is refused as well.
  EXPECT_FALSE(covers_validation_evidence(
      make(FindingType::AFM, "regex", inner, "w"),
      make(FindingType::LABELED_IDENTIFIER, "tax_label_failed_afm", inner, "v")));
  EXPECT_FALSE(
      covers_validation_evidence(make(FindingType::AFM, "regex", inner, std::nullopt), failed));
  // Without a failed status it is plain coverage, versions still compared.
  EXPECT_TRUE(covers_validation_evidence(afm, make(FindingType::AFM, "regex", inner, "v")));
  // Same kind and text, and the box is covered, so covers_discovery would accept this pair; the
  // version is what refuses it.
  EXPECT_FALSE(covers_validation_evidence(afm, make(FindingType::AFM, "regex", inner, "w")));
  // The failed finding may be the retained one; full coverage still decides.
  EXPECT_TRUE(covers_validation_evidence(make(FindingType::AFM, "tax_label_failed_afm", outer, "v"),
                                         make(FindingType::AFM, "regex", inner, "v")));
  // The failed finding has the inner box, 10 to 90, and cannot cover 0 to 100.
  EXPECT_FALSE(covers_validation_evidence(failed, afm));
}

// ---------------------------------------------------------------- same position

TEST(SamePosition, Cases) {
  // Kind and text have defaults because single boxes are compared by place alone.
  const auto box = [](BBox b, FindingType t = FindingType::AFM, std::string text = "x") {
    return at(t, std::move(text), b);
  };
  // Without a box only page, version and kind are left to decide, so both kind and text are
  // spelled out in each row.
  const auto none = [](FindingType t, std::string text) {
    return at(t, std::move(text), std::nullopt);
  };
  const BBox r{10, 10, 60, 20};
  const Boxes tokens{BBox{10, 10, 30, 20}, BBox{32, 10, 60, 20}};
  // Page and version must match, and an absent version matches only an absent one. Two findings
  // without boxes share a position unless one is a name or a company. With parts, kind and text
  // must be equal and coverage is exact. Single boxes can pass by overlap of at least 0.8: 0 to
  // 100 against 20 to 120 with height 10 shares 800 of 1000 and passes, while a shift of 21 shares
  // 790 and fails. A box without area never matches, even inside the other one.
  const PairCase cases[] = {
      {"different pages", box(r), at(FindingType::AFM, "x", r, {}, "regex", 1), false},
      {"different versions", versioned(box(r), "a"), versioned(box(r), "b"), false},
      {"one version absent", versioned(box(r), "a"), box(r), false},
      {"no geometry, other kinds and texts", none(FindingType::AFM, "1"),
       none(FindingType::PHONE, "2"), true},
      {"no geometry, a name", none(FindingType::AFM, "1"), none(FindingType::NAME, "2"), false},
      {"no geometry, a company", none(FindingType::COMPANY_NAME, "1"),
       none(FindingType::PHONE, "1"), false},
      {"no geometry, two equal names", none(FindingType::NAME, "Μαρία"),
       none(FindingType::NAME, "Μαρία"), false},
      {"one without a box", box(r), none(FindingType::AFM, "x"), false},
      {"parts cover the box", at(FindingType::NAME, "Μαρία", r, tokens),
       at(FindingType::NAME, "Μαρία", r), true},
      {"parts, other text", at(FindingType::NAME, "Μαρία", r, tokens),
       at(FindingType::NAME, "Μαρίας", r), false},
      {"parts, other kind", at(FindingType::NAME, "Μαρία", r, tokens),
       at(FindingType::ADDRESS, "Μαρία", r), false},
      {"parts, no margin",
       at(FindingType::NAME, "Μαρία", BBox{10, 10, 60.5, 20}, {tokens[0], BBox{32, 10, 60.5, 20}}),
       at(FindingType::NAME, "Μαρία", r), false},
      {"inside grown box", box(BBox{10, 10, 50, 20}), box(BBox{8, 8, 52, 22}), true},
      {"inside grown box, edge included", box(BBox{0, 0, 10, 10}), box(BBox{2, 0, 12, 10}), true},
      {"ratio 0.95", box(BBox{0, 0, 100, 10}), box(BBox{5, 0, 105, 10}), true},
      {"ratio exactly 0.8", box(BBox{0, 0, 100, 10}), box(BBox{20, 0, 120, 10}), true},
      {"ratio 0.79", box(BBox{0, 0, 100, 10}), box(BBox{21, 0, 121, 10}), false},
      {"ratio 0.5", box(BBox{0, 0, 10, 10}), box(BBox{5, 0, 15, 10}), false},
      {"zero height inside", box(BBox{10, 10, 50, 10}), box(BBox{10, 10, 50, 20}), false},
      {"two zero-area boxes apart", box(BBox{0, 0, 0, 10}), box(BBox{20, 0, 20, 10}), false},
      {"kinds are not compared on single boxes", box(r, FindingType::AFM, "1"),
       box(r, FindingType::PHONE, "2"), true},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(same_position(c.a, c.b), c.expected) << c.what;
    // Symmetry matters here because containment is a one-way test, so both directions have to be
    // tried inside the function.
    EXPECT_EQ(same_position(c.b, c.a), c.expected) << c.what << " (swapped)";
  }
}

// ---------------------------------------------------------------- overlap mask

TEST(WordBoundaryContainment, Cases) {
  struct Case {
    std::string shorter;
    std::string longer;
    bool expected;
  };
  // The characters next to the fragment decide: a letter or digit directly beside it means that it
  // was cut from a longer word or number. Matching is case-sensitive, a text contains itself, and
  // an empty or blank fragment is contained in nothing. "123456789" is therefore found in
  // "ΑΦΜ:123456789." but not in "x 1234567890".
  const Case cases[] = {
      {"Μαρία", "Μαρία Παππά", true},
      {"Παππά", "Μαρία Παππά", true},
      {"123456789", "2101234567890", false},  // digits touch on both sides
      {"123456789", "x 1234567890", false},   // a digit follows
      {"123456789", "01234567891", false},
      {"123456789", "ΑΦΜ:123456789.", true},
      {"Α.Ε.", "ΑΛΦΑ Α.Ε.Β.Ε.", true},  // a trailing period is a boundary by itself
      {"Α.Ε.", "ΒΑ.Ε.", false},         // the left edge is no boundary
      {"ρία", "Μαρία ρία", false},      // only the first occurrence is examined
      {"", "Μαρία", false},
      {"  ", "Μαρία  Παππά", false},
      {"Μαρία", "", false},
      {"-", "Μαρία - Παππά", true},
      {"Μαρία", "Μαρία", true},
      {"ΜΑΡΙΑ", "Μαρία", false},
      {"12", "x²12", false},  // ² has a numeric value: alphanumeric
      {"12", "x·12", true},   // the middle dot is not
      {"12", "x_12", true},   // nor is the underscore
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_word_boundary_containment(c.shorter, c.longer), c.expected)
        << "«" << c.shorter << "» in «" << c.longer << "»";
  }
}

TEST(EdgeNoise, StripsAsciiPunctuationWhiteSpaceAndCurrencyAtTheEnds) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Only the ends are stripped, and different kinds of noise may be mixed: "12,50 € " loses a
  // space, the euro sign and another space but keeps its inner comma. Guillemets, the middle dot
  // and the long dash are not ASCII and stay. A text made of noise alone becomes empty.
  const Case cases[] = {
      {"  12,50 € ", "12,50"}, {"$100.", "100"},     {"(Μαρία),", "Μαρία"},
      {"«Μαρία»", "«Μαρία»"},  {"Μαρία·", "Μαρία·"}, {"—x—", "—x—"},
      {"a.b", "a.b"},          {"...", ""},          {"\u00a0¥x£\u2003", "x"},
  };
  for (const Case& c : cases) {
    // The function works on code points, so the text is converted both ways; in UTF-8 the euro
    // sign takes three bytes and could not be stripped as one unit.
    EXPECT_EQ(text::to_utf8(strip_dedup_edge_noise(text::to_u32(c.in))), c.out) << c.in;
  }
}

// Findings on page 0 unless stated; every box is in PDF points.
class OverlapMask : public ::testing::Test {
 protected:
  // A short name for the function under test that also lets the tests pass braced lists.
  static KeepMask mask(const std::vector<Finding>& findings) {
    return dedupe_overlapping_findings(findings);
  }
};

TEST_F(OverlapMask, EmptyAndSeparatePages) {
  EXPECT_TRUE(mask({}).empty());
  // On one page the shorter name would be dropped, as the next test shows; the page number alone
  // keeps it here.
  const std::vector<Finding> f = {
      at(FindingType::NAME, "Μαρία Παππά", std::nullopt, {}, "regex", 0),
      at(FindingType::NAME, "Μαρία", std::nullopt, {}, "regex", 1)};
  EXPECT_EQ(mask(f), (KeepMask{true, true}));
}

TEST_F(OverlapMask, FragmentsWithoutGeometryGoWhenContained) {
  const std::vector<Finding> f = {
      at(FindingType::NAME, "Μαρία", std::nullopt),
      at(FindingType::NAME, "Μαρία Παππά", std::nullopt),
      at(FindingType::PHONE, "123456789", std::nullopt),
      at(FindingType::AFM, "123456789", std::nullopt),  // same text as the phone: kept
      at(FindingType::LABELED_IDENTIFIER, "2101234567891", std::nullopt),
      at(FindingType::ADDRESS, "  ", std::nullopt),  // blank is never contained
      at(FindingType::DATE, "-", std::nullopt),      // punctuation alone is contained
      at(FindingType::NAME, "Μαρία - Παππά", std::nullopt),
  };
  // Only the first "Μαρία" and the dash go, both contained in other names. The nine digits stay
  // although they occur in "2101234567891", because there a 0 stands before them and a 1 after
  // them.
  EXPECT_EQ(mask(f), (KeepMask{false, true, true, true, true, true, false, true}));
}

TEST_F(OverlapMask, EqualTextsApartFromEdgeNoiseNeverRemoveEachOther) {
  // "12,50" lies on word boundaries inside "12,50 €" and would be dropped as a fragment if texts
  // were not first compared without their edge noise. The same holds for the name with a comma.
  const std::vector<Finding> f = {
      at(FindingType::MONEY_AMOUNT, "12,50 €", std::nullopt),
      at(FindingType::MONEY_AMOUNT, "12,50", std::nullopt),
      at(FindingType::NAME, "Μαρία,", std::nullopt),
      at(FindingType::NAME, "Μαρία", std::nullopt),
  };
  EXPECT_EQ(mask(f), (KeepMask{true, true, true, true}));
}

TEST_F(OverlapMask, AllNumbersFindingsStayAndRemoveNothing) {
  const BBox r{0, 0, 100, 10};
  // Protection comes from the kind or from the source "all_numbers", which the phone number has.
  // "12345" stands as a whole word inside the labelled identifier and has no box, so it would go
  // if it were of another kind.
  const std::vector<Finding> f = {
      at(FindingType::ALL_NUMBERS, "123456789012", r),
      at(FindingType::AFM, "123456789", std::nullopt),
      at(FindingType::PHONE, "21012345", r, {}, "all_numbers"),
      at(FindingType::ALL_NUMBERS, "12345", std::nullopt),
      at(FindingType::LABELED_IDENTIFIER, "Κωδ. 12345 Α", r),
  };
  EXPECT_EQ(mask(f), (KeepMask{true, true, true, true, true}));
}

TEST_F(OverlapMask, PostalCodesSurviveAddresses) {
  const BBox r{0, 0, 200, 10};
  // "10558" stays although both its text and its box lie inside the address. "10559" goes, because
  // postal codes are protected from addresses only and a labelled identifier may still absorb one.
  const std::vector<Finding> f = {
      at(FindingType::ADDRESS, "Πανεπιστημίου 25, 10558 Αθήνα", r),
      at(FindingType::POSTAL_CODE, "10558", BBox{120, 0, 150, 10}),
      at(FindingType::LABELED_IDENTIFIER, "Κωδικός 10559 τμήματος", r),
      at(FindingType::POSTAL_CODE, "10559", std::nullopt),
  };
  EXPECT_EQ(mask(f), (KeepMask{true, true, true, false}));
}

TEST_F(OverlapMask, NamesInsideAddresses) {
  const BBox address_box{10, 10, 200, 20};
  // Both builders leave the version absent by default. Absent on both sides counts as equal, so
  // the geometry rows are not decided by the version.
  const auto address = [&](std::optional<std::string> version = std::nullopt) {
    return versioned(at(FindingType::ADDRESS, "οδός Μαρίας Κάλλας 25", address_box), version);
  };
  const auto name = [](std::optional<BBox> box, std::optional<std::string> version = std::nullopt) {
    return versioned(at(FindingType::NAME, "Μαρίας Κάλλας", box, {}, "ner"), version);
  };
  struct Case {
    const char* what;
    Finding name;
    Finding address;
    bool name_kept;
  };
  // A name goes only when its own valid box lies inside the address box, with a tolerance of
  // 0.001: a left edge at 9.999 against 10 passes and one at 9.998 does not. A missing box, a
  // negative or infinite coordinate or a zero width gives no proof, and then the name stays. One
  // absent version is a mismatch.
  const Case cases[] = {
      {"inside", name(BBox{40, 11, 120, 19}), address(), false},
      {"beyond by 0.001", name(BBox{9.999, 10, 120, 20.001}), address(), false},
      {"beyond by 0.002", name(BBox{9.998, 10, 120, 20}), address(), true},
      {"only touching the edge", name(BBox{200.0005, 10, 250, 20}), address(), true},
      {"no box", name(std::nullopt), address(), true},
      {"one version absent", name(BBox{40, 11, 120, 19}, "v"), address(), true},
      {"both versions equal", name(BBox{40, 11, 120, 19}, "v"), address("v"), false},
      {"negative coordinate", name(BBox{-1, 11, 120, 19}), address(), true},
      {"zero width", name(BBox{40, 11, 40, 19}), address(), true},
      {"not finite", name(BBox{40, 11, std::numeric_limits<double>::infinity(), 19}), address(),
       true},
  };
  for (const Case& c : cases) {
    // The mask follows the input order, so swapping the findings must swap the flags and nothing
    // else.
    EXPECT_EQ(mask({c.address, c.name}), (KeepMask{true, c.name_kept})) << c.what;
    EXPECT_EQ(mask({c.name, c.address}), (KeepMask{c.name_kept, true})) << c.what << " (permuted)";
  }
  // A part outside its own box leaves the name in place.
  Finding odd = name(BBox{40, 11, 120, 19});
  // The second part, 130 to 140, lies inside the address but beyond the name's own right edge at
  // 120. Geometry that contradicts itself is not used to drop the name.
  odd.bbox_parts = {BBox{40, 11, 80, 19}, BBox{130, 11, 140, 19}};
  EXPECT_EQ(mask({address(), odd}), (KeepMask{true, true}));
  // An address is never owned by a name.
  const Finding long_name = at(FindingType::NAME, "Μαρία Κάλλας 25 Αθήνα", address_box);
  // Its text and its box are both inside the long name, so for other pairs of kinds it would be
  // dropped as a fragment.
  const Finding short_address = at(FindingType::ADDRESS, "Κάλλας 25", BBox{40, 11, 120, 19});
  EXPECT_EQ(mask({long_name, short_address}), (KeepMask{true, true}));
}

TEST_F(OverlapMask, OtherKindsNeedPhysicalOwnership) {
  const BBox full{10, 10, 110, 20};
  // The longer finding in every row. It has a single box and no parts, so what changes the outcome
  // is the geometry of the fragment.
  const auto company = at(FindingType::COMPANY_NAME, "ΑΛΦΑ ΒΗΤΑ Α.Ε.", full);
  struct Case {
    const char* what;
    Finding fragment;
    bool kept;
  };
  // A fragment without a box goes by its text alone, unlike a name inside an address. With a box
  // it must lie within the longer finding's box, so a left edge at 9.5 against 10 saves it
  // although most of it overlaps. With parts the position test also requires an equal text, which
  // a fragment cannot have.
  const Case cases[] = {
      {"no box", at(FindingType::NAME, "ΑΛΦΑ", std::nullopt), false},
      {"box past the full box", at(FindingType::NAME, "ΑΛΦΑ", BBox{9.5, 10, 40, 20}), true},
      {"inside, same position", at(FindingType::NAME, "ΑΛΦΑ ΒΗΤΑ", BBox{10, 10, 100, 20}), false},
      {"single box inside: same position", at(FindingType::NAME, "ΑΛΦΑ", BBox{10, 10, 40, 20}),
       false},
      // Located by parts, only exact value and coverage give a position, and
      // a name is no component of a company.
      {"parts inside, another value",
       at(FindingType::NAME, "ΑΛΦΑ", BBox{10, 10, 40, 20}, {BBox{10, 10, 40, 20}}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mask({company, c.fragment}), (KeepMask{true, c.kept})) << c.what;
  }
  // A fragment with a box inside a longer finding without one survives.
  EXPECT_EQ(mask({at(FindingType::COMPANY_NAME, "ΑΛΦΑ ΒΗΤΑ Α.Ε.", std::nullopt),
                  at(FindingType::NAME, "ΑΛΦΑ", BBox{10, 10, 40, 20})}),
            (KeepMask{true, true}));
}

TEST_F(OverlapMask, CoveredNameComponentsGo) {
  // The full name is located by parts; its given-name component lies in the
  // first part. Different texts, so only the component test can own it.
  Finding full = at(FindingType::NAME, "Μαρία Παππά", BBox{10, 10, 80, 20},
                    {BBox{10, 10, 40, 20}, BBox{45, 10, 80, 20}});
  Finding given = at(FindingType::NAME, "Μαρία", BBox{10, 10, 40, 20}, {}, "native_given_name");
  // The name is dropped because its box equals the first part of the full name, 10 to 40.
  EXPECT_EQ(mask({full, given}), (KeepMask{true, false}));
  Finding ocr_given = given;
  ocr_given.ocr_only = true;
  // OCR flag and visibility must agree before a component is dropped, so text read from the image
  // does not give way to native text, nor hidden text to visible text.
  EXPECT_EQ(mask({full, ocr_given}), (KeepMask{true, true}));
  Finding hidden = given;
  hidden.visibility = Visibility::NON_RENDERING;
  EXPECT_EQ(mask({full, hidden}), (KeepMask{true, true}));
  Finding versioned_given = versioned(given, "v");  // the full name has no version: compatible
  EXPECT_EQ(mask({full, versioned_given}), (KeepMask{true, false}));
  // Two versions that are both present and differ, "w" against "v", keep the pair apart. This is
  // looser than the rule for names inside addresses, where one absent version is already a
  // mismatch.
  Finding versioned_full = versioned(full, "w");
  EXPECT_EQ(mask({versioned_full, versioned_given}), (KeepMask{true, true}));
}

TEST_F(OverlapMask, DroppedFindingsRemoveNothing) {
  // A ⊃ B ⊃ C in text. B is dropped by A. C lies on word boundaries inside B
  // but first occurs inside a word of A, so only B could have removed it.
  const Finding a = at(FindingType::NAME, "ΑΜΑΡΙΑ ΜΑΡΙΑ ΠΑΠΠΑ", std::nullopt);
  // Contained in the first name and itself containing the third, so it would remove a finding if
  // it were still allowed to after being dropped.
  const Finding b = at(FindingType::NAME, "ΜΑΡΙΑ ΠΑΠΠΑ", std::nullopt);
  const Finding c = at(FindingType::NAME, "ΜΑΡΙΑ", std::nullopt);
  EXPECT_EQ(mask({a, b, c}), (KeepMask{true, false, true}));
  // The control: without the longest name the middle one is kept, and now it does remove the
  // third.
  EXPECT_EQ(mask({b, c}), (KeepMask{true, false}));
  const Finding c_inside_a = at(FindingType::NAME, "ΠΑΠΠΑ", std::nullopt);
  EXPECT_EQ(mask({a, b, c_inside_a}), (KeepMask{true, false, false}));  // A owns it
}

TEST_F(OverlapMask, PermutingTheInputPermutesTheMask) {
  // The list mixes findings that drop others, findings that are dropped and findings that only
  // look contained, so a result that depended on input order would show up.
  const std::vector<Finding> f = {
      at(FindingType::NAME, "Μαρία", std::nullopt),
      at(FindingType::NAME, "Μαρία Παππά", std::nullopt),
      at(FindingType::ADDRESS, "Παππά 12", std::nullopt),
      at(FindingType::PHONE, "2101234567", std::nullopt),
      at(FindingType::AFM, "1234567", std::nullopt),
      at(FindingType::NAME, "Παππά", std::nullopt),
      at(FindingType::DATE, "12", std::nullopt),
  };
  const KeepMask expected = mask(f);
  std::vector<std::size_t> order(f.size());
  std::iota(order.begin(), order.end(), 0);
  int permutations = 0;
  // Seven findings have 5040 orders, and the loop stops after 720. Since next_permutation goes in
  // lexical order from the sorted start, those are the 6! orders in which f[0] stays first and the
  // other six move.
  do {
    std::vector<Finding> permuted;
    for (std::size_t i : order) permuted.push_back(f[i]);
    const KeepMask got = mask(permuted);
    // Position k of the permuted input holds f[order[k]], so its flag is compared with that
    // finding's flag in the first mask.
    for (std::size_t k = 0; k < order.size(); ++k) ASSERT_EQ(got[k], expected[order[k]]);
    ++permutations;
  } while (std::next_permutation(order.begin(), order.end()) && permutations < 720);
  // "Μαρία" and "Παππά" go into the full name and "12" into the address. "1234567" stays, because
  // in "2101234567" a 0 stands directly before it.
  EXPECT_EQ(expected, (KeepMask{false, true, true, true, true, false, false}));
}

// ---------------------------------------------------------------- name sources

TEST(DuplicateNameSources, RankedSourcesAtOneOccurrence) {
  const BBox r{10, 10, 60, 20};
  // All findings share text, box and version unless a row says otherwise, so they are one
  // occurrence and only the source ranks them.
  const auto n = [&](std::string source, std::optional<std::string> version = "v") {
    return versioned(at(FindingType::NAME, "Μαρία Παππά", r, {}, std::move(source)), version);
  };
  struct Case {
    const char* what;
    std::vector<Finding> findings;
    KeepMask expected;
  };
  // The next three findings each leave that occurrence in a different way: no envelope, another
  // place, and a one-part sequence in place of the bare box.
  Finding parts_only = n("ner");
  parts_only.bbox.reset();
  parts_only.bbox_parts = {r};
  Finding elsewhere = n("ner");
  elsewhere.bbox = BBox{100, 10, 150, 20};
  Finding one_part = n("ner");
  one_part.bbox_parts = {r};
  // "name_heuristic" beats "ner", and "name_evidence_replay" loses to "en_ner", in either case
  // whatever the order. "ner" and "en_ner" rank equally, so the earlier one stays. Duplicates from
  // a single source are left alone, but once a second source takes part only the first finding of
  // the winning source remains. "regex" has no rank and neither drops nor is dropped here. Version
  // and form of geometry have to be equal, since both are part of the occurrence.
  const Case cases[] = {
      {"empty", {}, {}},
      {"heuristic wins after ner", {n("ner"), n("name_heuristic")}, {false, true}},
      {"heuristic wins before ner", {n("name_heuristic"), n("ner")}, {true, false}},
      {"ner and en_ner by order", {n("en_ner"), n("ner")}, {true, false}},
      {"one source only", {n("name_coverage"), n("name_coverage")}, {true, true}},
      {"first of the winning source",
       {n("name_heuristic"), n("name_heuristic"), n("ner")},
       {true, false, false}},
      {"replay loses", {n("name_evidence_replay"), n("en_ner")}, {false, true}},
      {"versions apart", {n("ner", "a"), n("name_heuristic", "b")}, {true, true}},
      {"parts without a box", {parts_only, n("name_heuristic")}, {true, true}},
      {"another place", {elsewhere, n("name_heuristic")}, {true, true}},
      {"one part is not the bare box", {one_part, n("name_heuristic")}, {true, true}},
      {"unranked source", {n("regex"), n("ner")}, {true, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dedupe_duplicate_name_sources(c.findings), c.expected) << c.what;
}

TEST(DuplicateNameSources, TypedLayoutFieldDuplicates) {
  const BBox r{10, 10, 60, 20};
  // A finding is typed through its association context, not through its source, which is
  // "typed_field" in both cases.
  const auto f = [&](Boxes parts, bool typed, std::optional<BBox> box) {
    Finding x = at(FindingType::NAME, "Μαρία Παππά", box, std::move(parts), "typed_field");
    if (typed) x.association_context = "typed_privacy_field:name";
    return x;
  };
  // The two tokens have different heights, 10 to 20 and 12 to 19, but overlap vertically and so
  // form one band, with the envelope r.
  const Boxes one_band{BBox{10, 10, 30, 20}, BBox{32, 12, 60, 19}};
  const Boxes other_band_split{BBox{10, 10, 40, 20}, BBox{42, 10, 60, 20}};
  // The rows end at 15 and start at 16, so they do not overlap and form two bands, although their
  // envelope is r as well.
  const Boxes two_rows{BBox{10, 10, 60, 15}, BBox{10, 16, 60, 20}};
  struct Case {
    const char* what;
    std::vector<Finding> findings;
    KeepMask expected;
  };
  Finding other_text = f({}, false, r);
  other_text.text = "Μαρία";
  Finding ocr = f({}, false, r);
  ocr.ocr_only = true;
  // Parts are compared as bands, so one line split at x 30 or at x 40 is the same place, while two
  // rows do not equal one band in spite of equal envelopes. The typed finding stays wherever it
  // stands in the list, and of two typed ones the first stays. Text, OCR flag and kind must be
  // equal. A part without height forms no band, so that pair is left alone.
  const Case cases[] = {
      {"one band split differently",
       {f(one_band, true, r), f(other_band_split, false, r)},
       {true, false}},
      {"two rows against one band", {f(one_band, true, r), f(two_rows, false, r)}, {true, true}},
      {"two rows equal", {f(two_rows, true, r), f(two_rows, false, r)}, {true, false}},
      {"two rows against a band", {f(two_rows, true, r), f(one_band, false, r)}, {true, true}},
      {"untyped before typed", {f({}, false, r), f({}, true, r)}, {false, true}},
      {"two typed: the first stays", {f({}, true, r), f({}, true, r)}, {true, false}},
      {"no geometry at all", {f({}, true, std::nullopt), f({}, true, std::nullopt)}, {true, false}},
      {"zero height is no band",
       {f({BBox{10, 10, 60, 10}}, true, r), f({BBox{10, 10, 30, 20}}, false, r)},
       {true, true}},
      {"other text", {f({}, true, r), other_text}, {true, true}},
      {"other OCR flag", {f({}, true, r), ocr}, {true, true}},
      {"another kind with the same values",
       {f({}, true, r),
        [&] {
          Finding x = f({}, false, r);
          x.type = FindingType::COMPANY_NAME;
          return x;
        }()},
       {true, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dedupe_duplicate_name_sources(c.findings), c.expected) << c.what;

  // A typed finding that the ranked pass dropped drops nothing.
  Finding typed_ner = at(FindingType::NAME, "Μαρία Παππά", r, {}, "ner");
  typed_ner.association_context = "typed_privacy_field:name";
  Finding heuristic = at(FindingType::NAME, "Μαρία Παππά", r, {}, "name_heuristic");
  Finding plain = at(FindingType::NAME, "Μαρία Παππά", r, {}, "regex");
  EXPECT_EQ(dedupe_duplicate_name_sources({typed_ner, heuristic, plain}),
            (KeepMask{false, true, true}));
}

TEST(CompanyPersonFilter, CompanyNamesMatchingAPersonAtTheSamePlace) {
  const BBox r{10, 10, 60, 20};
  const Finding company = at(FindingType::COMPANY_NAME, "Μαρία Παππά", r, {}, "regex", 0);
  // The left edge is 0.5 further in than that of the company, so the two match by position and not
  // by an equal box.
  const Finding person = at(FindingType::NAME, "Μαρία Παππά", BBox{10.5, 10, 60, 20}, {}, "ner", 0);
  EXPECT_EQ(company_name_matching_person_name_mask({company, person}), (KeepMask{false, true}));
  // The company is the one to go in either order; the person's name is never dropped in favour of
  // it.
  EXPECT_EQ(company_name_matching_person_name_mask({person, company}), (KeepMask{true, false}));
  EXPECT_EQ(company_name_matching_person_name_mask(
                {company, at(FindingType::NAME, "Μαρία Παππά", r, {}, "ner", 1)}),
            (KeepMask{true, true}));
  EXPECT_EQ(company_name_matching_person_name_mask(
                {company, at(FindingType::NAME, "Μαρία Παππά", BBox{100, 10, 150, 20})}),
            (KeepMask{true, true}));
  // The texts must be equal as written: upper case without accents does not match, even in the
  // same box.
  EXPECT_EQ(
      company_name_matching_person_name_mask({company, at(FindingType::NAME, "ΜΑΡΙΑ ΠΑΠΠΑ", r)}),
      (KeepMask{true, true}));
  EXPECT_TRUE(company_name_matching_person_name_mask({}).empty());
  EXPECT_TRUE(filter_company_names_matching_person_names({}).empty());
  // Shares the box of the other two but is neither company nor person. It must come through in its
  // old place, ahead of the person.
  const Finding other = at(FindingType::AFM, "123456789", r);
  EXPECT_EQ(filter_company_names_matching_person_names({other, company, person}),
            (std::vector<Finding>{other, person}));
}

}  // namespace
}  // namespace quorvel
