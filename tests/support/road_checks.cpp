/*
 * Measures how a redacted copy stands against its source and against the values planted in it.
 * Text is compared after folding to bare letters and digits, and `word_runs_of` finds a value's
 * words on a page by that same folding. Their trimmed boxes, turned onto the scan by `ScanMap`
 * where the opened file is one, go to `ink_and_light`, which counts the source's dark pixels and
 * those still showing. `judge_planted` runs this chain for each value and sorts the results. The
 * functions hold no shared state; boxes are in points and are scaled to pixels only where an image
 * is read.
 */
#include "support/road_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "base/text.h"
#include "support/export_fixtures.h"
#include "review/review_selection.h"

namespace quorvel::fixtures {

namespace fs = std::filesystem;

// The review must hold a selection, since the pointer is dereferenced without a test.
void confirm_persons(FileReview& review) {
  ReviewSelection& selection = *review.selection;
  // The shared pointers are copied first: `resolve_person` is handed the review itself, and the
  // copy keeps both the loop and the findings valid whatever it changes there.
  const std::vector<SharedFinding> all(review.findings.begin(), review.findings.end());
  for (const SharedFinding& f : all) {
    if (requires_person_review(*f)) selection.resolve_person(review, *f, PersonState::CONFIRMED);
  }
}

// The path of a "data:" name is built without looking whether the file exists, so a caller can get
// a path to nothing. `folder` plays no part for other names.
std::optional<fs::path> own_or_corpus_file(const std::string& name, const std::string& folder) {
  if (name.starts_with("data:")) {
    return fs::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / folder / name.substr(5);
  }
  return corpus_file(name);
}

// The order matters: decomposition splits an accented letter into its base and a mark, and only
// then can the mark be dropped by itself. "É-7" becomes "e7". Both sides of a comparison must pass
// through here.
std::u32string folded_letters_digits(std::u32string_view s) {
  std::u32string out;
  for (char32_t c : text::nfd(text::casefold(s))) {
    if (text::is_mark_nonspacing(c) || !text::is_alnum(c)) continue;
    out.push_back(c == U'ς' ? U'σ' : c);
  }
  return out;
}

// Tries each word as a start and appends folded words until the key appears. The key may lie
// inside a longer word and may cross word borders: for key "ab12", the words "ab" and "12" at
// positions 3 and 4 give the run (3, 4).
std::vector<std::pair<std::size_t, std::size_t>> word_runs_of(const std::vector<PageWord>& words,
                                                              const std::u32string& key) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  if (key.empty()) return out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::u32string acc;
    // A run spans at most twelve words, which bounds the work for each start.
    for (std::size_t j = i; j < words.size() && j < i + 12; ++j) {
      acc += folded_letters_digits(words[j].text);
      if (acc.find(key) != std::u32string::npos) {
        std::u32string rest;
        // If the words after the first already hold the key, the first adds nothing and a later
        // start will report the shorter run. Without this test, "x", "ab" and key "ab" would give
        // (0, 1) as well as (1, 1).
        for (std::size_t k = i + 1; k <= j; ++k) rest += folded_letters_digits(words[k].text);
        if (rest.find(key) == std::u32string::npos) out.emplace_back(i, j);
        break;
      }
      // Once the text is more than 40 characters longer than the key without holding it, this
      // start is given up.
      if (acc.size() > key.size() + 40) break;
    }
  }
  return out;
}

// The whole text is tried first, and kinds other than NAME get no second chance, so half a number
// never counts as listed.
bool listed_word_by_word(const PlantedValue& value,
                         const std::function<bool(std::string_view)>& holds) {
  if (holds(value.text)) return true;
  if (value.kind != "NAME") return false;
  std::size_t start = 0;
  while (start < value.text.size()) {
    // After the last blank `find` returns npos, which `min` turns into the text's end. For "AB CD"
    // the words end at 2 and 5, and the next start, 6, stops the loop. Doubled blanks give an
    // empty word, which is skipped.
    const std::size_t end = std::min(value.text.find(' ', start), value.text.size());
    if (end > start && !holds(std::string_view(value.text).substr(start, end - start)))
      return false;
    start = end + 1;
  }
  return true;
}

