// The main window's road over documents made outside the project: each PDF
// given is copied into a folder of its own, analysed as the window's workers
// analyse it (phase 1, then the phase-2 sweep folded into the record), every
// person awaiting review confirmed, and exported with the verification of
// the copy. Per document it prints the findings, the findings of each kind,
// the verdict and the residual alerts, and writes into OUT the copy and a
// list of the findings (kind, page, text, painted), so that an outside
// checker can judge the copy by its pixels.
//
//   outside_road_benchmark OUT FILE.pdf ...
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "flow/export_run.h"
#include "lexicons/lexicons.h"
#include "records/detector_keys.h"
#include "review/review_selection.h"
#include "support/office_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  namespace fs = std::filesystem;
  if (argc < 3) {
    std::fprintf(stderr, "usage: outside_road_benchmark OUT FILE.pdf ...\n");
    return 2;
  }
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  const fs::path out = argv[1];
  fs::create_directories(out);
  fixtures::TempDir work;
  fixtures::EnvGuard env;
  env.set("XDG_STATE_HOME", (work.path() / "state").string());
  env.set("XDG_CONFIG_HOME", (work.path() / "config").string());
  const DetectionOptions options = fixtures::main_window_options();
  for (int i = 2; i < argc; ++i) {
    const fs::path source = argv[i];
    const std::string stem = source.stem().string();
    const fs::path dir = work.path() / stem;
    fs::create_directories(dir);
    const fs::path pdf = dir / source.filename();
    fs::copy_file(source, pdf, fs::copy_options::overwrite_existing);
    const auto t0 = std::chrono::steady_clock::now();
    fixtures::MainWindowAnalysis analysed = fixtures::analysed_as_main_window(pdf, options);
    FileReview& review = *analysed.review;
    const std::vector<SharedFinding> listed(review.findings.begin(), review.findings.end());
    for (const SharedFinding& f : listed) {
      if (requires_person_review(*f))
        review.selection->resolve_person(review, *f, PersonState::CONFIRMED);
    }
    nlohmann::json rows = nlohmann::json::array();
    std::map<std::string, int> kinds;
    for (std::size_t k = 0; k < review.findings.size(); ++k) {
      const Finding& f = *review.findings[k];
      kinds[std::string(to_string(f.type))] += 1;
      rows.push_back({{"kind", to_string(f.type)},
                      {"page", f.page_number},
                      {"text", f.text},
                      {"painted", static_cast<bool>(review.checked[k])},
                      {"ocr_only", f.ocr_only}});
    }
    const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, true);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::string verdict = "no copy";
    std::string error;
    int alerts = 0;
    for (const FileVezizeionResult& r : run.results) {
      if (r.error) error = *r.error;
      if (!r.output_path) continue;
      fs::copy_file(*r.output_path, out / (stem + "_copy.pdf"), fs::copy_options::overwrite_existing);
      fs::path report = *r.output_path;
      report.replace_extension(".safety.json");
      fs::copy_file(report, out / (stem + ".safety.json"), fs::copy_options::overwrite_existing);
      std::ifstream in(report);
      if (in) {
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object()) verdict = j.value("preflight_status", std::string("?"));
      }
    }
    for (const auto& [path, outcome] : run.residual_results) {
      if (const auto* scan = std::get_if<ResidualScanResult>(&outcome))
        alerts += static_cast<int>(scan->findings.size());
    }
    std::ofstream(out / (stem + ".findings.json")) << rows.dump(1);
    std::string by_kind;
    for (const auto& [k, n] : kinds) by_kind += " " + k + "=" + std::to_string(n);
    std::printf("%-32s findings %3zu verdict %-8s alerts %3d %6.1fs%s%s\n", stem.c_str(),
                review.findings.size(), verdict.c_str(), alerts, seconds, by_kind.c_str(),
                error.empty() ? "" : ("  error: " + error).c_str());
    std::fflush(stdout);
  }
  return 0;
}
