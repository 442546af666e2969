// A small reader for rich-text (RTF) documents such as licence texts:
// paragraphs, bold, italic, underline, font size, \'hh and \uN characters and
// groups; destinations such as the font and colour tables are skipped.
#pragma once

#include <QByteArray>

class QTextDocument;

// True when `data` starts like an RTF document.
bool IsRtf(const QByteArray &data);
// Replaces the content of `doc` with the text of the RTF `data`.
void ReadRtf(const QByteArray &data, QTextDocument *doc);
