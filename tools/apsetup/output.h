// apsetup's output: JSON with --json, aligned tables otherwise.
#pragma once

#include "core/records.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

void PrintDevices(const std::vector<DeviceInfo> &devices, bool json);
// The configuration read last (g_Var's CurIP, CurProfile and DeviceMode).
void PrintConfig(bool json);
void PrintSurvey(const std::vector<SurveyEntry> &entries, bool json);
// A result object; without --json its fields as "name  value" lines.
void PrintResult(const QJsonObject &result, bool json);

// Rows under a header, each column as wide as its widest cell.
QString FormatTable(const QStringList &header, const QList<QStringList> &rows);
