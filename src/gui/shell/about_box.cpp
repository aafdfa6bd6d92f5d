/*
 * Draws the about picture and builds a modal box around it, with links made from the settings.
 * Both addresses are worked out once, in the constructor; an empty one leaves out its link, and an
 * empty forum address also leaves the main window's date line plain. The box reaches beyond itself
 * through openForumOnClick, which makes it the event filter of a label elsewhere, so that
 * eventFilter can open the same forum page from there.
 */
#include "shell/about_box.h"

#include "shell/app_settings.h"
#include "shell/text_bindings.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace teshhd::gui {

AboutPicture::AboutPicture(QWidget* parent) : QWidget(parent) {
    // The name comes first because the next line reads it back as the label of the hint.
    setObjectName(QStringLiteral("ImgAbout"));
    bindHint(this, objectName());
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// A satellite dish under an orbiting satellite.
void AboutPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At the fixed size of 160 by 160 this leaves a square of 152 with its centre at (80, 80). The
    // offsets below are in plain pixels and do not scale with the widget.
    const QRectF r = rect().adjusted(4, 4, -4, -4);
    QRadialGradient sky(r.center(), r.width() / 2);
    sky.setColorAt(0, QColor(0x1b, 0x3a, 0x6b));
    sky.setColorAt(1, QColor(0x07, 0x12, 0x26));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawEllipse(r);

    p.setPen(QPen(QColor(0xff, 0xd8, 0x6b), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: the
    // orbit starts at 20 degrees and sweeps 140 over the top.
    p.drawArc(r.adjusted(14, 14, -14, -14), 20 * 16, 140 * 16);

    p.save();
    // With the origin at the satellite's middle, the rotation tilts body and panels together. The
    // restore below is needed before the dish is placed in widget coordinates.
    p.translate(r.center().x() + 34, r.top() + 38);
    p.rotate(-25);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x9b, 0xe6));
    p.drawRect(QRectF(-22, -5, 14, 10));
    p.drawRect(QRectF(8, -5, 14, 10));
    p.setBrush(QColor(0xe6, 0xe6, 0xe6));
    p.drawRect(QRectF(-7, -7, 14, 14));
    p.restore();

    const QPointF base(r.center().x() - 12, r.bottom() - 30);
    p.setPen(QPen(QColor(0xd0, 0xd4, 0xdb), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, base + QPointF(8, 22));
    p.save();
    p.translate(base);
    p.rotate(-35);
    QPainterPath dish;
    dish.moveTo(-34, 0);
    // A quadratic curve gets only half way to its control point, so the bowl is 17 deep, not 34,
    // and the arm that starts at 14 begins inside it.
    dish.quadTo(0, 34, 34, 0);
    dish.closeSubpath();
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xb0), 1.5));
    p.setBrush(QColor(0xf2, 0xf4, 0xf7));
    p.drawPath(dish);
    p.drawLine(QPointF(0, 14), QPointF(0, -22));
    p.setBrush(QColor(0xe0, 0x4f, 0x5f));
    p.drawEllipse(QPointF(0, -24), 4, 4);
    p.restore();

    p.setPen(QPen(QColor(0xff, 0xd8, 0x6b), 1.2));
    // The three arcs share the centre base + (18, -44), because the corner moves back by 6 for
    // each 6 of radius: the radii are 6, 12 and 18, each drawn from 30 to 90 degrees.
    for (int i = 1; i <= 3; ++i)
        p.drawArc(QRectF(base.x() - 6 * i + 18, base.y() - 44 - 6 * i, 12 * i, 12 * i), 30 * 16,
                  60 * 16);
}

AboutBox::AboutBox(const AppSettings& settings, QWidget* parent)
    : QDialog(parent), forum_(forumAddress(settings)), mail_(mailAddress(settings)) {
    setObjectName(QStringLiteral("AboutBox"));
    // The product's name and release stay as they are in every language.
    bindTexts(this, [this](const i18n::Catalogue& c) {
        setWindowTitle(c.text(QStringLiteral("aboutTitle")).arg(QStringLiteral("TESH HD v4.08")));
    });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* picture = new AboutPicture(this);
    connect(picture, &AboutPicture::clicked, this, &QDialog::accept);

    auto* name = new QLabel(QStringLiteral("TESH HD v4.08"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    // Scaled from the font in use rather than set outright: 10 points become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    auto* title = new QLabel(QStringLiteral("DRAV ZEROZ HD Channel Editor"), this);
    title->setObjectName(QStringLiteral("Comments"));
    auto* release = new QLabel(QStringLiteral("Release 4.08 - Oct 2015"), this);
    release->setObjectName(QStringLiteral("Version"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 22, 28, 22);
    layout->setSpacing(8);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    for (QLabel* l : {name, title, release})
        layout->addWidget(l, 0, Qt::AlignHCenter);
    // The extra gap is added only when at least one link follows it.
    if (!forum_.isEmpty() || !mail_.isEmpty()) layout->addSpacing(6);
    if (!forum_.isEmpty())
        layout->addWidget(
            link("lbForum", forum_, forum_.toDisplayString(), QStringLiteral("lbForum")), 0,
            Qt::AlignHCenter);
    // The path of a mailto address is the bare "name@host", so the scheme is not shown to the
    // user.
    if (!mail_.isEmpty())
        layout->addWidget(link("lbMail", mail_, mail_.path(), QStringLiteral("lbMail")), 0,
                          Qt::AlignHCenter);
    // Ties the box to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* AboutBox::link(const char* name, const QUrl& url, const QString& text,
                       const QString& hintLabel) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    // Both values go in through one arg call: the encoded address may hold a sequence such as %2F,
    // whose %2 a second call would take for the marker. Escaping keeps an ampersand or quote from
    // breaking the markup.
    label->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    bindHint(label, hintLabel);
    // The address kept here is opened, not the text of the link read back.
    connect(label, &QLabel::linkActivated, this, [url] { QDesktopServices::openUrl(url); });
    return label;
}

// Returns before touching anything when there is no label or no forum address. The label given
// last is the one that eventFilter reacts to.
void AboutBox::openForumOnClick(QLabel* label) {
    if (!label || forum_.isEmpty()) return;
    dateLine_ = label;
    label->setCursor(Qt::PointingHandCursor);
    bindTexts(label, [this, label](const i18n::Catalogue& c) {
        label->setToolTip(c.text(QStringLiteral("aboutForumHint")).arg(forum_.toDisplayString()));
    });
    label->installEventFilter(this);
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
    // position is checked: dragging off the label before letting go cancels the click. Returning
    // true keeps the handled release from the label itself.
    if (watched == dateLine_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        dateLine_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        QDesktopServices::openUrl(forum_);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace teshhd::gui
