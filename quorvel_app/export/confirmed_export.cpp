#include "export/confirmed_export.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <variant>

#include "base/analysis_control.h"
#include "base/page_pool.h"
#include "base/platform.h"
#include "base/text.h"
#include "export/paint_geometry.h"
#include "lexicons/name_matching.h"
#include "location/occurrences.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel {

// ---------------------------------------------------------------- services

namespace {

std::mutex& services_mutex() {
  static std::mutex m;
  return m;
}

ResolutionServices& installed_services() {
  static ResolutionServices services;
  return services;
}

}  // namespace

ResolutionServices install_resolution_services(ResolutionServices services) {
  std::lock_guard lock(services_mutex());
  std::swap(installed_services(), services);
  return services;
}

ResolutionServices resolution_services() {
  std::lock_guard lock(services_mutex());
  return installed_services();
}

// ---------------------------------------------------------------- resolution

namespace {

bool declares_source_span(const Finding& f) { return f.money && f.money->source_span.has_value(); }

// A paint box at `dpi`, v x dpi / 72 outward to whole pixels.
Box to_paint_box(const BBox& r, int dpi) {
  return Box{std::floor(r.x0 * dpi / 72), std::floor(r.y0 * dpi / 72), std::ceil(r.x1 * dpi / 72),
             std::ceil(r.y1 * dpi / 72)};
}

// An OCR or stamp box at `dpi` in points, v x 72 / dpi, unrounded.
BBox to_points(const Box& b, int dpi) {
  return BBox{b.x0 * 72.0 / dpi, b.y0 * 72.0 / dpi, b.x1 * 72.0 / dpi, b.y1 * 72.0 / dpi};
}

bool single_glyph(std::string_view utf8) {
  int count = 0;
  for (char32_t c : text::to_u32(utf8)) {
    if (text::is_alnum(c) && ++count > 1) return false;
  }
  return count == 1;
}

bool off_page(const std::vector<BBox>& rects, double width, double height) {
  return std::any_of(rects.begin(), rects.end(), [&](const BBox& r) {
    return r.x0 < 0 || r.y0 < 0 || r.x1 > width || r.y1 > height;
  });
}

// The geometry test: four finite coordinates, an area, at most 2 points
// beyond the page on any side and at least 95 % of the area on it. Gives the
// rectangle clamped to the page, or nothing.
std::optional<BBox> clamp_to_page(const BBox& r, double width, double height) {
  if (!(std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1))) {
    return std::nullopt;
  }
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return std::nullopt;
  const double area = (r.x1 - r.x0) * (r.y1 - r.y0);
  const BBox c{std::max(0.0, r.x0), std::max(0.0, r.y0), std::min(width, r.x1),
               std::min(height, r.y1)};
  if (c.x1 <= c.x0 || c.y1 <= c.y0) return std::nullopt;
  if ((c.x1 - c.x0) * (c.y1 - c.y0) < 0.95 * area) return std::nullopt;
  const double beyond = std::max(
      {std::abs(r.x0 - c.x0), std::abs(r.y0 - c.y0), std::abs(r.x1 - c.x1), std::abs(r.y1 - c.y1)});
  if (beyond > 2) return std::nullopt;
  return c;
}

// Whether `word` holds `target` with neither a letter nor a digit right
// beside it.
bool holds_apart(std::string_view word, std::string_view target) {
  const std::u32string w = text::to_u32(word);
  const std::u32string t = text::to_u32(target);
  for (std::size_t at = w.find(t); at != std::u32string::npos; at = w.find(t, at + 1)) {
    const bool open_before = at == 0 || !text::is_alnum(w[at - 1]);
    const bool open_after = at + t.size() == w.size() || !text::is_alnum(w[at + t.size()]);
    if (open_before && open_after) return true;
  }
  return false;
}

