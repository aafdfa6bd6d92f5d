/*
 * Lets the user edit the program's texts row by row in a modal dialog and save them as an XML
 * language file. A LanguageBuilder holds the rows and does the loading, accepting and saving; the
 * window shows them as children of one group item, child n standing for row n. Choosing a row
 * copies its text to the edit field, and Enter there hands the field back to the builder.
 * prepare() must run before the dialog is shown, since the constructor sets no captions and loads
 * no rows. Loading another file and closing both pass through confirmDiscard().
 */
#include "builder/language_builder_window.h"

#include "i18n/catalogue.h"
#include "shell/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

const QString kFilter = QStringLiteral("XML file (*.xml *.XML)");
// The products the two dialogs' titles name, before the title's text.
const QString kSaveProduct = QStringLiteral("TESH HD - ");
const QString kLoadProduct = QStringLiteral("TESH HD v4.05 - ");
const QString kCrLf = QStringLiteral("\r\n");

// Rows named in a notice, at most a few, then an ellipsis.
QString rowLabels(const i18n::LanguageBuilder& builder, const QList<qsizetype>& rows) {
    // With 8 rows the text holds six labels and then "..."; with exactly 6 it holds them all and
    // no ellipsis.
    constexpr qsizetype kShown = 6;
    QStringList labels;
    for (qsizetype i = 0; i < rows.size() && i < kShown; ++i)
        labels.append(builder.rows()[rows[i]].label());
    if (rows.size() > kShown) labels.append(QStringLiteral("..."));
    return labels.join(QStringLiteral(", "));
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Shows the hourglass for the lifetime of the guard.
class WaitCursor {
  public:
    // Qt stacks override cursors, so each set needs exactly one restore. That is why the guard
    // cannot be copied: a copy would restore a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

LanguageBuilderWindow::LanguageBuilderWindow(Prompter& prompter, const QString& languageDir,
                                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      prompter_(prompter), languageDir_(languageDir) {
    setObjectName(QStringLiteral("Form2"));
    setModal(true);

    // Top band: two large captions on silver.
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("panTop"));
    // The selectors go by object name, so the colours apply to this band and its labels alone and
    // depend on the name set above.
    top->setStyleSheet(
        QStringLiteral("#panTop { background-color: silver; }"
                       "#panTop QLabel { color: black; background: transparent; border: none;"
                       " padding: 0; }"));
    QFont big;
    big.setFamilies({QStringLiteral("Modern"), QStringLiteral("DejaVu Sans")});
    big.setPointSize(12);
    big.setBold(true);
    big.setUnderline(true);
    fx1_ = new QLabel(top);
    fx1_->setObjectName(QStringLiteral("fx1"));
    fx2_ = new QLabel(top);
    fx2_->setObjectName(QStringLiteral("fx2"));
    for (QLabel* l : {fx1_, fx2_})
        l->setFont(big);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(14, 10, 14, 10);
    topLayout->setSpacing(6);
    topLayout->addWidget(fx1_);
    topLayout->addWidget(fx2_);

    list1_ = new QTreeWidget(this);
    list1_->setObjectName(QStringLiteral("list1"));
    list1_->setColumnCount(2);
    list1_->setHeaderHidden(true);
    list1_->header()->setStretchLastSection(false);
    list1_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list1_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list1_->setRootIsDecorated(false);
    list1_->setItemsExpandable(false);
    list1_->setExpandsOnDoubleClick(false);
    list1_->setIndentation(14);
    list1_->setUniformRowHeights(true);
    list1_->setAlternatingRowColors(true);
    list1_->setSelectionMode(QAbstractItemView::SingleSelection);
    list1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list1_->setAcceptDrops(false);
    list1_->setDragDropMode(QAbstractItemView::NoDragDrop);
    // The filter sees Enter and Escape before the list does; see eventFilter().
    list1_->installEventFilter(this);
    // A click on the row that is already current does not emit currentItemChanged, so the click
    // has its own connection and puts the row's text back in the field. Of the three connections,
    // the double click alone moves the focus to the field.
    connect(list1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showRowText(item, false); });
    connect(list1_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { showRowText(item, true); });
    // Up, Down and the other moves of the keyboard.
    connect(list1_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showRowText(item, false); });

    // Bottom band: the edit field and the three buttons.
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    QFont editFont = edit1_->font();
    editFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    editFont.setBold(true);
    edit1_->setFont(editFont);
    edit1_->setMinimumHeight(28);
    edit1_->installEventFilter(this);

    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Enter belongs to the list and the edit field, never to a default button.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumSize(96, 28);
        return b;
    };
    button1_ = button("Button1");
    button2_ = button("Button2");
    button3_ = button("Button3");
    connect(button1_, &QPushButton::clicked, this, &LanguageBuilderWindow::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &LanguageBuilderWindow::Button2Click);
    connect(button3_, &QPushButton::clicked, this, &LanguageBuilderWindow::Button3Click);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 8, 10, 10);
    bottom->setSpacing(8);
    bottom->addWidget(edit1_, 1);
    bottom->addWidget(button1_);
    bottom->addWidget(button3_);
    bottom->addWidget(button2_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(list1_, 1);
    layout->addLayout(bottom);

    // Tab follows the buttons as laid out: Button1, Button3, Button2. Without these calls it would
    // follow the order of creation, with Button2 before Button3.
    setTabOrder(list1_, edit1_);
    setTabOrder(edit1_, button1_);
    setTabOrder(button1_, button3_);
    setTabOrder(button3_, button2_);
    resize(792, 525);
}

