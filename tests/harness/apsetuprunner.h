// Runs the command-line tool apsetup and parses what it prints.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QStringList>

struct ApsetupResult {
    bool Finished = false; // false: did not end within the time allowed
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
    QJsonDocument Json; // standard output parsed, when it is JSON
};

// The program: $APSETUP_PROGRAM, else the one of this build.
QString ApsetupProgram();
ApsetupResult RunApsetup(const QStringList &args, int timeoutMs = 60000,
                         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