// The boxes of the words that spell `text` (blanks aside): each run of
// consecutive words whose texts join into it, and each single word that
// holds it apart from its other letters and digits (a value read together
// with its label or its punctuation) when it has four characters or more.
std::vector<Box> spelled_word_boxes(const std::vector<OcrWord>& words, std::string_view text) {
  std::string target;
  for (char32_t c : text::to_u32(text)) {
    if (!text::is_space(c)) target += text::to_utf8(c);
  }
  std::vector<Box> boxes;
  if (target.empty()) return boxes;
  // A word's own box, without the finding margin (the paint adds its own).
  const auto box_of = [](const OcrWord& w) {
    return union_box(std::span<const OcrWord>(&w, 1), 0);
  };
  const bool long_enough = text::to_u32(target).size() >= 4;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (long_enough && words[i].text.size() > target.size() && holds_apart(words[i].text, target)) {
      boxes.push_back(box_of(words[i]));
      continue;
    }
    std::string joined;
    for (std::size_t j = i; j < words.size(); ++j) {
      joined += words[j].text;
      if (!target.starts_with(joined)) break;
      if (joined.size() == target.size()) {
        for (std::size_t k = i; k <= j; ++k) boxes.push_back(box_of(words[k]));
        i = j;
        break;
      }
    }
  }
  return boxes;
}

struct OpenPage {
  pdf::Page page;
  double width = 0;
  double height = 0;
};

// What the routing of one target reached: the finding (the native route may
// put its NON_RENDERING copy in its place), the reason the route set last and
// the rectangles it found, in points.
struct Routed {
  Finding finding;
  PaintStatus reason = PaintStatus::routing_failure;
  std::vector<BBox> rects{};
};

using FindingsByPage = std::map<int, std::vector<OcrFinding>>;

// One call of resolve_targets over an open document. The document is the
// first member, so the pages and renders are closed before it.
class TargetResolver {
 public:
  TargetResolver(const std::filesystem::path& input_path, const std::vector<Finding>& confirmed,
                 const DetectionOptions& options, std::optional<NameTargets> scan_targets, int dpi,
                 std::string_view lang, std::string version, ResolutionServices services,
                 int workers)
      : doc_(pdf::Document::open(input_path)),
        page_count_(doc_.page_count()),
        input_path_(input_path),
        confirmed_(confirmed),
        options_(options),
        scan_targets_(std::move(scan_targets)),
        dpi_(dpi),
        lang_(lang),
        version_(std::move(version)),
        services_(std::move(services)),
        workers_(resolved_workers(workers)) {}

  std::vector<PaintTarget> run(const ProgressCallback& progress_callback) {
    std::vector<PaintTarget> results;
    const int total = static_cast<int>(confirmed_.size());
    check_cancelled();
    for (int i = 0; i < total; ++i) {
      check_cancelled();
      current_ = static_cast<std::size_t>(i);
      const Finding& f = confirmed_[current_];
      if (f.visibility == Visibility::NON_RENDERING) {
        results.push_back(shown_copy_of_hidden_text(f));
        continue;
      }
      if (f.page_number < 0 || f.page_number >= page_count_) {
        results.push_back(PaintTarget{f, {}, PaintStatus::routing_failure});
        continue;
      }
      results.push_back(resolve_on_page(f));
      if (progress_callback) progress_callback(i + 1, total);
    }
    // A cancellation that the routing guard absorbed during the last target
    // has no next target to raise it.
    check_cancelled();
    return results;
  }

 private:
  struct NeighbourGeometry {
    std::vector<BBox> glyphs;
    pdf::ReadingFrame frame;
  };

  PaintTarget resolve_on_page(const Finding& f) {
    const int p = f.page_number;
    const OpenPage& open = page(p);
    neighbour_geometry(p, open);
    Routed routed{f};
    try {
      if (std::optional<Finding> hidden = off_page_proof(f, open)) {
        return PaintTarget{std::move(*hidden), {}, PaintStatus::non_rendering};
      }
      route(routed, open);
    } catch (const std::runtime_error&) {
      // A route failure (the engine, a page service, the page
      // classification, a cancellation inside a scan) stops the routing of
      // this target with the reason it had reached; the next poll raises a
      // cancellation caught here. A logic error or running out of memory is
      // no route failure and ends the call.
      routed.rects.clear();
    }
    return paint(std::move(routed), open);
  }

