#include "pdf/pdf_text_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "base/analysis_control.h"
#include "base/errors.h"
#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;

constexpr double kScale = 200.0 / 72.0;

int count_of(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}

// Share of pixels darker than grey 64 inside a box (inclusive corners).
double dark_share(const Image& img, const Box& b) {
  int dark = 0, all = 0;
  // The boxes here are whole pixels.
  for (int y = static_cast<int>(std::max(0.0, b.y0)); y <= std::min<double>(b.y1, img.height() - 1);
       ++y)
    for (int x = static_cast<int>(std::max(0.0, b.x0));
         x <= std::min<double>(b.x1, img.width() - 1); ++x) {
      ++all;
      dark += luma(img.rgb(x, y)) < 64;
    }
  return all == 0 ? 0 : static_cast<double>(dark) / all;
}

Box shrink(Box b, int by) { return {b.x0 + by, b.y0 + by, b.x1 - by, b.y1 - by}; }

TEST(PdfToImageBox, TruncatesAndClampsOnlyTheOrigin) {
  struct Case {
    PdfBox in;
    double page_height;
    Box expected;
  };
  const Case cases[] = {
      {{100.0, 700.0, 150.0, 712.0}, 792, {275, 220, 418, 257}},
      {{0.5, 780.0, 10.0, 791.9}, 792, {0, 0, 29, 35}},
      {{0.36, 100, 0.36, 100}, 792, {0, 1920, 2, 1924}},   // 0.36 x scale truncates to 0
      {{600, 0, 612, 10}, 792, {1664, 2170, 1702, 2202}},  // may pass the image's right edge
      {{-10.0, 100.0, -5.0, 110.0}, 792, {0, 1892, -11, 1924}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_pdf_to_image_box(c.in, c.page_height, kScale), c.expected);
  }
  EXPECT_EQ(_pdf_to_image_box({100, 700, 150, 712}, 792, kScale, 0), (Box{277, 222, 416, 255}));
}

TEST(TextBoxes, SearchGivesOneBoxPerMatch) {
  TempDir dir;
  const pdf::Page page =
      pdf::Document::open(fixtures::greek_native_pdf(dir / "g.pdf")).load_page(0);
  const auto boxes = _search_text_boxes(page, "ΑΦΜ 123456789");
  ASSERT_EQ(boxes.size(), 1u);
  // The line's baseline is at y 720 in PDF space; the box holds the glyphs.
  EXPECT_NEAR(boxes[0].left, 72, 1.5);
  EXPECT_LT(boxes[0].bottom, 720.5);
  EXPECT_GT(boxes[0].top, 728);
  EXPECT_LT(boxes[0].top, 732);
  EXPECT_TRUE(_search_text_boxes(page, "123").empty());
  EXPECT_EQ(_search_text_boxes(page, "οδός").size(), 1u);
  try {
    _search_text_boxes(page, "");
    ADD_FAILURE() << "accepted";
  } catch (const ValueError& e) {
    EXPECT_STREQ(e.what(), "Text length must be greater than 0.");
  }
}

TEST(TextBoxes, TolerantSearchRetriesLineBreaksThenWords) {
  TempDir dir;
  const pdf::Page greek =
      pdf::Document::open(fixtures::greek_native_pdf(dir / "g.pdf")).load_page(0);
  // Found unchanged, spaces and all.
  EXPECT_EQ(_find_text_boxes(greek, "Οδός Πανεπιστημίου 42").size(), 1u);
  // Wrapped onto the next line: the CR LF variant gives one box over both lines.
  const auto wrapped = _find_text_boxes(greek, "Αθήνα Ο");
  ASSERT_EQ(wrapped.size(), 1u);
  EXPECT_LT(wrapped[0].bottom, 680.5);
  EXPECT_GT(wrapped[0].top, 708);
  // Without a U+0020 nothing is retried.
  EXPECT_TRUE(_find_text_boxes(greek, "Αθήνα\u00a0Ο").empty());
  EXPECT_TRUE(_find_text_boxes(greek, "Αθήνα\nΟ").empty());

  fixtures::FixtureDoc fx;
  fixtures::PageSpec layout;
  layout.content = fx.latin(72, 700, 12, "abc abcd abc xabc") + fx.latin(72, 650, 12, "qq rr");
  fx.add_page(layout);
  fx.save(dir / "words.pdf");
  const pdf::Page words = pdf::Document::open(dir / "words.pdf").load_page(0);
  // Two short words not found together: no word is searched on its own.
  EXPECT_TRUE(_find_text_boxes(words, "qq zz").empty());
  // 2, 3 and 4 letters: the short word is skipped, then every whole-word
  // "abc" and every "abcd", in that order.
  const auto parts = _find_text_boxes(words, "zz abc abcd");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_LT(parts[0].left, parts[1].left);
  EXPECT_GT(parts[1].left, parts[2].left);  // the second "abc" stands after "abcd"
  EXPECT_GT(parts[2].right - parts[2].left, parts[0].right - parts[0].left);
}

