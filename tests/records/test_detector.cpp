/*
 * Pins how a Finding behaves as a value: which fields count for equality, hashing and printing,
 * and how confidence, validation status and rectangles are derived from the stored fields. The
 * enumerations and option flags around it are checked for names, order, labels and defaults. Rules
 * are written as tables of cases, and a failing row prints its name or input. Tests build a
 * finding, change public fields and ask again, so a derived answer has to follow the current
 * fields and not those at construction; the selection identity is the exception and stays fixed.
 * The test of the bounded role needs the lexicon directory set before it asks for a confidence.
 */
#include "records/detector.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

#include "lexicons/lexicons.h"

namespace quorvel {
namespace {

// Puts the finding on page 0. The default source "regex" has no validation status and leaves a
// plain name at HIGH, so tests about provenance pass their own source.
Finding make(FindingType type, std::string text, std::string source = "regex") {
  return Finding(type, std::move(text), 0, std::move(source));
}

// ---------------------------------------------------------------- kinds

TEST(FindingType, NamesRoundTripInDeclarationOrder) {
  // The same count of 23 is expected of the labels and of the option fields below, so adding a
  // kind means updating all three tables and these numbers.
  ASSERT_EQ(ALL_FINDING_TYPES.size(), 23u);
  EXPECT_EQ(to_string(ALL_FINDING_TYPES.front()), "AFM");
  EXPECT_EQ(to_string(ALL_FINDING_TYPES.back()), "TAX_OFFICE");
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < ALL_FINDING_TYPES.size(); ++i) {
    FindingType t = ALL_FINDING_TYPES[i];
    // The enumerators must run from 0 to 22 without gaps and in array order. The label test relies
    // on that order when it compares both tables index by index.
    EXPECT_EQ(static_cast<std::size_t>(t), i);
    EXPECT_EQ(parse_finding_type(to_string(t)), t);
    names.insert(to_string(t));
  }
  EXPECT_EQ(names.size(), 23u);
  EXPECT_EQ(to_string(FindingType::NAME), "NAME");
  EXPECT_EQ(to_string(FindingType::LABELED_IDENTIFIER), "LABELED_IDENTIFIER");
}

TEST(FindingType, ParseAcceptsOnlyTheMemberNames) {
  // Parsing neither trims nor folds case, and takes no partial name: "IDENTIFIER" is only the tail
  // of LABELED_IDENTIFIER, and "TAX OFFICE" has a space where the name has an underscore.
  for (const char* bad : {"", "name", "Name", "IDENTIFIER", " NAME", "NAME ", "TAX OFFICE"}) {
    EXPECT_THROW(parse_finding_type(bad), ValueError) << bad;
  }
}

TEST(FindingTypeLabels, EveryKindHasItsLabel) {
  struct Case {
    FindingType type;
    std::string_view label;
  };
  // Spells out the text of 13 kinds. The other ten are covered only by the loop below, which
  // checks order, presence and uniqueness, so a wrong but distinct label among them would pass.
  const Case cases[] = {
      {FindingType::AFM, "ΑΦΜ"},
      {FindingType::POSTAL_CODE, "Τ.Κ."},
      {FindingType::EMAIL, "Email"},
      {FindingType::IBAN, "IBAN"},
      {FindingType::IP_ADDRESS, "IP"},
      {FindingType::BIRTH_DATE, "Ημ. Γέννησης"},
      {FindingType::NAME, "Όνομα"},
      {FindingType::MONEY_AMOUNT, "Χρηματικό ποσό"},
      {FindingType::STAMP, "Σφραγίδα/Λογότυπο"},
      {FindingType::GAK_EAK, "Γ.Α.Κ./Ε.Α.Κ."},
      {FindingType::LABELED_IDENTIFIER, "Αναγνωριστικό με ετικέτα"},
      {FindingType::ALL_NUMBERS, "Όλοι οι αριθμοί"},
      {FindingType::TAX_OFFICE, "Δ.Ο.Υ. (τιμή πεδίου)"},
  };
  for (const Case& c : cases) EXPECT_EQ(finding_type_label(c.type), c.label) << to_string(c.type);
  // Two kinds with one label would be indistinguishable to a reader; the set would then hold fewer
  // than 23 entries.
  std::set<std::string_view> labels;
  for (std::size_t i = 0; i < FINDING_TYPE_LABELS.size(); ++i) {
    EXPECT_EQ(FINDING_TYPE_LABELS[i].first, ALL_FINDING_TYPES[i]);
    EXPECT_FALSE(FINDING_TYPE_LABELS[i].second.empty());
    labels.insert(FINDING_TYPE_LABELS[i].second);
  }
  EXPECT_EQ(labels.size(), 23u);
}

// ---------------------------------------------------------------- options

TEST(DetectionOptions, DefaultsAreTaxNumberIdentityCardAndNames) {
  const DetectionOptions defaults;
  // Each table entry pairs a name with a pointer to a bool member, so .*field reads the flag that
  // the name stands for. A new flag that is on by default must be added to the expected names
  // here.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) {
    const bool expected = name == "afm" || name == "adt" || name == "names";
    EXPECT_EQ(defaults.*field, expected) << name;
  }
  EXPECT_FALSE(defaults.tax_office());
  DetectionOptions some;
  some.afm = false;
  some.amka = true;
  EXPECT_FALSE(some.afm);
  EXPECT_TRUE(some.adt);
  EXPECT_TRUE(some.amka);
  EXPECT_FALSE(some == defaults);
}

