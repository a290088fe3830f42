/*
 * Exercises the residual review block of a safety report: how it is built from a scan, how
 * dispositions and the product status follow from its event list, how it moves to a corrected
 * output, how a rescan is merged, and how decisions are written to disk. The in-memory tests build
 * blocks with make_review or by hand, put events into them and call one function on the result.
 * The disk tests start from Output, which writes a PDF and a report bound to that PDF's bytes, and
 * then go through load_review, record_decision or a ReviewSession. Alert ids are keyed digests, so
 * tests that call make_review hold a TestKey first; that key is global state, which TestKey puts
 * back when it is destroyed. Ids also depend on the output and source versions, and the merge and
 * correction tests rely on that to tell kept alerts from new ones.
 */
#include "residual/residual_review.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/install_secret.h"
#include "base/json_text.h"
#include "base/record_stamps.h"
#include "pdf/source_version.h"
#include "residual/safety_report_file.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using fixtures::TempDir;

namespace {

// The source version of each block unless a test passes another one. It has the same 64-character
// length as the ids checked below.
const std::string kSource(64, '5');

// Sets the digest key for one scope. Instances may be nested: the inner one holds the outer key
// and puts it back on destruction, so they must end in reverse order of creation, as locals and
// members do.
class TestKey {
 public:
  // The setter hands back the key that was in force, and the initialiser keeps it for the
  // destructor. The optional lets the state without a test key be restored too.
  explicit TestKey(std::string key) : previous_(install_secret::set_digest_key_for_testing(key)) {}
  ~TestKey() { install_secret::set_digest_key_for_testing(previous_); }

 private:
  std::optional<std::string> previous_;
};

// The page is 0-based here, while make_review writes 1-based pages into the alert: hit(1, ...)
// becomes an alert with page 2.
ResidualFinding hit(int page, std::vector<BBox> boxes, std::string text = "maria@example.gr",
                    std::string label = "email", Extraction extraction = Extraction::OCR) {
  ResidualFinding f;
  f.page_number = page;
  f.text = std::move(text);
  f.label = std::move(label);
  f.bbox_parts = std::move(boxes);
  f.extraction = extraction;
  return f;
}

ResidualScanResult scan_of(std::vector<ResidualFinding> hits, std::optional<std::string> version) {
  ResidualScanResult scan;
  // Must come before the move in the next statement, because the contents of hits can't be relied
  // on after that.
  scan.clean = hits.empty();
  scan.findings = std::move(hits);
  scan.output_version = std::move(version);
  return scan;
}

// Builds the same five members, in the same order, that record_decision writes. The fixed time
// keeps the events comparable between runs.
ReportJson event(const std::string& id, std::string_view disposition) {
  ReportJson e;
  e["alert_id"] = id;
  e["disposition"] = disposition;
  e["timestamp_utc"] = "2026-01-01T00:00:00+00:00";
  e["inspected"] = true;
  e["note"] = "";
  return e;
}

// Takes the position in raw_alerts, so an index means the same alert only as long as the order of
// the hits is the same. Carried and prior alerts can't be reached with it.
std::string id_of(const ReportJson& review, std::size_t raw) {
  return review["raw_alerts"][raw]["id"].get<std::string>();
}

// The indices are positions in the scan's findings: completed_evidence({2}) clears the third hit.
// There is no "decisions" member, which make_review accepts.
ReportJson completed_evidence(std::vector<int> cleared) {
  ReportJson evidence;
  evidence["status"] = "completed";
  evidence["cleared_indices"] = cleared;
  return evidence;
}

// A written output of `pages` A4 pages and its report with one alert per
// hit, bound to the file's bytes.
struct Output {
  // The order of the steps matters. The PDF has to be on disk before document_version reads it,
  // the block needs that version for its binding, and the summary is computed from the block
  // before the report is written. A later change to the PDF breaks the binding, and several tests
  // do that deliberately.
  explicit Output(std::vector<ResidualFinding> hits, int pages = 2,
                  const ReportJson& evidence = ReportJson::object()) {
    fixtures::FixtureDoc doc;
    for (int i = 0; i < pages; ++i) {
      fixtures::PageSpec page;
      // The box tests rest on this page size: a region that ends at x = 600 is outside, since the
      // page is 595 wide.
      page.media_box = {0, 0, 595, 842};
      page.content = doc.latin(72, 700, 12, "PAGE " + std::to_string(i + 1));
      doc.add_page(page);
    }
    pdf = dir / "statement_vezizeed.pdf";
    doc.save(pdf);
    // With a passing preflight, a product status of FAIL can come only from the review.
    report["preflight_status"] = "PASS";
    report["residual_review"] =
        make_review(scan_of(std::move(hits), document_version(pdf)), evidence, kSource);
    refresh_summary(report);
    write_report(pdf, report);
  }
  // Reads the report as it was when the fixture was built, not the file. The ids stay valid after
  // decisions are recorded, because events don't enter into an id.
  std::string id(std::size_t raw) const { return id_of(report["residual_review"], raw); }
  std::string report_bytes() const { return fixtures::read_file(safety_report_path(pdf)); }
  // Files in the folder other than the output and its report.
  std::vector<std::string> strays() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      // Both names are spelled out here, so a change of the PDF's name in the constructor has to
      // be made here as well; otherwise strays() reports the fixture's own files.
      if (name != "statement_vezizeed.pdf" && name != "statement_vezizeed.safety.json") {
        names.push_back(name);
      }
    }
    return names;
  }

  // Members are initialised before the constructor body runs, so the key is in force when
  // make_review computes the ids. It stays until the fixture is destroyed, which lets a test build
  // further blocks whose ids match.
  TestKey key{"review test key"};
  TempDir dir;
  fs::path pdf;
  ReportJson report;
};

// The first and last coordinates are whole numbers, so the box also shows whether 72.0 stays a
// floating-point number in the block.
const BBox kBox{72.0, 100.5, 140.25, 112.0};

}  // namespace

// ---------------------------------------------------------------- make_review

TEST(MakeReview, IdentitiesOrdinalsAndPages) {
  TestKey key("k1");
  const std::string version(64, 'b');
  // The first two hits are equal in page, box, label and text, so only their ordinal can tell them
  // apart. The third has no box and comes from native text.
  const ResidualScanResult scan = scan_of(
      {hit(0, {kBox}), hit(0, {kBox}), hit(1, {}, "2101234567", "PHONE", Extraction::NATIVE)},
      version);
  const ReportJson review = make_review(scan, ReportJson::object(), kSource);
  ASSERT_EQ(review["raw_alerts"].size(), 3u);
  // The canonical text orders the members by name, so "output" stands before "source", while the
  // block itself keeps "source" first, as the next check shows. A digest over canonical text
  // doesn't depend on the order of insertion.
  EXPECT_EQ(json_text::canonical_text(review["binding"]),
            R"({"output": ")" + version + R"(", "source": ")" + kSource + R"("})");
  EXPECT_EQ(review["binding"].begin().key(), "source");
  // A fresh block leaves the member out altogether instead of holding an empty list. Schema 1 goes
  // with that; a correction adds the list and raises the schema to 2.
  EXPECT_FALSE(review.contains("correction_carried_alerts"));
  EXPECT_EQ(review["schema"], 1);

  // The identity holds the 0-based page and the keyed digest of the text.
  const ReportJson identity = ReportJson::array(
      {review["binding"], 0, ReportJson::array({ReportJson::array({72.0, 100.5, 140.25, 112.0})}),
       "email", "ocr", json_text::keyed_digest(ReportJson("maria@example.gr"))});
  // The id takes two steps: a keyed digest of the identity, then a keyed digest of that value
  // together with an ordinal. The two equal hits share identity_key and get ordinals 0 and 1, so
  // their ids differ.
  const std::string identity_key = json_text::keyed_digest(identity);
  EXPECT_EQ(id_of(review, 0), json_text::keyed_digest(ReportJson::array({identity_key, 0})));
  EXPECT_EQ(id_of(review, 1), json_text::keyed_digest(ReportJson::array({identity_key, 1})));
  const ReportJson& first = review["raw_alerts"][0];
  // The identity above holds page 0 for this hit, while the alert shows page 1. Mixing the two
  // numberings would change every id.
  EXPECT_EQ(first["page"], 1);
  EXPECT_EQ(first["raw_index"], 0);
  EXPECT_EQ(review["raw_alerts"][1]["raw_index"], 1);
  // 72.0 must not turn into the integer 72, since the identity is built from floating-point
  // coordinates and its digest depends on how the number is written.
  EXPECT_TRUE(first["bbox_parts"][0][0].is_number_float());
  const ReportJson& phone = review["raw_alerts"][2];
  EXPECT_EQ(phone["page"], 2);
  // A hit without boxes keeps an empty list and still gets an id. review_boxes refuses such an
  // alert later, so it is listed but can't be decided.
  EXPECT_EQ(phone["bbox_parts"], ReportJson::array());
  EXPECT_EQ(phone["extraction"], "native");
  EXPECT_EQ(phone["id"].get<std::string>().size(), 64u);

  // The text is nowhere in the block, and the bare digests are not either.
  const std::string text = json_text::report_text(review);
  EXPECT_EQ(text.find("maria"), std::string::npos);
  EXPECT_EQ(text.find("2101234567"), std::string::npos);
  // The same two-step construction for the phone hit, but with the unkeyed digest. Such an id
  // could be recomputed from a guessed number without the key, so it must not appear in the block.
  // The page is 1 because the identity counts from 0.
  const ReportJson bare_identity =
      ReportJson::array({review["binding"], 1, ReportJson::array(), "PHONE", "native",
                         json_text::digest(ReportJson("2101234567"))});
  const std::string bare_id =
      json_text::digest(ReportJson::array({json_text::digest(bare_identity), 0}));
  EXPECT_EQ(text.find(bare_id), std::string::npos);

  // Same inputs: same ids; new output version or new key: all-new ids.
  EXPECT_EQ(make_review(scan, ReportJson::object(), kSource), review);
  // Only the output version differs here, and that alone gives each alert another id, because the
  // binding is part of the identity.
  const ReportJson other_output =
      make_review(scan_of(scan.findings, std::string(64, 'c')), ReportJson::object(), kSource);
  {
    // This key holds only inside the braces; after them k1 is in force again.
    TestKey other("k2");
    const ReportJson other_key = make_review(scan, ReportJson::object(), kSource);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(id_of(other_key, i), id_of(review, i));
  }
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(id_of(other_output, i), id_of(review, i));
}

