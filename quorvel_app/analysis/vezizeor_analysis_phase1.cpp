// Phase 1 of the analysis: the driver, its run state and its stages.
//
// Work that belongs to one page (the text detectors of a native page, its
// glyph passes, the render and OCR of a scanned page, a page's stamps and
// span completion) runs as a page job; whatever joins the document's lists
// runs in the merge of that job, on the calling thread and in page order,
// so the result never depends on which page finished first.
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <tuple>

#include "analysis/analysis_services.h"
#include "analysis/page_work.h"
#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "base/text.h"
#include "detectors/context_fields.h"
#include "detectors/detector_finders.h"
#include "detectors/table_fields.h"
#include "export/paint_geometry.h"
#include "fields/find_native_structured_fields.h"
#include "location/occurrences.h"
#include "money/detector_text.h"
#include "money/money_adapter.h"
#include "names/all_numbers.h"
#include "names/en_ner_detect.h"
#include "names/entity_spans.h"
#include "names/first_name_detect.h"
#include "names/name_spans.h"
#include "names/native_given_names.h"
#include "names/pdf_ocr_pipeline_names.h"
#include "names/person_context.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_classify.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel {

namespace {

using WordsByPage = std::vector<std::pair<int, SharedOcrEvidence>>;

// The working values that the stages share; they live for one run.
struct RunState {
  std::string source_version;
  std::vector<int> native_pages;   // ascending
  std::vector<int> scanned_pages;  // ascending
  int total_pages = 0;
  int current_page = 0;  // pages finished
  std::vector<Finding> findings;
  std::vector<StructuredRegion> structured_regions;
  std::vector<std::pair<std::u32string, int>> native_page_texts;  // page order
  WordsByPage scanned_words_by_page;                              // scan order
  CoverageIndex::OcrByPage occurrence_ocr_by_page;
  std::map<int, PageSize> numeric_page_sizes;  // with all_numbers only
};

// What one run was asked to do, and how.
struct RunInputs {
  const std::filesystem::path& input_path;
  const DetectionOptions& options;
  const std::optional<NameTargets>& name_targets;
  int dpi;
  std::string_view lang;
  const std::function<void(int, int)>& progress;
  const AnalysisSettings& settings;
};

bool any_switch_on(const DetectionOptions& options) {
  return std::any_of(DETECTION_OPTION_FIELDS.begin(), DETECTION_OPTION_FIELDS.end(),
                     [&](const auto& field) { return options.*field.second; });
}

bool is_mixed_person_span(const Finding& f) {
  return f.association_context && f.association_context->starts_with(MIXED_PERSON_CONTEXT);
}

using PageKey = std::tuple<FindingType, std::string, int>;

PageKey page_key(const Finding& f) { return {f.type, f.text, f.page_number}; }

void append(std::vector<Finding>& to, std::vector<Finding> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

class Phase1 {
 public:
  explicit Phase1(const RunInputs& in)
      : in_(in),
        pool_(in.input_path, in.settings.workers),
        cache_(in.settings.cache != nullptr ? *in.settings.cache : shared_ocr_cache()) {}

  AnalysisFindings<Finding> run() {
    stage(AnalysisStage::SOURCE_VERSION);
    state_.source_version = document_version(in_.input_path);
    OcrCache::Run words(cache_, state_.source_version);
    words_ = &words;

    stage(AnalysisStage::CLASSIFY);
    const PdfClassification classification = classify_pdf(in_.input_path);
    check_cancelled();

    stage(AnalysisStage::RUN_STATE);
    state_.native_pages = classification.native_page_numbers();
    state_.scanned_pages = classification.scanned_page_numbers();
    state_.total_pages = static_cast<int>(state_.native_pages.size() + state_.scanned_pages.size());
    // The page threads start while the native source is read.
    pool_.start_threads(state_.total_pages);

    std::shared_ptr<const SourceAnalysis> native_source;
    if (!state_.native_pages.empty()) {
      stage(AnalysisStage::NATIVE_SOURCE);
      native_source = source_analysis(in_.input_path, state_.source_version);
    }
    stage(AnalysisStage::NATIVE_TEXT);
    native_text_pass(native_source.get());
    native_page_pass();
    if (in_.options.postal_code) postcodes_after_addresses();
    if (!state_.scanned_pages.empty()) {
      stage(AnalysisStage::SCANNED_PAGES);
      scanned_pass();
    }
    stage(AnalysisStage::CANCEL_CHECK);
    check_cancelled();
    if (in_.options.names) {
      stage(AnalysisStage::NAME_COVERAGE);
      name_coverage();
    }
    if (in_.options.stamp) {
      stage(AnalysisStage::STAMPS);
      stamps();
    }
    stage(AnalysisStage::SECOND_LOCATION);
    check_cancelled();
    state_.findings = located_findings(state_.occurrence_ocr_by_page);
    check_cancelled();
    // That was the run's last cancellation point: from here on the engines
    // the remaining stages call see no cancel token, so a late cancel
    // cannot stop the run.
    const analysis_control_detail::SlotBinding not_cancellable(nullptr);
    if (in_.options.company_name || in_.options.names || in_.options.en_names) {
      stage(AnalysisStage::COMPLETION);
      complete_native_spans();
      complete_scanned_spans();
    }
    if (in_.options.names) {
      stage(AnalysisStage::PERSON_RECOVERY);
      recover_persons();
    }
    stage(AnalysisStage::MASKS);
    pool_.close_documents();  // no pass reads pages from here on
    std::vector<Finding> list = name_spans::prefer_complete(state_.findings);
    list = table_fields::prefer_complete(list);
    list = filter_company_names_matching_person_names(list);
    const KeepMask keep_containment = dedupe_overlapping_findings(list);
    const KeepMask keep_source = dedupe_duplicate_name_sources(list);

    stage(AnalysisStage::VERSION_CHECK);
    assert_version(in_.input_path, state_.source_version);

    stage(AnalysisStage::FINAL_LIST);
    std::vector<Finding> final_list;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!keep_containment[i] || !keep_source[i]) continue;
      Finding kept = std::move(list[i]);
      kept.source_version = state_.source_version;
      final_list.push_back(std::move(kept));
    }
    if (in_.options.all_numbers) {
      stage(AnalysisStage::ALL_NUMBERS);
      final_list = all_numbers::reconcile(
          all_numbers::raster_page_bounds(final_list, state_.numeric_page_sizes, in_.dpi));
    }
    stage(AnalysisStage::NEIGHBORS);
    std::map<int, std::vector<BBox>> neighbors;
    for (const auto& [page, page_words] : state_.scanned_words_by_page) {
      neighbors[page] = ocr_token_boxes(*page_words, in_.dpi);
    }
    for (Finding& f : final_list) {
      const auto boxes = neighbors.find(f.page_number);
      f.neighbor_boxes = boxes != neighbors.end() ? boxes->second : std::vector<BBox>{};
    }
    AnalysisFindings<Finding> result(std::move(final_list), state_.structured_regions);
    words.commit();
    return result;
  }

