/*
 * Turns a skin number into the look of the whole application. coloursOf picks nine colours,
 * paletteOf spreads them over the palette's roles, and styleSheetOf reads the matching sheet from
 * the resources. applySkin checks the number first, then sets style, palette and sheet in that
 * order.
 */
#include "shell/skins.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>

// The resources are compiled into a static library, so they must be registered by hand.
static void initSkinResources() {
    // The macro declares a function of the global namespace, so it must be used outside
    // teshhd::gui or the program would not link.
    Q_INIT_RESOURCE(teshhd);
}

namespace teshhd::gui {

namespace {

// coloursOf fills these fields by position, so a change of their order compiles but mixes up the
// colours.
struct Colours {
    QColor window, base, alternate, text, button, buttonText, highlight, highlightedText, tip;
};

QPalette paletteOf(const Colours& c) {
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.buttonText);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    p.setColor(QPalette::ToolTipBase, c.tip);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.text.darker(150));
    // lighter() with a factor below 100 darkens. The dark skin's text, 230, is above 128 and falls
    // to about 138; the light skin's text has a lightness of 36 and is brightened 2.5 times. Both
    // move towards their background.
    const QColor disabled = c.text.lighter(c.text.lightness() > 128 ? 60 : 250);
    // These come after the calls without a group, which set the colour for all groups and would
    // overwrite the disabled ones.
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

Colours coloursOf(int skin) {
    switch (skin) {
    case 2: // dark
        return {QColor(0x2b, 0x2d, 0x31), QColor(0x1e, 0x1f, 0x22), QColor(0x26, 0x28, 0x2c),
                QColor(0xe6, 0xe6, 0xe6), QColor(0x3a, 0x3d, 0x42), QColor(0xf0, 0xf0, 0xf0),
                QColor(0xf0, 0x8a, 0x24), QColor(0x1e, 0x1f, 0x22), QColor(0x3a, 0x3d, 0x42)};
    case 3: // coloured
        return {QColor(0xdf, 0xf1, 0xf4), QColor(0xff, 0xff, 0xf4), QColor(0xe8, 0xf6, 0xee),
                QColor(0x0c, 0x2f, 0x3d), QColor(0x1f, 0x8a, 0x9e), QColor(0xff, 0xff, 0xff),
                QColor(0xe0, 0x4f, 0x5f), QColor(0xff, 0xff, 0xff), QColor(0xff, 0xf3, 0xb0)};
    default: // light
        return {QColor(0xf3, 0xf4, 0xf6), QColor(0xff, 0xff, 0xff), QColor(0xf6, 0xf8, 0xfb),
                QColor(0x1d, 0x23, 0x2b), QColor(0xe9, 0xec, 0xf0), QColor(0x1d, 0x23, 0x2b),
                QColor(0x2f, 0x6f, 0xd1), QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xe6)};
    }
}

QString styleSheetOf(int skin) {
    // Must come before the file is opened, since the sheet is found only once its resources are
    // registered.
    initSkinResources();
    QFile f(QStringLiteral(":/skins/skin%1.qss").arg(skin));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString skinName(int skin) {
    return QStringLiteral("TESH HD Skin #%1").arg(skin);
}

bool applySkin(int skin) {
    if (skin < 1 || skin > 3 || !qApp) return false;
    if (qApp->style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        qApp->setStyle(QStringLiteral("Fusion"));
    // Set after the style, because a change of style can reset the application's palette.
    qApp->setPalette(paletteOf(coloursOf(skin)));
    qApp->setStyleSheet(styleSheetOf(skin));
    return true;
}

} // namespace teshhd::gui