QString LanguageBuilderWindow::text(const char* label) const {
    return catalogue_.text(QString::fromLatin1(label));
}

void LanguageBuilderWindow::prepare(const i18n::Catalogue& catalogue) {
    WaitCursor wait;
    // Kept as a member because text() reads it for notices long after this call.
    catalogue_ = catalogue;
    // Filled by position: the order here must match the order of the fields in texts_, or captions
    // end up on the wrong controls.
    texts_ = {catalogue.text(QStringLiteral("menu1_8")), catalogue.text(QStringLiteral("opd6_0")),
              catalogue.text(QStringLiteral("opd5_0")),  catalogue.text(QStringLiteral("opd3_15")),
              catalogue.text(QStringLiteral("opd3_13")), catalogue.text(QStringLiteral("opd3_14")),
              catalogue.text(QStringLiteral("opd3_17")), catalogue.text(QStringLiteral("opd1_10")),
              catalogue.text(QStringLiteral("opd0_9")),  catalogue.text(QStringLiteral("opd0_5"))};
    setWindowTitle(texts_.caption);
    button1_->setText(texts_.validate);
    button2_->setText(texts_.close);
    button3_->setText(texts_.load);
    fx1_->setText(texts_.hintList);
    fx2_->setText(texts_.hintEdit);
    // Comes last, since filling the list and showing load notices already need the catalogue.
    loadBuiltIn();
}

int LanguageBuilderWindow::menu1_8Click(const i18n::Catalogue& catalogue) {
    prepare(catalogue);
    // Blocks until the dialog is closed. Closing goes through reject(), so the result is then
    // QDialog::Rejected.
    return exec();
}

void LanguageBuilderWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Starts in the list, so the arrow keys walk the rows at once.
    list1_->setFocus();
}

void LanguageBuilderWindow::loadBuiltIn() {
    // The empty path marks the built-in texts; showLoad() then calls them "English.xml" in its
    // notices.
    showLoad(builder_.makeListOrigBuiltIn(), {});
}

void LanguageBuilderWindow::loadFile(const QString& path) {
    // Declared outside the block so that the hourglass ends with the load, before showLoad() can
    // open a message box.
    i18n::BuilderLoad load;
    {
        WaitCursor wait;
        load = builder_.makeListOrigFromFile(path);
    }
    showLoad(load, path);
}

void LanguageBuilderWindow::showLoad(const i18n::BuilderLoad& load, const QString& path) {
    const QString name =
        path.isEmpty() ? QStringLiteral("English.xml") : QFileInfo(path).fileName();
    // The failure cases return before fillList(), so the list on screen and the edit field stay as
    // they were.
    switch (load.status) {
    case i18n::BuilderLoadStatus::WrongFrame:
    case i18n::BuilderLoadStatus::BadLine:
        prompter_.warning(this, text("boxWarning"),
                          text("bldWrongFile") + QStringLiteral("\n\n") + name +
                              QStringLiteral(": ") + load.detail);
        return;
    case i18n::BuilderLoadStatus::Unreadable:
        prompter_.error(this, text("boxError"), load.detail);
        return;
    case i18n::BuilderLoadStatus::Loaded:
        break;
    }
    fillList();
    // The old text belonged to a row of the previous list; nothing is selected in the new one.
    edit1_->clear();
    if (load.lossyRows.isEmpty() && load.cutRows.isEmpty()) return;

    const QString gap = QStringLiteral("\n\n");
    QString notice = text("bldChanged").arg(name);
    // arg() fills the lowest numbered marker first, so the catalogue text needs %1 for the count
    // and %2 for the labels. Two lossy rows give 2 and then both labels, separated by a comma.
    if (!load.lossyRows.isEmpty())
        notice +=
            gap +
            text("bldLossy").arg(load.lossyRows.size()).arg(rowLabels(builder_, load.lossyRows));
    // Three markers here, in this order: the length limit, the number of cut rows, their labels.
    if (!load.cutRows.isEmpty())
        notice += gap + text("bldCut")
                            .arg(i18n::LanguageBuilder::kMaxText)
                            .arg(load.cutRows.size())
                            .arg(rowLabels(builder_, load.cutRows));
    notice += gap + text("bldSavedAsShown");
    prompter_.warning(this, text("boxWarning"), notice);
}

