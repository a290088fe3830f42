// The form-field pass over a generated form document: time per page of the
// whole pass, and of its label stages with the page's text read once and
// searched from memory against a search that reads the text layer afresh
// for every search, with the number of page-wide searches per page.
//
//   form_fields_benchmark [pages]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fields/find_native_structured_fields.h"
#include "lexicons/lexicons.h"
#include "location/occurrences.h"
#include "support/road_fixtures.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A page of colon labels: values inline, to the right, below and wrapped.
fixtures::RoadPage form_page() {
  fixtures::RoadPage page;
  // Each entry gives x, y, font size and text, and y falls down the page. A value at the same y as
  // its label sits to its right (x 72 and 200 at y 740), while one 14 units lower sits below it
  // (700, then 686). The IBAN begun at y 620 ends at 606. The account number at 566 repeats its
  // digits except the last, 696 for 695, so at most one of the two can pass the mod-97 check.
  page.lines = {
      {72, 790, 14, {{"ΑΙΤΗΣΗ ΕΓΓΡΑΦΗΣ ΜΕΛΟΥΣ"}}},
      {72, 760, 11, {{"Ονοματεπώνυμο: Ελένη Καραγιάννη"}}},
      {72, 740, 11, {{"Πατρώνυμο:"}}},
      {200, 740, 11, {{"Δημήτριος"}}},
      {72, 720, 11, {{"ΑΦΜ:"}}},
      {200, 720, 11, {{"094014201"}}},
      {72, 700, 11, {{"ΑΜΚΑ:"}}},
      {72, 686, 11, {{"15058212349"}}},
      {72, 660, 11, {{"Διεύθυνση: Λεωφόρος Κηφισίας 112"}}},
      {72, 620, 11, {{"IBAN: GR16 0110 1250 0000"}}},
      {72, 606, 11, {{"0001 2300 695"}}},
      {72, 580, 11, {{"Αριθμός Λογαριασμού:"}}},
      {72, 566, 11, {{"GR16 0110 1250 0000 0001 2300 696"}}},
      {72, 540, 11, {{"Τηλέφωνο: 210 6123456"}}},
      {72, 500, 11, {{"Δηλώνω ότι τα παραπάνω στοιχεία είναι αληθή και ακριβή."}}},
  };
  return page;
}

struct StageRun {
  // Totals over the whole document; main divides them by the page count when printing.
  double seconds = 0;
  int searches = 0;
  std::size_t findings = 0;
};

// The label stages of every page with `search_of(page)` as their search.
template <typename MakeSearch>
StageRun label_stages(const pdf::Document& doc, const DetectionOptions& options,
                      MakeSearch search_of) {
  StageRun run;
  const auto t0 = Clock::now();
  for (int p = 0; p < doc.page_count(); ++p) {
    const pdf::Page page = doc.load_page(p);
    const VisualRows rows = visual_rows(page.text_page());
    // Built once per page inside the timed span, so whatever search_of reads up front counts
    // towards its own variant's time.
    const native_structured_fields::TextSearch inner = search_of(page);
    // Counts each call before forwarding it, so the stages below share one tally and both variants
    // carry the same extra cost.
    const native_structured_fields::TextSearch search = [&](std::string_view t) {
      ++run.searches;
      return inner(t);
    };
    // Proposals come from the rows first and are then placed on the page; the two later stages
    // receive the same vector, so its size is taken only after all three.
    std::vector<Finding> located = native_structured_fields::locate_proposals(
        native_structured_fields::label_proposals(rows, options, p, search), rows, search);
    native_structured_fields::add_multiline_cells(rows, options, p, search, located);
    native_structured_fields::add_failed_ibans(rows, options, p, search, located);
    run.findings += located.size();
  }
  run.seconds = seconds_since(t0);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi yields 0 for text that is no number, and max lifts that or a negative count to 1, so the
  // per-page divisions never divide by zero.
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  fixtures::TempDir dir;
  const std::filesystem::path pdf = dir / "forms.pdf";
  fixtures::write_file(pdf, fixtures::road_pdf(std::vector<fixtures::RoadPage>(
                                static_cast<std::size_t>(pages), form_page())));
  const pdf::Document doc = pdf::Document::open(pdf);
  DetectionOptions options;
  // Each table entry holds a pointer to a member, through which its switch is turned on.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) options.*field = true;

  // Warm the lexicons and the engine.
  (void)native_structured_fields::find_native_structured_fields(doc.load_page(0), options, 0);

  // Page loading falls inside this span, as it does in label_stages.
  auto t0 = Clock::now();
  std::size_t found = 0;
  for (int p = 0; p < pages; ++p) {
    found += native_structured_fields::find_native_structured_fields(doc.load_page(p), options, p)
                 .size();
  }
  const double whole = seconds_since(t0);

  const StageRun cached = label_stages(doc, options, [](const pdf::Page& page) {
    // The closure shares ownership of the text because it outlives this call; capturing the local
    // by reference would leave it dangling.
    auto text = std::make_shared<const pdf::TextPage>(page.text_page());
    return [text](std::string_view t) { return native_boxes(*text, t); };
  });
  const StageRun fresh = label_stages(doc, options, [](const pdf::Page& page) {
    return [page](std::string_view t) { return native_boxes(page, t); };
  });

  std::printf("pages                         %d\n", pages);
  std::printf("whole pass                    %.2f ms per page, %.1f findings per page\n",
              1000 * whole / pages, static_cast<double>(found) / pages);
  std::printf("label stages, text read once  %.2f ms per page, %.1f searches per page\n",
              1000 * cached.seconds / pages, static_cast<double>(cached.searches) / pages);
  std::printf("label stages, text per search %.2f ms per page, %.1f searches per page\n",
              1000 * fresh.seconds / pages, static_cast<double>(fresh.searches) / pages);
  // Above 1 means that reading the text once was faster: 0.6 s against 0.2 s prints 3.00.
  std::printf("per-search reading / once     %.2f\n", fresh.seconds / cached.seconds);
  // The exit status is 0 only when both variants end with the same total number of findings;
  // timings don't affect it.
  return cached.findings == fresh.findings ? 0 : 1;
}
