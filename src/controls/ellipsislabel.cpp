/*
 * Draws the caption shortened to fit the contents width when any of the three ellipsis modes is
 * on; with all three off, QLabel paints it unchanged. ShownText applies a single mode, path before
 * word before end, and only when the full caption is too wide. paintEvent takes the width from the
 * contents rect less the margin and draws the result on one line.
 */
#include "ellipsislabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

const QString kEllipsis = QStringLiteral("...");

// Longest start of `text` ending at a word end that fits with the ellipsis;
// a first word too long for the width is cut inside.
QString elideAtWord(const QFontMetrics &fm, const QString &text, int width)
{
    // The space left for text once the ellipsis is reserved.
    const int room = width - fm.horizontalAdvance(kEllipsis);
    int best = -1;
    // Only positions where a space follows a non-space count as word ends, and the width grows
    // with i, so the first one past room ends the search; for "open the file" the candidates are
    // "open" and "open the".
    for (int i = 1; i < text.size(); ++i) {
        if (!text.at(i).isSpace() || text.at(i - 1).isSpace())
            continue;
        if (fm.horizontalAdvance(text.left(i)) > room)
            break;
        best = i;
    }
    // When no word end fits, or the caption has none, the caption is cut at its end instead.
    if (best < 0)
        return fm.elidedText(text, Qt::ElideRight, width);
    return text.left(best) + kEllipsis;
}

// Keeps the last path component and drops characters before it:
// "C:\Program Files\...\file.txt".
QString elidePath(const QFontMetrics &fm, const QString &text, int width)
{
    // Either separator counts; with none, or only one at index 0, there is nothing to drop before
    // it.
    const int sep =
        std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    if (sep <= 0)
        return fm.elidedText(text, Qt::ElideRight, width);
    const QString tail = text.mid(sep);
    // Each try drops one more character before the separator, so the first fit keeps the longest
    // start; if even the bare ellipsis plus the last component is too wide, that is cut at its
    // end.
    for (int keep = sep - 1; keep >= 0; --keep) {
        const QString candidate = text.left(keep) + kEllipsis + tail;
        if (fm.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return fm.elidedText(kEllipsis + tail, Qt::ElideRight, width);
}

} // namespace

TEllipsisLabel::TEllipsisLabel(QWidget *parent) : QLabel(parent) {}

void TEllipsisLabel::SetEllipsisEnd(bool on)
{
    if (on == m_end)
        return;
    m_end = on;
    update();
}

void TEllipsisLabel::SetEllipsisWord(bool on)
{
    if (on == m_word)
        return;
    m_word = on;
    update();
}

void TEllipsisLabel::SetEllipsisPath(bool on)
{
    if (on == m_path)
        return;
    m_path = on;
    update();
}

QString TEllipsisLabel::ShownText(int width) const
{
    const QFontMetrics fm(font());
    const QString caption = text();
    if (!(m_end || m_word || m_path) || fm.horizontalAdvance(caption) <= width)
        return caption;
    if (m_path)
        return elidePath(fm, caption, width);
    if (m_word)
        return elideAtWord(fm, caption, width);
    return fm.elidedText(caption, Qt::ElideRight, width);
}

void TEllipsisLabel::paintEvent(QPaintEvent *event)
{
    if (!(m_end || m_word || m_path)) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int flags =
        int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextSingleLine;
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), ShownText(area.width()),
                          foregroundRole());
}