TEST(DetectionOptions, TaxOfficeOnlyUnderTheCompleteSelection) {
  DetectionOptions all;
  // Setting the flags through the table also proves it complete: if a flag that tax_office()
  // depends on had no entry, it would keep its default, and one that is off by default would make
  // the next check fail.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) all.*field = true;
  EXPECT_TRUE(all.tax_office());
  std::set<std::string_view> names;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) {
    names.insert(name);
    // Switches off one flag at a time, so tax_office() has to depend on each of the 23 and not on
    // a chosen few.
    DetectionOptions all_but_one = all;
    all_but_one.*field = false;
    EXPECT_FALSE(all_but_one.tax_office()) << name;
    // Unequal values may in general share a hash. This checks that the hash mixes in each flag,
    // since one left out would give the same result for both objects.
    EXPECT_NE(std::hash<DetectionOptions>{}(all_but_one), std::hash<DetectionOptions>{}(all))
        << name;
  }
  EXPECT_EQ(names.size(), 23u);
  EXPECT_TRUE(names.count("en_names") && names.count("stamp") && names.count("all_numbers"));
}

// ---------------------------------------------------------------- identity and copies

TEST(Finding, SelectionIdentityIsSetAtConstructionAndCarriedByCopies) {
  const Finding first = make(FindingType::NAME, "Μαρία");
  // The inner parentheses are needed: the preprocessor would otherwise split the braced value at
  // its comma and pass the macro too many arguments.
  EXPECT_EQ(first.selection_identity, (SelectionIdentity{FindingType::NAME, "Μαρία"}));

  Finding copy = first;
  // Changing type and text after construction must leave the identity alone, so that a corrected
  // finding can still be matched to the original choice.
  copy.text = "Μαρία Παπαδοπούλου";
  copy.type = FindingType::COMPANY_NAME;
  EXPECT_EQ(copy.selection_identity, first.selection_identity);
  Finding copy_of_copy = copy;
  copy_of_copy.text = "other";
  EXPECT_EQ(copy_of_copy.selection_identity, first.selection_identity);

  Finding given = make(FindingType::AFM, "123456789");
  // Copying has to copy the stored identity. Recomputing it from type and text would give AFM and
  // "123456789" in place of the assigned pair.
  given.selection_identity = SelectionIdentity{FindingType::NAME, "seed"};
  const Finding copy_of_given = given;
  EXPECT_EQ(copy_of_given.selection_identity, (SelectionIdentity{FindingType::NAME, "seed"}));
}

TEST(Finding, ConfidenceAndVisibilityTextsAreTheMemberNames) {
  EXPECT_EQ(to_string(Confidence::HIGH), "HIGH");
  EXPECT_EQ(to_string(Confidence::REVIEW), "REVIEW");
  EXPECT_EQ(to_string(Visibility::VISIBLE), "VISIBLE");
  EXPECT_EQ(to_string(Visibility::NON_RENDERING), "NON_RENDERING");
  EXPECT_EQ(to_string(Visibility::UNKNOWN), "UNKNOWN");
}

