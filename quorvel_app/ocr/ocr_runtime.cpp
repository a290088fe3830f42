#include "ocr/ocr_runtime.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <tuple>
#include <unordered_map>

#if defined(__unix__) || defined(__APPLE__)
#include <dlfcn.h>
#endif

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include "base/analysis_control.h"
#include "base/platform.h"
#include "base/text.h"

namespace quorvel {

namespace {

// The languages the start-up probe loads: those of full-page OCR.
constexpr const char* kProbeLanguages = "ell+eng";

std::mutex& config_mutex() {
  static std::mutex m;
  return m;
}

std::optional<std::filesystem::path>& configured_dir() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

// The data path handed to Init: the configured folder, or empty for the
// library's own choice (TESSDATA_PREFIX, then its built-in folder).
std::string engine_datapath() {
  std::lock_guard lock(config_mutex());
  const auto& dir = configured_dir();
  return dir ? platform::path_to_utf8(*dir) : std::string();
}

void set_environment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  ::setenv(name, value.c_str(), 1);
#endif
}

const char* null_device() {
#ifdef _WIN32
  return "NUL";
#else
  return "/dev/null";
#endif
}

// ---------------------------------------------------------------- OpenMP

// libgomp comes in with libtesseract when the library was built with OpenMP;
// its entry points are looked up at run time so that the build needs no
// OpenMP flags and a library without OpenMP needs nothing.
struct OpenMpEntryPoints {
  void (*set_max_active_levels)(int) = nullptr;
  int (*get_max_active_levels)() = nullptr;
};

const OpenMpEntryPoints& openmp() {
  static const OpenMpEntryPoints entry_points = [] {
    OpenMpEntryPoints e;
#if defined(__unix__) || defined(__APPLE__)
    e.set_max_active_levels =
        reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    e.get_max_active_levels =
        reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "omp_get_max_active_levels"));
#endif
    return e;
  }();
  return entry_points;
}

// ---------------------------------------------------------------- engines

struct EngineSlot {
  std::unique_ptr<tesseract::TessBaseAPI> api;
  std::string datapath;
};

// The engines of threads that have ended, by language set, kept loaded for
// the next thread that needs one: the threads of a page pass come and go,
// and loading the language data costs more than reading a small page.
class EngineShelf {
 public:
  void put(std::string lang, EngineSlot slot) {
    std::lock_guard lock(mutex_);
    slots_.emplace(std::move(lang), std::move(slot));
  }
  std::optional<EngineSlot> take(const std::string& lang, const std::string& datapath) {
    std::lock_guard lock(mutex_);
    const auto [first, last] = slots_.equal_range(lang);
    for (auto it = first; it != last; ++it) {
      if (it->second.datapath != datapath) continue;
      EngineSlot slot = std::move(it->second);
      slots_.erase(it);
      return slot;
    }
    return std::nullopt;
  }

 private:
  std::mutex mutex_;
  std::unordered_multimap<std::string, EngineSlot> slots_;
};

// Never destroyed: an engine ended among the exit handlers would reach into
// the engine library's own static data, which may already be gone by then.
EngineShelf& engine_shelf() {
  static auto* shelf = new EngineShelf;
  return *shelf;
}

// A thread's engines; they go to the shelf when the thread ends.
struct ThreadEngines {
  std::unordered_map<std::string, EngineSlot> slots;
  ~ThreadEngines() {
    for (auto& [lang, slot] : slots) engine_shelf().put(lang, std::move(slot));
  }
};

thread_local ThreadEngines tl_engines;
thread_local EngineRuns tl_runs;

// The runs and engine loads of every thread of the process.
struct ProcessCounts {
  std::atomic<std::size_t> page_reads{0};
  std::atomic<std::size_t> line_reads{0};
  std::atomic<std::size_t> orientations{0};
  std::atomic<std::size_t> loads{0};
};
ProcessCounts process_counts;

// The language data of the orientation detection.
constexpr const char* kOrientationLanguage = "osd";

