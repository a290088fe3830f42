// The field re-detection of the residual scan: the physical field detectors
// run again over tokens read from the written output itself (OCR words of a
// rendered page, or the glyph tokens of a surviving text layer), never over
// anything of the source.
//
// Boxes stay in token units (render pixels, or points of the text layer)
// while the families run, and become points only when a hit is handed out:
// each coordinate times `scale`, after the turn has mapped a box of the
// upright copy back onto the render.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "base/text.h"
#include "detectors/privacy_layout_fields.h"
#include "detectors/signature_person_fields.h"
#include "detectors/table_fields.h"
#include "detectors/transaction_fields.h"
#include "fields/layout_fields.h"
#include "fields/official_tax_units.h"
#include "fields/tax_office_fields.h"
#include "fields/typed_privacy_fields_association.h"
#include "money/money_core.h"
#include "money/written_money.h"
#include "names/entity_spans.h"
#include "names/person_context.h"
#include "ocr/signature_person_fields_words.h"
#include "residual/residual_scan.h"

namespace quorvel::residual_scan {

namespace {

// One field hit while the families run: its parts in token units.
struct FieldHit {
  std::u32string text;
  std::string label;
  Confidence confidence = Confidence::REVIEW;
  std::vector<TokenBox> parts;
  std::string evidence;
};

class FieldPass {
 public:
  FieldPass(std::span<const FieldToken> tokens, int page_number, double scale, bool fuzzy,
            const DetectionOptions& options, const Image* image, const pdf::ReadingFrame& frame,
            const RenderTurn& turn)
      : tokens_(tokens),
        page_(page_number),
        scale_(scale),
        fuzzy_(fuzzy),
        options_(options),
        image_(image),
        frame_(frame),
        turn_(turn) {}

  std::vector<ResidualFinding> run() {
    identifiers();
    if (options_.money_amount) written_amounts();
    typed_fields();
    if (options_.tax_office()) tax_offices();
    structured_spans();
    std::vector<ResidualFinding> out;
    out.reserve(hits_.size());
    for (const FieldHit& h : hits_) out.push_back(hand_out(h));
    return out;
  }

 private:
  // ------------------------------------------------------------ units

  BBox scaled(const TokenBox& b) const {
    return {b[0] * scale_, b[1] * scale_, b[2] * scale_, b[3] * scale_};
  }

  std::vector<BBox> scaled(const std::vector<TokenBox>& parts) const {
    std::vector<BBox> out;
    out.reserve(parts.size());
    for (const TokenBox& b : parts) out.push_back(scaled(b));
    return out;
  }

  ResidualFinding hand_out(const FieldHit& h) const {
    ResidualFinding out;
    out.page_number = page_;
    out.text = text::to_utf8(h.text);
    out.label = h.label;
    out.confidence = h.confidence;
    out.evidence = h.evidence;
    for (const TokenBox& b : h.parts) {
      if (turn_.is_identity()) {
        out.bbox_parts.push_back(scaled(b));
        continue;
      }
      const Box render = turn_.to_render(Box{b[0], b[1], b[2], b[3]});
      out.bbox_parts.push_back(scaled(TokenBox{render.x0, render.y0, render.x1, render.y1}));
    }
    return out;
  }

  // The boxes of the tokens at `indices`; a token without a box adds none.
  std::vector<TokenBox> token_parts(const std::vector<std::size_t>& indices) const {
    std::vector<TokenBox> parts;
    for (const std::size_t i : indices) {
      if (i < tokens_.size() && tokens_[i].box) parts.push_back(*tokens_[i].box);
    }
    return parts;
  }

  // A hit of `label` whose parts equal `parts` once both are scaled.
  bool holds(std::string_view label, const std::vector<TokenBox>& parts) const {
    const std::vector<BBox> wanted = scaled(parts);
    return std::any_of(hits_.begin(), hits_.end(), [&](const FieldHit& h) {
      return h.label == label && scaled(h.parts) == wanted;
    });
  }

