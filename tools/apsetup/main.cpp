// apsetup: discover, read and configure the access point from a terminal or
// a script, on the same engine and profile as the setup wizard.
#include "commands.h"
#include "core/debug.h"
#include "core/globalvar.h"
#include "options.h"
#include "session.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    g_Var.LoadProfile();

    Options options;
    bool help = false;
    QString error;
    if (!ParseOptions(app.arguments().mid(1), options, help, error)) {
        Complain(QStringLiteral("apsetup: %1").arg(error));
        std::fputs(UsageText().toLocal8Bit().constData(), stderr);
        return EXIT_USAGE;
    }
    if (help) {
        std::fputs(HelpText().toLocal8Bit().constData(), stdout);
        return EXIT_OK;
    }
    if (options.version) {
        std::puts("apsetup " WIZARD_VERSION);
        return EXIT_OK;
    }
    if (!options.logFile.isEmpty() &&
        !TheDebug().UseFile(QFile::encodeName(options.logFile).toStdString())) {
        Complain(QStringLiteral("apsetup: cannot write the log %1").arg(options.logFile));
        return EXIT_USAGE;
    }
    if (const int code = CheckInput(options); code != EXIT_OK)
        return code;
    CSession session(options);
    return RunCommand(session);
}