// Clears the engine's image and results when a run ends, however it ends.
struct ClearOnExit {
  tesseract::TessBaseAPI& api;
  ~ClearOnExit() { api.Clear(); }
};

// False for an image without pixels, which no engine reads; throws for a
// view the engine cannot read.
bool has_pixels(const PixelView& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  if (pixels.data == nullptr || (pixels.channels != 1 && pixels.channels != 3) ||
      pixels.stride < static_cast<std::size_t>(pixels.width) * pixels.channels) {
    throw OcrEngineError("Invalid image handed to the OCR engine");
  }
  return true;
}

// The engine thresholds no image with a side longer than this.
constexpr int kEngineMaxSide = 32767;

struct PixDestroyer {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDestroyer>;

// The pixels as the image the engine reads, made as the engine makes it from
// a raw buffer (RGB in 32-bit words, grey in bytes). An image the engine
// could not take is an OcrEngineError here: the engine's own conversion
// would go on through the null image that a refused allocation gives.
PixHandle engine_image(const PixelView& pixels) {
  const auto refused = [&] {
    return OcrEngineError("The OCR engine cannot read an image of " +
                          std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
                          " pixels");
  };
  if (pixels.width > kEngineMaxSide || pixels.height > kEngineMaxSide) throw refused();
  PixHandle pix(pixCreate(pixels.width, pixels.height, pixels.channels == 3 ? 32 : 8));
  if (!pix) throw refused();
  l_uint32* line = pixGetData(pix.get());
  const int words_per_line = pixGetWpl(pix.get());
  const std::uint8_t* row = pixels.data;
  for (int y = 0; y < pixels.height; ++y, line += words_per_line, row += pixels.stride) {
    if (pixels.channels == 1) {
      for (int x = 0; x < pixels.width; ++x) SET_DATA_BYTE(line, x, row[x]);
      continue;
    }
    for (int x = 0; x < pixels.width; ++x) {
      composeRGBPixel(row[3 * x], row[3 * x + 1], row[3 * x + 2], line + x);
    }
  }
  return pix;
}

tesseract::TessBaseAPI& engine_for(std::string_view lang) {
  const std::string datapath = engine_datapath();
  const std::string language(lang);
  auto it = tl_engines.slots.find(language);
  if (it != tl_engines.slots.end() && it->second.datapath == datapath) return *it->second.api;
  if (std::optional<EngineSlot> shelved = engine_shelf().take(language, datapath)) {
    auto& slot = tl_engines.slots[language];
    slot = std::move(*shelved);
    return *slot.api;
  }

  auto api = std::make_unique<tesseract::TessBaseAPI>();
  // Diagnostics of the engine (resolution estimates and the like) go nowhere.
  // The diagnostics file is one parameter of the whole process, shared by the
  // engines of every thread: it is set once, before the first engine loads,
  // and never written again while other threads' engines run.
  static std::once_flag diagnostics;
  std::call_once(diagnostics, [&] { api->SetVariable("debug_file", null_device()); });
  if (api->Init(datapath.empty() ? nullptr : datapath.c_str(), language.c_str()) != 0) {
    throw OcrEngineError("Tesseract could not load the language data '" + language + "' from " +
                         (datapath.empty() ? std::string("its default folder") : datapath));
  }
  ++process_counts.loads;
  auto& slot = tl_engines.slots[language];
  slot.api = std::move(api);
  slot.datapath = datapath;
  return *slot.api;
}

int parse_int_cell(std::string_view cell) {
  // The integer part of the cell's value, as int(float(cell)) reads it.
  // from_chars ignores the process locale, whose decimal separator may be a
  // comma once the GUI toolkit has set it from the environment.
  std::string_view s = cell;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
      std::fabs(v) > 2147483647.0) {
    // The cell is not quoted: on a malformed row it may hold the text read.
    throw OcrEngineError("Unreadable OCR table cell of " + std::to_string(cell.size()) +
                         " bytes");
  }
  return static_cast<int>(std::trunc(v));
}