// Characters are taken in page order, and the open word grows until something closes it. A blank
// is dropped, while a glyph that stands apart closes the word and begins the next one itself.
std::vector<PageWord> words_of(const pdf::TextPage& page) {
  std::vector<PageWord> out;
  PageWord current;
  bool open = false;
  // `current.box` means something only while a word is open, hence the test of `open` first. With
  // a glyph 10 high, a gap of 6.1 splits and one of 5.9 does not. Only gaps to the right count; a
  // glyph further left on the same line stays in the word.
  for (const pdf::TextChar& c : page.chars()) {
    // A word ends at a blank and where the next glyph stands a gap away.
    const bool apart = open && (c.box.x0 - current.box.x1 > 0.6 * (c.box.y1 - c.box.y0) ||
                                c.box.y0 > current.box.y1 || c.box.y1 < current.box.y0);
    if (c.generated || c.unicode == 0 || text::is_space(c.unicode) || apart) {
      if (open) out.push_back(current);
      current = PageWord{};
      open = false;
      if (c.generated || c.unicode == 0 || text::is_space(c.unicode)) continue;
    }
    if (!open) {
      current.box = c.box;
      open = true;
    } else {
      current.box = {std::min(current.box.x0, c.box.x0), std::min(current.box.y0, c.box.y0),
                     std::max(current.box.x1, c.box.x1), std::max(current.box.y1, c.box.y1)};
    }
    current.text.push_back(c.unicode);
  }
  // The last word has no blank after it to close it.
  if (open) out.push_back(current);
  return out;
}

// Glyph widths are not known here, so every character gets an equal share of the width. "169," in
// a box from 0 to 40 has shares of 10; one trailing comma moves the right edge to 30. `value` must
// not be empty, because its first and last characters are read.
BBox box_without_outer_punctuation(const PageWord& word, const std::u32string& value,
                                   bool first, bool last) {
  const auto punct = [](char32_t c) { return text::general_category(c).starts_with("P"); };
  // Both loops leave at least one character, so a word of punctuation alone keeps some width and
  // `n - lead` cannot wrap. Punctuation is kept where the value itself begins or ends with it.
  const std::size_t n = word.text.size();
  std::size_t lead = 0;
  while (first && lead + 1 < n && punct(word.text[lead]) && !punct(value.front())) ++lead;
  std::size_t trail = 0;
  while (last && trail + 1 < n - lead && punct(word.text[n - 1 - trail]) && !punct(value.back())) {
    ++trail;
  }
  // The lower bound of 1 avoids dividing by zero for a word without text.
  const double w = (word.box.x1 - word.box.x0) / static_cast<double>(std::max<std::size_t>(1, n));
  return BBox{word.box.x0 + static_cast<double>(lead) * w, word.box.y0,
              word.box.x1 - static_cast<double>(trail) * w, word.box.y1};
}

bool kind_ticked(const DetectionOptions& options, std::string_view kind) {
  // The array's size must match its rows: a size left too large would add rows with an empty name
  // and a null member pointer.
  static const std::array<std::pair<std::string_view, bool DetectionOptions::*>, 16> kKinds = {{
      {"NAME", &DetectionOptions::names},
      {"AFM", &DetectionOptions::afm},
      {"AMKA", &DetectionOptions::amka},
      {"ADT", &DetectionOptions::adt},
      {"IBAN", &DetectionOptions::iban},
      {"CARD_NUMBER", &DetectionOptions::card_number},
      {"ADDRESS", &DetectionOptions::address},
      {"POSTAL_CODE", &DetectionOptions::postal_code},
      {"PHONE", &DetectionOptions::phones},
      {"EMAIL", &DetectionOptions::emails},
      {"DATE", &DetectionOptions::dates},
      {"BIRTH_DATE", &DetectionOptions::birth_date},
      {"AMOUNT", &DetectionOptions::money_amount},
      {"PASSPORT", &DetectionOptions::passport},
      {"IP_ADDRESS", &DetectionOptions::ip_address},
      {"COMPANY_NAME", &DetectionOptions::company_name},
  }};
  // This kind is answered by a method rather than a field, so it cannot stand in the table.
  if (kind == "TAX_OFFICE") return options.tax_office();
  for (const auto& [name, field] : kKinds) {
    if (name == kind) return options.*field;
  }
  return false;
}

