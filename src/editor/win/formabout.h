#pragma once
// The About window: the banner with the loaded library's versions and control code.
#include <QDialog>

class QLabel;

namespace editor {

class formAbout : public QDialog {
    Q_OBJECT
public:
    explicit formAbout(QWidget *parent = nullptr);
    // Opens a new one, modeless, centred on the screen; it deletes itself when closed.
    static formAbout *showAbout(QWidget *parent = nullptr);
    QLabel *lblInfo() const { return lblInfo_; }

protected:
    void changeEvent(QEvent *e) override;

private:
    QLabel *lblInfo_;
    bool wasActive_ = false;
};

} // namespace editor
