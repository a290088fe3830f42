/*
 * Finds stamps and logos on a page and returns them as labelled boxes. An engine page is first
 * reduced to its size, its image boxes and a deferred word reader. The image boxes are filtered by
 * area and shape, and when one of them covers more than half of the page, the OCR words are also
 * searched for printed contact stamps. Two spaces meet here: page points with y upwards, and
 * render pixels with y downwards, linked by kScale and a flip about the page height. Words from a
 * turned render are tested upright, and their boxes are turned back before they become points.
 */
#include "ocr/image_detect.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <span>

#include "base/regex.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

// Render pixels per PDF point at DEFAULT_DPI.
constexpr double kScale = static_cast<double>(DEFAULT_DPI) / 72.0;

std::string whole_points(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// The bar-registry label "Α.Μ./ΔΣΑ:" (also without the dots, and ΑΣΑ).
const Regex& registry_re() {
  // Compiled on the first call and kept, since the search runs this pattern on each line of a
  // page.
  static const Regex re("\\x{391}\\.?\\x{39c}\\.?/[\\x{394}\\x{391}]\\x{3a3}\\x{391}\\s*:");
  return re;
}

// The tax-number label "Α.Φ.Μ.:" (or the Η misread for Μ).
const Regex& tax_label_re() {
  static const Regex re("\\x{391}\\.?\\x{3a6}\\.?[\\x{39c}\\x{397}]\\.?\\s*:");
  return re;
}

// "Email", "E-MAIL", "e-mail", with a Greek iota allowed for either i.
const Regex& email_label_re() {
  static const Regex re("(?i)e-?ma[i\\x{3b9}][il\\x{3b9}]");
  return re;
}

// "ΤΗΛ.:" / "ΤΗΛ:".
const Regex& phone_label_re() {
  static const Regex re("\\x{3a4}\\x{397}\\x{39b}\\.?\\s*:");
  return re;
}

// ΔΙΚΗΓΟΡ, the stem of the lawyer's title, in plain capitals.
const std::u32string& lawyer_title() {
  static const std::u32string t = text::u32("ΔΙΚΗΓΟΡ");
  return t;
}

std::u32string joined_text(const std::vector<OcrWord>& line) {
  std::u32string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The single space lets a label that OCR split before its colon still match: "ΤΗΛ." and ":"
    // join to "ΤΗΛ. :", whose space the pattern's \s* takes.
    if (i > 0) out.push_back(U' ');
    out += text::to_u32(line[i].text);
  }
  return out;
}

// The line's text with Latin look-alike capitals made Greek, then upper-cased
// (accents kept).
std::u32string normalized(const std::vector<OcrWord>& line) {
  return text::upper(ocr_latin_to_greek(joined_text(line)));
}

struct Extent {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double max_height = 0;
};

// `words` must not be empty, because the first word seeds the edges. Both callers keep to this:
// one passes a grouped line, the other a cluster that holds at least the anchor line.
Extent extent_of(const std::vector<OcrWord>& words) {
  Extent e{words.front().left, words.front().top, words.front().left + words.front().width,
           words.front().top + words.front().height, words.front().height};
  for (const OcrWord& w : words) {
    e.left = std::min(e.left, w.left);
    e.top = std::min(e.top, w.top);
    e.right = std::max(e.right, w.left + w.width);
    e.bottom = std::max(e.bottom, w.top + w.height);
    e.max_height = std::max(e.max_height, w.height);
  }
  return e;
}

}  // namespace

// The opening parenthesis comes from the prefix. Edges 10.4, 20, 110.6 and 70 (left, bottom,
// right, top) give "10,20)–(111,70)". The text also serves as the key by which repeated contact
// stamps are dropped, so changing its precision changes which stamps count as the same.
std::string position_label(std::string_view prefix, const PdfBox& box) {
  std::string out(prefix);
  out += whole_points(box.left);
  out += ",";
  out += whole_points(box.bottom);
  out += ")\xe2\x80\x93(";  // U+2013 EN DASH
  out += whole_points(box.right);
  out += ",";
  out += whole_points(box.top);
  out += ")";
  return out;
}

ImageFinding image_finding(std::string_view prefix, const PdfBox& box, int page_number) {
  return ImageFinding{Finding(FindingType::STAMP, position_label(prefix, box), page_number,
                              std::string(finding_source::image_detect)),
                      box};
}