// Three outcomes must give the same empty block: a default-constructed outcome, a skipped scan,
// and a scan with neither findings nor an output version. Missing versions become null members of
// the binding, not absent ones.
TEST(MakeReview, NoScan) {
  TestKey key("k1");
  for (const ResidualScanOutcome& outcome :
       {ResidualScanOutcome{}, ResidualScanOutcome{ResidualScanSkipped{}},
        ResidualScanOutcome{scan_of({}, std::nullopt)}}) {
    const ReportJson review = make_review(outcome, ReportJson::object(), std::nullopt);
    EXPECT_TRUE(review["binding"]["output"].is_null());
    EXPECT_TRUE(review["binding"]["source"].is_null());
    EXPECT_EQ(review["raw_alerts"], ReportJson::array());
    ReportJson report = {{"preflight_status", "WARNING"}, {"residual_review", review}};
    refresh_summary(report);
    EXPECT_EQ(report["residual_review_summary"]["status"], "No unresolved residual alerts");
    // With no alerts to judge, the product status is the preflight status unchanged, here WARNING
    // and not PASS.
    EXPECT_EQ(report["product_preflight_status"], "WARNING");
  }
}

// Evidence clears an alert only when its status is "completed" and the alert's index is listed;
// everything else leaves the alert unresolved.
TEST(MakeReview, EvidenceDecidesAutomaticDispositions) {
  TestKey key("k1");
  const ResidualScanResult scan = scan_of(
      {hit(0, {kBox}), hit(0, {{1, 2, 3, 4}}), hit(0, {{5, 6, 7, 8}})}, std::string(64, 'b'));
  ReportJson not_verified;
  not_verified["status"] = "not_verified";
  // All three hits are listed as cleared, yet none may be cleared, because the status isn't
  // "completed".
  not_verified["cleared_indices"] = {0, 1, 2};
  not_verified["decisions"] = {{{"index", 1}, {"disposition", "unresolved"}}};
  // Clears only the third hit and carries two decisions for it, so that the test can see which one
  // is kept.
  ReportJson completed = completed_evidence({2});
  completed["decisions"] = {{{"index", 2}, {"reason_code", "first"}},
                            {{"index", 2}, {"reason_code", "later"}}};
  struct Case {
    const char* name;
    ReportJson evidence;
    std::vector<const char*> dispositions;
  };
  const Case cases[] = {
      {"empty", ReportJson::object(), {"unresolved", "unresolved", "unresolved"}},
      {"not verified", not_verified, {"unresolved", "unresolved", "unresolved"}},
      {"completed", completed, {"unresolved", "unresolved", "auto_cleared"}},
  };
  for (const Case& c : cases) {
    const ReportJson review = make_review(scan, c.evidence, kSource);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(review["raw_alerts"][i]["automatic_disposition"], c.dispositions[i]) << c.name << i;
    }
  }
  const ReportJson nv = make_review(scan, not_verified, kSource);
  // A decision is attached to the alert at its index even when the verification wasn't completed.
  // Alert 0 has no decision and gets an empty object, not null.
  EXPECT_EQ(nv["raw_alerts"][1]["automatic_evidence"]["disposition"], "unresolved");
  EXPECT_EQ(nv["raw_alerts"][0]["automatic_evidence"], ReportJson::object());
  ReportJson review = make_review(scan, completed, kSource);
  // When two decisions name the same index, the later one replaces the earlier one.
  EXPECT_EQ(review["raw_alerts"][2]["automatic_evidence"]["reason_code"], "later");
  // Deep copies both ways.
  review["raw_alerts"][2]["automatic_evidence"]["reason_code"] = "changed";
  EXPECT_EQ(completed["decisions"][1]["reason_code"], "later");

  // A decision without an index can't be assigned to an alert. That is an error and isn't passed
  // over, even when the evidence has no status.
  ReportJson without_index;
  without_index["decisions"] = {{{"disposition", "unresolved"}}};
  EXPECT_THROW(make_review(scan, without_index, kSource), KeyError);
}

// Raw alerts come first in scan order, followed here by the prior confirmed ones. The prior and
// carried lists may be missing, but a block without raw_alerts throws.
TEST(ReviewAlerts, FixedOrder) {
  ReportJson review = {{"raw_alerts", {{{"id", "r1"}}, {{"id", "r2"}}}},
                       {"prior_confirmed_alerts", {{{"id", "p1"}}}}};
  std::vector<std::string> ids;
  for (const ReportJson* a : review_alerts(review)) ids.push_back(a->at("id").get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{"r1", "r2", "p1"}));
  review["correction_carried_alerts"] = {{{"id", "c1"}}};
  // Two raw, one prior and one carried alert make four. Only the count is checked, not the place
  // of the carried one.
  EXPECT_EQ(review_alerts(review).size(), 4u);
  EXPECT_THROW(review_alerts(ReportJson::object()), KeyError);
}

// ---------------------------------------------------------------- dispositions and summary