std::string_view strip_ascii_space(std::string_view s) {
  const char* ws = " \t\n\r\f\v";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

std::vector<std::string_view> split_on(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    const auto pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------- set-up

void configure_bundled_tesseract(const std::filesystem::path& executable_dir) {
  const auto candidate = executable_dir / "tesseract" / "tessdata";
  std::error_code ec;
  if (!std::filesystem::is_directory(candidate, ec)) return;
  {
    std::lock_guard lock(config_mutex());
    configured_dir() = candidate;
  }
  set_environment("TESSDATA_PREFIX", platform::path_to_utf8(candidate));
}

void configure_bundled_tesseract() {
  const auto exe = platform::executable_path();
  if (!exe) throw std::runtime_error("The path of the running executable cannot be determined");
  configure_bundled_tesseract(exe->parent_path());
}

std::optional<std::filesystem::path> bundled_tessdata_dir() {
  std::lock_guard lock(config_mutex());
  return configured_dir();
}

void reset_tesseract_config_for_tests() {
  std::lock_guard lock(config_mutex());
  configured_dir().reset();
}

std::filesystem::path get_tesseract_config_log_path() {
  return platform::user_state_base() / "QuorvelApp" / "tesseract_config.log";
}

std::string tesseract_config_line(const std::tm& when) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &when);

  const std::string datapath = engine_datapath();
  std::string tessdata;
  bool loads = false;
  {
    tesseract::TessBaseAPI probe;
    loads = probe.Init(datapath.empty() ? nullptr : datapath.c_str(), kProbeLanguages) == 0;
    const char* used = probe.GetDatapath();
    tessdata = used != nullptr ? std::string(used) : datapath;
    probe.End();
  }
  if (tessdata.empty()) tessdata = "<default>";
  const auto prefix = platform::environment("TESSDATA_PREFIX");

  std::string line = "[";
  line += stamp;
  line += "] tesseract_cmd=libtesseract ";
  line += tesseract::TessBaseAPI::Version();
  line += " tessdata=" + tessdata;
  line += loads ? " exists=True" : " exists=False";
  line += " TESSDATA_PREFIX=" + (prefix ? *prefix : std::string("<unset>"));
  return line;
}

std::filesystem::path log_tesseract_config() {
  const auto path = get_tesseract_config_log_path();
  std::filesystem::create_directories(path.parent_path());
  const std::string line = tesseract_config_line(platform::local_time(std::time(nullptr))) +
                           std::string(platform::kLineSeparator);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) {
    throw std::filesystem::filesystem_error("cannot open the OCR configuration log", path,
                                            std::make_error_code(std::errc::io_error));
  }
  out << line;
  out.close();
  if (!out) {
    throw std::filesystem::filesystem_error("cannot write the OCR configuration log", path,
                                            std::make_error_code(std::errc::io_error));
  }
  return path;
}

// ---------------------------------------------------------------- TSV

const std::vector<std::string_view> TSV_COLUMNS = {"level",    "page_num", "block_num", "par_num",
                                                   "line_num", "word_num", "left",      "top",
                                                   "width",    "height",   "conf",      "text"};

std::vector<TsvRow> parse_tesseract_tsv(std::string_view tsv, bool has_header) {
  std::vector<TsvRow> rows;
  const std::string_view body = strip_ascii_space(tsv);
  if (body.empty()) return rows;
  std::vector<std::vector<std::string_view>> cells;
  for (auto line : split_on(body, '\n')) cells.push_back(split_on(line, '\t'));
  size_t first = 0;
  if (has_header) {
    if (cells[0].size() != TSV_COLUMNS.size()) {
      throw OcrEngineError("Unexpected OCR table header");
    }
    for (size_t i = 0; i < TSV_COLUMNS.size(); ++i) {
      if (cells[0][i] != TSV_COLUMNS[i]) throw OcrEngineError("Unexpected OCR table header");
    }
    first = 1;
  }
  for (size_t r = first; r < cells.size(); ++r) {
    auto& c = cells[r];
    if (c.size() < TSV_COLUMNS.size() - 1 || c.size() > TSV_COLUMNS.size()) {
      throw OcrEngineError("Malformed OCR table row " + std::to_string(r));
    }
    TsvRow row;
    int* numeric[] = {&row.level,    &row.page_num, &row.block_num, &row.par_num,
                      &row.line_num, &row.word_num, &row.left,      &row.top,
                      &row.width,    &row.height,   &row.conf};
    for (size_t i = 0; i < 11; ++i) *numeric[i] = parse_int_cell(c[i]);
    if (c.size() == TSV_COLUMNS.size()) row.text = std::string(c[11]);
    rows.push_back(std::move(row));
  }
  return rows;
}