 private:
  void stage(AnalysisStage s) const {
    if (in_.settings.on_stage) in_.settings.on_stage(s);
  }

  void page_done() {
    ++state_.current_page;
    if (in_.progress) in_.progress(state_.current_page, state_.total_pages);
  }

  std::set<int> native_set() const {
    return {state_.native_pages.begin(), state_.native_pages.end()};
  }

  // The findings with their physical occurrences (locate_analysis). The
  // text-layer searches of a page depend on the page and the finding alone,
  // so they run on the pool, with other work of the page or alone
  // (located_findings), and the occurrences are joined on this thread in the
  // findings' order, as one worker joins them.
  class Location {
   public:
    Location(const std::vector<Finding>& findings, const std::set<int>& native) : native_(native) {
      records_.reserve(findings.size());
      for (std::size_t i = 0; i < findings.size(); ++i) {
        records_.push_back(std::make_shared<const Finding>(findings[i]));
        if (located_on_text_layer(*records_.back(), native_)) {
          on_page_[records_.back()->page_number].push_back(i);
        }
      }
      copies_.resize(records_.size());
    }

    // The pages that hold a finding to search for.
    std::vector<int> pages() const {
      std::vector<int> out;
      for (const auto& entry : on_page_) out.push_back(entry.first);
      return out;
    }

    // The searches of page `p`, on a worker; none when it holds no finding.
    std::vector<std::vector<Finding>> search(const pdf::Page& page, int p) const {
      const auto it = on_page_.find(p);
      if (it == on_page_.end()) return {};
      const pdf::TextPage text_page = page.text_page();
      std::vector<std::vector<Finding>> found;
      for (const std::size_t i : it->second) {
        found.push_back(text_layer_occurrences(text_page, *records_[i]));
      }
      return found;
    }

