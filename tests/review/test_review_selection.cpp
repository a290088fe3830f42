/*
 * Pins down how a finding in a reviewed file gets an identity, how checkbox choices and person
 * decisions are stored against it, and when a review is refused. The cases build reviews from
 * hand-made findings, then compare derived ids or drive a shared ReviewSelection. The selection
 * holds the choices, decisions and authorizations; apply copies its choices into review.checked,
 * and validate_person_review reads those checks together with the decisions. Because findings with
 * one identity share one stored entry, the identity rules settle how far a single click or
 * decision reaches. Exact messages are compared, so a change of wording fails here too.
 */
#include "review/review_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "base/json_text.h"
#include "base/platform.h"
#include "pdf/source_version.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using fixtures::person_finding;
using fixtures::pointers_of;
using fixtures::review_of;

namespace {

// Two distinct 64-character source versions. A finding has an occurrence identity only when its
// own version equals the review's, so mixing the two breaks that bond.
const std::string kV1(64, '1');
const std::string kV2(64, '2');
const BBox kBox{100, 200, 180, 212};

class ReviewModel : public ::testing::Test {
 protected:
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  // Initialized from dir_, so dir_ has to stay declared above it. The path alone serves most cases
  // here; the one that calls document_version writes the file first.
  fs::path pdf_ = dir_ / "lease.pdf";
};

// The message of the review refusal that `run` raises, or "passed".
template <class Run>
std::string refusal(Run&& run) {
  // Only a review refusal becomes text. A plain ValueError passes through and fails the calling
  // test instead of being compared as a message.
  try {
    run();
  } catch (const ReviewRequiredError& e) {
    return e.what();
  }
  return "passed";
}

// Checks equality and hash together, since a hashed container finds an entry only if equal keys
// also hash alike. Unequal keys may share a hash, so the negative checks use SelectionKeyEqual
// alone.
bool same_key(const SelectionKey& a, const SelectionKey& b) {
  return SelectionKeyEqual{}(a, b) && SelectionKeyHash{}(a) == SelectionKeyHash{}(b);
}

}  // namespace

TEST(ReviewVocabulary, StatesLabelsAndTheReviewTest) {
  ASSERT_EQ(PERSON_REVIEW_LABELS.size(), 4u);
  EXPECT_EQ(PERSON_REVIEW_LABELS[0].first, PersonState::UNRESOLVED);
  EXPECT_EQ(person_review_label(PersonState::UNRESOLVED), "Χρειάζεται έλεγχο");
  EXPECT_EQ(person_review_label(PersonState::CONFIRMED), "Επιβεβαιωμένο για απόκρυψη");
  EXPECT_EQ(person_review_label(PersonState::DISMISSED), "Απορρίφθηκε \u2014 χωρίς απόκρυψη");
  EXPECT_EQ(person_review_label(PersonState::AUTHORIZED_FOR_VEZIZEION),
            "Εγκεκριμένο για απόκρυψη \u2014 παραμένει REVIEW");
  // This is the identifier form, which the audit also uses for its states, and not the Greek label
  // shown to people.
  EXPECT_EQ(to_string(PersonState::AUTHORIZED_FOR_VEZIZEION), "AUTHORIZED_FOR_VEZIZEION");

  // Needing review does not depend on usable geometry. This finding and the one without a box can
  // get no occurrence identity, yet both must still be reviewed, so neither may slip past the
  // gate.
  Finding non_rendering = person_finding("Μαρία", 0, kBox, kV1);
  non_rendering.visibility = Visibility::NON_RENDERING;
  Finding no_box(FindingType::NAME, "Μαρία", 0, "ner");
  struct Case {
    Finding finding;
    bool needs;
  };
  // Type and source decide together: a NAME from "ner" needs review and one from "regex" does not,
  // while an ADDRESS stays out even with a review source.
  const Case cases[] = {
      {person_finding("Μαρία", 0, kBox, kV1), true},
      {person_finding("ΑΛΦΑ ΑΕ", 0, kBox, kV1, FindingType::COMPANY_NAME), true},
      {Finding(FindingType::NAME, "Μαρία", 0, "regex"), false},  // HIGH
      {Finding(FindingType::ADDRESS, "Οδός 1", 0, "label_context_review"), false},
      {non_rendering, true},
      {no_box, true},
  };
  for (const Case& c : cases) EXPECT_EQ(requires_person_review(c.finding), c.needs) << c.finding;
}

