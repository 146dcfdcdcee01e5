// A panel, as a screen reader sees it: its child widgets, less those that belong elsewhere in
// the tree (the list lines belong to their list), so that the tree stays a tree.
#include <QAccessibleWidget>

#include "controls/accessible_control.h"
#include "controls/panel.h"

namespace controls {
namespace {

class AccessiblePanel : public QAccessibleWidget {
 public:
  explicit AccessiblePanel(QWidget* panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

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
      const QAccessibleInterface* parent = accessibleParentOf(w);
      if (parent && parent->object() == widget()) mine << w;
    }
    return mine;
  }
};

}  // namespace

void Panel::registerInterface() { installAccessibleInterface<Panel, AccessiblePanel>(); }

}  // namespace controls
