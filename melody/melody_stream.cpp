#include "melody/melody_stream.h"

#include <algorithm>

namespace melody {


MelodyStream::MelodyStream(Synth& synth, std::function<void()> sounding, std::function<void()> over)
    : synth_(synth), sounding_(std::move(sounding)), over_(std::move(over)) {
  open(QIODevice::ReadOnly);
}

// Rendered as it is read: a second's worth is always there until the melody is over.
qint64 MelodyStream::bytesAvailable() const {
  return (overSaid_ ? 0 : kSampleRate * kFrameBytes) + QIODevice::bytesAvailable();
}

qint64 MelodyStream::readData(char* data, qint64 maxSize) {
  auto* frames = reinterpret_cast<int16_t*>(data);
  const size_t rendered = synth_.render(frames, static_cast<size_t>(maxSize / kFrameBytes));
  if (!sounded_ && std::any_of(frames, frames + rendered * kChannels, [](int16_t s) { return s != 0; })) {
    sounded_ = true;
    sounding_();
  }
  if (rendered == 0 && !overSaid_) {
    overSaid_ = true;
    over_();
  }
  return static_cast<qint64>(rendered) * kFrameBytes;
}

}  // namespace melody
