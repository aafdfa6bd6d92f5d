// Files > "Export a reference list...": the open database written as a reference list.
#pragma once

#include <QObject>
#include <QString>

namespace teshhd::gui {

struct FeatureContext;

class ReferenceExport : public QObject {
    Q_OBJECT
  public:
    // Answers Files > menuExportReference.
    ReferenceExport(const FeatureContext& ctx, QObject* parent);

    // The no-data warning, or a file name asked (and whether to replace it), the list written
    // and the outcome told. The database is only read.
    void menuExportReferenceClick();
    // The same for a chosen file name; true when the list was written.
    bool exportTo(QString path);

  private:
    const FeatureContext& ctx_;
};

} // namespace teshhd::gui
