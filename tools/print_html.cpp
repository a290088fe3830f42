// Prints an HTML page to an A4 PDF as a browser-like text engine prints it
// (Qt's rich-text layout, the fonts named by the page). Used to make the
// printed test documents under tests/data/scans/:
//   g++ -std=c++20 -fPIC tools/print_html.cpp $(pkg-config --cflags --libs Qt6Gui) -o print_html
//   QT_QPA_PLATFORM=offscreen ./print_html PAGE.html PAGE.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: print_html PAGE.html PAGE.pdf\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
  writer.setResolution(300);
  // Laid out on the writer itself, so that point sizes are the printed
  // ones, on pages of the writer's size (and so without page numbers).
  QTextDocument doc;
  doc.documentLayout()->setPaintDevice(&writer);
  doc.setPageSize(QSizeF(writer.pageLayout().paintRectPixels(writer.resolution()).size()));
  doc.setHtml(QString::fromUtf8(in.readAll()));
  doc.print(&writer);
  return 0;
}
