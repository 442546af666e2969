// The exchange core against a scripted device on an adapter-less engine: what
// each exchange sends, in which order, and how it ends. The session has
// records of its own, so nothing here touches g_Var.
#include "devicepackets.h"
#include "waituntil.h"

#include "platform/system.h"
#include "protocol/cudpsocket.h"
#include "protocol/exchange.h"
#include "protocol/formudp.h"
#include "protocol/packet.h"
#include "protocol/wpsstatus.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

// The MAC of the attached socket, which the engine treats as the adapter.
const uint8_t kAdapter[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
// The device's MAC, placed both in the session's records and in every scripted reply.
const uint8_t kDevice[6] = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x01};

// Hands the session's messages to the exchange under test, as a page does.
class Relay : public QObject, public IExchangeObserver {
public:
    bool event(QEvent *e) override
    {
        // A non-null result means the event carries an engine message; it is consumed even when no
        // exchange is attached.
        if (const TMessage *m = MessageEvent::from(e)) {
            if (exchange)
                exchange->HandleMessage(*m);
            return true;
        }
        return QObject::event(e);
    }
    // run() expects exactly one end for each exchange.
    void ExchangeEnded(bool) override { ++ends; }
    void WpsStatus(long code) override { statuses.push_back(code); }

    CExchange *exchange = nullptr;
    int ends = 0;
    std::vector<long> statuses;
};

class Exchange : public ::testing::Test {
protected:
    // Resets every piece of state, so each table case can call TearDown() and SetUp() to start
    // again from nothing; a WscStartTick of 0 means no earlier WPS start.
    void SetUp() override
    {
        EnsureApp();
        SetTestTimeScale(0.01);
        WscStartTick = 0;
        records = CDeviceRecords{};
        answers.clear();
        events.clear();
        sent.clear();
        relay.ends = 0;
        relay.statuses.clear();
        std::memcpy(records.Device.MacAddr, kDevice, 6);
        records.Password = QStringLiteral("pw");
        engine = std::make_unique<TFormUDP>(&relay, nullptr, &records);
        auto socket = std::make_unique<CUDPSocket>();
        std::memcpy(socket->MacAddr, kAdapter, 6);
        adapter = socket.get();
        // The engine takes ownership, and adapter keeps a raw pointer so replies can be tagged
        // with this socket.
        engine->AttachSocket(std::move(socket));
        // The device answers each request a moment after it left.
        engine->PacketSent = [this](const uint8_t *p, size_t, const CUDPSocket *) {
            const uint8_t command = p[OFF_COMMAND];
            sent.push_back(command);
            const auto answer = answers.find(command);
            if (answer == answers.end())
                return;
            std::vector<std::vector<uint8_t>> replies = {reply(command, answer->second)};
            if (command == CMD_SET_CONFIG)
                for (long code : events) {
                    const uint8_t v[4] = {0, 0, uint8_t(code >> 8), uint8_t(code)};
                    replies.push_back(
                        reply(CMD_EVENT, {{TLV::TLVTYPE_OTHER_WPS_STATUS, {v, v + 4}}}));
                }
            // A zero-delay timer hands the replies over from the event loop, after the send has
            // returned, as a real device would.
            QTimer::singleShot(0, engine.get(), [this, replies] {
                for (std::vector<uint8_t> d : replies)
                    engine->ProcRecvData(d.data(), int(d.size()), QStringLiteral("10.0.0.2"), 5432,
                                         adapter);
            });
        };
    }
    void TearDown() override
    {
        // Stops the relay from forwarding to an exchange before the engine is destroyed.
        relay.exchange = nullptr;
        engine.reset();
        SetTestTimeScale(1.0);
    }

