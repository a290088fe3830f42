#include "ocr/ocr_runtime.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/platform.h"
#include "base/regex.h"
#include "base/text.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(TesseractTsv, ParsesEngineRowsWithoutHeader) {
  // As GetTSVText writes it: structural rows carry an empty text after the
  // last tab, words carry a fractional confidence.
  const std::string tsv =
      "1\t1\t0\t0\t0\t0\t0\t0\t1700\t800\t-1\t\n"
      "4\t1\t1\t1\t1\t0\t101\t102\t713\t36\t-1\t\n"
      "5\t1\t1\t1\t1\t1\t101\t103\t86\t27\t93.281837\tΑΦΜ:\n"
      "5\t1\t1\t1\t1\t2\t204\t103\t184\t27\t0.000000\t 12 \n"
      "5\t1\t1\t1\t2\t1\t103\t154\t76\t27\t91.9\tΙΒΑΝ\n";
  const auto rows = parse_tesseract_tsv(tsv, false);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (TsvRow{1, 1, 0, 0, 0, 0, 0, 0, 1700, 800, -1, ""}));
  EXPECT_EQ(rows[2], (TsvRow{5, 1, 1, 1, 1, 1, 101, 103, 86, 27, 93, "ΑΦΜ:"}));
  // The text cell is kept as written; trimming is the word builder's job.
  EXPECT_EQ(rows[3].text, " 12 ");
  EXPECT_EQ(rows[3].conf, 0);
  EXPECT_EQ(rows[4].line_num, 2);
  EXPECT_EQ(rows[4].conf, 91);
}

TEST(TesseractTsv, HeaderAndTruncatedLastRow) {
  // The program's file: a header, and (after stripping the output) a last
  // row that lost its empty text cell.
  const std::string tsv =
      "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\t"
      "text\n"
      "5\t1\t2\t1\t3\t1\t10\t20\t30\t40\t55.5\tword\n"
      "4\t1\t2\t1\t4\t0\t10\t60\t30\t40\t-1\t\n";
  const auto rows = parse_tesseract_tsv(tsv, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (TsvRow{5, 1, 2, 1, 3, 1, 10, 20, 30, 40, 55, "word"}));
  EXPECT_EQ(rows[1].text, "");
  EXPECT_EQ(rows[1].line_num, 4);
}

TEST(TesseractTsv, EmptyAndMalformedInput) {
  EXPECT_TRUE(parse_tesseract_tsv("", false).empty());
  EXPECT_TRUE(parse_tesseract_tsv("  \n", false).empty());
  // Only a header: no rows.
  EXPECT_TRUE(parse_tesseract_tsv("level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\t"
                                  "left\ttop\twidth\theight\tconf\ttext\n",
                                  true)
                  .empty());
  EXPECT_THROW(parse_tesseract_tsv("5\t1\t1\t1\t1\t1\tx\t1\t1\t1\t1\tw\n", false), OcrEngineError);
  EXPECT_THROW(parse_tesseract_tsv("5\t1\t1\n", false), OcrEngineError);
  EXPECT_THROW(parse_tesseract_tsv("5\t1\t1\t1\t1\t1\t1\t1\t1\t1\t93,5\tw\n", false),
               OcrEngineError);
  EXPECT_THROW(parse_tesseract_tsv("5\t1\t1\t1\t1\t1\t1e12\t1\t1\t1\t1\tw\n", false),
               OcrEngineError);
  EXPECT_THROW(parse_tesseract_tsv("lvl\tpage\n5\t1\n", true), OcrEngineError);
}

TEST(BundledTesseract, DataFolderBesideTheExecutable) {
  reset_tesseract_config_for_tests();
  fixtures::EnvGuard prefix("TESSDATA_PREFIX", std::string("/inherited/tessdata"));
  fixtures::TempDir exe_dir;

  // No "tesseract" folder: nothing changes.
  configure_bundled_tesseract(exe_dir.path());
  EXPECT_FALSE(bundled_tessdata_dir().has_value());
  EXPECT_STREQ(std::getenv("TESSDATA_PREFIX"), "/inherited/tessdata");

  // A "tesseract" folder without language data: still nothing.
  fs::create_directories(exe_dir.path() / "tesseract");
  configure_bundled_tesseract(exe_dir.path());
  EXPECT_FALSE(bundled_tessdata_dir().has_value());
  EXPECT_STREQ(std::getenv("TESSDATA_PREFIX"), "/inherited/tessdata");

  // With "tesseract/tessdata" the engine reads it, and the variable names it.
  const fs::path tessdata = exe_dir.path() / "tesseract" / "tessdata";
  fs::create_directories(tessdata);
  configure_bundled_tesseract(exe_dir.path());
  ASSERT_TRUE(bundled_tessdata_dir().has_value());
  EXPECT_EQ(*bundled_tessdata_dir(), tessdata);
  EXPECT_EQ(std::string(std::getenv("TESSDATA_PREFIX")), tessdata.string());
  reset_tesseract_config_for_tests();
}

