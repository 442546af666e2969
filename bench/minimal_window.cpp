// The reference of the start-up benchmark: the least a Qt Widgets program
// does to show one 600 x 450 window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget w;
    w.resize(600, 450);
    w.show();
    return app.exec();
}