    // Takes what search found on page `p`, on this thread.
    void take(int p, std::vector<std::vector<Finding>> found) {
      const auto it = on_page_.find(p);
      if (it == on_page_.end()) return;
      for (std::size_t k = 0; k < found.size(); ++k) copies_[it->second[k]] = std::move(found[k]);
    }

    std::vector<Finding> located(const std::map<int, std::vector<OcrFinding>>& ocr_by_page,
                                 int dpi) {
      std::vector<Finding> out;
      for (const auto& located :
           locate_analysis(records_, native_, ocr_by_page, dpi,
                           [&](std::size_t i) { return std::move(copies_[i]); })) {
        out.push_back(*located);
      }
      return out;
    }

   private:
    const std::set<int>& native_;
    std::vector<std::shared_ptr<const Finding>> records_;
    std::map<int, std::vector<std::size_t>> on_page_;  // indexes of the records to search
    std::vector<std::vector<Finding>> copies_;
  };

  std::vector<Finding> located_findings(const std::map<int, std::vector<OcrFinding>>& ocr_by_page) {
    const std::set<int> native = native_set();
    Location location(state_.findings, native);
    pool_.run(
        location.pages(),
        [&](PageWorker& worker, int p) {
          return location.search(worker.document().load_page(p), p);
        },
        [&](int p, std::vector<std::vector<Finding>> found) {
          location.take(p, std::move(found));
        });
    return location.located(ocr_by_page, in_.dpi);
  }

  const OcrEvidence* scanned_words(int page) const {
    for (const auto& [p, words] : state_.scanned_words_by_page) {
      if (p == page) return words.get();
    }
    return nullptr;
  }

  // ------------------------------------------------------------ native pages

  void native_text_pass(const SourceAnalysis* source) {
    if (source == nullptr) return;
    DetectionOptions text_options = in_.options;
    text_options.money_amount = false;
    const NameTargets* targets = in_.name_targets ? &*in_.name_targets : nullptr;
    DetectInTextArgs args;
    args.structured_fields = false;
    struct TextPage {
      std::u32string text;
      std::vector<Finding> found;
    };
    pool_.run(
        state_.native_pages,
        [&](PageWorker&, int p) {
          check_cancelled();
          TextPage page{text::to_u32(source->texts.at(static_cast<std::size_t>(p))), {}};
          page.found = detect_in_text(page.text, p, text_options, targets, args);
          return page;
        },
        [&](int p, TextPage page) {
          state_.native_page_texts.emplace_back(std::move(page.text), p);
          append(state_.findings, std::move(page.found));
          page_done();
        });
  }

  // The native pages' geometry (the first location of the text findings,
  // glyph money, structured fields) and their names bound to the glyphs.
  // What each reads depends on its page alone, so one pass reads both for
  // every page; the lists then take them as the two stages one after the
  // other would, in page order.
  void native_page_pass() {
    // The names switches are switches: names are never read without the
    // geometry.
    if (state_.native_pages.empty() || !any_switch_on(in_.options)) return;
    const bool names =
        (in_.options.names || in_.options.en_names) && !state_.native_page_texts.empty();
    stage(AnalysisStage::NATIVE_GEOMETRY);
    const std::set<int> native = native_set();
    Location location(state_.findings, native);
    struct NativePage {
      std::vector<std::vector<Finding>> located;
      std::vector<Finding> money;
      std::vector<Finding> fields;
      std::vector<Finding> names;
    };
    // Each page is read in two jobs, its structured fields (some three
    // fifths of its work) and the rest: jobs smaller than a page let the
    // workers end the pass closer together.
    std::vector<int> jobs(2 * state_.native_pages.size());
    std::iota(jobs.begin(), jobs.end(), 0);
    const auto page_of = [&](int job) {
      return state_.native_pages[static_cast<std::size_t>(job / 2)];
    };
    std::vector<NativePage> read(state_.native_pages.size());
    pool_.run(
        jobs,
        [&](PageWorker& worker, int job) {
          check_cancelled();
          const int p = page_of(job);
          const pdf::Page page = worker.document().load_page(p);
          NativePage found;
          if (job % 2 == 0) {
            found.fields =
                native_structured_fields::find_native_structured_fields(page, in_.options, p);
            return found;
          }
          found.located = location.search(page, p);
          if (in_.options.money_amount) found.money = money::native_findings(page, p);
          if (names) found.names = native_person_entities(page, text_of(p), p, in_.options);
          return found;
        },
        [&](int job, NativePage found) {
          NativePage& into = read[static_cast<std::size_t>(job / 2)];
          if (job % 2 == 0) {
            into.fields = std::move(found.fields);
            return;
          }
          location.take(page_of(job), std::move(found.located));
          into.money = std::move(found.money);
          into.names = std::move(found.names);
        });
    state_.findings = location.located({}, in_.dpi);
    for (NativePage& page : read) {
      append(state_.findings, std::move(page.money));
      for (Finding& field : page.fields) join_structured_field(state_.findings, field);
    }
    if (!names) return;
    stage(AnalysisStage::NATIVE_NAMES);
    for (NativePage& page : read) append(state_.findings, std::move(page.names));
  }

