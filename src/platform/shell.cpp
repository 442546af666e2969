/*
 * Runs the shell calls through a replaceable pair of hooks kept in a function-local static. By
 * default, the association check asks xdg-mime for the file's MIME type and then for that type's
 * default application. The default opener starts local executables itself and hands other files,
 * folders and URLs to xdg-open. ShellExecute clears the recorded process id before each call, so
 * only a directly started program leaves a non-zero id.
 */
#include "shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

qint64 g_lastStarted = 0;

QString runXdgMime(const QStringList &args)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, args);
    // Waits at most five seconds; a timeout, a crash or a non-zero exit code all give the empty
    // text, which callers read as no answer.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

int defaultExecute(const QString &verb, const QString &target)
{
    Q_UNUSED(verb);
    const QFileInfo info(target);
    // Any target containing a scheme separator is passed on as an address without checking the
    // file system.
    const bool isUrl = target.contains(QStringLiteral("://"));
    if (!isUrl && !info.exists())
        return SE_ERR_FNF;
    if (!isUrl && info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), {}, {}, &g_lastStarted)
                   ? SHELL_OK
                   : SE_ERR_FNF;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return SE_ERR_NOASSOC;
    const QString arg = isUrl ? target : info.absoluteFilePath();
    return QProcess::startDetached(opener, {arg}) ? SHELL_OK : SE_ERR_NOASSOC;
}

ShellHooks &hooks()
{
    static ShellHooks h = DefaultShellHooks();
    return h;
}

} // namespace

int XdgFindExecutable(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return SE_ERR_FNF;
    const QString mime =
        runXdgMime({QStringLiteral("query"), QStringLiteral("filetype"), info.absoluteFilePath()});
    if (mime.isEmpty())
        return SE_ERR_NOASSOC;
    const QString app = runXdgMime({QStringLiteral("query"), QStringLiteral("default"), mime});
    // An empty default-application answer means that no program handles the type.
    return app.isEmpty() ? SE_ERR_NOASSOC : SHELL_OK;
}

ShellHooks DefaultShellHooks()
{
    return ShellHooks{&XdgFindExecutable, &defaultExecute};
}

ShellHooks SetShellHooks(ShellHooks h)
{
    ShellHooks old = hooks();
    hooks() = std::move(h);
    return old;
}

int FindExecutable(const QString &file)
{
    // Hooks installed with an empty function answer as "no association" instead of being called.
    return hooks().findExecutable ? hooks().findExecutable(file) : SE_ERR_NOASSOC;
}

int ShellExecute(const QString &verb, const QString &target)
{
    g_lastStarted = 0;
    return hooks().execute ? hooks().execute(verb, target) : SE_ERR_NOASSOC;
}

qint64 LastStartedProcess()
{
    return g_lastStarted;
}
