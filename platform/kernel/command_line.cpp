/*
 * Cuts a command line into words in one pass from left to right. The helpers share a position:
 * skip_blanks moves it to the next word, and the two word readers advance it past what they
 * consume. The first word is read by simpler rules than the arguments.
 */
#include "kernel/command_line.h"

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

size_t skip_blanks(std::string_view line, size_t at)
{
    while (at < line.size() && is_blank(line[at]))
        ++at;
    return at;
}

// Reads up to the first blank outside quotes. A quote may open or close in the middle of the word,
// and one left open runs to the end of the line.
std::string program_word(std::string_view line, size_t& at)
{
    std::string word;
    bool quoted = false;
    for (; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"')
            quoted = !quoted;
        else if (is_blank(c) && !quoted)
            break;
        else
            word += c;
    }
    return word;
}

std::string argument_word(std::string_view line, size_t& at)
{
    std::string word;
    bool quoted = false;
    while (at < line.size()) {
        char c = line[at];
        if (c == '\\') {
            size_t count = 0;
            while (at < line.size() && line[at] == '\\') {
                ++count;
                ++at;
            }
            // Three backslashes and a quote give one backslash and a literal quote. With two, one
            // backslash is added and the quote stays for the next round, where it switches
            // grouping.
            if (at < line.size() && line[at] == '"') {
                word.append(count / 2, '\\');
                if (count % 2) {
                    word += '"';
                    ++at;
                }
            } else {
                word.append(count, '\\');
            }
            // The run has already moved the position, so the step at the end of the loop must be
            // skipped.
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else if (is_blank(c) && !quoted)
            break;
        else
            word += c;
        ++at;
    }
    return word;
}

} // namespace

std::vector<std::string> split_command_line(std::string_view line)
{
    std::vector<std::string> words;
    size_t at = skip_blanks(line, 0);
    if (at == line.size())
        return words;
    words.push_back(program_word(line, at));
    // Each round starts on a character that is not blank, so the position always advances. A pair
    // of quotes with nothing between them gives an empty argument.
    for (at = skip_blanks(line, at); at < line.size(); at = skip_blanks(line, at))
        words.push_back(argument_word(line, at));
    return words;
}
