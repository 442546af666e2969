// apsim's command line, device specifications and configuration file.
#pragma once

#include "simconfig.h"

#include <QString>
#include <QStringList>

// Command names used in options and in the request log.
extern const QStringList kCommandNames;

enum class ParseResult { Run, Exit0, Error };

// Parses the arguments (argv[0] first) into `out`. On Exit0 the help or
// version text is in `message`; on Error the reason is.
ParseResult ParseArguments(const QStringList &args, SimOptions &out, QString &message);

// What devices start from: the interface decides the default addresses.
struct DeviceDefaults {
    QString iface;
    QByteArray survey;
};

// One device from a "key=value,key=value" description (commas inside a
// value escaped as "\,"), on top of the defaults for device `index`.
bool ParseDeviceText(const QString &desc, int index, const DeviceDefaults &defaults,
                     DeviceConfig &out, QString &error);