TEST(TesseractConfigLog, PathUnderThePerUserLogFolder) {
  fixtures::EnvGuard local("LOCALAPPDATA", std::string("/some/local"));
  EXPECT_EQ(get_tesseract_config_log_path(),
            fs::path("/some/local") / "QuorvelApp" / "tesseract_config.log");
}

TEST(TesseractConfigLog, LineFormat) {
  reset_tesseract_config_for_tests();
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 31;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  const Regex shape(
      "^\\[2026-01-31 09:05:07\\] tesseract_cmd=libtesseract [0-9][^ ]* tessdata=[^ ]+ "
      "exists=(True|False) TESSDATA_PREFIX=(.*)$");
  {
    fixtures::EnvGuard prefix("TESSDATA_PREFIX", std::nullopt);
    const auto line = text::u32(tesseract_config_line(when));
    const auto m = shape.search(line);
    ASSERT_TRUE(m) << text::to_utf8(line);
    // The system's data loads in this environment.
    EXPECT_EQ(m->group_utf8(1), "True");
    EXPECT_EQ(m->group_utf8(2), "<unset>");
  }
  {
    // A language-data folder that holds nothing: the engine cannot load it.
    fixtures::TempDir empty;
    fixtures::EnvGuard prefix("TESSDATA_PREFIX", empty.path().string());
    const auto line = text::u32(tesseract_config_line(when));
    const auto m = shape.search(line);
    ASSERT_TRUE(m) << text::to_utf8(line);
    EXPECT_EQ(m->group_utf8(1), "False");
    EXPECT_EQ(m->group_utf8(2), empty.path().string());
  }
}

TEST(TesseractConfigLog, AppendsOneLinePerCall) {
  fixtures::TempDir base;
  fixtures::EnvGuard local("LOCALAPPDATA", base.path().string());
  const fs::path path = log_tesseract_config();
  EXPECT_EQ(path, base.path() / "QuorvelApp" / "tesseract_config.log");
  log_tesseract_config();
  std::ifstream in(path);
  std::string first, second, third;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  EXPECT_FALSE(std::getline(in, third));
  EXPECT_TRUE(first.starts_with("["));
  EXPECT_NE(first.find("] tesseract_cmd=libtesseract "), std::string::npos);
  EXPECT_NE(second.find(" exists="), std::string::npos);
}

TEST(TesseractEngine, EmptyImageGivesNoRowsAndBadViewIsRejected) {
  const PixelView empty{nullptr, 0, 0, 3, 0};
  EXPECT_TRUE(tesseract_rows(empty, "eng", PageSegMode::SingleBlock).empty());
  std::uint8_t px[12] = {};
  const PixelView bad_channels{px, 2, 2, 4, 8};
  EXPECT_THROW(tesseract_tsv(bad_channels, "eng", PageSegMode::SingleBlock), OcrEngineError);
  const PixelView short_stride{px, 2, 2, 3, 5};
  EXPECT_THROW(tesseract_tsv(short_stride, "eng", PageSegMode::SingleBlock), OcrEngineError);
}

TEST(TesseractEngine, ImagesTheEngineCannotTakeAreRefusedBeforeItSeesThem) {
  // A line of pixels longer than the engine thresholds, and a square whose
  // 32-bit copy would pass the 2 GiB its image library allocates at most (the
  // view's pixels are never read then: the copy is refused first). Handed on,
  // the engine would write through a null image.
  std::vector<std::uint8_t> line(3 * 40000, 255);
  struct Case {
    PixelView view;
    const char* message;
  };
  const Case cases[] = {
      {{line.data(), 40000, 1, 3, line.size()},
       "The OCR engine cannot read an image of 40000 x 1 pixels"},
      {{line.data(), 1, 40000, 1, 1}, "The OCR engine cannot read an image of 1 x 40000 pixels"},
      {{line.data(), 32000, 32000, 3, 3 * 32000},
       "The OCR engine cannot read an image of 32000 x 32000 pixels"},
  };
  const EngineRuns before = thread_engine_runs();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      tesseract_tsv(c.view, "eng", PageSegMode::SingleBlock);
      ADD_FAILURE() << "read";
    } catch (const OcrEngineError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_THROW(tesseract_orientation(c.view), OcrEngineError);
  }
  EXPECT_EQ(thread_engine_runs(), before);  // no engine run was started
}

}  // namespace
}  // namespace quorvel
