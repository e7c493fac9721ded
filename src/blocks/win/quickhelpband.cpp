#include "blocks/win/quickhelpband.h"

#include "common/units.h"

#include <QLabel>
#include <QPalette>

namespace blocks {

QuickHelpBand addQuickHelpBand(QWidget *dialog, QRect shapeTw, QRect lineTw)
{
    auto *shape = new QWidget(dialog);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(common::twipsRect(shapeTw.x(), shapeTw.y(), shapeTw.width(), shapeTw.height()));
    QPalette band = shape->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Highlight));
    shape->setPalette(band);
    shape->setAutoFillBackground(true);

    // The line stands on the bar, so it lies in the bar's coordinates.
    auto *line = new QLabel(shape);
    line->setObjectName(QStringLiteral("lblQuickHelp"));
    line->setGeometry(common::twipsRect(lineTw.x() - shapeTw.x(), lineTw.y() - shapeTw.y(), lineTw.width(),
                                        lineTw.height()));
    QFont f = line->font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    line->setFont(f);
    QPalette text = line->palette();
    text.setColor(QPalette::WindowText, text.color(QPalette::HighlightedText));
    line->setPalette(text);
    return {shape, line};
}

} // namespace blocks
