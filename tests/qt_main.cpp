// GoogleTest main for the suites that drive real widgets: one application object, offscreen
// unless a display is asked for, and recorders in place of the error box and the desktop.
#include <gtest/gtest.h>

#include "controls/error_box.h"
#include "controls/tool_tip_time.h"
#include "qt_fixture.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  controls::Application app(argc, argv);
  controls::ToolTipTimeFilter toolTips;
  app.installEventFilter(&toolTips);
  qt_fixture::installRecorders();
  return RUN_ALL_TESTS();
}
