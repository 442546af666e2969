// Every product profile we ship, read as its users read it: the texts of
// every window and wizard page in both device modes, every message box and
// every value of the file, checked against misspellings known from the
// built-in texts and for naming the product itself, not another model.
#include "autorun/formautorun.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "pages/formprogress.h"
#include "pages/formwpssurvey.h"
#include "pages/framebase.h"
#include "pages/framedevlist.h"
#include "pages/framesetupmethod.h"
#include "pages/framesuccess.h"
#include "pages/framewlmodesel.h"
#include "platform_ui/dialogs.h"
#include "protocol/formudp.h"
#include "support/testutil.h"
#include "ui/formres.h"
#include "ui/widgetutility.h"
#include "wizard/formmain.h"
#include "wlpages_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

// Faults of the built-in texts that a product must not show.
const char *const kMisspellings[] = {
    "deivce",    "invaild",          "charachers",   "purposed",        "recommend for",
    "in to an",  "you gaming",       "you wireless", "inputing",        "is support.",
    "login the", "ethernet enable ", "is setup",     "2.4ghz 802.11 a", "2.4 ghz 802.11a"};

// Marketing names of the family: only the product they belong to uses them.
const char *const kMarketingNames[] = {"300Mbps Wireless N PoE Access Point"};

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts a user can see in `root`: captions, titles, list headers and
// items of the controls that are not hidden.
QStringList shownTexts(QWidget *root)
{
    QStringList out;
    if (root->isWindow())
        out << root->windowTitle();
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            out << g->title();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        else if (auto *t = qobject_cast<QTreeWidget *>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                out << t->headerItem()->text(i);
        else if (w->inherits("TPanel"))
            out << w->property("text").toString();
    }
    out.removeAll(QString());
    return out;
}

// The values of the profile file itself.
QStringList fileValues(const QByteArray &ini)
{
    QStringList out;
    for (const QByteArray &raw : ini.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char(';')))
            out << line.mid(eq + 1).trimmed();
    }
    return out;
}

// Everything wrong with `text` for a product called `name` titled `title`.
QStringList faults(const QString &text, const QString &name, const QString &title)
{
    QStringList out;
    for (const char *typo : kMisspellings)
        if (text.contains(QLatin1String(typo), Qt::CaseInsensitive))
            out << QStringLiteral("\"%1\" in: %2").arg(QLatin1String(typo), text);
    static const QRegularExpression model(QStringLiteral("KVL-[0-9A-Z]+"));
    for (auto it = model.globalMatch(text); it.hasNext();) {
        const QString other = it.next().captured();
        if (other != name)
            out << QStringLiteral("names %1: %2").arg(other, text);
    }
    for (const char *marketing : kMarketingNames)
        if (text.contains(QLatin1String(marketing)) && !title.contains(QLatin1String(marketing)))
            out << QStringLiteral("another model's name: %1").arg(text);
    return out;
}

} // namespace

class TestProfileTexts : public QObject {
    Q_OBJECT
    std::unique_ptr<CNavCatcher> nav;
    std::unique_ptr<TFormUDP> engine;

private slots:
    void initTestCase()
    {
        // No adapter matches: entering the pages sends nothing.
        qputenv("APSETUP_INTERFACES", "no-such-adapter");
        nav = std::make_unique<CNavCatcher>();
        SetMainForm(nav.get());
        engine = std::make_unique<TFormUDP>(nav.get());
        engine->ShowInterfaceError = [](const QString &) {};
        UseWizardFont(); // lengths are judged in the program's own font
    }
    void cleanupTestCase()
    {
        engine.reset();
        SetMainForm(nullptr);
    }

    void shippedProfile_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(SOURCE_DIR "/resources/profiles"));
        const QStringList files = dir.entryList({QStringLiteral("*.ini")}, QDir::Files);
        QVERIFY(files.size() >= 2);
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void shippedProfile()
    {
        QFETCH(QString, file);
        const QByteArray ini = readFile(file);
        CProgramDir dir;
        dir.loadProfile(ini);
        CScopedAnswerer answers;
        TFormRes res;
        TFormAutorun launcher;
        TFormMain wizard;
        TFormProgress progress;
        TFormWPSSurvey survey;
        const QString name = g_Var.ShortName;
        QVERIFY(!name.isEmpty());

        QStringList texts = fileValues(ini);
        for (const MsgText &m : Msg::All)
            texts << g_Var.MessageText(m);
        texts << shownTexts(&launcher) << shownTexts(&progress) << shownTexts(&survey)
              << wizard.windowTitle() << wizard.LbTitle->text();
        for (int mode : {DEVICE_AP, DEVICE_WBRIDGE}) {
            g_Var.DeviceMode = mode;
            for (TFrameBase *page : wizard.findChildren<TFrameBase *>()) {
                page->EnterPage(nullptr, DIR_FORWARD, 0);
                texts << shownTexts(page);
                // The hint names the button the user is to click.
                if (auto *hint = page->findChild<QLabel *>(QStringLiteral("LbClickNext"));
                    hint && page->BtnNext)
                    QVERIFY2(hint->text().contains(page->BtnNext->text()),
                             qPrintable(page->objectName() + ": " + hint->text()));
            }
            // The product names itself where the built-in texts name one.
            for (QLabel *own :
                 {wizard.FrameSuccess1->LbSuccess2, wizard.FrameWlModeSel1->LbAPModeInfo,
                  wizard.FrameSetupMethod1->LbDHCPInfo})
                QVERIFY2(own->text().contains(name), qPrintable(own->text()));
        }
        // The device list's empty state stays on one line.
        const QLabel *none = wizard.FrameDevList1->LbNoDevice;
        QVERIFY2(none->fontMetrics().horizontalAdvance(none->text()) <= none->width(),
                 qPrintable(none->text()));
        // The setup method page's other choice, with its own button caption.
        TFrameSetupMethod *method = wizard.FrameSetupMethod1;
        method->RBtnSetIP->click();
        QVERIFY2(method->LbClickNext->text().contains(method->BtnNext->text()),
                 qPrintable(method->LbClickNext->text()));
        nav->take();

        QStringList found;
        for (const QString &t : texts)
            found << faults(t, name, g_Var.AppTitle);
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestProfileTexts)
#include "test_profile_texts.moc"