TEST(Finding, ConstructionStoresTheRequiredFieldsAndDefaults) {
  // The constructor takes four arguments and checks no range: a page number of -3 is stored as it
  // is.
  const Finding d(FindingType::IBAN, "GR16", -3, "regex");
  EXPECT_EQ(d.type, FindingType::IBAN);
  EXPECT_EQ(d.text, "GR16");
  EXPECT_EQ(d.page_number, -3);
  EXPECT_EQ(d.source, "regex");
  EXPECT_FALSE(d.ocr_only);
  // For the optional members, false means absent, not a zero value: the finding has no box, no
  // version, no context and, further down, no money extension.
  EXPECT_FALSE(d.bbox);
  EXPECT_FALSE(d.source_version);
  EXPECT_TRUE(d.bbox_parts.empty());
  EXPECT_FALSE(d.association_context);
  EXPECT_EQ(d.visibility, Visibility::VISIBLE);
  EXPECT_TRUE(d.coverage_origins.empty());
  EXPECT_FALSE(d.all_numbers_covered);
  EXPECT_TRUE(d.neighbor_boxes.empty());
  EXPECT_FALSE(d.money);
}

// ---------------------------------------------------------------- equality and hash

TEST(Finding, SelectionIdentityAndNeighbourBoxesTakeNoPartInEquality) {
  Finding a = make(FindingType::NAME, "Μαρία", "ner");
  a.bbox = BBox{1, 2, 3, 4};
  Finding b = a;
  b.selection_identity = SelectionIdentity{FindingType::AFM, "different"};
  b.neighbor_boxes = {BBox{0, 0, 9, 9}, BBox{1, 1, 2, 2}};
  EXPECT_EQ(a, b);
  // Equality and hash must skip the same fields. If the hash still took in the neighbour boxes,
  // equal findings could land in different buckets and the set below could hold both.
  EXPECT_EQ(std::hash<Finding>{}(a), std::hash<Finding>{}(b));
  std::unordered_set<Finding> set{a, b};
  EXPECT_EQ(set.size(), 1u);
}

TEST(Finding, EveryComparedFieldMakesADifference) {
  Finding base = make(FindingType::NAME, "Μαρία", "ner");
  // The base has a box and a version so that the rows removing them change something, and so that
  // the row writing bbox->x1 does not dereference an empty optional.
  base.bbox = BBox{1, 2, 3, 4};
  base.source_version = "v";
  struct Case {
    const char* what;
    void (*change)(Finding&);
  };
  // One row for each field that counts, plus rows for absence. Comparison is exact: an accent
  // missing from the text or a box edge moved from 3 to 3.0001 is enough, and an empty
  // MoneyExtension differs from none. A new compared field needs a row here.
  const Case cases[] = {
      {"type", [](Finding& f) { f.type = FindingType::COMPANY_NAME; }},
      {"text", [](Finding& f) { f.text = "Μαρια"; }},
      {"page_number", [](Finding& f) { f.page_number = 1; }},
      {"source", [](Finding& f) { f.source = "en_ner"; }},
      {"ocr_only", [](Finding& f) { f.ocr_only = true; }},
      {"bbox", [](Finding& f) { f.bbox->x1 = 3.0001; }},
      {"bbox absent", [](Finding& f) { f.bbox.reset(); }},
      {"source_version", [](Finding& f) { f.source_version = "w"; }},
      {"source_version absent", [](Finding& f) { f.source_version.reset(); }},
      {"bbox_parts",
       [](Finding& f) {
         f.bbox_parts = {BBox{1, 2, 3, 4}};
       }},
      {"association_context", [](Finding& f) { f.association_context = "x"; }},
      {"visibility", [](Finding& f) { f.visibility = Visibility::NON_RENDERING; }},
      {"coverage_origins",
       [](Finding& f) {
         f.coverage_origins = {NameCoverageOrigin{"ner", OccurrenceKey{}, Confidence::REVIEW}};
       }},
      {"all_numbers_covered", [](Finding& f) { f.all_numbers_covered = true; }},
      {"money extension", [](Finding& f) { f.money = MoneyExtension{}; }},
  };
  std::unordered_set<Finding> distinct{base};
  for (const Case& c : cases) {
    Finding changed = base;
    c.change(changed);
    EXPECT_NE(base, changed) << c.what;
    distinct.insert(changed);
  }
  // With 15 rows the set must hold 16 findings, which also shows that the changed findings differ
  // from one another and not just from the base.
  EXPECT_EQ(distinct.size(), std::size(cases) + 1);
}

