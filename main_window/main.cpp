// disc-catalog: browses the content disc whose root is the current directory.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  QWidget window(nullptr, Qt::FramelessWindowHint);
  window.setObjectName("Form1");
  window.setFixedSize(800, 600);
  window.move(129, 97);
  window.show();

  return app.exec();
}
