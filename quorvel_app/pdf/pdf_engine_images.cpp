// The images a page draws, collected by a device that only listens to the
// image calls: each call's transform maps the image's unit square into device
// space, so its bound is the image's place on the page, also for an image
// drawn inside form XObjects or by an annotation's appearance.
#include "pdf/pdf_engine.h"

#include <new>
#include <utility>
#include <vector>

#include "pdf/pdf_engine_impl.h"

namespace quorvel::pdf {

namespace {

// The C++ side of the device. Its members never throw: running out of memory
// is noted and reported once MuPDF has returned, since the content
// interpreter may swallow errors raised inside a device call.
//
// An annotation's images are taken from the render's own run of it, which
// alone decides whether and where they are drawn; a second run through our
// processor, where the nesting of forms can be counted, gives their depths.
struct ImageCollector {
  std::vector<PageImage> images;
  int form_depth = 0;
  // Inside the content of a soft mask or of a tiled pattern's cell.
  int hidden_depth = 0;
  bool out_of_memory = false;

  detail::AnnotationRun annotation_run = detail::AnnotationRun::Finished;
  std::size_t first_of_annotation = 0;  // index of the annotation's first image
  std::vector<int> annotation_depths;   // from the second run

  void add(fz_matrix ctm) noexcept {
    if (hidden_depth > 0 || out_of_memory) return;
    const bool annotation = annotation_run != detail::AnnotationRun::Finished;
    try {
      if (annotation_run == detail::AnnotationRun::Processed) {
        annotation_depths.push_back(form_depth);
        return;
      }
      const fz_rect r = fz_transform_rect(fz_unit_rect, ctm);
      images.push_back({{r.x0, r.y0, r.x1, r.y1}, form_depth, annotation});
    } catch (...) {
      out_of_memory = true;
    }
  }

  bool step(detail::AnnotationRun run) noexcept {
    annotation_run = run;
    switch (run) {
      case detail::AnnotationRun::Rendered:
        first_of_annotation = images.size();
        form_depth = 0;
        return true;
      case detail::AnnotationRun::Processed:
        annotation_depths.clear();
        // The appearance stream arrives as a form of its own; what it
        // draws directly is counted at depth 0.
        form_depth = -1;
        return images.size() > first_of_annotation;
      case detail::AnnotationRun::Finished:
        // Both runs draw the same appearance, so the counts agree; should
        // they not, the images keep depth 0 and none is dropped for depth.
        if (annotation_depths.size() == images.size() - first_of_annotation) {
          for (std::size_t i = 0; i < annotation_depths.size(); ++i) {
            images[first_of_annotation + i].form_depth = annotation_depths[i];
          }
        }
        form_depth = 0;
        return true;
    }
    return true;
  }
};

struct ImageDevice {
  fz_device super;  // first: MuPDF sees a plain fz_device
  ImageCollector* collector;
};

ImageCollector* collector_of(fz_device* dev) {
  return reinterpret_cast<ImageDevice*>(dev)->collector;
}

void dev_fill_image(fz_context*, fz_device* dev, fz_image*, fz_matrix ctm, float, fz_color_params) {
  collector_of(dev)->add(ctm);
}

void dev_fill_image_mask(fz_context*, fz_device* dev, fz_image*, fz_matrix ctm, fz_colorspace*,
                         const float*, float, fz_color_params) {
  collector_of(dev)->add(ctm);
}

// A stencil mask painted with a pattern or a shading arrives as a clip.
void dev_clip_image_mask(fz_context*, fz_device* dev, fz_image*, fz_matrix ctm, fz_rect) {
  collector_of(dev)->add(ctm);
}

void dev_begin_mask(fz_context*, fz_device* dev, fz_rect, int, fz_colorspace*, const float*,
                    fz_color_params) {
  collector_of(dev)->hidden_depth++;
}

void dev_end_mask(fz_context*, fz_device* dev) { collector_of(dev)->hidden_depth--; }

int dev_begin_tile(fz_context*, fz_device* dev, fz_rect, fz_rect, float, float, fz_matrix, int) {
  collector_of(dev)->hidden_depth++;
  return 0;  // not cached: the cell's content is run once
}

void dev_end_tile(fz_context*, fz_device* dev) { collector_of(dev)->hidden_depth--; }

fz_device* new_image_device(fz_context* ctx, ImageCollector* collector) {
  ImageDevice* dev = fz_new_derived_device(ctx, ImageDevice);
  dev->collector = collector;
  dev->super.fill_image = dev_fill_image;
  dev->super.fill_image_mask = dev_fill_image_mask;
  dev->super.clip_image_mask = dev_clip_image_mask;
  dev->super.begin_mask = dev_begin_mask;
  dev->super.end_mask = dev_end_mask;
  dev->super.begin_tile = dev_begin_tile;
  dev->super.end_tile = dev_end_tile;
  return &dev->super;
}

// A device that only notes whether any image is drawn: an image, a stencil
// mask filled or used as a clip, whatever soft mask or pattern cell it
// shapes.
struct ImageFlagDevice {
  fz_device super;  // first: MuPDF sees a plain fz_device
  bool* drawn;
};

void flag_image(fz_device* dev) { *reinterpret_cast<ImageFlagDevice*>(dev)->drawn = true; }

fz_device* new_image_flag_device(fz_context* ctx, bool* drawn) {
  ImageFlagDevice* dev = fz_new_derived_device(ctx, ImageFlagDevice);
  dev->drawn = drawn;
  dev->super.fill_image = [](fz_context*, fz_device* d, fz_image*, fz_matrix, float,
                             fz_color_params) { flag_image(d); };
  dev->super.fill_image_mask = [](fz_context*, fz_device* d, fz_image*, fz_matrix, fz_colorspace*,
                                  const float*, float, fz_color_params) { flag_image(d); };
  dev->super.clip_image_mask = [](fz_context*, fz_device* d, fz_image*, fz_matrix, fz_rect) {
    flag_image(d);
  };
  return &dev->super;
}

}  // namespace

bool Page::has_image_objects() const {
  bool drawn = false;
  const auto make_device = [](fz_context* ctx, void* flag) {
    return new_image_flag_device(ctx, static_cast<bool*>(flag));
  };
  // No usage: content in hidden optional content runs as well, so that an
  // image there counts.
  detail::run_page_contents(state(), make_device, &drawn, [](pdf_processor*) {}, nullptr);
  return drawn;
}

std::vector<PageImage> Page::read_images() const {
  ImageCollector collector;
  const detail::FormDepthCounter counter(collector.form_depth);
  const auto make_device = [](fz_context* ctx, void* c) {
    return new_image_device(ctx, static_cast<ImageCollector*>(c));
  };
  const auto install = [](pdf_processor* proc) { detail::FormDepthCounter::install(proc); };
  detail::run_page_contents(state(), make_device, &collector, install);
  detail::run_page_annotations(state(), make_device, &collector, install,
                               [](void* c, detail::AnnotationRun run) {
                                 return static_cast<ImageCollector*>(c)->step(run);
                               });
  if (collector.out_of_memory) throw std::bad_alloc();
  return std::move(collector.images);
}

}  // namespace quorvel::pdf
