#include "controls/accessible_control.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "controls/error_box.h"

namespace controls {
namespace {

class AccessibleControlInterface : public QAccessibleWidget {
 public:
  AccessibleControlInterface(QWidget* widget, AccessibleControl& control)
      : QAccessibleWidget(widget, control.accessibleRole()), control_(control) {}

  QAccessible::Role role() const override { return control_.accessibleRole(); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // A tab given width 0, or without a caption, is out of reach.
    const QAccessible::Role r = role();
    if (widget()->width() == 0 || (r == QAccessible::PageTab && text(QAccessible::Name).isEmpty())) s.invisible = true;
    if (r == QAccessible::PageTab || r == QAccessible::ListItem) {
      s.selectable = true;
      s.selected = control_.accessibleCurrent();
    }
    if (r == QAccessible::ListItem) {
      s.focusable = true;
      s.focused = control_.accessibleCurrent() && control_.accessibleList() && control_.accessibleList()->hasFocus();
      if (text(QAccessible::Name).isEmpty()) s.invisible = true;  // a line past the last item
    }
    return s;
  }

  QAccessibleInterface* parent() const override {
    if (QWidget* list = control_.accessibleList()) return QAccessible::queryAccessibleInterface(list);
    return QAccessibleWidget::parent();
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (control_.pressAction()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && control_.pressAction()) {
      guarded(control_.pressAction());
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  AccessibleControl& control_;
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("controls::TextLabel") && className != QLatin1String("controls::PictureBox")) return nullptr;
  auto* widget = qobject_cast<QWidget*>(object);
  auto* control = dynamic_cast<AccessibleControl*>(object);
  return widget && control ? new AccessibleControlInterface(widget, *control) : nullptr;
}

}  // namespace

void AccessibleControl::registerInterface() {
  static const bool registered = (QAccessible::installFactory(makeInterface), true);
  (void)registered;
}

QAccessibleInterface* accessibleParentOf(QWidget* child) {
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(child);
  return interface ? interface->parent() : nullptr;
}

}  // namespace controls
