#pragma once
// The path recorder: the pupil draws a route with the mouse, segment by segment, switches
// the front light on and off along it from the right-click menu, and "Aceptar" turns the
// route into one path block.
#include "blocks/tour.h"
#include "blocks/win/blockdialog.h"

class QComboBox;
class QMenu;

namespace common {
class ShapeWidget;
}

namespace blocks {

// The drawing area shpLimits with the start and end marks and the lines LineTour, painted
// from the model. It takes no mouse input: the window reads the mouse over all of itself.
class TourCanvas : public QWidget {
    Q_OBJECT
public:
    TourCanvas(const TourModel &model, QWidget *parent);

    // A point of the model in the canvas's pixels.
    static QPointF toPx(TourPoint p);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TourModel &model_;
};

class formMotorTour : public BlockDialog {
    Q_OBJECT
public:
    formMotorTour();

    const TourModel &model() const { return model_; }
    TourCanvas *canvas() const { return canvas_; }
    QComboBox *cmbZoom() const { return cmbZoom_; }
    QLineEdit *txtTitle() const { return txtTitle_; }
    QLabel *lblMemMonitor() const { return lblMemMonitor_; }
    QLabel *lblDistancia() const { return lblDistancia_; }
    QLabel *lblLuz() const { return lblLuz_; }
    common::ShapeWidget *shpColorRef() const { return shpColorRef_; }
    QPushButton *cmdGuardar() const { return cmdOk(); }
    QPushButton *cmdBorrar() const { return cmdBorrar_; }

    // The items of the right-click menu mnuTourOptions.
    void mnuEndTour_Click();
    void mnuLuzOn_Click();
    void mnuLuzOff_Click();
    void cmdBorrar_Click();

protected:
    void loadNew() override;
    void loadModify() override;
    void loadControls() override;
    bool acceptOk() override;
    bool completeBlock() override;

    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The window's mouse position, in twips.
    static TourPoint toTwips(QPointF px);
    void showTourOptions(QPoint globalPx);
    void switchLight(bool on);
    // Labels, colour sample and canvas after a change of the model.
    void refresh();
    void titleChanged();

    TourModel model_;
    TourCanvas *canvas_;
    QComboBox *cmbZoom_;
    QLineEdit *txtTitle_;
    QLabel *lblMemMonitor_;
    QLabel *lblDistancia_;
    QLabel *lblLuz_;
    common::ShapeWidget *shpColorRef_;
    QPushButton *cmdBorrar_;
};

} // namespace blocks