using StringSink = MemorySink;  // the writer's file in memory

TEST(PagePaint, FractionalBoxesPaintEveryPixelTheyTouch) {
  // A box between pixels paints as its whole-pixel cover: the low corner
  // down, the high corner up, both corners included and clipped to the page.
  const std::vector<Box> fractional = {
      {10.2, 10.2, 20.7, 20.7}, {30.5, 5.25, 31.0, 40.9}, {45.5, -3.2, 60.1, 2.5}};
  const std::vector<Box> whole = {{10, 10, 21, 21}, {30, 5, 31, 41}, {45, 0, 49, 3}};
  Image expected(50, 50, Image::Format::Grey, 255);
  for (const Box& b : whole) {
    for (int y = static_cast<int>(b.y0); y <= b.y1; ++y) {
      for (int x = static_cast<int>(b.x0); x <= b.x1; ++x) expected.at(x, y) = 0;
    }
  }
  for (const Image::Format format : {Image::Format::Rgb, Image::Format::Grey}) {
    Image painted(50, 50, format, 255);
    paint_boxes(painted, fractional, Rgb{0, 0, 0});
    EXPECT_EQ(painted.to_grey(), expected);
  }
}

TEST(RasterPdfWriter, WritesTheRasterStructure) {
  StringSink sink;
  RasterPdfWriter writer(sink);
  EXPECT_EQ(sink.bytes.rfind("%PDF-1.4\n", 0), 0u);
  const std::string blank = encode_page_image(Image(1700, 2200, Image::Format::Rgb, 255));
  Image marked(1700, 2200, Image::Format::Rgb, 255);
  paint_boxes(marked, {{100, 100, 300, 300}}, Rgb{0, 0, 0});
  writer.add_page(blank, 1700, 2200, 200, 612, 792);
  const std::size_t after_first = sink.bytes.size();
  EXPECT_NE(sink.bytes.find("/Subtype /Image"), std::string::npos);  // written at once
  writer.add_page(encode_page_image(marked), 1700, 2200, 200, 612, 792);
  writer.add_page(blank, 1700, 2200, 200, 612, 792);
  EXPECT_EQ(writer.page_count(), 3);
  writer.finish();
  const std::string& bytes = sink.bytes;
  EXPECT_NE(bytes.find("q\n1 0 0 1 0 0 cm\nq\n612 0 0 792 0 0 cm\n/image Do\nQ\nQ\n"),
            std::string::npos);
  EXPECT_EQ(count_of(bytes, "/Type /Page "), 3);
  EXPECT_EQ(count_of(bytes, "/Subtype /Image"), 2);  // the two blank pages share one image
  EXPECT_EQ(count_of(bytes, "/image Do"), 1);        // one content stream
  // Catalog and page tree follow the last page; the pages keep their order.
  EXPECT_GT(bytes.find("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>"), after_first);
  EXPECT_NE(bytes.find("2 0 obj\n<< /Type /Pages /Kids [5 0 R 7 0 R 8 0 R] /Count 3 >>"),
            std::string::npos);
  EXPECT_NE(bytes.find("trailer\n<< /Size 9 /Root 1 0 R >>"), std::string::npos);
  EXPECT_EQ(bytes.find("/ID"), std::string::npos);
  EXPECT_EQ(bytes.find("/Info"), std::string::npos);
  EXPECT_THROW(writer.add_page(blank, 1700, 2200, 200, 612, 792), std::logic_error);
  TempDir dir;
  fixtures::write_file(dir / "w.pdf", bytes);
  EXPECT_EQ(verify_sanitized(dir / "w.pdf"), 3);
}