    std::vector<uint8_t> reply(uint8_t command, const std::vector<Tlv> &tlvs)
    {
        // Enciphered with the records' password in UTF-8, except discovery replies, which Datagram
        // leaves plain.
        return Datagram(command, kDevice, Tlvs(tlvs), records.Password.toUtf8());
    }
    // Sending the posted messages of the login to the relay now keeps them from reaching the next
    // exchange, and clearing sent leaves each case only its own commands.
    void logIn()
    {
        answers[CMD_LOGIN] = {{TLV::RESULT, {1}}};
        engine->Session().SendLogin(5000);
        ASSERT_TRUE(WaitUntil([this] { return engine->LoggedIn(); }, 2000));
        QCoreApplication::sendPostedEvents(&relay);
        sent.clear();
    }
    // The exchange reports to the relay both through its observer and through the engine messages
    // the relay forwards.
    bool run(CExchange &x)
    {
        relay.exchange = &x;
        x.SetObserver(&relay);
        x.Start();
        EXPECT_TRUE(WaitUntil([&x] { return x.Ended(); }, 5000));
        EXPECT_EQ(relay.ends, 1);
        return x.Succeeded();
    }

    CDeviceRecords records;
    Relay relay;
    std::unique_ptr<TFormUDP> engine;
    CUDPSocket *adapter = nullptr;
    std::map<uint8_t, std::vector<Tlv>> answers; // none: the device stays silent
    std::vector<long> events;                    // WPS statuses after a setting's reply
    std::vector<uint8_t> sent;                   // commands, in order
};

const std::vector<Tlv> kOk = {{TLV::RESULT, {1}}};
const std::vector<Tlv> kNo = {{TLV::RESULT, {0}}};
const std::vector<Tlv> kConfig = {{TLV::WL_SSID, Text("Lab")}};

struct GuardedCase {
    const char *name;
    bool loggedIn;
    std::map<uint8_t, std::vector<Tlv>> answers;
    std::vector<uint8_t> sent;
    bool succeeds;
};

// The "unanswered" case shows the retry rule: a silent setting is followed by a logout, one fresh
// login and a single repeat, and then it gives up. The SSID is filled only by the read-back, so it
// stays empty whenever the exchange fails.
TEST_F(Exchange, GuardedSettingLogsInRetriesOnceAndReadsBack)
{
    const GuardedCase cases[] = {
        {"logged in",
         true,
         {{CMD_SET_CONFIG, kOk}, {CMD_GET_CONFIG, kConfig}},
         {CMD_SET_CONFIG, CMD_GET_CONFIG},
         true},
        {"login first",
         false,
         {{CMD_LOGIN, kOk}, {CMD_SET_CONFIG, kOk}, {CMD_GET_CONFIG, kConfig}},
         {CMD_LOGIN, CMD_SET_CONFIG, CMD_GET_CONFIG},
         true},
        {"refused", true, {{CMD_SET_CONFIG, kNo}}, {CMD_SET_CONFIG}, false},
        {"login refused", false, {{CMD_LOGIN, kNo}}, {CMD_LOGIN}, false},
        {"unanswered: one fresh login, then given up",
         true,
         {{CMD_LOGIN, kOk}},
         {CMD_SET_CONFIG, CMD_LOGOUT, CMD_LOGIN, CMD_SET_CONFIG},
         false},
        {"read-back unanswered",
         true,
         {{CMD_SET_CONFIG, kOk}},
         {CMD_SET_CONFIG, CMD_GET_CONFIG},
         false},
    };
    for (const GuardedCase &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.loggedIn)
            logIn();
        answers = c.answers;
        IPSetting ip;
        CGuardedExchange x(engine->Session(), IPApplyPlan(ip));
        EXPECT_EQ(run(x), c.succeeds);
        EXPECT_EQ(sent, c.sent);
        EXPECT_STREQ(records.CurProfile.WL_SSID, c.succeeds ? "Lab" : "");
    }
}

struct WpsCase {
    const char *name;
    int deviceMode;
    // With a time scale of 0.01, the 100 s window lasts 1 s, so 5000 ms ago lies outside it.
    uint32_t startedAgo; // ms before the attempt; 0: no earlier start
    std::vector<long> events;
    std::vector<uint8_t> sent;
    bool succeeds;
};

