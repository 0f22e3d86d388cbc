#include "BoxText.h"

#include "Tunables.h"

#include <algorithm>
#include <cstddef>

namespace bimzel {

namespace {

const char16_t ellipsis = u'\u2026';

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether a cut at `at` would part a surrogate pair.
bool insidePair(const std::u16string &line, std::size_t at)
{
    return at > 0 && at < line.size() && isHighSurrogate(line[at - 1]) && isLowSurrogate(line[at]);
}

// The line with `kept` of its code units kept, half from each end (the head has the odd one), the rest an
// ellipsis; a cut that would part a pair keeps the pair out.
std::u16string cutMiddle(const std::u16string &line, std::size_t kept)
{
    std::size_t headEnd = (kept + 1) / 2;
    std::size_t tailStart = line.size() - kept / 2;
    if (insidePair(line, headEnd))
        --headEnd;
    if (insidePair(line, tailStart))
        ++tailStart;
    std::u16string cut = line.substr(0, headEnd);
    cut += ellipsis;
    cut.append(line, tailStart);
    return cut;
}

std::u16string fitLine(const std::u16string &line, int widest, const TextWidth &width)
{
    // No character a box's font draws is narrower than a pixel (nor one of a pair, all wide glyphs, narrower than
    // two), so a line of more code units than `widest` is too wide, and so is any cut of it that keeps more:
    // neither needs measuring. A line of a hundred thousand characters is then measured about a dozen times, never
    // more than `widest` of them at once. Where zero-width marks make this wrong, the line is only cut shorter
    // than it need be.
    const auto bound = static_cast<std::size_t>(std::max(widest, 0));
    if (line.empty() || (line.size() <= bound && width(line) <= widest))
        return line;
    // The most code units kept that still fit: keeping more never makes the cut narrower.
    std::size_t fits = 0;
    std::size_t tooMany = std::min(line.size() - 1, bound) + 1;
    while (tooMany - fits > 1) {
        const std::size_t kept = fits + (tooMany - fits) / 2;
        if (width(cutMiddle(line, kept)) <= widest)
            fits = kept;
        else
            tooMany = kept;
    }
    return cutMiddle(line, fits);
}

} // namespace

std::u16string fitBoxText(const std::u16string &text, int widest, const TextWidth &width)
{
    std::u16string fitted;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find(u'\n', start);
        std::size_t end = newline == std::u16string::npos ? text.size() : newline;
        const bool carriageReturn = end > start && text[end - 1] == u'\r';
        if (carriageReturn)
            --end;
        fitted += fitLine(text.substr(start, end - start), widest, width);
        if (carriageReturn)
            fitted += u'\r';
        if (newline == std::u16string::npos)
            return fitted;
        fitted += u'\n';
        start = newline + 1;
    }
}

int boxTextWidest(int screenWidth)
{
    if (screenWidth <= 0)
        return BoxTextWidestWithoutScreen;
    return std::max(MinBoxTextWidest, screenWidth / BoxTextScreenDivisor);
}

} // namespace bimzel
