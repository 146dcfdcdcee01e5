// The peer of the start-up benchmark: a bare Qt 6 program with one empty, frameless 800 x 600
// window, ended after its first frame.
#include <QApplication>
#include <QWidget>

#include "first_frame.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::FramelessWindowHint);
  window.setFixedSize(800, 600);
  window.move(129, 97);
  new QuitAfterFirstFrame(&window);
  window.show();
  return app.exec();
}
