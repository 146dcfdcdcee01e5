#include "controls/accessible_control.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "controls/error_box.h"

namespace controls {
namespace {

QString nameOf(const QWidget* widget) {
  if (!widget->accessibleName().isEmpty()) return widget->accessibleName();
  const auto* label = qobject_cast<const QLabel*>(widget);
  return label ? label->text() : QString();
}

// Where a click could land: shown, with room, and for a tab a caption to click on.
bool clickable(const QWidget* widget, const AccessibleControl& control) {
  if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) return false;
  return control.accessibleRole() != QAccessible::PageTab || !nameOf(widget).isEmpty();
}

class AccessibleControlInterface : public QAccessibleWidget {
 public:
  AccessibleControlInterface(QWidget* widget, AccessibleControl& control)
      : QAccessibleWidget(widget, control.accessibleRole()), control_(control) {}

  QAccessible::Role role() const override { return control_.accessibleRole(); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return nameOf(widget());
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
    if (control_.pressAction() && clickable(widget(), control_)) names.prepend(pressAction());
    return names;
  }
  // The press runs after the screen reader has its answer: a handler may open a modal window,
  // and the reader would wait for the call until that window closed. It does what a click
  // would do then, and nothing where no click could land.
  void doAction(const QString& name) override {
    if (name != pressAction()) {
      QAccessibleWidget::doAction(name);
      return;
    }
    QWidget* target = widget();
    QMetaObject::invokeMethod(
        target,
        [target] {
          auto* control = dynamic_cast<AccessibleControl*>(target);
          if (control && control->pressAction() && clickable(target, *control)) guarded(control->pressAction());
        },
        Qt::QueuedConnection);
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

void setDecorative(QWidget* widget) { widget->setProperty("decorative", true); }

bool isDecorative(const QWidget* widget) { return widget->property("decorative").toBool(); }

QAccessibleInterface* accessibleParentOf(QWidget* child) {
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(child);
  return interface ? interface->parent() : nullptr;
}

}  // namespace controls
