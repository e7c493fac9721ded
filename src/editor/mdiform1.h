#pragma once
// The frame window: holds the workspace and every tool window as MDI children.
#include <QMainWindow>

class QMdiArea;

namespace editor {

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return area_; }

protected:
    void changeEvent(QEvent *e) override;

private:
    QMdiArea *area_;
};

} // namespace editor
