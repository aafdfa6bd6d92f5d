// The reference panel panReference: a reference's file, the five counts of its pairing with the
// open database, the four choices of what to take from it, OK and Cancel.
#pragma once

#include "reference/apply_reference.h"
#include "reference/reference.h"
#include "reference/reference_pairing.h"

#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace teshhd::gui {

class ListViews;
struct FeatureContext;

class ReferencePanel : public QFrame {
    Q_OBJECT
  public:
    // Answers Files > "Apply a reference list..." (menuApplyReference). After the reference is
    // applied, the lists of `views` show the global list.
    ReferencePanel(const FeatureContext& ctx, ListViews& views);

    // The no-data warning, or a reference file chosen, then openReference.
    void menuApplyReferenceClick();
    // Reads the reference in `path` and shows the panel in the modal host with the counts of
    // its pairing; nothing changes. A refused reference is shown instead; false then.
    bool openReference(const QString& path);
    // OK: the reference applied with the chosen options as one step, then the global list.
    void BtnRefOkClick();
    void BtnRefCancelClick();

    // The choices as the panel shows them.
    ReferenceOptions options() const;
    // The counts shown: the reference paired with the open database as it stands.
    const ReferenceCounts& counts() const { return counts_; }

  private:
    void showCounts();
    void choicesChanged();
    void documentChanged();

    const FeatureContext& ctx_;
    ListViews& views_;
    Reference reference_;
    ReferenceCounts counts_;

    QLabel* lbRefFile_;
    std::array<QLabel*, 5> lbRefCount_{};
    QCheckBox* cbRefOrder_;
    QCheckBox* cbRefFavourites_;
    QCheckBox* cbRefNames_;
    QCheckBox* cbRefLocks_;
    QLabel* lbRefNote_;
    QPushButton* BtnRefOk_;
    QPushButton* BtnRefCancel_;
};

} // namespace teshhd::gui