  // Text that never renders, painted where the page's OCR words spell it:
  // in a picture of the page it still shows. Without such words, or when
  // the page cannot be read, it stays a target with nothing to paint.
  PaintTarget shown_copy_of_hidden_text(const Finding& f) {
    const int p = f.page_number;
    if (!services_.page_ocr_words || p < 0 || p >= page_count_) {
      return PaintTarget{f, {}, PaintStatus::non_rendering};
    }
    Routed routed{f, PaintStatus::non_rendering};
    try {
      auto it = page_words_.find(p);
      if (it == page_words_.end()) {
        it = page_words_.emplace(p, services_.page_ocr_words(input_path_, p, dpi_, lang_)).first;
      }
      for (const Box& box : spelled_word_boxes(it->second, f.text)) {
        routed.rects.push_back(to_points(box, dpi_));
      }
    } catch (const std::runtime_error&) {
      routed.rects.clear();
    }
    if (routed.rects.empty()) return PaintTarget{f, {}, PaintStatus::non_rendering};
    const OpenPage& open = page(p);
    neighbour_geometry(p, open);
    return paint(std::move(routed), open);
  }

  const OpenPage& page(int p) {
    auto it = pages_.find(p);
    if (it == pages_.end()) {
      pdf::Page page = doc_.load_page(p);
      const double w = page.width();
      const double h = page.height();
      it = pages_.emplace(p, OpenPage{std::move(page), w, h}).first;
    }
    return it->second;
  }

  // The page's glyph boxes and its reading frame, in which the paint margins
  // are measured; read once. A page whose text layer the engine cannot read
  // has no native neighbours and the identity frame.
  const NeighbourGeometry& neighbour_geometry(int p, const OpenPage& open) {
    auto it = neighbor_geometry_.find(p);
    if (it == neighbor_geometry_.end()) {
      NeighbourGeometry geometry;
      try {
        const pdf::TextPage text_page = open.page.text_page();
        geometry.glyphs = native_token_boxes(text_page);
        geometry.frame = text_page.frame();
      } catch (const pdf::EngineError&) {
        geometry = NeighbourGeometry{};
      }
      it = neighbor_geometry_.emplace(p, std::move(geometry)).first;
    }
    return it->second;
  }

  // Whether p is a text-layer page. The classification runs on the first
  // test that needs it; a failed one is tried again by the next test.
  bool is_native(int p) {
    if (!native_) {
      const bool needed = std::any_of(confirmed_.begin(), confirmed_.end(), [](const Finding& f) {
        return f.type != FindingType::STAMP && !f.ocr_only;
      });
      if (!needed) {
        native_.emplace();
      } else {
        const std::vector<int> pages = services_.native_page_numbers
                                           ? services_.native_page_numbers(input_path_)
                                           : classify_pdf(input_path_).native_page_numbers();
        native_.emplace(pages.begin(), pages.end());
      }
    }
    return native_->count(p) > 0;
  }

  // Off-page proof: a visible text-layer rectangle outside the page may
  // belong to text that is clipped away and never shown. Gives the finding's
  // NON_RENDERING copy when the page proves that.
  std::optional<Finding> off_page_proof(const Finding& f, const OpenPage& open) {
    if (f.visibility != Visibility::VISIBLE || !f.bbox || f.ocr_only) return std::nullopt;
    if (!off_page(f.rectangles(), open.width, open.height)) return std::nullopt;
    if (f.source_version != version_ && !is_native(f.page_number)) return std::nullopt;
    return classify_non_rendering_native(open.page, f);
  }

