#pragma once
// The connecting window and the user's connect/disconnect toggle.
#include "brick/link.h"

#include <QWidget>

class QLabel;
class QMdiArea;
class QProgressBar;

namespace brick {

class formConnecting final : public QWidget, public ConnectingView {
    Q_OBJECT
public:
    explicit formConnecting(QWidget *parent = nullptr);
    void setLabel(const QString &text) override;
    void setProgressMax(int max) override;
    void setProgressValue(int value) override;

private:
    QLabel *lblConnect_;
    QProgressBar *pbarConnect_;
};

// The connecting window's home: ToggleBrickConnection then writes a window there,
// created hidden when none is open.
void installConnectingWindow(QMdiArea *area);

// Connects when the link is closed, disconnects when it is open, showing the connecting
// window on `area` over the frame that holds it; then status panels 1 and 2 and the
// toolbar link state.
void FullComConnect(QMdiArea *area);

} // namespace brick
