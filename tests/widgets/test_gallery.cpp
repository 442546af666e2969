// Renders every control in every state, on the skin's own backgrounds, into
// BINARY_DIR/gallery/ for a look by eye. The checks here only guard the
// pictures' basic sanity; the look is judged from the files.
#include "controls/bitmapbtn.h"
#include "controls/centeredit.h"
#include "controls/ellipsislabel.h"
#include "controls/kximage.h"
#include "controls/panel.h"
#include "controls/sortlistview.h"
#include "controls/trifacebtn.h"
#include "core/globalvar.h"
#include "skintest.h"
#include "support/testutil.h"
#include "ui/formres.h"

#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The colour key for the cut-out parts of button faces. The checks make sure it never reaches the
// screen.
const QRgb kFuchsia = qRgb(255, 0, 255);

// Creates the gallery folder under the build directory if it is missing, and returns the full path
// of the named file in it.
QString galleryPath(const QString &name)
{
    const QString dir = QStringLiteral(BINARY_DIR "/gallery");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// One row of labelled cells, each drawn by a callback on the cell's backdrop.
class CSheet {
public:
    // Every cell gets the same size and the same backdrop picture.
    CSheet(int cellWidth, int cellHeight, const QImage &backdrop)
        : m_w(cellWidth), m_h(cellHeight), m_backdrop(backdrop)
    {
    }
    // Callbacks run only in render, so anything they capture by reference must still be alive at
    // that point. Cells are drawn in the order they were added, which lets a callback leave hover
    // state for the next cell.
    void add(const QString &label, const std::function<void(QPainter &)> &draw)
    {
        m_cells.append({label, draw});
    }
    // Each cell takes m_w+8 by m_h+24 pixels: a 14 px label line, a 2 px gap, then the picture
    // area. The whole sheet has an 8 px margin.
    QImage render(int columns) const
    {
        // Rounds up. For example, 7 cells in 4 columns give (7+3)/4 = 2 rows.
        const int rows = (int(m_cells.size()) + columns - 1) / columns;
        // For 101x31 cells, 4 columns and 2 rows, the sheet is 4*109+8 = 444 wide and 2*55+8 = 118
        // tall.
        QImage sheet(columns * (m_w + 8) + 8, rows * (m_h + 24) + 8, QImage::Format_RGB32);
        sheet.fill(QColor(200, 204, 210));
        QPainter p(&sheet);
        for (int i = 0; i < m_cells.size(); ++i) {
            // Cell i sits in column i%columns and row i/columns. With 4 columns, i = 5 goes to
            // column 1, row 1, at (117, 63).
            const QPoint at(8 + (i % columns) * (m_w + 8), 8 + (i / columns) * (m_h + 24));
            p.setPen(Qt::black);
            p.drawText(QRect(at, QSize(m_w, 14)), Qt::AlignLeft, m_cells[i].first);
            // save and restore undo the translation and the clip, so the next cell is placed in
            // sheet coordinates again.
            p.save();
            p.translate(at + QPoint(0, 16));
            // Keeps each callback from painting outside its own cell.
            p.setClipRect(0, 0, m_w, m_h);
            p.drawImage(0, 0, m_backdrop);
            // The callback draws over the backdrop, with its origin at the picture area's top-left
            // corner.
            m_cells[i].second(p);
            p.restore();
        }
        return sheet;
    }

private:
    int m_w, m_h;
    QImage m_backdrop;
    QList<QPair<QString, std::function<void(QPainter &)>>> m_cells;
};

// The button as it shows on its parent: clipped to its shape.
void drawButton(QPainter &p, TColorBtn &b, const QPoint &at, TOwnerDrawState state)
{
    // When the button has a mask (a shaped button), drawing is clipped to it, so pixels outside
    // the mask show the backdrop. The state is passed in rather than read from the widget.
    p.save();
    p.translate(at);
    if (!b.mask().isEmpty())
        p.setClipRegion(b.mask());
    b.DrawButton(p, state);
    p.restore();
}

// A page button: normal, hover and pressed faces, fuchsia as the transparent key, and a shape
// taken from the face. pageButtons expects this to leave the button at the face's 85x21 size with
// a mask that excludes the corner.
void skinButton(TTrifaceBtn &b, const QString &caption)
{
    b.setText(caption);
    b.SetFace(FormRes->Picture("ImgBtnN"));
    b.SetFaceOver(FormRes->Picture("ImgBtnH"));
    b.SetFaceDown(FormRes->Picture("ImgBtnD"));
    b.SetTransColor(QColor(kFuchsia));
    b.SetAutoShape(true);
}

// Launcher menu buttons use the D picture for both hover and press. No transparent colour is set.
void menuButton(TTrifaceBtn &b, const QString &base)
{
    b.SetFace(FormRes->Picture(base + "N"));
    b.SetFaceOver(FormRes->Picture(base + "D"));
    b.SetFaceDown(FormRes->Picture(base + "D"));
    b.SetAutoShape(true);
}

// Used together with setAutoFillBackground to give a container a white background.
QPalette whiteBox()
{
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::white);
    return pal;
}

} // namespace

