/*
 * Holds the skin pictures: a fixed table of named components, each with a built-in resource file
 * and size, any of which can be replaced by a file named in the profile's FormRes_TImage section
 * inside the product's Res_Path folder. The constructor registers the global holder, starts the
 * skin resources and reads the replacements into a cache. Picture then answers from that cache and
 * decodes a built-in on its first miss. Every file read goes through ReadPicture, which picks the
 * decoder from the leading bytes, not from the file name. TImageList keeps same-sized pictures by
 * index, and the list pictures are decoded together on first use.
 */
#include "formres.h"

#include "core/debug.h"
#include "core/globalvar.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <mutex>

// Set by the first TFormRes constructed and cleared by that one when it is destroyed; later
// holders leave it alone.
TFormRes *FormRes = nullptr;

namespace {

// One skin component: its name, which is both its profile key and its cache key, the built-in
// resource file, and the size used by BuiltInSize and by the plain fallback face.
struct PictureInfo {
    const char *name;
    const char *file; // built-in resource, under :/skin/
    int width;
    int height;
};

// Component order; replacements are looked up in this order.
const PictureInfo kPictures[] = {
    {"ImgBGMain", "ImgBGMain.jpg", 600, 450},
    {"ImgFrameBG", "ImgFrameBG.jpg", 600, 323},
    {"ImgBtnN", "ImgBtnN.bmp", 85, 21},
    {"ImgBtnH", "ImgBtnH.bmp", 85, 21},
    {"ImgBtnD", "ImgBtnD.bmp", 85, 21},
    {"ImgBGProgress", "ImgBGProgress.jpg", 190, 50},
    {"ImgTutorial", "ImgTutorial.jpg", 516, 270},
    {"ImgBGAutorun", "ImgBGAutorun.jpg", 600, 450},
    {"ImgBtnSetupWizardN", "ImgBtnSetupWizardN.bmp", 197, 32},
    {"ImgBtnSetupWizardD", "ImgBtnSetupWizardD.bmp", 197, 32},
    {"ImgBtnUGN", "ImgBtnUGN.bmp", 197, 31},
    {"ImgBtnUGD", "ImgBtnUGD.bmp", 197, 31},
    {"ImgBtnProductRegN", "ImgBtnProductRegN.bmp", 197, 30},
    {"ImgBtnProductRegD", "ImgBtnProductRegD.bmp", 197, 30},
    {"ImgBtnExitN", "ImgBtnExitN.bmp", 197, 31},
    {"ImgBtnExitD", "ImgBtnExitD.bmp", 197, 31},
    {"ImgTutorial2", "ImgTutorial2.jpg", 552, 240},
    {"ImgBtnUG_UGN", "ImgBtnUG_UGN.jpg", 198, 21},
    {"ImgBtnUG_UGD", "ImgBtnUG_UGD.jpg", 198, 21},
    {"ImgBtnUG_QIGN", "ImgBtnUG_QIGN.jpg", 198, 21},
    {"ImgBtnUG_QIGD", "ImgBtnUG_QIGD.jpg", 198, 21},
};

// A linear search over the table by exact, case-sensitive name; null for any name not in it, which
// callers turn into a null picture or an invalid size.
const PictureInfo *findSpec(const QString &name)
{
    for (const PictureInfo &info : kPictures)
        if (name == QLatin1String(info.name))
            return &info;
    return nullptr;
}

// Reads the whole file and decodes its content, so the file's extension plays no part; when the
// file cannot be opened the error is Qt's error text.
QImage readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return QImage();
    }
    return ReadPicture(file.readAll(), error);
}

