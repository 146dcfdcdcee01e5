/*
 * Removes Qt's own command-line options from the argument list before the program's parser sees
 * them, and lists them for --help-all. Both work from one table. qtOption matches one argument
 * against the table by name. withoutQtOptions drops each match, together with the following
 * argument when the option takes a value that is not attached with '='.
 */
#include "app/qt_options.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

// takesValue says whether the next argument belongs to the option when no "=value" is attached to
// it.
struct QtOption {
  const char* name;
  bool takesValue;
  const char* help;
};

// What QGuiApplication and QApplication read, as their documentation lists it.
constexpr std::array<QtOption, 17> kQtOptions = {{
    {"platform", true, "the platform plugin: xcb, wayland, offscreen …"},
    {"platformpluginpath", true, "where to look for platform plugins"},
    {"platformtheme", true, "the platform theme"},
    {"plugin", true, "an additional plugin to load"},
    {"qmljsdebugger", true, "the QML/JS debugger's port"},
    {"qwindowgeometry", true, "the main window's geometry"},
    {"qwindowicon", true, "the main window's icon"},
    {"qwindowtitle", true, "the main window's title"},
    {"reverse", false, "right-to-left layout"},
    {"session", true, "restore the session of this id"},
    {"display", true, "the X11 display to connect to"},
    {"geometry", true, "the main window's geometry (X11)"},
    {"style", true, "the widget style"},
    {"stylesheet", true, "a style sheet file"},
    {"widgetcount", false, "print how many widgets are left at the end"},
    {"nograb", false, "never grab the mouse or keyboard (X11)"},
    {"dograb", false, "grab even when running in a debugger (X11)"},
}};

const QtOption* qtOption(const QString& argument, bool* valueAttached) {
  // "-" and "--" are never options; withoutQtOptions deals with "--" itself.
  if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") || argument == QLatin1String("--")) {
    return nullptr;
  }
  // One or two leading dashes are both accepted, so -display :1 and --display=:1 match the same
  // entry.
  QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
  const qsizetype equals = name.indexOf(QLatin1Char('='));
  *valueAttached = equals >= 0;
  // The name is cut at '=' so that -platform=offscreen matches "platform"; valueAttached reports
  // that the value came along.
  if (equals >= 0) name.truncate(equals);
  const auto found = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                  [&](const QtOption& o) { return name == QLatin1String(o.name); });
  return found == kQtOptions.end() ? nullptr : &*found;
}

}  // namespace

QStringList withoutQtOptions(const QStringList& arguments) {
  QStringList out;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    // The program's name is kept. From "--" on, everything is copied unchanged, "--" included,
    // because the words after it are positional.
    if (i == 0 || arguments[i] == QLatin1String("--")) {
      out << arguments.mid(i, i == 0 ? 1 : -1);
      if (i != 0) break;
      continue;
    }
    bool valueAttached = false;
    const QtOption* option = qtOption(arguments[i], &valueAttached);
    if (!option) {
      out << arguments[i];
      continue;
    }
    // For example, "-display :1" drops both words, while "-display=:1" drops only the one. If a
    // value-taking option comes last, the skip steps past the end and the loop stops.
    if (option->takesValue && !valueAttached) ++i;  // its value follows
  }
  return out;
}

QString qtOptionsHelp() {
  QString text = QStringLiteral("Qt's options, read by every Qt program:\n");
  for (const QtOption& o : kQtOptions) {
    // Each name is padded to 30 columns so that the help texts line up.
    const QString name = QStringLiteral("  -%1%2").arg(QLatin1String(o.name), o.takesValue ? QStringLiteral(" <value>") : QString());
    text += name.leftJustified(30) + QLatin1Char(' ') + QString::fromUtf8(o.help) + QLatin1Char('\n');
  }
  return text;
}

}  // namespace app
