// The main window's road over documents written in a word processor and
// exported to PDF by it, and over their scans: phase 1, the phase-2 sweep
// folded into the record, every person confirmed, the export. Every
// document exports; on the text pages every planted value lies under solid
// paint in the copy, judged by the source's own words and the copy's pixels,
// and the words printed beside a value broken across a line stay readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
#include "pdf/pdf_engine.h"
#include "review/review_selection.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/office_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_checks.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace text;

constexpr int kDpi = 200;  // as ink_and_light judges the pages

// Letters and digits only, case and accents folded, final sigma as sigma.
std::u32string folded(std::u32string_view s) { return fixtures::folded_letters_digits(s); }

using Word = fixtures::PageWord;

std::vector<Word> words_of(const pdf::TextPage& page) {
  std::vector<Word> out;
  Word current;
  bool open = false;
  const auto close = [&] {
    if (open) out.push_back(current);
    current = Word{};
    open = false;
  };
  for (const pdf::TextChar& c : page.chars()) {
    if (c.generated || c.unicode == 0 || is_space(c.unicode)) {
      close();
      continue;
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
  close();
  return out;
}

// The runs of consecutive words (first, last) that spell `value`, each run
// the shortest from its first word.
std::vector<std::pair<std::size_t, std::size_t>> runs_of(const std::vector<Word>& words,
                                                         std::u32string_view value) {
  return fixtures::word_runs_of(words, folded(value));
}

using fixtures::ink_and_light;

std::string boxless_of(const FileReview& review) {
  std::string out;
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    const Finding& f = *review.findings[i];
    if (f.bbox || !review.checked[i]) continue;
    out += "\n  p" + std::to_string(f.page_number) + " " + std::string(to_string(f.type)) + " \"" +
           f.text + "\"";
  }
  return out;
}

// The document analysed and exported as the main window does it, every
// person confirmed and every other check as the analysis left it.
// `found` gets the folded texts of the ticked findings.
// With `verify`, the export verifies the copy, and `still_read` gets every
// text that the verification reads in it.
// With `kept`, its ticked findings ("KIND\tpage\ttext" lines) and, when
// verified, the verification's verdict and hits are written to kept->first
// and kept->second.
std::optional<fs::path> exported_copy(const fs::path& pdf, std::vector<std::u32string>& found,
                                      std::string& failure, bool verify = false,
                                      std::vector<std::string>* still_read = nullptr,
                                      std::pair<std::string, std::string>* kept = nullptr) {
  const DetectionOptions options = fixtures::main_window_options();
  fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options);
  if (a.review == nullptr) {
    failure = "no record";
    return std::nullopt;
  }
  FileReview& review = *a.review;
  fixtures::confirm_persons(review);
  review.selection->apply(review);
  for (const Finding& f : review.confirmed_findings()) {
    found.push_back(folded(to_u32(f.text)));
    if (kept != nullptr) {
      kept->first += std::string(to_string(f.type)) + "\t" + std::to_string(f.page_number) + "\t" +
                     f.text + "\n";
    }
  }
  const std::string boxless = boxless_of(review);
  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, verify);
  if (run.results.size() != 1) {
    failure = "the export wrote nothing; ticked findings without a box:" + boxless;
    return std::nullopt;
  }
  const FileVezizeionResult& result = run.results[0];
  if (!result.succeeded() || !result.output_path) {
    failure = (result.error ? *result.error : std::string("no copy")) +
              "; ticked findings without a box:" + boxless;
    return std::nullopt;
  }
  if (verify && kept != nullptr && result.preflight) {
    kept->second = result.preflight->value("preflight_status", "") +
                   fixtures::residual_hits_of(run) + "\n";
  }
  if (verify && still_read != nullptr) {
    for (const auto& [path, outcome] : run.residual_results) {
      const auto* scan = std::get_if<ResidualScanResult>(&outcome);
      if (scan == nullptr) {
        failure = "the verification did not run";
        return std::nullopt;
      }
      for (const ResidualFinding& hit : scan->findings) still_read->push_back(hit.text);
    }
  }
  return *result.output_path;
}

