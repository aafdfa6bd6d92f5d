/*
 * Lays out a whole table before painting any of it: printTable fixes the column edges once,
 * measures the rows with the wrapping rules used for painting, splits them into pages and then
 * draws page after page. columnLayout produces the Layout that both rowHeight and paintRow read,
 * so measured and painted cells have the same text width. Row texts are carried as one string per
 * shown column, in the order of Layout::columns. Sizes are taken against the target device and are
 * in its pixels, so they hold for that device only.
 */
#include "panels/table_printer.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <vector>

namespace teshhd::gui {

namespace {

constexpr int kPointSize = 8;
constexpr int kTitlePointSize = 11;

// Cell texts wrap between words, and inside a word only when it is wider than its cell.
QTextOption cellOption() {
    QTextOption o(Qt::AlignLeft | Qt::AlignVCenter);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// The text is broken into lines at `width` with the options paintRow draws with, and the line
// heights are summed. Rounding up keeps the last line from losing a fraction of a pixel.
int textHeight(const QFont& font, QPaintDevice* device, const QString& text, int width) {
    QTextLayout layout(text, font, device);
    layout.setTextOption(cellOption());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

// Positions in `x` count the shown columns, not the table's: shown column i spans x[i] to x[i +
// 1], so `x` has one entry more than `columns`.
struct Layout {
    std::vector<int> columns; // indexes of the shown columns
    std::vector<int> x;       // left edge of each shown column, then the right edge
    int padding = 0;
    int line = 0; // border width
};

// The shown columns share `width` in the proportions of their widths in the window, but none
// is narrower than the longest word of its heading.
Layout columnLayout(const exports::PrintTable& table, const QFontMetrics& heading, int width,
                    int dpi) {
    Layout l;
    // Both sizes follow the resolution but stay at least one pixel: 600 dpi gives a padding of 12
    // and a border of 4, while 72 dpi gives 1 and 1.
    l.padding = qMax(1, dpi / 48);
    l.line = qMax(1, dpi / 150);
    std::vector<int> weight, least;
    for (int c = 0; c < exports::kPrintColumns; ++c) {
        const exports::PrintColumnSpec& column = table.columns[size_t(c)];
        if (column.width <= 0) continue;
        l.columns.push_back(c);
        weight.push_back(column.width);
        int word = 0;
        for (const QString& w : QString::fromStdString(column.heading).split(QLatin1Char(' ')))
            word = qMax(word, heading.horizontalAdvance(w));
        // One pixel more than the word and both paddings, so the longest word of the heading fits
        // its text area and is not broken inside.
        least.push_back(word + 2 * l.padding + 1);
    }
    // Columns held at their least width leave the rest of the page to the others.
    const size_t n = l.columns.size();
    std::vector<int> w(n, 0);
    std::vector<bool> held(n, false);
    // Each round shares what the held columns leave, and holding one more shrinks the rest, so the
    // rounds repeat until none is newly held; n + 1 are enough. Example: width 1000, weights 100,
    // 300, 600 and least widths 150, 50, 50. The first round gives 100, 300, 600 and holds the
    // first column at 150; the second shares 850 by 300 and 600 of 900, giving 283 and 566. The
    // edges become 0, 150, 433, 999.
    for (size_t round = 0; round <= n; ++round) {
        qint64 free = width, total = 0;
        for (size_t i = 0; i < n; ++i) {
            if (held[i])
                free -= least[i];
            else
                total += weight[i];
        }
        bool changed = false;
        for (size_t i = 0; i < n; ++i) {
            if (held[i]) continue;
            // The product is formed in 64 bits because page pixels times a window width may not
            // fit an int. The clamp prevents negative shares once the held columns have used up
            // the width.
            w[i] = total > 0 ? int(qMax<qint64>(0, free) * weight[i] / total) : 0;
            if (w[i] < least[i]) {
                held[i] = changed = true;
                w[i] = least[i];
            }
        }
        if (!changed) break;
    }
    l.x.push_back(0);
    for (size_t i = 0; i < n; ++i)
        l.x.push_back(l.x.back() + w[i]);
    return l;
}

// The tallest cell sets the height, with one line of the font as the minimum, so a row of empty
// cells keeps its normal height. `cells` needs an entry for each shown column.
int rowHeight(const QFont& font, QPaintDevice* device, const Layout& l,
              const std::vector<QString>& cells) {
    int h = QFontMetrics(font, device).height();
    for (size_t i = 0; i < l.columns.size(); ++i) {
        const int w = qMax(1, l.x[i + 1] - l.x[i] - 2 * l.padding);
        h = qMax(h, textHeight(font, device, cells[i], w));
    }
    return h + 2 * l.padding;
}

// The painter's current font must be the one the row was measured with in rowHeight; otherwise the
// text may wrap differently and no longer fit `h`.
void paintRow(QPainter& p, const Layout& l, int y, int h, const std::vector<QString>& cells) {
    for (size_t i = 0; i < l.columns.size(); ++i) {
        const QRect cell(l.x[i], y, l.x[i + 1] - l.x[i], h);
        p.drawRect(cell);
        p.drawText(QRectF(cell.adjusted(l.padding, l.padding, -l.padding, -l.padding)), cells[i],
                   cellOption());
    }
}

} // namespace

QFont tahomaFont(int points, bool bold) {
    QFont f(QStringLiteral("Tahoma"), points);
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                   QStringLiteral("DejaVu Sans Condensed")});
    f.setBold(bold);
    return f;
}

QFont msSerifFont(int points) {
    QFont f(QStringLiteral("MS Serif"), points);
    f.setFamilies({QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"),
                   QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"),
                   QStringLiteral("DejaVu Serif")});
    return f;
}

QString pageNumberText(int page, int pages) {
    return QStringLiteral("page %1/%2").arg(page).arg(pages);
}

int printTable(QPagedPaintDevice& device, const exports::PrintTable& table, const QDate& date) {
    QPainter p;
    if (!p.begin(&device)) return 0;
    const int width = device.width();
    const int height = device.height();
    const int dpi = device.logicalDpiY();
    const QFont body = tahomaFont(kPointSize);
    const QFont heading = tahomaFont(kPointSize, true);
    const QFont titleFont = tahomaFont(kTitlePointSize, true);
    const QFontMetrics bodyMetrics(body, &device);
    const QFontMetrics headingMetrics(heading, &device);
    const QFontMetrics titleMetrics(titleFont, &device);
    const Layout l = columnLayout(table, headingMetrics, width, device.logicalDpiX());

    std::vector<QString> headings;
    for (int c : l.columns)
        headings.push_back(QString::fromStdString(table.columns[size_t(c)].heading));
    std::vector<std::vector<QString>> rows;
    std::vector<int> heights;
    rows.reserve(table.rows.size());
    for (const exports::TextRow& r : table.rows) {
        std::vector<QString> cells;
        // A row may have fewer texts than the table has columns. The gaps are filled with empty
        // strings because rowHeight and paintRow index the cells without a check.
        for (int c : l.columns)
            cells.push_back(size_t(c) < r.size() ? QString::fromStdString(r[size_t(c)])
                                                 : QString());
        heights.push_back(rowHeight(body, &device, l, cells));
        rows.push_back(std::move(cells));
    }

    // Page frame: date, title and a gap above the table; the page number below it.
    const int gap = dpi / 12;
    const int dateHeight = bodyMetrics.height();
    const int titleHeight = titleMetrics.height();
    const int top = dateHeight + gap + titleHeight + gap;
    const int footer = bodyMetrics.height() + gap;
    const int headingHeight = rowHeight(heading, &device, l, headings);
    const int bodyBottom = height - footer;

    // Rows of each page: as many as fit below the heading row (at least one, so a row taller
    // than a page still gets printed, clipped).
    std::vector<size_t> pageStarts{0};
    int y = top + headingHeight;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row ending exactly at bodyBottom still fits. Example: rows 300 high starting at 200
        // with bodyBottom 1000 end at 500 and 800; the third would end at 1100, so it opens page
        // two and pageStarts is 0, 2. A table without rows keeps the single start 0 and prints one
        // page with its heading row.
        if (y + heights[i] > bodyBottom && i > pageStarts.back()) {
            pageStarts.push_back(i);
            y = top + headingHeight;
        }
        y += heights[i];
    }
    const int pages = int(pageStarts.size());

