// The yardstick of the program's start: a bare Qt widgets program of one
// window, of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