class TestGallery : public QObject {
    Q_OBJECT

private slots:
    // Every test must close all the windows it opened.
    void cleanup() { QVERIFY2(LeftoverWindows().isEmpty(), qPrintable(LeftoverWindows())); }

    void initTestCase()
    {
        // Uses the Tahoma file if it is present at this path. Otherwise the default application
        // font stays, and captions in the pictures can look different.
        const int id = QFontDatabase::addApplicationFont("/usr/share/wine/fonts/tahoma.ttf");
        if (id >= 0) {
            QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
            font.setPixelSize(11);
            QApplication::setFont(font);
        }
        m_dir = std::make_unique<CProgramDir>();
        m_dir->loadProfile("[Product]\n");
        // One holder serves every test. It is built from a profile with no replacements, so only
        // built-in pictures appear. It also sets the global FormRes that skinButton and menuButton
        // read.
        m_res = std::make_unique<TFormRes>();
    }
    void cleanupTestCase() { m_res.reset(); }

    void pageButtons()
    {
        QWidget parent;
        TTrifaceBtn b(&parent);
        skinButton(b, "Next");
        QCOMPARE(b.size(), QSize(85, 21));
        QVERIFY(!b.mask().contains(QPoint(0, 0)));
        // A 101x31 strip of the frame background from row 288, near the y = 290 where wizardWindow
        // places the page buttons.
        const QImage bar = m_res->Picture("ImgFrameBG").copy(0, 288, 101, 31);
        CSheet sheet(101, 31, bar);
        // Placed at (8, 5), an 85x21 button leaves 8 px at each side and 5 px above and below in a
        // 101x31 cell.
        const QPoint at(8, 5);
        sheet.add("normal", [&](QPainter &p) { drawButton(p, b, at, {}); });
        sheet.add("focused (shaped)", [&](QPainter &p) { drawButton(p, b, at, odsFocused); });
        sheet.add("hover", [&](QPainter &p) {
            // Hover is set inside the callback because cells are drawn later, and it is cleared
            // afterwards so later cells show the normal face.
            SendHover(b, true);
            drawButton(p, b, at, {});
            SendHover(b, false);
        });
        sheet.add("pressed", [&](QPainter &p) { drawButton(p, b, at, odsPressed); });
        sheet.add("disabled", [&](QPainter &p) {
            b.setEnabled(false);
            // DrawState is read while the button is disabled, so the disabled state is what gets
            // drawn.
            drawButton(p, b, at, b.DrawState());
            b.setEnabled(true);
        });
        TTrifaceBtn shift(&parent);
        skinButton(shift, "Next");
        // With no hover face, the hover effect comes only from the shift.
        shift.SetFaceOver(QImage());
        shift.SetShiftOnOver(true);
        sheet.add("shift on over", [&](QPainter &p) {
            SendHover(shift, true);
            drawButton(p, shift, at, {});
        });
        TTrifaceBtn rect(&parent);
        skinButton(rect, "Back");
        rect.SetFocusRect(true); // unshapes it
        sheet.add("focus marks", [&](QPainter &p) { drawButton(p, rect, at, odsFocused); });
        TTrifaceBtn plain(&parent);
        // Without a face nothing sizes the button, so the size is set by hand.
        plain.resize(85, 21);
        plain.setText("No face");
        sheet.add("no face", [&](QPainter &p) { drawButton(p, plain, at, {}); });
        // Eight cells in four columns give two rows.
        const QImage image = sheet.render(4);
        QVERIFY(image.save(galleryPath("page_buttons.png")));
        // The cut corner shows the backdrop, never fuchsia.
        QVERIFY(image.pixel(8 + 8, 8 + 16 + 5) != kFuchsia);
    }