TEST(Dispositions, ReplayAndSummary) {
  // An id and an automatic disposition are enough for dispositions and refresh_summary; page,
  // boxes and evidence aren't needed.
  auto alert = [](const char* id, const char* automatic) {
    return ReportJson{{"id", id}, {"automatic_disposition", automatic}};
  };
  // The counts come from two sources. "blocking" and "auto" count raw alerts by their automatic
  // disposition and ignore events, while the other four count current states. So an acknowledged
  // alert gives blocking 1 and acknowledged 1, and an auto-cleared alert that was confirmed and
  // then reopened gives auto 1, blocking 0 and unresolved 1. Carried and prior alerts don't add to
  // blocking.
  struct Case {
    const char* name;
    std::vector<ReportJson> raw;
    std::vector<ReportJson> carried;
    std::vector<ReportJson> prior;
    std::vector<std::pair<const char*, const char*>> events;
    const char* current_a;  // current disposition of "a", or nullptr
    const char* status;
    const char* product;
    std::vector<int> counts;  // corrected, blocking, acknowledged, confirmed, unresolved, auto
  };
  // Events are replayed in order and the last one for an id decides. An acknowledgement of an
  // auto-cleared alert has no effect, but a confirmation overturns the clearance, and after it
  // later events count as usual. For the status text a confirmed residual outranks an open alert,
  // and an open alert outranks an acknowledged one. The product is FAIL while any alert is
  // confirmed or unresolved.
  const Case cases[] = {
      {"empty",
       {},
       {},
       {},
       {},
       nullptr,
       "No unresolved residual alerts",
       "PASS",
       {0, 0, 0, 0, 0, 0}},
      {"open",
       {alert("a", "unresolved")},
       {},
       {},
       {},
       "unresolved",
       "Manual Review Required",
       "FAIL",
       {0, 1, 0, 0, 1, 0}},
      {"acknowledged",
       {alert("a", "unresolved")},
       {},
       {},
       {{"a", "acknowledged_false_alarm"}},
       "acknowledged_false_alarm",
       "Manual review completed",
       "PASS",
       {0, 1, 1, 0, 0, 0}},
      {"auto cleared keeps",
       {alert("a", "auto_cleared")},
       {},
       {},
       {{"a", "acknowledged_false_alarm"}},
       "auto_cleared",
       "No unresolved residual alerts",
       "PASS",
       {0, 0, 0, 0, 0, 1}},
      {"confirmation overturns",
       {alert("a", "auto_cleared")},
       {},
       {},
       {{"a", "confirmed_residual"}, {"a", "unresolved"}},
       "unresolved",
       "Manual Review Required",
       "FAIL",
       {0, 0, 0, 0, 1, 1}},
      {"last wins",
       {alert("a", "unresolved")},
       {},
       {},
       {{"a", "confirmed_residual"}, {"a", "unresolved"}, {"a", "confirmed_residual"}},
       "confirmed_residual",
       "Confirmed residual \u2014 action required",
       "FAIL",
       {0, 1, 0, 1, 0, 0}},
      {"confirmed before open",
       {alert("a", "unresolved"), alert("b", "unresolved")},
       {},
       {},
       {{"a", "confirmed_residual"}},
       "confirmed_residual",
       "Confirmed residual \u2014 action required",
       "FAIL",
       {0, 2, 0, 1, 1, 0}},
      {"unknown id",
       {alert("a", "unresolved")},
       {},
       {},
       {{"zz", "acknowledged_false_alarm"}},
       "unresolved",
       "Manual Review Required",
       "FAIL",
       {0, 1, 0, 0, 1, 0}},
      {"carried corrected",
       {},
       {alert("a", "unresolved")},
       {},
       {{"a", "corrected"}},
       "corrected",
       "No unresolved residual alerts",
       "PASS",
       {1, 0, 0, 0, 0, 0}},
      {"prior confirmed",
       {},
       {},
       {alert("a", "unresolved")},
       {{"a", "confirmed_residual"}},
       "confirmed_residual",
       "Confirmed residual \u2014 action required",
       "FAIL",
       {0, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    ReportJson review;
    review["raw_alerts"] = c.raw;
    // The list has to be present even when it is empty, because dispositions throws without it.
    review["events"] = ReportJson::array();
    for (const auto& [id, d] : c.events) review["events"].push_back(event(id, d));
    // The prior and carried lists are added only when the row has entries, so the other rows also
    // cover blocks without these members. The summary must then report them as 0.
    if (!c.prior.empty()) review["prior_confirmed_alerts"] = c.prior;
    if (!c.carried.empty()) review["correction_carried_alerts"] = c.carried;
    const auto current = dispositions(review);
    if (c.current_a != nullptr) {
      EXPECT_EQ(current.at("a"), c.current_a) << c.name;
    }
    // An event for an id that no list contains is dropped; it doesn't create an entry of its own.
    EXPECT_EQ(current.count("zz"), 0u) << c.name;

    ReportJson report = {{"preflight_status", "PASS"}, {"residual_review", review}};
    refresh_summary(report);
    const ReportJson& s = report["residual_review_summary"];
    std::vector<std::string> keys;
    for (const auto& [k, v] : s.items()) keys.push_back(k);
    // Compares the names in order, so moving a member of the summary fails the test just as
    // removing one does.
    EXPECT_EQ(keys, (std::vector<std::string>{"raw_alerts", "auto_cleared", "corrected",
                                              "carried_review_alerts", "automatically_blocking",
                                              "manually_acknowledged", "confirmed_residuals",
                                              "unresolved", "status", "prior_scan_alerts"}));
    EXPECT_EQ(s["status"], c.status) << c.name;
    EXPECT_EQ(report["product_preflight_status"], c.product) << c.name;
    EXPECT_EQ(
        (std::vector<int>{s["corrected"], s["automatically_blocking"], s["manually_acknowledged"],
                          s["confirmed_residuals"], s["unresolved"], s["auto_cleared"]}),
        c.counts)
        << c.name;
    EXPECT_EQ(s["raw_alerts"], c.raw.size());
    EXPECT_EQ(s["carried_review_alerts"], c.carried.size());
    EXPECT_EQ(s["prior_scan_alerts"], c.prior.size());
  }
}

TEST(Dispositions, MissingMembersAndUntouchedReports) {
  // A block without events and an alert without an automatic disposition are both errors; neither
  // is read as "no events" or "unresolved".
  EXPECT_THROW(dispositions(ReportJson{{"raw_alerts", ReportJson::array()}}), KeyError);
  EXPECT_THROW(
      dispositions(ReportJson{{"raw_alerts", {{{"id", "a"}}}}, {"events", ReportJson::array()}}),
      KeyError);
  // A report without a review block is returned as it came. Even an old summary in it is left
  // alone, since there is nothing to compute a new one from.
  ReportJson foreign = {{"residual_review_summary", "stale"}};
  EXPECT_EQ(refresh_summary(foreign), (ReportJson{{"residual_review_summary", "stale"}}));
  // The product status builds on the preflight status, so a report that has a block but no
  // preflight status can't be summarised.
  ReportJson no_status = {
      {"residual_review", {{"raw_alerts", ReportJson::array()}, {"events", ReportJson::array()}}}};
  EXPECT_THROW(refresh_summary(no_status), KeyError);
}

// ---------------------------------------------------------------- correction lineage

TEST(CarryCorrection, CarriedStates) {
  TestKey key("k1");
  const std::string parent_version(64, 'p');
  const std::string new_version(64, 'n');
  // Parent alerts: 0 confirmed, 1 acknowledged, 2 open, 3 auto cleared, 4 corrected earlier.
  std::vector<ResidualFinding> hits;
  // The boxes lie side by side without touching, for example 20 to 25 for i = 2 and 30 to 35 for i
  // = 3. No two alerts share a spot, and each gets its own id.
  for (int i = 0; i < 5; ++i) hits.push_back(hit(0, {{10.0 * i, 10, 10.0 * i + 5, 20}}));
  ReportJson previous;
  previous["preflight_status"] = "PASS";
  previous["residual_review"] =
      make_review(scan_of(hits, parent_version), completed_evidence({3}), kSource);
  ReportJson& parent = previous["residual_review"];
  // Alert 2 gets no event and stays open. Alert 4 has two, and the last one makes it corrected, so
  // it must arrive as corrected even when the new correction doesn't list it.
  parent["events"] = {event(id_of(parent, 0), "confirmed_residual"),
                      event(id_of(parent, 1), "acknowledged_false_alarm"),
                      event(id_of(parent, 4), "confirmed_residual"),
                      event(id_of(parent, 4), "corrected")};
  // The carry may change only the new report; this copy is compared at the end of each round.
  const ReportJson previous_copy = previous;

  struct Case {
    std::vector<int> corrected;       // parent raw indices listed as repainted
    std::vector<const char*> states;  // carried alerts of parents 0, 1, 2, 4
  };
  // In the second row index 3, the auto-cleared alert, is listed as repainted too. It is still not
  // carried, so both rows give four carried alerts. The listed ones become corrected whatever
  // their state was before, be it confirmed, acknowledged or open.
  const Case cases[] = {
      {{}, {"confirmed_residual", "acknowledged_false_alarm", "unresolved", "corrected"}},
      {{0, 1, 2, 3}, {"corrected", "corrected", "corrected", "corrected"}},
  };
  for (const Case& c : cases) {
    ReportJson report;
    report["preflight_status"] = "PASS";
    // The new scan's own hit is on the other page, so it can't be taken for one of the carried
    // alerts, and all four keep entries of their own.
    report["residual_review"] = make_review(scan_of({hit(1, {{1, 1, 2, 2}}, "other")}, new_version),
                                            ReportJson::object(), kSource);
    report["manual_correction"] = {{"parent_output_version", parent_version},
                                   {"corrected_occurrence_ids", ReportJson::array()}};
    for (int i : c.corrected)
      report["manual_correction"]["corrected_occurrence_ids"].push_back(id_of(parent, i));
    // Taken before the carry, to show afterwards that adding the lineage doesn't give the raw
    // alert a new id.
    const std::string own_id = id_of(report["residual_review"], 0);
    carry_correction_review(report, previous, new_version);

    const ReportJson& block = report["residual_review"];
    EXPECT_EQ(block["schema"], 2);
    ASSERT_EQ(block["correction_carried_alerts"].size(), 4u);
    const auto current = dispositions(block);
    const ReportJson& mapping = report["manual_correction"]["occurrence_mapping"];
    EXPECT_EQ(mapping.size(), 4u);
    EXPECT_FALSE(mapping.contains(id_of(parent, 3)));
    // Raw indices of the parent in the order of the carried list. Index 3 is left out because
    // auto-cleared alerts aren't carried.
    const int parents[] = {0, 1, 2, 4};
    for (std::size_t k = 0; k < 4; ++k) {
      const ReportJson& carried = block["correction_carried_alerts"][k];
      const std::string pid = id_of(parent, static_cast<std::size_t>(parents[k]));
      EXPECT_EQ(carried["id"], mapping[pid]);
      // The new id is derived from the new block's binding and the parent's id. It is therefore
      // reproducible, yet differs from the parent's id, and another corrected output would give
      // another one.
      EXPECT_EQ(
          carried["id"],
          json_text::keyed_digest(ReportJson::array({"manual_correction", block["binding"], pid})));
      // The automatic disposition starts over as "unresolved" for each carried alert. Its real
      // state comes from the events that the carry writes, not from this member.
      EXPECT_EQ(carried["automatic_disposition"], "unresolved");
      EXPECT_EQ(carried["correction_origin"]["occurrence_id"], pid);
      EXPECT_EQ(carried["correction_origin"]["binding"]["output"], parent_version);
      EXPECT_EQ(carried["bbox_parts"], parent["raw_alerts"][parents[k]]["bbox_parts"]);
      EXPECT_EQ(current.at(carried["id"].get<std::string>()), c.states[k]) << k;
    }
    // The own raw alert keeps its id and state; events share one timestamp.
    EXPECT_EQ(id_of(block, 0), own_id);
    EXPECT_EQ(current.at(own_id), "unresolved");
    // The list may hold only events made by the carry. One for own_id would mean that a parent's
    // decision had passed to an alert of the new scan.
    for (const ReportJson& e : block["events"]) {
      EXPECT_EQ(e["timestamp_utc"], block["events"][0]["timestamp_utc"]);
      EXPECT_EQ(e["operation"], "carry_manual_correction");
      EXPECT_NE(e["alert_id"], own_id);
    }
    // The parent block goes into the history whole, as the last entry, including whatever history
    // it had itself.
    EXPECT_EQ(json_text::digest(block["history"].back()), json_text::digest(parent));
    EXPECT_EQ(previous, previous_copy);
  }
}

TEST(CarryCorrection, AllClearedMismatchAndMissingMembers) {
  TestKey key("k1");
  const std::string new_version(64, 'n');
  // This parent has no preflight status and the carry still succeeds, so only its review block is
  // needed.
  ReportJson previous;
  previous["residual_review"] = make_review(scan_of({hit(0, {kBox})}, std::string(64, 'p')),
                                            completed_evidence({0}), kSource);
  ReportJson report;
  report["preflight_status"] = "PASS";
  report["residual_review"] = make_review(scan_of({}, new_version), ReportJson::object(), kSource);
  // An empty record is enough when nothing has to be carried; only a missing one is an error, as
  // the end of the test shows.
  report["manual_correction"] = ReportJson::object();

  const ReportJson before = report;
  EXPECT_THROW(
      {
        try {
          // The version passed in has to equal the output version in the report's binding. The
          // exception is caught here to compare its text and thrown again so that the outer macro
          // can check its type.
          carry_correction_review(report, previous, std::string(64, 'x'));
        } catch (const ValueError& e) {
          EXPECT_STREQ(e.what(), "Corrected review version mismatch.");
          throw;
        }
      },
      ValueError);
  // The version is compared before anything is changed, so a refused call leaves the report as it
  // was.
  EXPECT_EQ(report, before);

  carry_correction_review(report, previous, new_version);
  // The schema rises to 2 even though no alert was carried, and the lists and the mapping are
  // present but empty. The parent block still goes into the history.
  EXPECT_EQ(report["residual_review"]["schema"], 2);
  EXPECT_EQ(report["residual_review"]["correction_carried_alerts"], ReportJson::array());
  EXPECT_EQ(report["residual_review"]["events"], ReportJson::array());
  EXPECT_EQ(report["residual_review"]["history"].size(), 1u);
  EXPECT_EQ(report["manual_correction"]["occurrence_mapping"], ReportJson::object());
  EXPECT_EQ(report["residual_review_summary"]["status"], "No unresolved residual alerts");

  // Both cases start from the copy taken before the carry, so the one erased member is the only
  // reason to throw.
  ReportJson without = before;
  without.erase("manual_correction");
  EXPECT_THROW(carry_correction_review(without, previous, new_version), KeyError);
  ReportJson no_block = before;
  no_block.erase("residual_review");
  EXPECT_THROW(carry_correction_review(no_block, previous, new_version), KeyError);
}

// ---------------------------------------------------------------- merge

namespace {

// Supplies blocks of the same three hits, two on the first page and one on the second. The reports
// differ only in what a test passes in, so equal arguments give equal ids.
struct MergeFixture {
  MergeFixture() {
    hits = {hit(0, {kBox}), hit(0, {{200, 100, 260, 112}}), hit(1, {{72, 300, 140, 312}})};
  }
  // Computes no summary; merge_review does that, and the tests read the summary only after a
  // merge.
  ReportJson report(const std::vector<ResidualFinding>& h, const std::string& output,
                    const std::string& source = kSource,
                    ReportJson evidence = ReportJson::object()) const {
    ReportJson r;
    r["preflight_status"] = "PASS";
    r["residual_review"] = make_review(scan_of(h, output), evidence, source);
    return r;
  }
  TestKey key{"k1"};
  std::vector<ResidualFinding> hits;
  std::string version = std::string(64, 'b');
};

// Gathers the ids into a set, so the order of events and repeated events for one alert don't
// matter to the comparison.
std::set<std::string> event_ids(const ReportJson& review) {
  std::set<std::string> ids;
  for (const ReportJson& e : review["events"]) ids.insert(e["alert_id"].get<std::string>());
  return ids;
}

}  // namespace

TEST(MergeReview, Table) {
  MergeFixture f;
  ReportJson previous = f.report(f.hits, f.version);
  ReportJson& old = previous["residual_review"];
  const std::string a = id_of(old, 0), b = id_of(old, 1), c = id_of(old, 2);
  // Each alert has exactly one decision, so the set of ids left after a merge shows whose
  // decisions were kept.
  old["events"] = {event(a, "acknowledged_false_alarm"), event(b, "confirmed_residual"),
                   event(c, "acknowledged_false_alarm")};
  // One entry already exists, so a history of size 1 means that the old block wasn't added, and
  // size 2 means that it was.
  old["history"] = {{{"earlier", true}}};
  const ReportJson previous_copy = previous;

  struct Case {
    const char* name;
    ReportJson report;
    std::set<std::string> events;
    std::vector<std::string> prior;
    std::size_t history;
  };
  // The ids don't depend on the position in the scan, so the decisions survive the new order. The
  // alerts' raw_index values do change, so the block counts as different and the old one is put
  // into the history.
  std::vector<ResidualFinding> reordered = {f.hits[2], f.hits[0], f.hits[1]};
  std::vector<ResidualFinding> without_b = {f.hits[0], f.hits[2]};
  // The first hit is now cleared automatically. Its acknowledgement is dropped, while the
  // decisions for the other two stay.
  ReportJson changed_evidence = f.report(f.hits, f.version, kSource, completed_evidence({0}));
  // Two rules are at work. Decisions are kept only while the output version is the same: a new or
  // null output starts without events and without prior alerts. For the same output, a
  // confirmation must not disappear with its alert. When the rescan no longer reports the
  // confirmed alert, or another source version gives it a different id, it moves to
  // prior_confirmed_alerts together with its event.
  const Case cases[] = {
      {"unchanged rescan", f.report(f.hits, f.version), {a, b, c}, {}, 1},
      {"other order", f.report(reordered, f.version), {a, b, c}, {}, 2},
      {"changed evidence", changed_evidence, {b, c}, {}, 2},
      {"confirmed vanished", f.report(without_b, f.version), {a, b, c}, {b}, 2},
      {"new output", f.report(f.hits, std::string(64, 'z')), {}, {}, 2},
      {"quick export", f.report({}, std::string()), {}, {}, 2},
      // New source: all-new ids, so the confirmation stands as a prior alert.
      {"other source", f.report(f.hits, f.version, std::string(64, '9')), {b}, {b}, 2},
  };
  for (const Case& cs : cases) {
    // merge_review changes the report it is given, so each row works on a copy.
    ReportJson report = cs.report;
    // The helper takes the output version as a plain string, so the null version has to be put in
    // by hand.
    if (std::string(cs.name) == "quick export")
      report["residual_review"]["binding"]["output"] = nullptr;
    merge_review(report, previous);
    const ReportJson& block = report["residual_review"];
    // Events of the new scan's ids follow the new ids: same versions keep ids.
    EXPECT_EQ(event_ids(block), cs.events) << cs.name;
    std::vector<std::string> prior;
    for (const ReportJson& p : block["prior_confirmed_alerts"]) prior.push_back(p["id"]);
    EXPECT_EQ(prior, cs.prior) << cs.name;
    // Asserted, because the next lines index into the history.
    ASSERT_EQ(block["history"].size(), cs.history) << cs.name;
    EXPECT_EQ(block["history"][0], (ReportJson{{"earlier", true}})) << cs.name;
    // A merge adds the old block without its own history and puts the earlier entries in front,
    // which keeps the list flat. A correction behaves differently and stores the parent block
    // whole.
    if (cs.history == 2) {
      EXPECT_FALSE(block["history"][1].contains("history")) << cs.name;
      EXPECT_EQ(block["history"][1]["events"], old["events"]) << cs.name;
    }
    EXPECT_EQ(previous, previous_copy) << cs.name;
  }

  // A vanished confirmation keeps the product at FAIL.
  ReportJson vanished = f.report(without_b, f.version);
  merge_review(vanished, previous);
  // The vanished alert counts in two places: as a prior scan alert and as a confirmed residual.
  EXPECT_EQ(vanished["residual_review_summary"]["prior_scan_alerts"], 1);
  EXPECT_EQ(vanished["residual_review_summary"]["confirmed_residuals"], 1);
  EXPECT_EQ(vanished["product_preflight_status"], "FAIL");
}

TEST(MergeReview, PriorConfirmedSortedAndCarriedLineage) {
  MergeFixture f;
  ReportJson previous = f.report(f.hits, f.version);
  ReportJson& old = previous["residual_review"];
  // Confirms alert 2 before alert 0. The prior list must come out sorted by id, so neither the
  // order of the events nor that of the scan shows in it.
  old["events"] = {event(id_of(old, 2), "confirmed_residual"),
                   event(id_of(old, 0), "confirmed_residual")};
  ReportJson report = f.report({f.hits[1]}, f.version);
  merge_review(report, previous);
  const ReportJson& prior = report["residual_review"]["prior_confirmed_alerts"];
  ASSERT_EQ(prior.size(), 2u);
  EXPECT_LT(prior[0]["id"].get<std::string>(), prior[1]["id"].get<std::string>());

  // Carried alerts survive only with the same binding.
  ReportJson carried_prev = f.report({}, f.version);
  carried_prev["residual_review"]["schema"] = 2;
  // The alert has neither page nor boxes. Its "corrected" event gives it a decision, and the new
  // scan is empty, so it isn't matched to a spot.
  carried_prev["residual_review"]["correction_carried_alerts"] = {
      {{"id", "c1"},
       {"automatic_disposition", "unresolved"},
       {"automatic_evidence", ReportJson::object()}}};
  carried_prev["residual_review"]["events"] = {event("c1", "corrected")};
  ReportJson same = f.report({}, f.version);
  merge_review(same, carried_prev);
  // The fresh block started with schema 1; taking over the carried list raises it to 2.
  EXPECT_EQ(same["residual_review"]["schema"], 2);
  EXPECT_EQ(same["residual_review_summary"]["corrected"], 1);
  ReportJson other = f.report({}, std::string(64, 'z'));
  merge_review(other, carried_prev);
  // Another output version means another file, so the lineage isn't taken over and the schema
  // stays 1.
  EXPECT_EQ(other["residual_review"]["schema"], 1);
  EXPECT_FALSE(other["residual_review"].contains("correction_carried_alerts"));

  // The old block has to carry a history list, even an empty one. A missing list is an error and
  // isn't replaced by a new one.
  ReportJson broken = previous;
  broken["residual_review"].erase("history");
  ReportJson target = f.report(f.hits, f.version);
  EXPECT_THROW(merge_review(target, broken), KeyError);
}

// A corrected output verified again: its own scan reports again the spots
// that the correction did not touch. A carried alert nobody decided and the
// new scan's alert at the same spot are one alert; carried alerts with a
// decision stay beside whatever the scan reports.
TEST(MergeReview, ACarriedOpenAlertAndTheRescansAlertAtItsSpotAreListedOnce) {
  TestKey key("k1");
  const std::string parent_version(64, 'p');
  const std::string corrected_version(64, 'n');
  const BBox a{72, 100, 140, 112}, b{72, 300, 140, 312}, c{72, 500, 140, 512};
  ReportJson parent_report;
  parent_report["preflight_status"] = "PASS";
  parent_report["residual_review"] = make_review(
      scan_of({hit(0, {a}), hit(0, {b}), hit(0, {c})}, parent_version), ReportJson::object(), kSource);
  ReportJson& parent = parent_report["residual_review"];
  const std::string pa = id_of(parent, 0), pb = id_of(parent, 1), pc = id_of(parent, 2);
  // The third alert gets no event. It is the open one that may be joined with the new scan's
  // alert; the other two carry decisions.
  parent["events"] = {event(pa, "confirmed_residual"), event(pb, "acknowledged_false_alarm")};

  // The spots of b and c as a scan of the corrected file reports them: the
  // same page and category, regions a little off.
  auto shifted = [](BBox box) { return BBox{box.x0 + 0.5, box.y0 - 0.4, box.x1 + 0.5, box.y1}; };
  // The corrected spot is missing, as it was painted over. A shifted box still covers its original
  // almost fully: the boxes are 68 by 12 and 68 by 12.4, they overlap in 67.5 by 12 = 810, and
  // their union is 816 + 843.2 - 810 = 849.2, which gives about 0.95.
  const std::vector<ResidualFinding> rescan = {hit(0, {shifted(b)}), hit(0, {shifted(c)})};
  auto correction_record = [&] {
    return ReportJson{{"parent_output_version", parent_version},
                      {"corrected_occurrence_ids", ReportJson::array({pa})},
                      {"status", "corrected"}};
  };
  auto listed = [](const ReportJson& report) {
    return review_alerts(report["residual_review"]).size();
  };

  struct Case {
    const char* what;
    bool scanned_at_correction;  // the correction's own verification scanned in full
  };
  // In the first case the correction has no scan results, so the open alert is carried and joined
  // only by merge_review. In the second, carry_correction_review already sees the raw alerts and
  // joins it there. Both have to end in the same state.
  for (const Case& k : {Case{"verification deferred", false}, Case{"verified in full", true}}) {
    ReportJson corrected;
    corrected["preflight_status"] = "WARNING";
    corrected["residual_review"] = make_review(
        scan_of(k.scanned_at_correction ? rescan : std::vector<ResidualFinding>{}, corrected_version),
        ReportJson::object(), kSource);
    corrected["manual_correction"] = correction_record();
    carry_correction_review(corrected, parent_report, corrected_version);

    // The verification of the corrected file: the same scan, the same file.
    ReportJson again;
    again["preflight_status"] = "PASS";
    again["residual_review"] = make_review(scan_of(rescan, corrected_version), ReportJson::object(), kSource);
    // The correction record has to come along, because merge_review updates the occurrence mapping
    // in it.
    again["manual_correction"] = corrected["manual_correction"];
    merge_review(again, corrected);
    const ReportJson& block = again["residual_review"];
    // The open spot is the second hit of the rescan, hence index 1.
    const std::string raw_c = id_of(block, 1);

    // a (corrected) and b (acknowledged) carried, b and c of the new scan.
    EXPECT_EQ(listed(again), 4u) << k.what;
    const auto states = dispositions(block);
    const ReportJson& mapping = again["manual_correction"]["occurrence_mapping"];
    EXPECT_EQ(mapping[pc], raw_c) << k.what << ": the open spot goes on as the new scan's alert";
    EXPECT_EQ(states.at(mapping[pa].get<std::string>()), "corrected") << k.what;
    EXPECT_EQ(states.at(mapping[pb].get<std::string>()), "acknowledged_false_alarm") << k.what;
    EXPECT_EQ(states.at(id_of(block, 0)), "unresolved")
        << k.what << ": a decision never passes to another alert by its place";
    // Both raw alerts are open. The acknowledged spot is among them, because its decision stays
    // with the carried alert and doesn't pass to the raw one.
    EXPECT_EQ(again["residual_review_summary"]["unresolved"], 2) << k.what;
    EXPECT_EQ(again["residual_review_summary"]["corrected"], 1) << k.what;
    EXPECT_EQ(again["product_preflight_status"], "FAIL") << k.what;
    // The lineage stays on record: the parent's block is in the history.
    bool parent_kept = false;
    // Goes down into nested histories, because a carry stores the parent block together with its
    // own history. It is a std::function because the lambda has to call itself by name.
    std::function<void(const ReportJson&)> walk = [&](const ReportJson& history) {
      for (const ReportJson& entry : history) {
        parent_kept |= entry.contains("binding") && entry["binding"] == parent["binding"];
        if (entry.contains("history")) walk(entry["history"]);
      }
    };
    walk(block["history"]);
    EXPECT_TRUE(parent_kept) << k.what;

    // A further verification of the unchanged file changes nothing.
    ReportJson third;
    third["preflight_status"] = "PASS";
    third["residual_review"] = make_review(scan_of(rescan, corrected_version), ReportJson::object(), kSource);
    // Takes the record from the previous merge, whose mapping already points to a raw alert. A
    // repeated merge has to leave that mapping, the states and the number of alerts unchanged.
    third["manual_correction"] = again["manual_correction"];
    merge_review(third, again);
    EXPECT_EQ(listed(third), 4u) << k.what;
    EXPECT_EQ(third["manual_correction"]["occurrence_mapping"], mapping) << k.what;
    EXPECT_EQ(dispositions(third["residual_review"]), states) << k.what;
  }
}

// A carried open alert is one with the corrected file's own alert only at its
// very spot: the same page and the same place, one raw alert for one carried
// alert. Both roads fold: the correction's own full verification and a later
// verification of the corrected file.
TEST(MergeReview, ACarriedOpenAlertFoldsOnlyIntoOneRawAlertOfItsOwnPageAndSpot) {
  TestKey key("k1");
  const std::string parent_version(64, 'p');
  const std::string corrected_version(64, 'n');
  const BBox a{72, 100, 140, 112}, c{72, 500, 140, 512};
  auto shifted = [](BBox box) { return BBox{box.x0 + 0.5, box.y0 - 0.4, box.x1 + 0.5, box.y1}; };

  struct Case {
    const char* what;
    std::vector<ResidualFinding> open;   // the parent's alerts nobody decided
    std::vector<ResidualFinding> rescan; // the corrected file's scan
    std::size_t folded;                  // open alerts that go on as raw alerts
  };
  // The third and fourth rows sit on either side of the limit. The box is 68 wide; moved by 34 it
  // overlaps in 34 of a union of 102, a third, and stays separate. Moved by 17 it overlaps in 51
  // of 85, three fifths, and folds. The last two rows show that each raw alert takes at most one
  // open alert, and that the text isn't compared, since the two scans hold different addresses
  // there.
  const Case cases[] = {
      {"the same spot of the same page", {hit(0, {c})}, {hit(0, {shifted(c)})}, 1},
      {"the same box on the next page", {hit(0, {c})}, {hit(1, {c})}, 0},
      // The spot is the same only when at least half of the two boxes' union
      // is their overlap.
      {"a raw alert over a third of the spot", {hit(0, {c})},
       {hit(0, {BBox{c.x0 + 34, c.y0, c.x1 + 34, c.y1}})}, 0},
      {"a raw alert over three fifths of the spot", {hit(0, {c})},
       {hit(0, {BBox{c.x0 + 17, c.y0, c.x1 + 17, c.y1}})}, 1},
      {"the same box on the page before", {hit(1, {c})}, {hit(0, {c})}, 0},
      {"two open alerts at one spot, one raw alert there",
       {hit(0, {c}), hit(0, {c}, "nikos@example.gr")}, {hit(0, {shifted(c)})}, 1},
      {"two open alerts at one spot, two raw alerts there",
       {hit(0, {c}), hit(0, {c}, "nikos@example.gr")},
       {hit(0, {shifted(c)}), hit(0, {c}, "eleni@example.gr")}, 2},
  };
  for (const Case& k : cases) {
    // The repainted alert always comes first, so the open alerts of the parent start at raw index
    // 1.
    std::vector<ResidualFinding> parent_hits = {hit(0, {a})};
    parent_hits.insert(parent_hits.end(), k.open.begin(), k.open.end());
    ReportJson parent_report;
    parent_report["preflight_status"] = "PASS";
    parent_report["residual_review"] =
        make_review(scan_of(parent_hits, parent_version), ReportJson::object(), kSource);
    ReportJson& parent = parent_report["residual_review"];
    const std::string pa = id_of(parent, 0);
    parent["events"] = {event(pa, "confirmed_residual")};
    std::vector<std::string> open_ids;
    for (std::size_t i = 1; i < parent_hits.size(); ++i) open_ids.push_back(id_of(parent, i));

    for (const bool scanned_at_correction : {true, false}) {
      const std::string road = scanned_at_correction ? ", verified in full" : ", verified later";
      ReportJson corrected;
      corrected["preflight_status"] = "WARNING";
      corrected["residual_review"] = make_review(
          scan_of(scanned_at_correction ? k.rescan : std::vector<ResidualFinding>{},
                  corrected_version),
          ReportJson::object(), kSource);
      corrected["manual_correction"] = ReportJson{
          {"parent_output_version", parent_version},
          {"corrected_occurrence_ids", ReportJson::array({pa})},
          {"status", "corrected"}};
      carry_correction_review(corrected, parent_report, corrected_version);
      // After a full verification the carry's result is already final. On the other road it is
      // replaced by a new scan that is merged with it.
      ReportJson final_report = corrected;
      if (!scanned_at_correction) {
        final_report["preflight_status"] = "PASS";
        final_report["residual_review"] =
            make_review(scan_of(k.rescan, corrected_version), ReportJson::object(), kSource);
        final_report["manual_correction"] = corrected["manual_correction"];
        merge_review(final_report, corrected);
      }
      const ReportJson& block = final_report["residual_review"];
      std::set<std::string> raw_ids;
      for (std::size_t i = 0; i < k.rescan.size(); ++i) raw_ids.insert(id_of(block, i));
      const ReportJson& mapping = final_report["manual_correction"]["occurrence_mapping"];
      std::size_t folded = 0;
      std::set<std::string> taken;
      // The mapping leads from a parent id either to a carried alert or, after folding, to a raw
      // alert of the new scan. Only the second kind counts as folded.
      for (const std::string& id : open_ids) {
        const std::string now = mapping[id].get<std::string>();
        if (raw_ids.count(now)) {
          ++folded;
          // The insert fails when a second open alert maps to the same raw alert, which would make
          // one of the two disappear from the list.
          EXPECT_TRUE(taken.insert(now).second) << k.what << road << ": one raw alert, two spots";
        }
      }
      EXPECT_EQ(folded, k.folded) << k.what << road;
      // The corrected alert, every open spot not folded and the raw alerts.
      const std::size_t listed = 1 + open_ids.size() - k.folded + k.rescan.size();
      EXPECT_EQ(review_alerts(block).size(), listed) << k.what << road;
      // Everything listed is open except the corrected alert. With two open spots and one raw
      // alert, 1 + 2 - 1 + 1 = 3 are listed and 2 are unresolved.
      EXPECT_EQ(final_report["residual_review_summary"]["unresolved"],
                static_cast<int>(listed - 1))
          << k.what << road;
      // Every spot that is still open is listed on its own page.
      std::set<int> open_pages;
      // dispositions gives only ids and states, so the page has to be looked up in the alert list
      // by id.
      for (const auto& [id, state] : dispositions(block)) {
        if (state != "unresolved") continue;
        for (const ReportJson* alert : review_alerts(block)) {
          if ((*alert)["id"] == id) open_pages.insert((*alert)["page"].get<int>());
        }
      }
      std::set<int> wanted;
      // Findings count pages from 0 and alerts from 1.
      for (const ResidualFinding& h : k.open) wanted.insert(h.page_number + 1);
      for (const ResidualFinding& h : k.rescan) wanted.insert(h.page_number + 1);
      EXPECT_EQ(open_pages, wanted) << k.what << road;
    }
  }
}

// ---------------------------------------------------------------- load_review and review_boxes

TEST(ReviewBoxes, Table) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const char* outside = "Residual region is outside the rendered page.";
  const char* invalid = "Invalid residual region.";
  const char* absent = "Exact residual region unavailable. Recheck before acknowledgement.";
  struct Case {
    ReportJson parts;
    const char* failure;  // nullptr: accepted
  };
  // The page edge itself is allowed, but there is no tolerance beyond it: 595.01 and 842.001 both
  // fail. Boxes with no width or with reversed edges count as outside. A wrong number of
  // coordinates or a value that isn't finite counts as invalid. The boxes are checked in order, so
  // the first bad one sets the message.
  const Case cases[] = {
      {{{0, 0, 595, 842}}, nullptr},
      {{{0.0, 0.0, 595.0, 842.0}, {10, 10, 20, 20}}, nullptr},
      {{{0, 0, 595.01, 842}}, outside},
      {{{-0.5, 10, 20, 30}}, outside},
      {{{10, 20, 10, 30}}, outside},
      {{{10, 30, 20, 30}}, outside},
      {{{0, 0, 595, 842.001}}, outside},
      {{{10, 20, 30}}, invalid},
      {{{10, 20, 30, 40, 50}}, invalid},
      {{{10, 20, 30, 40}, {nan, 0, 1, 1}}, invalid},
      {{{nan, 0, 1, 1}, {0, 0, 999, 1}}, invalid},  // the first bad box decides
      {{{0, 0, 999, 1}, {nan, 0, 1, 1}}, outside},
      {{{0, 0, std::numeric_limits<double>::infinity(), 1}}, invalid},
      {ReportJson::array(), absent},
      {nullptr, absent},
  };
  for (const Case& c : cases) {
    const ReportJson alert = {{"bbox_parts", c.parts}};
    if (c.failure == nullptr) {
      // Compares addresses: the function returns a reference to the alert's own list, not a copy,
      // so the alert has to outlive the result.
      EXPECT_EQ(&review_boxes(alert, 595, 842), &alert["bbox_parts"]) << c.parts.dump();
      continue;
    }
    try {
      review_boxes(alert, 595, 842);
      ADD_FAILURE() << "accepted " << c.parts.dump();
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), c.failure) << c.parts.dump();
    }
  }
  // A missing bbox_parts member is a KeyError, unlike a null or empty one, which gets the message
  // about an unavailable region.
  EXPECT_THROW(review_boxes(ReportJson::object(), 595, 842), KeyError);
}

