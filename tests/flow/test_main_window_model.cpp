// The main window's vocabulary and the sizes it computes, without a window.
#include <gtest/gtest.h>

#include <set>

#include "flow/main_window_model.h"
#include "review/file_review.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;

TEST(MainWindowVocabulary, EverySwitchHasExactlyOneCategory) {
  std::set<std::string_view> switches;
  for (const auto& [name, member] : DETECTION_OPTION_FIELDS) switches.insert(name);
  std::multiset<std::string_view> fields;
  std::set<std::string_view> labels;
  for (const auto& [label, field] : DETECTION_OPTION_LABELS) {
    fields.insert(field);
    labels.insert(label);
    EXPECT_EQ(switches.count(field), 1u) << field << " is no switch of DetectionOptions";
  }
  for (std::string_view name : switches) EXPECT_EQ(fields.count(name), 1u) << name;
  EXPECT_EQ(labels.size(), DETECTION_OPTION_LABELS.size()) << "every label differs";
}

TEST(MainWindowVocabulary, StampHintBeginsWithTheLightBulb) {
  // U+1F4A1 in UTF-8, then a space; the rest as written.
  EXPECT_EQ(std::string(STAMP_HINT_TEXT),
            "\xF0\x9F\x92\xA1 Τα PII σφραγίδων (ΑΦΜ, τηλέφωνο, όνομα, ΑΜ) ανιχνεύονται αυτόματα "
            "με τα αντίστοιχα checkboxes");
}

TEST(MainWindowSize, ScreensAndScalings) {
  struct Case {
    int screen_w, screen_h;
    double scale;
    MainWindowSize want;
  };
  const Case cases[] = {
      {1920, 1080, 1.0, {1160, 900, 1040, 680}},
      {1366, 768, 1.0, {1160, 688, 1040, 680}},
      // 1080 / 1.25 = 864: the screen is divided before the margin comes off.
      {1920, 1080, 1.25, {1160, 784, 1040, 680}},
      // 1280 / 1.5 = 853.33, dropped to 853: a small screen's minimum is the size.
      {1280, 720, 1.5, {793, 400, 793, 400}},
      {1280, 800, 1.25, {964, 560, 964, 560}},
      // The offscreen platform's screen.
      {800, 600, 1.0, {740, 520, 740, 520}},
      // Exactly at the caps.
      {1220, 980, 1.0, {1160, 900, 1040, 680}},
      {1219, 979, 1.0, {1159, 899, 1040, 680}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(main_window_size(c.screen_w, c.screen_h, c.scale), c.want)
        << c.screen_w << "x" << c.screen_h << " at " << c.scale;
  }
}

TEST(MainWindowFileNames, NamesInOrderJoinedByAMiddleDot) {
  struct Case {
    std::vector<fs::path> paths;
    std::string want;
  };
  const Case cases[] = {
      {{}, "(δεν επιλέχθηκαν αρχεία)"},
      {{"/home/χρήστης/Έγγραφα/Μισθωτήριο 2024.pdf"}, "Μισθωτήριο 2024.pdf"},
      // The same name in two folders is shown twice.
      {{"/a/συμβόλαιο.pdf", "/b/συμβόλαιο.pdf"}, "συμβόλαιο.pdf · συμβόλαιο.pdf"},
      {{"c.PDF", "/x/b.pdf", "a"}, "c.PDF · b.pdf · a"},
      // A folder given with its separator is named by its last component.
      {{"/tmp/φάκελος/"}, "φάκελος"},
  };
  for (const Case& c : cases) EXPECT_EQ(file_names_text(c.paths), c.want) << c.want;
}

// Only a file that reads as a PDF is taken; any other path is refused with
// a sentence that names it as it was given.
TEST(MainWindowInputFiles, OnlyReadablePdfFilesAreTaken) {
  const fixtures::TempDir dir;
  const fs::path pdf = dir / "Μισθωτήριο 2024.pdf";
  fixtures::write_file(pdf, "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n");
  // Bytes before the header, as some writers leave them.
  const fs::path late_header = dir / "late.pdf";
  fixtures::write_file(late_header, std::string(600, ' ') + "%PDF-1.4\n");
  const fs::path text = dir / "σημειώσεις.pdf";
  fixtures::write_file(text, "Απλό κείμενο με κατάληξη pdf.\n");
  const fs::path empty = dir / "άδειο.pdf";
  fixtures::write_file(empty, "");
  const fs::path too_late = dir / "too_late.pdf";
  fixtures::write_file(too_late, std::string(1100, ' ') + "%PDF-1.4\n");
  const fs::path folder = dir / "φάκελος.pdf";
  fs::create_directories(folder);
  const fs::path missing = dir / "λείπει.pdf";

  struct Case {
    fs::path path;
    std::optional<std::string> want;
  };
  const auto refused = [](const fs::path& p, const char* why) {
    return std::optional<std::string>("Δεν προστέθηκε το «" + p.string() + "»: " + why);
  };
  const Case cases[] = {
      {pdf, std::nullopt},
      {late_header, std::nullopt},
      {missing, refused(missing, "το αρχείο δεν υπάρχει.")},
      {"", refused("", "το αρχείο δεν υπάρχει.")},
      {text, refused(text, "δεν είναι αρχείο PDF.")},
      {empty, refused(empty, "δεν είναι αρχείο PDF.")},
      {too_late, refused(too_late, "δεν είναι αρχείο PDF.")},
      {folder, refused(folder, "δεν είναι αρχείο PDF.")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(input_file_refusal(c.path), c.want) << c.path;
  }
}

TEST(MainWindowWrapLengths, FollowTheFrameWidthAboveAFloor) {
  struct Case {
    double width, scale, file_names, explanation;
  };
  const Case cases[] = {
      {1400, 2.0, 320, 684},
      // 550 - 380 = 170 stays at the floor of 240.
      {1100, 2.0, 240, 534},
      {250, 1.0, 240, 240},
      {1000, 1.0, 620, 984},
      {620, 1.0, 240, 604},
      {621, 1.0, 241, 605},
      // Exact division: the fraction stays.
      {1401, 2.0, 320.5, 684.5},
      {1000, 1.25, 420, 784},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(file_names_wrap_length(c.width, c.scale), c.file_names)
        << c.width << " at " << c.scale;
    EXPECT_DOUBLE_EQ(explanation_wrap_length(c.width, c.scale), c.explanation)
        << c.width << " at " << c.scale;
  }
}