TEST(Finding, MoneyFindingsEqualOnlyMoneyFindings) {
  Finding plain = make(FindingType::MONEY_AMOUNT, "12,50", "money_core");
  Finding money = plain;
  // The extension has no evidence, the source span 3 to 8 and HIGH confidence. Type, text and
  // source stay equal to the plain finding, so only the extension can tell the two apart.
  money.money = MoneyExtension{{}, std::pair<std::size_t, std::size_t>{3, 8}, Confidence::HIGH};
  EXPECT_NE(plain, money);
  Finding same_money = money;
  EXPECT_EQ(money, same_money);
  EXPECT_EQ(std::hash<Finding>{}(money), std::hash<Finding>{}(same_money));
  // The comparison has to look at the values inside the optional span: moving its end from 8 to 9
  // makes the findings unequal.
  same_money.money->source_span->second = 9;
  EXPECT_NE(money, same_money);
  EXPECT_EQ(MoneyExtension{}.evidence_confidence, Confidence::REVIEW);
  // The evidence is compared, hashed and printed, its provenance included.
  Finding evidenced = money;
  evidenced.money->money_evidence.push_back(MoneyEvidence{"LAYOUT", 3, 8, "strong", "text", {}});
  EXPECT_NE(money, evidenced);
  EXPECT_NE(std::hash<Finding>{}(money), std::hash<Finding>{}(evidenced));
  Finding measured = evidenced;
  // The evidence is otherwise the same, so a provenance holding a default CellRecovery must
  // already count as different from an empty one.
  measured.money->money_evidence[0].provenance = CellRecovery{};
  EXPECT_NE(evidenced, measured);
  EXPECT_NE(to_string(evidenced).find("money_evidence=(Evidence(LAYOUT, 3, 8, strong, 'text'))"),
            std::string::npos);
}

// ---------------------------------------------------------------- printing

TEST(Finding, PrintedFormListsTheComparedFieldsOnly) {
  Finding f(FindingType::AFM, "123456789", 2, "regex");
  f.bbox = BBox{1, 2.5, 3, 4};
  f.source_version = "v1";
  // The digits 77 occur nowhere else in the expected text, so finding them there would mean that
  // the neighbour boxes were printed.
  f.neighbor_boxes = {BBox{77, 77, 88, 88}};
  f.selection_identity = SelectionIdentity{FindingType::NAME, "hidden-identity"};
  const std::string printed = to_string(f);
  // The whole string is compared, so field order, quoting and number format are fixed too: 2.5
  // keeps its fraction, 1 prints without one, absent values print as None and empty sequences as
  // ().
  EXPECT_EQ(printed,
            "Finding(type=FindingType.AFM, text='123456789', page_number=2, source='regex', "
            "ocr_only=False, bbox=(1, 2.5, 3, 4), source_version='v1', bbox_parts=(), "
            "association_context=None, visibility='VISIBLE', coverage_origins=(), "
            "all_numbers_covered=False)");
  EXPECT_EQ(printed.find("hidden-identity"), std::string::npos);
  EXPECT_EQ(printed.find("77"), std::string::npos);
  EXPECT_EQ(printed.find("selection_identity"), std::string::npos);
  EXPECT_EQ(printed.find("neighbor_boxes"), std::string::npos);
}

// ---------------------------------------------------------------- validation and confidence