    const QString dateText = date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString title = QString::fromStdString(table.title);
    QPen pen(Qt::black);
    pen.setWidth(l.line);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) break;
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.setFont(body);
        p.drawText(QRect(0, 0, width, dateHeight), Qt::AlignHCenter | Qt::AlignTop, dateText);
        p.setFont(titleFont);
        // The frame reserves one line for the title, so a title wider than the page is shortened
        // with an ellipsis instead of wrapping into the table.
        p.drawText(QRect(0, dateHeight + gap, width, titleHeight), Qt::AlignHCenter | Qt::AlignTop,
                   titleMetrics.elidedText(title, Qt::ElideRight, width));
        p.setFont(heading);
        paintRow(p, l, top, headingHeight, headings);
        p.setFont(body);
        int rowY = top + headingHeight;
        const size_t end = page + 1 < pages ? pageStarts[size_t(page) + 1] : rows.size();
        for (size_t i = pageStarts[size_t(page)]; i < end; ++i) {
            paintRow(p, l, rowY, heights[i], rows[i]);
            rowY += heights[i];
        }
        p.drawText(QRect(0, height - bodyMetrics.height(), width, bodyMetrics.height()),
                   Qt::AlignHCenter | Qt::AlignBottom, pageNumberText(page + 1, pages));
    }
    p.end();
    return pages;
}

} // namespace teshhd::gui
