// The program's entry: a second copy of the same product exits at once with
// code 0 and says why in its log (beside it, or where SETUP_WIZARD_LOG
// says); another product runs beside it.
#include "support/testutil.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

class TestEntry : public QObject {
    Q_OBJECT

    // A product folder holding a copy of the program (it reads its profile
    // and log switch beside its own file) with the given short name.
    static void makeProduct(CProgramDir &dir, const QByteArray &shortName, bool logSwitch = true)
    {
        QFile::copy(QStringLiteral(WIZARD_PROGRAM), dir.exePath());
        QFile::setPermissions(dir.exePath(),
                              QFile::permissions(dir.exePath()) | QFileDevice::ExeOwner);
        dir.write(QStringLiteral("setup-wizard.ini"),
                  "[Product]\nShortName=" + shortName + "\n[Setting]\nSkipLicense=1\n");
        if (logSwitch)
            dir.write(QStringLiteral("setup-wizard.Log"), QByteArray());
    }

    static bool startAndSettle(QProcess &p, const QString &program)
    {
        p.start(program, {});
        if (!p.waitForStarted(5000))
            return false;
        // Running means it is past its single-instance check and in its loop.
        return !p.waitForFinished(1500);
    }

private slots:
    void secondCopyOfTheSameProductExitsAtOnce()
    {
        CProgramDir first, second, other;
        makeProduct(first, "E2E-Entry-" + QByteArray::number(QCoreApplication::applicationPid()));
        makeProduct(second, "E2E-Entry-" + QByteArray::number(QCoreApplication::applicationPid()));
        makeProduct(other, "E2E-Other-" + QByteArray::number(QCoreApplication::applicationPid()));

        QProcess running;
        QVERIFY(startAndSettle(running, first.exePath()));

        QProcess copy;
        copy.start(second.exePath(), {});
        QVERIFY(copy.waitForFinished(5000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        QFile log(second.path() + QStringLiteral("setup-wizard.Log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains(") FAIL another instance is running\r\n"));

        // Without the switch file beside it, the environment names the log.
        CProgramDir unswitched;
        makeProduct(unswitched,
                    "E2E-Entry-" + QByteArray::number(QCoreApplication::applicationPid()), false);
        QProcess named;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SETUP_WIZARD_LOG"), unswitched.path() + QStringLiteral("w.log"));
        named.setProcessEnvironment(env);
        named.start(unswitched.exePath(), {});
        QVERIFY(named.waitForFinished(5000));
        QFile namedLog(unswitched.path() + QStringLiteral("w.log"));
        QVERIFY(namedLog.open(QIODevice::ReadOnly));
        QVERIFY(namedLog.readAll().contains(") FAIL another instance is running\r\n"));

        QProcess beside;
        QVERIFY(startAndSettle(beside, other.exePath()));

        for (QProcess *p : {&running, &beside}) {
            p->kill();
            p->waitForFinished(5000);
        }
        // the holder is gone: the product starts again
        QProcess again;
        QVERIFY(startAndSettle(again, second.exePath()));
        again.kill();
        again.waitForFinished(5000);
    }
};

QTEST_MAIN(TestEntry)
#include "test_entry.moc"