// Never returns a null image: a built-in that fails to decode is replaced by a flat picture of the
// table's size, for example 85 by 21 for ImgBtnN.
QImage loadBuiltIn(const PictureInfo &info)
{
    QString error;
    QImage image = readFile(QStringLiteral(":/skin/") + QLatin1String(info.file), &error);
    if (image.isNull()) {
        // Only a broken build gets here; a plain face keeps the windows usable.
        LogPrintf("TFormRes::Picture() FAIL built-in %s", info.file);
        LogPrintf("    %s", qPrintable(error));
        image = QImage(info.width, info.height, QImage::Format_RGB32);
        image.fill(QColor(0xE8, 0xEC, 0xF0));
    }
    return image;
}

// Profiles written for the original platform use backslashes.
QString localPath(QString path)
{
    // Turns every backslash into a slash, so a profile entry Skin\Blue reads as Skin/Blue.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

// The skin lives in a static library: its resources need an explicit start.
static void initSkinResources()
{
    // call_once starts the resources once per process, even when several holders are constructed,
    // possibly from different threads.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(skin); });
}

// ---- TImageList ----

TImageList::TImageList(int width, int height) : m_width(width), m_height(height) {}

// A picture of another size is stretched to exactly the list's size, ignoring its aspect ratio;
// for example, a 32 by 32 picture added to a 16 by 16 list is halved. The returned index is the
// new count minus one.
int TImageList::Add(const QImage &image)
{
    QImage fitted = image;
    if (fitted.size() != QSize(m_width, m_height))
        fitted = fitted.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(fitted);
    return int(m_images.size()) - 1;
}

void TImageList::AddStrip(const QImage &strip)
{
    // Only whole cells are taken: a 90 pixel wide strip in a list 16 wide gives 5 pictures, at x =
    // 0, 16, 32, 48 and 64, and the last 10 pixels are dropped. A null strip gives none, and each
    // cell is cut at the list's height from the top row.
    for (int x = 0; x + m_width <= strip.width(); x += m_width)
        m_images.append(strip.copy(x, 0, m_width, m_height));
}

QImage TImageList::Image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : QImage();
}

QPixmap TImageList::Pixmap(int index) const
{
    return QPixmap::fromImage(Image(index));
}

void TImageList::Draw(QPainter &painter, int x, int y, int index) const
{
    if (index >= 0 && index < m_images.size())
        painter.drawImage(x, y, m_images.at(index));
}

// ---- picture files ----

