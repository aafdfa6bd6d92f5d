/*
 * Turns the name of a history step into a caption in the language of the catalogue. Whole names
 * are looked up in the first table, then beginnings of names in the second, where the rest of the
 * name is put into the translated text. The English strings are keys: they must equal the names
 * the steps carry, letter for letter, or the caption stays untranslated.
 */
#include "shell/step_names.h"

#include <string_view>

namespace teshhd::gui {

namespace {

// The steps the editing commands name, and the label of each one's text.
constexpr std::pair<std::string_view, const char*> kSteps[] = {
    {"Edit channel", "stepEditChannel"},
    {"Add channel", "stepAddChannel"},
    {"Move channels to a favourite list", "stepMoveToFavourite"},
    {"Copy channels to a favourite list", "stepCopyToFavourite"},
    {"Swap favourite lists", "stepSwapFavourites"},
    {"Reorder a favourite list", "stepReorderFavourite"},
    {"Drop channels on a favourite list", "stepDropOnFavourite"},
    {"Edit titles of favourite lists", "stepFavouriteTitles"},
    {"Sort a favourite list", "stepSortFavourite"},
    {"Add transponder", "stepAddTransponder"},
    {"Edit transponder", "stepEditTransponder"},
    {"Delete transponder", "stepDeleteTransponder"},
    {"Delete all transponders", "stepDeleteAllTransponders"},
    {"Delete empty transponders", "stepDeleteEmptyTransponders"},
    {"Add satellite", "stepAddSatellite"},
    {"Edit satellite", "stepEditSatellite"},
    {"Delete satellite", "stepDeleteSatellite"},
    {"Move satellite", "stepMoveSatellite"},
    {"Delete channels", "stepDeleteChannels"},
    {"Lock channels", "stepLockChannels"},
    {"Unlock channels", "stepUnlockChannels"},
    {"Move channels to another transponder", "stepMoveToTransponder"},
    {"Change name of provider", "stepRenameProvider"},
    {"Delete all channels", "stepDeleteAllChannels"},
    {"Move channels", "stepMoveChannels"},
    {"Save the global list order", "stepSaveGlobalOrder"},
    {"Apply a reference list", "stepApplyReference"},
    {"Optimize and Verify", "stepOptimize"},
    {"Remove duplicate channels", "stepRemoveDuplicates"},
};

// Steps whose name goes on with what they concern: "Update <satellite> (<position>)",
// "Import from <file>".
constexpr std::pair<std::string_view, const char*> kNamingSteps[] = {
    {"Update ", "stepUpdate"},
    {"Import from ", "stepImport"},
};

} // namespace

QString stepCaption(const std::string& step, const i18n::Catalogue& catalogue) {
    // The whole name is compared, so "Move channels" does not catch "Move channels to another
    // transponder" and the order of the table does not matter.
    for (const auto& [name, label] : kSteps)
        if (step == name) return catalogue.text(QString::fromLatin1(label));
    // "Import from list.xml" matches the 12 characters of "Import from ", so substr(12) gives
    // "list.xml", which takes the place of %1 in the text for stepImport. A translation therefore
    // needs that marker. If nothing follows the prefix, substr gives an empty string and does not
    // throw.
    for (const auto& [prefix, label] : kNamingSteps)
        if (std::string_view(step).starts_with(prefix))
            return catalogue.text(QString::fromLatin1(label))
                .arg(QString::fromStdString(step.substr(prefix.size())));
    return QString::fromStdString(step);
}

} // namespace teshhd::gui
