// What the page reading makes of the corpus along the whole road: for each
// kind of the generated corpus, its scan at 300 and at 200 DPI through the
// analysis as the main window runs it (phase 1, then the OCR pass over its
// native pages) and the export of every HIGH and REVIEW finding as if the
// user confirmed them all. Per kind and resolution it prints the values
// found, the values whose ink stays readable in the copy (some ink pixel
// light), and the texts of both, so that two builds can be compared line by
// line.
//
//   corpus_reading_benchmark [kind]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "support/corpus_fixtures.h"
#include "support/road_fixtures.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  using fixtures::CorpusVariant;
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  const DetectionOptions options = fixtures::main_window_options();
  std::printf("%-22s %-16s %7s %9s %8s\n", "kind", "variant", "values", "found", "readable");
  for (const fixtures::CorpusKind kind : fixtures::kCorpusKinds) {
    if (argc > 1 && to_string(kind) != argv[1]) continue;
    for (const CorpusVariant variant : {CorpusVariant::scanned, CorpusVariant::scanned_200dpi}) {
      const auto t0 = std::chrono::steady_clock::now();
      const fixtures::CorpusFile file({kind, variant});
      const std::vector<Finding> findings = fixtures::road_findings(file.pdf, options);
      std::vector<Finding> confirmed;
      for (const Finding& f : findings) {
        if (f.confidence() == Confidence::HIGH || f.confidence() == Confidence::REVIEW)
          confirmed.push_back(f);
      }
      const VezizeionSummary summary =
          vezize_confirmed_findings(file.pdf, file.dir / "out.pdf", confirmed, options);
      const int count = static_cast<int>(file.document.values.size());
      const std::vector<std::size_t> light = fixtures::light_value_ink(
          file.document.pages, file.draw, file.pdf, summary.output_path, count, file.dir.path());
      std::string missed;
      std::string readable;
      int found = 0;
      int kept = 0;
      for (int v = 0; v < count; ++v) {
        const fixtures::CorpusValue& value = file.document.values[static_cast<std::size_t>(v)];
        if (fixtures::is_found(value, findings)) {
          ++found;
        } else {
          missed += " «" + value.text + "»";
        }
        if (light[static_cast<std::size_t>(v)] > 0) {
          ++kept;
          readable += " «" + value.text + "»";
        }
      }
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf("%-22s %-16s %7d %9d %8d   (%.1f s)\n", std::string(to_string(kind)).c_str(),
                  std::string(to_string(variant)).c_str(), count, found, kept, seconds);
      std::printf("    missed:%s\n    readable:%s\n", missed.c_str(), readable.c_str());
      std::fflush(stdout);
    }
  }
  return 0;
}
