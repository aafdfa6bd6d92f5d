/*
 * Shows one favourite list as a table that can be printed, previewed or converted to a document.
 * FillExtra builds table_ from the open database, the two check boxes and the title field, and
 * showTable copies it into the widget; printing, preview and conversion all read table_, not the
 * widget. The list is chosen by printList_, which counts from 1, while the favourite views are
 * indexed from 0. The title field must be set before FillExtra, because the table takes its title
 * from it. ctx_.host shows and closes the panel.
 */
#include "panels/extras_panel.h"

#include "export/export_target.h"
#include "lists/selection.h"
#include "menus/context_menus.h"
#include "panels/dialog_folder.h"
#include "panels/table_printer.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

// The label of the panel's title, the title of its boxes and dialogs.
const char* const kCaption = "dlgExtras";
const char* const kProduct = "TESH HD v4.08";

QString qs(const char* s) {
    return QString::fromUtf8(s);
}

// The texts of one conversion. The pointers refer to string literals, so a Conversion can be
// copied and returned freely.
struct Conversion {
    const char* name;    // the menu entry, captioned with the catalogue's text of its name
    const char* title;   // the label of the end of the dialog's title
    const char* filter;  // the dialog's filter name
    const char* pattern; // the filter's pattern
    const char* suffix;  // default extension
};

Conversion conversionOf(exports::DocumentFormat format) {
    switch (format) {
    case exports::DocumentFormat::Xls:
        return {"mnuxls", "dlgConvertXls", "Convert to XLS file", "*.xls", "xls"};
    case exports::DocumentFormat::Html:
        return {"mnuHTML", "dlgConvertHtml", "Convert to HTML file", "*.HTM", "htm"};
    case exports::DocumentFormat::Doc:
        return {"mnuDOC", "dlgConvertDoc", "Convert to DOC file", "*.DOC", "doc"};
    }
    // Reached only by a value that has no case above; it keeps every path returning a Conversion.
    return {"", "", "", "", ""};
}

// The table's look: headings in bold blue on light yellow, selected rows light yellow with
// dark blue text.
const char* const kTableStyle =
    "QTableWidget { selection-background-color: rgb(254, 253, 211);"
    " selection-color: rgb(0, 0, 160); gridline-color: rgb(192, 192, 192); }"
    "QHeaderView::section { background-color: rgb(255, 255, 157); color: blue;"
    " padding: 1px 2px;"
    " border: 0px; border-right: 1px solid rgb(192, 192, 192);"
    " border-bottom: 1px solid rgb(192, 192, 192); }";

} // namespace