TEST(VezizeNativePdf, RebuildsImageOnlyPagesWithBlackBoxes) {
  TempDir dir;
  const auto source = fixtures::greek_native_pdf(dir / "source.pdf");
  const std::string source_bytes = fixtures::read_file(source);
  const auto output = dir / "out.pdf";
  const int count = vezize_native_pdf(source, output, {{"123456789", std::nullopt}});
  EXPECT_EQ(count, 1);
  EXPECT_EQ(fixtures::read_file(source), source_bytes);
  EXPECT_EQ(verify_sanitized(output), 1);

  const std::string out = fixtures::read_file(output);
  EXPECT_EQ(count_of(out, "/Subtype /Image"), 1);
  EXPECT_NE(out.find("/Width 1654 /Height 2339"), std::string::npos);
  EXPECT_EQ(out.find("/Font"), std::string::npos);

  const pdf::Document rebuilt = pdf::Document::open(output);
  const pdf::Page page = rebuilt.load_page(0);
  EXPECT_NEAR(page.width(), 595.276, 1e-3);
  EXPECT_NEAR(page.height(), 841.89, 1e-3);
  EXPECT_TRUE(page.text_page().chars().empty());
  EXPECT_EQ(rebuilt.form_type(), pdf::FormType::None);

  // The painted box is black; the rest of the line still shows its text.
  const pdf::Page src = pdf::Document::open(source).load_page(0);
  const auto number = _find_text_boxes(src, "123456789");
  ASSERT_EQ(number.size(), 1u);
  const Box painted = _pdf_to_image_box(number[0], src.height(), kScale);
  const Image raster = page.render(200);
  EXPECT_GT(dark_share(raster, shrink(painted, 3)), 0.99);
  const auto label = _find_text_boxes(src, "ΑΦΜ");
  const Box label_box = _pdf_to_image_box(label[0], src.height(), kScale, 0);
  const double label_dark = dark_share(raster, label_box);
  EXPECT_GT(label_dark, 0.05);
  EXPECT_LT(label_dark, 0.8);
}

TEST(VezizeNativePdf, CountsBoxesAsSubmitted) {
  TempDir dir;
  const auto source = fixtures::two_page_pdf(dir / "two.pdf");
  struct Case {
    std::vector<VezizeionTarget> targets;
    std::map<int, std::vector<Box>> extra;
    int expected;
  };
  const Case cases[] = {
      {{}, {}, 0},
      {{{"page", std::nullopt}}, {}, 2},    // every page
      {{{"page", 1}}, {}, 1},               // the second page only
      {{{"page", 1}, {"page", 1}}, {}, 2},  // listed twice, counted twice
      {{{"", std::nullopt}}, {}, 0},        // empty text is skipped
      {{},
       {{0, {{10, 20, 10, 20}, {5000, 5000, 6000, 6000}}},
        {2, {{1, 1, 2, 2}}},
        {-1, {{1, 1, 2, 2}}}},
       2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vezize_native_pdf(source, dir / "out.pdf", c.targets, {}, 200, c.extra), c.expected);
  }
  const std::string out = fixtures::read_file(dir / "out.pdf");
  EXPECT_EQ(count_of(out, "/Type /Page "), 2);
  EXPECT_EQ(count_of(out, "/image Do"), 1);  // both pages share one content stream
  EXPECT_EQ(verify_sanitized(dir / "out.pdf"), 2);
}