TEST(Finding, ValidationStatusFollowsTheSourceAlone) {
  struct Case {
    std::string_view source;
    std::optional<std::string_view> status;
  };
  // The match is on the full source string: "money_core_visual_review" has a status, while plain
  // "regex" and the empty source have none.
  const Case cases[] = {
      {"financial_label_failed_iban", "iban_validation_failed"},
      {"tax_label_failed_afm", "afm_validation_failed"},
      {"identity_label_failed_adt", "adt_validation_failed"},
      {"strong_field_uncertain", "identifier_transcription_uncertain"},
      {"money_core_visual_review", "money_transcription_uncertain"},
      {"regex", std::nullopt},
      {"name_coverage", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // The same status is expected for three unrelated kinds, so a name with the source
    // "tax_label_failed_afm" also reports afm_validation_failed.
    for (FindingType type : {FindingType::AFM, FindingType::NAME, FindingType::PHONE}) {
      const Finding f = make(type, "x", std::string(c.source));
      EXPECT_EQ(f.validation_status(), c.status) << c.source;
      // Any status forces REVIEW. Rows without one are not checked for confidence, because there
      // it depends on the kind: "name_coverage" gives REVIEW for a name but HIGH for an address.
      if (c.status) {
        EXPECT_EQ(f.confidence(), Confidence::REVIEW) << c.source;
      }
    }
  }
}

TEST(Finding, ConfidenceRule) {
  struct Case {
    const char* what;
    FindingType type;
    std::string source;
    std::optional<std::string> context;
    Confidence expected;
  };
  // Neighbouring rows often differ in one input to show where a rule stops. The wrapped table
  // context lowers a name but not an address, and the source "ner" lowers a name but not a
  // company, whereas "name_span_review" lowers a company as well. A date falls to REVIEW only
  // through its context.
  const Case cases[] = {
      // A native given name is decided by its proof alone, which a foreign
      // context already breaks.
      {"native given name, numeric footer", FindingType::NAME, "native_given_name",
       "numeric_footer_uncertain", Confidence::REVIEW},
      {"native given name without proof", FindingType::NAME, "native_given_name", std::nullopt,
       Confidence::REVIEW},
      {"wrapped table name", FindingType::NAME, "regex", "wrapped_person_table_review",
       Confidence::REVIEW},
      {"adjacent given", FindingType::NAME, "regex", "adjacent_given_review", Confidence::REVIEW},
      {"wrapped table context on another kind", FindingType::ADDRESS, "regex",
       "wrapped_person_table_review", Confidence::HIGH},
      {"date in uncertain numeric column", FindingType::DATE, "regex", "numeric_column_uncertain",
       Confidence::REVIEW},
      {"date in numeric footer", FindingType::DATE, "regex", "numeric_footer_uncertain",
       Confidence::REVIEW},
      {"plain date", FindingType::DATE, "regex", std::nullopt, Confidence::HIGH},
      {"failed AFM", FindingType::AFM, "tax_label_failed_afm", std::nullopt, Confidence::REVIEW},
      {"AFM by regex", FindingType::AFM, "regex", std::nullopt, Confidence::HIGH},
      {"money visual review", FindingType::MONEY_AMOUNT, "money_core_visual_review", std::nullopt,
       Confidence::REVIEW},
      {"span review on a company", FindingType::COMPANY_NAME, "name_span_review", std::nullopt,
       Confidence::REVIEW},
      {"label context review", FindingType::ADDRESS, "label_context_review", std::nullopt,
       Confidence::REVIEW},
      {"local component review", FindingType::NAME, "name_local_component_review", std::nullopt,
       Confidence::REVIEW},
      {"compound name review", FindingType::NAME, "compound_name_review", std::nullopt,
       Confidence::REVIEW},
      {"company by ner", FindingType::COMPANY_NAME, "ner", std::nullopt, Confidence::HIGH},
      {"name by ner", FindingType::NAME, "ner", std::nullopt, Confidence::REVIEW},
      {"name by en_ner", FindingType::NAME, "en_ner", std::nullopt, Confidence::REVIEW},
      {"name replay", FindingType::NAME, "name_evidence_replay", std::nullopt, Confidence::REVIEW},
      {"name coverage", FindingType::NAME, "name_coverage", std::nullopt, Confidence::REVIEW},
      {"address by name coverage", FindingType::ADDRESS, "name_coverage", std::nullopt,
       Confidence::HIGH},
      {"heuristic name without a role", FindingType::NAME, "name_heuristic", std::nullopt,
       Confidence::REVIEW},
      {"heuristic name, other context", FindingType::NAME, "name_heuristic", "weak_label",
       Confidence::REVIEW},
      {"name by regex", FindingType::NAME, "regex", std::nullopt, Confidence::HIGH},
      {"name from a typed field", FindingType::NAME, "typed_field", "typed_privacy_field:name",
       Confidence::HIGH},
  };
  for (const Case& c : cases) {
    Finding f = make(c.type, "Μαρία", c.source);
    f.association_context = c.context;
    EXPECT_EQ(f.confidence(), c.expected) << c.what;
  }
}

TEST(Finding, MoneyFindingsDeriveTheirOwnAttributes) {
  struct Case {
    const char* what;
    std::string source;
    // The confidence stored in the money extension, as opposed to the expected result further
    // down.
    Confidence engine;
    std::vector<std::string> kinds;
    std::optional<std::string> context;
    bool geometry_only;
    Confidence confidence;
    std::optional<std::string_view> status;
  };
  // A money finding takes its confidence from the extension, so the footer context that lowers a
  // date has no effect here. Two things override a stored HIGH: the source
  // "money_core_visual_review" and evidence of kind UNTRANSCRIBED_INK in any position. Either one
  // makes the finding geometry only, lowers it to REVIEW and sets the transcription status.
  const Case cases[] = {
      {"amount",
       "money_core",
       Confidence::HIGH,
       {"LAYOUT"},
       std::nullopt,
       false,
       Confidence::HIGH,
       std::nullopt},
      {"review amount",
       "money_core",
       Confidence::REVIEW,
       {},
       std::nullopt,
       false,
       Confidence::REVIEW,
       std::nullopt},
      {"base rules unread",
       "money_core",
       Confidence::HIGH,
       {},
       "numeric_footer_uncertain",
       false,
       Confidence::HIGH,
       std::nullopt},
      {"visual review",
       "money_core_visual_review",
       Confidence::HIGH,
       {},
       std::nullopt,
       true,
       Confidence::REVIEW,
       "money_transcription_uncertain"},
      {"untranscribed ink",
       "money_core",
       Confidence::HIGH,
       {"FINANCIAL_SCOPE", "UNTRANSCRIBED_INK"},
       std::nullopt,
       true,
       Confidence::REVIEW,
       "money_transcription_uncertain"},
  };
  for (const Case& c : cases) {
    Finding f = make(FindingType::MONEY_AMOUNT, "1,00", c.source);
    f.association_context = c.context;
    f.money = MoneyExtension{};
    f.money->evidence_confidence = c.engine;
    for (const std::string& kind : c.kinds)
      f.money->money_evidence.push_back({kind, 0, 1, "strong", "", {}});
    EXPECT_EQ(f.geometry_only(), c.geometry_only) << c.what;
    EXPECT_EQ(f.confidence(), c.confidence) << c.what;
    EXPECT_EQ(f.validation_status(), c.status) << c.what;
    // A copy with its box replaced keeps what the attributes derive from.
    Finding copy = f;
    // The attributes depend on source and extension, both carried by the copy, so moving the box
    // must not change them.
    copy.bbox = BBox{1, 2, 3, 4};
    EXPECT_EQ(copy.confidence(), c.confidence) << c.what;
  }
  // A plain finding is never geometry only.
  EXPECT_FALSE(make(FindingType::MONEY_AMOUNT, "", "money_core_visual_review").geometry_only());
}

TEST(Finding, HeuristicNameInABoundedRoleIsHighUnlessAnAntiContext) {
  // A heuristic name with the bounded role is checked against lexicon words, so the directory must
  // be set before confidence() is called.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  Finding person = make(FindingType::NAME, "Μαρία Παπαδοπούλου", "name_heuristic");
  person.association_context = "bounded_person_role";
  EXPECT_EQ(person.confidence(), Confidence::HIGH);
  Finding role = person;
  role.text = "Πρόεδρος";  // a governance role of the lexicon's name anti-context
  EXPECT_EQ(role.confidence(), Confidence::REVIEW);
  // Without the role the same name falls back to the ordinary heuristic rule, which is REVIEW
  // whatever the text.
  role.association_context.reset();
  EXPECT_EQ(role.confidence(), Confidence::REVIEW);
  // The directory is global state; an empty value ends the override for tests that run later in
  // this process.
  set_resource_dir_for_tests({});
}

TEST(Finding, ConfidenceIgnoresCoverageOrigins) {
  Finding f = make(FindingType::NAME, "Μαρία", "name_coverage");
  // The origin is HIGH on purpose: if confidence() read the origins, the result could rise above
  // REVIEW.
  f.coverage_origins = {NameCoverageOrigin{"regex", OccurrenceKey{}, Confidence::HIGH}};
  EXPECT_EQ(f.confidence(), Confidence::REVIEW);
}

TEST(Finding, RectanglesArePartsOrTheEnvelope) {
  Finding f = make(FindingType::NAME, "x");
  EXPECT_TRUE(f.rectangles().empty());
  f.bbox = BBox{0, 0, 10, 10};
  EXPECT_EQ(f.rectangles(), (std::vector<BBox>{BBox{0, 0, 10, 10}}));
  // Once there are parts they replace the envelope and are not added to it. The strip between x 4
  // and 5 lies inside the envelope but in no returned rectangle.
  f.bbox_parts = {BBox{0, 0, 4, 10}, BBox{5, 0, 10, 10}};
  EXPECT_EQ(f.rectangles(), f.bbox_parts);
}

}  // namespace
}  // namespace quorvel