bool document_body(const PdfBox& box, double /*page_width*/, double page_height,
                   const std::optional<std::vector<OcrWord>>& words) {
  // Without words nothing shows that the box holds body text, so the caller keeps the image.
  if (!words || words->empty()) return false;
  const double x0 = box.left * kScale;
  const double x1 = box.right * kScale;
  // The y axis flips, so the box's top gives the smaller pixel value: on a page 842 points high, a
  // top of 800 lies 42 points below the upper edge.
  const double y0 = (page_height - box.top) * kScale;
  const double y1 = (page_height - box.bottom) * kScale;
  std::vector<const OcrWord*> inside;
  for (const OcrWord& w : *words) {
    // A word belongs to the box by its centre, so one that slightly crosses the edge still counts.
    const double cx = w.left + w.width / 2.0;
    const double cy = w.top + w.height / 2.0;
    if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) inside.push_back(&w);
  }
  // Exactly half is not enough: 5 of 10 words inside fails, 6 passes.
  if (static_cast<double>(inside.size()) <= static_cast<double>(words->size()) / 2.0) {
    return false;
  }
  std::set<LineKey> lines;
  for (const OcrWord* w : inside) lines.insert(w->line_key);
  if (lines.size() < 4) return false;
  double lowest = inside.front()->top + inside.front()->height;
  double highest = inside.front()->top;
  std::vector<double> heights;
  for (const OcrWord* w : inside) {
    lowest = std::max(lowest, w->top + w->height);
    highest = std::min(highest, w->top);
    heights.push_back(w->height);
  }
  std::sort(heights.begin(), heights.end());
  const std::size_t n = heights.size();
  const double median = n % 2 == 1 ? heights[n / 2] : (heights[n / 2 - 1] + heights[n / 2]) / 2.0;
  const double span = lowest - highest;
  // Both limits are in pixels. The share of the page rules out a compact block of text, and the
  // multiple of the median height rules out a few lines of large type.
  return span > std::max(0.2 * page_height * kScale, 4.0 * median);
}

namespace {

// The boxes (pixels of the words, padded) of the contact stamps that the
// lines of an upright page `page_width` x `page_height` points show.
std::vector<Box> contact_stamp_boxes(std::span<const OcrWord> page_words, double page_width,
                                     double page_height) {
  const auto lines = group_words_by_line(page_words);
  std::vector<std::u32string> texts;
  texts.reserve(lines.size());
  // `texts` runs parallel to `lines`; the indices in `nearby` are used on both.
  for (const auto& line : lines) texts.push_back(normalized(line));

  std::vector<Box> boxes;
  for (std::size_t a = 0; a < lines.size(); ++a) {
    if (!registry_re().search(texts[a])) continue;
    const Extent anchor = extent_of(lines[a]);
    const double h = anchor.max_height;

    std::vector<std::size_t> nearby;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Extent e = extent_of(lines[i]);
      // The window is measured in the anchor's tallest word. With the anchor's top at 1000 and h
      // at 20, it takes lines whose tops lie from 900 to 1060, starting at most 40 pixels left of
      // the anchor and ending at most 80 right of it. The anchor line itself always passes.
      if (anchor.top - 5 * h <= e.top && e.top <= anchor.top + 3 * h &&
          e.left >= anchor.left - 2 * h && e.right <= anchor.right + 4 * h) {
        nearby.push_back(i);
      }
    }

    std::u32string window;
    std::u32string raw;
    std::vector<OcrWord> cluster;
    for (std::size_t k = 0; k < nearby.size(); ++k) {
      // Without a separator, the end of one line and the start of the next could run together into
      // a title or label that neither holds.
      if (k > 0) {
        window.push_back(U'\n');
        raw.push_back(U' ');
      }
      window += texts[nearby[k]];
      raw += joined_text(lines[nearby[k]]);
      cluster.insert(cluster.end(), lines[nearby[k]].begin(), lines[nearby[k]].end());
    }
    if (!text::contains(window, lawyer_title())) continue;
    if (!tax_label_re().search(window)) continue;
    // The e-mail label is sought in the raw text, because normalizing turns the Latin capitals of
    // "EMAIL" into Greek ones that its pattern does not accept.
    if (!email_label_re().search(raw) && !phone_label_re().search(window)) continue;

    const Extent c = extent_of(cluster);
    const Box box{c.left - 5, c.top - 5, c.right + 5, c.bottom + 5};
    // The padding counts towards the size. On an upright page of 600 by 800 points the box may be
    // at most 270 points wide and 160 high; a larger one is taken for running text that happens to
    // hold the labels.
    if (box.x1 - box.x0 > 0.45 * page_width * kScale ||
        box.y1 - box.y0 > 0.2 * page_height * kScale) {
      continue;
    }
    boxes.push_back(box);
  }
  return boxes;
}

}  // namespace