TEST(LoadReview, Table) {
  Output out({hit(0, {kBox})});
  // Kept so that the good report can be put back near the end, after the file has been damaged and
  // removed.
  const std::string bound = out.report_bytes();
  const char* no_review = "No version-bound residual review is available. Recheck this export.";
  struct Case {
    const char* name;
    std::function<void(ReportJson&)> change;
    const char* message;  // nullptr: loads
  };
  // Schemas 1 and 2 load. A missing or empty block, another schema and an unset version in the
  // binding all get the same message, while a binding to other bytes gets the one about a changed
  // source.
  const Case cases[] = {
      {"schema 1", [](ReportJson&) {}, nullptr},
      {"schema 2", [](ReportJson& r) { r["residual_review"]["schema"] = 2; }, nullptr},
      {"schema 3", [](ReportJson& r) { r["residual_review"]["schema"] = 3; }, no_review},
      {"no schema", [](ReportJson& r) { r["residual_review"].erase("schema"); }, no_review},
      {"quick export", [](ReportJson& r) { r["residual_review"]["binding"]["output"] = nullptr; },
       no_review},
      {"empty source", [](ReportJson& r) { r["residual_review"]["binding"]["source"] = ""; },
       no_review},
      {"no block", [](ReportJson& r) { r.erase("residual_review"); }, no_review},
      {"empty block", [](ReportJson& r) { r["residual_review"] = ReportJson::object(); },
       no_review},
      {"other output",
       [](ReportJson& r) { r["residual_review"]["binding"]["output"] = std::string(64, 'f'); },
       kSourceChangedMessage},
  };
  for (const Case& c : cases) {
    // Each row starts again from the good report, so changes don't add up.
    ReportJson report = out.report;
    c.change(report);
    write_report(out.pdf, report);
    const std::string bytes = out.report_bytes();
    if (c.message == nullptr) {
      EXPECT_EQ(load_review(out.pdf)["residual_review"], report["residual_review"]) << c.name;
    } else {
      try {
        load_review(out.pdf);
        ADD_FAILURE() << c.name;
      } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), c.message) << c.name;
      }
    }
    // Loading must not write, whether it succeeds or fails; the summary it recomputes stays in
    // memory.
    EXPECT_EQ(out.report_bytes(), bytes) << c.name;
  }
  // A block without a binding member is a KeyError, not the message used when the whole block is
  // absent.
  ReportJson no_binding = out.report;
  no_binding["residual_review"].erase("binding");
  write_report(out.pdf, no_binding);
  EXPECT_THROW(load_review(out.pdf), KeyError);

  // A stale stored summary is recomputed; a NaN box loads and is refused.
  ReportJson stale = out.report;
  stale["residual_review_summary"]["status"] = "stale";
  stale["residual_review"]["raw_alerts"][0]["bbox_parts"][0][1] =
      std::numeric_limits<double>::quiet_NaN();
  write_report(out.pdf, stale);
  // Strict JSON has no NaN, so this shows that the writer puts out the bare word and that
  // load_review, called next, can read it back.
  EXPECT_NE(out.report_bytes().find("NaN"), std::string::npos);
  const ReportJson loaded = load_review(out.pdf);
  EXPECT_EQ(loaded["residual_review_summary"]["status"], "Manual Review Required");
  EXPECT_THROW(review_boxes(loaded["residual_review"]["raw_alerts"][0], 595, 842), ValueError);

  fixtures::write_file(safety_report_path(out.pdf), "{not json");
  EXPECT_THROW(load_review(out.pdf), ValueError);
  fs::remove(safety_report_path(out.pdf));
  EXPECT_THROW(load_review(out.pdf), fs::filesystem_error);
  // Puts the valid report back, so that the extra byte in the PDF is the only cause of the failure
  // that follows.
  fixtures::write_file(safety_report_path(out.pdf), bound);
  fixtures::write_file(out.pdf, fixtures::read_file(out.pdf) + " ");
  EXPECT_THROW(load_review(out.pdf), SourceChangedError);
}