TEST(VezizeNativePdf, FillComponentsAreTruncatedTo255ths) {
  TempDir dir;
  const auto source = fixtures::scanned_pdf(dir / "scan.pdf");
  struct Case {
    PaintColour fill;
    std::uint8_t expected;
  };
  const Case cases[] = {{{0, 0, 0}, 0}, {{0.5, 0.5, 0.5}, 127}, {{1, 1, 1}, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    const auto output = dir / "out.pdf";
    EXPECT_EQ(vezize_native_pdf(source, output, {}, c.fill, 200, {{0, {{200, 200, 600, 600}}}}), 1);
    const Image raster = pdf::Document::open(output).load_page(0).render(200);
    const Rgb centre = raster.rgb(400, 400);
    EXPECT_EQ(centre, (Rgb{c.expected, c.expected, c.expected}));
  }
}

TEST(VezizeNativePdf, TextBoxesLandOnRotatedAndOffsetPages) {
  TempDir dir;
  struct Case {
    std::filesystem::path source;
    std::string text;
  };
  const Case cases[] = {
      {fixtures::rotated_pdf(dir / "r90.pdf", 90), "ROTATED"},
      {fixtures::rotated_pdf(dir / "r270.pdf", 270), "SAMPLE"},
      {fixtures::offset_box_pdf(dir / "offset.pdf"), "OFFSET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.filename().string());
    const pdf::Page src = pdf::Document::open(c.source).load_page(0);
    const auto boxes = _find_text_boxes(src, c.text);
    ASSERT_EQ(boxes.size(), 1u);
    const Box box = _pdf_to_image_box(boxes[0], src.height(), kScale);
    // Before painting the box holds text on white; afterwards it is black.
    const double before = dark_share(src.render(200), box);
    EXPECT_GT(before, 0.05);
    EXPECT_LT(before, 0.7);
    const auto output = dir / ("out-" + c.source.filename().string());
    EXPECT_EQ(vezize_native_pdf(c.source, output, {{c.text, 0}}), 1);
    const pdf::Page out = pdf::Document::open(output).load_page(0);
    EXPECT_NEAR(out.width(), src.width(), 1e-3);
    EXPECT_NEAR(out.height(), src.height(), 1e-3);
    EXPECT_EQ(out.rotation(), 0);
    EXPECT_GT(dark_share(out.render(200), shrink(box, 3)), 0.99);
  }
}

TEST(VezizeNativePdf, FormsAreFlattenedAndXfaRefused) {
  TempDir dir;
  const auto acro = fixtures::acroform_pdf(dir / "acro.pdf");
  EXPECT_EQ(vezize_native_pdf(acro, dir / "acro-out.pdf", {}), 0);
  EXPECT_EQ(verify_sanitized(dir / "acro-out.pdf"), 1);
  const Image raster = pdf::Document::open(dir / "acro-out.pdf").load_page(0).render(72);
  EXPECT_GT(dark_share(raster, {72, 122, 400, 152}), 0.01);  // the field's value shows

  for (bool full : {true, false}) {
    TempDir out_dir;
    const auto xfa = fixtures::xfa_pdf(dir / "xfa.pdf", full);
    try {
      vezize_native_pdf(xfa, out_dir / "out.pdf", {});
      ADD_FAILURE() << "accepted";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), "Unsupported XFA form appearance requires manual review");
    }
    EXPECT_TRUE(std::filesystem::is_empty(out_dir.path()));
  }
}

TEST(VezizeNativePdf, FailuresLeaveTheOutputAlone) {
  TempDir dir;
  const auto source = fixtures::greek_native_pdf(dir / "source.pdf");
  // The source itself, under another spelling.
  EXPECT_THROW(vezize_native_pdf(source, dir / "." / "source.pdf", {}), ValueError);
  EXPECT_TRUE(pdf::Document::open(source).load_page(0).text_page().count() > 20);

  // An existing output survives a failed rebuild and is replaced by a good one.
  const auto output = dir / "out.pdf";
  fixtures::write_file(output, "previous output");
  fixtures::write_file(dir / "broken.pdf", "%PDF-1.4 nothing else");
  EXPECT_THROW(vezize_native_pdf(dir / "broken.pdf", output, {}), pdf::LoadError);
  EXPECT_EQ(fixtures::read_file(output), "previous output");
  EXPECT_EQ(vezize_native_pdf(source, output, {}), 0);
  EXPECT_EQ(verify_sanitized(output), 1);
  // No temporary file remains beside the output.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    files += e.is_regular_file();
  EXPECT_EQ(files, 3);  // source, broken, out

  // A folder that does not exist.
  EXPECT_THROW(vezize_native_pdf(source, dir / "no" / "out.pdf", {}),
               std::filesystem::filesystem_error);
}

TEST(VezizeNativePdf, ParallelRebuildsMatchSerialOnes) {
  TempDir dir;
  const auto a = fixtures::greek_native_pdf(dir / "a.pdf");
  const auto b = fixtures::two_page_pdf(dir / "b.pdf");
  vezize_native_pdf(a, dir / "a1.pdf", {{"Αθήνα", std::nullopt}});
  vezize_native_pdf(b, dir / "b1.pdf", {{"page", std::nullopt}});
  std::thread ta([&] { vezize_native_pdf(a, dir / "a2.pdf", {{"Αθήνα", std::nullopt}}); });
  std::thread tb([&] { vezize_native_pdf(b, dir / "b2.pdf", {{"page", std::nullopt}}); });
  ta.join();
  tb.join();
  EXPECT_EQ(fixtures::read_file(dir / "a1.pdf"), fixtures::read_file(dir / "a2.pdf"));
  EXPECT_EQ(fixtures::read_file(dir / "b1.pdf"), fixtures::read_file(dir / "b2.pdf"));
}