std::vector<ImageFinding> professional_stamp_regions(
    const StampPage& page, int page_number, const std::optional<std::vector<OcrWord>>& words,
    const RenderTurn& words_turn) {
  OcrEvidence read;
  // An empty list from the caller still counts as given, so the page is read only when `words` is
  // none. The turn must come from the same source as the words, which is why `words_turn` is
  // ignored for words read here.
  if (!words && page.read_words) read = page.read_words();
  const std::vector<OcrWord>& page_words = words ? *words : read;
  const RenderTurn& turn = words ? words_turn : read.turn;

  // The stamp's lines are compared as the page's text runs, on the words
  // turned upright; the boxes found there are turned back onto the page.
  std::vector<Box> boxes;
  if (turn.is_identity()) {
    boxes = contact_stamp_boxes(page_words, page.width, page.height);
  } else {
    std::vector<OcrWord> upright;
    upright.reserve(page_words.size());
    for (const OcrWord& w : page_words) upright.push_back(turn.to_upright(w));
    // An odd number of quarter turns exchanges the page's sides, and the size limits must follow:
    // a page of 595 by 842 is then searched as 842 wide and 595 high.
    const bool swapped = turn.quarter_turns() % 2 == 1;
    boxes = contact_stamp_boxes(upright, swapped ? page.height : page.width,
                                swapped ? page.width : page.height);
    for (Box& b : boxes) b = turn.to_render(b);
  }

  std::vector<ImageFinding> result;
  for (const Box& b : boxes) {
    const PdfBox box = pdf_box_from_device(
        BBox{b.x0 / kScale, b.y0 / kScale, b.x1 / kScale, b.y1 / kScale}, page.height);
    ImageFinding found = image_finding(STAMP_LABEL_PREFIX, box, page_number);
    // Two registry labels in one stamp can yield the same cluster twice. Boxes whose edges print
    // as the same whole points count as one, and the first is kept.
    const bool repeat = std::any_of(result.begin(), result.end(), [&](const ImageFinding& r) {
      return r.finding.text == found.finding.text;
    });
    if (repeat) continue;
    result.push_back(std::move(found));
  }
  return result;
}

std::vector<ImageFinding> find_stamp_images(const StampPage& page, int page_number,
                                            const std::optional<std::vector<OcrWord>>& words,
                                            const RenderTurn& words_turn) {
  std::vector<ImageFinding> result;
  const double area = page.width * page.height;
  if (area <= 0) return result;

  // Settled in a pass of its own, since the filter below needs the answer for the first image too,
  // even when the large one is drawn last.
  bool full_page_scan = false;
  for (const PdfBox& b : page.image_boxes) {
    if ((b.right - b.left) * (b.top - b.bottom) / area > MAX_PAGE_COVERAGE_RATIO) {
      full_page_scan = true;
    }
  }
  for (const PdfBox& b : page.image_boxes) {
    const double width = b.right - b.left;
    const double height = b.top - b.bottom;
    // This must come before the aspect ratio, which divides by the height.
    if (width <= 0 || height <= 0) continue;
    if (width * height / area > MAX_PAGE_COVERAGE_RATIO) continue;
    const double aspect_ratio = width / height;
    // Both limits are inclusive: 200 by 20 gives 10 and stays, 200 by 19 gives about 10.5 and
    // goes.
    if (aspect_ratio < MIN_ASPECT_RATIO || aspect_ratio > MAX_ASPECT_RATIO) continue;
    // A scan may carry its text in a smaller image over the page-sized one. This test uses the
    // caller's words only and does not start an OCR reading.
    if (full_page_scan && document_body(b, page.width, page.height, words)) continue;
    result.push_back(image_finding(IMAGE_LABEL_PREFIX, b, page_number));
  }
  if (full_page_scan) {
    auto stamps = professional_stamp_regions(page, page_number, words, words_turn);
    result.insert(result.end(), std::make_move_iterator(stamps.begin()),
                  std::make_move_iterator(stamps.end()));
  }
  return result;
}

StampPage stamp_page(const pdf::Page& page) {
  StampPage p;
  p.width = page.width();
  p.height = page.height();
  if (p.width * p.height > 0) {
    for (const pdf::PageImage& image : page.images()) {
      if (image.form_depth > MAX_IMAGE_FORM_DEPTH) continue;
      // With a page height of 842, an image from y0 = 100 to y1 = 150 gets bottom 692 and top 742.
      p.image_boxes.push_back(
          {image.box.x0, p.height - image.box.y1, image.box.x1, p.height - image.box.y0});
    }
  }
  // Nothing is rendered until the reader is called, so a page that is no full-page scan, or whose
  // words the caller has, costs no OCR here.
  p.read_words = [page] {
    return ocr_words(render_page_to_image(page, DEFAULT_DPI), DEFAULT_OCR_LANG);
  };
  return p;
}

std::vector<ImageFinding> find_stamp_images(const pdf::Page& page, int page_number,
                                            const std::optional<std::vector<OcrWord>>& words,
                                            const RenderTurn& words_turn) {
  return find_stamp_images(stamp_page(page), page_number, words, words_turn);
}

}  // namespace quorvel

std::size_t std::hash<quorvel::ImageFinding>::operator()(const quorvel::ImageFinding& f) const {
  std::size_t seed = std::hash<quorvel::Finding>{}(f.finding);
  // Mixes in only members that the defaulted operator== also compares, so equal findings hash
  // alike.
  for (double v : {f.pdf_box.left, f.pdf_box.bottom, f.pdf_box.right, f.pdf_box.top}) {
    quorvel::detector_hash::combine(seed, std::hash<double>{}(v));
  }
  return seed;
}
