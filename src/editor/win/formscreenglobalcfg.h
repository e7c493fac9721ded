#pragma once
// The settings dialog "Configuracion Global": the program's settings, the two run-time
// flags and the application settings of Config.txt, on four tabs. It edits a copy:
// nothing changes until Aceptar; Cancelar and a click elsewhere close it as it was.
#include "program/settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace common {
class UpDown;
}

namespace editor {

class MDIForm1;
struct TimeOpenState;

class formScreenGlobalCfg : public QWidget {
    Q_OBJECT
public:
    // Opens the dialog over the frame, or brings the open one to the front.
    static formScreenGlobalCfg *showSettings(MDIForm1 *frame);

    // Aceptar: stores every value, reloads another library, writes Config.txt, sets
    // the turn blocks' Variant, and closes.
    void cmdOk_Click();
    // Cancelar, and equally a click elsewhere: closes without storing anything.
    void cmdCancel_Click();
    void cmdOpenCLibs_Click();
    void ClearDontShows_Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit formScreenGlobalCfg(MDIForm1 *frame);
    QWidget *motorsPage();
    QWidget *sensorsPage();
    QWidget *comPage();
    QWidget *compilerPage();
    // A number box and its arrows kept in step; `typed` is what a typed text gives the arrows.
    QWidget *numberRow(QLineEdit *&box, common::UpDown *&arrows, const char *boxName, const char *arrowsName,
                       int maximum, int step, int (*typed)(const QString &), const QString &unit);
    // The mark under a box, for a stored value beyond the box's range, and what the box
    // (and the list beside it) opened with: while they show it, the stored value stays.
    struct StoredMark {
        QLineEdit *box = nullptr;
        QComboBox *list = nullptr;
        QLabel *label = nullptr;
        QString opened;
        int openedSelection = -1;
        bool untouched() const;
    };
    // The hidden mark under `box`, shown only while the stored value stays.
    QLabel *storedMark(StoredMark &mark, const char *name, QLineEdit *box, QComboBox *list = nullptr);
    // Shows a stored value as it opens, with its mark.
    void openStored(StoredMark &mark, common::UpDown *arrows, const TimeOpenState &state);
    void loadValues();
    void setDirMode(uint8_t mode, bool fixedNames);
    // Whether an option of the steering is chosen: none while a stored type is neither.
    bool dirModeChosen() const;

    MDIForm1 *frame_;
    QTabWidget *tabConfig_;
    QLineEdit *txtMotNameLF_ = nullptr, *txtMotNameRG_ = nullptr;
    QRadioButton *optDirRobot_ = nullptr, *optDirAuto_ = nullptr;
    QLineEdit *txtMotorTime_ = nullptr, *txtMotorSpin_ = nullptr, *txtSetLuz_ = nullptr;
    QLineEdit *txtCountTO_ = nullptr, *txtSenseTO_ = nullptr, *txtAppID_ = nullptr, *txtClibs_ = nullptr;
    common::UpDown *UpDnMotorTime_ = nullptr, *UpDnMotorSpin_ = nullptr, *UpDownLuz_ = nullptr;
    common::UpDown *UpDownCountTO_ = nullptr, *UpDownSenseTO_ = nullptr, *UpDnAppID_ = nullptr;
    QComboBox *cmbSetLuz_ = nullptr, *cmbComInUse_ = nullptr;
    QCheckBox *chkAutoConnect_ = nullptr, *chkNoSintaxis_ = nullptr, *chkStoreScrFile_ = nullptr;
    QCheckBox *chkShowEmptyIcons_ = nullptr;
    QPushButton *ClearDontShows_ = nullptr, *cmdOpenCLibs_ = nullptr;
    StoredMark motorTimeMark_, motorSpinMark_, setLuzMark_, countTOMark_, senseTOMark_;
    QLabel *dirModeMark_ = nullptr;
    // How the loaded library waits the 45-degree time and each time-out.
    program::SpinWait spinWait_;
    program::TimeOutWait senseWait_, countWait_;
    // The don't-show flags as Aceptar will store them.
    int16_t dontShows_ = 0;
    bool closing_ = false;
};

} // namespace editor
