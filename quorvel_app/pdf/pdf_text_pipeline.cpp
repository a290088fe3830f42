#include "pdf/pdf_text_pipeline.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "base/errors.h"  // ValueError
#include "base/text.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"

namespace quorvel {

// ------------------------------------------------------------------ search

EngineBox engine_box_from_device(const pdf::Rect& r, double page_height) {
  return {r.x0, page_height - r.y1, r.x1, page_height - r.y0};
}

std::vector<EngineBox> _search_text_boxes(const pdf::TextPage& text_page, double page_height,
                                          std::u32string_view text) {
  if (text.empty()) throw ValueError("Text length must be greater than 0.");
  std::vector<EngineBox> boxes;
  for (const pdf::TextPage::Match& m : text_page.find_all(text)) {
    bool kept = false;
    pdf::Rect u;
    for (int i = m.start; i < m.start + m.count; ++i) {
      const pdf::TextChar& c = text_page.at(i);
      if (c.unicode == 0 || text::is_space(c.unicode)) continue;
      if (!kept) {
        u = c.box;
        kept = true;
      } else {
        u.x0 = std::min(u.x0, c.box.x0);
        u.y0 = std::min(u.y0, c.box.y0);
        u.x1 = std::max(u.x1, c.box.x1);
        u.y1 = std::max(u.y1, c.box.y1);
      }
    }
    if (kept) boxes.push_back(engine_box_from_device(u, page_height));
  }
  return boxes;
}

std::vector<EngineBox> _search_text_boxes(const pdf::Page& page, std::string_view text) {
  if (text.empty()) throw ValueError("Text length must be greater than 0.");
  return _search_text_boxes(page.text_page(), page.height(), text::to_u32(text));
}

std::vector<EngineBox> _find_text_boxes(const pdf::TextPage& text_page, double page_height,
                                        std::u32string_view text) {
  std::vector<EngineBox> found = _search_text_boxes(text_page, page_height, text);
  if (!found.empty()) return found;
  if (text.find(U' ') == std::u32string_view::npos) return {};
  std::u32string crlf, lf;
  for (char32_t c : text) {
    if (c == U' ') {
      crlf += U"\r\n";
      lf += U'\n';
    } else {
      crlf += c;
      lf += c;
    }
  }
  for (const std::u32string& variant : {crlf, lf}) {
    found = _search_text_boxes(text_page, page_height, variant);
    if (!found.empty()) return found;
  }
  std::vector<EngineBox> words;
  for (const std::u32string& word : text::split(text)) {
    if (word.size() < 3) continue;
    const std::vector<EngineBox> boxes = _search_text_boxes(text_page, page_height, word);
    words.insert(words.end(), boxes.begin(), boxes.end());
  }
  return words;
}

std::vector<EngineBox> _find_text_boxes(const pdf::Page& page, std::string_view text) {
  if (text.empty()) throw ValueError("Text length must be greater than 0.");
  return _find_text_boxes(page.text_page(), page.height(), text::to_u32(text));
}

PixelBox _pdf_to_image_box(const EngineBox& pdf_box, double page_height, double scale, int pad) {
  auto trunc = [](double v) { return static_cast<long long>(std::trunc(v)); };
  PixelBox b;
  b.x0 = std::max<long long>(0, trunc(pdf_box.left * scale) - pad);
  b.y0 = std::max<long long>(0, trunc((page_height - pdf_box.top) * scale) - pad);
  b.x1 = trunc(pdf_box.right * scale) + pad;
  b.y1 = trunc((page_height - pdf_box.bottom) * scale) + pad;
  return b;
}

// ------------------------------------------------------------ page writer

void paint_boxes(Image& image, const std::vector<PixelBox>& boxes, Rgb fill) {
  for (const PixelBox& b : boxes) image.fill_rect(b.x0, b.y0, b.x1, b.y1, fill);
}

std::string encode_page_image(const Image& image) { return encode_jpeg(image, 75); }

namespace {

// The shortest decimal text that reads back as `v`, without an exponent.
std::string pdf_number(double v) {
  if (v == 0) return "0";
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) throw std::runtime_error("number out of range for a PDF file");
  return std::string(buf, r.ptr);
}

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

}  // namespace