void LanguageBuilderWindow::fillList() {
    // Deletes the old group and its rows, so item pointers from before this call are invalid.
    // group_ is replaced on the next line.
    list1_->clear();
    group_ = new QTreeWidgetItem(list1_);
    // Enabled but not selectable, so the header cannot be taken for a row by selectedRow().
    group_->setFlags(Qt::ItemIsEnabled);
    QFont bold = list1_->font();
    bold.setBold(true);
    group_->setFont(0, bold);
    group_->setBackground(0, list1_->palette().brush(QPalette::Button));
    group_->setSizeHint(0, QSize(0, list1_->fontMetrics().height() + 10));
    const qsizetype count = builder_.rows().size();
    group_->setText(0, QStringLiteral("%1 (%2)").arg(text("bldGroup")).arg(count));
    group_->setFirstColumnSpanned(true);

    QList<QTreeWidgetItem*> items;
    items.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        items.append(new QTreeWidgetItem);
    // The children are added in one batch while still blank, because refreshRow() finds its item
    // through the group. Their order must stay that of builder_.rows(): the child index is used as
    // the row number throughout.
    group_->addChildren(items);
    for (qsizetype i = 0; i < count; ++i)
        refreshRow(i);
    // The list is set up so that the user cannot expand items, so the group has to be opened here
    // or its rows would stay hidden.
    group_->setExpanded(true);
}

QTreeWidgetItem* LanguageBuilderWindow::rowItem(qsizetype row) const {
    // Null before the first fill and for a row out of range, such as the -1 that selectedRow()
    // gives for no selection.
    if (!group_ || row < 0 || row >= group_->childCount()) return nullptr;
    return group_->child(int(row));
}

void LanguageBuilderWindow::refreshRow(qsizetype row) {
    QTreeWidgetItem* item = rowItem(row);
    if (!item) return;
    const i18n::BuilderRow& r = builder_.rows()[row];
    item->setText(0, r.current);
    item->setToolTip(0, r.current);
    item->setText(1, r.label());
    item->setForeground(1, list1_->palette().brush(QPalette::PlaceholderText));
    QFont font = list1_->font();
    // Bold marks a row whose text has been accepted. Both columns are set on each call, so the
    // mark also goes away when the flag does.
    font.setBold(r.accepted);
    item->setFont(0, font);
    item->setFont(1, font);
}

qsizetype LanguageBuilderWindow::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = list1_->selectedItems();
    // Gives -1 unless exactly one child of the group is selected; the first row gives 0.
    if (selected.size() != 1 || !group_ || selected[0]->parent() != group_) return -1;
    return group_->indexOfChild(selected[0]);
}

// Click, double click, Enter and the arrow keys on a row; the group header does nothing.
void LanguageBuilderWindow::showRowText(QTreeWidgetItem* item, bool focusEdit) {
    if (!item || !group_ || item->parent() != group_) return;
    const qsizetype row = group_->indexOfChild(item);
    // Replaces whatever is in the field, so typing that was not accepted with Enter is dropped
    // when another row is chosen.
    edit1_->setText(builder_.rows()[row].current);
    if (focusEdit) edit1_->setFocus();
}