    void menuButtons()
    {
        QWidget parent;
        // The slice starts at (372, 144), so drawing at (6, 6) inside it matches the launcher's
        // button position (378, 150).
        const QImage panel = m_res->Picture("ImgBGAutorun").copy(372, 144, 209, 44);
        CSheet sheet(209, 44, panel);
        const QString bases[] = {"ImgBtnSetupWizard", "ImgBtnUG", "ImgBtnProductReg", "ImgBtnExit"};
        // The buttons live on the heap, so the references the callbacks capture stay valid while
        // the vector grows.
        std::vector<std::unique_ptr<TTrifaceBtn>> buttons;
        for (const QString &base : bases) {
            buttons.push_back(std::make_unique<TTrifaceBtn>(&parent));
            TTrifaceBtn &b = *buttons.back();
            menuButton(b, base);
            sheet.add(base + "N", [&b](QPainter &p) { drawButton(p, b, QPoint(6, 6), {}); });
            sheet.add(base + " hover", [&b](QPainter &p) {
                SendHover(b, true);
                drawButton(p, b, QPoint(6, 6), {});
                SendHover(b, false);
            });
        }
        // The sub-menu pictures are drawn as they are. Each callback keeps its own copy of the
        // picture.
        for (const QString &item : {QStringLiteral("ImgBtnUG_UG"), QStringLiteral("ImgBtnUG_QIG")})
            for (const char *state : {"N", "D"}) {
                const QImage picture = m_res->Picture(item + state);
                sheet.add(item + state, [picture](QPainter &p) { p.drawImage(6, 6, picture); });
            }
        // Four bases give two cells each, plus four sub-menu pictures: 12 cells in 2 columns, so 6
        // rows.
        QVERIFY(sheet.render(2).save(galleryPath("menu_buttons.png")));
    }

    void colourButtons()
    {
        TColorBtn b;
        b.resize(90, 24);
        b.setText("Colour");
        TColorBtn glyph;
        glyph.resize(90, 24);
        glyph.setText("Secured");
        // A local copy of the list, which must outlive rendering because only its address goes to
        // SetGlyphs.
        TImageList glyphs = m_res->ImgsType();
        glyph.SetGlyphs(&glyphs);
        glyph.SetGlyphIndex(2);
        QImage white(106, 32, QImage::Format_RGB32);
        white.fill(QColor(240, 240, 240));
        CSheet sheet(106, 32, white);
        // The same five states are added for both buttons, so render(5) draws one row per button.
        for (TColorBtn *button : {&b, &glyph}) {
            TColorBtn &c = *button;
            sheet.add("normal", [&c](QPainter &p) { drawButton(p, c, QPoint(8, 4), {}); });
            sheet.add("pressed", [&c](QPainter &p) { drawButton(p, c, QPoint(8, 4), odsPressed); });
            sheet.add("focused", [&c](QPainter &p) { drawButton(p, c, QPoint(8, 4), odsFocused); });
            sheet.add("default", [&c](QPainter &p) {
                c.SetButtonStyle(true);
                drawButton(p, c, QPoint(8, 4), {});
                c.SetButtonStyle(false);
            });
            sheet.add("disabled", [&c](QPainter &p) {
                c.setEnabled(false);
                drawButton(p, c, QPoint(8, 4), c.DrawState());
                c.setEnabled(true);
            });
        }
        QVERIFY(sheet.render(5).save(galleryPath("colour_buttons.png")));
    }