TEST_F(Exchange, WpsAttemptFollowsTheStatusEvents)
{
    const WpsCase cases[] = {
        {"configured access point: read back",
         DEVICE_AP,
         0,
         {WPS_START, WPS_CONFIGURED},
         {CMD_SET_CONFIG, CMD_GET_CONFIG},
         true},
        {"configured AP client",
         DEVICE_WBRIDGE,
         0,
         {WPS_START, WPS_CONFIGURED},
         {CMD_SET_CONFIG},
         true},
        {"failed", DEVICE_AP, 0, {WPS_START, WPS_FAIL}, {CMD_SET_CONFIG}, false},
        {"idle soon after the start: read back",
         DEVICE_AP,
         0,
         {WPS_START, WPS_IDLE},
         {CMD_SET_CONFIG, CMD_GET_CONFIG},
         true},
        // the window (100 s, here scaled to 1 s) has passed since the start
        {"idle long after the start", DEVICE_AP, 5000, {WPS_IDLE}, {CMD_SET_CONFIG}, false},
        {"no status within the limit", DEVICE_AP, 0, {}, {CMD_SET_CONFIG}, false},
    };
    for (const WpsCase &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        logIn();
        if (c.startedAgo > 0)
            WscStartTick = GetTickCount() - c.startedAgo;
        // The device mode decides the read-back: an access point is read back after WPS succeeds,
        // while the AP-client mode is not.
        records.DeviceMode = c.deviceMode;
        answers = {{CMD_SET_CONFIG, kOk}, {CMD_GET_CONFIG, kConfig}};
        events = c.events;
        _tag_AP_ROFIILE profile;
        CWpsAttempt x(engine->Session(), CWpsAttempt::PBC, profile, "Test");
        EXPECT_EQ(run(x), c.succeeds);
        EXPECT_EQ(sent, c.sent);
        // Every scripted status reaches the observer in the order it was sent.
        EXPECT_EQ(relay.statuses, c.events);
        // The setting's scripted reply carried a RESULT of 1.
        EXPECT_EQ(x.SetResult(), 1);
        EXPECT_FALSE(x.WaitingForStatus());
    }
}

TEST_F(Exchange, LoginAndRequestBehindALogin)
{
    // The survey is answered with an empty TLV list.
    answers = {{CMD_LOGIN, kOk}, {CMD_GET_CONFIG, kConfig}, {CMD_SITE_SURVEY, {}}};
    CLoginExchange login(engine->Session());
    EXPECT_TRUE(run(login));
    // A successful login is followed at once by a configuration read, which fills the SSID.
    EXPECT_EQ(sent, (std::vector<uint8_t>{CMD_LOGIN, CMD_GET_CONFIG}));
    EXPECT_STREQ(records.CurProfile.WL_SSID, "Lab");

    // A connect-timeout event has ended the login: the survey logs in first.
    const std::vector<uint8_t> event = reply(CMD_EVENT, {{TLV::TLVTYPE_OTHER_CONNECTTIMEOUT, {}}});
    // A mutable copy of the event is passed to ProcRecvData.
    std::vector<uint8_t> d = event;
    engine->ProcRecvData(d.data(), int(d.size()), QStringLiteral("10.0.0.2"), 5432, adapter);
    ASSERT_FALSE(engine->LoggedIn());
    sent.clear();
    relay.ends = 0;
    CDeviceSession &s = engine->Session();
    // The request is sent only once a login is in place, with kSurveyWaitMs as its wait.
    CRequestExchange survey(
        s, [&s](int wait) { s.SendSiteSurvey(wait); }, kSurveyWaitMs, WAIT_SITE_SURVEY);
    EXPECT_TRUE(run(survey));
    EXPECT_EQ(sent, (std::vector<uint8_t>{CMD_LOGIN, CMD_SITE_SURVEY}));
}

} // namespace