  // ------------------------------------------------------------ families

  void identifiers() {
    AssociationFlags flags;
    flags.fuzzy = fuzzy_;
    for (const IdentifierAssociation& a : associate_identifiers(tokens_, options_, flags, frame_)) {
      const bool has_status = a.validation_status && !a.validation_status->empty();
      const bool reference = a.context.ends_with(":transaction_reference");
      hits_.push_back({a.text, std::string(to_string(a.kind)),
                       has_status || reference ? Confidence::REVIEW : Confidence::HIGH,
                       token_parts(a.indices), has_status ? *a.validation_status : a.context});
    }
  }

  void written_amounts() {
    money::Page page;
    money::Line line;
    for (const FieldToken& t : tokens_) {
      money::Token token;
      token.start = static_cast<std::ptrdiff_t>(page.text.size());
      page.text += t.text;
      page.text += U' ';
      token.end = static_cast<std::ptrdiff_t>(page.text.size()) - 1;
      token.box = t.box;
      line.tokens.push_back(std::move(token));
    }
    line.start = 0;
    line.end = static_cast<std::ptrdiff_t>(page.text.size());
    page.lines.push_back(std::move(line));
    page.number = page_;
    page.provenance = "output";

    const money::Page model = money::physical_page(page);
    const std::vector<money::Resolution> written =
        money::resolutions(model, {.image = image_, .residual = true});
    for (const money::Resolution& r : written) {
      const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(model.text.size());
      const std::ptrdiff_t start = std::clamp<std::ptrdiff_t>(r.start.value_or(0), 0, size);
      const std::ptrdiff_t end = std::clamp<std::ptrdiff_t>(r.end.value_or(start), start, size);
      const bool uncertain =
          std::any_of(r.evidence.begin(), r.evidence.end(),
                      [](const money::Evidence& e) { return e.kind == "GRAMMAR_UNCERTAIN"; });
      hits_.push_back({model.text.substr(static_cast<std::size_t>(start),
                                         static_cast<std::size_t>(end - start)),
                       "MONEY_AMOUNT", r.confidence == "HIGH" ? Confidence::HIGH : Confidence::REVIEW,
                       r.boxes,
                       uncertain ? "written_money_transcription_uncertain" : "written_money_output"});
    }
    // The left edge of the tokens that a span of the model's text touches.
    const auto left_edge = [&](std::ptrdiff_t start, std::ptrdiff_t end) {
      std::optional<double> left;
      for (const money::Line& l : model.lines) {
        for (const money::Token& t : l.tokens) {
          if (!t.box || t.start >= end || start >= t.end) continue;
          left = std::min(left.value_or((*t.box)[0]), (*t.box)[0]);
        }
      }
      return left;
    };
    // A bare amount of a money column reads as money only with its column's
    // header, and figures whose comma OCR lost or whose "€" OCR read as a
    // glued epsilon as money only as OCR read them, which the text checks
    // never see: the analysis's own money rules
    // read them here on the output's geometry.
    for (const money::Resolution& r : money::resolve(model, false)) {
      const bool column = std::any_of(r.evidence.begin(), r.evidence.end(), [](const auto& e) {
        return (e.kind == "FINANCIAL_SCOPE" && e.semantic.starts_with("financial_column")) ||
               (e.kind == "GRAMMAR_REPAIRED" && e.semantic == "ocr_lost_comma") ||
               (e.kind == "CURRENCY_MARKER" && e.semantic == "ocr_glued_euro");
      });
      if (!column || !r.start || !r.end || r.boxes.empty()) continue;
      // A figure wholly left of its column's header stands in the column
      // before it: on the output, the paint of a row's amount leaves the
      // amount's cell empty, and the quantity beside it falls within the
      // money column's share of the row.
      const auto header = std::find_if(r.evidence.begin(), r.evidence.end(),
                                       [](const auto& e) { return e.kind == "FINANCIAL_HEADER"; });
      if (header != r.evidence.end()) {
        const std::optional<double> header_left = left_edge(header->start, header->end);
        const bool left_of_header =
            header_left && std::all_of(r.boxes.begin(), r.boxes.end(), [&](const LineBox& b) {
              return b[2] <= *header_left;
            });
        if (left_of_header) continue;
      }
      hits_.push_back({model.text.substr(static_cast<std::size_t>(*r.start),
                                         static_cast<std::size_t>(*r.end - *r.start)),
                       "MONEY_AMOUNT", r.confidence == "HIGH" ? Confidence::HIGH : Confidence::REVIEW,
                       r.boxes, "money_column_output"});
    }
    if (image_ == nullptr) return;
    for (const money::ReadCents& cents : money::reread_painted_cents(*image_, model, written)) {
      hits_.push_back({cents.text, "MONEY_AMOUNT", Confidence::REVIEW, cents.boxes,
                       "written_money_output_crop"});
    }
  }

