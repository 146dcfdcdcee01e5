#include "controls/skin.h"

namespace controls {

QString scrollBarSkin() {
  return QStringLiteral(R"(
    QScrollBar:vertical {
      background: rgb(190, 18, 26);
      border: 1px solid rgb(0, 73, 142);
      border-radius: 3px;
      width: 15px;
      margin: 15px 0 15px 0;
    }
    QScrollBar::handle:vertical {
      background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(255, 222, 96), stop:1 rgb(251, 197, 6));
      border: 1px solid rgb(0, 73, 142);
      border-radius: 3px;
      min-height: 20px;
    }
    QScrollBar::handle:vertical:hover { background: rgb(255, 214, 60); }
    QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {
      background: rgb(251, 197, 6);
      border: 1px solid rgb(0, 73, 142);
      border-radius: 3px;
      height: 14px;
      subcontrol-origin: margin;
    }
    QScrollBar::sub-line:vertical { subcontrol-position: top; }
    QScrollBar::add-line:vertical { subcontrol-position: bottom; }
    QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical {
      width: 0; height: 0;
      border-left: 4px solid transparent;
      border-right: 4px solid transparent;
    }
    QScrollBar::up-arrow:vertical { border-bottom: 5px solid rgb(0, 73, 142); }
    QScrollBar::down-arrow:vertical { border-top: 5px solid rgb(0, 73, 142); }
    QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
  )");
}

QString scrollBoxSkin() {
  return QStringLiteral("QScrollArea { background: transparent; border: none; }"
                        "QScrollArea > QWidget > QWidget { background: transparent; }");
}

}  // namespace controls