// ctx and sources are kept as references and used by the slots long after construction, so both
// must outlive the panel.
ExtrasPanel::ExtrasPanel(const FeatureContext& ctx, const SourceViews& sources)
    : QFrame(ctx.window), ctx_(ctx), sources_(sources) {
    setObjectName(QStringLiteral("panExtra"));

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    listButtons_.setExclusive(true);
    // The button ids are the list numbers themselves, so idClicked hands extraspdClick the number
    // it needs. Button 1 starts checked to agree with the initial printList_.
    for (int n = 1; n <= layout::kFavouriteLists; ++n) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("extraspd%1").arg(n));
        b->setText(QString::number(n));
        bindHint(b, QStringLiteral("favButtonHint"), ctx_.catalogue);
        b->setCheckable(true);
        b->setMinimumWidth(34);
        b->setChecked(n == 1);
        listButtons_.addButton(b, n);
        top->addWidget(b);
    }
    top->addStretch(1);

    cExtraSat_ = new QCheckBox(ctx_.text("cExtraSat"), this);
    cExtraSat_->setObjectName(QStringLiteral("cExtraSat"));
    cExtra_ = new QCheckBox(ctx_.text("cExtra"), this);
    cExtra_->setObjectName(QStringLiteral("cExtra"));
    lbExtraTitle_ = new QLabel(ctx_.text("lbExtraTitle"), this);
    lbExtraTitle_->setObjectName(QStringLiteral("lbExtraTitle"));
    eExtraTitle_ = new QLineEdit(this);
    eExtraTitle_->setObjectName(QStringLiteral("eExtraTitle"));
    eExtraTitle_->setMinimumWidth(240);
    lbExtraTitle_->setBuddy(eExtraTitle_);
    auto* options = new QHBoxLayout;
    options->addWidget(cExtraSat_);
    options->addSpacing(12);
    options->addWidget(cExtra_);
    options->addStretch(1);
    options->addWidget(lbExtraTitle_);
    options->addWidget(eExtraTitle_);

    buildTable();

    BtnOkExtra_ = new QPushButton(ctx_.text("BtnOkExtra"), this);
    BtnOkExtra_->setObjectName(QStringLiteral("BtnOkExtra"));
    BtnPreviewExtra_ = new QPushButton(ctx_.text("BtnPreviewExtra"), this);
    BtnPreviewExtra_->setObjectName(QStringLiteral("BtnPreviewExtra"));
    BtnSaveExtra_ = new QPushButton(ctx_.text("BtnSaveExtra"), this);
    BtnSaveExtra_->setObjectName(QStringLiteral("BtnSaveExtra"));
    BtnCancelExtra_ = new QPushButton(ctx_.text("opd2_1"), this);
    BtnCancelExtra_->setObjectName(QStringLiteral("BtnCancelExtra"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnOkExtra_);
    buttons->addWidget(BtnPreviewExtra_);
    buttons->addWidget(BtnSaveExtra_);
    buttons->addStretch(1);
    buttons->addWidget(BtnCancelExtra_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(listExtra_, 1);
    layout->addLayout(buttons);

    popupExtra_ = new QMenu(this);
    popupExtra_->setObjectName(QStringLiteral("popupExtra"));
    // Each entry carries its format in the lambda, so a new format needs a case in conversionOf
    // and a place in this list.
    for (exports::DocumentFormat f : {exports::DocumentFormat::Xls, exports::DocumentFormat::Html,
                                      exports::DocumentFormat::Doc}) {
        const Conversion c = conversionOf(f);
        QAction* a = popupExtra_->addAction(ctx_.text(c.name));
        a->setObjectName(qs(c.name));
        connect(a, &QAction::triggered, this, [this, f] { convert(f); });
    }
    popupExtra_->addSeparator();
    // No slot is connected to this entry here; choosing it just closes the menu.
    popupExtra_->addAction(ctx_.text("mnuExitExtra"))
        ->setObjectName(QStringLiteral("mnuExitExtra"));

    // idClicked comes only from a user's click, not from setChecked, so the code may check a
    // button without starting another fill.
    connect(&listButtons_, &QButtonGroup::idClicked, this, &ExtrasPanel::extraspdClick);
    // Switching a column option rebuilds the table of the current list. The title field is left
    // alone, so a title the user typed survives and goes into the new table.
    for (QCheckBox* box : {cExtraSat_, cExtra_})
        connect(box, &QCheckBox::toggled, this, [this] {
            ctx_.runner.runReading(ctx_.text(kCaption), [this] { FillExtra(printList_ - 1); });
        });
    connect(BtnOkExtra_, &QPushButton::clicked, this, &ExtrasPanel::BtnOkExtraClick);
    connect(BtnPreviewExtra_, &QPushButton::clicked, this, &ExtrasPanel::BtnPreviewExtraClick);
    connect(BtnSaveExtra_, &QPushButton::clicked, this, &ExtrasPanel::BtnSaveExtraClick);
    connect(BtnCancelExtra_, &QPushButton::clicked, this, &ExtrasPanel::BtnCancelExtraClick);

    printSetup_ = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    preview_ = [this](QPrinter& printer, std::function<void(QPrinter*)> paint) {
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setWindowTitle(ctx_.text(kCaption));
        // paint is captured by reference, which holds because exec returns only after the preview
        // is closed and the connection ends with the dialog.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                [&paint](QPrinter* p) { paint(p); });
        dialog.resize(900, 700);
        dialog.exec();
    };

    // The entry is offered while a file is loaded.
    ContextMenus& menus = ctx_.menus;
    menus.addSeparator(Popup::Channel, 500);
    mnuExtra_ = menus.add(Popup::Channel, 500, QStringLiteral("mnuExtra"), ctx_.text("mnuExtra"),
                          [this] { mnuExtraClick(); });
    // Enabled only while a favourite view is the source view.
    menus.onPrepare(Popup::Channel, [this] {
        mnuExtra_->setEnabled(ctx_.doc.loaded() && isFavouriteView(sources_.source()));
    });

    // Starts hidden and disabled; mnuExtraClick hands it to the host when it is wanted.
    setEnabled(false);
    hide();
}

// Defined here because printer_ is a unique_ptr to QPrinter, which the header only declares;
// deleting it needs the full type.
ExtrasPanel::~ExtrasPanel() = default;

void ExtrasPanel::buildTable() {
    listExtra_ = new QTableWidget(0, exports::kPrintColumns, this);
    listExtra_->setObjectName(QStringLiteral("listExtra"));
    QStringList headings;
    // The headings are set once, with default options. Later fills change only the widths and
    // which columns are hidden, so the column order must be the same for all options.
    for (const exports::PrintColumnSpec& c : exports::printColumns({}))
        headings << QString::fromStdString(c.heading);
    listExtra_->setHorizontalHeaderLabels(headings);
    listExtra_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listExtra_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listExtra_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows stay in the order of table_.rows. With sorting on, QTableWidget could move a row while
    // showTable is still filling its cells.
    listExtra_->setSortingEnabled(false);
    listExtra_->setShowGrid(true);
    listExtra_->setWordWrap(false);
    listExtra_->verticalHeader()->hide();
    listExtra_->verticalHeader()->setMinimumSectionSize(10);
    listExtra_->verticalHeader()->setDefaultSectionSize(20);
    listExtra_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 0 lets setColumnWidth apply narrow widths as they are; Qt would otherwise widen
    // them to the style's minimum.
    listExtra_->horizontalHeader()->setMinimumSectionSize(0);
    listExtra_->horizontalHeader()->setSectionsClickable(false);
    listExtra_->horizontalHeader()->setHighlightSections(false);
    listExtra_->horizontalHeader()->setStretchLastSection(false);
    listExtra_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    listExtra_->setFont(tahomaFont(8));
    listExtra_->horizontalHeader()->setFont(tahomaFont(8, true));
    listExtra_->setStyleSheet(qs(kTableStyle));
    listExtra_->setMinimumSize(800, 420);
}

void ExtrasPanel::showTable() {
    listExtra_->setUpdatesEnabled(false);
    listExtra_->clearContents();
    listExtra_->setRowCount(int(table_.rows.size()));
    for (int c = 0; c < exports::kPrintColumns; ++c) {
        // Width 0 means the column is not shown. It is hidden rather than removed, so column
        // indexes such as kColIndex stay valid.
        const int width = table_.columns[size_t(c)].width;
        listExtra_->setColumnHidden(c, width == 0);
        if (width > 0) listExtra_->setColumnWidth(c, width);
    }
    const QFont index = tahomaFont(8);
    const QFont ca = msSerifFont(8);
    const QBrush teal(QColor(0, 128, 128));
    const QBrush navy(QColor(0, 0, 128));
    for (int r = 0; r < int(table_.rows.size()); ++r) {
        const exports::TextRow& row = table_.rows[size_t(r)];
        // A row may have fewer cells than there are columns; the rest stay empty after
        // clearContents.
        for (int c = 0; c < exports::kPrintColumns && size_t(c) < row.size(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(row[size_t(c)]));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == exports::kColIndex) {
                item->setFont(index);
                item->setForeground(teal);
            } else if (c == exports::kColCa) {
                item->setFont(ca);
                item->setForeground(navy);
            }
            // The table widget takes ownership of the item.
            listExtra_->setItem(r, c, item);
        }
    }
    listExtra_->setUpdatesEnabled(true);
}

