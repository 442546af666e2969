/*
 * Implements the shared test helpers: a temporary program folder that writes files and a profile
 * beside a fake executable, a relay that passes handled messages on to the wizard window, and a
 * listing of the visible top-level windows.
 */
#include "testutil.h"

#include "core/globalvar.h"
#include "wizard/formmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

CProgramDir::CProgramDir(const QString &exeName) : m_exe(exeName) {}

QString CProgramDir::write(const QString &name, const QByteArray &content) const
{
    const QString full = path() + name;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return full;
}

void CProgramDir::loadProfile(const QByteArray &ini) const
{
    // The profile is named after the executable with ".ini" appended, the same name iniPath()
    // gives, and g_Var loads it from the executable path inside the temporary folder.
    write(m_exe + QStringLiteral(".ini"), ini);
    g_Var.LoadProfile(exePath());
}

void CWizardRelay::WndProc(TMessage &m)
{
    // Messages that arrive while no wizard window exists are dropped.
    if (FormMain)
        SendMessage(FormMain, m.Msg, m.WParam, m.LParam);
}

bool CWizardRelay::event(QEvent *e)
{
    return DispatchMessageEvent(e, this) || QObject::event(e);
}

QString LeftoverWindows()
{
    QStringList names;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join(QStringLiteral(", "));
}
