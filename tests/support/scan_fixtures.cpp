/*
 * Builds test pages in two ways: Greek text lines are laid out in a one-page PDF, rendered and
 * roughened with noise, or bare paper and letterless noise are painted straight into an image. The
 * line lists feed printed_page_pdf, whose file scanned_page renders and hands to add_light_noise;
 * turned_clockwise can then turn the result. Each random generator is seeded inside the call, so
 * nothing carries over between calls.
 */
#include "support/scan_fixtures.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

std::vector<PrintedLine> earnings_certificate_lines() {
  return {
      {72, 780, 14, "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΦΟΡΟΛΟΓΙΚΟΥ ΕΤΟΥΣ 2023"},
      {72, 750, 11, "Στοιχεία δικαιούχου"},
      {72, 720, 11, "Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος"},
      {72, 700, 11, "ΑΦΜ: 094014201"},
      {72, 680, 11, "ΑΜΚΑ: 15058212349"},
      {72, 660, 11, "Ημερομηνία γέννησης: 15/05/1982"},
      {72, 640, 11, "Διεύθυνση: Πανεπιστημίου 42, Τ.Κ. 10679 Αθήνα"},
      {72, 620, 11, "Τηλέφωνο: 210 3456789"},
      {72, 600, 11, "Email: g.papadopoulos@example.gr"},
      {72, 580, 11, "IBAN: GR16 0110 1250 0000 0001 2300 695"},
      {72, 540, 11, "Οι αποδοχές του έτους καταβλήθηκαν στον παραπάνω λογαριασμό."},
      {72, 510, 11, "ΑΦΜ εργοδότη: 123456789"},
  };
}

std::vector<PrintedLine> lease_lines() {
  return {
      {72, 780, 14, "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ ΚΑΤΟΙΚΙΑΣ"},
      {72, 750, 11, "Στην Αθήνα σήμερα 12/03/2024 οι κάτωθι συμβαλλόμενοι:"},
      {72, 725, 11, "Εκμισθωτής: Νικόλαος Αντωνίου του Δημητρίου"},
      {72, 705, 11, "ΑΦΜ: 094014201, ΑΔΤ: ΑΚ 123456"},
      {72, 685, 11, "Διεύθυνση: Λεωφόρος Αλεξάνδρας 15, Τ.Κ. 11473 Αθήνα"},
      {72, 655, 11, "Μισθωτής: Ελένη Κωνσταντίνου του Γεωργίου"},
      {72, 635, 11, "ΑΦΜ: 123456789, ΑΔΤ: ΑΒ 654321"},
      {72, 615, 11, "Τηλέφωνο: 6971234567"},
      {72, 585, 11, "Το μίσθιο βρίσκεται στην οδό Σόλωνος 28, Τ.Κ. 10673 Αθήνα."},
      {72, 565, 11, "Το μηνιαίο μίσθωμα ορίζεται σε 650,00 ευρώ και καταβάλλεται"},
      {72, 545, 11, "στον λογαριασμό IBAN: GR16 0110 1250 0000 0001 2300 695"},
      {72, 525, 11, "μέχρι την πέμπτη ημέρα κάθε μήνα."},
  };
}

// Puts all lines on one page without wrapping, so their positions must lie within 595 x 842
// points. The path is returned so that a call can be passed straight to scanned_page.
std::filesystem::path printed_page_pdf(const std::filesystem::path& path,
                                       const std::vector<PrintedLine>& lines, int rotate) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.rotate = rotate;
  for (const PrintedLine& line : lines)
    page.content += doc.text(line.x, line.y, line.size, line.text);
  doc.add_page(page);
  doc.save(path);
  return path;
}

void add_light_noise(Image& image, std::uint32_t seed) {
  std::mt19937 random(seed);
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y) {
    std::uint8_t* row = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      std::uint8_t* px = row + static_cast<std::size_t>(x) * channels;
      // One draw per pixel serves both choices: its remainder by 1000 picks the specks, its higher
      // bits the shift. Drawing once for specks too keeps the sequence in step with the pixel
      // position.
      const std::uint32_t draw = random();
      const std::uint32_t speck = draw % 1000;
      if (speck == 0) {
        std::memset(px, 40, static_cast<std::size_t>(channels));
        continue;
      }
      if (speck == 1) {
        std::memset(px, 255, static_cast<std::size_t>(channels));
        continue;
      }
      // The remainder 0 to 24 becomes a shift of -12 to 12, the same for all channels of the
      // pixel. The clamp holds 250 + 8 at 255, where the cast alone would wrap it to 2.
      const int shift = static_cast<int>((draw >> 10) % 25) - 12;
      for (int c = 0; c < channels; ++c)
        px[c] = static_cast<std::uint8_t>(std::clamp(px[c] + shift, 0, 255));
    }
  }
}

Image scanned_page(const std::filesystem::path& pdf, std::uint32_t seed) {
  Image image = pdf::Document::open(pdf).load_page(0).render(200.0);
  add_light_noise(image, seed);
  return image;
}

Image turned_clockwise(const Image& image, int quarters) {
  if (quarters < 0 || quarters > 3) throw std::invalid_argument("0 to 3 quarter turns");
  Image out = image;
  const std::size_t channels = static_cast<std::size_t>(image.channels());
  for (int q = 0; q < quarters; ++q) {
    // One clockwise quarter: the source's left column becomes the top row,
    // read from the bottom up.
    Image next(out.height(), out.width(), out.format());
    for (int v = 0; v < next.height(); ++v) {
      for (int u = 0; u < next.width(); ++u) {
        // Target (u, v) reads source column v, rows counted from the bottom. From a source 2 wide
        // and 3 high, target (0, 0) takes source (0, 2) and target (2, 1) takes source (1, 0).
        const int x = v;
        const int y = out.height() - 1 - u;
        std::memcpy(next.row(v) + u * channels, out.row(y) + x * channels, channels);
      }
    }
    out = std::move(next);
  }
  return out;
}

Image noisy_paper(int width, int height, std::uint8_t level) {
  Image image(width, height, Image::Format::Grey, level);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Clamped as a double before the cast, which then drops the fraction: 240 + 1.7 is stored as
      // 241.
      image.at(x, y) = static_cast<std::uint8_t>(std::clamp(level + noise(random), 0.0, 255.0));
    }
  }
  return image;
}

Image noise_page(int width, int height, std::uint32_t seed) {
  Image image(width, height, Image::Format::Rgb, 255);
  add_light_noise(image, seed);
  std::mt19937 random(seed ^ 0x9e3779b9u);
  // One dark blot of 2 x 2 pixels per 200 pixels: plenty of ink, none of it
  // shaped like a letter.
  const std::size_t blots = static_cast<std::size_t>(width) * height / 200;
  // A zero width or height gives no blots, so the remainders below never divide by zero. Places
  // are drawn independently and blots may overlap; 400 x 300 pixels get 600 of them.
  for (std::size_t b = 0; b < blots; ++b) {
    const int x = static_cast<int>(random() % static_cast<std::uint32_t>(width));
    const int y = static_cast<int>(random() % static_cast<std::uint32_t>(height));
    const auto g = static_cast<std::uint8_t>(random() % 100);
    image.fill_rect(x, y, x + 1, y + 1, Rgb{g, g, g});
  }
  return image;
}

}  // namespace quorvel::fixtures