// The planted values that a ticked finding holds (`found`) or whose kind the
// window's options tick, whose ink is not under paint in `copy` (more than
// 2 % of it light), one line each.
// The word's box without the punctuation that stands outside the value (the
// comma of "169," when the value is "169"), as the corpus checker cuts it:
// each such character's share of the box, times 0.8, from its side.
BBox without_outer_punctuation(const Word& word, const std::u32string& value, bool first,
                               bool last) {
  const auto punct = [](char32_t c) { return text::general_category(c).starts_with("P"); };
  const std::size_t n = word.text.size();
  std::size_t lead = 0;
  while (first && lead + 1 < n && punct(word.text[lead]) &&
         !(!value.empty() && punct(value.front()))) {
    ++lead;
  }
  std::size_t trail = 0;
  while (last && trail + 1 < n - lead && punct(word.text[n - 1 - trail]) &&
         !(!value.empty() && punct(value.back()))) {
    ++trail;
  }
  const double w =
      (word.box.x1 - word.box.x0) / static_cast<double>(std::max<std::size_t>(1, n)) * 0.8;
  return BBox{word.box.x0 + static_cast<double>(lead) * w, word.box.y0,
              word.box.x1 - static_cast<double>(trail) * w, word.box.y1};
}

std::string readable_values(const fs::path& source, const fs::path& copy,
                            const std::vector<std::u32string>& found,
                            const std::vector<const char*>& open) {
  const pdf::Document doc = pdf::Document::open(source);
  const std::vector<Image> source_pages = fixtures::renders(source, kDpi);
  const std::vector<Image> copy_pages = fixtures::renders(copy, kDpi);
  std::string out;
  std::size_t located = 0;
  const std::vector<fixtures::PlantedValue> planted = fixtures::planted_values(source);
  for (const fixtures::PlantedValue& v : planted) {
    const std::u32string value = to_u32(v.text);
    const std::u32string key = folded(value);
    const bool held = std::any_of(found.begin(), found.end(), [&](const std::u32string& f) {
      return f.find(key) != std::u32string::npos;
    });
    const bool ticked = fixtures::kind_ticked(fixtures::main_window_options(), v.kind);
    bool seen = false;
    for (int p = 0; p < doc.page_count(); ++p) {
      const std::vector<Word> words = words_of(doc.load_page(p).text_page());
      const Image source_grey = source_pages.at(p).to_grey();
      const Image copy_grey = copy_pages.at(p).to_grey();
      for (const auto& [first, last] : runs_of(words, value)) {
        seen = true;
        std::size_t ink = 0;
        std::size_t light = 0;
        for (std::size_t w = first; w <= last; ++w) {
          const BBox box = without_outer_punctuation(words[w], value, w == first, w == last);
          const auto [i, l] = ink_and_light(source_grey, copy_grey, box);
          ink += i;
          light += l;
        }
        const bool known = std::any_of(open.begin(), open.end(),
                                       [&](const char* o) { return v.text == o; });
        if (known && !(ink > 0 && light * 50 > ink)) {
          out += "\n  a known miss is mended: " + v.kind + " \"" + v.text + "\"";
        } else if (!known && (held || ticked) && ink > 0 && light * 50 > ink) {
          out += "\n  " + v.kind + " \"" + v.text + "\" p" + std::to_string(p) + " light " +
                 std::to_string(light) + "/" + std::to_string(ink);
        }
      }
    }
    if (seen) ++located;
  }
  EXPECT_EQ(located, planted.size()) << "a planted value is not on the source's text layer";
  return out;
}

// The words of `beside` whose ink the copy paints over (more than half of
// it dark), one line each.
std::string painted_context(const fs::path& source, const fs::path& copy,
                            const std::vector<const char*>& beside) {
  const pdf::Document doc = pdf::Document::open(source);
  const std::vector<Image> source_pages = fixtures::renders(source, kDpi);
  const std::vector<Image> copy_pages = fixtures::renders(copy, kDpi);
  std::string out;
  for (const char* word : beside) {
    const std::u32string key = to_u32(word);
    bool seen = false;
    for (int p = 0; p < doc.page_count(); ++p) {
      const Image source_grey = source_pages.at(p).to_grey();
      const Image copy_grey = copy_pages.at(p).to_grey();
      for (const Word& w : words_of(doc.load_page(p).text_page())) {
        if (w.text != key) continue;
        seen = true;
        const auto [ink, light] = ink_and_light(source_grey, copy_grey, w.box);
        if (ink == 0 || light * 2 < ink) {
          out += "\n  \"" + std::string(word) + "\" p" + std::to_string(p) + " light " +
                 std::to_string(light) + "/" + std::to_string(ink);
        }
      }
    }
    EXPECT_TRUE(seen) << word << " is not on the source's text layer";
  }
  return out;
}

