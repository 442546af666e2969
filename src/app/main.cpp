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
#include <QStyleFactory>
#include <QTimer>
#include <exception>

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
            // The launcher shows pictures only: the font is loaded once it
            // is on screen, before anything with text can open.
            QTimer::singleShot(0, &app, [] { UseWizardFont(); });
            QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/AppIcon.png")));
            res = new TFormRes;

            TFormAutorun autorun;
            SetMainForm(&autorun);
            TFormUDP engine(&autorun);
            engine.ShowInterfaceError = [](const QString &text) {
                ShowMessageBox(FormMain, text, g_Var.AppTitle, MB_OK);
            };
            autorun.show();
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
