// Containers, as a screen reader sees them: their child widgets, less those that belong elsewhere
// in the tree (the list lines belong to their list) and the pictures drawn for the look alone, so
// that the tree stays a tree and says only what matters.
#include <QAccessibleWidget>

#include "controls/accessible_control.h"
#include "controls/panel.h"

namespace controls {
namespace {

class AccessibleContainer : public QAccessibleWidget {
 public:
  AccessibleContainer(QWidget* container, QAccessible::Role role) : QAccessibleWidget(container, role) {}

  int childCount() const override { return static_cast<int>(children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> list = children();
    return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() ? static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
  }

 private:
  QList<QWidget*> children() const {
    QList<QWidget*> mine;
    for (QWidget* w : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w->isWindow()) continue;
      if (isDecorative(w)) continue;
      const QAccessibleInterface* parent = accessibleParentOf(w);
      if (parent && parent->object() == widget()) mine << w;
    }
    return mine;
  }
};

class AccessiblePanel : public AccessibleContainer {
 public:
  explicit AccessiblePanel(QWidget* panel) : AccessibleContainer(panel, QAccessible::Pane) {}
};

}  // namespace

QAccessibleInterface* containerInterface(QWidget* container, QAccessible::Role role) {
  return new AccessibleContainer(container, role);
}

void Panel::registerInterface() { installAccessibleInterface<Panel, AccessiblePanel>(); }

}  // namespace controls