void LanguageBuilderWindow::acceptEdit() {
    const qsizetype row = selectedRow();
    // The row may be -1 here. The builder decides, and its NoRow answer becomes a notice.
    const i18n::AcceptOutcome out = builder_.accept(row, edit1_->text());
    switch (out.status) {
    case i18n::AcceptStatus::NoRow:
        prompter_.warning(this, text("boxWarning"), text("bldNoRow"));
        return;
    case i18n::AcceptStatus::Unsavable:
        prompter_.warning(this, text("boxWarning"),
                          text("bldUnsavable") + QStringLiteral("\n\n") + out.refused +
                              QStringLiteral("\n\n") + text("bldReplace"));
        // The field keeps the refused text and gets the focus back, so the user can correct it
        // instead of typing it again.
        edit1_->setFocus();
        return;
    case i18n::AcceptStatus::Accepted:
        break;
    }
    // The builder may keep a text that differs from the typed one, and the field then shows what
    // was kept. Equal text is not set again, as that would move the cursor and clear the field's
    // undo history.
    if (edit1_->text() != out.text) edit1_->setText(out.text);
    refreshRow(row);
    // Back to the list, so that an arrow key leads straight to the next row.
    list1_->setFocus();
}

bool LanguageBuilderWindow::makeLanguageDir() {
    // mkpath() creates missing parent folders too and succeeds when the folder already exists.
    if (QDir().mkpath(languageDir_)) return true;
    prompter_.error(this, text("boxError"), text("bldNoFolder").arg(languageDir_));
    return false;
}

void LanguageBuilderWindow::Button1Click() {
    if (!makeLanguageDir()) return;
    QString path = prompter_.saveFile(this, kSaveProduct + text("bldSaveTitle"), languageDir_,
                                      kFilter, QStringLiteral("xml"));
    if (!path.isEmpty()) {
        // "german" becomes "german.xml", while "german.txt" keeps its own suffix. This must
        // precede the existence test, which has to look at the name that will really be written.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xml");
        // The question is put only when the file exists; an answer other than Yes skips the save
        // without a message.
        const bool replace = !QFileInfo::exists(path) ||
                             prompter_.question(this, BoxKind::Warning, text("boxWarning"),
                                                texts_.overwrite) == Answer::Yes;
        // The existing file is replaced only once the new one is completely written.
        QString error;
        if (replace && !builder_.save(path, &error)) prompter_.error(this, text("boxError"), error);
    }
    list1_->setFocus();
}

bool LanguageBuilderWindow::confirmDiscard() {
    // Without accepted changes there is nothing to lose, so no question is asked. Otherwise only
    // Yes lets the caller go on.
    if (!builder_.modified()) return true;
    const QString question =
        texts_.warning + kCrLf + texts_.notSaved + kCrLf + texts_.proceed + kCrLf + kCrLf;
    return prompter_.question(this, BoxKind::Warning, text("boxWarning"), question) == Answer::Yes;
}

void LanguageBuilderWindow::Button3Click() {
    // The order matters: the question comes first, so a refusal neither creates the folder nor
    // opens the file dialog. A cancelled dialog gives an empty path and leaves the list alone.
    if (confirmDiscard() && makeLanguageDir()) {
        const QString path =
            prompter_.openFile(this, kLoadProduct + text("bldLoadTitle"), languageDir_, kFilter);
        if (!path.isEmpty()) loadFile(path);
    }
    list1_->setFocus();
}

bool LanguageBuilderWindow::FormCloseQuery() {
    return confirmDiscard();
}

void LanguageBuilderWindow::Button2Click() {
    // For a visible dialog QDialog's close event calls reject(), so this button, the title bar and
    // Escape all meet the same question, once.
    close();
}

void LanguageBuilderWindow::reject() {
    // Read before the question, because the message box takes the focus while it is open.
    const bool editHadFocus = edit1_->hasFocus();
    if (FormCloseQuery()) {
        QDialog::reject();
        return;
    }
    // Closing was refused. The dialog stays visible, which makes QDialog ignore the close event,
    // and the focus moves from the field to the list.
    if (editHadFocus) list1_->setFocus();
}

bool LanguageBuilderWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true below consumes the key, so neither the watched widget nor the dialog acts on
    // it again.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == edit1_ && isEnter(key)) {
        acceptEdit();
        return true;
    }
    if (watched == list1_ && isEnter(key)) {
        // Enter on a row works like a double click. It is consumed even when no row is selected.
        const qsizetype row = selectedRow();
        if (row >= 0) showRowText(rowItem(row), true);
        return true;
    }
    if ((watched == edit1_ || watched == list1_) && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void runLanguageBuilder(QWidget* parent, Prompter& prompter, const QString& languageDir,
                        const i18n::Catalogue& catalogue) {
    // Lives for this one call: menu1_8Click() returns after the dialog has closed, and the
    // builder's rows go with the window.
    LanguageBuilderWindow window(prompter, languageDir, parent);
    window.menu1_8Click(catalogue);
}

} // namespace teshhd::gui
