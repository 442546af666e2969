#include "rtfreader.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {

// The formatting in force for one group; because each group starts as a copy of its parent,
// closing the group restores the parent's formatting.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // \fs gives the size in half points, so \fs24 becomes 12 pt in emitText.
    int halfPoints = 0; // 0: the document's default size
    bool skip = false;  // inside a destination that is not text
    int ucSkip = 1;     // characters to drop after \uN
};

// Destinations whose content is not part of the visible text.
bool isSkippedDestination(const QByteArray &word)
{
    // Compared whole against the control word's letters, so "header" does not match "headerl";
    // each variant is listed on its own.
    static const char *const names[] = {
        "fonttbl", "colortbl",  "stylesheet", "info",         "pict",      "header",
        "footer",  "headerl",   "headerr",    "footerl",      "footerr",   "footnote",
        "object",  "themedata", "datastore",  "latentstyles", "listtable", "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl",   "mmathPr",      "filetbl",   "revtbl",
        "fldinst", "bkmkstart", "bkmkend",    "field"};
    for (const char *n : names)
        if (word == n)
            return true;
    return false;
}

class Parser {
public:
    Parser(const QByteArray &data, QTextDocument *doc)
        : m_data(data), m_cursor(doc), m_decoder(QStringConverter::Latin1)
    {
        // Windows-1252 when the system has it; Latin-1 is the fallback.
        QStringDecoder cp1252("windows-1252");
        if (cp1252.isValid())
            m_decoder = std::move(cp1252);
    }

    void run()
    {
        // The bottom state holds text outside any group; '}' never pops it, so state() always has
        // an element even with unbalanced braces.
        m_stack.push_back(GroupState{});
        const int n = int(m_data.size());
        while (m_pos < n) {
            const char c = m_data[m_pos];
            if (c == '{') {
                // The new group inherits the skip flag too, so groups nested inside a skipped
                // destination stay skipped.
                m_stack.push_back(m_stack.back());
                ++m_pos;
                if (m_stack.size() > 512) // nesting this deep is damage, not text
                    return;
            } else if (c == '}') {
                // An extra closing brace leaves the bottom state in place.
                if (m_stack.size() > 1)
                    m_stack.pop_back();
                ++m_pos;
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks carry no text in RTF; paragraphs come only from \par and \line.
                ++m_pos;
            } else {
                // A plain byte becomes one Latin-1 character here, not one decoded through
                // m_decoder.
                emitText(QString(QChar::fromLatin1(c)));
                ++m_pos;
            }
        }
    }

private:
    GroupState &state() { return m_stack.back(); }