  // The first route whose condition holds sets the reason and the
  // rectangles. Each route sets its reason before it looks for geometry, so
  // a route that fails keeps its own reason.
  void route(Routed& r, const OpenPage& open) {
    const Finding& f = r.finding;
    if (f.bbox) {
      r.reason = PaintStatus::no_bbox;
      r.rects = f.rectangles();
    } else if (declares_source_span(f) || f.geometry_only()) {
      r.reason = PaintStatus::no_bbox;
    } else if (f.type == FindingType::STAMP) {
      stamp_route(r);
    } else if (!f.ocr_only && is_native(f.page_number)) {
      native_route(r, open);
    } else {
      ocr_route(r);
    }
  }

  // A stamp without a box: the page's stamp detection, matched by text.
  void stamp_route(Routed& r) {
    r.reason = PaintStatus::stamp_geometry_failure;
    if (!services_.stamp_ocr_findings_by_page) return;
    const int p = r.finding.page_number;
    const std::vector<OcrFinding>& found = scanned_once(stamp_cache_, p, [&] {
      return services_.stamp_ocr_findings_by_page(input_path_, {p}, dpi_);
    });
    for (const OcrFinding& of : found) {
      if (of.finding.text == r.finding.text) r.rects.push_back(to_points(of.box, dpi_));
    }
  }

  // A text-layer finding without a box: a fresh search of the page's text;
  // text that is not found may be text that never renders.
  void native_route(Routed& r, const OpenPage& open) {
    r.reason = PaintStatus::no_bbox;
    // Line by line: a value broken across lines is painted on the lines
    // that hold it, never over the text between.
    for (const std::vector<BBox>& rows : native_rows(open.page, r.finding.text)) {
      r.rects.insert(r.rects.end(), rows.begin(), rows.end());
    }
    if (!r.rects.empty()) return;
    if (std::optional<Finding> hidden = classify_non_rendering_native(open.page, r.finding)) {
      r.finding = std::move(*hidden);
      r.reason = PaintStatus::non_rendering;
    }
  }

  // Anything else: a fresh OCR scan of the page, matched by kind and by the
  // value as printed: the scan reads a tab or a no-break space as a space,
  // and a mu as the micro sign, and the value is on the page all the same.
  void ocr_route(Routed& r) {
    r.reason = PaintStatus::ocr_rediscovery_failure;
    if (!services_.dual_pass_ocr_scan) return;
    const int p = r.finding.page_number;
    const std::vector<OcrFinding>& found = scanned_once(ocr_cache_, p, [&] { return ocr_scan(p); });
    const std::u32string printed = printed_value_key(text::to_u32(r.finding.text));
    for (const OcrFinding& of : found) {
      if (of.finding.type != r.finding.type ||
          printed_value_key(text::to_u32(of.finding.text)) != printed) {
        continue;
      }
      if (of.box_parts.empty()) {
        r.rects.push_back(to_points(of.box, dpi_));
      } else {
        for (const Box& part : of.box_parts) r.rects.push_back(to_points(part, dpi_));
      }
    }
  }

  // The OCR scan of page p, one page per call. The first call reads ahead:
  // the pages that the targets from this one on will scan are scanned at
  // once on the page pool, each by its own one-page call, and each page's
  // first call takes that call's outcome (findings or failure) instead of
  // calling again. Every page is still scanned alone, and a page's calls
  // follow one another as they would on one worker, so the results are
  // those of one worker.
  FindingsByPage ocr_scan(int p) {
    if (!read_ahead_) {
      read_ahead_ = true;
      read_ahead(pages_to_scan());
    }
    const auto ahead = scans_ahead_.find(p);
    if (ahead == scans_ahead_.end()) {
      return services_.dual_pass_ocr_scan(input_path_, {p}, options_, scan_targets_, dpi_, lang_);
    }
    ScanAhead outcome = std::move(ahead->second);
    scans_ahead_.erase(ahead);
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    return std::move(outcome.found);
  }

