#include "i18n/catalogue.h"

namespace teshhd::i18n {

Catalogue Catalogue::builtIn() {
    Catalogue c;
    c.set("opd0_0", "File: ");
    c.set("opd0_1", "File (new):  ");
    c.set("opd0_2", "Save as ZCL file");
    c.set("opd1_0", "No file or data loaded ! Could not save...");
    c.set("opd1_2", "are successfully saved.");
    c.set("opd3_17", "This file already exists. Do you want to overwrite it ?");
    return c;
}

void Catalogue::apply(const LanguageFile& file) {
    for (const LanguageEntry& e : file.entries)
        if (e.property == QLatin1String("Caption") && texts_.contains(e.control)) texts_[e.control] = e.text;
}

QString Catalogue::text(const QString& label) const { return texts_.value(label, label); }

} // namespace teshhd::i18n
