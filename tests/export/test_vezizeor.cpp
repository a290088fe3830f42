/*
 * Pins the values an export reports and the tables its switches are read from, without opening or
 * writing a PDF. Outcomes are built from a status alone and put into a summary, whose unresolved
 * ones are then compared by value. The other tests hold fixed the status texts, the defaults of a
 * bare outcome, the output name derived from an input, and the order and targets of the switch
 * table. They share two small builders and keep no state, so they can run in any order.
 */
#include "export/vezizeor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel {
namespace {

Finding sample(std::string text = "123456789") {
  return Finding(FindingType::AFM, std::move(text), 0, "regex");
}

// The status text doubles as the finding's text, so outcomes of two statuses differ in their
// finding too, while two calls with one status compare equal. The tests below rely on this to tell
// which outcome was kept.
PaintOutcome outcome(PaintStatus status) {
  return PaintOutcome{.finding = sample(std::string(to_string(status))), .status = status};
}

TEST(VezizeionSummary, UnresolvedHoldsEveryOtherStatusInOrder) {
  EXPECT_TRUE((VezizeionSummary{"out.pdf", {}}).unresolved().empty());

  // painted and non_rendering both count as settled, so a summary of these alone has as little
  // unresolved as an empty one.
  const VezizeionSummary clean{"out.pdf",
                               {},
                               {outcome(PaintStatus::painted), outcome(PaintStatus::non_rendering),
                                outcome(PaintStatus::painted)}};
  EXPECT_TRUE(clean.unresolved().empty());

  const PaintStatus failing[] = {
      PaintStatus::routing_failure,        PaintStatus::no_bbox,
      PaintStatus::stamp_geometry_failure, PaintStatus::ocr_rediscovery_failure,
      PaintStatus::ambiguous_occurrence,   PaintStatus::invalid_geometry};
  for (PaintStatus status : failing) {
    // The painted outcome stands first, so a filter that returned the first entry, or both, would
    // fail here.
    const VezizeionSummary s{"out.pdf", {}, {outcome(PaintStatus::painted), outcome(status)}};
    ASSERT_EQ(s.unresolved().size(), 1u) << status;
    EXPECT_EQ(s.unresolved()[0], outcome(status)) << status;
  }

  // Positions 0 and 2 must come out, in the order they have in the summary.
  const VezizeionSummary mixed{
      "out.pdf",
      {},
      {outcome(PaintStatus::no_bbox), outcome(PaintStatus::painted),
       outcome(PaintStatus::invalid_geometry), outcome(PaintStatus::non_rendering)}};
  const std::vector<PaintOutcome> expected{outcome(PaintStatus::no_bbox),
                                           outcome(PaintStatus::invalid_geometry)};
  EXPECT_EQ(mixed.unresolved(), expected);
}

// Every reader of an export sees these texts: they never change.
TEST(PaintStatus, TextsAreTheMemberNames) {
  const std::pair<PaintStatus, std::string_view> cases[] = {
      {PaintStatus::painted, "painted"},
      {PaintStatus::non_rendering, "non_rendering"},
      {PaintStatus::routing_failure, "routing_failure"},
      {PaintStatus::no_bbox, "no_bbox"},
      {PaintStatus::stamp_geometry_failure, "stamp_geometry_failure"},
      {PaintStatus::ocr_rediscovery_failure, "ocr_rediscovery_failure"},
      {PaintStatus::ambiguous_occurrence, "ambiguous_occurrence"},
      {PaintStatus::invalid_geometry, "invalid_geometry"},
      {PaintStatus::resolved, "resolved"},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(to_string(status), text);
}

TEST(PaintOutcome, AFailureFromAFindingAndAReasonHasTheDefaults) {
  const PaintOutcome o{.finding = sample(), .status = PaintStatus::no_bbox};
  EXPECT_EQ(o.box_count, 0);
  EXPECT_TRUE(o.submitted_boxes.empty());
  EXPECT_TRUE(o.painted_boxes.empty());
  EXPECT_EQ(o.paint_dpi, 200);
  // Value equality over every field.
  PaintOutcome other = o;
  EXPECT_EQ(other, o);
  // A field that has nothing to do with the finding is enough to make two outcomes differ.
  other.paint_dpi = 300;
  EXPECT_NE(other, o);
}

TEST(DefaultOutputPath, StemSuffixAndExtensionBesideTheInput) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // The suffix goes before the last extension, whose case is kept: scan.2024.pdf splits into
  // scan.2024 and .pdf. A name whose only dot leads it, such as .pdf, has no extension in
  // std::filesystem, so the suffix goes at its end.
  const Case cases[] = {
      {"/data/in/report.pdf", "/data/in/report_vezizeed.pdf"},
      {"/data/in/Scan.PDF", "/data/in/Scan_vezizeed.PDF"},
      {"/data/in/scan.2024.pdf", "/data/in/scan.2024_vezizeed.pdf"},
      {"/data/in/notes", "/data/in/notes_vezizeed"},
      {"/data/in/.pdf", "/data/in/.pdf_vezizeed"},
      {"docs/a.pdf", "docs/a_vezizeed.pdf"},  // relative stays relative
      {"a.pdf", "a_vezizeed.pdf"},
      {"/data/in/Βεβαίωση.pdf", "/data/in/Βεβαίωση_vezizeed.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(default_output_path(c.input), std::filesystem::path(c.expected)) << c.input;
  }
  EXPECT_EQ(OUTPUT_SUFFIX, "_vezizeed");
}

TEST(OptionTables, RegexFlagsAreTheNineteenPatternSwitchesInOrder) {
  const std::vector<std::string_view> expected{"afm",
                                               "amka",
                                               "adt",
                                               "passport",
                                               "license_plate",
                                               "postal_code",
                                               "phones",
                                               "emails",
                                               "iban",
                                               "ip_address",
                                               "dates",
                                               "birth_date",
                                               "address",
                                               "money_amount",
                                               "company_name",
                                               "gak_eak",
                                               "registry_number",
                                               "card_number",
                                               "labeled_identifier"};
  // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(REGEX_OPTION_FLAGS.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(REGEX_OPTION_FLAGS[i].first, expected[i]);
    // Each entry's member is the switch of that name.
    DetectionOptions none{.afm = false, .adt = false, .names = false};
    // The table holds member pointers. The switch is set through this table and read back through
    // the one looked up by name, so an entry that pairs a name with another switch's member is
    // caught, provided that switch started off.
    none.*REGEX_OPTION_FLAGS[i].second = true;
    const auto field = std::find_if(DETECTION_OPTION_FIELDS.begin(), DETECTION_OPTION_FIELDS.end(),
                                    [&](const auto& f) { return f.first == expected[i]; });
    ASSERT_NE(field, DETECTION_OPTION_FIELDS.end()) << expected[i];
    EXPECT_TRUE(none.*field->second) << expected[i];
  }
  for (std::string_view absent : {"names", "en_names", "stamp", "all_numbers"}) {
    EXPECT_EQ(std::count_if(REGEX_OPTION_FLAGS.begin(), REGEX_OPTION_FLAGS.end(),
                            [&](const auto& f) { return f.first == absent; }),
              0)
        << absent;
  }
  EXPECT_EQ(CONTEXT_NAME_SOURCES[0], "ner");
  EXPECT_EQ(CONTEXT_NAME_SOURCES[1], "name_heuristic");
}

}  // namespace
}  // namespace quorvel
