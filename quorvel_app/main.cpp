// Entry point of QuorvelApp: takes the PDF paths from the command line.
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsageTitle = "Quorvel PDF";
constexpr const char* kUsageText =
    "Χρήση: επιλέξτε ένα ή περισσότερα αρχεία PDF και ξανατρέξτε.";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths(argv + 1, argv + argc);
  if (paths.empty()) {
    std::printf("%s\n%s\n", kUsageTitle, kUsageText);
    return 0;
  }
  for (const std::string& p : paths) {
    std::printf("%s\n", p.c_str());
  }
  return 0;
}
