#include "panels/table_printer.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <vector>

namespace teshhd::gui {

namespace {

constexpr int kPointSize = 8;
constexpr int kTitlePointSize = 11;
constexpr int kCellFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere;

QFont tahoma(int points, bool bold = false) {
    QFont f(QStringLiteral("Tahoma"), points);
    f.setBold(bold);
    return f;
}

struct Layout {
    std::vector<int> columns; // indexes of the shown columns
    std::vector<int> x;       // left edge of each shown column, then the right edge
    int padding = 0;
    int line = 0; // border width
};

Layout columnLayout(const exports::PrintTable& table, int width, int dpi) {
    Layout l;
    int total = 0;
    for (int c = 0; c < exports::kPrintColumns; ++c)
        if (table.columns[size_t(c)].width > 0) {
            l.columns.push_back(c);
            total += table.columns[size_t(c)].width;
        }
    l.padding = qMax(1, dpi / 48);
    l.line = qMax(1, dpi / 150);
    int sum = 0;
    l.x.push_back(0);
    for (int c : l.columns) {
        sum += table.columns[size_t(c)].width;
        l.x.push_back(total > 0 ? int(qint64(width) * sum / total) : width);
    }
    return l;
}

int rowHeight(const QFontMetrics& fm, const Layout& l, const std::vector<QString>& cells) {
    int h = fm.height();
    for (size_t i = 0; i < l.columns.size(); ++i) {
        const int w = qMax(1, l.x[i + 1] - l.x[i] - 2 * l.padding);
        h = qMax(h, fm.boundingRect(QRect(0, 0, w, 1 << 20), kCellFlags, cells[i]).height());
    }
    return h + 2 * l.padding;
}

void paintRow(QPainter& p, const Layout& l, int y, int h, const std::vector<QString>& cells) {
    for (size_t i = 0; i < l.columns.size(); ++i) {
        const QRect cell(l.x[i], y, l.x[i + 1] - l.x[i], h);
        p.drawRect(cell);
        p.drawText(cell.adjusted(l.padding, l.padding, -l.padding, -l.padding), kCellFlags,
                   cells[i]);
    }
}

} // namespace

QString pageNumberText(int page, int pages) {
    return QStringLiteral("page %1/%2").arg(page).arg(pages);
}

int printTable(QPagedPaintDevice& device, const exports::PrintTable& table, const QDate& date) {
    QPainter p;
    if (!p.begin(&device)) return 0;
    const int width = device.width();
    const int height = device.height();
    const int dpi = device.logicalDpiY();
    const Layout l = columnLayout(table, width, device.logicalDpiX());

    const QFont body = tahoma(kPointSize);
    const QFont heading = tahoma(kPointSize, true);
    const QFont titleFont = tahoma(kTitlePointSize, true);
    const QFontMetrics bodyMetrics(body, &device);
    const QFontMetrics headingMetrics(heading, &device);
    const QFontMetrics titleMetrics(titleFont, &device);

    std::vector<QString> headings;
    for (int c : l.columns)
        headings.push_back(QString::fromStdString(table.columns[size_t(c)].heading));
    std::vector<std::vector<QString>> rows;
    std::vector<int> heights;
    rows.reserve(table.rows.size());
    for (const exports::TextRow& r : table.rows) {
        std::vector<QString> cells;
        for (int c : l.columns)
            cells.push_back(size_t(c) < r.size() ? QString::fromStdString(r[size_t(c)])
                                                 : QString());
        heights.push_back(rowHeight(bodyMetrics, l, cells));
        rows.push_back(std::move(cells));
    }

    // Page frame: date, title and a gap above the table; the page number below it.
    const int gap = dpi / 12;
    const int dateHeight = bodyMetrics.height();
    const int titleHeight = titleMetrics.height();
    const int top = dateHeight + gap + titleHeight + gap;
    const int footer = bodyMetrics.height() + gap;
    const int headingHeight = rowHeight(headingMetrics, l, headings);
    const int bodyBottom = height - footer;

    // Rows of each page: as many as fit below the heading row (at least one, so a row taller
    // than a page still gets printed, clipped).
    std::vector<size_t> pageStarts{0};
    int y = top + headingHeight;
    for (size_t i = 0; i < rows.size(); ++i) {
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
