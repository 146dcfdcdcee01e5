// Fuzzes the JPEG loader as the thumbnail pane and the screenshot viewer use it: the header
// checks, a scaled decode fitted into the pane, and a full decode.
#include <cstddef>
#include <cstdint>

#include "picture/jpeg_picture.h"
#include "picture/picture_fit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto picture = picture::JpegPicture::fromBytes(picture::PictureBytes(data, data + size), "fuzz.jpg");
    const QRect fitted = picture::pictureRect({292, 217}, picture.size(), {.center = true, .proportional = true});
    if (!fitted.isEmpty()) picture.render(fitted.size());
    picture.decode();
  } catch (const picture::PictureError&) {
  }
  return 0;
}
