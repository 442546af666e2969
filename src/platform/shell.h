// Shell stand-ins: the association check and the opener for documents,
// folders, web addresses and programs. The results keep the Windows
// convention (above 32 is success) because callers compare against it.
#pragma once

#include <QString>
#include <functional>

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int SHELL_OK = 42; // any value above 32 means success

struct ShellHooks {
    // Program associated with a document: > 32 found, SE_ERR_NOASSOC none,
    // SE_ERR_FNF when the file does not exist.
    std::function<int(const QString &file)> findExecutable;
    // verb is "open" or "explore"; target is a file, folder or URL.
    std::function<int(const QString &verb, const QString &target)> execute;
};

// Replaces the hooks (the GUI installs its desktop-service opener, tests a
// recorder). Returns the previous hooks.
ShellHooks SetShellHooks(ShellHooks hooks);
ShellHooks DefaultShellHooks();

int FindExecutable(const QString &file);
int ShellExecute(const QString &verb, const QString &target);
// The process id of the program that the last ShellExecute started, 0 when
// it started none (a document, folder or address goes to its opener).
qint64 LastStartedProcess();

// The default association check: the desktop's default application for the
// file's MIME type, as xdg-mime reports it.
int XdgFindExecutable(const QString &file);