    void stripButtons()
    {
        // A strip made of the three page faces: [normal, pressed, disabled].
        const QImage n = m_res->Picture("ImgBtnN"), d = m_res->Picture("ImgBtnD");
        // Four 85 px slots: normal, pressed, a grey copy of normal, and the hover face.
        QImage strip(85 * 4, 21, QImage::Format_RGB32);
        {
            QPainter p(&strip);
            p.drawImage(0, 0, n);
            p.drawImage(85, 0, d);
            // Going through an 8-bit greyscale format and back to RGB32 drops the colour.
            QImage grey =
                n.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
            p.drawImage(170, 0, grey);
            p.drawImage(255, 0, m_res->Picture("ImgBtnH"));
        }
        const QImage bar = m_res->Picture("ImgFrameBG").copy(0, 288, 101, 31);
        CSheet sheet(101, 31, bar);
        QWidget parent;
        std::vector<std::unique_ptr<TBitmapBtn>> buttons;
        for (int faces = 1; faces <= 4; ++faces) {
            buttons.push_back(std::make_unique<TBitmapBtn>(&parent));
            TBitmapBtn &b = *buttons.back();
            b.setText(QStringLiteral("%1 face%2").arg(faces).arg(faces > 1 ? "s" : ""));
            b.SetNumFace(faces);
            // Each button gets the first faces*85 pixels of the strip. One face gives only the
            // normal face, four faces give all of them.
            b.SetFaces(strip.copy(0, 0, 85 * faces, 21));
            b.SetAutoShape(true);
            const QString name = b.text();
            sheet.add(name, [&b](QPainter &p) { drawButton(p, b, QPoint(8, 5), {}); });
            sheet.add(name + " pressed",
                      [&b](QPainter &p) { drawButton(p, b, QPoint(8, 5), odsPressed); });
            sheet.add(name + " disabled", [&b](QPainter &p) {
                b.setEnabled(false);
                drawButton(p, b, QPoint(8, 5), b.DrawState());
                b.setEnabled(true);
            });
        }
        // Four buttons with three cells each give 12 cells in 3 columns, so 4 rows.
        QVERIFY(sheet.render(3).save(galleryPath("strip_buttons.png")));
    }

    void imageButtons()
    {
        QWidget window;
        window.setObjectName("FormAutorun");
        // The two TImage holders only supply the pictures: slot 0 for normal and slot 1 for
        // mouse-over.
        TImage normal(&window), over(&window);
        normal.setObjectName("ImgUGN");
        over.setObjectName("ImgUGD");
        normal.SetPicture(m_res->Picture("ImgBtnUG_UGN"));
        over.SetPicture(m_res->Picture("ImgBtnUG_UGD"));
        TKxImage k(&window);
        k.setObjectName("BtnUG_UG");
        k.resize(198, 21);
        k.SetImageSource(ksrcImage);
        k.SetImage0(&normal);
        k.SetImage(1, &over);
        k.SetMouseOverEffect(true);
        QImage backdrop(214, 29, QImage::Format_RGB32);
        backdrop.fill(QColor(243, 246, 249));
        CSheet sheet(214, 29, backdrop);
        // A 198x21 widget drawn at (8, 4) leaves an even margin in a 214x29 cell.
        auto shot = [&k](QPainter &p) { p.drawImage(8, 4, k.grab().toImage()); };
        sheet.add("normal", shot);
        // Hover stays on through the disabled cell and is cleared only in the last cell, so the
        // order of the cells matters.
        sheet.add("mouse over", [&](QPainter &p) {
            SendHover(k, true);
            shot(p);
        });
        sheet.add("disabled (no slot 3)", [&](QPainter &p) {
            k.setEnabled(false);
            shot(p);
            k.setEnabled(true);
        });
        sheet.add("left again", [&](QPainter &p) {
            SendHover(k, false);
            shot(p);
        });
        QVERIFY(sheet.render(2).save(galleryPath("image_buttons.png")));
    }

