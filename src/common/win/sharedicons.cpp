#include "common/win/sharedicons.h"

#include <QApplication>
#include <QStyleOption>

namespace common {

QIcon SharedIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                    const QWidget *widget) const
{
    // Arrows are mirrored right to left: the direction the style reads is part of the key.
    const bool rightToLeft = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    const qint64 key = (qint64(standardIcon) << 1) | qint64(rightToLeft);
    if (const auto it = icons_.constFind(key); it != icons_.cend())
        return *it;
    const QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
    if (!icon.isNull())
        icons_.insert(key, icon);
    return icon;
}

void shareStandardIcons()
{
    if (!dynamic_cast<SharedIconStyle *>(QApplication::style()))
        QApplication::setStyle(new SharedIconStyle(QApplication::style()->name()));
}

} // namespace common