namespace {

// Qt's own reader of the format already known from the content. Without
// detection it asks none of the image plugins, which would all be loaded
// just to decline.
QImage readBuiltInFormat(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

// The leading bytes alone choose the decoder. JPEG goes through DecodeJpeg, which fills in the
// reason itself; the other formats go through Qt's reader with a fixed reason.
QImage ReadPicture(const QByteArray &data, QString *error)
{
    QString reason;
    QImage image;
    if (data.startsWith("BM")) {
        image = readBuiltInFormat(data, "bmp");
        if (image.isNull())
            reason = QStringLiteral("damaged bitmap");
    } else if (data.startsWith("\xFF\xD8\xFF")) {
        image = DecodeJpeg(data, &reason);
    } else if (data.startsWith("\x89PNG\r\n\x1A\n")) {
        image = readBuiltInFormat(data, "png");
        if (image.isNull())
            reason = QStringLiteral("damaged PNG picture");
    } else {
        reason = QStringLiteral("not a bitmap, JPEG or PNG picture");
    }
    // Catches a decoder that failed without a reason, so a null image always comes with a
    // non-empty reason.
    if (image.isNull() && reason.isEmpty())
        reason = QStringLiteral("unreadable picture");
    // The error is optional here; on success it is set to an empty string.
    if (error != nullptr)
        *error = reason;
    return image;
}

// ---- TFormRes ----

TFormRes::TFormRes(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FormRes"));
    if (FormRes == nullptr)
        FormRes = this;
    initSkinResources();
    // Replacements go into the cache before any lookup, so Picture never decodes the built-in of a
    // replaced component.
    loadReplacements();
}

TFormRes::~TFormRes()
{
    if (FormRes == this)
        FormRes = nullptr;
}

const QStringList &TFormRes::PictureNames()
{
    // Built on the first call, in table order, and reused afterwards.
    static const QStringList names = [] {
        QStringList list;
        for (const PictureInfo &info : kPictures)
            list << QLatin1String(info.name);
        return list;
    }();
    return names;
}

QSize TFormRes::BuiltInSize(const QString &name)
{
    const PictureInfo *info = findSpec(name);
    return info ? QSize(info->width, info->height) : QSize();
}

QImage TFormRes::Picture(const QString &name) const
{
    // Built-in pictures are decoded when first asked for: the launcher needs
    // few of them, and a window that is never opened needs none.
    auto it = m_pictures.constFind(name);
    // A hit is either a replacement or a built-in decoded earlier.
    if (it != m_pictures.constEnd())
        return *it;
    const PictureInfo *info = findSpec(name);
    if (info == nullptr)
        return QImage();
    // A failed built-in still yields the fallback picture, and that picture is cached too, so its
    // failure is logged only once per name.
    const QImage image = loadBuiltIn(*info);
    m_pictures.insert(name, image);
    return image;
}

const TImageList &TFormRes::ImgsType() const
{
    // The three list pictures are read together on the first call of any of these accessors.
    loadLists();
    return m_imgsType;
}

QImage TFormRes::IncBMP() const
{
    loadLists();
    return m_incBmp;
}

QImage TFormRes::DecBMP() const
{
    loadLists();
    return m_decBmp;
}

QImage TFormRes::AppIcon() const
{
    // Read from the resource on every call, with no caching; a failed read gives a null image.
    QString error;
    return readFile(QStringLiteral(":/skin/AppIcon.png"), &error);
}

void TFormRes::loadLists() const
{
    if (m_listsLoaded)
        return;
    // The flag is set before reading, so a failed read is not retried, and the list or pictures
    // then stay empty or null.
    m_listsLoaded = true;
    QString error;
    m_imgsType = TImageList(16, 16);
    // The strip is cut left to right into 16 by 16 icons.
    m_imgsType.AddStrip(readFile(QStringLiteral(":/skin/ImgsType.png"), &error));
    m_incBmp = readFile(QStringLiteral(":/skin/IncBMP.png"), &error);
    m_decBmp = readFile(QStringLiteral(":/skin/DecBMP.png"), &error);
}

void TFormRes::loadReplacements()
{
    // Res_Path is appended to AppPath as it stands, with its backslashes turned into slashes, and
    // a trailing slash is added when it is missing.
    QString folder =
        g_Var.AppPath + localPath(g_Var.ReadString(QStringLiteral("Product"),
                                                   QStringLiteral("Res_Path"), QString()));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Without the folder, no replacement is tried and every component keeps its built-in picture.
    if (!QFileInfo(folder).isDir())
        return;
    for (const PictureInfo &info : kPictures) {
        // Each component's file is the entry under its own name. An empty or absent entry, or a
        // path that is not a file, is skipped silently; a file that fails to decode is logged.
        const QString name = localPath(g_Var.ReadString(QStringLiteral("FormRes_TImage"),
                                                        QLatin1String(info.name), QString()));
        if (name.isEmpty())
            continue;
        const QString path = folder + name;
        if (!QFileInfo(path).isFile())
            continue;
        QString error;
        const QImage image = readFile(path, &error);
        if (image.isNull()) {
            LogPrintf("TFormRes::TFormRes() FAIL %s: %s", qPrintable(path), qPrintable(error));
            LogPrintf("    %s keeps its built-in picture", info.name);
            continue;
        }
        // Replacements are stored as RGB32, which drops any alpha.
        m_pictures.insert(QLatin1String(info.name), image.convertToFormat(QImage::Format_RGB32));
        LogPrintf("TFormRes::TFormRes() %s := %s", info.name, qPrintable(path));
    }
}