    void sortableList()
    {
        TSortListView list;
        list.setObjectName("SurveyList");
        list.setHeaderLabels(
            {"", "SSID", "Channel", "Signal", "Encryption", "Authentication", "BSSID"});
        const int widths[] = {30, 115, 50, 60, 70, 80, 110};
        for (int i = 0; i < 7; ++i)
            list.setColumnWidth(i, widths[i]);
        list.headerItem()->setTextAlignment(2, Qt::AlignHCenter);
        list.headerItem()->setTextAlignment(4, Qt::AlignHCenter);
        list.headerItem()->setTextAlignment(5, Qt::AlignHCenter);
        list.setIconSize(QSize(16, 16));
        list.setAlternatingRowColors(true);
        list.SetIncBMP(m_res->IncBMP());
        list.SetDecBMP(m_res->DecBMP());
        list.SetSkipSort1(0);
        // Starts sorted on the signal column, descending.
        list.SetSortColumn(3);
        list.SetIncrease(false);
        struct Row {
            int type, signal, channel;
            const char *ssid, *cipher, *auth, *bssid;
        };
        const Row rows[] = {
            {2, 92, 6, "Office-5F", "AES", "WPA2-PSK", "00:1A:2B:3C:4D:5E"},
            {3, 71, 11, "Lab", "TKIP/AES", "WPA-PSK/WPA2-PSK", "00:1A:2B:3C:4D:60"},
            {1, 48, 1, "Guest", "Not Use", "OPEN", "00:1A:2B:3C:4D:61"},
            {0, 27, 3, "Printer-Setup", "Not Use", "OPEN", "02:00:00:00:00:01"},
            {2, 8, 13, "Far away network with a long name", "WEP", "", "02:00:00:00:00:02"},
        };
        const TImageList &icons = m_res->ImgsType();
        for (const Row &r : rows) {
            auto *item = new QTreeWidgetItem({"", r.ssid, QString::number(r.channel),
                                              QStringLiteral("%1%").arg(r.signal), r.cipher, r.auth,
                                              r.bssid});
            // Column 0 shows one of the type icons, indices 0 to 3.
            item->setIcon(0, icons.Pixmap(r.type));
            // Signal icons are indices 4 to 8, one step per 20 %. For example, 92 gives 4+4 = 8,
            // 48 gives 4+2 = 6, and 8 gives 4+0 = 4.
            item->setIcon(3, icons.Pixmap(4 + std::min(r.signal / 20, 4)));
            for (int c : {2, 4, 5})
                item->setTextAlignment(c, Qt::AlignCenter);
            list.addTopLevelItem(item);
        }
        list.resize(560, 150);
        QVERIFY(list.grab().save(galleryPath("sortlist_descending.png")));
        // Switches to ascending order on the SSID column for the second picture.
        list.SetIncrease(true);
        list.SetSortColumn(1);
        QVERIFY(list.grab().save(galleryPath("sortlist_ascending.png")));
        // A 40 px SSID column shows how long names are cut.
        list.setColumnWidth(1, 40);
        QVERIFY(list.grab().save(galleryPath("sortlist_narrow.png")));
    }

