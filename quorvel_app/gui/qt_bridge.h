// Our pixel type on Qt's side.
#pragma once

#include <QImage>

#include "base/image.h"

namespace quorvel::gui {

// An RGB QImage holding a copy of `image`'s pixels (a grey image replicated
// into the three channels); it owns them, so it outlives `image`.
QImage to_qimage(const Image& image);

}  // namespace quorvel::gui