// Where a box of the native page lies on its scan, in the scan page's
// points: the native page rendered at 200 DPI, turned 0.4 degree clockwise
// about its centre on a canvas grown to hold it, and placed on the scan's
// page by img2pdf's fit (scaled to fit, centred). The box of the four
// turned corners.
BBox on_scan(const BBox& box, double native_w, double native_h, double scan_w, double scan_h) {
  const double k = kDpi / 72.0;
  const double a = 0.4 * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double w0 = std::round(native_w * k);
  const double h0 = std::round(native_h * k);
  // The grown canvas, as ImageMagick sizes it (a pixel more than the turned
  // page's extent).
  const double w1 = std::ceil(w0 * c + h0 * s) + 1;
  const double h1 = std::ceil(h0 * c + w0 * s) + 1;
  const double fit = std::min(scan_w / w1, scan_h / h1);
  const double ox = (scan_w - w1 * fit) / 2;
  const double oy = (scan_h - h1 * fit) / 2;
  BBox out{1e9, 1e9, -1e9, -1e9};
  for (const double x : {box.x0, box.x1}) {
    for (const double y : {box.y0, box.y1}) {
      const double px = x * k - w0 / 2;
      const double py = y * k - h0 / 2;
      const double u = ox + (w1 / 2 + px * c - py * s) * fit;
      const double v = oy + (h1 / 2 + px * s + py * c) * fit;
      out = {std::min(out.x0, u), std::min(out.y0, v), std::max(out.x1, u), std::max(out.y1, v)};
    }
  }
  return out;
}

// The same two judgements on a scan of `native`, each word's box carried
// onto the scan: of the planted values that a ticked finding holds, those
// whose ink on the scan is not under paint in the copy; of the words
// `beside`, those whose ink the copy paints over.
std::string scan_judgement(const fs::path& native, const fs::path& scan, const fs::path& copy,
                           const std::vector<std::u32string>& found,
                           const std::vector<const char*>& beside) {
  const pdf::Document doc = pdf::Document::open(native);
  const pdf::Document scanned = pdf::Document::open(scan);
  const std::vector<Image> scan_pages = fixtures::renders(scan, kDpi);
  const std::vector<Image> copy_pages = fixtures::renders(copy, kDpi);
  std::string out;
  for (int p = 0; p < doc.page_count(); ++p) {
    const pdf::Page page = doc.load_page(p);
    const pdf::Page scan_page = scanned.load_page(p);
    const auto carried = [&](const BBox& b) {
      return on_scan(b, page.width(), page.height(), scan_page.width(), scan_page.height());
    };
    const std::vector<Word> words = words_of(page.text_page());
    const Image scan_grey = scan_pages.at(p).to_grey();
    const Image copy_grey = copy_pages.at(p).to_grey();
    for (const fixtures::PlantedValue& v : fixtures::planted_values(native)) {
      const std::u32string value = to_u32(v.text);
      const std::u32string key = folded(value);
      const bool held = std::any_of(found.begin(), found.end(), [&](const std::u32string& f) {
        return f.find(key) != std::u32string::npos;
      });
      if (!held) continue;
      for (const auto& [first, last] : runs_of(words, value)) {
        std::size_t ink = 0;
        std::size_t light = 0;
        for (std::size_t w = first; w <= last; ++w) {
          const BBox box = without_outer_punctuation(words[w], value, w == first, w == last);
          const auto [i, l] = ink_and_light(scan_grey, copy_grey, carried(box));
          ink += i;
          light += l;
        }
        if (ink == 0 || light * 50 > ink) {
          out += "\n  " + v.kind + " \"" + v.text + "\" p" + std::to_string(p) + " light " +
                 std::to_string(light) + "/" + std::to_string(ink);
        }
      }
    }
    for (const char* word : beside) {
      for (const Word& w : words) {
        if (w.text != to_u32(word)) continue;
        const auto [ink, light] = ink_and_light(scan_grey, copy_grey, carried(w.box));
        if (ink == 0 || light * 2 < ink) {
          out += "\n  \"" + std::string(word) + "\" p" + std::to_string(p) + " light " +
                 std::to_string(light) + "/" + std::to_string(ink);
        }
      }
    }
  }
  return out;
}

struct Document {
  const char* name;
  bool text_pages;
  // A planted value that a ticked finding must hold whole (none: "").
  const char* held;
  // Kept with the tests (made the same way, its source beside it) rather
  // than in the outside corpus.
  bool own = false;
  // Words of the text pages printed on the lines of a value broken across
  // lines, before and after it, that no value holds: they stay readable.
  std::vector<const char*> beside = {};
  // More planted values that ticked findings must hold whole.
  std::vector<const char*> also_held = {};
  // For a scan of our own: the native document it was made from, whose
  // words carried onto the scan judge the copy's pixels.
  const char* native = "";
  // Planted values of a ticked kind that the text pages' copy still leaves
  // readable, each named with its cause where the list is given.
  std::vector<const char*> open = {};
};

