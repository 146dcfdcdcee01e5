// The program's own start-up, as main.cpp makes it, ended after the window's first frame.
//   startup_window [DISC]   the disc in the current directory, or DISC: a folder or an image file
#include "disc/disc.h"
#include "controls/error_box.h"
#include "controls/tool_tip_time.h"
#include "first_frame.h"
#include "main_window/main_window.h"

int main(int argc, char* argv[]) {
  controls::Application app(argc, argv);
  controls::ToolTipTimeFilter toolTips;
  app.installEventFilter(&toolTips);
  // As main.cpp does: the disc is opened before the window, the current folder where none is given.
  const std::shared_ptr<disc::Disc> disc = disc::openDisc(argc > 1 ? argv[1] : ".");
  main_window::TForm1 form(disc);
  new QuitAfterFirstFrame(&form);
  form.show();
  return app.exec();
}
