/*
 * Turns a text into measured lines ready to draw. Prefix marks are stripped first and remembered
 * as byte offsets, then the text is cut at hard breaks, and each piece is either wrapped or taken
 * whole. Each finished line gets its marks translated to its own offsets. Ellipses come last,
 * since they depend on the measured widths.
 */
#include "gdi/text_lines.h"

#include "kernel/utf8.h"

#include <algorithm>

namespace gdi {

namespace {

size_t utf8_length(std::string_view text, size_t at)
{
    return kernel::utf8::next_boundary(text, at) - at;
}

// The text without its prefix marks, and where the marked characters are.
struct Unprefixed {
    std::string text;
    // Byte offsets into `text`, in ascending order; add_ellipsis relies on that order when it
    // trims from the back.
    std::vector<size_t> marks;
};

bool is_break(char c) { return c == '\r' || c == '\n'; }

// "A&&B &C" becomes "A&B C" with one mark at offset 4, the length of the output when 'C' is
// reached.
Unprefixed strip_prefixes(std::string_view text, const LineRules& rules)
{
    // Tabs go unless they are expanded; breaks go from a single line.
    auto dropped = [&](char c) { return (c == '\t' && !rules.expand_tabs) || (is_break(c) && rules.single_line); };
    Unprefixed result;
    result.text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&' && rules.prefixes) {
            // A lone '&' at the very end is dropped.
            if (++i >= text.size())
                break;
            c = text[i];
            if (dropped(c))
                continue;
            // "&&" is an '&'; before a break or a tab the mark marks nothing.
            if (c != '&' && c != '\t' && !is_break(c))
                result.marks.push_back(result.text.size());
        } else if (dropped(c)) {
            continue;
        }
        result.text.push_back(c);
    }
    return result;
}

// The line [begin, end) of the unprefixed text, with its marks.
TextLine make_line(const Unprefixed& source, size_t begin, size_t end, const FontFace& face)
{
    TextLine line;
    line.text.assign(source.text, begin, end - begin);
    for (size_t mark : source.marks) {
        // Marks outside the line are skipped; the others become byte ranges relative to its start,
        // spanning the whole character even if it takes several bytes.
        if (mark >= begin && mark < end)
            line.underlines.emplace_back(mark - begin, mark - begin + utf8_length(line.text, mark - begin));
    }
    line.width = line_width(face, line.text);
    return line;
}

// The end of the next word after `at`: its blanks, then its other
// characters.
size_t word_end(std::string_view text, size_t at, size_t end)
{
    while (at < end && text[at] == ' ')
        ++at;
    while (at < end && text[at] != ' ')
        ++at;
    return at;
}

// Greedy wrapping: words are added while the line still fits. If "aa bb cc" has room for "aa bb",
// the line ends at 5, the blank is skipped, and the next line starts at 6.
void wrap(const Unprefixed& source, size_t begin, size_t end, const LineRules& rules, const FontFace& face,
          std::vector<TextLine>& lines)
{
    std::string_view text = source.text;
    size_t at = begin;
    do {
        size_t line_start = at;
        // A line holds at least one word, however wide.
        size_t line_end = word_end(text, at, end);
        while (line_end < end) {
            size_t next = word_end(text, line_end, end);
            // Measures the whole candidate from its start instead of adding up word widths,
            // because a tab's width depends on where in the line it falls.
            if (line_width(face, text.substr(line_start, next - line_start)) > rules.max_width)
                break;
            line_end = next;
        }
        lines.push_back(make_line(source, line_start, line_end, face));
        at = line_end;
        // Blanks at a wrap belong to neither line, so trailing blanks that do not fit start no
        // extra line.
        while (at < end && text[at] == ' ')
            ++at;
    } while (at < end);
}

void add_ellipsis(TextLine& line, const LineRules& rules, const FontFace& face)
{
    if (line.width <= rules.max_width)
        return;
    static constexpr std::string_view kDots = "...";
    // Removes whole characters from the end until the rest fits together with the dots. If nothing
    // fits, the line becomes the dots alone, even when they are wider than the limit.
    while (!line.text.empty()) {
        line.text.resize(kernel::utf8::previous_boundary(line.text, line.text.size()));
        if (line_width(face, line.text) + line_width(face, kDots) <= rules.max_width)
            break;
    }
    // Must run before the dots are added, as the test compares with the length of the kept text.
    while (!line.underlines.empty() && line.underlines.back().second > line.text.size())
        line.underlines.pop_back();
    line.text += kDots;
    line.width = line_width(face, line.text);
}

} // namespace

int line_width(const FontFace& face, std::string_view text)
{
    size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return face.text_width(text);
    // At least 1, so that the division below cannot be by zero.
    int stop = std::max(1, 8 * int(face.metrics().tmAveCharWidth));
    int x = 0;
    size_t at = 0;
    while (true) {
        tab = text.find('\t', at);
        x += face.text_width(text.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
        if (tab == std::string_view::npos)
            return x;
        // A tab always advances: with stops every 40, x = 35 goes to 40 and x = 40 goes to 80.
        x = (x / stop + 1) * stop;
        at = tab + 1;
    }
}

std::vector<TextLine> break_lines(std::string_view text, const LineRules& rules, const FontFace& face)
{
    Unprefixed source = strip_prefixes(text, rules);
    std::vector<TextLine> lines;
    std::string_view all = source.text;
    size_t at = 0;
    // The body runs at least once, so an empty text still gives one empty line.
    do {
        size_t end = at;
        while (end < all.size() && !is_break(all[end]))
            ++end;
        // Empty pieces go past wrap, so blank lines between breaks are kept.
        if (rules.word_break && !rules.single_line && end > at)
            wrap(source, at, end, rules, face, lines);
        else
            lines.push_back(make_line(source, at, end, face));
        at = end;
        // CR LF counts as one break, a lone CR or LF also as one: "a\r\n\r\nb" gives "a", an empty
        // line and "b".
        if (at < all.size() && all[at] == '\r' && at + 1 < all.size() && all[at + 1] == '\n')
            at += 2;
        else if (at < all.size())
            ++at;
    } while (at < all.size());
    if (rules.end_ellipsis) {
        for (TextLine& line : lines)
            add_ellipsis(line, rules, face);
    }
    return lines;
}

} // namespace gdi