// Comparing bytes works on UTF-8 as well, since the bytes of a longer character are never in the
// ASCII range.
bool has_digit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string describe(const Finding& f) {
  std::string out =
      std::string(to_string(f.type)) + " \"" + f.text + "\" p" + std::to_string(f.page_number);
  if (f.bbox) {
    out += " [" + std::to_string(f.bbox->x0) + ", " + std::to_string(f.bbox->y0) + ", " +
           std::to_string(f.bbox->x1) + ", " + std::to_string(f.bbox->y1) + "]";
  }
  return out;
}

// Reads one channel, so both images should be grey. The bounds are inclusive and cut to the
// smaller image: x from 10 to 20 points covers columns 27 to 55. A box wholly off the page gives 0
// and 0.
std::pair<std::size_t, std::size_t> ink_and_light(const Image& source, const Image& copy,
                                                  const BBox& box) {
  constexpr int kDpi = 200;
  constexpr int kInk = 128;    // a darker source pixel is ink
  constexpr int kPaint = 100;  // a darker copy pixel is paint
  const double k = kDpi / 72.0;
  const int x0 = std::max(0, static_cast<int>(box.x0 * k));
  const int y0 = std::max(0, static_cast<int>(box.y0 * k));
  const int x1 = std::min({source.width() - 1, copy.width() - 1, static_cast<int>(box.x1 * k)});
  const int y1 = std::min({source.height() - 1, copy.height() - 1, static_cast<int>(box.y1 * k)});
  std::size_t ink = 0;
  std::size_t light = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (source.at(x, y) >= kInk) continue;
      ++ink;
      bool lit = false;
      // Paint has to reach one pixel beyond the ink on all sides, or the ink counts as light. The
      // inner `break` leaves only one row, so `!lit` is needed to end the outer loop.
      for (int yy = std::max(0, y - 1); yy <= std::min(copy.height() - 1, y + 1) && !lit; ++yy) {
        for (int xx = std::max(0, x - 1); xx <= std::min(copy.width() - 1, x + 1); ++xx) {
          if (copy.at(xx, yy) > kPaint) {
            lit = true;
            break;
          }
        }
      }
      if (lit) ++light;
    }
  }
  return {ink, light};
}

// Here the upper bounds are exclusive and rounded up: x from 10 to 20 points covers columns 13 to
// 27. Source pixels from 100 to 200 count neither as ink nor as blank, which keeps soft glyph
// edges out of both results.
CopyInBox copy_in_box(const Image& source, const Image& copy, const BBox& box) {
  CopyInBox out;
  const double k = kCopyInBoxDpi / 72.0;
  const int x0 = std::max(0, static_cast<int>(box.x0 * k));
  const int y0 = std::max(0, static_cast<int>(box.y0 * k));
  const int x1 = std::min({source.width(), copy.width(), static_cast<int>(std::ceil(box.x1 * k))});
  const int y1 =
      std::min({source.height(), copy.height(), static_cast<int>(std::ceil(box.y1 * k))});
  // The darkest channel decides, so coloured ink counts as dark though its other channels are
  // bright.
  const auto darkest = [](const Image& img, int x, int y) {
    int v = img.at(x, y, 0);
    for (int c = 1; c < img.channels(); ++c) v = std::min(v, static_cast<int>(img.at(x, y, c)));
    return v;
  };
  int kept = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int was = darkest(source, x, y);
      const int shown = darkest(copy, x, y);
      if (was < 100 && shown >= 128) out.ink_dark = false;
      if (was > 200) {
        ++out.blank;
        if (shown > 200) ++kept;
      }
    }
  }
  // With 200 blank pixels of which 50 stay blank the share is 0.25; a box without blank pixels
  // gives 0 instead of a division by zero.
  out.blank_kept = out.blank == 0 ? 0 : static_cast<double>(kept) / out.blank;
  return out;
}

