/*
 * Runs the apsetup program as a child process and collects its outcome. RunApsetup starts it with
 * the given environment and kills it after the timeout. It then keeps the exit code (-1 on a crash
 * or a kill), both outputs, and standard output parsed as JSON.
 */
#include "apsetuprunner.h"

#include <QProcess>

QString ApsetupProgram()
{
    const QString fromEnv = qEnvironmentVariable("APSETUP_PROGRAM");
    return fromEnv.isEmpty() ? QStringLiteral(WIZARD_BINARY_DIR "/tools/apsetup/apsetup") : fromEnv;
}

ApsetupResult RunApsetup(const QStringList &args, int timeoutMs, const QProcessEnvironment &env)
{
    ApsetupResult r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(ApsetupProgram(), args);
    r.Finished = p.waitForFinished(timeoutMs);
    if (!r.Finished) {
        p.kill();
        p.waitForFinished(2000);
    }
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    r.Json = QJsonDocument::fromJson(r.Out);
    return r;
}