RasterPdfWriter::RasterPdfWriter() {
  add_object({});  // 1: catalog, written last
  add_object({});  // 2: page tree
}

int RasterPdfWriter::add_object(std::string body) {
  objects_.push_back(std::move(body));
  return static_cast<int>(objects_.size());
}

int RasterPdfWriter::shared_object(std::unordered_multimap<std::size_t, int>& index,
                                   std::string body) {
  const std::size_t h = std::hash<std::string>()(body);
  const auto [first, last] = index.equal_range(h);
  for (auto it = first; it != last; ++it) {
    if (objects_[static_cast<std::size_t>(it->second - 1)] == body) return it->second;
  }
  const int n = add_object(std::move(body));
  index.emplace(h, n);
  return n;
}

void RasterPdfWriter::add_page(std::string jpeg, int pixel_width, int pixel_height, int dpi,
                               double page_width, double page_height) {
  if (pixel_width < 1 || pixel_height < 1 || dpi < 1) {
    throw std::invalid_argument("a page image needs a positive size and resolution");
  }
  // The image at its own resolution is W x H points; the outer matrix
  // stretches that onto the page's own size.
  const double w_img = pixel_width * 72.0 / dpi;
  const double h_img = pixel_height * 72.0 / dpi;
  const double sx = page_width / w_img;
  const double sy = page_height / h_img;
  std::string image = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(pixel_width) +
                      " /Height " + std::to_string(pixel_height) +
                      " /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /DCTDecode /Length " +
                      std::to_string(jpeg.size()) + " >>\nstream\n";
  image += jpeg;
  image += "\nendstream";
  const std::string ops = "q\n" + pdf_number(sx) + " 0 0 " + pdf_number(sy) + " 0 0 cm\nq\n" +
                          pdf_number(w_img) + " 0 0 " + pdf_number(h_img) +
                          " 0 0 cm\n/image Do\nQ\nQ\n";
  std::string content =
      "<< /Length " + std::to_string(ops.size()) + " >>\nstream\n" + ops + "endstream";
  const int image_obj = shared_object(images_, std::move(image));
  const int content_obj = shared_object(contents_, std::move(content));
  const int page = add_object("<< /Type /Page /Parent " + ref(2) + " /MediaBox [0 0 " +
                              pdf_number(page_width) + " " + pdf_number(page_height) +
                              "] /Resources << /ProcSet [/PDF /ImageC] /XObject << /image " +
                              ref(image_obj) + " >> >> /Contents " + ref(content_obj) + " >>");
  page_objects_.push_back(page);
}

void RasterPdfWriter::write(const std::function<void(std::string_view)>& sink) const {
  std::string kids;
  for (int p : page_objects_) kids += (kids.empty() ? "" : " ") + ref(p);
  const std::string catalog = "<< /Type /Catalog /Pages " + ref(2) + " >>";
  const std::string pages =
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_objects_.size()) + " >>";
  std::size_t written = 0;
  auto put = [&](std::string_view part) {
    sink(part);
    written += part.size();
  };
  put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  std::vector<std::size_t> offsets;
  offsets.reserve(objects_.size());
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    offsets.push_back(written);
    put(std::to_string(i + 1) + " 0 obj\n");
    put(i == 0 ? catalog : i == 1 ? pages : objects_[i]);
    put("\nendobj\n");
  }
  const std::size_t xref = written;
  std::string table = "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
  char entry[24];
  for (std::size_t off : offsets) {
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
    table += entry;
  }
  table += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " + ref(1) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  put(table);
}

std::string RasterPdfWriter::bytes() const {
  std::string out;
  write([&out](std::string_view part) { out.append(part); });
  return out;
}

// ---------------------------------------------------------------- rebuild

