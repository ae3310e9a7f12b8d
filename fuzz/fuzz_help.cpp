// The help file: decoding, the cuts of each screen by character position, and the lines the
// overlay lays out.
#include "FuzzSupport.h"

#include "common/HelpText.h"

namespace {

// The screen's section by the ranges of the help file's layout, the other way of saying the cuts.
FUZZ_ORACLE QString section(const QString& text, int screen)
{
    const qsizetype all = text.size();
    QString out;
    auto add = [&](qsizetype start, qsizetype end) {
        if (start < all)
            out.append(QStringView(text).mid(start, qMin(end, all) - start));
    };
    switch (screen) {
    case 1:
        add(0, 1480), add(11480, all);
        break;
    case 2:
        add(0, 1), add(1481, 2220), add(3220, all);
        break;
    case 3:
        add(0, 1), add(2271, 2432), add(4652, all);
        break;
    case 4:
        add(0, 1), add(2431, all);
        break;
    default:
        return text;
    }
    return out;
}

FUZZ_ORACLE bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == u'\u2029' || c == 0xFDD0 || c == 0xFDD1;
}

// Every line break is CR LF.
FUZZ_ORACLE void checkLineEnds(const QString& text)
{
    const auto* data = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == u'\r')
            FUZZ_CHECK(i + 1 < size && data[i + 1] == u'\n');
        if (data[i] == u'\n')
            FUZZ_CHECK(i > 0 && data[i - 1] == u'\r');
    }
}

// The display adds breaks and takes the section's own away; nothing else changes. It shows at most
// the overlay's lines, none longer than its limit.
FUZZ_ORACLE void checkDisplay(const QString& cut, const QString& display)
{
    const auto* shown = reinterpret_cast<const char16_t*>(display.utf16());
    const qsizetype shownSize = display.size();
    const auto* source = reinterpret_cast<const char16_t*>(cut.utf16());
    const qsizetype sourceSize = cut.size();
    qsizetype lines = 1;
    qsizetype lineLength = 0;
    qsizetype at = 0; // in the section, past what the display has matched so far
    for (qsizetype i = 0; i < shownSize; ++i) {
        if (shown[i] == u'\n') {
            ++lines;
            lineLength = 0;
            continue;
        }
        FUZZ_CHECK(!isBreak(shown[i]));
        FUZZ_CHECK(++lineLength <= kHelpLineLimit);
        while (at < sourceSize && isBreak(source[at]))
            ++at;
        FUZZ_CHECK(at < sourceSize && source[at] == shown[i]);
        ++at;
    }
    FUZZ_CHECK(lines <= kHelpShownLines);
    // Fewer lines than the overlay holds: the whole section is there.
    if (lines < kHelpShownLines) {
        while (at < sourceSize && isBreak(source[at]))
            ++at;
        FUZZ_CHECK(at == sourceSize);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = decodeHelpText(fuzzBytes(data, size));
    checkLineEnds(text);
    for (int screen : {0, 1, 2, 3, 4, 5}) {
        const QString cut = cutHelpText(text, screen);
        FUZZ_CHECK(cut == section(text, screen));
        checkDisplay(cut, helpDisplayText(cut));
    }
    return 0;
}
