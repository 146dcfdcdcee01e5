// The list, as a screen reader sees it: a list whose items are the 25 lines, the chosen one
// selected and, while the list has the focus, focused.
#include <QAccessibleWidget>

#include "controls/accessible_control.h"
#include "item_list/grid_widget.h"

namespace item_list {
namespace {

class AccessibleList : public QAccessibleWidget {
 public:
  explicit AccessibleList(GridWidget* grid) : QAccessibleWidget(grid, QAccessible::List), grid_(grid) {}

  int childCount() const override { return static_cast<int>(grid_->lines().size()); }
  QAccessibleInterface* child(int index) const override {
    const auto& lines = grid_->lines();
    return index >= 0 && index < lines.size() ? QAccessible::queryAccessibleInterface(lines[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? static_cast<int>(grid_->lines().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
  }
  QAccessibleInterface* focusChild() const override {
    for (QWidget* line : grid_->lines()) {
      const auto* control = dynamic_cast<const controls::AccessibleControl*>(line);
      if (control && control->accessibleCurrent()) return QAccessible::queryAccessibleInterface(line);
    }
    return nullptr;
  }
  // The widget itself takes no room: the list stands where its lines stand.
  QRect rect() const override {
    QRect area;
    for (QWidget* line : grid_->lines()) area |= QRect(line->mapToGlobal(QPoint(0, 0)), line->size());
    return area.isNull() ? QAccessibleWidget::rect() : area;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = !grid_->isVisible();
    return s;
  }

 private:
  GridWidget* grid_;
};

}  // namespace

void GridWidget::registerInterface() { controls::installAccessibleInterface<GridWidget, AccessibleList>(); }

}  // namespace item_list