  // The pages, in the order first needed, that the OCR route of the current
  // target and the later ones will scan: the pages of every later target
  // that routes to the OCR scan on what is already known (a text-layer page
  // test that was not made yet is not made here, so such a target is left to
  // its own turn).
  std::vector<int> pages_to_scan() const {
    std::vector<int> pages;
    for (std::size_t i = current_; i < confirmed_.size(); ++i) {
      const Finding& f = confirmed_[i];
      const int p = f.page_number;
      if (f.visibility == Visibility::NON_RENDERING || p < 0 || p >= page_count_ || f.bbox ||
          declares_source_span(f) || f.geometry_only() || f.type == FindingType::STAMP) {
        continue;
      }
      const bool scanned = f.ocr_only || (native_ && native_->count(p) == 0);
      if (!scanned || ocr_cache_.count(p) > 0) continue;
      if (std::find(pages.begin(), pages.end(), p) == pages.end()) pages.push_back(p);
    }
    return pages;
  }

  // Scans `pages` on the pool, one page per call, and keeps each outcome.
  // A page whose call did not start before a cancellation keeps none, so its
  // target calls the scan itself.
  void read_ahead(const std::vector<int>& pages) {
    const int count = static_cast<int>(pages.size());
    const int workers = std::min(workers_, count);
    if (workers <= 1) return;
    PagePool<std::optional<ScanAhead>, std::monostate> pool(
        count, workers, count, [&](std::monostate&, int i) -> std::optional<ScanAhead> {
          const CancelToken* token = bound_cancel_token();
          if (token != nullptr && token->is_set()) return std::nullopt;
          const int p = pages[static_cast<std::size_t>(i)];
          ScanAhead outcome;
          try {
            outcome.found =
                services_.dual_pass_ocr_scan(input_path_, {p}, options_, scan_targets_, dpi_, lang_);
          } catch (...) {
            outcome.failure = std::current_exception();
          }
          return outcome;
        });
    for (int i = 0; i < count; ++i) {
      if (std::optional<ScanAhead> outcome = pool.take(i)) {
        scans_ahead_.emplace(pages[static_cast<std::size_t>(i)], std::move(*outcome));
      }
      pool.done(i);
    }
  }

  // The findings of page p from `cache`, scanning the page on first use; a
  // scan that fails is not stored, so the next target tries it again.
  template <typename Scan>
  static const std::vector<OcrFinding>& scanned_once(FindingsByPage& cache, int p,
                                                     const Scan& scan) {
    auto it = cache.find(p);
    if (it == cache.end()) {
      FindingsByPage found = scan();
      auto hit = found.find(p);
      it = cache.emplace(p, hit == found.end() ? std::vector<OcrFinding>{} : std::move(hit->second))
               .first;
    }
    return it->second;
  }