  // The postcode printed after an address found on a native page, whatever
  // found it (a street prefix, its label, a table's label cell), also where
  // it stands as a run or cell of its own: the address's label is its label.
  void postcodes_after_addresses() {
    std::set<PageKey> listed;
    for (const Finding& f : state_.findings) {
      if (f.type == FindingType::POSTAL_CODE) listed.insert(page_key(f));
    }
    const std::set<int> native = native_set();
    std::vector<Finding> added;
    for (const Finding& f : state_.findings) {
      if (f.type != FindingType::ADDRESS || native.count(f.page_number) == 0) continue;
      for (const std::u32string& code :
           context_fields::postcodes_after(text_of(f.page_number), text::to_u32(f.text))) {
        Finding postcode(FindingType::POSTAL_CODE,
                         text::to_utf8(normalize_finding_whitespace(code)), f.page_number,
                         std::string(finding_source::regex));
        if (listed.insert(page_key(postcode)).second) added.push_back(std::move(postcode));
      }
    }
    append(state_.findings, std::move(added));
  }

  const std::u32string& text_of(int page) const {
    static const std::u32string empty;
    for (const auto& [text, p] : state_.native_page_texts) {
      if (p == page) return text;
    }
    return empty;
  }

  // ------------------------------------------------------------ scanned pages

  struct ScannedPage {
    SharedOcrEvidence words;
    std::vector<OcrFinding> found;
    std::vector<StructuredRegion> regions;
    std::vector<OcrFinding> names;
    std::optional<PageSize> size;
  };

  ScannedPage read_scanned_page(PageWorker& worker, int p) const {
    const auto& find_ocr = in_.settings.services.find_ocr_findings;
    if (!find_ocr) throw std::logic_error("phase 1 needs the OCR page detector");
    check_cancelled();
    ScannedPage scanned;
    {
      const pdf::Page page = worker.document().load_page(p);
      if (in_.options.all_numbers)
        scanned.size = PageSize{page.width(), page.height()};
      // The render is made only when the cache has no words for the page,
      // and dropped with the OCR. A scanned page's turn is found by the
      // reading itself.
      scanned.words = words_->words(p, in_.dpi, in_.lang, std::nullopt, [&] {
        return ocr_words(render_page_to_image(page, in_.dpi), in_.lang);
      });
    }
    const OcrEvidence& words = *scanned.words;
    scanned.found = find_ocr(words, in_.options, in_.name_targets, p);
    scanned.regions = bind_regions(words, std::span<const OcrFinding>(scanned.found), p,
                                   state_.source_version, in_.dpi, in_.options.money_amount);
    // The name passes read the page as its text runs; what they find goes
    // back into the render's pixels.
    if (in_.options.names || in_.options.en_names) {
      const OcrEvidence upright = evidence_to_upright(words);
      if (in_.options.names) scanned.names = find_first_name_ocr_pairs(upright, p);
      if (in_.options.en_names) {
        std::vector<OcrFinding> en = find_en_ner_ocr_findings(upright, p);
        scanned.names.insert(scanned.names.end(), en.begin(), en.end());
      }
      for (OcrFinding& f : scanned.names) f = words.turn.to_render(f);
    }
    return scanned;
  }

