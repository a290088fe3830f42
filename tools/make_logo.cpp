// Draws the program's mark and writes assets/logo.png and
// assets/logo_multi.ico (16 to 256 pixels). Run once after changing the
// drawing:
//   g++ -std=c++20 -fPIC tools/make_logo.cpp $(pkg-config --cflags --libs Qt6Gui) -o make_logo
//   ./make_logo assets
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <vector>

namespace {

// The mark: a blue rounded tile holding a white page with a folded corner,
// whose lines are partly covered by solid bars.
QImage draw_mark(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // All drawing below uses a 256-unit grid; at size 16 the factor is 0.0625, so the 240-unit tile
  // becomes 15 pixels wide.
  p.scale(size / 256.0, size / 256.0);

  QLinearGradient tile(0, 0, 256, 256);
  tile.setColorAt(0.0, QColor("#2F7BEA"));
  tile.setColorAt(1.0, QColor("#1C55B5"));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(8, 8, 240, 240), 52, 52);

  // Page with its top-right corner folded.
  QPainterPath page;
  page.moveTo(64, 40);
  page.lineTo(160, 40);
  page.lineTo(200, 80);
  page.lineTo(200, 216);
  page.lineTo(64, 216);
  page.closeSubpath();
  p.setBrush(QColor("#FFFFFF"));
  p.drawPath(page);
  QPainterPath fold;
  // This triangle fills the inner side of the page's cut corner; its long edge runs from (160, 40)
  // to (200, 80), the same line as the cut.
  fold.moveTo(160, 40);
  fold.lineTo(160, 80);
  fold.lineTo(200, 80);
  fold.closeSubpath();
  p.setBrush(QColor("#C9D8EE"));
  p.drawPath(fold);

  // Text lines, two of them hidden under bars.
  p.setBrush(QColor("#B5C4D7"));
  p.drawRoundedRect(QRectF(84, 72, 58, 12), 6, 6);
  p.drawRoundedRect(QRectF(84, 156, 96, 12), 6, 6);
  p.setBrush(QColor("#162744"));
  p.drawRoundedRect(QRectF(84, 100, 96, 20), 4, 4);
  p.drawRoundedRect(QRectF(84, 184, 64, 20), 4, 4);
  p.setBrush(QColor("#B5C4D7"));
  p.drawRoundedRect(QRectF(84, 130, 72, 12), 6, 6);
  // Painting has to end before the image is converted and returned.
  p.end();
  // Back to straight alpha, because dib() copies the colour channels as they are stored.
  return img.convertToFormat(QImage::Format_ARGB32);
}

// Low byte first, as the icon format wants: 0x0120 is written as 20 01.
void put16(QByteArray& b, unsigned v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// An icon image as a 32-bit bottom-up DIB with its AND mask.
QByteArray dib(const QImage& img) {
  const int w = img.width(), h = img.height();
  QByteArray b;
  put32(b, 40);
  put32(b, unsigned(w));
  // The height counts the colour rows and the mask rows together, so a 16-pixel icon states 32.
  put32(b, unsigned(h * 2));
  put16(b, 1);
  put16(b, 32);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // Blue, green, red, alpha is the byte order of a 32-bit DIB pixel.
      b.append(char(qBlue(row[x])));
      b.append(char(qGreen(row[x])));
      b.append(char(qRed(row[x])));
      b.append(char(qAlpha(row[x])));
    }
  }
  // Mask rows hold one bit per pixel, padded to 4 bytes: width 24 gives 4 bytes, width 48 gives 8.
  const int mask_row = ((w + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(mask_row, '\0');
    const QRgb* px = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // A set bit marks a fully transparent pixel, leftmost pixel in the highest bit: x = 10 sets
      // 0x20 in byte 1.
      if (qAlpha(px[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    }
    b.append(row);
  }
  return b;
}

QByteArray png(const QImage& img) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return out;
}

}  // namespace

// Returns 2 for wrong usage and 1 when an output can't be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_logo ASSETS_DIR\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!draw_mark(256).save(dir + "/logo.png", "PNG")) return 1;

  const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
  std::vector<QByteArray> images;
  for (int s : sizes) {
    QImage img = draw_mark(s);
    // Only the largest image is stored as PNG, which is compressed; the smaller ones are plain
    // DIBs.
    images.push_back(s == 256 ? png(img) : dib(img));
  }
  QByteArray ico;
  put16(ico, 0);
  put16(ico, 1);
  put16(ico, unsigned(sizes.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per size: 6 + 16 * 7 = 118.
  unsigned offset = 6 + 16 * unsigned(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int s = sizes[i];
    // Width and height are one byte each, so 256 doesn't fit and is written as 0.
    ico.append(char(s >= 256 ? 0 : s));
    ico.append(char(s >= 256 ? 0 : s));
    ico.append(char(0));
    ico.append(char(0));
    put16(ico, 1);
    put16(ico, 32);
    put32(ico, unsigned(images[i].size()));
    put32(ico, offset);
    offset += unsigned(images[i].size());
  }
  // The images must follow in the order of their entries, since the offsets were summed in that
  // order.
  for (const QByteArray& img : images) ico.append(img);
  QFile f(dir + "/logo_multi.ico");
  // A short or failed write shows as a count different from the icon's size.
  if (!f.open(QIODevice::WriteOnly) || f.write(ico) != ico.size()) return 1;
  return 0;
}
