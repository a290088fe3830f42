// A town's name read back alone in a completed residual evidence block is no
// one's address: it is cleared, while a street, a postcode or a person read
// with it, a street named for a town that the user chose to paint, and any
// reading over a painted line stay retained; read as a person's name, only a
// town in a neuter form is cleared. Each row of the table breaks one
// condition alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicons/lexicons.h"
#include "residual/residual_evidence.h"
#include "residual/residual_scan.h"
#include "support/review_fixtures.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// A reading of the copy's page 0, at (300, 100)-(330, 110) unless given.
ResidualFinding reading(std::string text, std::string label = "ADDRESS",
                        BBox box = {300, 100, 330, 110}) {
  // Each reading is an OCR one on page 0 with a single box, so rows that keep the default box
  // differ only in text, label and painted findings.
  ResidualFinding h;
  h.page_number = 0;
  h.text = std::move(text);
  h.label = std::move(label);
  h.extraction = Extraction::OCR;
  h.bbox_parts = {box};
  return h;
}

// A painted street of the same row, in the column before the towns.
Finding painted(FindingType type, std::string text, BBox box) {
  // The page is 0, as in reading(), so whether a painted line lies under a reading depends on the
  // two boxes alone.
  Finding f(type, std::move(text), 0, "table_cell");
  f.bbox = box;
  return f;
}

// clear_town_names edits the block in place: it takes retained indices as positions in
// residual.findings and moves those it clears to cleared_indices. Each row starts from a new block
// that retains finding 0, so no row sees what an earlier one cleared.
TEST(ClearTownNames, ATownAloneIsClearedAndAnythingMoreStays) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  // The street ends at x = 240 and the default reading begins at x = 300, both between y = 100 and
  // 110: the same row, yet no overlap. Rows that need a painted line over the reading use (290,
  // 99)-(340, 111) instead, which encloses it.
  const Finding street = painted(FindingType::ADDRESS, "Αγίας Σοφίας 112", {150, 100, 240, 110});
  struct Case {
    const char* what;
    ResidualFinding hit;
    std::vector<Finding> selected;
    bool cleared;
  };
  // Rows are best read against each other. "Λάρισα" beside the street is cleared as an ADDRESS and
  // stays as a NAME. "Χανιά," is cleared because a comma adds nothing to the town, "Χανιά 2821"
  // stays for its figures, and " , " stays because it holds no town at all.
  const std::vector<Case> cases = {
      {"a town of the column beside a painted street", reading("Λάρισα"), {street}, true},
      {"a town in capitals without accents", reading("ΛΑΡΙΣΑ"), {street}, true},
      {"a town of two words", reading("Νέα Σμύρνη"), {street}, true},
      {"a known value's reading of a town", reading("Κόνιτσα", std::string(KNOWN_FINDING_LABEL)), {street},
       true},
      {"the place before a letter's date, its comma kept", reading("Χανιά,"), {}, true},
      {"a town in a neuter form read as a name, its accent lost", reading("Μαρουσι", "NAME"),
       {street}, true},
      {"a town in a neuter form in capitals read as a name", reading("ΗΡΑΚΛΕΙΟ", "NAME"), {street},
       true},
      // Each row below breaks one condition.
      {"the town with its street", reading("Αγίας Σοφίας 112 Λάρισα"), {street}, false},
      {"the town with its postcode", reading("413 34 Λάρισα"), {street}, false},
      {"the town with a figure glued to it", reading("Λάρισα2"), {street}, false},
      {"the town with the phone's area code", reading("Χανιά 2821"), {street}, false},
      {"a street alone, no town", reading("Παπαναστασίου"), {street}, false},
      {"a surname", reading("Καλογεράκης", "NAME"), {street}, false},
      {"a tax office named for its town", reading("ΧΑΛΑΝΔΡΙΟΥ", "TAX_OFFICE"), {street}, false},
      {"a town read as a name", reading("Λάρισα", "NAME"), {street}, false},
      {"a town that is a surname's genitive read as a name", reading("Ζωγράφου", "NAME"), {street},
       false},
      {"a neuter town with a surname's ending read as a name", reading("Μαρκόπουλο", "NAME"),
       {street}, false},
      {"a neuter town and a surname read as a name", reading("Μαρούσι Καλογεράκη", "NAME"), {street},
       false},
      {"a neuter word that is no town read as a name", reading("Καλοκαίρι", "NAME"), {street}, false},
      {"a neuter town read as a name over a painted line",
       reading("Μαρούσι", "NAME"), {painted(FindingType::ADDRESS, "Ιπποκράτους 30", {290, 99, 340, 111})},
       false},
      {"a town and a surname", reading("Λάρισα Καλογεράκης"), {street}, false},
      {"nothing but signs", reading(" , "), {street}, false},
      {"the town over a painted line",
       reading("Λάρισα"), {painted(FindingType::ADDRESS, "Ιπποκράτους 30", {290, 99, 340, 111})},
       false},
      {"a street named for the town, painted alone elsewhere",
       reading("Βόλου"), {painted(FindingType::ADDRESS, "Βόλου", {40, 300, 80, 310})}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidualScanResult residual;
    residual.clean = false;
    // The one finding sits at position 0, the index that the block retains.
    residual.findings = {c.hit};
    Json block = fixtures::block_retaining_one_hit();
    clear_town_names(block, residual, c.selected);
    // Clearing has to keep the lists and the count in step: index 0 goes from retained to cleared,
    // the alerts fall from 1 to 0, and the decision gives its reason.
    if (c.cleared) {
      EXPECT_EQ(block["retained_indices"], Json::array());
      EXPECT_EQ(block["cleared_indices"], Json::array({0}));
      EXPECT_EQ(block["remaining_alerts"], 0);
      EXPECT_EQ(block["decisions"][0]["reason_code"], "TOWN_NAME_ONLY");
    } else {
      EXPECT_EQ(block["retained_indices"], Json::array({0}));
      EXPECT_EQ(block["cleared_indices"], Json::array());
      EXPECT_EQ(block["remaining_alerts"], 1);
      EXPECT_EQ(block["decisions"][0]["disposition"], "unresolved");
    }
  }
}

