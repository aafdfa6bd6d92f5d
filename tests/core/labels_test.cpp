// Label tables and text forms of records and identifiers.
#include "support/builder.h"
#include "text/labels.h"

#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::text;

// A code outside its table gets the label of entry 0 instead of failing: FEC 13 and 0xFFFFFFFF
// read "NONE", polarisation 7 reads "HOR" like code 0. Service types have gaps as well, so the
// unlisted 3 reads "UNKNOWN".
TEST(Labels, CodedFieldsFallBackToLabelZero) {
    struct Case {
        std::string_view got, want;
    } cases[] = {
        {fecLabel(0), "NONE"},
        {fecLabel(8), "5/6"},
        {fecLabel(11), "9/10"},
        {fecLabel(12), "AUTO"},
        {fecLabel(13), "NONE"},
        {fecLabel(0xFFFFFFFF), "NONE"},
        {polLabel(1), "VER"},
        {polLabel(3), "RIGHT"},
        {polLabel(7), "HOR"},
        {directionLabel(1), "West"},
        {directionLabel(3), "None"},
        {modulationLabel(2), "QPSK S2"},
        {modulationLabel(9), "AUTO"},
        {modulationLabel(10), "NONE"},
        {serviceTypeLabel(25), "DIGITAL TV HD ADVANCED"},
        {serviceTypeLabel(10), "DIGITAL RADIO ADVANCED"},
        {serviceTypeLabel(16), "MHP"},
        {serviceTypeLabel(0), "UNKNOWN"},
        {serviceTypeLabel(3), "UNKNOWN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(directionLetter(0), 'N');
    EXPECT_EQ(directionLetter(2), 'E');
    EXPECT_EQ(directionLetter(9), 'N');
    // Groups don't fall back to 0, because 0 is a real group that holds type 1; the unlisted type
    // 200 lands in group 8.
    EXPECT_EQ(serviceTypeGroup(1), 0);
    EXPECT_EQ(serviceTypeGroup(16), 7);
    EXPECT_EQ(serviceTypeGroup(200), 8);
}

// Only the high byte picks the name: 0x0B42 is looked up as 0x0B, giving "Conax". The grouped flag
// can't be derived from the name, since 0x4B00 and 0x8100 are both "Undefined" but only the first
// is grouped.
TEST(Labels, CasSystemsByHighByte) {
    struct Case {
        uint16_t id;
        std::string_view name;
        bool grouped;
    } cases[] = {
        {0x0100, "Seca/MediaGuard", true},
        {0x0500, "Viaccess", true},
        {0x0B42, "Conax", true},
        {0x0E00, "PowerVu", true},
        {0x2650, "Biss", true},
        {0x4A20, "Generic", true},
        {0x4B00, "Undefined", true},
        {0x8100, "Undefined", false},
        {0x0000, "Undefined", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(casSystemName(c.id), c.name) << std::hex << c.id;
        EXPECT_EQ(isGroupedCasId(c.id), c.grouped) << std::hex << c.id;
    }
    // In hex these are 0x0100 and 0x4A00, so the list runs from the Seca high byte to the Generic
    // one.
    EXPECT_EQ(kDefaultCasIds.front(), 256);
    EXPECT_EQ(kDefaultCasIds.back(), 18944);
    // This table has its own spellings and is indexed by position, so its names don't compare
    // equal to those of casSystemName.
    EXPECT_EQ(kUpdateCasNames[1], "Mediaguard");
    EXPECT_EQ(kUpdateCasNames[13], "Undetermined");
}

TEST(Labels, LanguageCodes) {
    // A new code has to go in at its sorted place, not at the end.
    EXPECT_TRUE(std::is_sorted(kLanguageCodes.begin(), kLanguageCodes.end()));
    EXPECT_TRUE(isListedLanguage("QAA"));
    EXPECT_TRUE(isListedLanguage("UND"));
    EXPECT_FALSE(isListedLanguage("XYZ"));
    EXPECT_FALSE(isListedLanguage(""));

    test::Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    Channel ch = b.db.channel(b.addChannel(s, t));
    ch.setLanguageCode(1, "eng"); // lower-case letters read back upper-cased
    EXPECT_EQ(firstLanguage(ch), "ENG");
    ch.setLanguageCode(1, ""); // 0xFF in all three bytes
    EXPECT_EQ(firstLanguage(ch), "UND");
    // A well-formed code that the table doesn't list reads the same as an unset one.
    ch.setLanguageCode(1, "XYZ");
    EXPECT_EQ(firstLanguage(ch), "UND");
}

// Frequency is cut, not rounded, to whole MHz and padded to five digits: 3900500 becomes 3900,
// then "03900". The last case puts polarisation, FEC and direction out of range together, giving
// H, NONE and N.
TEST(Labels, TransponderLine) {
    test::Builder b;
    int s = b.addSatellite("Astra");
    struct Case {
        uint32_t freq, pol;
        uint16_t sr;
        uint32_t fec, flag;
        std::string want;
    } cases[] = {
        {10714000, 0, 22000, 8, 2, "10714-H-22000 5/6 (E)"},
        {3900500, 3, 2000, 12, 1, "03900-R-02000 AUTO (W)"},
        {11000000, 7, 27500, 13, 5, "11000-H-27500 NONE (N)"},
    };
    for (const Case& c : cases) {
        int t = b.addTransponder(s, c.freq, c.pol, c.sr, c.fec);
        b.db.transponder(s, t).setWestEastFlag(c.flag);
        EXPECT_EQ(transponderLine(b.db.transponder(s, t)), c.want);
    }
}

TEST(Labels, PositionsAndIdentifiers) {
    // Positions are in tenths of a degree, and a zero decimal is dropped: 130 gives "13".
    EXPECT_EQ(positionText(192), "19.2");
    EXPECT_EQ(positionText(130), "13");
    EXPECT_EQ(positionText(8), "0.8");
    EXPECT_EQ(positionText(0), "0");
    // The flag selects decimal. Padding fits the largest value: five digits for a 16-bit service
    // id (65535), four for a 13-bit PID (8191).
    EXPECT_EQ(serviceIdText(0x00FF, false), "00FF");
    EXPECT_EQ(serviceIdText(0x00FF, true), "00255");
    EXPECT_EQ(serviceIdText(0xFFFF, true), "65535");
    EXPECT_EQ(pidText(0x00FF, false), "00FF");
    EXPECT_EQ(pidText(0x00FF, true), "0255");
    EXPECT_EQ(pidText(0x1FFF, true), "8191");
}