void ExtrasPanel::setTitleField(int n) {
    const FavouriteViews& views = ctx_.doc.favViews();
    // n counts from 1: n = 3 reads views[2]. A number with no view leaves the field as it was.
    if (n < 1 || n > int(views.size())) return;
    eExtraTitle_->setText(QString::fromStdString(exports::printTitle(views[size_t(n - 1)].title)));
}

void ExtrasPanel::FillExtra(int L) {
    const Document& doc = ctx_.doc;
    // L counts from 0. An index with no view, or no views at all, leaves the previous table and
    // its display untouched.
    if (L < 0 || L >= int(doc.favViews().size())) return;
    exports::PrintOptions options;
    options.satellites = cExtraSat_->isChecked();
    options.ids = cExtra_->isChecked();
    table_ = exports::buildPrintTable(doc.db(), doc.favViews()[size_t(L)].rows,
                                      eExtraTitle_->text().toStdString(), options);
    showTable();
}

void ExtrasPanel::mnuExtraClick() {
    if (!ctx_.doc.loaded()) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"), ctx_.text("opd1_3"));
        return;
    }
    ctx_.runner.runReading(ctx_.text(kCaption), [this] {
        if (QAbstractButton* b = listButtons_.button(printList_)) b->setChecked(true);
        setTitleField(printList_);
        FillExtra(printList_ - 1);
        ctx_.host.setWindowTitle(ctx_.text(kCaption));
        ctx_.host.showInCommon(this);
    });
}

