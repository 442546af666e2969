// The program's entry: profile, single instance, skin, windows, message loop.
#include "autorun/formautorun.h"
#include "core/globalvar.h"
#include "core/startup.h"
#include "platform_ui/dialogs.h"
#include "protocol/formudp.h"
#include "ui/formres.h"
#include "ui/widgetutility.h"
#include "wizard/formmain.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>
#include <exception>
#include <functional>

namespace {

void ShowException(const QString &what)
{
    ShowMessageBox(nullptr, what.isEmpty() ? QStringLiteral("An unexpected error occurred.") : what,
                   g_Var.AppTitle, MB_OK | 0x10 /* error icon */);
}

// Exceptions must not travel through Qt's event loop: handlers that throw
// are reported here and the program goes on.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            ShowException(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ShowException(QString());
        }
        return false;
    }
};

// Runs `work` once, right after the shown `window` has handed its first
// frame to the screen: the expose event paints and flushes synchronously, so
// a call queued from it comes after the frame.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget *window, std::function<void()> work)
        : QObject(window), m_work(std::move(work))
    {
        if (QWindow *native = window->windowHandle())
            native->installEventFilter(this);
        // Should the window never be drawn (covered whole), the work still comes.
        QTimer::singleShot(2000, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void run()
    {
        if (!m_work)
            return;
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        work();
        deleteLater();
    }

    std::function<void()> m_work;
};

} // namespace

int main(int argc, char *argv[])
{
    if (!g_Var.LoadProfile())
        return 0;
    CNamedMutex instance;
    if (!AcquireSingleInstance(instance, g_Var.MutexName))
        return 0;

    int code = 0;
    TFormRes *res = nullptr;
    {
        TApplication app(argc, argv);
        try {
            QApplication::setApplicationName(g_Var.AppTitle);
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            res = new TFormRes;

            TFormAutorun autorun;
            SetMainForm(&autorun);
            TFormUDP engine(&autorun);
            engine.ShowInterfaceError = [](const QString &text) {
                ShowMessageBox(FormMain, text, g_Var.AppTitle, MB_OK);
            };
            // The launcher shows pictures only: the font (fontconfig reads
            // its whole configuration first) and the icon come once it is
            // on screen, before anything with text can open.
            autorun.show();
            new AfterFirstFrame(&autorun, [res] {
                UseWizardFont();
                // Decoded by the skin holder: QIcon's own file reading would
                // load every image plugin to find the PNG reader.
                QApplication::setWindowIcon(QIcon(QPixmap::fromImage(res->AppIcon())));
            });
            code = app.exec();
            SetMainForm(nullptr);
        } catch (const std::exception &e) {
            ShowException(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ShowException(QString());
        }
        delete res;
    }
    instance.Close();
    Q_UNUSED(code);
    return 0;
}