namespace {

std::uint8_t colour_component(double c) {
  const double v = std::trunc(c * 255);
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// A new file in `folder`, created exclusively, whose name ends in ".pdf".
std::filesystem::path create_temporary_pdf(const std::filesystem::path& folder) {
  std::string pattern = (folder / "vezize-XXXXXX.pdf").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkstemps(buf.data(), 4);
  if (fd < 0) {
    throw std::filesystem::filesystem_error("cannot create a temporary file", folder,
                                            std::error_code(errno, std::generic_category()));
  }
  ::close(fd);
  return std::filesystem::path(buf.data());
}

// Streams the writer's document into `path`, flushed to disk.
void write_document(const std::filesystem::path& path, const RasterPdfWriter& writer) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    throw std::filesystem::filesystem_error("cannot open the temporary file", path,
                                            std::error_code(errno, std::generic_category()));
  }
  int failure = 0;
  writer.write([&](std::string_view part) {
    std::size_t done = 0;
    while (failure == 0 && done < part.size()) {
      const ssize_t n = ::write(fd, part.data() + done, part.size() - done);
      if (n < 0) {
        if (errno != EINTR) failure = errno;
        continue;
      }
      done += static_cast<std::size_t>(n);
    }
  });
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    throw std::filesystem::filesystem_error("cannot write the output", path,
                                            std::error_code(failure, std::generic_category()));
  }
}

// Deletes the temporary file on every way out unless it was moved into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) {
      std::error_code ec;
      std::filesystem::remove(path_, ec);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void moved() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

}  // namespace

int vezize_native_pdf(const std::filesystem::path& input_path,
                      const std::filesystem::path& output_path,
                      const std::vector<VezizeionTarget>& targets, PaintColour fill, int dpi,
                      const std::map<int, std::vector<PixelBox>>& extra_boxes_by_page) {
  separate_output(input_path, output_path);
  const std::string source_version = document_version(input_path);
  if (dpi < 1) throw ValueError("Render resolution must be positive");
  const double scale = dpi / 72.0;
  const Rgb fill_rgb{colour_component(fill.red), colour_component(fill.green),
                     colour_component(fill.blue)};

  RasterPdfWriter writer;
  int total_count = 0;
  {
    const pdf::Document doc = pdf::Document::open(input_path);
    const pdf::FormType form = doc.form_type();
    if (form == pdf::FormType::XfaFull || form == pdf::FormType::XfaForeground) {
      throw ValueError("Unsupported XFA form appearance requires manual review");
    }
    for (int i = 0; i < doc.page_count(); ++i) {
      const pdf::Page page = doc.load_page(i);
      const double page_height = page.height();
      std::vector<PixelBox> image_boxes;
      std::optional<pdf::TextPage> text_page;
      for (const VezizeionTarget& target : targets) {
        if (target.page_number && *target.page_number != i) continue;
        if (target.text.empty()) continue;
        if (!text_page) text_page = page.text_page();
        for (const EngineBox& box :
             _find_text_boxes(*text_page, page_height, text::to_u32(target.text))) {
          image_boxes.push_back(_pdf_to_image_box(box, page_height, scale));
          ++total_count;
        }
      }
      if (const auto extra = extra_boxes_by_page.find(i); extra != extra_boxes_by_page.end()) {
        image_boxes.insert(image_boxes.end(), extra->second.begin(), extra->second.end());
        total_count += static_cast<int>(extra->second.size());
      }
      Image image = page.render(dpi);
      paint_boxes(image, image_boxes, fill_rgb);
      writer.add_page(encode_page_image(image), image.width(), image.height(), dpi, page.width(),
                      page.height());
    }
  }  // the engine document is closed here, on success and on failure

  std::filesystem::path folder = output_path.parent_path();
  if (folder.empty()) folder = ".";
  TemporaryFile temporary(create_temporary_pdf(folder));
  write_document(temporary.path(), writer);
  verify_sanitized(temporary.path());
  assert_version(input_path, source_version);
  separate_output(input_path, output_path);
  std::filesystem::rename(temporary.path(), output_path);
  temporary.moved();
  return total_count;
}

}  // namespace quorvel
