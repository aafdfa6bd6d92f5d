// The code-page conversion of typed and downloaded text, and messages with their arguments.
#include "base/cp1252.h"
#include "base/message.h"

#include <gtest/gtest.h>

using namespace teshhd;

TEST(Utf8ToCp1252, WellFormedAndMalformedInput) {
    // A well-formed character the code page lacks becomes a single "?", whatever its length: the
    // three bytes E4 B8 AD give one. In a malformed sequence each byte gives its own, so E0 80 AF
    // gives three. A valid byte after a broken lead byte is kept, as the A in "?A". Literals are
    // split where the next letter would be read as a hex digit of the escape.
    struct Case {
        const char* what;
        std::string in, want;
    } cases[] = {
        {"plain ASCII", "BBC One", "BBC One"},
        {"Latin-1 letters", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"euro sign and ellipsis from the 0x80 row", "\xE2\x82\xAC\xE2\x80\xA6", "\x80\x85"},
        {"outside the code page", "\xE4\xB8\xAD", "?"},
        {"four-byte character", "\xF0\x9F\x93\xBA", "?"},
        {"overlong NUL", std::string("\xC0\x80", 2), "??"},
        {"overlong 'A'", "\xC1\x81", "??"},
        {"overlong three-byte slash", "\xE0\x80\xAF", "???"},
        {"UTF-16 surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"lone continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"lead byte cut short", "x\xC3", "x?"},
        {"lead byte without continuation",
         "\xC3"
         "A",
         "?A"},
        {"invalid lead bytes", "\xF8\xFF", "??"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::utf8ToCp1252(c.in), c.want) << c.what;
    // Every byte of the code page survives a trip through UTF-8, except the five unassigned.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, char(b));
        const bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        // The five unassigned bytes come back as "?", so for them the trip through UTF-8 loses the
        // value. The other 250 must return unchanged.
        EXPECT_EQ(text::utf8ToCp1252(text::cp1252ToUtf8(one)), unassigned ? "?" : one) << b;
    }
}

TEST(Message, ArgumentsFillTheConversionsInOrder) {
    // Arguments are text even for %d. Zero padding goes behind the sign, so "-7" in %04d gives
    // "-007". A conversion without an argument stays as written, and a surplus argument is
    // ignored. Width counts characters, not bytes: the two-byte letter in %4s gets three spaces.
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* want;
    } cases[] = {
        {"%d  duplicate channels deleted", {"3"}, "3  duplicate channels deleted"},
        {"Inactif satellite (%s) ", {"Astra"}, "Inactif satellite (Astra) "},
        {"%05d-%s-%05d", {"10714", "H", "275"}, "10714-H-00275"},
        {"[%-6s]|[%6s]", {"ab", "cd"}, "[ab    ]|[    cd]"},
        {"%04d", {"-7"}, "-007"},
        {"%.3s", {"abcdef"}, "abc"},
        {"100%% sure, %s", {"yes"}, "100% sure, yes"},
        {"more %s than %s", {"one"}, "more one than %s"},
        {"no conversions", {"x"}, "no conversions"},
        {"width counts characters: [%4s]", {"\xC3\xA9"}, "width counts characters: [   \xC3\xA9]"},
        {"a lone % sign", {}, "a lone % sign"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatMessageText(c.text, c.args), c.want) << c.text;
}

TEST(Message, LookedUpByKeyOrShownAsWritten) {
    // Knows a single key. nullopt for others makes renderMessage take the key itself as the text,
    // with its conversions filled in the same way.
    const MessageLookup lookup = [](std::string_view key) -> std::optional<std::string> {
        if (key == "opd1_17") return std::string("Limit of %s reached");
        return std::nullopt;
    };
    EXPECT_EQ(renderMessage(Message("opd1_17", {"200"}), lookup), "Limit of 200 reached");
    EXPECT_EQ(renderMessage(Message("Plain text %s", {"here"}), lookup), "Plain text here");
    // Without a lookup even a key that could be translated is shown as it stands.
    EXPECT_EQ(renderMessage(Message("opd1_17")), "opd1_17");
}
