// The message catalogue: built-in texts after the English file, hints, and applying a file.
#include "i18n/catalogue.h"

#include <gtest/gtest.h>

using namespace teshhd::i18n;

// Labels are looked up case-sensitively: "lbupd" and "lbUpd" are two entries with different texts,
// so folding case would lose one of them.
TEST(Catalogue, BuiltInTexts) {
    const Catalogue c = Catalogue::builtIn();
    const struct {
        const char* label;
        const char* text;
    } cases[] = {
        // Replaced by the English file.
        {"opd1_0", "No file or data loaded ! Could not save..."},
        {"opd1_5", "No file or data loaded ! Could not verify..."},
        {"opd2_4", "Loading data... Wait please..."},
        {"lbimp1", "Select the satellites to be imported."},
        {"lbwait", "Please wait... Parsing item"},
        // The label's own caption, repeated by the file.
        {"opd0_0", "File: "},
        {"opd0_5", "Do you wish to continue?"},
        {"opd1_10", "WARNING !"},
        {"opd1_11", "SECOND AND LAST WARNING !"},
        {"opd3_17", "This file already exists. Do you want to overwrite it ?"},
        {"opd7_0", "Validate Changes"},
        {"menu1_1", "Open ZCL File"},
        {"BtnValidProv", "OK"},
        // Not in the file: the update wizard's own label.
        {"lbupd", "Check the satellite(s)  you want to update."},
        {"lbUpd", "Select the satellites to update."},
        // Not in the file: the commands for reference lists.
        {"menuApplyReference", "Apply a reference list..."},
        {"menuExportReference", "Export a reference list..."},
    };
    for (const auto& t : cases)
        EXPECT_EQ(c.text(t.label), QString::fromUtf8(t.text)) << t.label;

    // An unknown label comes back as its own name, so text() alone can't tell a missing entry from
    // a real one; contains() can.
    EXPECT_EQ(c.text("noSuchLabel"), "noSuchLabel");
    EXPECT_FALSE(c.contains("noSuchLabel"));
}

TEST(Catalogue, HoldsEveryMessageLabelAndEveryEntryOfTheEnglishFile) {
    const Catalogue c = Catalogue::builtIn();
    // The position is the first number of the label and the value is how many second numbers
    // follow: position 1 holds 26, giving opd1_0 to opd1_25.
    const int groupSizes[] = {10, 26, 9, 20, 7, 3, 3, 3}; // opd0_0..opd0_9, opd1_0..opd1_25, ...
    for (int g = 0; g < 8; ++g)
        for (int n = 0; n < groupSizes[g]; ++n) {
            const QString label = QStringLiteral("opd%1_%2").arg(g).arg(n);
            EXPECT_TRUE(c.contains(label)) << label.toStdString();
        }
    // Checked on its own because the loop's two-number pattern can't produce a label with a third
    // part.
    EXPECT_TRUE(c.contains("opd1_25_1"));

    for (const LanguageEntry& e : builtInEnglishEntries()) {
        if (e.property == "Caption")
            EXPECT_EQ(c.text(e.control), e.text) << e.control.toStdString();
        else
            EXPECT_EQ(c.hint(e.control), e.text) << e.control.toStdString();
    }
    // The loop above would not notice a surplus hint in the catalogue; comparing the number of
    // hint controls with the file's Hint entries does.
    qsizetype hints = 0;
    for (const LanguageEntry& e : builtInEnglishEntries())
        hints += e.property == "Hint" ? 1 : 0;
    EXPECT_EQ(c.hintControls().size(), hints);
    EXPECT_EQ(c.hint("cbtp_"), "Filter channels by transponder - Right mouse for menu");
    // A missing hint is empty, unlike a missing text, which echoes the label.
    EXPECT_EQ(c.hint("noSuchControl"), "");
}

TEST(Catalogue, ApplyTakesKnownCaptionsAndHintsOnly) {
    Catalogue c = Catalogue::builtIn();
    // The first three entries are taken. The others fall out for different reasons: a property
    // that is neither Caption nor Hint, a hint for a control that has none, and a control the
    // catalogue doesn't know.
    const LanguageFile french{{
        {"opd1_0", "Caption", "Aucun fichier charg\u00e9 !"},
        {"cbsat_", "Hint", "Filtrer par satellite"},
        {"BtnPrevImport", "Caption", "<< Pr\u00e9c\u00e9dent"},
        {"opd1_10", "Tag", "ignored"},
        {"opd1_11", "Hint", "not a hint control"},
        {"unknownControl", "Caption", "ignored"},
    }};
    c.apply(french);
    EXPECT_EQ(c.text("opd1_0"), QString::fromUtf8("Aucun fichier charg\u00e9 !"));
    EXPECT_EQ(c.hint("cbsat_"), "Filtrer par satellite");
    EXPECT_EQ(c.text("BtnPrevImport"), QString::fromUtf8("<< Pr\u00e9c\u00e9dent"));
    EXPECT_EQ(c.text("opd1_10"), "WARNING !");
    EXPECT_FALSE(c.containsHint("opd1_11"));
    EXPECT_FALSE(c.contains("unknownControl"));
    // This control has both a caption and a hint under one name; the new hint must leave the
    // caption alone.
    EXPECT_EQ(c.text("cbsat_"), "Satellite List");

    // A file that does not mention a label leaves the earlier text in place.
    c.apply(LanguageFile{{{"opd0_5", "Caption", "Continuer ?"}}});
    EXPECT_EQ(c.text("opd1_0"), QString::fromUtf8("Aucun fichier charg\u00e9 !"));
    EXPECT_EQ(c.text("opd0_5"), "Continuer ?");
}
