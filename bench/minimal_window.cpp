// The reference of the start-up benchmark: the least a Qt Widgets program
// does to show one 600 x 450 window. It notes the moment the window is shown
// in the file named by its first argument, as the wizard notes it in its log.
#include <QApplication>
#include <QFile>
#include <QWidget>

namespace {
class Window : public QWidget {
public:
    explicit Window(QString marker) : m_marker(std::move(marker)) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        QFile f(m_marker);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write("shown\n");
    }

private:
    QString m_marker;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window w(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    w.resize(600, 450);
    w.show();
    return app.exec();
}
