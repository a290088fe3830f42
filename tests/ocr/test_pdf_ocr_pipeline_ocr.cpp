// Real OCR of rendered Greek pages: the in-process engine against the
// tesseract program, engine reuse, one OpenMP thread per engine, and
// page-parallel reading.
#include <dirent.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;
using fixtures::thread_count;

// An A4 page of Greek form text in DejaVu Sans.
fs::path greek_form_pdf(const fs::path& path, int variant = 0) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595, 842};
  const std::string n = std::to_string(variant);
  page.content = doc.text(72, 770, 16, "ΥΠΕΥΘΥΝΗ ΔΗΛΩΣΗ " + n) +
                 doc.text(72, 730, 12, "Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος") +
                 doc.text(72, 710, 12, "ΑΦΜ: 12345678" + n + " ΔΟΥ: Αθηνών") +
                 doc.text(72, 690, 12, "IBAN: GR16 0110 1250 0000 0001 2300 695") +
                 doc.text(72, 670, 12, "Διεύθυνση: Οδός Ερμού 25, 10563 Αθήνα") +
                 doc.text(72, 650, 12, "Τηλέφωνο: 210 1234567, Ημερομηνία 12/03/2024");
  doc.add_page(page);
  doc.save(path);
  return path;
}

Image render_first_page(const fs::path& pdf_path) {
  const auto doc = pdf::Document::open(pdf_path);
  return render_page_to_image(doc.load_page(0));
}

// The program's table for a PNG, as `tesseract IMAGE - -l LANG --psm N tsv`.
std::vector<TsvRow> program_rows(const fs::path& png, const std::string& lang, int psm) {
  const std::string command = "tesseract '" + png.string() + "' - -l " + lang + " --psm " +
                              std::to_string(psm) + " tsv 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  ::pclose(pipe);
  return parse_tesseract_tsv(out, true);
}

TEST(RealOcr, InProcessWordsEqualTheProgram) {
  TempDir dir;
  const Image page = render_first_page(greek_form_pdf(dir / "form.pdf"));
  ASSERT_EQ(page.width(), 1653);  // ceil(595 x 200 / 72)
  const fs::path png = dir / "page.png";
  fixtures::write_file(png, encode_png(page));

  // Warm the engine on another image first: reuse must not change results.
  const Image blank(200, 100, Image::Format::Rgb, 255);
  EXPECT_TRUE(
      words_from_table(ocr_table(blank, DEFAULT_OCR_LANG, PageSegMode::SingleBlock)).empty());

  const auto in_process =
      words_from_table(ocr_table(page, DEFAULT_OCR_LANG, PageSegMode::SingleBlock));
  const auto program = words_from_table(program_rows(png, "ell+eng", 6));
  ASSERT_FALSE(program.empty());
  ASSERT_EQ(in_process.size(), program.size());
  for (std::size_t i = 0; i < program.size(); ++i) {
    EXPECT_EQ(in_process[i], program[i]) << "word " << i;
  }
  EXPECT_EQ(thread_engine_count(), 1u);

  // The words are the page's: Greek and Latin, numbers, one key per line.
  std::vector<std::string> texts;
  for (const auto& w : in_process) texts.push_back(w.text);
  for (const char* expected :
       {"ΥΠΕΥΘΥΝΗ", "Παπαδόπουλος", "ΑΦΜ:", "123456780", "GR16", "Ερμού", "10563"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
  const auto lines = group_words_by_line(in_process);
  EXPECT_EQ(lines.size(), 6u);
  for (const auto& line : lines) {
    for (const auto& w : line) {
      EXPECT_EQ(std::floor(w.top / 10), std::floor(line.front().top / 10)) << w.text;
    }
  }
}

TEST(RealOcr, SingleLineCropEqualsTheProgram) {
  TempDir dir;
  const Image page = render_first_page(greek_form_pdf(dir / "form.pdf"));
  const auto words = words_from_table(ocr_table(page, DEFAULT_OCR_LANG, PageSegMode::SingleBlock));
  const auto lines = group_words_by_line(words);
  ASSERT_GE(lines.size(), 4u);
  const Box b = union_box(lines[3], 4);  // the IBAN line
  // The engine's words are whole pixels, and so is their union.
  const Image crop = page.crop(static_cast<int>(b.x0), static_cast<int>(b.y0),
                               static_cast<int>(b.x1), static_cast<int>(b.y1));
  const fs::path png = dir / "crop.png";
  fixtures::write_file(png, encode_png(crop));
  const auto in_process = words_from_table(read_line_crop(crop));
  const auto program = words_from_table(program_rows(png, "eng", 7));
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(in_process, program);
}

TEST(RealOcr, EnginesUseOneOpenMpThread) {
  TempDir dir;
  const Image page = render_first_page(greek_form_pdf(dir / "form.pdf"));
  // A fresh thread: OpenMP keeps the worker threads of a parallel region
  // alive while their master thread lives, so a region that ran in parallel
  // would leave extra threads behind.
  int before = 0;
  int after = 0;
  int levels = -2;
  std::size_t words = 0;
  std::thread worker([&] {
    before = thread_count();
    words = ocr_table(page, DEFAULT_OCR_LANG, PageSegMode::SingleBlock).size();
    after = thread_count();
    levels = openmp_max_active_levels();
  });
  worker.join();
  EXPECT_GT(words, 0u);
  EXPECT_EQ(after, before);
  // -1 only when the library was built without OpenMP.
  EXPECT_TRUE(levels == 0 || levels == -1) << levels;
}

TEST(RealOcr, PageParallelReadingEqualsSerial) {
  TempDir dir;
  std::vector<Image> pages;
  for (int i = 0; i < 4; ++i) {
    pages.push_back(render_first_page(greek_form_pdf(dir / ("p" + std::to_string(i) + ".pdf"), i)));
  }
  std::vector<std::vector<OcrWord>> serial;
  for (const auto& p : pages) {
    serial.push_back(words_from_table(ocr_table(p, DEFAULT_OCR_LANG, PageSegMode::SingleBlock)));
  }
  std::vector<std::vector<OcrWord>> parallel(pages.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    threads.emplace_back([&, i] {
      parallel[i] =
          words_from_table(ocr_table(pages[i], DEFAULT_OCR_LANG, PageSegMode::SingleBlock));
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(parallel, serial);
  // Each page says its own number.
  EXPECT_NE(serial[0], serial[1]);
}

}  // namespace
}  // namespace quorvel
