// The pages of a pass on the run's workers, each with the document of its
// own thread.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analysis/page_work.h"
#include "base/text.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// `count` pages, each with one line naming its page.
fs::path numbered_pdf(const fs::path& path, int count) {
  fixtures::FixtureDoc doc;
  for (int i = 0; i < count; ++i) {
    fixtures::PageSpec page;
    page.content = doc.text(72, 700, 12, "Page " + std::to_string(i));
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

// Every page's text read on the workers, in page order, and the threads
// that read them.
struct Pass {
  std::vector<std::string> texts;
  std::set<std::thread::id> threads;
};

Pass read_pages(PageWork& work, int count) {
  std::vector<int> pages;
  for (int i = 0; i < count; ++i) pages.push_back(i);
  Pass pass;
  std::mutex mutex;
  work.run(
      pages,
      [&](PageWorker& worker, int p) {
        {
          std::lock_guard lock(mutex);
          pass.threads.insert(std::this_thread::get_id());
        }
        return text::to_utf8(worker.document().load_page(p).text_page().text());
      },
      [&](int, std::string text) { pass.texts.push_back(std::move(text)); });
  return pass;
}

TEST(PageWork, APassAfterTheDocumentsAreClosedOpensThemAgainOnTheSameThreads) {
  fixtures::TempDir dir;
  const fs::path pdf = numbered_pdf(dir / "pages.pdf", 12);
  PageWork work(pdf, 3);
  const Pass first = read_pages(work, 12);
  ASSERT_EQ(first.texts.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NE(first.texts[static_cast<std::size_t>(i)].find("Page " + std::to_string(i)),
              std::string::npos)
        << first.texts[static_cast<std::size_t>(i)];
  }
  work.close_documents();
  work.close_documents();  // while the first closing may still run: nothing more
  const Pass again = read_pages(work, 12);
  EXPECT_EQ(again.texts, first.texts);
  std::set<std::thread::id> threads = first.threads;
  threads.insert(again.threads.begin(), again.threads.end());
  EXPECT_LE(threads.size(), 3u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
  work.close_documents();  // and the PageWork ends while they close
}

// What opening the file by path throws, or "" when it opens.
std::string open_error(const std::function<pdf::Document()>& open) {
  try {
    open();
  } catch (const pdf::LoadError& e) {
    return e.what();
  }
  return "";
}

TEST(PageSource, OpensWhatTheFileHoldsAndFailsAsOpeningByPathWould) {
  fixtures::TempDir dir;
  const fs::path pdf = numbered_pdf(dir / "pages.pdf", 2);
  PageSource source(pdf);
  EXPECT_EQ(text::to_utf8(source.open().load_page(1).text_page().text()),
            text::to_utf8(pdf::Document::open(pdf).load_page(1).text_page().text()));
  fixtures::write_file(dir / "empty.pdf", "");
  fixtures::write_file(dir / "broken.pdf", "not a PDF");
  for (const fs::path& bad : {dir / "empty.pdf", dir / "broken.pdf", dir / "missing.pdf"}) {
    SCOPED_TRACE(bad.string());
    PageSource bad_source(bad);
    const std::string expected = open_error([&] { return pdf::Document::open(bad); });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(open_error([&] { return bad_source.open(); }), expected);
  }
}

TEST(PageWork, ThreadsStartedAheadAreThoseOfThePasses) {
  fixtures::TempDir dir;
  const fs::path pdf = numbered_pdf(dir / "pages.pdf", 6);
  {
    PageWork work(pdf, 4);
    work.start_threads(6);
    work.start_threads(6);  // once is enough
    EXPECT_EQ(work.crew().size(), 4);
    const Pass pass = read_pages(work, 6);
    EXPECT_EQ(pass.texts.size(), 6u);
    EXPECT_LE(pass.threads.size(), 4u);
    EXPECT_EQ(work.crew().size(), 4);
  }
  {
    PageWork few(pdf, 4);
    few.start_threads(2);  // two pages use two threads
    EXPECT_EQ(few.crew().size(), 2);
  }
  PageWork unused(pdf, 4);
  unused.start_threads(6);  // and a run that ends before its first pass
}

}  // namespace
}  // namespace quorvel
