#pragma once
#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "content.h"

namespace sample {

// A picture drawn for the sample disc: a title card in the look of its kind.
QImage drawCard(Art art, const QString& title, const QString& label, QSize size, unsigned seed);

std::vector<unsigned char> encodeJpeg(const QImage& image, int quality);

}  // namespace sample
