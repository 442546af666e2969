// The skin holder: built-in pictures, replacements named by the profile, and
// pictures that cannot be read.
#include "core/debug.h"
#include "core/globalvar.h"
#include "skintest.h"
#include "support/testutil.h"
#include "ui/formres.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>
#include <memory>

namespace {

// Records each Log call as one entry in lines, so a test can count the logged lines and read their
// text. The base class gets a path that does not exist.
class CRecordingDebug : public CDebug {
public:
    CRecordingDebug() : CDebug(std::string("/nonexistent/recorder")) {}
    void Log(const char *text) override { lines << QString::fromUtf8(text); }
    QStringList lines;
};

// Encodes the image as BMP into an in-memory buffer, so a test can write it into the program
// folder as a replacement file. If saving fails, the result is empty.
QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Reads a built-in skin file from the Qt resource prefix :/skin/. Returns an empty array when the
// file cannot be opened.
QByteArray resourceBytes(const QString &name)
{
    QFile f(QStringLiteral(":/skin/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFormRes : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with a fresh program folder and a fresh recorder, and all debug output is
    // routed to that recorder.
    void init()
    {
        m_dir = std::make_unique<CProgramDir>();
        m_log = std::make_unique<CRecordingDebug>();
        SetDebugTarget(m_log.get());
    }
    void cleanup()
    {
        // Detaches the recorder so no later output reaches it.
        SetDebugTarget(nullptr);
        // Constructing a TFormRes registers it in the global FormRes, so by now every test must
        // have destroyed its holder and left the pointer null.
        QVERIFY(FormRes == nullptr);

        QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows()));
    }

    // With a profile that names no replacements, every name resolves to its built-in picture at
    // BuiltInSize, nothing is logged, an unknown name gives a null image, the type list holds nine
    // 16x16 icons and the two sort arrows differ.
    void builtInPicturesHaveTheirSizes()
    {
        m_dir->loadProfile("[Product]\n");
        TFormRes res;
        QCOMPARE(FormRes, &res);
        for (const QString &name : TFormRes::PictureNames()) {
            const QImage picture = res.Picture(name);
            QVERIFY2(!picture.isNull(), qPrintable(name));
            QCOMPARE(picture.size(), TFormRes::BuiltInSize(name));
        }
        QVERIFY(m_log->lines.isEmpty());
        QVERIFY(res.Picture(QStringLiteral("NoSuchPicture")).isNull());
        QCOMPARE(res.ImgsType().Count(), 9);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(res.ImgsType().Image(i).size(), QSize(16, 16));
        QVERIFY(!res.IncBMP().isNull());
        QVERIFY(!res.DecBMP().isNull());
        QVERIFY(res.IncBMP() != res.DecBMP());
    }

    // The shape comes from exact fuchsia: the corners must be cut, the face
    // itself must not contain the colour.
    void buttonFacesAreCutOutInExactFuchsia_data()
    {
        // One row for each ImgBtn picture, leaving out the ImgBtnUG_ sub-menu items.
        QTest::addColumn<QString>("name");
        for (const QString &name : TFormRes::PictureNames())
            if (name.startsWith(QLatin1String("ImgBtn")) && !name.startsWith("ImgBtnUG_"))
                QTest::newRow(qPrintable(name)) << name;
    }
    void buttonFacesAreCutOutInExactFuchsia()
    {
        QFETCH(QString, name);
        m_dir->loadProfile("[Product]\n");
        const QImage face = TFormRes().Picture(name);
        const QRgb fuchsia = qRgb(255, 0, 255);
        // r and b are the last column and the last row. For an 85x21 face, r = 84 and b = 20.
        const int r = face.width() - 1, b = face.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b)})
            QCOMPARE(face.pixel(corner), fuchsia);
        QVERIFY(face.pixel(face.width() / 2, face.height() / 2) != fuchsia);
        // Along the middle row everything but the outermost pixels is face.
        for (int x = 1; x < r; ++x)
            QVERIFY(face.pixel(x, face.height() / 2) != fuchsia);
    }

    void replacementsFromTheProgramFolder()
    {
        // An 85x21 solid green BMP and a real JPEG taken from the built-in resources become the
        // replacement files.
        m_dir->write("n.bmp", bmpBytes(SolidImage(85, 21, QColor(10, 200, 30))));
        m_dir->write("bg.jpg", resourceBytes("ImgBtnUG_UGN.jpg"));
        // An empty Res_Path makes the file names resolve inside the program folder itself.
        m_dir->loadProfile("[Product]\nRes_Path=\n"
                           "[FormRes_TImage]\nImgBtnN=n.bmp\nImgFrameBG=bg.jpg\n");
        TFormRes res;
        // Pixel (40, 10) lies inside the replacement, so it must carry the green colour.
        QCOMPARE(res.Picture("ImgBtnN").pixel(40, 10), qRgb(10, 200, 30));
        // Another size stays at its own size.
        QCOMPARE(res.Picture("ImgFrameBG").size(), QSize(198, 21));
        // ImgBtnH is not named in the profile, so it keeps its built-in 85x21 face.
        QCOMPARE(res.Picture("ImgBtnH").size(), QSize(85, 21));
    }

    void replacementsFromAResourceFolder()
    {
        m_dir->write("skin/face.bmp", bmpBytes(SolidImage(60, 20, Qt::red)));
        // Res_Path names a sub-folder, and the file name is looked up inside it.
        m_dir->loadProfile("[Product]\nRes_Path=skin\n[FormRes_TImage]\nImgBtnD=face.bmp\n");
        QCOMPARE(TFormRes().Picture("ImgBtnD").size(), QSize(60, 20));
        // Folder written the way profiles of the original platform write it.
        m_dir->loadProfile("[Product]\nRes_Path=skin\\\n[FormRes_TImage]\nImgBtnD=face.bmp\n");
        // A trailing backslash must lead to the same folder and give the same 60x20 result.
        QCOMPARE(TFormRes().Picture("ImgBtnD").size(), QSize(60, 20));
    }

    void missingFolderOrFileKeepsTheBuiltIns()
    {
        m_dir->write("n.bmp", bmpBytes(SolidImage(10, 10, Qt::red)));
        m_dir->loadProfile("[Product]\nRes_Path=nowhere\n[FormRes_TImage]\nImgBtnN=n.bmp\n");
        // Neither a missing folder nor a missing file replaces the built-in 85x21 face.
        QCOMPARE(TFormRes().Picture("ImgBtnN").size(), QSize(85, 21));
        m_dir->loadProfile("[Product]\n[FormRes_TImage]\nImgBtnN=missing.bmp\n");
        QCOMPARE(TFormRes().Picture("ImgBtnN").size(), QSize(85, 21));
        // Unlike files that exist but cannot be decoded, these cases log nothing.
        QVERIFY(m_log->lines.isEmpty());
    }

    void unreadableReplacementKeepsTheBuiltInAndIsLogged_data()
    {
        // Each row is a file that exists but cannot be decoded as a picture.
        QTest::addColumn<QByteArray>("content");
        const QByteArray jpeg = resourceBytes("ImgTutorial.jpg");
        QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2);
        QByteArray damaged = jpeg;
        // From offset 600 on, every 97th byte becomes 0xFF, and the last two bytes are left as
        // they were.
        for (int i = 600; i < damaged.size() - 2; i += 97)
            damaged[i] = char(0xFF);
        QTest::newRow("damaged JPEG") << damaged;
        QTest::newRow("JPEG marker only") << QByteArray("\xFF\xD8\xFF", 3);
        QTest::newRow("bitmap header only") << QByteArray("BM\x10\0\0\0", 6);
        QTest::newRow("text") << QByteArray("not a picture\n");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableReplacementKeepsTheBuiltInAndIsLogged()
    {
        QFETCH(QByteArray, content);
        const QImage builtIn =
            (m_dir->loadProfile("[Product]\n"), TFormRes().Picture("ImgFrameBG"));
        m_dir->write("broken.jpg", content);
        m_dir->loadProfile("[FormRes_TImage]\nImgFrameBG=broken.jpg\n");
        TFormRes res;
        // The holder falls back to exactly the built-in picture.
        QCOMPARE(res.Picture("ImgFrameBG"), builtIn);
        QCOMPARE(m_log->lines.size(), 2); // the failure and its indented detail line
        // The first logged line must name the full path of the file that failed.
        QVERIFY2(m_log->lines.first().contains(m_dir->path() + "broken.jpg"),
                 qPrintable(m_log->lines.first()));
        QCOMPARE(m_log->lines.last(), QString("    ImgFrameBG keeps its built-in picture"));
    }

    // DecodeJpeg returns a null image on failure and fills the error text.
    void jpegDecodesThroughLibjpeg()
    {
        QString error;
        const QImage image = DecodeJpeg(resourceBytes("ImgTutorial2.jpg"), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        QCOMPARE(image.size(), QSize(552, 240));
        // Channels in the right order: the same pixels as Qt's own reader.
        QImage qt;
        QVERIFY(qt.loadFromData(resourceBytes("ImgTutorial2.jpg"), "JPG"));
        // Matching Qt's decoder after conversion to RGB32 shows that the red, green and blue
        // channels are not swapped.
        QCOMPARE(image, qt.convertToFormat(QImage::Format_RGB32));
        // Empty input must fail with a non-empty error message.
        QVERIFY(DecodeJpeg(QByteArray(), &error).isNull());
        QVERIFY(!error.isEmpty());

        // A header that claims 60000 x 60000 pixels is refused before any
        // memory is taken for it.
        QByteArray huge = resourceBytes("ImgBtnUG_UGN.jpg");
        // Finds the baseline start-of-frame marker FF C0.
        const int sof = huge.indexOf("\xFF\xC0");
        QVERIFY(sof > 0);
        // After the marker come a 2-byte segment length and a 1-byte precision, so sof+5 starts
        // the 2-byte height and sof+7 the 2-byte width. Both are overwritten with EA 60.
        huge.replace(sof + 5, 4, QByteArray("\xEA\x60\xEA\x60", 4));
        error.clear();
        QVERIFY(DecodeJpeg(huge, &error).isNull());
        QVERIFY(error.contains("too large"));
    }

    // Picture returns a QImage by value. Because Qt's implicit sharing detaches on write, filling
    // the copy must leave the holder's picture unchanged.
    void copiesDoNotFollowTheHolder()
    {
        m_dir->loadProfile("[Product]\n");
        TFormRes res;
        QImage copy = res.Picture("ImgBtnN");
        copy.fill(Qt::black);
        QVERIFY(res.Picture("ImgBtnN") != copy);
    }

private:
    // Both members are replaced in init before each test.
    std::unique_ptr<CProgramDir> m_dir;
    std::unique_ptr<CRecordingDebug> m_log;
};

QTEST_MAIN(TestFormRes)
#include "test_formres.moc"