// ---------------------------------------------------------------- page workers

constexpr int kForty = 40;
constexpr int kBrokenPage = 16;  // the 17th page
constexpr int kLines = 12;       // each with one tax number

bool blank_page(int i) { return i % 12 == 9; }  // pages 9, 21 and 33

// Forty A4 pages of Greek text, each page its own except three blank ones,
// which rebuild into one shared image. With `broken`, the content stream of
// page 17 holds an inline image that the engine refuses.
std::filesystem::path forty_pages(const std::filesystem::path& path, bool broken = false) {
  fixtures::FixtureDoc fx;
  for (int i = 0; i < kForty; ++i) {
    fixtures::PageSpec page;
    page.media_box = {0, 0, 595.276, 841.89};
    if (!blank_page(i)) {
      for (int line = 0; line < kLines; ++line) {
        page.content += fx.text(60, 780 - 24 * line, 11,
                                "ΑΦΜ 123456789 Γεώργιος Παπαδόπουλος σελίδα " +
                                    std::to_string(i + 1) + " γραμμή " + std::to_string(line));
      }
    }
    if (broken && i == kBrokenPage) page.content += "BI /W 100000 /H 1 /BPC 8 /CS /G ID x EI";
    fx.add_page(page);
  }
  fx.save(path);
  return path;
}

// Boxes on every page; the blank pages get the same ones.
std::map<int, std::vector<Box>> boxes_on_every_page() {
  std::map<int, std::vector<Box>> boxes;
  for (int i = 0; i < kForty; ++i) {
    const double shift = blank_page(i) ? 0 : 7 * i;
    boxes[i] = {{100 + shift, 400, 700 + shift, 460}, {1200, 2000 - shift, 1500, 2100}};
  }
  return boxes;
}

const std::vector<VezizeionTarget> kTaxNumber = {{"123456789", std::nullopt}};

// The rebuild's scratch files left in a folder.
std::vector<std::string> temporaries_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("vezize-", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(PageWorkers, AsManyAsTheCoresAtMostThePageCountAndTheLimit) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(rebuild_worker_count(1), 1);
  EXPECT_EQ(rebuild_worker_count(1000), cores);
  {
    const RebuildWorkerLimit two(2);
    EXPECT_EQ(rebuild_worker_count(1000), std::min(2, cores));
    {
      const RebuildWorkerLimit one(0);  // at least one
      EXPECT_EQ(rebuild_worker_count(1000), 1);
    }
    EXPECT_EQ(rebuild_worker_count(1000), std::min(2, cores));
    int elsewhere = 0;  // the limit belongs to the thread that set it
    std::thread([&] { elsewhere = rebuild_worker_count(1000); }).join();
    EXPECT_EQ(elsewhere, cores);
  }
  EXPECT_EQ(rebuild_worker_count(1000), cores);
}

TEST(PageWorkers, TheSameBytesWithOneTwoAndAllWorkers) {
  TempDir dir;
  const auto source = forty_pages(dir / "forty.pdf");
  const auto boxes = boxes_on_every_page();

  // What one page after another through the writer gives.
  StringSink serial;
  {
    RasterPdfWriter writer(serial);
    const pdf::Document doc = pdf::Document::open(source);
    for (int i = 0; i < kForty; ++i) {
      const pdf::Page page = doc.load_page(i);
      std::vector<Box> page_boxes;
      for (const PdfBox& b : _find_text_boxes(page, kTaxNumber[0].text)) {
        page_boxes.push_back(_pdf_to_image_box(b, page.height(), kScale));
      }
      page_boxes.insert(page_boxes.end(), boxes.at(i).begin(), boxes.at(i).end());
      Image image = page.render(200);
      paint_boxes(image, page_boxes, Rgb{0, 0, 0});
      writer.add_page(encode_page_image(image), image.width(), image.height(), 200, page.width(),
                      page.height());
    }
    writer.finish();
  }

  for (const int workers : {1, 2, rebuild_worker_count(kForty)}) {
    SCOPED_TRACE(workers);
    const RebuildWorkerLimit limit(workers);
    const auto output = dir / ("out-" + std::to_string(workers) + ".pdf");
    // A tax number on each line of the 37 pages of text, two boxes on each page.
    EXPECT_EQ(vezize_native_pdf(source, output, kTaxNumber, {}, 200, boxes),
              37 * kLines + 2 * kForty);
    const std::string bytes = fixtures::read_file(output);
    EXPECT_TRUE(bytes == serial.bytes);
    EXPECT_EQ(count_of(bytes, "/Subtype /Image"), kForty - 2);  // the blank pages share one
    EXPECT_EQ(verify_sanitized(output), kForty);
  }
  EXPECT_TRUE(temporaries_in(dir.path()).empty());
}

