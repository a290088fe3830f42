/*
 * Turns review state into what a window can draw and what a text summary can report. The colour,
 * zoom, region, risk and label functions compute from their arguments alone, while page counting
 * opens the PDF through the engine under its lock. The summary writer first gathers its totals,
 * which reuses the page counter and the risk thresholds, then builds the lines and replaces the
 * file in one step. That order matters: a document that cannot be opened stops the summary before
 * an existing one is touched.
 */
#include "review/visual_review_records.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "base/palette.h"
#include "base/platform.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "review/file_review.h"

namespace quorvel::visual_review {

// Levels match by exact, case-sensitive text, so "low" throws just as an unknown word does.
std::string_view risk_label(std::string_view level) {
  if (level == RISK_LOW) return "Χαμηλό";
  if (level == RISK_MEDIUM) return "Μεσαίο";
  if (level == RISK_HIGH) return "Υψηλό";
  throw std::out_of_range("unknown risk level: " + std::string(level));
}

std::string_view risk_color(std::string_view level) {
  if (level == RISK_LOW) return palette::SUCCESS;
  if (level == RISK_MEDIUM) return palette::WARNING;
  if (level == RISK_HIGH) return palette::DANGER;
  throw std::out_of_range("unknown risk level: " + std::string(level));
}

BoxColors finding_colors(const Finding& finding, bool ticked) {
  // Confidence is tested before type, so a NAME finding of REVIEW confidence is drawn yellow, not
  // red. In both of these branches the tick changes only the fill's alpha (70 or 25); the outline
  // stays the same.
  if (finding.confidence() == Confidence::REVIEW) {
    return {ticked ? Rgba{255, 220, 0, 70} : Rgba{255, 220, 0, 25}, CHK_BORDER};
  }
  if (finding.type == FindingType::NAME) {
    return {ticked ? Rgba{255, 0, 0, 70} : Rgba{255, 0, 0, 25}, UNCHK_BORDER};
  }
  return ticked ? BoxColors{CHK_FILL, CHK_BORDER} : BoxColors{UNCHK_FILL, UNCHK_BORDER};
}

BoxColors manual_box_colors(bool active) {
  return active ? BoxColors{MAN_FILL, MAN_BORDER} : BoxColors{MAN_OFF_FILL, MAN_OFF_BDR};
}

double fit_page_zoom(double page_width, double page_height, double viewport_width,
                     double viewport_height) {
  // Rules out division by a zero page size, and covers a viewport that reports no size yet.
  if (std::min({page_width, page_height, viewport_width, viewport_height}) <= 0) return 1.0;
  // The smaller ratio wins so that both sides fit: a 1000 x 2000 page in an 816 x 616 viewport
  // gives 0.8 and 0.3, hence 0.3. The inner floor of 1.0 keeps the zoom above zero when the
  // viewport is 16 pixels or less.
  return std::min({std::max(1.0, viewport_width - 16) / page_width,
                   std::max(1.0, viewport_height - 16) / page_height, 1.0});
}

std::array<double, 4> centered_page_region(double width, double height, double viewport_width,
                                           double viewport_height) {
  // Half the spare room goes on each side: width 400 in a viewport of 1000 gives dx 300 and a
  // region from -300 to 700, exactly the viewport's width. A page larger than the viewport gets no
  // padding, so the region is the page itself.
  const double dx = std::max(0.0, (viewport_width - width) / 2);
  const double dy = std::max(0.0, (viewport_height - height) / 2);
  return {-dx, -dy, width + dx, height + dy};
}

std::string_view page_risk(int n_findings) {
  if (n_findings == 0) return RISK_LOW;
  if (n_findings <= 3) return RISK_MEDIUM;
  return RISK_HIGH;
}

std::string finding_display_label(const Finding& finding) {
  std::string suffix = finding.confidence() == Confidence::REVIEW ? " — REVIEW" : "";
  const auto status = finding.validation_status();
  // The two suffixes are independent and a finding can carry both, REVIEW first. An empty status
  // counts as none.
  if (status && !status->empty()) suffix += " — Χρειάζεται οπτική επιβεβαίωση";
  return std::string(finding_type_label(finding.type)) + ":  " + finding.text + suffix;
}

int pdf_page_count(const std::filesystem::path& path) {
  std::lock_guard lock(ENGINE_LOCK());
  // The document closes at the end of this block, before the lock is let go.
  const pdf::Document document = pdf::Document::open(path);
  return document.page_count();
}

// The screen size is divided by the scale and truncated before the margin comes off: 1920 x 1080
// at 1.5 gives 1220 x 640. `scale` must not be zero.
WindowSize review_window_size(int screen_width, int screen_height, double scale) {
  WindowSize size;
  size.width = std::min(1280, static_cast<int>(screen_width / scale) - 60);
  size.height = std::min(900, static_cast<int>(screen_height / scale) - 80);
  // Capped by the size just computed, so the minimum never exceeds the window on a small screen.
  size.min_width = std::min(1040, size.width);
  size.min_height = std::min(640, size.height);
  return size;
}

std::filesystem::path review_summary_path(const std::filesystem::path& output_path) {
  // stem() drops only the last extension: "a.b.pdf" becomes "a.b_review_summary.txt".
  return output_path.parent_path() /
         (output_path.stem().string() + "_review_summary.txt");
}

namespace {

std::string local_time_text(std::time_t t) {
  const std::tm tm = platform::local_time(t);
  char buffer[32];
  // The format yields 19 characters for a four-digit year, well within the buffer; the returned
  // length bounds the string.
  const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
  return std::string(buffer, n);
}

struct SummaryCounts {
  int total_pages = 0;
  std::size_t pages_with_findings = 0;
  std::size_t visited = 0;
  std::size_t visited_with_findings = 0;
  int high_risk_pages = 0;
  int manual_boxes = 0;
  int corrections = 0;
  std::size_t total_findings = 0;
  std::size_t vezizeed = 0;
};

SummaryCounts count_summary(const VisualReviewResult& result,
                            const std::vector<FileReview>& reviews) {
  SummaryCounts c;
  // Opens every document in turn, taking and releasing the engine lock for each; an engine error
  // leaves here before anything else is counted.
  for (const FileReview& review : reviews) c.total_pages += pdf_page_count(review.path);
  std::map<PageKey, int> per_page;
  for (std::size_t d = 0; d < reviews.size(); ++d) {
    for (const auto& finding : reviews[d].findings) {
      // Keyed by document as well as page, in the same form as visited_pages. Three findings on
      // page 0 of each of two documents make two Medium pages, not one High page.
      ++per_page[{static_cast<int>(d), finding->page_number}];
    }
    c.total_findings += reviews[d].findings.size();
    // Ticks are read from the reviews' own lists; result.updated_checked is not consulted.
    c.vezizeed += static_cast<std::size_t>(
        std::count(reviews[d].checked.begin(), reviews[d].checked.end(), true));
  }
  c.pages_with_findings = per_page.size();
  c.visited = result.visited_pages.size();
  // Holds only pages with at least one finding, so visited pages without findings count in
  // `visited` alone.
  for (const auto& [key, n] : per_page) {
    if (result.visited_pages.contains(key)) ++c.visited_with_findings;
    if (page_risk(n) == RISK_HIGH) ++c.high_risk_pages;
  }
  // Boxes switched off stay in the list but are left out of the count.
  c.manual_boxes = static_cast<int>(std::count_if(
      result.manual_additions.begin(), result.manual_additions.end(),
      [](const ManualBox& box) { return box.active; }));
  c.corrections = result.manual_corrections;
  return c;
}

}  // namespace

std::filesystem::path write_review_summary(const std::filesystem::path& output_path,
                                           const VisualReviewResult& result,
                                           const std::vector<FileReview>& reviews,
                                           const Clock& now) {
  const std::filesystem::path path = review_summary_path(output_path);
  const SummaryCounts c = count_summary(result, reviews);
  // An empty clock means the current time; passing one makes the date line predictable.
  const std::time_t t = now ? now() : std::time(nullptr);
  const auto n = [](auto value) { return std::to_string(value); };
  const std::vector<std::string> lines = {
      "Quorvel PDF — Review Summary",
      "============================================",
      "Ημερομηνία/Ώρα                    : " + local_time_text(t),
      "Αρχείο εξόδου                     : " + output_path.filename().string(),
      "",
      "Στατιστικά:",
      "  Συνολικές σελίδες               : " + n(c.total_pages),
      "  Σελίδες με ευρήματα             : " + n(c.pages_with_findings),
      "  Σελίδες επισκεφθείσες           : " + n(c.visited) + "  (με ευρήματα: " +
          n(c.visited_with_findings) + "/" + n(c.pages_with_findings) + ")",
      "  Σελίδες Υψηλού Ρίσκου           : " + n(c.high_risk_pages),
      "  Χειροκίνητα vezizeion boxes     : " + n(c.manual_boxes),
      "  Toggle διορθώσεις               : " + n(c.corrections),
      "  Ευρήματα που vezizeed            : " + n(c.vezizeed) + "/" + n(c.total_findings),
      "  Ευρήματα εξαιρεθέντα (FP)       : " + n(c.total_findings - c.vezizeed),
      "",
      "Δήλωση Χρήστη:",
      "  Ο χρήστης επιβεβαίωσε τον έλεγχο του εγγράφου στην επεξεργασία ευρημάτων",
      "  και αποδέχεται την ευθύνη για το τελικό αποτέλεσμα της απαλοιφής.",
  };
  std::string text;
  // Separators go between lines only, so the text ends without a line break.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += platform::kLineSeparator;
    text += lines[i];
  }
  platform::replace_file_contents(path, text);
  return path;
}

}  // namespace quorvel::visual_review
