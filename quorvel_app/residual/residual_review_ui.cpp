/*
 * Turns a residual review into what its window displays: a picture of an alert with its boxes
 * outlined, the row, headline and detail texts, the state of each button and the closing message.
 * render_alert opens the output file and checks its version on both sides of the work, while the
 * text and control functions build their results from values handed in. For the buttons,
 * review_view copies the session's ids, visits and replayed dispositions into a ReviewView, and
 * control_states derives the controls from that copy, asking its callback whether a correction can
 * start. Movement between alerts works on list positions and wraps at both ends.
 */
#include "residual/residual_review_ui.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "base/count_words.h"
#include "base/errors.h"
#include "base/json_text.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"

namespace quorvel {

namespace fs = std::filesystem;
using json_text::find_member;
using json_text::member;

namespace {

// A function-local static, built on first use and empty until a hook is set; render_alert skips an
// empty one.
std::function<void()>& alert_render_hook() {
  static std::function<void()> hook;
  return hook;
}

// T(v): the fractional part dropped toward zero.
int truncated(double v) { return static_cast<int>(std::trunc(v)); }

std::string decimal(long long n) { return std::to_string(n); }

}  // namespace

// Replaces the earlier hook; passing an empty function removes it.
void set_alert_render_hook_for_testing(std::function<void()> hook) {
  alert_render_hook() = std::move(hook);
}

// Draws one alert of `output`, either as the full page (`context`) or cropped around the union of
// its boxes. The version is asserted before the document is opened and again after it is closed,
// so a file replaced during rendering does not pass as the expected one.
Image render_alert(const fs::path& output, const ReportJson& alert,
                   const std::string& expected_version, double scale, bool context) {
  assert_version(output, expected_version);
  double s = 0;
  Image image;
  // Points into `alert`, not into the document, so it stays valid after the block below has closed
  // the file; the outline loop relies on that.
  const ReportJson* parts = nullptr;
  {
    // The document and its page close at the end of this block, on success
    // and on every error.
    const pdf::Document document = pdf::Document::open(output);
    // The page is checked against this document's page count before loading, and the stored number
    // counts from 1 while load_page takes a 0-based index: page 3 is loaded as 2.
    const int page_number = checked_alert_page(alert, document.page_count());
    const pdf::Page page = document.load_page(page_number - 1);
    const double width = page.width();
    const double height = page.height();
    parts = &review_boxes(alert, width, height);  // before any pixel
    // The requested scale is an upper bound. On a page of 600 by 800 points the cap is
    // ALERT_LARGEST_SIDE / 800, which keeps the longer side within ALERT_LARGEST_SIDE pixels
    // however large `scale` is.
    s = std::min(scale, ALERT_LARGEST_SIDE / std::max(width, height));
    image = page.render_at_scale(s);  // RGB, white first
  }
  // Runs with the document closed and the second version check still to come, so a test can change
  // the file at exactly this point.
  if (auto& hook = alert_render_hook()) hook();
  assert_version(output, expected_version);

  double left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  for (const ReportJson& box : *parts) {
    const double x0 = box[0].get<double>(), y0 = box[1].get<double>();
    const double x1 = box[2].get<double>(), y1 = box[3].get<double>();
    // Corners passed with their fractions; the primitive truncates them and
    // lays the band inside, so the region's own pixels stay untouched.
    image.outline_rect(x0 * s - ALERT_OUTLINE_OFFSET, y0 * s - ALERT_OUTLINE_OFFSET,
                       x1 * s + ALERT_OUTLINE_OFFSET, y1 * s + ALERT_OUTLINE_OFFSET,
                       ALERT_OUTLINE_COLOUR, ALERT_OUTLINE_WIDTH);
    // The first box seeds the union; starting from the zeros would pull left and top to the page
    // corner. Boxes (100, 200, 150, 220) and (90, 230, 160, 250) give (90, 200, 160, 250), in
    // points.
    left = first ? x0 : std::min(left, x0);
    top = first ? y0 : std::min(top, y0);
    right = first ? x1 : std::max(right, x1);
    bottom = first ? y1 : std::max(bottom, y1);
    first = false;
  }
  // The full page needs no union. The crop below clamps to the image, so an alert near a page edge
  // gets a narrower margin on that side instead of coordinates outside the picture.
  if (context) return image;
  // The margin is added in points, before scaling; the + 1 keeps the pixel
  // that holds the far edge.
  return image.crop(std::max(0, truncated((left - ALERT_CROP_MARGIN) * s)),
                    std::max(0, truncated((top - ALERT_CROP_MARGIN) * s)),
                    std::min(image.width(), truncated((right + ALERT_CROP_MARGIN) * s) + 1),
                    std::min(image.height(), truncated((bottom + ALERT_CROP_MARGIN) * s) + 1));
}

// ---------------------------------------------------------------- list rows

std::string state_label(const std::string& alert_id, const std::map<std::string, std::string>& states,
                        const std::set<std::string>& inspected) {
  // An id without a disposition is an error here, not an uninspected alert: the caller has to pass
  // states replayed from the block that holds the alert.
  const auto found = states.find(alert_id);
  if (found == states.end()) throw KeyError("alert " + alert_id + " has no disposition");
  const std::string& state = found->second;
  if (state == CONFIRMED_RESIDUAL) return "Απαιτείται διόρθωση";
  if (state == CORRECTED) return "Διορθώθηκε";
  if (state == ACKNOWLEDGED_FALSE_ALARM) return "Μη υπολειπόμενο";
  // Reached by "unresolved" and by any text not matched above. Only here does the visit matter; a
  // decided alert displays its decision whether or not it was opened in this session.
  return inspected.contains(alert_id) ? "Επιθεωρήθηκε" : "Δεν επιθεωρήθηκε";
}

std::string page_text(const ReportJson& alert) {
  const ReportJson& page = member(alert, "page");
  if (page.is_number_integer()) return page.dump();
  return json_text::canonical_text(page);
}

std::string row_text(const ReportJson& alert, std::string_view label) {
  return "Σελίδα " + page_text(alert) + " · " + std::string(label);
}

namespace {

// The top left corner of an alert's regions; none without a usable region.
std::optional<std::pair<double, double>> top_left(const ReportJson& alert) {
  const ReportJson* parts = find_member(alert, "bbox_parts");
  if (parts == nullptr || !parts->is_array() || parts->empty()) return std::nullopt;
  std::optional<std::pair<double, double>> corner;
  for (const ReportJson& part : *parts) {
    // One malformed part discards the corner of the whole alert, even when other parts are usable.
    if (!part.is_array() || part.size() != 4 || !part[0].is_number() || !part[1].is_number())
      return std::nullopt;
    // Stored as (y, x) although a box lists x first, so that pair comparison orders by height on
    // the page and then from the left. Parts starting at x 50, y 200 and x 300, y 100 yield (100,
    // 300).
    const std::pair<double, double> at{part[1].get<double>(), part[0].get<double>()};
    if (!corner || at < *corner) corner = at;
  }
  return corner;
}

}  // namespace

// Gives the category, then the alert's rank from the top among the listed alerts of its page. The
// rank is one more than the number of corners that sort strictly before its own: with corners
// (100, 50), (100, 300) and (400, 20) the second alert is number 2. Equal corners share a rank.
std::string row_hint(const ReportJson& alert, const std::vector<ReportJson>& listed) {
  const ReportJson* category = find_member(alert, "category");
  std::string hint = category != nullptr && category->is_string() ? category->get<std::string>()
                                                                  : std::string("—");
  const std::optional<std::pair<double, double>> mine = top_left(alert);
  // Without a usable corner there is nothing to rank, so the hint is the category alone.
  if (!mine) return hint;
  const ReportJson* page = find_member(alert, "page");
  std::size_t above = 0;
  for (const ReportJson& other : listed) {
    const ReportJson* other_page = find_member(other, "page");
    // The address test merely saves work, since a corner never sorts before itself. Alerts on
    // other pages, or without a page, do not affect the rank.
    if (&other == &alert || other_page == nullptr || page == nullptr || *other_page != *page)
      continue;
    const std::optional<std::pair<double, double>> theirs = top_left(other);
    if (theirs && *theirs < *mine) ++above;
  }
  return hint + " · " + std::to_string(above + 1) + "ο από πάνω στη σελίδα " + page_text(alert);
}

// ---------------------------------------------------------------- headline

Headline headline(const ReportJson& report, bool finalized, const std::string& file_name) {
  // The counts of the block itself, as the result card reads them; the
  // stored summary stands in only for a report without a block.
  const ReportJson* block = find_member(report, "residual_review");
  const ReportJson summary =
      block != nullptr ? review_summary(*block) : member(report, "residual_review_summary");
  const long long pending = member(summary, "confirmed_residuals").get<long long>();
  const ReportJson* corrected = find_member(summary, "corrected");
  const ReportJson* unresolved = find_member(summary, "unresolved");
  // The copy's own scan has run to its end (as the result card tells it).
  const ReportJson* scan = find_member(report, "residual_scan_status");
  // An absent status, or any text but these two, counts as a scan that has not finished.
  const bool scanned = scan != nullptr && scan->is_string() &&
                       (scan->get<std::string>() == "clean" || scan->get<std::string>() == "detected");
  std::string status;
  // The order of the branches is the priority. Two confirmed residuals are reported even in a
  // finalized review, and a finalized review without any displays its completion whatever the
  // corrected count is.
  if (pending != 0) {
    status = counted(pending, count_words::MARKED_TO_CORRECT);
  } else if (finalized) {
    status = "Η οπτική επιβεβαίωση ολοκληρώθηκε.";
  } else if (corrected != nullptr && corrected->get<long long>() != 0 && !scanned) {
    status = "Η διόρθωση εφαρμόστηκε. Η επαλήθευση του αρχείου δεν έχει ολοκληρωθεί.";
  } else if (corrected != nullptr && corrected->get<long long>() != 0 && unresolved != nullptr &&
             unresolved->get<long long>() != 0) {
    // A corrected copy verified again: what its verification found.
    status = counted(unresolved->get<long long>(), count_words::POSSIBLE_RESIDUALS);
  } else {
    // Also the text for a corrected copy whose scan has finished with nothing unresolved, as long
    // as the review is not finalized.
    status = "Δείτε όλα τα ευρήματα και σημειώστε μόνο όσα παρέμειναν ορατά.";
  }
  return {"Οπτική επιβεβαίωση\n" + status + "\nΑρχείο: " + file_name, pending != 0};
}

// ---------------------------------------------------------------- detail line

std::string detail_status(std::string_view disposition) {
  if (disposition == CONFIRMED_RESIDUAL) return "Επισημάνθηκε — απαιτείται διόρθωση";
  if (disposition == CORRECTED) return "Διορθώθηκε στο προστατευμένο αρχείο";
  if (disposition == ACKNOWLEDGED_FALSE_ALARM) return "Καταγράφηκε ως μη υπολειπόμενο";
  // Covers "unresolved" and any other text. Unlike state_label, this does not depend on whether
  // the alert was visited.
  return "Χρειάζεται οπτική επιβεβαίωση";
}

std::string detail_text(const ReportJson& alert, std::string_view disposition) {
  return "Σελίδα " + page_text(alert) + " · " + detail_status(disposition) +
         "\nΤο κόκκινο περίγραμμα εντοπίζει το εύρημα. Ελέγξτε την περιοχή και τα γύρω στοιχεία.";
}

// ---------------------------------------------------------------- controls

ReviewView review_view(const ReviewSession& session, const ReportJson& report) {
  // The ids, visits and flags come from the session, the states from `report`; they describe the
  // same alerts only if `report` holds the session's current block.
  ReviewView view;
  for (const ReportJson* alert : session.alerts()) {
    view.alert_ids.push_back(member(*alert, "id").get<std::string>());
  }
  view.inspected = session.inspected;
  view.complete = session.complete();
  view.finalized = session.finalized();
  // Covers the whole block, so it can hold ids that alert_ids lacks, such as alerts at
  // "auto_cleared".
  view.states = dispositions(member(report, "residual_review"));
  return view;
}

int count_disposition(const std::map<std::string, std::string>& states,
                      std::string_view disposition) {
  return static_cast<int>(std::count_if(states.begin(), states.end(), [&](const auto& entry) {
    return entry.second == disposition;
  }));
}

namespace {

// Picks the first text that applies, from the most to the least pressing: correction possible, a
// problem named by the caller, an empty list, visits outstanding, decisions not yet finalized.
std::string reason_line(const ReviewView& view, const Availability& availability, int visited,
                        int count) {
  if (availability.ready) {
    return "Μπορείτε να διορθώσετε τώρα τα επισημασμένα ευρήματα ή να συνεχίσετε την οπτική "
           "επιβεβαίωση.";
  }
  if (!availability.problem.empty()) return availability.problem;
  if (count == 0) return "Δεν υπάρχει εύρημα που απαιτεί διόρθωση.";
  if (!view.complete) return "Για διόρθωση, σημειώστε πρώτα το εύρημα που παρέμεινε ορατό.";
  if (!view.finalized) {
    return "Έχουν επιθεωρηθεί " + decimal(visited) + " από " + decimal(count) +
           ".\nΠατήστε «Ολοκλήρωση επιβεβαίωσης» για να αποθηκευτούν οι αποφάσεις.";
  }
  // Left for a finished review with its alerts inspected, no problem reported and correction still
  // not ready.
  return "Δεν σημειώθηκε εύρημα που απαιτεί διόρθωση.";
}

}  // namespace

// Computes the complete button state afresh from the view, without keeping anything between calls.
// `availability` is not called during a run.
Controls control_states(const ReviewView& view, const std::optional<std::string>& current_id,
                        bool rendered, bool running,
                        const std::function<Availability()>& availability) {
  Controls c;
  if (running) {
    // Every button disabled in the default role; nothing else changes.
    for (ControlState* button : {&c.verify, &c.finish, &c.confirm, &c.reopen, &c.correct,
                                 &c.previous, &c.next, &c.next_uninspected}) {
      *button = ControlState{false, "primary", std::nullopt};
    }
    return c;
  }
  // A decision needs a current alert that is both drawn and recorded as inspected, so an alert
  // whose picture is not there cannot be judged.
  const bool enabled = current_id && rendered && view.inspected.contains(*current_id);
  // Stays empty without a current alert or a recorded state. An empty optional differs from every
  // disposition, so the comparisons below then leave the result to `enabled`.
  std::optional<std::string> state;
  if (current_id) {
    const auto found = view.states.find(*current_id);
    if (found != view.states.end()) state = found->second;
  }
  const int count = static_cast<int>(view.alert_ids.size());
  const int visited = static_cast<int>(view.inspected.size());

  c.verify = {true, "secondary", std::nullopt};
  c.finish = {view.complete && !view.finalized, "primary",
              view.finalized ? "Η οπτική επιβεβαίωση ολοκληρώθηκε" : "Ολοκλήρωση επιβεβαίωσης"};
  // With `enabled` true, an unresolved alert offers only confirm, a confirmed one only reopen, an
  // acknowledged false alarm both, and a corrected one neither.
  c.confirm = {enabled && state != CONFIRMED_RESIDUAL && state != CORRECTED, "danger",
               std::nullopt};
  c.reopen = {enabled && state != UNRESOLVED && state != CORRECTED, "secondary", std::nullopt};
  const int count_confirmed = count_disposition(view.states, CONFIRMED_RESIDUAL);
  // Asked once, so that the correct button and the reason beneath it rest on the same answer.
  const Availability answer = availability();
  c.correct = {answer.ready, "primary",
               count_confirmed <= 1 ? "Διόρθωση επισημασμένου ευρήματος"
                                    : "Διόρθωση επισημασμένων ευρημάτων"};
  c.correction_reason = "Επιθεωρήθηκαν: " + decimal(visited) + " από " + decimal(count) +
                        " · Προς διόρθωση: " + decimal(count_confirmed) + "\n" +
                        reason_line(view, answer, visited, count);
  // Compares sizes, not ids, so it holds as long as `inspected` contains only listed ids.
  c.show_next_uninspected = visited < count;
  // A verification left this button disabled; it is usable again with the
  // other actions once the run is over.
  c.next_uninspected = {true, "secondary", std::nullopt};

  // The -1 of an absent or unlisted alert makes the counter start at 0; the second of five alerts
  // reads as 2 of 5.
  int index = -1;
  if (current_id) {
    const auto found = std::find(view.alert_ids.begin(), view.alert_ids.end(), *current_id);
    if (found != view.alert_ids.end()) index = static_cast<int>(found - view.alert_ids.begin());
  }
  c.counter = "Εύρημα " + decimal(index + 1) + " από " + decimal(count) + " · Επιθεωρήθηκαν " +
              decimal(visited);
  // With a single alert, a step in either direction would lead back to it.
  c.previous = {count > 1, "secondary", std::nullopt};
  c.next = {count > 1, "secondary", std::nullopt};
  return c;
}

// ---------------------------------------------------------------- navigation

std::optional<int> navigation_target(const std::vector<std::string>& alert_ids, int index,
                                     int step, const std::set<std::string>& inspected) {
  // A forward step looks for the next uninspected alert and falls back to the plain neighbour once
  // all it tries are inspected; a backward step goes straight to the neighbour. With five alerts,
  // index 4, step 1 and 0 and 1 inspected, it tries 0, then 1, and returns 2.
  const int n = static_cast<int>(alert_ids.size());
  if (n == 0) return std::nullopt;
  // (index + step * k) mod n in 0 .. n - 1, for k = 1 .. n.
  const auto candidate = [&](int k) {
    // The product is formed in 64 bits to avoid int overflow. The remainder takes the sign of the
    // dividend, hence the added n: from index 0 with step -1 among five, -1 becomes 4.
    const long long position = (static_cast<long long>(index) + static_cast<long long>(step) * k) % n;
    return static_cast<int>(position < 0 ? position + n : position);
  };
  if (step > 0) {
    // With step 1 the last k lands on `index` itself, so the current alert is chosen only when it
    // is the sole uninspected one.
    for (int k = 1; k <= n; ++k) {
      const int at = candidate(k);
      if (!inspected.contains(alert_ids[static_cast<std::size_t>(at)])) return at;
    }
  }
  return candidate(1);
}

// A width of 600 gives 560; from 280 downwards the floor of 240 applies, which also covers a width
// of 0.
int header_wrap_length(int width) { return std::max(240, width - 40); }

// ---------------------------------------------------------------- completion

CompletionText completion_text(int total, int confirmed, std::optional<int> visited,
                               int corrected) {
  CompletionText out;
  // A value in `visited` selects the unfinished message, and `confirmed` and `corrected` are then
  // ignored. With 3 of 5 visited, 2 are reported as left.
  if (visited) {
    out.title = "Η οπτική επιβεβαίωση δεν ολοκληρώθηκε";
    out.text = "Έχουν επιθεωρηθεί " + decimal(*visited) + " " +
               counted(total, count_words::OF_FINDINGS) + ".\n" +
               counted(total - *visited, count_words::LEFT_TO_INSPECT);
    out.forward = "Μετάβαση στο επόμενο μη επιθεωρημένο";
    return out;
  }
  // `confirmed` and `corrected` must be disjoint parts of `total`: 10 findings with 2 confirmed
  // and 1 corrected leave 7 to record as clean.
  const int clean = total - confirmed - corrected;
  out.title = "Η οπτική επιβεβαίωση ολοκληρώθηκε";
  // "Επιθεωρήθηκε" agrees with the count it opens.
  out.text = std::string(total == 1 ? "Επιθεωρήθηκε " : "Επιθεωρήθηκαν ") + decimal(total) + " " +
             counted(total, count_words::OF_FINDINGS) + ".\n\n";
  if (confirmed == 0) {
    out.text += "Δεν εκκρεμεί επισημασμένο υπολειπόμενο στοιχείο.\n" +
                counted(clean, count_words::FINDINGS_TO_RECORD_CLEAN);
  } else {
    out.text += counted(confirmed, count_words::MARKED_RESIDUAL) + "\n" +
                counted(clean, count_words::REST_TO_RECORD_CLEAN);
  }
  // Added after either text, because the corrected findings were taken out of the clean count and
  // the numbers would otherwise not add up to `total`.
  if (corrected != 0) out.text += "\n" + counted(corrected, count_words::ALREADY_CORRECTED);
  out.forward = "Ολοκλήρωση";
  return out;
}

}  // namespace quorvel
