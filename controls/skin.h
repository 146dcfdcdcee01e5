#pragma once
// The look of the scroll bars: our own "skin" in the window's colours (a yellow thumb and arrow
// buttons with dark-blue borders on a dark-red track), drawn by a proxy style shared by every bar.
// A style sheet would do the same at several times the start-up cost.
class QStyle;

namespace controls {

QStyle* skinStyle();

}  // namespace controls
