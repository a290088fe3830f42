#include "export/confirmed_export.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "base/analysis_control.h"
#include "base/text.h"
#include "export/paint_geometry.h"
#include "location/occurrences.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"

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

constexpr std::string_view kVisualReviewSource = "money_core_visual_review";

bool declares_source_span(const Finding& f) { return f.money && f.money->source_span.has_value(); }

bool geometry_only(const ResolutionServices& services, const Finding& f) {
  if (services.geometry_only) return services.geometry_only(f);
  return f.money.has_value() && f.source == kVisualReviewSource;
}

// A paint box at `dpi`, v x dpi / 72 outward to whole pixels.
PaintBox to_paint_box(const BBox& r, int dpi) {
  return PaintBox{static_cast<long long>(std::floor(r.x0 * dpi / 72)),
                  static_cast<long long>(std::floor(r.y0 * dpi / 72)),
                  static_cast<long long>(std::ceil(r.x1 * dpi / 72)),
                  static_cast<long long>(std::ceil(r.y1 * dpi / 72))};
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

struct OpenPage {
  pdf::Page page;
  double width = 0;
  double height = 0;
};

}  // namespace

std::vector<PaintTarget> resolve_targets(const std::filesystem::path& input_path,
                                         const std::vector<Finding>& confirmed,
                                         const DetectionOptions& options,
                                         const std::optional<NameTargets>& name_targets, int dpi,
                                         std::string_view lang,
                                         const ProgressCallback& progress_callback) {
  const std::string version = validate_findings(input_path, confirmed);
  const ResolutionServices services = resolution_services();

  // The OCR route runs detection again: its name targets hold every
  // confirmed name, however that name was first found.
  NameTargets targets = name_targets ? *name_targets : NameTargets{};
  for (const Finding& f : confirmed) {
    if (f.type != FindingType::NAME) continue;
    const NameTargets forms = expand_name_phrase(text::to_u32(f.text));
    targets.insert(forms.begin(), forms.end());
  }
  const std::optional<NameTargets> scan_targets =
      targets.empty() ? std::nullopt : std::optional<NameTargets>(targets);

  std::optional<std::set<int>> native;
  auto is_native = [&](int p) {
    if (!native) {
      const bool needed = std::any_of(confirmed.begin(), confirmed.end(), [](const Finding& f) {
        return f.type != FindingType::STAMP && !f.ocr_only;
      });
      if (!needed) {
        native.emplace();
      } else {
        const std::vector<int> pages = services.native_page_numbers
                                           ? services.native_page_numbers(input_path)
                                           : classify_pdf(input_path).native_page_numbers();
        native.emplace(pages.begin(), pages.end());
      }
    }
    return native->count(p) > 0;
  };

  std::map<int, std::vector<OcrFinding>> ocr_cache;
  std::map<int, std::vector<OcrFinding>> stamp_cache;
  std::vector<PaintTarget> results;
  const int total = static_cast<int>(confirmed.size());

  {
    // Declared before the pages and renders, so those are closed first.
    const pdf::Document doc = pdf::Document::open(input_path);
    const int page_count = doc.page_count();
    std::map<int, OpenPage> pages;
    // Per page: the text layer's glyph rectangles and the page's reading
    // frame, in which the paint margins are measured.
    std::map<int, std::pair<std::vector<BBox>, pdf::ReadingFrame>> neighbor_geometry;
    std::map<int, std::unique_ptr<Image>> thin_glyph_images;

    check_cancelled();
    for (int i = 0; i < total; ++i) {
      check_cancelled();
      Finding f = confirmed[static_cast<std::size_t>(i)];
      std::string reason(paint_status::routing_failure);
      std::vector<BBox> rects;

      if (f.visibility == NON_RENDERING) {
        results.push_back(PaintTarget{f, {}, std::string(paint_status::non_rendering)});
        continue;
      }
      const int p = f.page_number;
      if (p < 0 || p >= page_count) {
        results.push_back(PaintTarget{f, {}, reason});
        continue;
      }
      if (!pages.count(p)) {
        pdf::Page page = doc.load_page(p);
        const double w = page.width();
        const double h = page.height();
        pages.emplace(p, OpenPage{std::move(page), w, h});
      }
      const OpenPage& open = pages.at(p);
      if (!neighbor_geometry.count(p)) {
        std::vector<BBox> glyphs;
        pdf::ReadingFrame frame;
        try {
          const pdf::TextPage text_page = open.page.text_page();
          glyphs = native_token_boxes(text_page);
          frame = text_page.frame();
        } catch (const std::exception&) {
          glyphs.clear();  // the page then has no native neighbours
        }
        neighbor_geometry.emplace(p, std::pair{std::move(glyphs), frame});
      }

      bool settled = false;
      try {
        // Off-page proof: a visible text-layer rectangle outside the page
        // may belong to text that is clipped away and never shown.
        const std::vector<BBox> own = f.rectangles();
        if (f.visibility == VISIBLE && f.bbox && !f.ocr_only &&
            off_page(own, open.width, open.height) &&
            (f.source_version == version || is_native(p))) {
          if (std::optional<Finding> h = classify_non_rendering_native(open.page, f)) {
            results.push_back(PaintTarget{*h, {}, std::string(paint_status::non_rendering)});
            settled = true;
          }
        }
        if (settled) {
          // reported below
        } else if (f.bbox) {
          reason = paint_status::no_bbox;
          rects = own;
        } else if (declares_source_span(f) || geometry_only(services, f)) {
          reason = paint_status::no_bbox;
        } else if (f.type == FindingType::STAMP) {
          reason = paint_status::stamp_geometry_failure;
          if (services.stamp_ocr_findings_by_page) {
            if (!stamp_cache.count(p)) {
              std::map<int, std::vector<OcrFinding>> found =
                  services.stamp_ocr_findings_by_page(input_path, {p}, dpi);
              auto it = found.find(p);
              stamp_cache.emplace(
                  p, it == found.end() ? std::vector<OcrFinding>{} : std::move(it->second));
            }
            for (const OcrFinding& of : stamp_cache.at(p)) {
              if (of.finding.text == f.text) rects.push_back(to_points(of.box, dpi));
            }
          }
        } else if (!f.ocr_only && is_native(p)) {
          reason = paint_status::no_bbox;
          rects = native_boxes(open.page, f.text);
          if (rects.empty()) {
            if (std::optional<Finding> h = classify_non_rendering_native(open.page, f)) {
              f = *h;
              reason = paint_status::non_rendering;
            }
          }
        } else {
          reason = paint_status::ocr_rediscovery_failure;
          if (services.dual_pass_ocr_scan) {
            if (!ocr_cache.count(p)) {
              std::map<int, std::vector<OcrFinding>> found =
                  services.dual_pass_ocr_scan(input_path, {p}, options, scan_targets, dpi, lang);
              auto it = found.find(p);
              ocr_cache.emplace(
                  p, it == found.end() ? std::vector<OcrFinding>{} : std::move(it->second));
            }
            for (const OcrFinding& of : ocr_cache.at(p)) {
              if (of.finding.type != f.type || of.finding.text != f.text) continue;
              if (of.box_parts.empty()) {
                rects.push_back(to_points(of.box, dpi));
              } else {
                for (const Box& part : of.box_parts) rects.push_back(to_points(part, dpi));
              }
            }
          }
        }
      } catch (const std::exception&) {
        // The routing of this target stops with the reason it had reached.
        // A cancellation caught here is raised by the next poll.
        rects.clear();
      }

      if (!settled) {
        // One occurrence was confirmed: a bound finding that cannot be
        // singled out is not painted at all.
        if (f.source_version && !f.bbox && rects.size() > 1) {
          rects.clear();
          reason = paint_status::ambiguous_occurrence;
        }

        std::vector<PaintBox> valid;
        bool invalid = false;
        const bool glyph = single_glyph(f.text);
        const auto& [page_glyphs, frame] = neighbor_geometry.at(p);
        std::vector<BBox> neighbors = page_glyphs;
        neighbors.insert(neighbors.end(), f.neighbor_boxes.begin(), f.neighbor_boxes.end());
        for (const BBox& r : rects) {
          const std::optional<BBox> c = clamp_to_page(r, open.width, open.height);
          if (!c) {
            invalid = true;
            continue;
          }
          const Image* image = nullptr;
          if (glyph && thin_glyph_box(*c, frame)) {
            auto it = thin_glyph_images.find(p);
            if (it == thin_glyph_images.end()) {
              it = thin_glyph_images
                       .emplace(p, std::make_unique<Image>(render_page_to_image(open.page, dpi)))
                       .first;
            }
            image = it->second.get();
          }
          const BBox e = expand(*c, PageSize{open.width, open.height},
                                ExpandOptions{.dpi = static_cast<double>(dpi),
                                              .image = image,
                                              .single_glyph = glyph,
                                              .neighbors = neighbors,
                                              .occurrence_parts = rects,
                                              .frame = frame});
          valid.push_back(to_paint_box(e, dpi));
        }
        if (invalid) {
          valid.clear();
          reason = paint_status::invalid_geometry;
        }
        std::vector<PaintBox> boxes;
        for (const PaintBox& b : valid) {
          if (std::find(boxes.begin(), boxes.end(), b) == boxes.end()) boxes.push_back(b);
        }
        if (!boxes.empty()) {
          results.push_back(PaintTarget{f, std::move(boxes), std::string(paint_status::resolved)});
        } else {
          results.push_back(PaintTarget{f, {}, reason});
        }
      }
      if (progress_callback) progress_callback(i + 1, total);
    }
    // A cancellation that the routing guard absorbed during the last target
    // has no next target to raise it.
    check_cancelled();
  }  // renders, pages and the document are closed here, on every way out

  assert_version(input_path, version);
  return results;
}

