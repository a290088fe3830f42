// Bad input on every road that reads or writes a document: pages too large to
// render, files the engine cannot open and output folders that cannot take a
// file end in an error a person can act on, with nothing written, no scratch
// file left and an earlier output unchanged to the byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "analysis/vezizeor_pdf.h"
#include "base/errors.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/vezize_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEarlierOutput = "%PDF-1.4 the earlier output";

// One square page of `side` points: with text enough for a text-layer page,
// or blank (a page without text is read as a scan).
fs::path square_pdf(const fs::path& path, double side, bool with_text) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {0, 0, side, side};
  if (with_text) page.content = doc.text(72, side - 100, 12, "Βεβαίωση αποδοχών του έτους 2024");
  doc.add_page(page);
  doc.save(path);
  return path;
}

std::string shown(const fs::path& path) { return FileError::display_path(path); }

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }

  // The message of the error that `road` raised.
  static std::string error_of(const std::function<void()>& road) {
    try {
      road();
    } catch (const std::exception& e) {
      return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
  }

  // Nothing but `kept` in the test folder, the earlier output as it was, and
  // nothing in the system's temporary folder.
  void expect_nothing_written(const std::vector<fs::path>& kept) const {
    EXPECT_TRUE(fixtures::entries_besides(dir_.path(), kept).empty());
    EXPECT_EQ(fixtures::read_file(output_), kEarlierOutput);
    EXPECT_TRUE(fs::is_empty(tmp_.path()));
  }

  fixtures::TempDir dir_;
  fs::path output_ = dir_ / "out.pdf";
  // Made last: the system's temporary folder, which must be left empty.
  fixtures::PrivateTempDir tmp_;
};

TEST_F(BadInput, PagesTooLargeToRenderStopEveryRoadWithThePageNamed) {
  const DetectionOptions options{};
  struct Road {
    const char* name;
    bool text_page;  // the page the road renders: a text-layer page or a scan
    std::function<void(const fs::path& input, const fs::path& output)> run;
  };
  const Road roads[] = {
      {"phase 1", false, [&](const fs::path& in, const fs::path&) { analyze_pdf(in, options); }},
      {"phase 2", true,
       [&](const fs::path& in, const fs::path&) {
         analyze_pdf_ocr_augment(in, options, std::nullopt, {}, DEFAULT_DPI, DEFAULT_OCR_LANG, {},
                                 PageScanServices{});
       }},
      {"confirmed export", true,
       [](const fs::path& in, const fs::path& out) { vezize_confirmed_findings(in, out); }},
      {"automatic road, text page", true,
       [&](const fs::path& in, const fs::path& out) { vezize_pdf(in, out, options); }},
      {"automatic road, scanned page", false,
       [&](const fs::path& in, const fs::path& out) { vezize_pdf(in, out, options); }},
  };
  // The largest page PDF allows, and one that still asks for 3.9 GB.
  for (const double side : {14400.0, 9000.0}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + " at " + std::to_string(side) + " pt");
      const fs::path input = square_pdf(dir_ / "large.pdf", side, road.text_page);
      fixtures::write_file(output_, kEarlierOutput);
      const std::string message = error_of([&] { road.run(input, output_); });
      EXPECT_EQ(message, "page 1 is too large to render at 200 DPI");
      expect_nothing_written({input, output_});
    }
  }
}

TEST_F(BadInput, AnA0PageIsStillRebuilt) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {0, 0, 2383.94, 3370.39};
  page.content = doc.text(72, 3200, 40, "Βεβαίωση αποδοχών του έτους 2024");
  doc.add_page(page);
  const fs::path input = dir_ / "a0.pdf";
  doc.save(input);
  const VezizeionSummary summary = vezize_confirmed_findings(input, output_);
  EXPECT_EQ(verify_sanitized(output_), 1);
  const pdf::Document written = pdf::Document::open(output_);
  EXPECT_NEAR(written.load_page(0).width(), 2383.94, 0.01);
  EXPECT_NEAR(written.load_page(0).height(), 3370.39, 0.01);
  EXPECT_TRUE(summary.outcomes.empty());
}

// ------------------------------------------------------------ the messages

// A page tree whose only kid is the tree node itself.
std::string page_tree_cycle() {
  fixtures::RawPdf raw;
  raw.add("<< /Type /Catalog /Pages 2 0 R >>");
  raw.add("<< /Type /Pages /Kids [2 0 R] /Count 1 >>");
  return raw.bytes();
}