// Repeats the scan's geometry: page in pixels, canvas grown to hold the turned page, then fitted
// and centred. A native page of 595 by 842 points is 1653 by 2339 pixels and its canvas 1670 by
// 2351. On a scan of the same size the width limits the scale to about 0.3563, leaving `ox` 0 and
// `oy` about 2.2.
ScanMap::ScanMap(const pdf::Page& native, const pdf::Page& scanned) {
  const double a = 0.4 * std::acos(-1.0) / 180;
  w0 = std::round(native.width() * 200 / 72);
  h0 = std::round(native.height() * 200 / 72);
  w1 = std::floor(w0 * std::cos(a) + h0 * std::sin(a)) + 1;
  h1 = std::floor(w0 * std::sin(a) + h0 * std::cos(a)) + 1;
  scale = std::min(scanned.width() / w1, scanned.height() / h1);
  ox = (scanned.width() - w1 * scale) / 2;
  oy = (scanned.height() - h1 * scale) / 2;
}

// Turns about the page's centre, which lands on the canvas's centre. The angle must equal the
// constructor's, or the canvas no longer fits the turn. A point 500 pixels right of the centre
// moves about 3.5 pixels along y.
std::pair<double, double> ScanMap::operator()(double x, double y) const {
  const double a = 0.4 * std::acos(-1.0) / 180;
  const double px = x * 200 / 72 - w0 / 2;
  const double py = y * 200 / 72 - h0 / 2;
  return {ox + (w1 / 2 + px * std::cos(a) - py * std::sin(a)) * scale,
          oy + (h1 / 2 + px * std::sin(a) + py * std::cos(a)) * scale};
}

BBox ScanMap::carried(const BBox& box) const {
  // Starts inside out, so that the first corner sets all four sides. All four corners are needed
  // because after the turn two opposite ones no longer bound the box.
  BBox out{1e9, 1e9, -1e9, -1e9};
  for (const double x : {box.x0, box.x1}) {
    for (const double y : {box.y0, box.y1}) {
      const auto [u, w] = (*this)(x, y);
      out = {std::min(out.x0, u), std::min(out.y0, w), std::max(out.x1, u), std::max(out.y1, w)};
    }
  }
  return out;
}

// Edges that only touch count as meeting. Both boxes must be in the same unit.
bool intersects(const nlohmann::ordered_json& part, const BBox& box) {
  return part[0].get<double>() <= box.x1 && box.x0 <= part[2].get<double>() &&
         part[1].get<double>() <= box.y1 && box.y0 <= part[3].get<double>();
}

// Part edges at 72 and 144 points give about 198 and 402 pixels; a `short_by` of 5 brings the
// right edge to 397.
ManualBox box_over_alert(const nlohmann::ordered_json& alert, double short_by) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const nlohmann::ordered_json& p : alert["bbox_parts"]) {
    x0 = std::min(x0, p[0].get<double>());
    y0 = std::min(y0, p[1].get<double>());
    x1 = std::max(x1, p[2].get<double>());
    y1 = std::max(y1, p[3].get<double>());
  }
  const double k = 200.0 / 72;
  ManualBox box;
  // The report counts pages from 1, the manual box from 0.
  box.page_num = alert["page"].get<int>() - 1;
  box.ocr_box = {x0 * k - 2, y0 * k - 2, x1 * k + 2 - short_by, y1 * k + 2};
  return box;
}

