#pragma once
// The desktop's file chooser portal, asked for a folder without waiting: the call and its answer
// are D-Bus messages the window thread takes as they come, with no loop of our own. The portal
// is given the window's handle, so that its dialog stands over the window; while the question is
// open the window takes no input (as under a modal dialog), and a second question is not asked.
#include <QString>

#include <functional>
#include <optional>

class QDBusConnection;
class QWidget;

namespace controls {

// What the portal said: the chosen folder, or empty when the person cancelled; nothing where
// there is no portal to ask, or the call failed (then the caller asks with a dialog of its own).
using PortalAnswer = std::optional<QString>;

// False where there is no portal to ask (no session bus, none registered, no screen); else the
// question is on its way, and `answered` is called once, on the window thread. `window` may be null.
bool askThePortal(const QString& title, QWidget* window, std::function<void(PortalAnswer)> answered);
// The same on `bus`, where a portal is registered on it, whatever the screen.
bool askThePortalOn(QDBusConnection bus, const QString& title, QWidget* window, std::function<void(PortalAnswer)> answered);

}  // namespace controls