const fs::path kOwnDocuments = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "office";

class OfficeCorpusRoad : public ::testing::TestWithParam<Document> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
};

TEST_P(OfficeCorpusRoad, ExportsAndPaintsEveryPlantedValue) {
  fs::path original = kOwnDocuments / GetParam().name;
  if (!GetParam().own) {
    QUORVEL_CORPUS_FILE_OR_SKIP(corpus, std::string("office/") + GetParam().name);
    original = corpus;
  }
  const fs::path pdf = dir_.path() / original.filename();
  fs::copy_file(original, pdf);
  std::string failure;
  std::vector<std::u32string> found;
  std::vector<std::string> still_read;
  const bool verify = *GetParam().native != '\0';
  std::pair<std::string, std::string> kept;
  const std::optional<fs::path> copy =
      exported_copy(pdf, found, failure, verify, &still_read, &kept);
  ASSERT_TRUE(copy.has_value()) << failure;
  // For judging the copies outside the tests (by the corpus's own pixel
  // checkers), with the verdict when verified.
  fixtures::keep_copy(*copy, original, kept.first,
                      verify ? std::optional<std::string>(kept.second) : std::nullopt);
  std::vector<const char*> held = GetParam().also_held;
  if (*GetParam().held != '\0') held.insert(held.begin(), GetParam().held);
  for (const char* value : held) {
    const std::u32string key = folded(to_u32(value));
    std::string listed;
    for (const std::u32string& f : found) listed += "\n  " + to_utf8(f);
    EXPECT_TRUE(
        std::any_of(found.begin(), found.end(),
                    [&](const std::u32string& f) { return f.find(key) != std::u32string::npos; }))
        << value << " among the ticked findings:" << listed;
  }
  if (verify) {
    // The verification of the copy reads none of the held values.
    for (const std::string& text : still_read) {
      for (const char* value : held) {
        EXPECT_EQ(folded(to_u32(text)).find(folded(to_u32(value))), std::u32string::npos)
            << "the verification reads " << value << " in the copy";
      }
    }
    EXPECT_EQ(
        scan_judgement(kOwnDocuments / GetParam().native, pdf, *copy, found, GetParam().beside),
        "");
  }
  if (GetParam().text_pages) {
    fs::copy_file(fs::path(original).replace_extension(".truth.json"),
                  fs::path(pdf).replace_extension(".truth.json"));
    EXPECT_EQ(readable_values(pdf, *copy, found, GetParam().open), "");
    EXPECT_EQ(painted_context(pdf, *copy, GetParam().beside), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, OfficeCorpusRoad,
    ::testing::Values(
        Document{"a_payslip.pdf", true, ""}, Document{"b_bank.pdf", true, "Καραΐσκου 17"},
        Document{"c_lease.pdf", true, "GR75 0266 7429 5960 8144 5307 488"},
        Document{"d_invoice.pdf", true, ""},
        // Its net pay's "€", alone at a far tab stop, the scan reads as a
        // lone "ε".
        Document{"a_payslip_scanned.pdf",
                 false,
                 "7.826,50",
                 false,
                 {},
                 {"9.911,83", "2.858,99", "9.240,16", "7.723,63", "9.678,28", "915679286",
                  "02025917549"}},
        Document{"b_bank_scanned.pdf", false, "Καραΐσκου 17"},
        Document{"c_lease_scanned.pdf", false, "GR75 0266 7429 5960 8144 5307 488"},
        Document{"d_invoice_scanned.pdf", false, ""},
        Document{"e_notice.pdf",
                 true,
                 "GR52 0269 0759 4416 2073 8812 905",
                 true,
                 {"καταβάλλεται", "εφεξής", "λογαριασμό", "αριθμό", "Τράπεζας,", "οποίου",
                  "δικαιούχος", "μίσθωσης", "μισθώτριας", "χωρίς", "τόκους", "μετά"},
                 {"ΤΑΫΓΕΤΟΥ 8"}},
        // Its two streets open the line under their label ("οδός", "οδού");
        // the sender's street in capitals, its town after a comma, OCR
        // reads with a Τ for its Γ.
        Document{"e_notice_scanned.pdf",
                 false,
                 "GR52 0269 0759 4416 2073 8812 905",
                 true,
                 {},
                 {"Καραΐσκου 17", "Αϊδινίου 12"}},
        Document{"f_deposit.pdf",
                 true,
                 "GR82 0140 1280 0000 0000 7182 643",
                 true,
                 {"λογαριασμό", "του", "μισθωτή,", "τηλέφωνο", "τις", "κυρίας", "από", "αριθμό",
                  "4471/2025"},
                 {"GR97 0260 2130 0009 1234 5678 905", "210 7654321", "0030 6944 123 456"}},
        // Its second IBAN, whose check digit 9 OCR reads as a Y, is held
        // as the checksum reads the Y.
        Document{"f_deposit_scanned.pdf",
                 false,
                 "GR82 0140 1280 0000 0000 7182 643",
                 true,
                 {"λογαριασμό", "μισθωτή,", "τηλέφωνο", "τις", "κυρίας", "από"},
                 {"210 7654321", "0030 6944 123 456", "GR97 0260 2130 0009 1234 5678 905"},
                 "f_deposit.pdf"},
        // A payslip whose amounts stand at a right tab stop with "€" beside
        // them, and whose net pay has its "€" alone at a far tab stop, which
        // its scan reads as a lone "ε"; a ruled table of the year's totals.
        Document{"k_payslip.pdf",
                 true,
                 "4.337,84 €",
                 true,
                 {},
                 {"3.418,72 €", "1.265,40 €", "2.193,05 €", "1.086,37 €", "1.452,96 €",
                  "38.614,27 €", "9.507,83 €", "29.106,44 €", "6.382,19 €", "1.571,66 €",
                  "4.810,53 €", "046376150", "14037202463"}},
        Document{"k_payslip_scanned.pdf",
                 false,
                 "4.337,84",
                 true,
                 {},
                 {"3.418,72", "1.265,40", "2.193,05", "1.086,37", "1.452,96", "38.614,27",
                  "9.507,83", "29.106,44", "6.382,19", "1.571,66", "4.810,53", "046376150",
                  "14037202463", "GR16 0110 1250 0000 0001 2300 695"},
                 "k_payslip.pdf"},
        // Letters and a contract whose addresses stand as Greek letters
        // write them: sender and recipient blocks, a street in capitals with
        // no prefix before a comma and its town, a street broken over two
        // lines.
        Document{"s_address_letter.pdf",
                 true,
                 "ΑΓΙΟΥ ΚΩΝΣΤΑΝΤΙΝΟΥ 23",
                 true,
                 {},
                 {"Ταϋγέτου 14", "Κηφισίας 120", "Πατησίων 45", "Αγίας Φιλοθέης 17"}},
        Document{"s_address_letter_scanned.pdf",
                 false,
                 "ΑΓΙΟΥ ΚΩΝΣΤΑΝΤΙΝΟΥ 23",
                 true,
                 {},
                 {"Ταϋγέτου 14", "Κηφισίας 120", "Πατησίων 45", "Αγίας Φιλοθέης 17"},
                 "s_address_letter.pdf"},
        Document{"t_address_contract.pdf",
                 true,
                 "ΜΙΧΑΛΑΚΟΠΟΥΛΟΥ 105",
                 true,
                 {},
                 {"Θεμιστοκλέους 32", "Ανδρέα Παπανδρέου 62", "Αλεξάνδρας 88"}},
        // Its street in capitals OCR misreads; the one whose number opens
        // the next line is read across the break.
        Document{"t_address_contract_scanned.pdf",
                 false,
                 "Θεμιστοκλέους 32",
                 true,
                 {},
                 {"Ανδρέα Παπανδρέου 62", "Αλεξάνδρας 88"},
                 "t_address_contract.pdf"},
        Document{"u_address_notice.pdf",
                 true,
                 "Καποδιστρίου 9",
                 true,
                 {},
                 {"Φειδιππίδου 31", "115 27", "Ηρώων Πολυτεχνείου 71", "ΣΟΦΟΚΛΗ ΒΕΝΙΖΕΛΟΥ 140"}},
        Document{"u_address_notice_scanned.pdf",
                 false,
                 "Καποδιστρίου 9",
                 true,
                 {},
                 {"Φειδιππίδου 31", "115 27", "Ηρώων Πολυτεχνείου 71", "ΣΟΦΟΚΛΗ ΒΕΝΙΖΕΛΟΥ 140"},
                 "u_address_notice.pdf"}),
    [](const auto& info) {
      std::string name = info.param.name;
      name = name.substr(0, name.find('.'));
      return name;
    });

}  // namespace
}  // namespace quorvel