  void typed_fields() {
    std::vector<IdentifierAssociation> candidates =
        transaction_fields::associate_parties(tokens_, options_, frame_);
    append(candidates,
           typed_privacy_fields::associate_typed_fields(tokens_, options_, std::nullopt, frame_));
    append(candidates, privacy_layout_fields::layout_fields(tokens_, options_, std::nullopt,
                                                            std::nullopt, frame_));
    if (options_.names || options_.en_names) {
      append(candidates, signature_person_fields::signature_people(tokens_, image_));
      if (image_ != nullptr) {
        append(candidates, signature_person_fields::signature_people_from_paint(*image_, tokens_));
      }
    }
    for (const IdentifierAssociation& a : candidates) {
      std::vector<TokenBox> parts = a.value_boxes.empty() ? token_parts(a.indices) : a.value_boxes;
      const std::string label(to_string(a.kind));
      // associate_typed_fields already holds layout_fields' records, whose
      // kinds are these two: one hit for each such value.
      if ((a.kind == FindingType::TAX_OFFICE || a.kind == FindingType::NAME) &&
          holds(label, parts)) {
        continue;
      }
      hits_.push_back({a.text, label, Confidence::REVIEW, std::move(parts), a.context});
    }
  }

  void tax_offices() {
    std::vector<FieldToken> tax_tokens(tokens_.begin(), tokens_.end());
    TaxFieldOptions tax_options;
    tax_options.residual = true;
    if (image_ != nullptr) {
      tax_tokens = output_tax_tokens(*image_, tokens_);
      tax_options.painted_gap = painted_gap_reader(*image_);
      tax_options.painted_wrap = painted_wrap_reader(*image_);
    }
    std::vector<IdentifierAssociation> items =
        tax_fields(tax_tokens, std::nullopt, tax_options, frame_);
    if (image_ != nullptr) {
      append(items, painted_official_continuations(
                        tax_tokens, privacy_layout_fields::visual_cells(tax_tokens), *image_));
      append(items, reread_output_official_units(*image_, tax_tokens));
    }
    for (const IdentifierAssociation& a : items) {
      if (holds("TAX_OFFICE", a.value_boxes)) continue;
      hits_.push_back(
          {a.text, std::string(to_string(a.kind)), Confidence::REVIEW, a.value_boxes, a.context});
    }
  }

