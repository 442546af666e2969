// Site-survey replies of the simulated device.
#pragma once

#include <QByteArray>
#include <QString>

// The built-in list: networks of every cipher and authentication code,
// signals from 0 to 100, 32-character and empty SSIDs, WPS and highlight
// flags, encoded as the reply payload.
QByteArray BuiltinSurvey();
// A survey file: "*.json" holds an array of networks with the keys ssid,
// bssid, signal, channel, cipher, auth, icon_flag, wps and highlighted; any
// other file is taken as the raw reply payload (so 0 or 100 bytes can be
// sent as they are). Empty on error, with `error` set.
QByteArray LoadSurvey(const QString &path, QString &error);