    void emitText(const QString &text)
    {
        if (state().skip || text.isEmpty())
            return;
        if (m_skipChars > 0) {
            // characters standing in for the preceding \uN
            const int drop = std::min<int>(m_skipChars, int(text.size()));
            m_skipChars -= drop;
            emitText(text.mid(drop));
            return;
        }
        // A fresh format per run, so every property comes from the current group alone.
        QTextCharFormat f;
        f.setFontWeight(state().bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(state().italic);
        f.setFontUnderline(state().underline);
        // Size 0 leaves the point size unset, so the document's default applies.
        if (state().halfPoints > 0)
            f.setFontPointSize(state().halfPoints / 2.0);
        m_cursor.insertText(text, f);
    }

    void controlWord()
    {
        const int n = int(m_data.size());
        ++m_pos; // the backslash
        if (m_pos >= n)
            return;
        const char c = m_data[m_pos];
        // Escaped braces and backslashes come out as literal characters.
        if (c == '\\' || c == '{' || c == '}') {
            emitText(QString(QChar::fromLatin1(c)));
            ++m_pos;
            return;
        }
        if (c == '\'') {
            // \'hh: a character of the document's code page
            bool ok = false;
            // The two hex digits after the quote: \'e9 gives 0xE9, decoded as one byte through the
            // code page.
            const int v = m_data.mid(m_pos + 1, 2).toInt(&ok, 16);
            // Steps over the quote and both digits whether or not they parsed.
            m_pos += 3;
            if (ok) {
                const char byte = char(v);
                emitText(m_decoder.decode(QByteArray(&byte, 1)));
            }
            return;
        }
        if (c == '*') {
            // The flag lives on the current group, so skipping ends at that group's closing brace.
            state().skip = true; // an optional destination we do not know
            ++m_pos;
            return;
        }
        if (c == '~') {
            emitText(QString(QChar(0xA0)));
            ++m_pos;
            return;
        }
        // The optional and non-breaking hyphens produce no text.
        if (c == '-' || c == '_') {
            ++m_pos;
            return;
        }
        if (!isalpha(static_cast<unsigned char>(c))) {
            ++m_pos; // other control symbols
            return;
        }
        const int start = m_pos;
        while (m_pos < n && isalpha(static_cast<unsigned char>(m_data[m_pos])))
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasParam = false;
        int param = 0;
        const int numStart = m_pos;
        // Optional minus, then digits, at most ten characters in all: "\fs24" gives word "fs" and
        // param 24; a lone "-" fails toInt and leaves hasParam false.
        if (m_pos < n &&
            (m_data[m_pos] == '-' || isdigit(static_cast<unsigned char>(m_data[m_pos])))) {
            ++m_pos;
            while (m_pos < n && isdigit(static_cast<unsigned char>(m_data[m_pos])) &&
                   m_pos - numStart < 10)
                ++m_pos;
            param = m_data.mid(numStart, m_pos - numStart).toInt(&hasParam);
        }
        if (m_pos < n && m_data[m_pos] == ' ')
            ++m_pos; // the delimiter belongs to the word
        apply(word, hasParam, param);
    }

    void apply(const QByteArray &word, bool hasParam, int param)
    {
        GroupState &s = state();
        // Toggle words: no parameter or a nonzero one switches on, so \b turns bold on and \b0
        // turns it off.
        const bool on = !hasParam || param != 0;
        if (isSkippedDestination(word)) {
            s.skip = true;
        } else if (word == "par" || word == "line") {
            // insertBlock does not go through emitText, so the skip flag is checked here.
            if (!s.skip)
                m_cursor.insertBlock();
        } else if (word == "tab") {
            emitText(QStringLiteral("\t"));
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "ul") {
            s.underline = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "fs") {
            // Sizes outside 1..999 fall back to the default size.
            s.halfPoints = hasParam && param > 0 && param < 1000 ? param : 0;
        } else if (word == "plain") {
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 0;
        } else if (word == "uc") {
            s.ucSkip = hasParam && param >= 0 && param < 10 ? param : 1;
        } else if (word == "u" && hasParam) {
            const char16_t unit = char16_t(param < 0 ? param + 65536 : param);
            // m_skipChars is set only after the character is emitted, so the new character is not
            // eaten by its own fallback count.
            const int pending = s.ucSkip;
            emitText(QString(QChar(unit)));
            m_skipChars = pending;
        } else if (word == "emdash") {
            emitText(QString(QChar(0x2014)));
        } else if (word == "endash") {
            emitText(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            emitText(QString(QChar(0x2022)));
        } else if (word == "lquote") {
            emitText(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            emitText(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            emitText(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            emitText(QString(QChar(0x201D)));
        }
    }

    // A reference: the bytes must outlive the parser, which ReadRtf's temporary parser does.
    const QByteArray &m_data;
    QTextCursor m_cursor;
    QStringDecoder m_decoder;
    std::vector<GroupState> m_stack;
    int m_pos = 0;
    int m_skipChars = 0;
};

} // namespace

bool IsRtf(const QByteArray &data)
{
    // Only the opening brace and keyword are checked; the rest is not validated.
    return data.startsWith("{\\rtf");
}

void ReadRtf(const QByteArray &data, QTextDocument *doc)
{
    // Clearing first makes the call replace the content rather than append to it.
    doc->clear();
    Parser(data, doc).run();
}
