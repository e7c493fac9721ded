#pragma once
// A dialog's help line: a bold label in the highlight-text colour on a bar, `Shape1`, in
// the highlight colour.
#include <QRect>

class QLabel;
class QWidget;

namespace blocks {

struct QuickHelpBand {
    QWidget *Shape1;
    QLabel *lblQuickHelp;
};

// The bar and its line at their places in the dialog, in twips.
QuickHelpBand addQuickHelpBand(QWidget *dialog, QRect shapeTw, QRect lineTw);

} // namespace blocks
