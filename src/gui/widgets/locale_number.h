// The decimal separator typed numbers use in the user's locale.
#pragma once

#include <QLocale>

namespace teshhd::gui {

// A one-byte separator ("." or ","); "." when the locale's is anything else.
inline char decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 ? char(point[0].unicode()) : '.';
}

} // namespace teshhd::gui