  // The painting step: the routed rectangles tested against the page,
  // widened by the paint margin and turned into paint boxes.
  PaintTarget paint(Routed r, const OpenPage& open) {
    const Finding& f = r.finding;
    const int p = f.page_number;
    // One occurrence was confirmed: a bound finding that cannot be singled
    // out is not painted at all.
    if (f.source_version && !f.bbox && r.rects.size() > 1) {
      r.rects.clear();
      r.reason = PaintStatus::ambiguous_occurrence;
    }

    std::vector<Box> valid;
    bool invalid = false;
    const bool glyph = single_glyph(f.text);
    const NeighbourGeometry& geometry = neighbor_geometry_.at(p);
    // A page without a text layer is an image: its table rules are in the
    // render only.
    const bool scanned = geometry.glyphs.empty() && geometry.frame.is_identity();
    std::vector<BBox> neighbors = geometry.glyphs;
    neighbors.insert(neighbors.end(), f.neighbor_boxes.begin(), f.neighbor_boxes.end());
    for (const BBox& rect : r.rects) {
      const std::optional<BBox> c = clamp_to_page(rect, open.width, open.height);
      if (!c) {
        invalid = true;
        continue;
      }
      const Image* image = nullptr;
      if ((glyph && thin_glyph_box(*c, geometry.frame)) || scanned) {
        image = &thin_glyph_image(p, open);
      }
      BBox e = expand(*c, PageSize{open.width, open.height},
                      ExpandOptions{.dpi = static_cast<double>(dpi_),
                                    .image = image,
                                    .single_glyph = glyph,
                                    .neighbors = neighbors,
                                    .occurrence_parts = r.rects,
                                    .reach_rules = scanned,
                                    .type_box = scanned,
                                    .frame = geometry.frame});
      // An amount on a scan takes along the minus sign its reading dropped.
      if (scanned && f.type == FindingType::MONEY_AMOUNT) {
        e = reach_leading_sign(*c, e, *image, dpi_);
      }
      valid.push_back(to_paint_box(e, dpi_));
    }
    if (invalid) {
      valid.clear();
      r.reason = PaintStatus::invalid_geometry;
    }
    std::vector<Box> boxes;
    for (const Box& b : valid) {
      if (std::find(boxes.begin(), boxes.end(), b) == boxes.end()) boxes.push_back(b);
    }
    if (boxes.empty()) return PaintTarget{std::move(r.finding), {}, r.reason};
    return PaintTarget{std::move(r.finding), std::move(boxes), PaintStatus::resolved};
  }

  // The page's render at the paint resolution, made once, for flat single
  // glyphs and for the rules of a page without a text layer.
  const Image& thin_glyph_image(int p, const OpenPage& open) {
    auto it = thin_glyph_images_.find(p);
    if (it == thin_glyph_images_.end()) {
      it = thin_glyph_images_
               .emplace(p, std::make_unique<Image>(render_page_to_image(open.page, dpi_)))
               .first;
    }
    return *it->second;
  }

  const pdf::Document doc_;
  const int page_count_;
  const std::filesystem::path& input_path_;
  const std::vector<Finding>& confirmed_;
  const DetectionOptions& options_;
  const std::optional<NameTargets> scan_targets_;
  const int dpi_;
  const std::string_view lang_;
  const std::string version_;
  const ResolutionServices services_;
  const int workers_;  // of the pool that reads OCR pages ahead

  std::map<int, OpenPage> pages_;
  std::map<int, NeighbourGeometry> neighbor_geometry_;
  std::map<int, std::unique_ptr<Image>> thin_glyph_images_;
  std::optional<std::set<int>> native_;
  FindingsByPage ocr_cache_;
  // A page's first OCR scan, made ahead on the page pool.
  struct ScanAhead {
    FindingsByPage found;
    std::exception_ptr failure;
  };
  std::map<int, ScanAhead> scans_ahead_;
  bool read_ahead_ = false;
  std::size_t current_ = 0;  // the target being resolved
  FindingsByPage stamp_cache_;
  std::map<int, std::vector<OcrWord>> page_words_;
};

}  // namespace

std::vector<PaintTarget> resolve_targets(const std::filesystem::path& input_path,
                                         const std::vector<Finding>& confirmed,
                                         const DetectionOptions& options,
                                         const std::optional<NameTargets>& name_targets, int dpi,
                                         std::string_view lang,
                                         const ProgressCallback& progress_callback, int workers) {
  std::string version = validate_findings(input_path, confirmed);
  ResolutionServices services = resolution_services();

  // The OCR route runs detection again: its name targets hold every
  // confirmed name, however that name was first found.
  NameTargets targets = name_targets ? *name_targets : NameTargets{};
  for (const Finding& f : confirmed) {
    if (f.type != FindingType::NAME) continue;
    const NameTargets forms = expand_name_phrase(text::to_u32(f.text));
    targets.insert(forms.begin(), forms.end());
  }
  std::optional<NameTargets> scan_targets =
      targets.empty() ? std::nullopt : std::optional<NameTargets>(std::move(targets));

  std::vector<PaintTarget> results;
  {
    TargetResolver resolver(input_path, confirmed, options, std::move(scan_targets), dpi, lang,
                            version, std::move(services), workers);
    results = resolver.run(progress_callback);
  }  // renders, pages and the document are closed here, on every way out

  assert_version(input_path, version);
  return results;
}