TEST_F(BadInput, InputsTheEngineCannotOpenAreNamedWithTheReason) {
  const fs::path good = fixtures::identity_pdf(dir_ / "good.pdf");
  fixtures::write_file(dir_ / "empty.pdf", "");
  fixtures::write_file(dir_ / "truncated.pdf", fixtures::read_file(good).substr(0, 60));
  fixtures::write_file(dir_ / "cycle.pdf", page_tree_cycle());
  fs::create_directory(dir_ / "folder.pdf");
  struct Case {
    const char* file;
    std::string head;                   // what could not be done and where
    std::optional<std::string> reason;  // absent: any reason of the engine's
  };
  const Case cases[] = {
      {"empty.pdf", "cannot open " + shown(dir_ / "empty.pdf"), "the file is empty"},
      {"truncated.pdf", "cannot open " + shown(dir_ / "truncated.pdf"), std::nullopt},
      {"cycle.pdf", "cannot read page 1", "cycle in page tree"},
      {"folder.pdf", "cannot read " + shown(dir_ / "folder.pdf"), "it is a folder, not a file"},
  };
  const DetectionOptions options{};
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> roads = {
      {"phase 1", [&](const fs::path& in) { analyze_pdf(in, options); }},
      {"confirmed export", [&](const fs::path& in) { vezize_confirmed_findings(in, output_); }},
      {"automatic road", [&](const fs::path& in) { vezize_pdf(in, output_, options); }},
  };
  for (const Case& c : cases) {
    for (const auto& [road, run] : roads) {
      SCOPED_TRACE(std::string(c.file) + " through the " + road);
      const fs::path input = dir_ / c.file;
      fixtures::write_file(output_, kEarlierOutput);
      const std::string message = error_of([&] { run(input); });
      ASSERT_TRUE(message.starts_with(c.head + ": ")) << message;
      if (c.reason) {
        EXPECT_EQ(message.substr(c.head.size() + 2), *c.reason);
      } else {
        EXPECT_GT(message.size(), c.head.size() + 2) << "no reason given";
      }
      expect_nothing_written({good, dir_ / "empty.pdf", dir_ / "truncated.pdf",
                              dir_ / "cycle.pdf", dir_ / "folder.pdf", output_});
    }
  }
}

TEST_F(BadInput, OutputFoldersThatCannotTakeTheCopyAreNamedBeforeAnyWork) {
  // Reachable by an ordinary user, so that only the folders' own modes speak.
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  // The input is no PDF: an analysis or a render before the check would
  // fail with another message.
  const fs::path input = dir_ / "input.pdf";
  fixtures::write_file(input, "not a PDF");
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  fixtures::write_file(locked / "out.pdf", kEarlierOutput);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fixtures::write_file(dir_ / "plain", "a file");
  const std::string head = "cannot write to the folder ";
  struct Case {
    fs::path output;
    std::string message;
  };
  const Case cases[] = {
      {dir_ / "missing" / "out.pdf", head + shown(dir_ / "missing") + ": it does not exist"},
      {dir_ / "plain" / "out.pdf", head + shown(dir_ / "plain") + ": it is not a folder"},
      {locked / "out.pdf", head + shown(locked) + ": Permission denied"},
  };
  const DetectionOptions options{};
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> roads = {
      {"confirmed export", [&](const fs::path& out) { vezize_confirmed_findings(input, out); }},
      {"automatic road", [&](const fs::path& out) { vezize_pdf(input, out, options); }},
  };
  for (const Case& c : cases) {
    for (const auto& [road, run] : roads) {
      SCOPED_TRACE(c.output.string() + " through the " + road);
      EXPECT_EQ(fixtures::error_as_ordinary_user([&] { run(c.output); }), c.message);
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_EQ(fixtures::read_file(dir_ / "plain"), "a file");
  EXPECT_EQ(fixtures::read_file(locked / "out.pdf"), kEarlierOutput);
  EXPECT_TRUE(fixtures::entries_besides(locked, {locked / "out.pdf"}).empty());
  EXPECT_TRUE(fixtures::entries_besides(dir_.path(), {input, locked, dir_ / "plain"}).empty());
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

}  // namespace
}  // namespace quorvel