void ExtrasPanel::openOnList(int n) {
    if (n < 1 || n > layout::kFavouriteLists) return;
    // Set before the check for an open file, so the choice is remembered even when mnuExtraClick
    // only warns.
    printList_ = n;
    mnuExtraClick();
}

void ExtrasPanel::extraspdClick(int n) {
    if (n < 1 || n > layout::kFavouriteLists) return;
    ctx_.runner.runReading(ctx_.text(kCaption), [this, n] {
        printList_ = n;
        if (QAbstractButton* b = listButtons_.button(n)) b->setChecked(true);
        setTitleField(n);
        FillExtra(n - 1);
    });
}

QPrinter& ExtrasPanel::printer() {
    // Created on first use and kept, so settings chosen in the set-up dialog are still there the
    // next time. The document name is set on each call because table_ may have changed.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(QString::fromStdString(table_.title));
    return *printer_;
}

int ExtrasPanel::paintPages(QPrinter& printer) const {
    // The result of printTable is passed on; BtnOkExtraClick treats 0 as a printer error. Preview
    // and printing share this method, so both show the same table.
    return printTable(printer, table_, QDate::currentDate());
}

void ExtrasPanel::setPrintDialogs(PrintSetup setup, PreviewWindow preview) {
    printSetup_ = std::move(setup);
    preview_ = std::move(preview);
}

void ExtrasPanel::BtnOkExtraClick() {
    ctx_.runner.runReading(ctx_.text(kCaption), [this] {
        QPrinter& p = printer();
        // false means the user cancelled the set-up: nothing is printed and no message follows.
        if (!printSetup_(p)) return;
        if (paintPages(p) == 0)
            ctx_.prompter.error(this, ctx_.text("boxError"), ctx_.text("msgPrinter"));
    });
}

void ExtrasPanel::BtnPreviewExtraClick() {
    ctx_.runner.runReading(ctx_.text(kCaption), [this] {
        // The preview may ask for painting several times, for example after a change of page
        // layout, so it gets a callback instead of finished pages.
        preview_(printer(), [this](QPrinter* p) {
            if (p) paintPages(*p);
        });
    });
}

void ExtrasPanel::BtnSaveExtraClick() {
    // popup returns at once; the chosen entry's lambda calls convert later.
    popupExtra_->popup(BtnSaveExtra_->mapToGlobal(QPoint(0, 0)));
}

void ExtrasPanel::convert(exports::DocumentFormat format) {
    ctx_.runner.runReading(ctx_.text(kCaption), [this, format] {
        const Conversion c = conversionOf(format);
        const QString suffix = qs(c.suffix);
        // The dialog offers the name given last, with this format's extension.
        const QString offered = lastConversion_.isEmpty()
                                    ? dialogFolder(ctx_.doc, ctx_.folders)
                                    : lastConversion_ + QLatin1Char('.') + suffix;
        QString path = ctx_.prompter.saveFile(
            this, qs(kProduct) + QStringLiteral(" - ") + ctx_.text(c.title), offered,
            qs(c.filter) + QStringLiteral(" (") + qs(c.pattern) + QLatin1Char(')'), suffix);
        if (path.isEmpty()) return;
        const QFileInfo info(path);
        // Only a name without any extension gets one: "list" becomes "list.htm", while "list.txt"
        // stays as typed.
        if (info.suffix().isEmpty()) path += QLatin1Char('.') + suffix;
        // Never over the database it is made from, never under a container's name.
        const Document& doc = ctx_.doc;
        if (std::optional<Message> why =
                exports::exportTargetRefusal(path, doc.isNew() ? QString() : doc.filePath())) {
            ctx_.prompter.warning(this, ctx_.text("boxWarning"), ctx_.catalogue.render(*why));
            return;
        }
        // Remembered before writing, so a failed save still offers the same name, whereas a
        // refused target does not get here. completeBaseName drops only the last extension:
        // "/tv/list.v2.htm" is kept as "/tv/list.v2", and the next XLS conversion offers
        // "/tv/list.v2.xls".
        lastConversion_ = QDir(info.absolutePath()).filePath(info.completeBaseName());
        const QString error = exports::saveDocument(table_, format, path);
        if (!error.isEmpty()) {
            ctx_.prompter.error(this, ctx_.text("boxError"), path + QLatin1Char('\n') + error);
            return;
        }
        // The one line the other saves end with.
        ctx_.prompter.information(this, ctx_.text("boxInformation"),
                                  path + QLatin1Char(' ') + ctx_.text("opd1_2"));
    });
}

void ExtrasPanel::BtnCancelExtraClick() {
    ctx_.host.closeInCommon(this);
}

} // namespace teshhd::gui
