#include "gui/qt_bridge.h"

namespace quorvel::gui {

QImage to_qimage(const Image& image) {
  const Image converted = image.format() == Image::Format::Rgb ? Image() : image.to_rgb();
  const Image& rgb = image.format() == Image::Format::Rgb ? image : converted;
  const QImage view(rgb.data(), rgb.width(), rgb.height(), static_cast<qsizetype>(rgb.stride()),
                    QImage::Format_RGB888);
  // The view does not own the pixels; the copy does.
  return view.copy();
}

}  // namespace quorvel::gui
