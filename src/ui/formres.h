// The skin holder: every picture that gives the windows their look, built in
// as resources and replaceable per product by files named in the profile.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;

// A list of small pictures of one size, addressed by index (the survey icons,
// glyphs of a colour button, the state pictures of an image button).
class TImageList {
public:
    explicit TImageList(int width = 16, int height = 16);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }
    // Appends `image` (scaled to the list's size when it differs); returns its index.
    int Add(const QImage &image);
    // Cuts `strip` into pictures of the list's width, left to right.
    void AddStrip(const QImage &strip);
    void Clear() { m_images.clear(); }
    // Null image for an index out of range.
    QImage Image(int index) const;
    QPixmap Pixmap(int index) const;
    // Draws picture `index` with its top-left corner at (x, y); nothing for a
    // bad index.
    void Draw(QPainter &painter, int x, int y, int index) const;

private:
    int m_width;
    int m_height;
    QList<QImage> m_images;
};

// Reads a picture from bytes, the format decided by the content: BMP, JPEG
// (through libjpeg) or PNG. Null image, with the reason in `error`, when the
// bytes are not a readable picture.
QImage ReadPicture(const QByteArray &data, QString *error = nullptr);
// JPEG through libjpeg; a damaged stream gives a null image, never an exit.
QImage DecodeJpeg(const QByteArray &data, QString *error = nullptr);

class TFormRes : public QObject {
    Q_OBJECT
public:
    // Loads the built-in pictures, then the product's replacements (the
    // profile of g_Var). The first holder created becomes FormRes.
    explicit TFormRes(QObject *parent = nullptr);
    ~TFormRes() override;

    // A copy of picture component `name`; null for an unknown name.
    QImage Picture(const QString &name) const;
    // Picture components in component order (the image list is not one).
    static const QStringList &PictureNames();
    // Built-in size of picture component `name` (invalid for an unknown name).
    static QSize BuiltInSize(const QString &name);

    // Survey icons: 0 open, 1 open with WPS, 2 secured, 3 secured with WPS,
    // 4..8 signal strength 0-19 % .. 80-100 %.
    const TImageList &ImgsType() const;
    // Arrows of a sortable list header: ascending, descending.
    QImage IncBMP() const;
    QImage DecBMP() const;
    // The program's icon (built in).
    QImage AppIcon() const;

private:
    void loadLists() const;
    void loadReplacements();

    // Replacements, and the built-ins decoded so far.
    mutable QHash<QString, QImage> m_pictures;
    // The list pictures, decoded when a list first asks (the launcher has none).
    mutable bool m_listsLoaded = false;
    mutable TImageList m_imgsType;
    mutable QImage m_incBmp;
    mutable QImage m_decBmp;
};

extern TFormRes *FormRes;
