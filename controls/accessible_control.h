#pragma once
// What a screen reader is told of our painted controls (labels and picture boxes), beyond their
// texts: the role they play in the window (a section or tab, a list item, a button, a graphic),
// whether they are the chosen one, the "press" action that runs what a click runs, and for list
// items the list they belong to. Qt's accessibility (AT-SPI on Linux) reads them through
// the interface registered below.
#include <QAccessible>
#include <QWidget>

#include <functional>

namespace controls {

class AccessibleControl {
 public:
  virtual ~AccessibleControl() = default;

  void setAccessibleRole(QAccessible::Role role) { role_ = role; }
  QAccessible::Role accessibleRole() const { return role_; }

  // The chosen section, tab or line: read as selected.
  void setAccessibleCurrent(bool current) { current_ = current; }
  bool accessibleCurrent() const { return current_; }

  // The "press" action; none by default.
  void setPressAction(std::function<void()> press) { press_ = std::move(press); }
  const std::function<void()>& pressAction() const { return press_; }

  // A list item's list: its accessible parent, and focused while the list has the focus.
  void setAccessibleList(QWidget* list) { list_ = list; }
  QWidget* accessibleList() const { return list_; }

 protected:
  explicit AccessibleControl(QAccessible::Role role) : role_(role) {}
  // Registers the interface with Qt's accessibility, once per run.
  static void registerInterface();

 private:
  QAccessible::Role role_;
  bool current_ = false;
  std::function<void()> press_;
  QWidget* list_ = nullptr;
};

// The accessible parent of `child` as its interface says, for containers that list only the
// children that name them as parent.
QAccessibleInterface* accessibleParentOf(QWidget* child);

// Widgets drawn for the look alone (backgrounds, pills, markers, filled shapes): left out of the
// tree a screen reader reads.
void setDecorative(QWidget* widget);
bool isDecorative(const QWidget* widget);

// A container's interface that lists its child widgets less those that belong elsewhere in the
// tree (the list lines belong to their list) and the decorative ones.
QAccessibleInterface* containerInterface(QWidget* container, QAccessible::Role role);

// Makes Qt's accessibility describe the widgets of class Widget by an Interface(Widget*); call it
// from Widget's constructor, it registers once per run.
template <typename Widget, typename Interface>
void installAccessibleInterface() {
  static const bool installed = (QAccessible::installFactory([](const QString& className, QObject* object) {
    auto* widget = className == QLatin1String(Widget::staticMetaObject.className()) ? qobject_cast<Widget*>(object)
                                                                                     : nullptr;
    return widget ? static_cast<QAccessibleInterface*>(new Interface(widget)) : nullptr;
  }), true);
  (void)installed;
}

}  // namespace controls
