// apsetup's command line.
#pragma once

#include <QString>
#include <QStringList>

// Exit status.
enum ExitCode { EXIT_OK = 0, EXIT_DEVICE = 1, EXIT_USAGE = 2 };

struct Options {
    // Global options.
    QStringList interfaces;
    QString password;
    QString device;  // hardware address of the device to use
    int timeout = 0; // overrides every wait when > 0
    bool json = false;
    QString logFile; // the debug log's path, when named
    bool version = false;

    QString command;
    QStringList args; // the command's positional arguments

    // set-wireless
    QString ssid;
    bool ssidGiven = false;
    int wirelessMode = -1;
    QString security, wepLength, wepKey, auth, wpaMode, passphrase;
    bool wepKeyGiven = false, passphraseGiven = false;
    bool client = false;
    // survey
    bool wpsOnly = false;
};

// Fills `o` from the arguments (without the program name). Returns false with
// `error` set for bad usage; `help` is set when --help was asked for.
bool ParseOptions(const QStringList &arguments, Options &o, bool &help, QString &error);
QString UsageText();

QString HelpText();