    void smallControls()
    {
        QWidget box;
        box.setPalette(whiteBox());
        box.setAutoFillBackground(true);
        box.resize(320, 150);
        // Children are owned by box through their parent, so they are deleted with it.
        auto *panel = new TPanel(&box);
        panel->setGeometry(10, 10, 140, 30);
        panel->SetColor(Qt::white);
        panel->SetBevelOuter(bvNone);
        panel->setText("Searching...");
        auto *raised = new TPanel(&box);
        raised->setGeometry(170, 10, 140, 30);
        raised->setText("Raised panel");
        const char *texts[] = {"/opt/wizard/documents/manuals/UserGuide.pdf",
                               "Your wireless access point is now configured"};
        for (int i = 0; i < 3; ++i) {
            auto *label = new TEllipsisLabel(&box);
            label->setGeometry(10, 50 + i * 20, 150, 18);
            // Label 0 shows the path with path ellipsis. Labels 1 and 2 show the sentence with end
            // and word ellipsis, all in 150 px.
            label->setText(QString::fromLatin1(texts[i == 0 ? 0 : 1]));
            label->SetEllipsisPath(i == 0);
            label->SetEllipsisEnd(i == 1);
            label->SetEllipsisWord(i == 2);
        }
        auto *painted = new TPaintPanel(&box);
        painted->setGeometry(170, 50, 140, 58);
        // Painting is done only through this callback, on the canvas the panel supplies.
        painted->OnPaint = [](TPaintPanel *sender) {
            QPainter &p = *sender->Canvas();
            p.fillRect(sender->rect(), QColor(229, 236, 248));
            p.setPen(QColor(152, 181, 226));
            p.drawRect(sender->rect().adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(sender->rect(), Qt::AlignCenter, "Painted by OnPaint");
        };
        for (int i = 0; i < 4; ++i) {
            auto *edit = new TCenterEdit(&box);
            edit->setGeometry(10 + i * 40, 115, 34, 22);
            // Four centred edits, 40 px apart, holding 192, 168, 0 and 254.
            edit->setText(QString::number(i == 0 ? 192 : i == 1 ? 168 : i == 2 ? 0 : 254));
        }
        QVERIFY(box.grab().save(galleryPath("small_controls.png")));
    }

    // The skin as the windows will use it.
    void wizardWindow()
    {
        QWidget window;
        window.resize(600, 450);
        TImage bg(&window);
        bg.setGeometry(0, 0, 600, 450);
        bg.SetPicture(m_res->Picture("ImgBGMain"));
        QLabel title("Wireless Access Point Setup Wizard", &window);
        QFont big = title.font();
        big.setPixelSize(20);
        big.setBold(true);
        title.setFont(big);
        title.setStyleSheet("color: white");
        title.setGeometry(24, 30, 420, 40);
        QWidget page(&window);
        // The page fills the area below the 105 px header band.
        page.setGeometry(0, 105, 600, 324);
        TImage pageBg(&page);
        pageBg.setGeometry(0, 0, 600, 324);
        pageBg.SetPicture(m_res->Picture("ImgFrameBG"));
        QGroupBox group(" Search for device ", &page);
        group.setGeometry(20, 14, 560, 260);
        group.setPalette(whiteBox());
        group.setAutoFillBackground(true);
        TSortListView list(&group);
        list.setHeaderLabels({"Name", "MAC Address"});
        list.setColumnWidth(0, 300);
        list.setColumnWidth(1, 168);
        list.SetIncBMP(m_res->IncBMP());
        list.SetDecBMP(m_res->DecBMP());
        list.addTopLevelItem(new QTreeWidgetItem({"AP-Lobby", "00:1A:2B:3C:4D:5E"}));
        list.setGeometry(14, 40, 530, 170);
        TTrifaceBtn exitBtn(&page), backBtn(&page), nextBtn(&page);
        skinButton(exitBtn, "Exit");
        skinButton(backBtn, "Back");
        skinButton(nextBtn, "Configure");
        exitBtn.move(20, 290);
        backBtn.move(400, 290);
        nextBtn.move(495, 290);
        // Hover makes the next button show its hover face in the picture.
        SendHover(nextBtn, true);
        QVERIFY(window.grab().save(galleryPath("window_wizard.png")));

        // Tutorial pages.
        TImage tutorial(&page);
        tutorial.SetPicture(m_res->Picture("ImgTutorial"));
        tutorial.setGeometry(42, 8, 516, 270);
        group.hide();
        SendHover(nextBtn, false);
        nextBtn.setText("Next");
        QVERIFY(window.grab().save(galleryPath("window_tutorial.png")));
        tutorial.SetPicture(m_res->Picture("ImgTutorial2"));
        tutorial.setGeometry(24, 22, 552, 240);
        QVERIFY(window.grab().save(galleryPath("window_tutorial2.png")));
    }

    void launcherWindow()
    {
        QWidget window;
        window.setObjectName("FormAutorun");
        window.resize(600, 450);
        TImage bg(&window);
        bg.setGeometry(0, 0, 600, 450);
        bg.SetPicture(m_res->Picture("ImgBGAutorun"));
        TTrifaceBtn wizard(&window), guide(&window), reg(&window), exitBtn(&window);
        menuButton(wizard, "ImgBtnSetupWizard");
        menuButton(guide, "ImgBtnUG");
        menuButton(reg, "ImgBtnProductReg");
        menuButton(exitBtn, "ImgBtnExit");
        // The launcher's own layout.
        wizard.move(378, 150);
        guide.move(378, 190);
        reg.move(378, 230);
        exitBtn.move(378, 268);
        SendHover(wizard, true);
        QVERIFY(window.grab().save(galleryPath("window_launcher.png")));

        // Sub-menu open: the two items below the guide button, the rest 48 px down.
        TImage n1(&window), d1(&window), n2(&window), d2(&window);
        // These holders only supply pictures to the TKxImage items, so they stay hidden.
        for (TImage *holder : {&n1, &d1, &n2, &d2})
            holder->hide();
        n1.SetPicture(m_res->Picture("ImgBtnUG_UGN"));
        d1.SetPicture(m_res->Picture("ImgBtnUG_UGD"));
        n2.SetPicture(m_res->Picture("ImgBtnUG_QIGN"));
        d2.SetPicture(m_res->Picture("ImgBtnUG_QIGD"));
        TKxImage ug(&window), qig(&window);
        for (auto [item, normal, over, y] :
             {std::tuple{&ug, &n1, &d1, 224}, std::tuple{&qig, &n2, &d2, 248}}) {
            // The two 197x21 items sit 24 px apart, at y 224 and y 248.
            item->setGeometry(378, y, 197, 21);
            item->SetImageSource(ksrcImage);
            item->SetImage0(normal);
            item->SetImage(1, over);
            item->SetMouseOverEffect(true);
        }
        SendHover(wizard, false);
        SendHover(qig, true);
        // The register and exit buttons move down from 230 to 278 and from 268 to 316.
        reg.move(378, 278);
        exitBtn.move(378, 316);
        QVERIFY(window.grab().save(galleryPath("window_launcher_submenu.png")));
    }

    void progressWindow()
    {
        QWidget window;
        window.resize(190, 50);
        TImage bg(&window);
        bg.setGeometry(0, 0, 190, 50);
        bg.SetPicture(m_res->Picture("ImgBGProgress"));
        QLabel wait("Please wait...", &window);
        QFont bold = wait.font();
        bold.setBold(true);
        wait.setFont(bold);
        wait.setGeometry(12, 8, 166, 16);
        QProgressBar bar(&window);
        bar.setGeometry(12, 28, 166, 12);
        bar.setTextVisible(false);
        // With QProgressBar's default range of 0 to 100, the bar is 40 % full.
        bar.setValue(40);
        QVERIFY(window.grab().save(galleryPath("window_progress.png")));
    }

    void skinPictures()
    {
        // Every picture as it is, on one sheet, for reference.
        int height = 8;
        // The first pass only sums the heights: each picture takes its own height plus 20 px for
        // its label and gap, below an 8 px top margin.
        for (const QString &name : TFormRes::PictureNames())
            height += m_res->Picture(name).height() + 20;
        // The sheet is 620 px wide, so anything beyond 612 px from the 8 px left margin is cut
        // off.
        QImage sheet(620, height, QImage::Format_RGB32);
        sheet.fill(QColor(128, 128, 128));
        QPainter p(&sheet);
        int y = 8;
        for (const QString &name : TFormRes::PictureNames()) {
            p.setPen(Qt::white);
            p.drawText(8, y + 11, name);
            p.drawImage(8, y + 14, m_res->Picture(name));
            y += m_res->Picture(name).height() + 20;
        }
        // Painting is finished before the sheet is saved.
        p.end();
        QVERIFY(sheet.save(galleryPath("skin_pictures.png")));
    }

private:
    std::unique_ptr<CProgramDir> m_dir;
    // Shared by every test, and released in cleanupTestCase.
    std::unique_ptr<TFormRes> m_res;
};

QTEST_MAIN(TestGallery)
#include "test_gallery.moc"