TEST_F(ReviewModel, DocumentIdBindsOneFileAndOneVersion) {
  fs::create_directories(dir_ / "docs");
  fixtures::write_file(dir_ / "docs" / "lease.pdf", "%PDF");
  // The link gives the same file a second spelling. Ids must follow the resolved path, or
  // decisions made through one spelling would be lost through the other.
  fs::create_directory_symlink(dir_ / "docs", dir_ / "link");
  const FileReview absolute = review_of(dir_ / "docs" / "lease.pdf", {}, kV1);
  // The working directory belongs to the whole process, so it is saved and put back as soon as the
  // id is taken. Both review_of and document_id run inside the change, because the relative path
  // must resolve against the temporary directory.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_.path());
  const std::string relative_id = document_id(review_of("docs/./lease.pdf", {}, kV1));
  fs::current_path(cwd);
  EXPECT_EQ(relative_id, document_id(absolute));
  EXPECT_EQ(document_id(review_of(dir_ / "link" / "lease.pdf", {}, kV1)), document_id(absolute));
  const std::string other_version = document_id(review_of(dir_ / "docs" / "lease.pdf", {}, kV2));
  // An absent version is a value of its own: the id still exists but equals neither of the
  // versioned ones, hence three distinct entries in the set below.
  const std::string no_version = document_id(review_of(dir_ / "docs" / "lease.pdf", {}, {}));
  EXPECT_EQ(std::set<std::string>({document_id(absolute), other_version, no_version}).size(), 3u);
  // A keyed digest of [path, version]: 64 hex characters, not the bare digest.
  const nlohmann::json list =
      nlohmann::json::array({platform::canonical_path_text(dir_ / "docs" / "lease.pdf"), kV1});
  EXPECT_EQ(document_id(absolute), json_text::keyed_digest(list));
  EXPECT_NE(document_id(absolute), json_text::digest(list));
  EXPECT_EQ(document_id(absolute).size(), 64u);
}

TEST_F(ReviewModel, OccurrenceIdentityRefusesEveryUnboundFinding) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Starts from a finding that does have an identity, as the check on `good` after the loop
  // confirms, so the single edit is what causes each refusal.
  auto with = [](auto edit) {
    Finding f = person_finding("Μαρία", 0, kBox, kV1);
    edit(f);
    return f;
  };
  struct Case {
    const char* name;
    Finding finding;
    // Two cases override this so that finding and review agree on an empty or an absent version.
    // Both are still refused: matching is not enough, there must be a real version to match.
    std::optional<std::string> review_version = kV1;
  };
  const Case cases[] = {
      {"HIGH name", with([](Finding& f) { f.source = "regex"; })},
      {"x0 equal to x1", with([](Finding& f) {
         // Zero width: x0 and x1 are both 10. A box must have x0 strictly below x1.
         f.bbox = BBox{10, 10, 10, 20};
       })},
      {"negative coordinate", with([](Finding& f) {
         f.bbox = BBox{-1, 0, 5, 5};
       })},
      {"NaN", with([nan](Finding& f) {
         // Every ordered comparison with NaN is false, so a test that merely rejects x0 >= x1 or
         // negative values would let it in. Finiteness has to be checked as such.
         f.bbox = BBox{10, nan, 20, 20};
       })},
      {"infinite part", with([inf](Finding& f) {
         // The bbox itself stays valid here, which shows that the parts are checked as strictly as
         // the envelope.
         f.bbox_parts = {BBox{100, 200, inf, 212}};
       })},
      {"no bbox", with([](Finding& f) { f.bbox.reset(); })},
      {"page -1", with([](Finding& f) { f.page_number = -1; })},
      {"non-rendering", with([](Finding& f) { f.visibility = Visibility::NON_RENDERING; })},
      {"empty review version", with([](Finding& f) { f.source_version = ""; }), ""},
      {"absent review version", with([](Finding& f) { f.source_version.reset(); }), std::nullopt},
      {"other finding version", with([](Finding& f) { f.source_version = kV2; })},
      {"part 0.01 left of the envelope", with([](Finding& f) {
         // 99.99 lies left of the envelope's x0 of 100. Even a hundredth of a unit is refused, as
         // it is on the other three sides.
         f.bbox_parts = {BBox{99.99, 200, 150, 212}};
       })},
      {"part 0.01 above", with([](Finding& f) {
         f.bbox_parts = {BBox{100, 199.99, 150, 212}};
       })},
      {"part 0.01 right", with([](Finding& f) {
         f.bbox_parts = {BBox{150, 200, 180.01, 212}};
       })},
      {"part 0.01 below", with([](Finding& f) {
         f.bbox_parts = {BBox{100, 200, 150, 212.01}};
       })},
      {"NAME lineage on a COMPANY_NAME", with([](Finding& f) {
         // Only type and source change. The lineage still says NAME, as person_finding set it, so
         // type and lineage disagree and no identity can be given.
         f.type = FindingType::COMPANY_NAME;
         f.source = "label_context_review";
       })},
      {"lineage of punctuation only",
       [] {
         // The lineage is made from "..." and keeps nothing once punctuation is dropped, while the
         // visible text is a proper name. The refusal shows that the identity reads the lineage
         // and does not fall back on the text.
         Finding f = person_finding("...", 0, kBox, kV1);
         f.text = "Μαρία";
         return f;
       }()},
  };
  for (const Case& c : cases) {
    const FileReview review = review_of(pdf_, {c.finding}, c.review_version);
    EXPECT_FALSE(person_occurrence_identity(review, c.finding)) << c.name;
    // It keeps a legacy id, which no occurrence id can equal.
    EXPECT_EQ(decision_id(review, c.finding).size(), 64u) << c.name;
  }
  const Finding good = person_finding("Μαρία", 0, kBox, kV1);
  EXPECT_TRUE(person_occurrence_identity(review_of(pdf_, {good}, kV1), good));
  // Parts touching the envelope edges are inside: no tolerance either way.
  Finding edges = good;
  // The parts meet at x = 140 and end exactly on 100 and 180, so the bounds of the envelope are
  // inclusive.
  edges.bbox_parts = {BBox{100, 200, 140, 212}, BBox{140, 200, 180, 212}};
  EXPECT_TRUE(person_occurrence_identity(review_of(pdf_, {edges}, kV1), edges));
}

