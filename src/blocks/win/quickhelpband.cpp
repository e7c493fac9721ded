#include "blocks/win/quickhelpband.h"

#include "common/units.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace blocks {

namespace {
constexpr int kInsetTw = 60;
} // namespace

QuickHelpBand addQuickHelpBand(QWidget *dialog, QRect shapeTw, QRect lineTw)
{
    auto *shape = new QWidget(dialog);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(common::twipsRect(shapeTw.x(), shapeTw.y(), shapeTw.width(), shapeTw.height()));
    QPalette band = shape->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Highlight));
    shape->setPalette(band);
    shape->setAutoFillBackground(true);

    // The line stands on the bar, so it lies in the bar's coordinates. It reaches to the
    // bar's right end and wraps within the bar's visible height: a bold line in the
    // fonts here is wider than in the design's.
    auto *line = new QLabel(shape);
    line->setObjectName(QStringLiteral("lblQuickHelp"));
    const int left = lineTw.x() - shapeTw.x();
    const int visible = std::min(shapeTw.height(), common::pxToTwips(dialog->height()) - shapeTw.y());
    const int height = std::max(lineTw.height(), visible - 2 * kInsetTw);
    line->setGeometry(common::twipsRect(left, (visible - height) / 2, shapeTw.width() - left - kInsetTw, height));
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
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