// ---------------------------------------------------------------- export

namespace {

// A new folder "vezize-export-XXXXXX" in `parent`, removed with everything
// in it when the scope ends.
class ExportFolder {
 public:
  explicit ExportFolder(const std::filesystem::path& parent) {
    std::string pattern = (parent / "vezize-export-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
      throw std::filesystem::filesystem_error("cannot create the export folder", parent,
                                              std::error_code(errno, std::generic_category()));
    }
    folder_ = buf.data();
  }
  ~ExportFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;
  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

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
  const std::string version = document_version(input_path);
  const std::vector<Finding> confirmed = dedupe_by_occurrence(confirmed_findings);

  std::vector<PaintOutcome> painted_list;
  std::vector<PaintOutcome> failures;
  int painted = 0;
  source_snapshot(input_path, confirmed, [&](const std::filesystem::path& snapshot) {
    std::map<int, std::vector<PaintBox>> boxes_by_page;
    for (PaintTarget& t : resolve_targets(snapshot, confirmed, options, name_targets, dpi, lang,
                                          progress_callback)) {
      if (t.boxes.empty()) {
        failures.push_back(
            PaintOutcome{.finding = std::move(t.finding), .status = std::move(t.reason)});
        continue;
      }
      std::vector<PaintBox>& page_boxes = boxes_by_page[t.finding.page_number];
      page_boxes.insert(page_boxes.end(), t.boxes.begin(), t.boxes.end());
      const int count = static_cast<int>(t.boxes.size());
      painted_list.push_back(PaintOutcome{std::move(t.finding), std::string(paint_status::painted),
                                          count, t.boxes, t.boxes, dpi});
    }

    std::filesystem::path parent = output.parent_path();
    if (parent.empty()) parent = ".";
    const ExportFolder folder(parent);
    const std::filesystem::path temporary = folder.path() / "sanitized.pdf";
    painted = vezize_native_pdf(snapshot, temporary, {}, PaintColour{}, dpi, boxes_by_page);
    assert_version(input_path, version);
    separate_output(input_path, output);
    std::filesystem::rename(temporary, output);
  });

  int expected = 0;
  for (const PaintOutcome& o : painted_list) expected += o.box_count;
  if (painted != expected) {
    for (const PaintOutcome& o : painted_list) {
      failures.push_back(PaintOutcome{o.finding,
                                      std::string(paint_status::routing_failure),
                                      0,
                                      o.submitted_boxes,
                                      {},
                                      o.paint_dpi});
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
