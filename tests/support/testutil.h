// Helpers shared by the widget and end-to-end tests.
#pragma once

#include "platform/messages.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

// Stands in for the launcher window as the application's main window: the
// pages' requests and the engine's messages sent to it go on to the wizard.
class CWizardRelay : public QObject, public IMessageHandler {
public:
    void WndProc(TMessage &m) override;

protected:
    bool event(QEvent *e) override;
};

// The visible top-level windows a test left behind (object names, or class
// names where a window has none), comma-separated; empty when none. For
// each test's cleanup(): a window left open hides the next test's faults.
QString LeftoverWindows();

// A throw-away program folder: a fake executable path inside a temporary
// directory, with helpers to place a profile and other files beside it.
class CProgramDir {
public:
    explicit CProgramDir(const QString &exeName = QStringLiteral("setup-wizard"));
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString exePath() const { return path() + m_exe; }
    QString iniPath() const { return exePath() + QStringLiteral(".ini"); }
    // Writes `content` to a file in the folder (parent folders created).
    QString write(const QString &name, const QByteArray &content) const;
    // Writes the profile and loads it into g_Var.
    void loadProfile(const QByteArray &ini) const;

private:
    QTemporaryDir m_dir;
    QString m_exe;
};