// ---------------------------------------------------------------- record_decision

TEST(RecordDecision, Sequences) {
  Output out({hit(0, {kBox}), hit(1, {{72, 300, 140, 312}})});
  const std::string a = out.id(0);
  // The note is stored without surrounding white space, so "  seen  \n" becomes "seen", and a note
  // of blanks becomes empty.
  ReportJson r = record_decision(out.pdf, a, "confirmed_residual", true, "  seen  \n");
  EXPECT_EQ(r["residual_review"]["events"][0]["note"], "seen");
  EXPECT_EQ(json_text::digest(r["residual_review"]),
            json_text::digest(load_review(out.pdf)["residual_review"]));
  EXPECT_EQ(r["product_preflight_status"], "FAIL");
  // Reopens the alert first, because a confirmed one can't go straight to acknowledged.
  r = record_decision(out.pdf, a, "unresolved", true);
  r = record_decision(out.pdf, a, "acknowledged_false_alarm", true, "   ");
  r = record_decision(out.pdf, a, "confirmed_residual", true);
  // A repeated decision isn't folded into the previous one; it adds an event of its own, which
  // makes five.
  r = record_decision(out.pdf, a, "confirmed_residual", true);
  // Refers into r, so it may be used only until r is assigned again further down.
  const ReportJson& events = r["residual_review"]["events"];
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[2]["note"], "");
  std::vector<std::string> keys;
  for (const auto& [k, v] : events[0].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"alert_id", "disposition", "timestamp_utc", "inspected",
                                            "note"}));
  EXPECT_EQ(dispositions(r["residual_review"]).at(a), "confirmed_residual");
  // The returned report equals what is read back from disk, summary and product status included.
  EXPECT_EQ(load_review(out.pdf), r);

  // A carried alert is found and decided.
  ReportJson report = load_review(out.pdf);
  report["residual_review"]["schema"] = 2;
  // A copy of a real alert has a valid page and box, so the decision can get past those checks;
  // only the id is replaced.
  ReportJson carried = report["residual_review"]["raw_alerts"][1];
  carried["id"] = std::string(64, 'c');
  report["residual_review"]["correction_carried_alerts"] = {carried};
  write_report(out.pdf, report);
  r = record_decision(out.pdf, std::string(64, 'c'), "confirmed_residual", true);
  EXPECT_EQ(dispositions(r["residual_review"]).at(std::string(64, 'c')), "confirmed_residual");
}

