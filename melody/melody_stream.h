#pragma once
// The synthesiser as a device an audio output pulls from: each read renders what is asked for.
// It says when the first sounding samples went out and when the melody is over.
#include <QIODevice>

#include <functional>

#include "melody/synth.h"

namespace melody {

class MelodyStream : public QIODevice {
 public:
  MelodyStream(Synth& synth, std::function<void()> sounding, std::function<void()> over);
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  Synth& synth_;
  std::function<void()> sounding_, over_;
  bool sounded_ = false;
  bool overSaid_ = false;
};

}  // namespace melody
