// The wireless page tests' device: one apsim device on loopback and the
// program's engine, discovered and optionally logged in, with the engine's
// messages going to the page under test.
#pragma once

#include "apsimprocess.h"
#include "messagerecorder.h"
#include "netnstopology.h"
#include "waituntil.h"

#include "core/globalvar.h"
#include "protocol/formudp.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <memory>

class CWlDevice {
public:
    std::unique_ptr<CApsimProcess> sim;
    std::unique_ptr<TFormUDP> engine;

    // Starts apsim with the device `desc` and `args`, finds the device and
    // hands the engine's messages to `target` from then on.
    bool Start(const QString &desc, const QStringList &args, QObject *target)
    {
        sim = std::make_unique<CApsimProcess>(QStringLiteral("lo"));
        sim->AddDevice(desc);
        sim->AddArguments(args);
        if (!sim->Start())
            return false;
        CMessageRecorder found;
        engine = std::make_unique<TFormUDP>(&found);
        engine->ShowInterfaceError = [](const QString &) {};
        engine->SendDiscover(4000, true);
        if (!found.Take(UM_UDP_TIMEOUT, WAIT_DISCOVER, 6000))
            return false;
        std::vector<DeviceInfo> list;
        engine->CopyDeviceList(list);
        if (list.size() != 1)
            return false;
        g_Var.Device = list[0];
        engine->SetTarget(target);
        return true;
    }

    bool Login()
    {
        QObject *target = engine->Target();
        CMessageRecorder replies;
        engine->SetTarget(&replies);
        engine->SendLogin(5000);
        const auto m = replies.Take(UM_UDP_REPLY, WAIT_LOGIN, 5000);
        engine->SetTarget(target);
        return m && m->LParam != 0;
    }

    // The names of the requests the device answered or refused, in order,
    // once at least `count` requests arrived (or a little later).
    QStringList Names(int count = 0) const
    {
        if (count > 0)
            sim->WaitForRequests(
                count, [](const QJsonObject &) { return true; }, 3000);
        QStringList out;
        for (const QJsonObject &r : sim->Requests())
            if (r[QStringLiteral("name")].toString() != QLatin1String("discover"))
                out << r[QStringLiteral("name")].toString();
        return out;
    }

    QJsonObject State(const QString &device) const { return sim->DeviceState(device); }

    void Stop()
    {
        engine.reset();
        sim.reset();
    }
};

// Skips the test case outside a namespace with loopback.
#define WL_REQUIRE_LOOPBACK()                                                                      \
    do {                                                                                           \
        const QString why = CNetnsTopology::Current().SkipReason(QStringLiteral("lo"));            \
        if (!why.isEmpty())                                                                        \
            QSKIP(qPrintable(why));                                                                \
    } while (0)