TEST(RecordDecision, FailuresWriteNothing) {
  // Each hit serves one refusal: the first is confirmed, the second cleared automatically, the
  // third and fourth get impossible pages, the fifth has no box and the sixth reaches to 600 on a
  // page 595 wide.
  Output out({hit(0, {kBox}), hit(0, {{1, 1, 2, 2}}), hit(0, {{3, 3, 4, 4}}),
              hit(0, {{5, 5, 6, 6}}), hit(0, {}), hit(0, {{0, 0, 600, 10}})},
             2, completed_evidence({1}));
  ReportJson report = out.report;
  ReportJson& block = report["residual_review"];
  block["raw_alerts"][2]["page"] = 3;  // beyond the two pages
  block["raw_alerts"][3]["page"] = 0;
  // Puts the first alert into the confirmed state, from which acknowledging it directly has to be
  // refused.
  block["events"] = {event(out.id(0), "confirmed_residual")};
  block["schema"] = 2;
  ReportJson corrected = block["raw_alerts"][0];
  corrected["id"] = std::string(64, 'd');
  block["correction_carried_alerts"] = {corrected};
  block["events"].push_back(event(std::string(64, 'd'), "corrected"));
  write_report(out.pdf, report);
  const std::string before = out.report_bytes();

  struct Case {
    std::string id;
    const char* disposition;
    bool inspected;
    const char* message;
  };
  // Manual review may set neither "corrected" nor "auto_cleared", and it can't change an alert
  // that is in one of these states. Pages must lie between 1 and the page count, so 0 and 3 both
  // fail on this file of two pages.
  const Case cases[] = {
      {out.id(0), "corrected", true, "Unknown review decision."},
      {out.id(0), "auto_cleared", true, "Unknown review decision."},
      {out.id(0), "confirmed_residual", false,
       "Inspect this exact occurrence before recording a decision."},
      {std::string(64, '0'), "confirmed_residual", true,
       "Occurrence does not belong to this export."},
      {out.id(1), "confirmed_residual", true,
       "Automatic evidence cannot be rewritten by manual review."},
      {std::string(64, 'd'), "confirmed_residual", true,
       "Automatic evidence cannot be rewritten by manual review."},
      {out.id(0), "acknowledged_false_alarm", true,
       "Reopen this confirmed occurrence before changing its decision."},
      {out.id(2), "confirmed_residual", true, "Residual page is unavailable."},
      {out.id(3), "confirmed_residual", true, "Residual page is unavailable."},
      {out.id(4), "confirmed_residual", true,
       "Exact residual region unavailable. Recheck before acknowledgement."},
      {out.id(5), "confirmed_residual", true, "Residual region is outside the rendered page."},
  };
  for (const Case& c : cases) {
    try {
      record_decision(out.pdf, c.id, c.disposition, c.inspected);
      ADD_FAILURE() << c.message;
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(out.report_bytes(), before) << c.message;
    // A refused decision must not leave a temporary file beside the output either.
    EXPECT_TRUE(out.strays().empty()) << c.message;
    // The lock is tried from a second thread, because trying it again on the thread that might
    // still hold it would give no reliable answer. Success shows that the failed call released it.
    std::thread other([] {
      std::unique_lock lock(REPORT_LOCK(), std::try_to_lock);
      EXPECT_TRUE(lock.owns_lock());
    });
    other.join();
  }
  // An edited output fails before anything is written.
  fixtures::write_file(out.pdf, fixtures::read_file(out.pdf) + "\n%");
  // The id is still valid, since the fixture reads it from memory; the changed bytes of the PDF
  // are what fails.
  EXPECT_THROW(record_decision(out.pdf, out.id(0), "unresolved", true), SourceChangedError);
  EXPECT_EQ(out.report_bytes(), before);
}

// ---------------------------------------------------------------- ReviewSession

TEST(ReviewSession, VisitDecideFinalize) {
  // The second hit is cleared automatically, so the session lists only three of the four alerts
  // and doesn't know the id of that one.
  Output out({hit(0, {kBox}), hit(0, {{1, 1, 2, 2}}), hit(1, {{72, 300, 140, 312}}),
              hit(1, {{80, 400, 90, 410}})},
             2, completed_evidence({1}));
  // Compared at the end, to show that a whole review never touches the PDF itself.
  const std::string output_bytes = fixtures::read_file(out.pdf);
  ReviewSession session(out.pdf);
  EXPECT_EQ(session.alerts().size(), 3u);
  EXPECT_FALSE(session.complete());
  EXPECT_FALSE(session.finalized());

  // Turns the outcome of a call into text, so a call that wrongly succeeds shows up as "no
  // failure" in the comparison.
  auto message_of = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const ValueError& e) {
      return e.what();
    }
    return "no failure";
  };
  EXPECT_EQ(message_of([&] { session.visit(out.id(1)); }), "Unknown occurrence.");
  EXPECT_EQ(message_of([&] { session.decide(out.id(0), "confirmed_residual"); }),
            "Inspect this occurrence before marking or reopening it.");
  session.visit(out.id(0));
  // The alert has been visited by now, but decide still refuses the acknowledgement. In a session,
  // acknowledgements are written by finalize.
  EXPECT_EQ(message_of([&] { session.decide(out.id(0), "acknowledged_false_alarm"); }),
            "Inspect this occurrence before marking or reopening it.");
  EXPECT_EQ(message_of([&] { session.finalize(); }), "Unvisited occurrences remain.");
  session.decide(out.id(0), "confirmed_residual");
  // After its own write the session takes over the new state. Otherwise its next call would find
  // the file changed and refuse.
  EXPECT_EQ(session.snapshot(), review_snapshot(load_review(out.pdf)));
  // Reopened so that finalize acknowledges this alert along with the other two; its visit still
  // counts.
  session.decide(out.id(0), "unresolved");
  session.visit(out.id(2));
  session.visit(out.id(3));
  session.visit(out.id(3));
  // Complete means that each listed alert was visited, not that it was decided. The product status
  // therefore stays FAIL until finalize.
  EXPECT_TRUE(session.complete());
  EXPECT_EQ(session.report()["product_preflight_status"], "FAIL");

  const ReportJson written = session.finalize();
  EXPECT_TRUE(session.finalized());
  EXPECT_EQ(written["product_preflight_status"], "PASS");
  EXPECT_EQ(load_review(out.pdf), written);
  const ReportJson& events = written["residual_review"]["events"];
  ASSERT_EQ(events.size(), 5u);  // two decisions, three completions
  // Events 0 and 1 are the two decisions made above. The completions are written in one go and
  // share a single time.
  for (std::size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(events[i]["operation"], "complete_inspected_review");
    EXPECT_EQ(events[i]["disposition"], "acknowledged_false_alarm");
    EXPECT_EQ(events[i]["timestamp_utc"], events[2]["timestamp_utc"]);
  }
  // The completions follow the order of the alert list, and the automatically cleared alert gets
  // none.
  EXPECT_EQ(events[2]["alert_id"], out.id(0));
  EXPECT_EQ(events[3]["alert_id"], out.id(2));
  std::vector<std::string> keys;
  for (const auto& [k, v] : events[2].items()) keys.push_back(k);
  // These events differ from those of record_decision: "inspected" stands before the time, and an
  // "operation" member is added at the end.
  EXPECT_EQ(keys, (std::vector<std::string>{"alert_id", "disposition", "inspected", "timestamp_utc",
                                            "note", "operation"}));
  // Nothing open: a second finalize adds no event but writes again.
  const ReportJson again = session.finalize();
  EXPECT_EQ(again["residual_review"]["events"].size(), 5u);
  session.decide(out.id(0), "confirmed_residual");
  // A decision after finalize opens the review again, so the session no longer counts as
  // finalized.
  EXPECT_FALSE(session.finalized());
  EXPECT_EQ(fixtures::read_file(out.pdf), output_bytes);
}