  void structured_spans() {
    std::vector<entity_spans::Token> entity_tokens;
    std::vector<RowKey> rows;
    for (const FieldToken& t : tokens_) {
      auto row = std::find(rows.begin(), rows.end(), t.row);
      if (row == rows.end()) row = rows.insert(rows.end(), t.row);
      if (!t.box) continue;
      entity_tokens.push_back(
          {t.text, t.box, static_cast<std::int64_t>(row - rows.begin()), t.block});
    }
    // Seeds are the hits so far, back in token units (parts scaled, then
    // divided by the scale); a hit without parts has no box and seeds
    // nothing.
    std::vector<Finding> seeds;
    for (const FieldHit& h : hits_) {
      if (h.parts.empty()) continue;
      Finding seed(parse_finding_type(h.label), text::to_utf8(h.text), page_,
                   "label_context_review");
      for (const BBox& b : scaled(h.parts)) {
        seed.bbox_parts.push_back(
            {b.x0 / scale_, b.y0 / scale_, b.x1 / scale_, b.y1 / scale_});
      }
      BBox env = seed.bbox_parts.front();
      for (const BBox& b : seed.bbox_parts) env = envelope(env, b);
      seed.bbox = env;
      seeds.push_back(std::move(seed));
    }
    std::vector<entity_spans::FindingPtr> given;
    for (const Finding& s : seeds) given.push_back(std::make_shared<const Finding>(s));
    for (Finding& f : table_fields::resolve(tokens_, options_, page_)) {
      given.push_back(std::make_shared<const Finding>(std::move(f)));
    }
    entity_spans::ResolveOptions resolve_options;
    resolve_options.company = options_.company_name;
    resolve_options.names = options_.names || options_.en_names;
    resolve_options.address = options_.address;
    resolve_options.afm = options_.afm;
    std::vector<Finding> completed;
    for (const entity_spans::FindingPtr& f :
         entity_spans::resolve(entity_tokens, given, resolve_options)) {
      completed.push_back(*f);
    }
    if (options_.names) {
      const std::vector<person_context::PageTokens> pages{{page_, entity_tokens, frame_}};
      completed = person_context::recover(pages, completed, std::nullopt);
    }
    for (const Finding& f : completed) {
      if (std::find(seeds.begin(), seeds.end(), f) != seeds.end()) continue;
      if (!f.bbox) continue;
      std::vector<TokenBox> parts;
      for (const BBox& b : f.bbox_parts.empty() ? std::vector<BBox>{*f.bbox} : f.bbox_parts) {
        parts.push_back({b.x0, b.y0, b.x1, b.y1});
      }
      const std::string evidence = f.association_context && !f.association_context->empty()
                                       ? *f.association_context
                                       : "structured_output";
      hits_.push_back({text::to_u32(f.text), std::string(to_string(f.type)), f.confidence(),
                       std::move(parts), evidence});
    }
  }

  static void append(std::vector<IdentifierAssociation>& to,
                     std::vector<IdentifierAssociation> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }

  std::span<const FieldToken> tokens_;
  int page_;
  double scale_;
  bool fuzzy_;
  const DetectionOptions& options_;
  const Image* image_;
  const pdf::ReadingFrame& frame_;
  const RenderTurn& turn_;
  std::vector<FieldHit> hits_;
};

}  // namespace

std::vector<ResidualFinding> scan_field_tokens(std::span<const FieldToken> tokens, int page_number,
                                               double scale, bool fuzzy,
                                               const DetectionOptions& options, const Image* image,
                                               const pdf::ReadingFrame& frame,
                                               const RenderTurn& turn) {
  return FieldPass(tokens, page_number, scale, fuzzy, options, image, frame, turn).run();
}

std::vector<ResidualFinding> scan_output_fields(std::span<const OcrWord> words, int page_number,
                                                int dpi, const DetectionOptions& options,
                                                const Image* image, const RenderTurn& turn) {
  std::vector<FieldToken> tokens;
  tokens.reserve(words.size());
  for (const OcrWord& w : words) {
    const auto [block, paragraph, line] = w.line_key;
    tokens.emplace_back(text::to_u32(w.text),
                        TokenBox{w.left, w.top, w.left + w.width, w.top + w.height},
                        RowKey{block, paragraph, line}, BlockKey{block, paragraph});
  }
  return scan_field_tokens(tokens, page_number, 72.0 / dpi, true, options, image, {}, turn);
}

}  // namespace quorvel::residual_scan
