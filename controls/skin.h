#pragma once
// The look of the scroll bars and the description's scroll box: our own style sheet in the
// window's colours (yellow, dark blue, red).
#include <QString>

namespace controls {

QString scrollBarSkin();
QString scrollBoxSkin();

}  // namespace controls
