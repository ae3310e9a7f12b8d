// The help file: decoding, the cuts of each screen by character position, and the lines the
// overlay lays out.
#include "FuzzSupport.h"

#include "HelpText.h"

#include <QStringList>

namespace {

// The screen's section by the ranges of the help file's layout, the other way of saying the cuts.
QString section(const QString& text, int screen)
{
    auto range = [&](qsizetype start, qsizetype end) {
        return start >= text.size() ? QString() : text.mid(start, qMin(end, text.size()) - start);
    };
    const qsizetype all = text.size();
    switch (screen) {
    case 1:
        return range(0, 1480) + range(11480, all);
    case 2:
        return range(0, 1) + range(1481, 2220) + range(3220, all);
    case 3:
        return range(0, 1) + range(2271, 2432) + range(4652, all);
    case 4:
        return range(0, 1) + range(2431, all);
    default:
        return text;
    }
}

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
           c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = decodeHelpText(fuzzBytes(data, size));
    // Every line break is CR LF.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r'))
            FUZZ_CHECK(i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'));
        if (text.at(i) == QLatin1Char('\n'))
            FUZZ_CHECK(i > 0 && text.at(i - 1) == QLatin1Char('\r'));
    }

    for (int screen : {0, 1, 2, 3, 4, 5}) {
        const QString cut = cutHelpText(text, screen);
        FUZZ_CHECK(cut == section(text, screen));

        const QStringList lines = helpDisplayText(cut).split(QLatin1Char('\n'));
        FUZZ_CHECK(lines.size() <= kHelpShownLines);
        QString shown;
        for (const QString& line : lines) {
            FUZZ_CHECK(line.size() <= kHelpLineLimit);
            for (QChar c : line)
                FUZZ_CHECK(!isBreak(c));
            shown += line;
        }
        // The display adds breaks and takes the section's own away; nothing else changes.
        QString expected;
        for (QChar c : cut) {
            if (!isBreak(c))
                expected += c;
        }
        FUZZ_CHECK(lines.size() == kHelpShownLines ? expected.startsWith(shown) : shown == expected);
    }
    return 0;
}
