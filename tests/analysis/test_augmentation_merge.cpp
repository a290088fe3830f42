// The default check of a finding and the fold of phase-2 findings into a
// review's two lists, on synthetic findings.
#include "analysis/augmentation_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "records/detector_keys.h"

namespace quorvel {
namespace {

// The three boxes are chosen for how they lie to one another: the merge cases use them to build
// readings of one occurrence, readings inside a listed one, and readings elsewhere on the page.
constexpr BBox kBox{100, 100, 220, 112};
// Differs from kBox only in its first coordinate, 150 against 100, so it lies wholly within kBox
// without being equal to it.
constexpr BBox kInside{150, 100, 220, 112};
// Shares no area with the other two: 300 lies past their 220 and 400 past their 112.
constexpr BBox kOther{300, 400, 380, 412};

// A short description of a finding, so that a case names just the fields that matter to it. The
// defaults give a boxed AFM read by "regex". Designated initializers must follow the order of
// declaration, so a new field belongs where existing cases still compile.
struct Shape {
  FindingType type = FindingType::AFM;
  std::string text = "094012345";
  std::string source = "regex";
  std::optional<BBox> box = kBox;
  std::string version = "v1";
  std::optional<std::string> context = std::nullopt;
  bool money_geometry_only = false;
};

// Builds the finding on page 0, so two shapes never differ by page. No confidence is set here: a
// case gets HIGH or REVIEW through the kind, source and context it picks, such as "regex" against
// "tax_label_failed_afm".
Finding make(const Shape& s) {
  Finding f(s.type, s.text, 0, s.source);
  f.bbox = s.box;
  f.source_version = s.version;
  f.association_context = s.context;
  // The money extension stays unset for other shapes; here its mere presence, with default
  // contents, sets the reading apart from a plain amount.
  if (s.money_geometry_only) f.money = MoneyExtension{};
  return f;
}

// Starts from default options and changes just what the callback sets. Switches that a case leaves
// alone therefore follow the defaults of DetectionOptions, and a changed default can change what a
// case tests.
DetectionOptions with(std::function<void(DetectionOptions&)> set) {
  DetectionOptions options;
  set(options);
  return options;
}

// ---------------------------------------------------------------- defaults

TEST(DefaultFindingChecked, FollowsItsThreeStepsInOrder) {
  // The expected values pin the order of the steps. With all_numbers on, a DATE is checked
  // although dates is not switched on, so that step comes before the dates switch; with dates off,
  // a HIGH DATE is unchecked, so the switch comes before confidence.
  const DetectionOptions numbers_on = with([](DetectionOptions& o) { o.all_numbers = true; });
  const DetectionOptions dates_off = with([](DetectionOptions& o) { o.dates = false; });
  // Also serves the REVIEW cases as options that are present but leave all_numbers alone, which is
  // a different input from having no options.
  const DetectionOptions dates_on = with([](DetectionOptions& o) { o.dates = true; });
  Finding covered_name = make({.type = FindingType::NAME, .text = "Γεώργιος", .source = "ner"});
  // Set by hand, because make() never sets it. The same name without this mark stays unchecked
  // under all_numbers, which shows that the mark, not the option alone, makes the difference.
  covered_name.all_numbers_covered = true;
  struct Case {
    const char* name;
    Finding finding;
    // Empty means the caller has no options, which is not the same as default ones: a HIGH DATE is
    // then checked, since no dates switch exists to hold it back.
    std::optional<DetectionOptions> options;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"HIGH AFM, no options", make({}), std::nullopt, true},
      {"REVIEW AFM, all_numbers on", make({.source = "tax_label_failed_afm"}), numbers_on, true},
      {"REVIEW AFM, all_numbers off", make({.source = "tax_label_failed_afm"}), dates_on, false},
      {"REVIEW AFM, no options", make({.source = "tax_label_failed_afm"}), std::nullopt, false},
      {"REVIEW ALL_NUMBERS, all_numbers on",
       make({.type = FindingType::ALL_NUMBERS, .context = "numeric_column_uncertain"}), numbers_on,
       true},
      {"REVIEW ALL_NUMBERS, all_numbers off",
       make({.type = FindingType::ALL_NUMBERS, .context = "numeric_column_uncertain"}), dates_on,
       false},
      {"REVIEW name marked covered, all_numbers on", covered_name, numbers_on, true},
      {"REVIEW name marked covered, all_numbers off", covered_name, dates_on, false},
      {"REVIEW name marked covered, no options", covered_name, std::nullopt, false},
      {"REVIEW name, all_numbers on",
       make({.type = FindingType::NAME, .text = "Γεώργιος", .source = "ner"}), numbers_on, false},
      {"HIGH name, all_numbers on",
       make({.type = FindingType::NAME, .text = "Γεώργιος", .source = "regex"}), numbers_on, true},
      {"HIGH e-mail, no options", make({.type = FindingType::EMAIL, .text = "a@b.gr"}),
       std::nullopt, true},
      {"HIGH DATE, dates off", make({.type = FindingType::DATE, .text = "12/05/2023"}), dates_off,
       false},
      {"HIGH DATE, dates on", make({.type = FindingType::DATE, .text = "12/05/2023"}), dates_on,
       true},
      {"HIGH DATE, no options", make({.type = FindingType::DATE, .text = "12/05/2023"}),
       std::nullopt, true},
      {"HIGH DATE, dates off but all_numbers on",
       make({.type = FindingType::DATE, .text = "12/05/2023"}),
       with([](DetectionOptions& o) { o.all_numbers = true; }), true},
      {"HIGH BIRTH_DATE, dates off", make({.type = FindingType::BIRTH_DATE, .text = "12/05/1980"}),
       dates_off, true},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
  // which row it was.
  for (const Case& c : cases) {
    EXPECT_EQ(default_finding_checked(c.finding, c.options), c.expected) << c.name;
  }
}

// ---------------------------------------------------------------- merge

// An entry of an expected list: the listed finding i ('b'), the new finding
// i ('n'), or a new object equal to `value` ('*').
struct Entry {
  char from;
  // Position in the case's `before` or `added` list. It is not read for '*', where 0 just fills
  // the place before `value`.
  int index = 0;
  // Must be set for '*', since the check dereferences it; it is not read for the other two kinds.
  std::optional<Shape> value = std::nullopt;
};

// Cases fill this by position, so reordering fields or inserting one in the middle shifts the
// values of every row. New fields go at the end with a default, as the last one does.
struct MergeCase {
  const char* name;
  std::vector<Shape> before;
  // One state per entry of `before`; the merge refuses lists of unequal length.
  std::vector<bool> before_checked;
  std::vector<Shape> added;
  SavedChecks saved;
  std::optional<DetectionOptions> options;
  std::vector<Entry> expected;
  std::vector<bool> expected_checked;
  // Counts appended findings, not growth of the list. A new finding that takes a listed entry's
  // place gives 0, while a longer name that is appended and then displaces its listed part gives 1
  // although the list still holds one entry.
  int expected_count;
  // The new list ends with the first listed object itself.
  bool readd_first_listed = false;
};

// The form an expected entry has after a merge with all_numbers on: equal to the original apart
// from this mark.
Finding covered_copy(Shape s) {
  Finding f = make(s);
  f.all_numbers_covered = true;
  return f;
}

TEST(MergeNewFindings, FoldsEachNewFindingInAFixedOrder) {
  const DetectionOptions numbers_on = with([](DetectionOptions& o) { o.all_numbers = true; });
  const Shape afm{};
  const Shape afm_all_numbers{.source = "all_numbers"};
  const Shape afm_inside{.box = kInside};
  // Same text and box as `afm` and `labeled`, so it is covered by either. Its source and context
  // carry the failed validation, and its default without options is unchecked, which separates a
  // default state from a kept `true`.
  const Shape failed_afm{.source = "tax_label_failed_afm", .context = "tax_label"};
  const Shape labeled{.type = FindingType::LABELED_IDENTIFIER};
  const Shape number{.type = FindingType::ALL_NUMBERS, .source = "all_numbers", .box = kInside};
  // Without a box there is no position to compare, so its saved state is looked up by value
  // instead of by occurrence.
  const Shape boxless_name{.type = FindingType::NAME, .text = "Γεώργιος", .source = "ner",
                          .box = std::nullopt};
  // Both its text and its box are part of `full_name`, as the re-filter case needs.
  const Shape surname{.type = FindingType::NAME, .text = "Παπαδόπουλος", .box = kInside};
  const Shape full_name{.type = FindingType::NAME, .text = "Γεώργιος Παπαδόπουλος"};
  const Shape amount{.type = FindingType::MONEY_AMOUNT, .text = "1.200,00"};
  const Shape amount_by_geometry{.type = FindingType::MONEY_AMOUNT, .text = "1.200,00",
                                .source = "money_core_visual_review",
                                .money_geometry_only = true};
  const Shape other_version{.box = kInside, .version = "v2"};
  const Shape date{.type = FindingType::DATE, .text = "12/05/2023", .box = kOther};

  // Keyed by the entry as it was before the merge, a LABELED_IDENTIFIER. The merged entry is an
  // AFM, so the saved `true` can be found only through the old key; it wins over both the listed
  // `false` and the unchecked default.
  SavedChecks saved_old_key;
  saved_old_key.by_occurrence[occurrence_key(make(labeled))] = true;
  SavedChecks saved_boxless;
  saved_boxless.by_value[finding_key(make(boxless_name))] = true;
  // Holds `false` because a HIGH AFM would be checked by default, so an unchecked result proves
  // that the saved state was used.
  SavedChecks saved_added;
  saved_added.by_occurrence[occurrence_key(make(afm_inside))] = false;

  // Text, box and version stay those of `labeled`. They match those of `failed_afm`, so after
  // these three changes both shapes describe equal findings, and the case with two replaced
  // entries expects the same value twice.
  Shape failed_labeled = labeled;  // the entry with the new reading's kind and source
  failed_labeled.type = FindingType::AFM;
  failed_labeled.source = failed_afm.source;
  failed_labeled.context = failed_afm.context;

  // Where no saved state applies, the expected states tell two rules apart: a finding that
  // replaces an all-numbers entry keeps the listed state, while one that brings validation
  // evidence, or is known by geometry only, gets the new default.
  const std::vector<MergeCase> cases = {
      {"no new findings", {afm}, {false}, {}, {}, std::nullopt, {{'b', 0}}, {false}, 0},
      {"no new findings, all_numbers on: the reconciliation keeps each state by key",
       {afm, number},
       {false, true},
       {},
       {},
       numbers_on,
       {{'*', 0, afm}},
       {false},
       0},
      {"no new findings, no options: no reconciliation",
       {afm, number},
       {false, true},
       {},
       {},
       std::nullopt,
       {{'b', 0}, {'b', 1}},
       {false, true},
       0},
      {"a boxed reading of a listed occurrence", {afm}, {false}, {afm}, {}, std::nullopt,
       {{'b', 0}}, {false}, 0},
      {"a boxless name of a listed key is appended with its saved value state",
       {boxless_name},
       {false},
       {boxless_name},
       saved_boxless,
       std::nullopt,
       {{'b', 0}, {'n', 0}},
       {false, true},
       1},
      {"the very object listed is not appended again",
       {boxless_name},
       {false},
       {},
       {},
       std::nullopt,
       {{'b', 0}},
       {false},
       0,
       true},
      {"of two equal new findings only the first", {}, {}, {afm, afm}, {}, std::nullopt,
       {{'n', 0}}, {true}, 1},
      {"another source takes an all-numbers entry's place and keeps its state",
       {afm_all_numbers},
       {false},
       {afm},
       {},
       std::nullopt,
       {{'n', 0}},
       {false},
       0},
      {"an all-numbers reading inside a listed entry is dropped",
       {afm},
       {true},
       {Shape{.source = "all_numbers", .box = kInside}},
       {},
       std::nullopt,
       {{'b', 0}},
       {true},
       0},
      {"an all-numbers entry does not cover a reading of another source",
       {afm_all_numbers},
       {false},
       {afm_inside},
       saved_added,
       std::nullopt,
       {{'b', 0}, {'n', 0}},
       {false, false},
       1},
      {"the re-filter drops a listed part of a longer new name",
       {surname},
       {true},
       {full_name},
       {},
       std::nullopt,
       {{'n', 0}},
       {true},
       1},
      {"another source version is never covered",
       {afm},
       {true},
       {other_version},
       {},
       std::nullopt,
       {{'b', 0}, {'n', 0}},
       {true, true},
       1},
      {"validation evidence makes the covering entry a copy, saved state by its old key",
       {labeled},
       {false},
       {failed_afm},
       saved_old_key,
       std::nullopt,
       {{'*', 0, failed_labeled}},
       {true},
       0},
      {"validation evidence without a saved state takes the new default",
       {labeled},
       {true},
       {failed_afm},
       {},
       std::nullopt,
       {{'*', 0, failed_labeled}},
       {false},
       0},
      {"one reading with evidence replaces every entry it covers",
       {labeled, afm},
       {true, true},
       {failed_afm},
       {},
       std::nullopt,
       {{'*', 0, failed_labeled}, {'*', 0, failed_afm}},
       {false, false},
       0},
      {"evidence covered by an entry with a status of its own is dropped",
       {failed_afm},
       {true},
       {Shape{.source = "tax_label_failed_afm", .box = kInside}},
       {},
       std::nullopt,
       {{'b', 0}},
       {true},
       0},
      {"a plain reading covered by an entry with a status is dropped",
       {failed_afm},
       {true},
       {afm_inside},
       {},
       std::nullopt,
       {{'b', 0}},
       {true},
       0},
      {"a reading known by geometry only takes the covered entry's place itself",
       {amount},
       {true},
       {amount_by_geometry},
       {},
       std::nullopt,
       {{'n', 0}},
       {false},
       0},
      {"an appended date follows the dates switch",
       {afm},
       {true},
       {date},
       {},
       with([](DetectionOptions& o) { o.dates = false; }),
       {{'b', 0}, {'n', 0}},
       {true, false},
       1},
  };

  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SharedFinding> before;
    // Each case allocates its own objects, because the checks below compare pointers: equal values
    // in different objects count as different entries.
    for (const Shape& s : c.before) before.push_back(std::make_shared<const Finding>(make(s)));
    std::vector<SharedFinding> added;
    for (const Shape& s : c.added) added.push_back(std::make_shared<const Finding>(make(s)));
    // Adds the pointer, not a copy, so the merge meets the very object it already lists. A case
    // that sets this needs a non-empty `before`.
    if (c.readd_first_listed) added.push_back(before.front());
    // Works on a copy of the list, so `before` still holds the original pointers once the merge
    // has changed `findings`.
    SharedFindings findings(before);
    std::vector<bool> checked = c.before_checked;

    const int count =
        merge_new_findings(findings, checked, SharedFindings(added), c.saved, c.options);

    EXPECT_EQ(count, c.expected_count);
    EXPECT_EQ(checked, c.expected_checked);
    // ASSERT, because the loop below indexes `findings` by the expected positions. A wrong size
    // ends the whole test, so later cases do not run.
    ASSERT_EQ(findings.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const Entry& e = c.expected[i];
      if (e.from == 'b') {
        // Compares shared pointers: the listed object itself must still be there, not an equal
        // copy of it.
        EXPECT_EQ(findings[i], before.at(e.index)) << "entry " << i;
      } else if (e.from == 'n') {
        EXPECT_EQ(findings[i], added.at(e.index)) << "entry " << i;
      } else {
        // A '*' entry must be an object of its own, distinct from each input; its contents are
        // then compared by value.
        for (const SharedFinding& p : before) EXPECT_NE(findings[i], p) << "entry " << i;
        for (const SharedFinding& p : added) EXPECT_NE(findings[i], p) << "entry " << i;
        // With all_numbers on, the surviving entry also carries the covered mark. In the
        // reconciliation case the AFM stays with its own `false`, and the number inside it goes
        // together with its `true`.
        const bool covered = c.options && c.options->all_numbers;
        EXPECT_EQ(*findings[i], covered ? covered_copy(*e.value) : make(*e.value)) << "entry " << i;
      }
    }
  }
}

TEST(MergeNewFindings, MergesTheRegionsWithTheListsOwnFirst) {
  const StructuredRegion listed{0, "MONEY_AMOUNT", {1, 2, 3, 4}, "v1", "unresolved_cell_evidence"};
  // Differs from `listed` in the reason alone. The result holds the region once, with the listed
  // reason, so the reason does not make a region a separate one.
  StructuredRegion same = listed;
  same.reason = "conflicting_cell_evidence";
  const StructuredRegion other{1, "MONEY_AMOUNT", {5, 6, 7, 8}, "v1", "unresolved_cell_geometry"};
  SharedFindings findings(std::vector<SharedFinding>{}, std::vector<StructuredRegion>{listed});
  std::vector<bool> checked;
  const SharedFindings added(std::vector<SharedFinding>{}, std::vector<StructuredRegion>{same, other});

  // No findings on either side, so the empty `checked` has the right length, and the count stays 0
  // although a region is added.
  EXPECT_EQ(merge_new_findings(findings, checked, added), 0);

  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(findings.structured_regions(), (std::vector<StructuredRegion>{listed, other}));
}

TEST(MergeNewFindings, UnequalListsAreRefusedBeforeAnyChange) {
  const auto listed = std::make_shared<const Finding>(make({}));
  const StructuredRegion region{0, "MONEY_AMOUNT", {1, 2, 3, 4}, "v1", "unresolved_cell_evidence"};
  // One finding is listed, so these are one state too few and one too many.
  for (const std::vector<bool>& checked_before : {std::vector<bool>{}, std::vector<bool>{true, false}}) {
    SharedFindings findings(std::vector<SharedFinding>{listed});
    std::vector<bool> checked = checked_before;
    // Holds a finding outside the listed box and a region, so a merge that changed either list
    // before checking the lengths would be noticed below.
    const SharedFindings added(
        std::vector<SharedFinding>{std::make_shared<const Finding>(make({.box = kOther}))},
        std::vector<StructuredRegion>{region});

    EXPECT_THROW(merge_new_findings(findings, checked, added), ValueError);

    EXPECT_EQ(findings, SharedFindings(std::vector<SharedFinding>{listed}));
    // Checked on its own, so that the test does not depend on whether comparing the lists also
    // compares their regions.
    EXPECT_TRUE(findings.structured_regions().empty());
    EXPECT_EQ(checked, checked_before);
  }
}

}  // namespace
}  // namespace quorvel
