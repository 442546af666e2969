// Renders the user guide (Markdown pages of docs/ with their screenshots)
// into the PDF the launcher opens:
//   userguide OUTPUT.pdf PAGE.md...
// Run through scripts/make-userguide.sh; the PDF is committed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

// Returns an empty string if the file cannot be opened. Callers treat empty as failure, so an
// empty page is rejected too.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: userguide OUTPUT.pdf PAGE.md...\n");
        return 2;
    }
    QString markdown;
    // Pages are joined in argument order with a blank line between them, so one page's last
    // paragraph does not run into the next page's first line.
    for (int i = 2; i < argc; ++i) {
        const QString page = readText(QString::fromLocal8Bit(argv[i]));
        if (page.isEmpty()) {
            std::fprintf(stderr, "userguide: cannot read %s\n", argv[i]);
            return 1;
        }
        markdown += page + QStringLiteral("\n\n");
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[1]));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Margins are 18 mm on every side of an A4 page.
    printer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("User Guide"));
    printer.setCreator(QStringLiteral("Setup Wizard"));

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setMarkdown(markdown);
    // Headings in the brand's blue, at sizes that suit a printed page.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextCursor cursor(block);
        cursor.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat f;
        f.setFontPointSize(level == 1 ? 17 : level == 2 ? 13 : 11);
        f.setForeground(QColor(level == 1 ? 0x0a2e56 : 0x12508a));
        f.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(f);
        QTextBlockFormat b = block.blockFormat();
        b.setTopMargin(level == 1 ? 18 : 10);
        b.setBottomMargin(4);
        cursor.setBlockFormat(b);
    }
    // The pictures, by the names the pages give them.
    const QDir base(QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
    // Captures the target of ![alt](target) up to ")" or a space. For ![x](img/a.png) that is
    // img/a.png. A target followed by a title does not match.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    for (auto it = picture.globalMatch(markdown); it.hasNext();) {
        const QString name = it.next().captured(1);
        const QImage image(base.filePath(name));
        if (image.isNull()) {
            std::fprintf(stderr, "userguide: cannot read picture %s\n", qPrintable(name));
            return 1;
        }
        // The resource is keyed by the exact string in the Markdown, so the document finds the
        // image by that name when printing. One missing picture stops the run before any PDF is
        // written.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    doc.print(&printer);
    std::printf("%s written\n", argv[1]);
    return 0;
}