// Clearing must work by index when several hits are retained. The town is in the middle, so the
// street at 0 and the postcode at 2 must keep their own indices once it goes.
TEST(ClearTownNames, OnlyTheTownAmongSeveralReadingsIsCleared) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  ResidualScanResult residual;
  residual.clean = false;
  residual.findings = {reading("Μιαούλη 27", "ADDRESS", {150, 100, 240, 110}),
                       reading("Χανιά"),
                       reading("731 34", "POSTAL_CODE", {250, 100, 290, 110})};
  // The fixture's block is made for one hit, so its counts, retained indices and decisions are
  // rewritten for three; they have to agree with each other and with residual.findings.
  Json block = fixtures::block_retaining_one_hit();
  block["raw_alerts"] = 3;
  block["remaining_alerts"] = 3;
  block["retained_indices"] = Json::array({0, 1, 2});
  Json decisions = Json::array();
  for (int i = 0; i < 3; ++i) decisions.push_back(Json{{"index", i}, {"disposition", "unresolved"}});
  block["decisions"] = decisions;
  // Nothing is painted here: a town is cleared without a painted finding beside it.
  clear_town_names(block, residual, {});
  EXPECT_EQ(block["retained_indices"], Json::array({0, 2}));
  EXPECT_EQ(block["cleared_indices"], Json::array({1}));
  EXPECT_EQ(block["remaining_alerts"], 2);
  EXPECT_EQ(block["decisions"][0]["disposition"], "unresolved");
  EXPECT_EQ(block["decisions"][1]["disposition"], "town_name_alone");
  EXPECT_EQ(block["decisions"][2]["disposition"], "unresolved");
  // Two hits are still retained, so clearing the town must not empty the blocking groups.
  EXPECT_FALSE(block["blocking_groups"].empty());
}