TEST(PageWorkers, AFailingPageFailsTheRebuildAsOneWorkerWould) {
  TempDir dir;
  const auto source = forty_pages(dir / "broken.pdf", /*broken=*/true);
  std::string engine_message;
  try {
    pdf::Document::open(source).load_page(kBrokenPage).render(200);
    ADD_FAILURE() << "the broken page rendered";
  } catch (const pdf::EngineError& e) {
    engine_message = e.what();
  }
  const auto output = dir / "out.pdf";
  fixtures::write_file(output, "earlier output");
  for (const int workers : {1, 2, rebuild_worker_count(kForty)}) {
    SCOPED_TRACE(workers);
    const RebuildWorkerLimit limit(workers);
    try {
      vezize_native_pdf(source, output, kTaxNumber, {}, 200, boxes_on_every_page());
      ADD_FAILURE() << "accepted";
    } catch (const pdf::EngineError& e) {
      // The rebuild meets the page's damage in its text layer before its
      // render: the same page and the same reason.
      const std::string where_and_why = engine_message.substr(engine_message.find("page "));
      EXPECT_TRUE(std::string(e.what()).ends_with(where_and_why)) << e.what();
    }
    EXPECT_EQ(fixtures::read_file(output), "earlier output");
    EXPECT_TRUE(temporaries_in(dir.path()).empty());
  }
}

// A token that reads as set from its `after`-th question on, and counts the
// questions, and per thread the ones it answered as set. Each worker asks
// before each page and each engine run asks as it starts; while a run goes
// on, the engine's cancel watcher (a thread of its own) asks again every few
// milliseconds, as often as the machine's load makes the run last.
class SetAfter final : public CancelToken {
 public:
  explicit SetAfter(int after) : after_(after) {}
  bool is_set() const override {
    if (++asked_ <= after_) return false;
    const std::lock_guard lock(mutex_);
    ++set_answers_[std::this_thread::get_id()];
    return true;
  }
  int asked() const { return asked_; }
  // How many threads were answered "set" more than once, and how many at all.
  std::pair<int, int> threads_told_set() const {
    const std::lock_guard lock(mutex_);
    int repeated = 0;
    for (const auto& [thread, answers] : set_answers_) repeated += answers > 1 ? 1 : 0;
    return {repeated, static_cast<int>(set_answers_.size())};
  }

 private:
  const int after_;
  mutable std::atomic<int> asked_{0};
  mutable std::mutex mutex_;
  mutable std::map<std::thread::id, int> set_answers_;
};

TEST(PageWorkers, ACancelStopsEveryWorkerBeforeItsNextPage) {
  TempDir dir;
  const auto source = forty_pages(dir / "forty.pdf");
  const auto output = dir / "out.pdf";
  fixtures::write_file(output, "earlier output");
  constexpr int kQuestionsBefore = 5;  // answered "not set"
  for (const int workers : {1, 2, rebuild_worker_count(kForty)}) {
    SCOPED_TRACE(workers);
    const RebuildWorkerLimit limit(workers);
    SetAfter token(1 + kQuestionsBefore);  // the scope asks once on entry
    EXPECT_THROW(
        analysis_scope(
            &token,
            [&] { vezize_native_pdf(source, output, kTaxNumber, {}, 200, boxes_on_every_page()); }),
        AnalysisCancelled);
    // Pages were started before the stop; after it, each worker was told
    // once at most and started nothing more (a worker that asked again would
    // have started another page). Only the cancel watcher asks again and again.
    EXPECT_GT(token.asked(), 1 + kQuestionsBefore);
    const auto [repeated, told] = token.threads_told_set();
    EXPECT_LE(repeated, 1);
    EXPECT_LE(told, workers + 1);
    EXPECT_EQ(fixtures::read_file(output), "earlier output");
    EXPECT_TRUE(temporaries_in(dir.path()).empty());
  }
  // A thread without a token is never stopped.
  EXPECT_EQ(vezize_native_pdf(source, output, {}), 0);
}

}  // namespace
}  // namespace quorvel