  void merge_scanned_page(int p, ScannedPage scanned) {
    state_.scanned_words_by_page.emplace_back(p, scanned.words);
    if (scanned.size) state_.numeric_page_sizes[p] = *scanned.size;
    state_.structured_regions.insert(state_.structured_regions.end(), scanned.regions.begin(),
                                     scanned.regions.end());
    std::vector<OcrFinding>& occurrences = state_.occurrence_ocr_by_page[p];
    occurrences = scanned.found;
    std::set<PageKey> seen_page_keys;
    for (const OcrFinding& f : dedupe_ocr_findings_by_box(scanned.found)) {
      if (f.finding.type == FindingType::MONEY_AMOUNT) {
        state_.findings.push_back(from_ocr(f, in_.dpi));
        continue;
      }
      const bool new_key = seen_page_keys.insert(page_key(f.finding)).second;
      if (f.finding.type == FindingType::EMAIL || new_key) state_.findings.push_back(f.finding);
    }
    for (OcrFinding& f : scanned.names) {
      if (seen_page_keys.insert(page_key(f.finding)).second) state_.findings.push_back(f.finding);
      occurrences.push_back(std::move(f));
    }
    page_done();
  }

  void scanned_pass() {
    pool_.run(
        state_.scanned_pages,
        [&](PageWorker& worker, int p) { return read_scanned_page(worker, p); },
        [&](int p, ScannedPage scanned) { merge_scanned_page(p, std::move(scanned)); });
  }

  // ------------------------------------------------------------ across the document

  void name_coverage() {
    NameCoverageInputs inputs;
    inputs.native_page_texts = state_.native_page_texts;
    inputs.scanned_words_by_page = state_.scanned_words_by_page;
    inputs.options = in_.options;
    inputs.native_geometry_path = in_.input_path;
    inputs.ocr_by_page = &state_.occurrence_ocr_by_page;
    inputs.dpi = in_.dpi;
    inputs.source_version = state_.source_version;
    inputs.workers = in_.settings.workers;
    add_name_coverage_findings(state_.findings, inputs);
    extend_occurrence_record(state_.findings, state_.occurrence_ocr_by_page,
                             state_.scanned_words_by_page, in_.name_targets, in_.options, in_.dpi,
                             state_.source_version, detect_ocr_coverage, in_.settings.workers);
    replay_mixed_person_spans(state_.findings, state_.occurrence_ocr_by_page,
                              state_.scanned_words_by_page, in_.dpi);
  }

  void stamps() {
    std::vector<int> pages = state_.native_pages;
    pages.insert(pages.end(), state_.scanned_pages.begin(), state_.scanned_pages.end());
    // The stamp search reads word pixels at DEFAULT_DPI: the scanned pages'
    // words serve only when they were read at that resolution.
    const bool words_fit = in_.dpi == DEFAULT_DPI;
    pool_.run(
        pages,
        [&](PageWorker& worker, int p) {
          const OcrEvidence* known = words_fit ? scanned_words(p) : nullptr;
          const pdf::Page page = worker.document().load_page(p);
          std::vector<Finding> found;
          for (ImageFinding& stamp : find_stamp_images_on_page(page, p, known, words_)) {
            Finding f = std::move(stamp.finding);
            f.bbox = stamp_device_box(stamp.pdf_box, page.height());
            found.push_back(std::move(f));
          }
          return found;
        },
        [&](int, std::vector<Finding> found) { append(state_.findings, std::move(found)); });
  }

  void complete_native_spans() {
    struct Completed {
      bool ran = false;
      std::vector<Finding> findings;
    };
    // A page's completion sees only its own findings, whose order the
    // moves of the other pages leave alone: every page works on the list
    // as it stands before the first move.
    std::map<int, std::vector<Finding>> by_page;
    for (const Finding& f : state_.findings) by_page[f.page_number].push_back(f);
    pool_.run(
        state_.native_pages,
        [&](PageWorker& worker, int p) {
          Completed completed;
          if (!entity_spans::may_complete_native(text_of(p), in_.options)) return completed;
          const auto on_page = by_page.find(p);
          completed.ran = true;
          completed.findings = entity_spans::native_complete(
              worker.document().load_page(p),
              on_page != by_page.end() ? on_page->second : std::vector<Finding>{}, in_.options, p);
          return completed;
        },
        [&](int p, Completed completed) {
          if (!completed.ran) return;
          std::erase_if(state_.findings, [p](const Finding& f) { return f.page_number == p; });
          append(state_.findings, std::move(completed.findings));
        });
  }