// `found` must already be folded, as only the planted side is folded here. `opened` and `copy`
// need at least as many pages as `judged`, otherwise `at` throws.
PlantedJudgement judge_planted(const fs::path& judged, const fs::path& opened,
                               const fs::path& copy, const std::vector<PlantedValue>& planted,
                               const std::vector<std::u32string>& found,
                               const std::function<bool(const PlantedValue&)>& judged_kind,
                               bool names_by_word, const std::set<std::string>& open) {
  constexpr int kDpi = 200;  // as ink_and_light judges the pages
  // Differing paths alone mark a scan.
  const bool scan = judged != opened;
  const pdf::Document doc = pdf::Document::open(judged);
  const pdf::Document scanned = pdf::Document::open(opened);
  const std::vector<Image> source_pages = renders(opened, kDpi);
  const std::vector<Image> copy_pages = renders(copy, kDpi);
  std::vector<std::vector<PageWord>> words;
  for (int p = 0; p < doc.page_count(); ++p) words.push_back(words_of(doc.load_page(p).text_page()));
  PlantedJudgement out;
  // Begins with all of `open`; a judged value that is not held or still shows is struck out, and
  // one such occurrence is enough.
  out.mended = open;
  for (const PlantedValue& v : planted) {
    if (!judged_kind(v)) continue;
    const std::u32string key = folded_letters_digits(text::to_u32(v.text));
    const auto holds = [&](std::string_view text) {
      const std::u32string want = folded_letters_digits(text::to_u32(text));
      return std::any_of(found.begin(), found.end(), [&](const std::u32string& f) {
        return f.find(want) != std::u32string::npos;
      });
    };
    // OCR lists a name's words apart (given name and surname): on a scan a
    // name is held when each of its words is.
    const bool held = names_by_word ? listed_word_by_word(v, holds) : holds(v.text);
    bool light_somewhere = false;
    std::string where;
    for (int p = 0; p < doc.page_count(); ++p) {
      const Image source_grey = source_pages.at(static_cast<std::size_t>(p)).to_grey();
      const Image copy_grey = copy_pages.at(static_cast<std::size_t>(p)).to_grey();
      const auto& page_words = words[static_cast<std::size_t>(p)];
      std::optional<ScanMap> map;
      if (scan) map.emplace(doc.load_page(p), scanned.load_page(p));
      const auto carried = [&](const BBox& b) { return map ? map->carried(b) : b; };
      for (const auto& [first, last] : word_runs_of(page_words, key)) {
        std::size_t ink = 0;
        std::size_t light = 0;
        for (std::size_t w = first; w <= last; ++w) {
          const auto [i, l] = ink_and_light(
              source_grey, copy_grey,
              carried(box_without_outer_punctuation(page_words[w], text::to_u32(v.text),
                                                    w == first, w == last)));
          ink += i;
          light += l;
        }
        // For 1000 ink pixels, 20 light ones pass and 21 make the run readable. The sum is taken
        // over the run's words, and one readable run on any page is enough.
        if (ink > 0 && light * 50 > ink) {
          light_somewhere = true;
          where += " p" + std::to_string(p) + " " + std::to_string(light) + "/" +
                   std::to_string(ink);
        }
      }
    }
    const bool miss = !held || light_somewhere;
    // Known misses leave the loop here, so they never reach `missed` or `readable`.
    if (open.contains(v.text)) {
      if (miss) out.mended.erase(v.text);
      if (light_somewhere) out.open_readable += "\n  " + v.kind + " \"" + v.text + "\" light" + where;
      continue;
    }
    if (!held) out.missed += "\n  " + v.kind + " \"" + v.text + "\"";
    if (light_somewhere) out.readable += "\n  " + v.kind + " \"" + v.text + "\" light" + where;
  }
  return out;
}

// Does nothing when the variable is unset or empty. Files are named after the source alone, so a
// later source of the same name replaces the earlier one's files.
void keep_copy(const fs::path& copy, const fs::path& source, const std::string& listed,
               const std::optional<std::string>& verdict) {
  const char* keep = std::getenv("QUORVEL_KEEP_COPIES");
  if (keep == nullptr || *keep == '\0') return;
  fs::create_directories(keep);
  fs::copy_file(copy, fs::path(keep) / source.filename(), fs::copy_options::overwrite_existing);
  const std::string stem = source.stem().string();
  std::ofstream(fs::path(keep) / (stem + ".findings.tsv")) << listed;
  if (verdict) std::ofstream(fs::path(keep) / (stem + ".verdict.txt")) << *verdict;
}

}  // namespace quorvel::fixtures