// A column of readings on page 0, one a row from y = 100 down, each at its
// left edge (the scan's tilt moves them a little).
std::vector<ResidualFinding> column(const std::vector<std::pair<const char*, double>>& cells,
                                    const char* label = "ADDRESS") {
  // Rows are 8 points high and start 13 points apart, so three cells lie at y = 100, 113 and 126
  // without touching. Findings keep the order of the cells, which lets a test name the last one by
  // its index.
  std::vector<ResidualFinding> out;
  double y = 100;
  for (const auto& [text, left] : cells) {
    out.push_back(reading(text, label, {left, y, left + 30, y + 8}));
    y += 13;
  }
  return out;
}

// A word missing from the lexicon is judged by its neighbours: it is cleared when it stands in
// line with enough readings that are towns. Those towns are context only, taken from
// residual.findings although the block does not retain them.
TEST(ClearTownNames, AWordTheLexiconDoesNotKnowIsClearedInAColumnOfTowns) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  // The last reading of each column is the one judged; "Σούδα" is no town
  // of the lexicon.
  struct Case {
    const char* what;
    std::vector<ResidualFinding> hits;
    bool cleared;
  };
  // Left edges in the cleared columns differ by at most 0.7 points (358.2 to 358.9), while the
  // word at 368.0 is more than 9 points off and counts as outside. Two towns are enough alone but
  // not with two other words among them, so the number of towns does not decide by itself.
  const std::vector<Case> cases = {
      {"under two towns", column({{"Χανιά", 358.2}, {"Χανιά", 358.6}, {"Σούδα", 358.9}}), true},
      {"under towns read as known values",
       column({{"Χανιά", 254.9}, {"Χανιά", 254.5}, {"Σούδα", 254.2}},
              std::string(KNOWN_FINDING_LABEL).c_str()),
       true},
      // Each row below breaks one condition.
      {"under one town only", column({{"Χανιά", 358.2}, {"Σούδα", 358.9}}), false},
      {"under two towns and two other words",
       column({{"Χανιά", 358.2}, {"Μιαούλη", 358.2}, {"Χανιά", 358.6}, {"Σκαλίδη", 358.4},
               {"Σούδα", 358.9}}),
       false},
      {"beside the column, not in it",
       column({{"Χανιά", 358.2}, {"Χανιά", 358.6}, {"Σούδα", 368.0}}), false},
      {"with a figure", column({{"Χανιά", 358.2}, {"Χανιά", 358.6}, {"Πλαστήρα 41", 358.9}}),
       false},
      {"two words", column({{"Χανιά", 358.2}, {"Χανιά", 358.6}, {"Θέση Μπάλα", 358.9}}), false},
      {"read as a name", [] {
         // Only the judged reading becomes a NAME; the two above keep ADDRESS, so the column is
         // still one that would clear an address.
         std::vector<ResidualFinding> hits = column({{"Χανιά", 358.2}, {"Χανιά", 358.6},
                                                     {"Σηφάκη", 358.9}});
         hits.back().label = "NAME";
         return hits;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidualScanResult residual;
    residual.clean = false;
    residual.findings = c.hits;
    // The judged reading is at index 1 in a column of two and at index 4 in a column of five.
    const int last = static_cast<int>(c.hits.size()) - 1;
    Json block = fixtures::block_retaining_one_hit();
    block["retained_indices"] = Json::array({last});
    // The block's single decision has to name the same finding as its retained index, or the two
    // would disagree.
    block["decisions"][0]["index"] = last;
    clear_town_names(block, residual, {});
    EXPECT_EQ(block["remaining_alerts"], c.cleared ? 0 : 1);
    // The towns above were not retained, so they must not turn up as cleared either.
    EXPECT_EQ(block["cleared_indices"], c.cleared ? Json::array({last}) : Json::array());
  }
}

// The reading is a lone town that a completed block would have cleared, so the status alone is
// what stops it.
TEST(ClearTownNames, ABlockOfAnotherStatusIsLeftAsItIs) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  ResidualScanResult residual;
  residual.clean = false;
  residual.findings = {reading("Λάρισα")};
  Json block = fixtures::block_retaining_one_hit();
  block["status"] = "failed";
  // The whole block is compared, so a changed count or an added key fails the test as well.
  const Json before = block;
  clear_town_names(block, residual, {});
  EXPECT_EQ(block, before);
}

}  // namespace
}  // namespace quorvel
