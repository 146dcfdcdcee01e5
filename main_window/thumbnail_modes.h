#pragma once
// How the thumbnail pane draws its picture: at its own size, centred (as the sections start), or
// fitted into the pane keeping its proportions (the tabs that say so, and their finds).
#include "picture/picture_fit.h"

namespace main_window {

inline constexpr picture::PictureModes kNaturalMode{.center = true, .stretch = false, .proportional = false};
inline constexpr picture::PictureModes kFitMode{.center = true, .stretch = true, .proportional = true};

}  // namespace main_window