TEST(ReviewSession, StaleAndAllCleared) {
  Output out({hit(0, {kBox}), hit(1, {{72, 300, 140, 312}})});
  // Both sessions are opened on the same state, so the first write by one makes the other out of
  // date.
  ReviewSession mine(out.pdf);
  ReviewSession theirs(out.pdf);
  mine.visit(out.id(0));
  theirs.visit(out.id(0));
  theirs.decide(out.id(0), "confirmed_residual");
  const std::string after_theirs = out.report_bytes();
  const auto snapshot = mine.snapshot();
  // Even visit and current are refused on an out-of-date session, so it can't go on showing a
  // state that is no longer the one on disk.
  for (auto call : std::vector<std::function<void()>>{
           [&] { mine.visit(out.id(1)); }, [&] { mine.decide(out.id(0), "unresolved"); },
           [&] { mine.finalize(); }, [&] { mine.current(); }}) {
    try {
      call();
      ADD_FAILURE() << "not stale";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), "Residual review snapshot changed; reopen review.");
    }
  }
  // The refused calls change neither the session's snapshot nor the file.
  EXPECT_EQ(mine.snapshot(), snapshot);
  EXPECT_EQ(out.report_bytes(), after_theirs);
  // A verification of the same output re-bases it, also through a relative path.
  const fs::path relative = fs::relative(out.pdf, fs::current_path());
  mine.continue_after_verification({relative});
  EXPECT_EQ(mine.snapshot(), theirs.snapshot());
  EXPECT_FALSE(mine.finalized());
  // Visits survive the new base. The visit to the second alert was refused earlier, so it isn't in
  // the set.
  EXPECT_EQ(mine.inspected, (std::set<std::string>{out.id(0)}));

  // With everything cleared automatically the session has no alerts. It then never counts as
  // complete, and finalize throws instead of recording an empty review.
  Output cleared({hit(0, {kBox})}, 1, completed_evidence({0}));
  ReviewSession none(cleared.pdf);
  EXPECT_TRUE(none.alerts().empty());
  EXPECT_FALSE(none.complete());
  EXPECT_THROW(none.finalize(), ValueError);
}

