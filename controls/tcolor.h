#pragma once
#include <QColor>

namespace controls {

// A colour written as the integer $00BBGGRR.
inline QColor tColor(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace controls
