// disc-catalog: browses the content disc whose root is the current directory.
#include "controls/error_box.h"
#include "controls/tool_tip_time.h"
#include "details/screenshot_window.h"
#include "main_window/main_window.h"

int main(int argc, char* argv[]) {
  controls::Application app(argc, argv);
  controls::ToolTipTimeFilter toolTips;
  app.installEventFilter(&toolTips);

  main_window::TForm1 form;
  // As the window's design has it: one viewer made right after the main window, never shown.
  main_window::TForm2 unshown(form);
  form.Form2 = &unshown;
  form.show();
  return app.exec();
}
