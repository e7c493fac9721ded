#pragma once
// Qt's styles make a new icon at every request for a standard picture, and the pixmaps
// of each new icon go into the process's pixmap cache under keys of their own, where
// they stay long after the window that asked is gone: every file dialog (its arrows,
// folders and file signs) and every message box (its sign) added its pictures again,
// about 20 KB an Abrir. This style gives one icon per picture instead.
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace common {

class SharedIconStyle final : public QProxyStyle {
public:
    // Over the style of that name (the application's, as shareStandardIcons gives it).
    explicit SharedIconStyle(const QString &baseKey) : QProxyStyle(baseKey) {}
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QHash<qint64, QIcon> icons_;
};

// Puts a SharedIconStyle over the application's style, once.
void shareStandardIcons();

} // namespace common