// ---------------------------------------------------------------- recognition

bool limit_openmp_to_calling_thread() {
  const auto& omp = openmp();
  if (omp.set_max_active_levels == nullptr) return false;
  omp.set_max_active_levels(0);
  return true;
}

int openmp_max_active_levels() {
  const auto& omp = openmp();
  return omp.get_max_active_levels != nullptr ? omp.get_max_active_levels() : -1;
}

std::size_t thread_engine_count() { return tl_engines.slots.size(); }

EngineRuns thread_engine_runs() { return tl_runs; }

EngineRuns process_engine_runs() {
  return {process_counts.page_reads.load(), process_counts.line_reads.load(),
          process_counts.orientations.load()};
}

std::size_t process_engine_loads() { return process_counts.loads.load(); }

namespace {

// Runs the engine of this thread for `lang` over the pixels with `psm` and
// returns what `result` takes from the recognised page (an engine string
// the caller owns).
template <class Result>
std::string recognise(const PixelView& pixels, std::string_view lang, PageSegMode psm,
                      Result result) {
  // A run stopped already starts no engine: the page's layout analysis
  // alone, before the first word, can take a good part of a second.
  check_cancelled();
  if (!has_pixels(pixels)) return std::string();
  PixHandle image = engine_image(pixels);
  limit_openmp_to_calling_thread();
  tesseract::TessBaseAPI& api = engine_for(lang);
  if (psm == PageSegMode::SingleLine) {
    ++tl_runs.line_reads;
    ++process_counts.line_reads;
  } else {
    ++tl_runs.page_reads;
    ++process_counts.page_reads;
  }
  const ClearOnExit clear_on_exit{api};

  api.SetPageSegMode(static_cast<tesseract::PageSegMode>(static_cast<int>(psm)));
  api.SetImage(image.get());  // the engine keeps a copy of its own
  image.reset();
  if (pixels.resolution > 0) api.SetSourceResolution(pixels.resolution);
  // The engine asks its monitor between words whether to stop, so a cancel
  // of the run bound on this thread ends a long page within a word or two.
  tesseract::ETEXT_DESC monitor;
  monitor.cancel_this = const_cast<CancelToken*>(bound_cancel_token());
  if (monitor.cancel_this != nullptr) {
    monitor.cancel = [](void* token, int /*words*/) {
      return static_cast<const CancelToken*>(token)->is_set();
    };
  }
  const int recognized = api.Recognize(&monitor);
  check_cancelled();
  if (recognized < 0) throw OcrEngineError("The OCR engine produced no result");
  std::unique_ptr<char[]> out(result(api));
  if (!out) throw OcrEngineError("The OCR engine produced no result");
  return std::string(out.get());
}

}  // namespace

std::string tesseract_tsv(const PixelView& pixels, std::string_view lang, PageSegMode psm) {
  return recognise(pixels, lang, psm,
                   [](tesseract::TessBaseAPI& api) { return api.GetTSVText(0); });
}

std::string tesseract_text(const PixelView& pixels, std::string_view lang, PageSegMode psm) {
  return recognise(pixels, lang, psm,
                   [](tesseract::TessBaseAPI& api) { return api.GetUTF8Text(); });
}