TEST_F(ReviewModel, AliasesShareOneIdentityAndEverythingElseIsApart) {
  const BBox left{100, 200, 140, 212};
  const BBox right{140, 200, 180, 212};
  Finding bare = person_finding("Μαρία Κ.", 0, kBox, kV1);
  Finding one_part = bare;
  // A single part equal to the bbox adds no information, so this finding must be an alias of
  // `bare`.
  one_part.bbox_parts = {kBox};
  Finding two = bare;
  two.bbox_parts = {left, right};
  Finding reversed = bare;
  // Parts are sorted and stripped of repeats before they enter the identity: right, left, right
  // becomes left, right, the same list as in `two`.
  reversed.bbox_parts = {right, left, right};
  Finding other_flags = bare;
  other_flags.ocr_only = true;
  other_flags.source = "name_coverage";
  // The lineage text folds to one logical form: case, accents, punctuation.
  Finding folded = person_finding("ΜΑΡΙΑ Κ", 0, kBox, kV1);
  Finding next_page = bare;
  next_page.page_number = 1;
  Finding company = person_finding("Μαρία Κ.", 0, kBox, kV1, FindingType::COMPANY_NAME);

  // The index of each finding in this list is what `id` and the occurrence groups below refer to.
  const FileReview review = review_of(
      pdf_, {bare, one_part, two, reversed, other_flags, folded, next_page, company}, kV1);
  auto id = [&](std::size_t i) { return decision_id(review, *review.findings[i]); };
  EXPECT_EQ(id(0), id(1)) << "a one-part list repeating the bbox";
  EXPECT_EQ(id(2), id(3)) << "parts in another order, one of them twice";
  // Both have the same envelope, 100 to 180, but one is a single box and the other is split at
  // 140. The split counts, so they are separate occurrences.
  EXPECT_NE(id(0), id(2));
  EXPECT_EQ(id(0), id(4)) << "OCR flag and source are no part of the identity";
  EXPECT_EQ(id(0), id(5));
  EXPECT_NE(id(0), id(6));
  EXPECT_NE(id(0), id(7)) << "a NAME and a COMPANY_NAME never share an identity";

  const auto name_id = person_occurrence_identity(review, bare);
  const auto company_id = person_occurrence_identity(review, company);
  ASSERT_TRUE(name_id && company_id);
  // "Μαρία Κ." is lowercased, loses its accent and then its full stop. "ΜΑΡΙΑ Κ" ends at the same
  // string, which is why finding 5 is an alias of finding 0.
  EXPECT_EQ(name_id->logical, "μαρια κ");
  EXPECT_EQ(name_id->parts, std::vector<BBox>{kBox});
  EXPECT_EQ(company_id->lineage_type, FindingType::COMPANY_NAME);
  EXPECT_EQ(person_occurrence_identity(review, reversed)->parts, (std::vector<BBox>{left, right}));

  // Groups come in order of first appearance and hold indexes into the findings. Eight findings
  // give four groups, led by 0, 2, 6 and 7; aliases 1, 4 and 5 join the first and 3 joins the
  // second.
  const PersonOccurrences groups = person_occurrences(review);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].second, (std::vector<std::size_t>{0, 1, 4, 5}));
  EXPECT_EQ(groups[1].second, (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(groups[2].second, std::vector<std::size_t>{6});

  // The same boxes after the file changed: another identity.
  const FileReview changed = review_of(pdf_, {[&] {
                                         // Finding and review both move to the new version, so the
                                         // finding stays bound. The different id comes from the
                                         // version and not from a lost identity.
                                         Finding f = bare;
                                         f.source_version = kV2;
                                         return f;
                                       }()},
                                       kV2);
  EXPECT_NE(decision_id(changed, *changed.findings[0]), id(0));
  // A "regex" NAME needs no person review, so it forms no group at all.
  EXPECT_TRUE(
      person_occurrences(review_of(pdf_, {Finding(FindingType::NAME, "Α", 0, "regex")}, kV1))
          .empty());
}

TEST_F(ReviewModel, BindingsAndFindingSetIds) {
  // With no findings the id is the keyed digest of an empty array, so neither the path nor the
  // version takes part in it.
  EXPECT_EQ(finding_set_id(review_of(pdf_, {}, kV1)),
            json_text::keyed_digest(nlohmann::json::array()));

  const Finding a = person_finding("Μαρία", 0, kBox, kV1);
  const Finding b(FindingType::AFM, "123456789", 0, "regex");
  const std::string base = finding_set_id(review_of(pdf_, {a, b}, kV1));
  EXPECT_EQ(finding_set_id(review_of(pdf_, {b, a}, kV1)), base) << "order plays no part";
  EXPECT_NE(finding_set_id(review_of(pdf_, {a, b, b}, kV1)), base) << "duplicates count";

  const FileReview review = review_of(pdf_, {a}, kV1);
  // Two strengths of id are compared. The decision id says which occurrence is meant and survives
  // harmless edits; the authorization binding also covers what was approved, so it must change
  // when the text or the OCR flag does.
  struct Case {
    const char* name;
    void (*edit)(Finding&);
    bool decision_changes;
    bool binding_changes;
  };
  // In the last row a non-rendering finding loses its occurrence identity and falls back to the
  // legacy id, so the decision id changes along with the binding.
  const Case cases[] = {
      {"source", [](Finding& f) { f.source = "name_coverage"; }, false, false},
      {"association context", [](Finding& f) { f.association_context = "x"; }, false, false},
      {"text", [](Finding& f) { f.text = "Μαρία Κ"; }, false, true},
      {"ocr flag", [](Finding& f) { f.ocr_only = true; }, false, true},
      {"visibility", [](Finding& f) { f.visibility = Visibility::NON_RENDERING; }, true, true},
  };
  for (const Case& c : cases) {
    Finding edited = a;
    c.edit(edited);
    const FileReview other = review_of(pdf_, {edited}, kV1);
    // Compares "did it change" with the expected flag, so a row fails both when an id moves
    // unexpectedly and when it fails to move.
    EXPECT_EQ(decision_id(other, edited) != decision_id(review, a), c.decision_changes) << c.name;
    EXPECT_EQ(authorization_binding(other, edited) != authorization_binding(review, a),
              c.binding_changes)
        << c.name;
    // The set id is the strictest of the three: it changes for every row, even for the source,
    // which the other two ignore.
    EXPECT_NE(finding_set_id(other), finding_set_id(review)) << c.name;
  }
  EXPECT_EQ(decision_id(review, a), decision_id(review, a));
  // An empty review version refuses the occurrence identity, so this id is the legacy one and
  // cannot equal the bound one.
  EXPECT_NE(decision_id(review_of(pdf_, {a}, ""), a), decision_id(review, a));
}

TEST_F(ReviewModel, SelectionKeysCompareNumbersExactly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Finding plain(FindingType::AFM, "123456789", 0, "regex");
  plain.bbox = BBox{0.0, 1, 2, 3};
  Finding negative_zero = plain;
  // 0.0 and -0.0 compare equal but differ in their bits. A hash taken from the raw bits would
  // place equal keys apart and lose the stored choice.
  negative_zero.bbox = BBox{-0.0, 1, 2, 3};
  Finding with_nan = plain;
  // NaN is unequal to itself under ==. Keys need their own rule that two NaNs match, or a choice
  // stored for this finding could never be found again.
  with_nan.bbox = BBox{nan, 1, 2, 3};
  Finding nan_again = plain;
  nan_again.bbox = BBox{nan, 1, 2, 3};
  Finding parts = plain;
  parts.bbox_parts = {*plain.bbox};
  const FileReview review = review_of(pdf_, {}, kV1);
  const auto key = [&](const Finding& f) { return ReviewSelection::key(review, f); };
  EXPECT_TRUE(same_key(key(plain), key(negative_zero)));
  EXPECT_TRUE(same_key(key(with_nan), key(nan_again)));
  EXPECT_FALSE(SelectionKeyEqual{}(key(plain), key(with_nan)));
  EXPECT_FALSE(SelectionKeyEqual{}(key(plain), key(parts))) << "one part is not the bare box";

  // With boxes but no version of its own, the review's version keys it.
  Finding versioned = plain;
  versioned.source_version = kV1;
  EXPECT_TRUE(same_key(key(plain), key(versioned)));
  // Without boxes, the occurrence key does.
  Finding no_box(FindingType::AFM, "123456789", 0, "regex");
  // Kept in a local because std::get_if returns a pointer into the variant, which must outlive the
  // checks below.
  const SelectionKey no_box_key = key(no_box);
  const auto* legacy = std::get_if<LegacySelectionKey>(&no_box_key);
  // Fatal on failure, since the next check dereferences the pointer.
  ASSERT_NE(legacy, nullptr);
  EXPECT_TRUE(std::holds_alternative<OccurrenceKey>(legacy->physical));
  // A person key never equals a legacy key.
  const Finding person = person_finding("Μαρία", 0, kBox, kV1);
  EXPECT_TRUE(std::holds_alternative<PersonSelectionKey>(key(person)));
}

TEST_F(ReviewModel, CheckboxIntentBulkOverridesAndVersions) {
  const Finding p = person_finding("Μαρία", 0, kBox, kV1);
  Finding alias = p;
  alias.bbox_parts = {kBox};
  const Finding afm(FindingType::AFM, "123456789", 0, "regex");
  // The person finding and its alias start with different checks. This shows below that apply
  // leaves them alone until a choice exists.
  FileReview review = review_of(pdf_, {p, alias, afm}, kV1, {false, true, true});
  auto selection = std::make_shared<ReviewSelection>();

  // Fresh: nothing changes but the attachment.
  selection->apply(review);
  EXPECT_EQ(review.checked, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(review.selection, selection);
  // Version 0 means that no choice has been made yet, neither single nor bulk.
  EXPECT_EQ(selection->version(review, afm), 0);

  // A bulk choice covers person findings without overrides too.
  selection->choose_all(true);
  selection->apply(review);
  EXPECT_EQ(review.checked, (std::vector<bool>{true, true, true}));

  // An override of one alias holds for both, and is newer than the bulk.
  selection->choose(review, alias, false);
  selection->apply(review);
  EXPECT_EQ(review.checked, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(selection->version(review, p), selection->version(review, alias));
  // Single and bulk choices draw on one rising revision counter, so the larger number is the later
  // choice.
  EXPECT_GT(selection->version(review, p), selection->bulk_revision);

  // A later bulk choice removes the override.
  const std::int64_t chosen = selection->version(review, p);
  selection->choose_all(true);
  selection->apply(review);
  EXPECT_EQ(review.checked, (std::vector<bool>{true, true, true}));
  // With the override gone, the finding's version falls back to that of the bulk choice.
  EXPECT_EQ(selection->version(review, p), selection->bulk_revision);
  EXPECT_GT(selection->bulk_revision, chosen);
  EXPECT_TRUE(selection->overrides.empty());

  // Findings without identity at one place but of other lineages keep their own choices.
  Finding first(FindingType::AFM, "111", 0, "regex");
  first.bbox = kBox;
  Finding second(FindingType::AFM, "222", 0, "regex");
  second.bbox = kBox;
  FileReview legacy = review_of(pdf_, {first, second}, kV1, {true, true});
  // Both findings lie on the same box and differ only in text. Keyed by place alone, unchecking
  // "111" would uncheck "222" as well.
  selection->choose(legacy, first, false);
  selection->apply(legacy);
  EXPECT_EQ(legacy.checked, (std::vector<bool>{false, true}));

  // Another document: a choice stays in its own, a bulk choice reaches both.
  FileReview other = review_of(dir_ / "other.pdf", {p}, kV1, {true});
  // The override is keyed to the first document, so `other` stays checked under the bulk choice
  // still in force.
  selection->choose(review, p, false);
  selection->apply(other);
  EXPECT_EQ(other.checked, std::vector<bool>{true});
  selection->choose_all(false);
  selection->apply(other);
  EXPECT_EQ(other.checked, std::vector<bool>{false});
}

TEST_F(ReviewModel, ApplyNeverChangesTheLengthOfTheChecks) {
  // Written before document_version is called, so that there is a file to take the version from.
  fixtures::write_file(pdf_, "%PDF-1.4 not read here");
  const std::string version = document_version(pdf_);
  const Finding a(FindingType::AFM, "123456789", 0, "regex");
  const Finding b(FindingType::AFM, "987654321", 0, "regex");
  const Finding c = person_finding("Μαρία", 0, kBox, version);
  auto selection = std::make_shared<ReviewSelection>();
  // Choosing everything makes the rewritten checks visible: where apply reaches, a false turns
  // into true.
  selection->choose_all(true);

  // Three findings, five checks: the five remain, the common prefix is rewritten.
  FileReview longer = review_of(pdf_, {a, b, c}, version, {false, false, false, false, true});
  selection->apply(longer);
  EXPECT_EQ(longer.checked, (std::vector<bool>{true, true, true, false, true}));
  EXPECT_EQ(refusal([&] { validate_person_review(longer); }),
            "Review selection is incomplete. Re-analysis is required.");
  // Taking a plan is allowed despite the mismatch, and of the three findings only the person
  // finding counts. The refusal comes at authorization, before anything can be approved on checks
  // that do not line up.
  const VezizeionPlanSnapshot plan =
      selection->vezizeion_plan_snapshot(longer, pointers_of(longer));
  EXPECT_EQ(plan.count(), 1u);
  EXPECT_EQ(refusal([&] { selection->authorize_vezizeion_plan(longer, plan); }),
            "Review selection is incomplete. Refresh review.");
  EXPECT_EQ(refusal([&] { validate_review_batch(std::vector<FileReview>{longer}, std::nullopt); }),
            "Review selection is incomplete. Re-analysis is required.");

  // Five findings, three checks: three remain.
  FileReview shorter = review_of(pdf_, {a, b, c, a, b}, version);
  // Drops the last two checks. Apply must neither grow the list back to five nor write past its
  // third element.
  shorter.checked.resize(3);
  selection->apply(shorter);
  EXPECT_EQ(shorter.checked, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(refusal([&] { validate_person_review(shorter); }),
            "Review selection is incomplete. Re-analysis is required.");
}

TEST_F(ReviewModel, CopiesAreDeepAndKeepTheSession) {
  const Finding p = person_finding("Μαρία", 0, kBox, kV1);
  FileReview review = review_of(pdf_, {p}, kV1);
  auto selection = std::make_shared<ReviewSelection>();
  selection->choose(review, p, true);
  EXPECT_EQ(selection->session_id.size(), 32u);
  // A copy keeps the session id, while a newly made selection gets one of its own, as checked
  // below.
  auto copy = std::make_shared<ReviewSelection>(*selection);
  EXPECT_TRUE(fixtures::same_selection(*copy, *selection));
  copy->choose(review, p, false);
  copy->person_decisions["x"] = PersonState::CONFIRMED;
  // The original still holds its single override, and its value is still true although the copy
  // chose false.
  EXPECT_EQ(selection->overrides.size(), 1u);
  EXPECT_TRUE(selection->overrides.begin()->second);
  EXPECT_TRUE(selection->person_decisions.empty());
  EXPECT_NE(ReviewSelection().session_id, selection->session_id);

  // A record's copy shares the selection; its deep copy does not.
  const FileReview shared = review;
  EXPECT_EQ(shared.selection, review.selection);
  // Each copy of a record has its own serial, and equality ignores it, so two records can be equal
  // and still be told apart.
  EXPECT_NE(shared.serial(), review.serial());
  EXPECT_EQ(shared, review);
  const FileReview deep = review.deep_copy();
  EXPECT_NE(deep.selection, review.selection);
  EXPECT_EQ(deep.selection->session_id, review.selection->session_id);
  EXPECT_EQ(deep.findings[0], review.findings[0]) << "the findings themselves are shared";
}

TEST_F(ReviewModel, PersonDecisionsAndTheirPrecedence) {
  const Finding p = person_finding("Μαρία", 0, kBox, kV1);
  Finding alias = p;
  alias.bbox_parts = {kBox};
  FileReview review = review_of(pdf_, {p, alias}, kV1);
  auto selection = std::make_shared<ReviewSelection>();
  // Attached by hand because apply, which normally does this, is never called here.
  review.selection = selection;
  const std::string id = decision_id(review, p);
  // Writes the record directly so that each field can be put to the test. Person_state honours it
  // only while the document, the version and the finding's binding still match. It is called again
  // later, after resolve_person has removed the record.
  const auto authorize_by_hand = [&] {
    selection->person_authorizations[id] =
        nlohmann::ordered_json{{"document_id", document_id(review)},
                               {"source_version", kV1},
                               {"bindings", {authorization_binding(review, p)}},
                               {"timestamp", "t"},
                               {"session_id", selection->session_id}};
  };

  authorize_by_hand();
  EXPECT_EQ(selection->person_state(review, p), PersonState::AUTHORIZED_FOR_VEZIZEION);
  // A stored UNRESOLVED does not hide the authorization, unlike CONFIRMED further down. The order
  // is: explicit confirm or dismiss, then a valid authorization, then unresolved.
  selection->person_decisions[id] = PersonState::UNRESOLVED;
  EXPECT_EQ(selection->person_state(review, p), PersonState::AUTHORIZED_FOR_VEZIZEION);
  // An authorized finding whose text changed keeps its id but not its binding.
  Finding retyped = p;
  retyped.text = "Μαρία Κ";
  EXPECT_EQ(decision_id(review, retyped), id);
  EXPECT_EQ(selection->person_state(review, retyped), PersonState::UNRESOLVED);
  Finding hidden = p;
  // Hiding the finding changes its decision id as well, so neither the decision nor the
  // authorization stored under `id` applies to it.
  hidden.visibility = Visibility::NON_RENDERING;
  EXPECT_EQ(selection->person_state(review, hidden), PersonState::UNRESOLVED);
  // Another document or version is never honoured.
  EXPECT_EQ(selection->person_state(review_of(dir_ / "b.pdf", {p}, kV1), p),
            PersonState::UNRESOLVED);

  // An explicit decision beats the authorization, and withdraws it.
  selection->person_decisions[id] = PersonState::CONFIRMED;
  EXPECT_EQ(selection->person_state(review, p), PersonState::CONFIRMED);
  // Deciding through the alias settles the whole occurrence: both checks are cleared and the
  // authorization is deleted, so it cannot come back into force if the decision is later reopened.
  selection->resolve_person(review, alias, PersonState::DISMISSED);
  EXPECT_EQ(selection->person_state(review, p), PersonState::DISMISSED);
  EXPECT_EQ(review.checked, (std::vector<bool>{false, false}));
  EXPECT_FALSE(selection->person_authorizations.count(id));
  selection->resolve_person(review, p, PersonState::CONFIRMED);
  EXPECT_EQ(review.checked, (std::vector<bool>{true, true})) << "both aliases are checked";
  EXPECT_EQ(selection->person_state(review, alias), PersonState::CONFIRMED);

  // Reopening an authorized occurrence.
  authorize_by_hand();
  selection->person_decisions[id] = PersonState::UNRESOLVED;
  // Stands for an earlier approval. Reopening withdraws the authorization itself but keeps this
  // entry, so the audit still shows that the approval took place.
  selection->authorization_batches.push_back({{"document_id", document_id(review)}});
  // Reopening must delete the authorization as well as store UNRESOLVED. If it stayed, it would
  // win over the UNRESOLVED decision and the occurrence would remain authorized.
  selection->resolve_person(review, p, PersonState::UNRESOLVED);
  EXPECT_EQ(selection->person_state(review, p), PersonState::UNRESOLVED);
  EXPECT_EQ(review.checked, (std::vector<bool>{false, false}));
  EXPECT_TRUE(selection->person_authorizations.empty());
  EXPECT_EQ(selection->audit(review)["authorization_batches"].size(), 1u);

  // Refused decisions change nothing.
  const ReviewSelection before = *selection;
  const std::vector<bool> checks = review.checked;
  const Finding high(FindingType::NAME, "Μαρία", 0, "regex");
  // Two separate reasons for refusal: the authorized state cannot be set through resolve_person,
  // and a finding that needs no person review accepts no decision.
  for (const auto& [finding, state] : std::vector<std::pair<Finding, PersonState>>{
           {p, PersonState::AUTHORIZED_FOR_VEZIZEION}, {high, PersonState::CONFIRMED}}) {
    // The handler for ReviewRequiredError stands first, so a review refusal cannot be taken for
    // the plain ValueError expected here.
    try {
      selection->resolve_person(review, finding, state);
      ADD_FAILURE() << "accepted";
    } catch (const ReviewRequiredError&) {
      ADD_FAILURE() << "a plain value error, not a review refusal";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), "Invalid PERSON review decision.");
    }
  }
  EXPECT_TRUE(fixtures::same_selection(*selection, before));
  EXPECT_EQ(review.checked, checks);

  // A finding without identity is decided under its legacy id.
  FileReview unbound = review_of(pdf_, {hidden}, kV1);
  selection->resolve_person(unbound, hidden, PersonState::DISMISSED);
  EXPECT_EQ(selection->person_state(unbound, hidden), PersonState::DISMISSED);
}

TEST_F(ReviewModel, AuditListsThisDocumentOnly) {
  Finding p = person_finding("Μαρία", 0, kBox, kV1);
  // Page numbers are zero-based in findings and one-based in the audit, so 2 is reported as page
  // 3.
  Finding company = person_finding("ΑΛΦΑ ΑΕ", 2, kBox, kV1, FindingType::COMPANY_NAME);
  const Finding afm(FindingType::AFM, "123456789", 0, "regex");
  FileReview review = review_of(pdf_, {afm, p, company}, kV1);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);
  selection->resolve_person(review, p, PersonState::CONFIRMED);
  selection->authorization_batches.push_back({{"document_id", document_id(review)}, {"n", 1}});
  // Belongs to another document id, so it must be left out although it sits in the same selection.
  selection->authorization_batches.push_back({{"document_id", "another"}, {"n", 2}});
  const nlohmann::ordered_json audit = selection->audit(review);
  // Comparing the dumped text of ordered JSON also fixes the order of the keys. The AFM finding is
  // missing from the expected list because it needs no person review.
  EXPECT_EQ(audit.dump(),
            nlohmann::ordered_json(
                {{"source_version", kV1},
                 {"authorization_batches", {{{"document_id", document_id(review)}, {"n", 1}}}},
                 {"occurrences",
                  {{{"id", decision_id(review, p)},
                    {"page", 1},
                    {"category", "NAME"},
                    {"state", "CONFIRMED"}},
                   {{"id", decision_id(review, company)},
                    {"page", 3},
                    {"category", "COMPANY_NAME"},
                    {"state", "UNRESOLVED"}}}}})
                .dump());
  const nlohmann::ordered_json empty = selection->audit(review_of(dir_ / "none.pdf", {afm}, {}));
  EXPECT_TRUE(empty["occurrences"].empty());
  EXPECT_TRUE(empty["authorization_batches"].empty());
  EXPECT_TRUE(empty["source_version"].is_null());
}

TEST_F(ReviewModel, PersonReviewGate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One selection serves all the cases, so the loop has to clear its decisions each time.
  auto selection = std::make_shared<ReviewSelection>();
  const Finding p = person_finding("Μαρία", 0, kBox, kV1);
  Finding alias = p;
  alias.bbox_parts = {kBox};
  const Finding q = person_finding("Νίκος", 0, BBox{10, 10, 50, 20}, kV1);
  const Finding r = person_finding("Ελένη", 0, BBox{10, 30, 50, 40}, kV1);
  const Finding afm(FindingType::AFM, "123456789", 0, "regex");
  // Takes the finding by value, so the edits never reach the shared p, q and r.
  auto with = [](Finding f, auto edit) {
    edit(f);
    return f;
  };
  const std::string counts_1_0 = review_messages::person_review_counts(1, 0);
  EXPECT_EQ(counts_1_0,
            "PERSON REVIEW: 1 χρειάζεται έλεγχο, 0 ασυμφωνίες επιλογής. Εγκρίνετε την απόκρυψη, "
            "επιβεβαιώστε ή απορρίψτε τις εμφανίσεις και ελέγξτε τις επιλογές πριν την εξαγωγή.");

  struct Decision {
    std::size_t index;
    PersonState state;
  };
  struct Case {
    const char* name;
    std::vector<Finding> findings;
    std::vector<bool> checked;
    std::vector<Decision> decisions;  // recorded, then checks set as listed
    std::optional<std::string> message;
    std::optional<std::string> version = kV1;
  };
  // The rules behind the rows: aliases count once, so two unresolved ones give 1. A missing box or
  // unusable version is reported as unbound, and malformed numbers as invalid geometry. Such a
  // fault comes before the counts, even if an earlier finding is unresolved. Without person
  // findings, a missing version does no harm.
  const Case cases[] = {
      {"no person findings, no version", {afm}, {true}, {}, std::nullopt, std::nullopt},
      {"one unresolved, unchecked", {p}, {false}, {}, counts_1_0},
      {"one unresolved, checked", {p}, {true}, {}, counts_1_0},
      {"two unresolved aliases", {p, alias}, {true, false}, {}, counts_1_0},
      {"confirmed but unchecked, dismissed but checked",
       {p, q},
       {false, true},
       {{0, PersonState::CONFIRMED}, {1, PersonState::DISMISSED}},
       review_messages::person_review_counts(0, 2)},
      {"one confirmed but unchecked",
       {p, q},
       {false, false},
       {{0, PersonState::CONFIRMED}, {1, PersonState::DISMISSED}},
       review_messages::person_review_counts(0, 1)},
      {"one dismissed but checked",
       {p, q},
       {true, true},
       {{0, PersonState::CONFIRMED}, {1, PersonState::DISMISSED}},
       review_messages::person_review_counts(0, 1)},
      {"checked confirmed and unchecked dismissed pass",
       {p, q},
       {true, false},
       {{0, PersonState::CONFIRMED}, {1, PersonState::DISMISSED}},
       std::nullopt},
      {"unresolved then no bbox: binding first",
       {p, with(q, [](Finding& f) { f.bbox.reset(); })},
       {false, false},
       {},
       review_messages::UNBOUND_GEOMETRY},
      {"other finding version",
       {with(p, [&](Finding& f) { f.source_version = kV2; })},
       {false},
       {},
       review_messages::UNBOUND_GEOMETRY},
      {"empty review version",
       {with(p, [](Finding& f) { f.source_version = ""; })},
       {false},
       {},
       review_messages::UNBOUND_GEOMETRY,
       ""},
      {"zero width",
       {with(p,
             [](Finding& f) {
               f.bbox = BBox{0, 0, 0, 10};
             })},
       {false},
       {},
       review_messages::INVALID_GEOMETRY},
      {"negative x",
       {with(p,
             [](Finding& f) {
               f.bbox = BBox{-1, 0, 5, 5};
             })},
       {false},
       {},
       review_messages::INVALID_GEOMETRY},
      {"NaN part",
       {with(p,
             [&](Finding& f) {
               // The bbox is sound and only the part holds a NaN, so the gate has to look at the
               // parts too.
               f.bbox_parts = {BBox{1, nan, 5, 5}};
             })},
       {false},
       {},
       review_messages::INVALID_GEOMETRY},
      {"dismissed with a bad part is refused too",
       {with(r,
             [](Finding& f) {
               // Zero width in a part. Dismissing the finding does not excuse it: geometry is
               // checked whatever the decision.
               f.bbox_parts = {BBox{5, 5, 5, 9}};
             })},
       {false},
       {{0, PersonState::DISMISSED}},
       review_messages::INVALID_GEOMETRY},
      {"no upper bound here",
       {with(p,
             [](Finding& f) {
               // The gate limits coordinates only from below. It compares no box with a page size,
               // so this large one passes once it is confirmed and checked.
               f.bbox = BBox{0, 0, 5000, 5000};
             })},
       {true},
       {{0, PersonState::CONFIRMED}},
       std::nullopt},
  };
  for (const Case& c : cases) {
    FileReview review = review_of(pdf_, c.findings, c.version);
    review.selection = selection;
    selection->person_decisions.clear();
    for (const Decision& d : c.decisions) {
      // Written straight into the map because resolve_person would also set the checks, and the
      // mismatch cases need decision and check to disagree.
      selection->person_decisions[decision_id(review, *review.findings[d.index])] = d.state;
    }
    review.checked = c.checked;
    try {
      validate_person_review(review);
      EXPECT_FALSE(c.message) << c.name << ": passed";
    } catch (const ReviewRequiredError& e) {
      // Fatal, because the next line dereferences the message, which is empty for cases expected
      // to pass.
      ASSERT_TRUE(c.message) << c.name << ": " << e.what();
      EXPECT_EQ(e.what(), *c.message) << c.name;
    }
  }
  // Shorter checks than findings, even without person findings.
  FileReview incomplete = review_of(pdf_, {afm}, kV1);
  // The lengths are compared even when there is nothing to review, so one finding with no check is
  // refused although an AFM needs no decision.
  incomplete.checked.clear();
  EXPECT_THROW(validate_person_review(incomplete), ReviewRequiredError);
}

TEST(ReviewSelectionSlot, IsMadeOnFirstUse) {
  std::shared_ptr<ReviewSelection> slot;
  // The slot is passed by reference: selection_for fills an empty one and returns the same object,
  // so later calls share a single selection.
  const auto first = selection_for(slot);
  EXPECT_EQ(slot, first);
  EXPECT_EQ(selection_for(slot), first);
  slot.reset();
  // Fills the slot again, so it has to run before the last check; an empty slot would differ from
  // `first` anyway. As `first` still owns the old selection, the new one cannot reuse its address.
  EXPECT_NE(selection_for(slot), nullptr);
  EXPECT_NE(slot, first);
}
