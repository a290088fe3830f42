/*
 * Checks how an index built from NAME findings hands their lineage on to later occurrences of the
 * same words. Seeds go into CoverageIndex, which files their origins under the folded case forms
 * of their words. finding() then looks up the words of a new occurrence and returns it as a
 * "name_coverage" finding that carries the origins found. The tests build seeds with name() and
 * boxed(), and compute the origins they expect with origin_of(), so both sides go through
 * occurrence_key().
 */
#include "names/name_coverage.h"

#include <gtest/gtest.h>

#include <variant>

#include "base/text.h"
#include "records/detector_keys.h"

namespace quorvel {
namespace {

Finding name(const char* text, int page, const char* source = "name_heuristic") {
  return Finding(FindingType::NAME, text, page, source);
}

// Works on its own copy of the finding. A call without a version clears any version the finding
// had, which is how the tests make seeds that the index must complete.
Finding boxed(Finding f, BBox box, std::optional<std::string> version = std::nullopt) {
  f.bbox = box;
  f.source_version = std::move(version);
  return f;
}

OcrFinding ocr_name(const char* text, int page, Box box, const char* source = "name_heuristic") {
  return OcrFinding{.finding = name(text, page, source),
                    .box = box,
                    .box_parts = {},
                    .content_box_parts = {},
                    .rendered_content_box_parts = {},
                    .person_span = {},
                    .person_span_local = false};
}

// The version is part of the occurrence key, so it is set on a copy before the key is taken. For a
// seed without a version, pass the version given to the index, or the keys differ.
NameCoverageOrigin origin_of(const Finding& f, std::optional<std::string> version) {
  Finding versioned = f;
  versioned.source_version = std::move(version);
  return {f.source, occurrence_key(versioned), f.confidence()};
}

// Neither seed may count: one is no NAME, and the other is a NAME whose context marks it as a
// mixed OCR span. The probe repeats a word of that second seed, so a wrongly admitted seed would
// show up as an origin.
TEST(NameCoverage, NoNameSeedsGiveNoTargets) {
  const Finding other(FindingType::AFM, "123456789", 0, "regex");
  Finding mixed = name("Γιώργος Παπαδόπουλος", 0);
  mixed.association_context = "ocr_mixed_person_span:local_complete";
  for (const std::vector<Finding>& seeds :
       {std::vector<Finding>{}, std::vector<Finding>{other, mixed}}) {
    const CoverageIndex index(seeds);
    EXPECT_TRUE(index.targets().empty());
    const Finding probe = boxed(name("Γιώργος", 1, "regex"), {1, 2, 3, 4}, "v1");
    const Finding covered = index.finding(probe);
    EXPECT_EQ(covered.source, "name_coverage");
    EXPECT_TRUE(covered.coverage_origins.empty());
    EXPECT_EQ(covered.bbox, probe.bbox);
    EXPECT_EQ(covered.source_version, probe.source_version);
    EXPECT_EQ(covered.text, probe.text);
  }
}

TEST(NameCoverage, TargetsAreTheCaseFormsOfLongEnoughWords) {
  // Of the four words only the surname is long enough, and it gives the four forms listed below.
  // The size check therefore also proves that "Κ.", "Ζωή" and "Λι" left nothing behind.
  const CoverageIndex index({name("Κ. Παπαδόπουλος", 0), name("Ζωή Λι", 1)});
  for (const char32_t* form : {U"παπαδοπουλος", U"παπαδοπουλου", U"παπαδοπουλο", U"παπαδοπουλε"}) {
    EXPECT_TRUE(index.targets().count(form)) << text::to_utf8(form);
  }
  EXPECT_FALSE(index.targets().count(U"κ"));
  EXPECT_FALSE(index.targets().count(U"ζωη"));  // three letters: too short
  EXPECT_EQ(index.targets().size(), 4u);
}

TEST(NameCoverage, OriginsOfSeeds) {
  // A seed with a box: its own occurrence, version filled in from the index.
  const Finding seed = boxed(name("Γιώργος Παπαδόπουλος", 0), {10, 20, 110, 32});
  {
    const CoverageIndex index({seed}, nullptr, 200, "doc-v");
    const auto* origins = index.origins(U"γιωργου");
    ASSERT_NE(origins, nullptr);
    ASSERT_EQ(origins->size(), 1u);
    EXPECT_EQ((*origins)[0], origin_of(seed, "doc-v"));
    EXPECT_EQ((*origins)[0].confidence, Confidence::REVIEW);
    EXPECT_EQ(*index.origins(U"παπαδοπουλος"), *origins);
  }
  // An observation that has a version keeps it; an empty one is filled in.
  {
    const Finding own = boxed(name("Μαρία Οικονόμου", 0), {1, 1, 2, 2}, "own-v");
    const Finding blank = boxed(name("Ελένη Οικονόμου", 0), {3, 3, 4, 4}, "");
    const CoverageIndex index({own, blank}, nullptr, 200, "doc-v");
    const auto* origins = index.origins(U"οικονομου");
    ASSERT_NE(origins, nullptr);
    EXPECT_EQ(*origins, (std::vector<NameCoverageOrigin>{origin_of(own, "own-v"),
                                                         origin_of(blank, "doc-v")}));
  }
  // A seed without a box and without OCR observations: one origin, no geometry.
  {
    const Finding bare = name("Νικόλαος Βλάχος", 2, "ner");
    const CoverageIndex index({bare});
    const auto* origins = index.origins(U"βλαχου");
    ASSERT_NE(origins, nullptr);
    ASSERT_EQ(origins->size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>((*origins)[0].occurrence.geometry));
    EXPECT_EQ((*origins)[0].occurrence.source_version, std::nullopt);
    EXPECT_EQ((*origins)[0].source, "ner");
  }
}

TEST(NameCoverage, OcrReadingsAreTheObservationsOfABoxlessSeed) {
  const CoverageIndex::OcrByPage ocr = {
      {3,
       {ocr_name("Μαρία Οικονόμου", 3, {200, 400, 600, 450}),
        ocr_name("Μαρία Οικονόμου", 3, {200, 1000, 600, 1050}),
        ocr_name("Μαρία Οικονόμου", 3, {100, 1800, 500, 1850}),
        ocr_name("Μαρία Οικονόμου", 3, {0, 0, 10, 10}, "ner"),  // another source
        OcrFinding{.finding = Finding(FindingType::ADDRESS, "Μαρία Οικονόμου", 3, "name_heuristic"),
                   .box = {0, 0, 1, 1},
                   .box_parts = {},
                   .content_box_parts = {},
                   .rendered_content_box_parts = {},
                   .person_span = {},
                   .person_span_local = false}}},
  };
  // The seed has no box, so the readings on its page with the same type, text and source stand in
  // for it: three of the five qualify.
  const CoverageIndex index({name("Μαρία Οικονόμου", 3)}, &ocr, 200, "doc-v");
  const auto* origins = index.origins(U"μαρια");
  ASSERT_NE(origins, nullptr);
  ASSERT_EQ(origins->size(), 3u);
  // Pixels become points by 72 / 200 = 0.36: the first box {200, 400, 600, 450} gives {72, 144,
  // 216, 162}.
  const BBox expected[] = {{72, 144, 216, 162}, {72, 360, 216, 378}, {36, 648, 180, 666}};
  for (std::size_t k = 0; k < 3; ++k) {
    const OccurrenceKey& key = (*origins)[k].occurrence;
    ASSERT_TRUE(std::holds_alternative<BBox>(key.geometry));
    EXPECT_EQ(std::get<BBox>(key.geometry), expected[k]);
    EXPECT_FALSE(key.value_key.ocr_only);
    EXPECT_EQ(key.value_key.page_number, 3);
    EXPECT_EQ(key.source_version, std::optional<std::string>("doc-v"));
  }
  // With a box of its own, the seed is its only observation.
  const CoverageIndex own({boxed(name("Μαρία Οικονόμου", 3), {1, 2, 3, 4})}, &ocr, 200);
  EXPECT_EQ(own.origins(U"μαρια")->size(), 1u);
}

TEST(NameCoverage, LineageAcrossSeedsAndInheritedOrigins) {
  const Finding first = boxed(name("Γιώργος Παπαδόπουλος", 0), {1, 1, 2, 2});
  const Finding second = boxed(name("Γιώργος Παπαδόπουλος", 4, "ner"), {5, 5, 6, 6});
  // The first seed is given twice, yet its origin must appear once, ahead of the second seed's.
  const CoverageIndex index({first, second, first}, nullptr, 200, "v");
  const std::vector<NameCoverageOrigin> both = {origin_of(first, "v"), origin_of(second, "v")};
  EXPECT_EQ(*index.origins(U"γιωργος"), both);
  EXPECT_EQ(*index.origins(U"παπαδοπουλου"), both);

  // A further occurrence becomes a coverage finding with that lineage and its
  // own geometry.
  Finding later = boxed(name("Παπαδόπουλου Γιώργου", 7, "regex"), {50, 60, 70, 80}, "v");
  later.bbox_parts = {{50, 60, 60, 80}, {61, 60, 70, 80}};
  const Finding covered = index.finding(later);
  EXPECT_EQ(covered.source, "name_coverage");
  EXPECT_EQ(covered.coverage_origins, both);  // shared origins once, first word's first
  EXPECT_EQ(covered.bbox, later.bbox);
  EXPECT_EQ(covered.bbox_parts, later.bbox_parts);
  EXPECT_EQ(covered.page_number, 7);

  // The coverage finding seeds a second index: its origins carry over as they
  // are, once per text, however often it is given.
  const Finding other = boxed(name("Ελένη Παπαδοπούλου", 9), {9, 9, 10, 10});
  const CoverageIndex replay({covered, covered, other}, nullptr, 200, "v");
  EXPECT_EQ(*replay.origins(U"γιωργου"), both);
  std::vector<NameCoverageOrigin> with_other = both;
  with_other.push_back(origin_of(other, "v"));
  // Without accents, "Παπαδοπούλου" is the same form as the genitive of "Παπαδόπουλος", so the two
  // lineages meet under one key. The inherited origins come first, in seed order, and "ελενη"
  // keeps the new seed's origin alone.
  EXPECT_EQ(*replay.origins(U"παπαδοπουλου"), with_other);
  EXPECT_EQ(*replay.origins(U"ελενη"), std::vector<NameCoverageOrigin>{origin_of(other, "v")});

  // Words that are no target add nothing.
  EXPECT_TRUE(index.finding(name("Άγνωστος Κάποιος", 1, "regex")).coverage_origins.empty());
}

}  // namespace
}  // namespace quorvel