// ---------------------------------------------------------------- export

namespace {

// One finding per occurrence key, at the place where the key first occurs,
// the later finding of a repeated key taking the earlier one's place.
std::vector<Finding> dedupe_by_occurrence(const std::vector<Finding>& findings) {
  std::vector<Finding> out;
  std::unordered_map<OccurrenceKey, std::size_t> index;
  for (const Finding& f : findings) {
    auto [it, inserted] = index.emplace(occurrence_key(f), out.size());
    if (inserted) {
      out.push_back(f);
    } else {
      out[it->second] = f;
    }
  }
  return out;
}

}  // namespace

namespace confirmed_export {

VezizeionSummary vezize_confirmed_findings(const std::filesystem::path& input_path,
                                           const std::optional<std::filesystem::path>& output_path,
                                           const std::vector<Finding>& confirmed_findings,
                                           const DetectionOptions& options,
                                           const std::optional<NameTargets>& name_targets, int dpi,
                                           std::string_view lang,
                                           const ProgressCallback& progress_callback) {
  const std::filesystem::path output = output_path ? *output_path : default_output_path(input_path);
  separate_output(input_path, output);
  platform::check_output_folder(output);
  const std::string version = document_version(input_path);
  // Every later reading is of the snapshot copy; a source that the engine
  // cannot open is refused here, under the name the user gave it.
  pdf::Document::open(input_path);
  const std::vector<Finding> confirmed = dedupe_by_occurrence(confirmed_findings);

  std::vector<PaintOutcome> painted_list;
  std::vector<PaintOutcome> failures;
  int painted = 0;
  source_snapshot(input_path, confirmed, [&](const std::filesystem::path& snapshot) {
    std::map<int, std::vector<Box>> boxes_by_page;
    for (PaintTarget& t : resolve_targets(snapshot, confirmed, options, name_targets, dpi, lang,
                                          progress_callback)) {
      if (t.boxes.empty()) {
        failures.push_back(PaintOutcome{.finding = std::move(t.finding), .status = t.reason});
        continue;
      }
      std::vector<Box>& page_boxes = boxes_by_page[t.finding.page_number];
      page_boxes.insert(page_boxes.end(), t.boxes.begin(), t.boxes.end());
      const int count = static_cast<int>(t.boxes.size());
      painted_list.push_back(
          PaintOutcome{std::move(t.finding), PaintStatus::painted, count, t.boxes, t.boxes, dpi});
    }

    const platform::TemporaryFolder folder(platform::folder_of(output), "vezize-export-");
    const std::filesystem::path temporary = folder.path() / "sanitized.pdf";
    painted = vezize_native_pdf(snapshot, temporary, {}, PaintColour{}, dpi, boxes_by_page);
    assert_version(input_path, version);
    separate_output(input_path, output);
    platform::move_into_place(temporary, output);
  });

  int expected = 0;
  for (const PaintOutcome& o : painted_list) expected += o.box_count;
  if (painted != expected) {
    for (const PaintOutcome& o : painted_list) {
      failures.push_back(PaintOutcome{
          o.finding, PaintStatus::routing_failure, 0, o.submitted_boxes, {}, o.paint_dpi});
    }
    painted_list.clear();
  }

  VezizeionSummary summary{output, {}, {}};
  for (const PaintOutcome& o : painted_list) summary.findings.push_back(o.finding);
  summary.outcomes = std::move(painted_list);
  summary.outcomes.insert(summary.outcomes.end(), std::make_move_iterator(failures.begin()),
                          std::make_move_iterator(failures.end()));
  return summary;
}

}  // namespace confirmed_export

}  // namespace quorvel
