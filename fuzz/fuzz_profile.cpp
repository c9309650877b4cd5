// The profile document on any bytes: lookups, the lists and edits must not
// fail, and an edit must change only what it names.
//
// Input: three bytes give the lengths (0 to 15) of a section name, a key
// and a value that follow; the rest is the document.
#include "kernel/profile_document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using kernel::ProfileDocument;

namespace {

[[noreturn]] void fail(int line, const char* condition)
{
    std::fprintf(stderr, "fuzz_profile.cpp:%d: %s does not hold\n", line, condition);
    std::abort();
}

// The condition is evaluated in every build, unlike assert under NDEBUG; the code below relies on
// that, since some conditions are themselves the edits.
#define check(condition) ((condition) ? void() : fail(__LINE__, #condition))

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Outer blanks and tabs are ignored and only the letters A to Z are folded, 'A' (65) to 'a' (97);
// other bytes, such as those above 127, must match exactly.
bool same_name(std::string_view a, std::string_view b)
{
    a = trim(a);
    b = trim(b);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Cuts a piece off the front and moves the input past it. A length beyond the end is reduced, so
// short input gives short or empty pieces.
std::string_view take(std::string_view& input, size_t length)
{
    length = std::min(length, input.size());
    std::string_view part = input.substr(0, length);
    input.remove_prefix(length);
    return part;
}

// Some other key that the document holds, to see that edits leave it be.
struct Witness {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Takes the first listed key of a section other than the one to be edited. The comparison ignores
// case and outer blanks, so that another spelling of the edited section is not expected to stay
// unchanged. Without a candidate, the empty section name tells check_witness to skip.
Witness pick_witness(const ProfileDocument& document, std::string_view section)
{
    for (std::string_view name : document.section_names()) {
        if (same_name(name, section))
            continue;
        for (std::string_view key : document.key_names(name)) {
            auto value = document.value(name, key);
            check(value.has_value());
            return { std::string(name), std::string(key), std::string(*value) };
        }
    }
    return {};
}

void check_witness(const ProfileDocument& document, const Witness& witness)
{
    if (witness.section.empty())
        return;
    auto value = document.value(witness.section, witness.key);
    check(value.has_value() && *value == *witness.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view lengths = take(input, 3);
    // The cast keeps a byte above 127 from giving a negative remainder where char is signed; byte
    // 200 gives 200 % 16 = 8.
    std::string_view section = take(input, lengths.size() > 0 ? uint8_t(lengths[0]) % 16 : 0);
    std::string_view key = take(input, lengths.size() > 1 ? uint8_t(lengths[1]) % 16 : 0);
    std::string_view value = take(input, lengths.size() > 2 ? uint8_t(lengths[2]) % 16 : 0);
    std::string text(input);

    ProfileDocument document(text);
    check(document.text() == text);

    const char* begin = document.text().data();
    const char* end = begin + document.text().size();
    // A found value must be a view into the document's own text, not into a temporary.
    if (auto found = document.value(section, key))
        check(found->data() >= begin && found->data() + found->size() <= end);
    for (std::string_view name : document.section_names()) {
        check(!name.empty() && document.has_section(name));
        for (std::string_view listed : document.key_names(name))
            check(!listed.empty() && document.value(name, listed).has_value());
    }

    Witness witness = pick_witness(document, section);
    bool storable = ProfileDocument::is_storable_section(section) &&
                    ProfileDocument::is_storable_key(key) && ProfileDocument::is_storable_value(value);
    if (storable) {
        ProfileDocument edited(text);
        edited.set_value(section, key, value);
        auto stored = edited.value(section, key);
        // The document is expected to give values back without their outer blanks, hence the
        // comparison with the trimmed one.
        check(stored.has_value() && *stored == trim(value));
        check_witness(edited, witness);
        // Storing the same value again must report that nothing changed.
        check(!edited.set_value(section, key, value));

        check(edited.remove_key(section, key));
        check(!edited.value(section, key).has_value());
        check_witness(edited, witness);

        // Removing the key must leave its section behind, even when it was the only key, or there
        // would be nothing to remove here.
        check(edited.remove_section(section));
        check(!edited.has_section(section));
        check_witness(edited, witness);
    }
    return 0;
}
