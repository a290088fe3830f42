/*
 * Decodes the installed logo and icon files and puts them on widgets. Each path goes through
 * resolve_strict first, so a missing file fails before its reader is opened. brand_header brands
 * the surrounding window with apply_window_branding, then fills a strip with the picture from
 * logo_image. Dynamic properties on the widgets keep the paths in use.
 */
#include "gui/branding.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "base/platform.h"
#include "base/resource_paths.h"

namespace quorvel::branding {

namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& p) { return QString::fromStdString(platform::path_to_utf8(p)); }

}  // namespace

fs::path resolve_strict(const char* relative) {
  // canonical() fails with "no such file" when nothing exists at the path.
  return fs::canonical(fs::absolute(bundled_resource(relative)));
}

QPixmap logo_image(QSize size) {
  const fs::path path = resolve_strict(LOGO_RESOURCE);
  QImageReader reader(qpath(path));
  QImage image = reader.read();
  if (image.isNull()) {
    throw std::runtime_error("cannot read logo " + platform::path_to_utf8(path) + ": " +
                             reader.errorString().toStdString());
  }
  // The aspect is not kept: a 72x36 file asked for at 36x36 is squeezed to half its width.
  return QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void apply_window_branding(QWidget* window) {
  const fs::path path = resolve_strict(ICON_RESOURCE);
  const QString text = qpath(path);
  // An unset property reads as an empty string, which never equals a resolved path, so a window's
  // first call always goes on.
  if (window->property(ICON_PATH_PROPERTY).toString() == text) return;
  QIcon icon;
  QImageReader reader(text);
  // An icon file can hold several sizes. The first image is read before the reader is asked for
  // another, and one that cannot be decoded is skipped.
  do {
    QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  } while (reader.jumpToNextImage());
  if (icon.isNull()) {
    throw std::runtime_error("cannot read window icon " + platform::path_to_utf8(path) + ": " +
                             reader.errorString().toStdString());
  }
  window->setWindowIcon(icon);
  window->setProperty(ICON_PATH_PROPERTY, text);
}

QWidget* brand_header(QWidget* parent) {
  apply_window_branding(parent->window());
  // Owned here while it is built: if logo_image throws, deleting the frame also takes it out of
  // `parent`.
  auto frame = std::make_unique<QWidget>(parent);
  frame->setObjectName(QStringLiteral("brandHeader"));
  frame->setFixedHeight(42);
  frame->setAttribute(Qt::WA_TranslucentBackground, true);
  auto* label = new QLabel(frame.get());
  label->setObjectName(QStringLiteral("brandLabel"));
  label->setPixmap(logo_image(QSize(36, 36)));
  label->setFixedWidth(36);
  auto* row = new QHBoxLayout(frame.get());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(label);
  row->addSpacing(10);
  row->addStretch(1);
  frame->setProperty(BRAND_ASSET_PROPERTY, qpath(resolve_strict(LOGO_RESOURCE)));
  return frame.release();
}

}  // namespace quorvel::branding
