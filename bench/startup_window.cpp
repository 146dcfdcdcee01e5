// The program's own start-up, as main.cpp makes it, ended after the window's first frame.
#include "controls/error_box.h"
#include "controls/tool_tip_time.h"
#include "first_frame.h"
#include "main_window/main_window.h"

int main(int argc, char* argv[]) {
  controls::Application app(argc, argv);
  controls::ToolTipTimeFilter toolTips;
  app.installEventFilter(&toolTips);
  main_window::TForm1 form;
  new QuitAfterFirstFrame(&form);
  form.show();
  return app.exec();
}