  void complete_scanned_spans() {
    static constexpr std::array<std::string_view, 4> additions{
        finding_source::name_span_review, finding_source::company_span,
        finding_source::name_local_component_review, finding_source::compound_name_review};
    for (const auto& [p, words] : state_.scanned_words_by_page) {
      // Completed on the page turned upright, and turned back.
      const RenderTurn& turn = words->turn;
      std::vector<OcrFinding> record;
      for (const OcrFinding& f : state_.occurrence_ocr_by_page[p]) {
        record.push_back(turn.to_upright(f));
      }
      std::vector<OcrFinding> completed =
          entity_spans::ocr_complete(evidence_to_upright(*words), record, in_.options, p);
      for (OcrFinding& c : completed) c = turn.to_render(c);
      std::vector<std::pair<std::optional<BBox>, std::vector<BBox>>> retained;
      for (const OcrFinding& c : completed) {
        if (!is_mixed_person_span(c.finding)) continue;
        const Finding located = from_ocr(c, in_.dpi);
        retained.emplace_back(located.bbox, located.bbox_parts);
      }
      const int page = p;
      std::erase_if(state_.findings, [&](const Finding& f) {
        return f.page_number == page && is_mixed_person_span(f) &&
               std::find(retained.begin(), retained.end(), std::make_pair(f.bbox, f.bbox_parts)) ==
                   retained.end();
      });
      for (const OcrFinding& c : completed) {
        if (std::find(additions.begin(), additions.end(), c.finding.source) != additions.end()) {
          state_.findings.push_back(from_ocr(c, in_.dpi));
        }
      }
    }
  }

  void recover_persons() {
    // A turned scanned page is searched upright: its words, and the
    // findings on it (points at the render's resolution), turned back after.
    PageTurns turns;
    std::vector<person_context::PageTokens> person_pages;
    for (const auto& [p, words] : state_.scanned_words_by_page) {
      turns.set(p, words->turn);
      person_pages.push_back(
          {p, person_context::ocr_tokens(evidence_to_upright(*words), in_.dpi), {}});
    }
    pool_.run(
        state_.native_pages,
        [&](PageWorker& worker, int p) {
          return person_context::native_tokens(worker.document().load_page(p));
        },
        [&](int, person_context::PageTokens tokens) { person_pages.push_back(std::move(tokens)); });
    const double pixels_per_point = in_.dpi / 72.0;
    state_.findings = turns.to_render(
        person_context::recover(person_pages,
                                turns.to_upright(std::move(state_.findings), pixels_per_point),
                                state_.source_version, in_.settings.workers, &pool_.crew()),
        pixels_per_point);
    if (state_.native_pages.empty()) return;
    // A page's given names read and replace findings of that page alone, so
    // every page works on the list as it stands and the changes apply
    // together, in page order, as they would one page after the other.
    std::vector<native_given_names::PageNames> changes;
    pool_.run(
        state_.native_pages,
        [&](PageWorker& worker, int p) {
          return native_given_names::page_names(worker.document().load_page(p), state_.findings, p,
                                                state_.source_version);
        },
        [&](int, std::optional<native_given_names::PageNames> page) {
          if (page) changes.push_back(std::move(*page));
        });
    state_.findings = native_given_names::apply(state_.findings, changes);
  }

  const RunInputs& in_;
  PageWork pool_;
  OcrCache& cache_;
  OcrCache::Run* words_ = nullptr;
  RunState state_;
};

}  // namespace

AnalysisFindings<Finding> analyze_pdf(const std::filesystem::path& input_path,
                                      const DetectionOptions& options,
                                      const std::optional<NameTargets>& name_targets, int dpi,
                                      std::string_view lang,
                                      const std::function<void(int, int)>& progress_callback,
                                      const AnalysisSettings& settings) {
  install_analysis_services();
  const RunInputs inputs{input_path, options, name_targets, dpi, lang, progress_callback, settings};
  return Phase1(inputs).run();
}

AnalysisFindings<Finding> analyze_pdf(const std::filesystem::path& input_path,
                                      const DetectionOptions& options,
                                      const std::optional<NameTargets>& name_targets, int dpi,
                                      std::string_view lang,
                                      const std::function<void(int, int)>& progress_callback) {
  return analyze_pdf(input_path, options, name_targets, dpi, lang, progress_callback,
                     AnalysisSettings{});
}

}  // namespace quorvel