std::optional<DetectedOrientation> tesseract_orientation(const PixelView& pixels) {
  // The detection asks no monitor: a stopped run does not start it.
  check_cancelled();
  if (!has_pixels(pixels)) return std::nullopt;
  PixHandle image = engine_image(pixels);
  limit_openmp_to_calling_thread();
  tesseract::TessBaseAPI& api = engine_for(kOrientationLanguage);
  ++tl_runs.orientations;
  ++process_counts.orientations;
  const ClearOnExit clear_on_exit{api};

  api.SetPageSegMode(tesseract::PSM_OSD_ONLY);
  api.SetImage(image.get());  // the engine keeps a copy of its own
  image.reset();
  int degrees = 0;
  float confidence = 0;
  const char* script = nullptr;
  float script_confidence = 0;
  // False when the image holds nothing the detection can judge by.
  if (!api.DetectOrientationScript(&degrees, &confidence, &script, &script_confidence)) {
    return std::nullopt;
  }
  return DetectedOrientation{degrees, static_cast<double>(confidence)};
}

bool TsvRow::operator==(const TsvRow& o) const {
  return level == o.level && page_num == o.page_num && block_num == o.block_num &&
         par_num == o.par_num && line_num == o.line_num && word_num == o.word_num &&
         left == o.left && top == o.top && width == o.width && height == o.height &&
         conf == o.conf && text == o.text;
}

namespace {

using WordNumber = std::tuple<int, int, int, int>;  // block, paragraph, line, word

// The symbols of every word of the recognised page, under the numbers the
// engine's table gives the word: the walk numbers blocks, paragraphs, lines
// and words as the table's writer does.
std::map<WordNumber, std::vector<TsvGlyph>> word_glyphs(tesseract::TessBaseAPI& api) {
  std::map<WordNumber, std::vector<TsvGlyph>> out;
  const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return out;
  int block = 0;
  int par = 0;
  int line = 0;
  int word = 0;
  while (!it->Empty(tesseract::RIL_BLOCK)) {
    if (it->Empty(tesseract::RIL_WORD)) {
      it->Next(tesseract::RIL_WORD);
      continue;
    }
    if (it->IsAtBeginningOf(tesseract::RIL_BLOCK)) {
      ++block;
      par = line = word = 0;
    }
    if (it->IsAtBeginningOf(tesseract::RIL_PARA)) {
      ++par;
      line = word = 0;
    }
    if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
      ++line;
      word = 0;
    }
    ++word;
    std::vector<TsvGlyph>& glyphs = out[WordNumber{block, par, line, word}];
    do {
      int left = 0;
      int top = 0;
      int right = 0;
      int bottom = 0;
      const std::unique_ptr<const char[]> text(it->GetUTF8Text(tesseract::RIL_SYMBOL));
      if (it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom) && text) {
        glyphs.push_back(TsvGlyph{Box{static_cast<double>(left), static_cast<double>(top),
                                      static_cast<double>(right), static_cast<double>(bottom)},
                                  text::to_u32(text.get()).size()});
      }
      it->Next(tesseract::RIL_SYMBOL);
    } while (!it->Empty(tesseract::RIL_BLOCK) && !it->IsAtBeginningOf(tesseract::RIL_WORD));
  }
  return out;
}

}  // namespace

std::vector<TsvRow> tesseract_rows(const PixelView& pixels, std::string_view lang,
                                   PageSegMode psm) {
  std::map<WordNumber, std::vector<TsvGlyph>> glyphs;
  std::vector<TsvRow> rows = parse_tesseract_tsv(recognise(pixels, lang, psm,
                                                           [&](tesseract::TessBaseAPI& api) {
                                                             glyphs = word_glyphs(api);
                                                             return api.GetTSVText(0);
                                                           }),
                                                 false);
  for (TsvRow& row : rows) {
    if (row.level != 5) continue;
    const auto found =
        glyphs.find(WordNumber{row.block_num, row.par_num, row.line_num, row.word_num});
    if (found != glyphs.end()) row.glyphs = std::move(found->second);
  }
  return rows;
}

}  // namespace quorvel