// Each decision reads the report, adds an event and writes it back. If two threads could overlap
// in that, one would overwrite the other's event and the counts would fall below 50.
TEST(ReviewSession, ConcurrentDecisionsAllLand) {
  Output out({hit(0, {kBox}), hit(1, {{72, 300, 140, 312}})});
  auto worker = [&](std::size_t raw) {
    for (int i = 0; i < 50; ++i) {
      // Alternates between confirming and reopening, both of which are allowed after the other, so
      // none of the 100 calls is refused.
      record_decision(out.pdf, out.id(raw), i % 2 ? "unresolved" : "confirmed_residual", true);
    }
  };
  std::thread first(worker, 0);
  std::thread second(worker, 1);
  first.join();
  second.join();
  const ReportJson report = load_review(out.pdf);
  std::map<std::string, int> per_id;
  for (const ReportJson& e : report["residual_review"]["events"]) ++per_id[e["alert_id"]];
  EXPECT_EQ(per_id[out.id(0)], 50);
  EXPECT_EQ(per_id[out.id(1)], 50);
  EXPECT_TRUE(out.strays().empty());
}

TEST(ReviewSession, ContinueAfterCorrection) {
  Output parent({hit(0, {kBox}), hit(1, {{72, 300, 140, 312}})});
  ReviewSession session(parent.pdf);
  session.visit(parent.id(0));
  session.visit(parent.id(1));
  session.decide(parent.id(0), "confirmed_residual");
  // Taken after the decision, so it matches the state the session holds. A correction has to be
  // made from exactly this state.
  const ReportJson parent_report = load_review(parent.pdf);

  // The corrected output: a second file with its own block and lineage.
  const fs::path corrected = parent.dir / "statement_vezizeed_2.pdf";
  // The added bytes give the second file a version of its own, which its block is then bound to.
  fixtures::write_file(corrected, fixtures::read_file(parent.pdf) + "\n%corrected");
  const std::string version = document_version(corrected);
  auto corrected_report = [&](const ReportJson& from) {
    ReportJson r;
    r["preflight_status"] = "PASS";
    // The new scan is empty, so both parent alerts are carried and none can fold into a raw alert.
    r["residual_review"] = make_review(scan_of({}, version), ReportJson::object(), kSource);
    r["manual_correction"] = {{"parent_output_version", document_version(parent.pdf)},
                              {"corrected_occurrence_ids", {parent.id(0)}}};
    carry_correction_review(r, from, version);
    return r;
  };
  // Made from an earlier state of the review: refused.
  ReportJson earlier = parent_report;
  // Without the events the carried lineage no longer matches the session's snapshot, although the
  // parent's file and ids are the same.
  earlier["residual_review"]["events"] = ReportJson::array();
  write_report(corrected, corrected_report(earlier));
  try {
    session.continue_after_correction({corrected});
    ADD_FAILURE();
  } catch (const ValueError& e) {
    EXPECT_STREQ(e.what(), "Correction belongs to another review snapshot.");
  }
  // Here the lineage is right, but the record names another parent version; that alone is enough
  // for a refusal.
  ReportJson other_parent = corrected_report(parent_report);
  other_parent["manual_correction"]["parent_output_version"] = std::string(64, '7');
  write_report(corrected, other_parent);
  EXPECT_THROW(session.continue_after_correction({corrected}), ValueError);
  // After a refusal the session still works on the parent file.
  EXPECT_EQ(session.output(), parent.pdf);

  const ReportJson good = corrected_report(parent_report);
  write_report(corrected, good);
  // An id that the mapping doesn't know must be dropped when the session moves on.
  session.inspected.insert("not an alert");
  const ReportJson mapping = session.continue_after_correction({corrected});
  EXPECT_EQ(session.output(), corrected);
  // The visits are translated through the returned mapping from parent ids to new ids, so neither
  // alert has to be inspected again in the corrected file.
  EXPECT_EQ(session.inspected,
            (std::set<std::string>{mapping[parent.id(0)], mapping[parent.id(1)]}));
  EXPECT_EQ(dispositions(session.report()["residual_review"]).at(mapping[parent.id(0)]),
            "corrected");
  // A verification of another file is refused.
  EXPECT_THROW(session.continue_after_verification({parent.pdf}), ValueError);
}
