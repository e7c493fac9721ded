#include "editor/win/formscreenglobalcfg.h"

#include "editor/config.h"
#include "editor/globalcfg.h"
#include "editor/grid.h"
#include "editor/library.h"
#include "editor/model.h"
#include "editor/win/mdiform1.h"

#include "brick/link.h"
#include "common/numbers.h"
#include "common/services.h"
#include "common/win/childwindow.h"
#include "common/win/updown.h"
#include "common/win/windowkeys.h"
#include "program/program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace editor {

using namespace program;

namespace {

QPointer<formScreenGlobalCfg> openDialog;

int anyNumber(const QString &text) { return clampedNumber(text, INT_MIN, INT_MAX); }

QLabel *caption(const char *text, QWidget *parent)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setWordWrap(true);
    return l;
}

template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The red mark of a stored value beyond what its control shows, hidden until one opens.
QLabel *storedValueMark(const char *name)
{
    QLabel *mark = named(caption("", nullptr), name);
    mark->setStyleSheet(QStringLiteral("color: #c00000;"));
    mark->hide();
    return mark;
}

// A changed value lies in its control's range. The mark's place stays, so that the
// dialog does not move under the pointer.
void showWhileStored(QLabel *mark, bool stored)
{
    if (mark->text().isEmpty())
        return;
    QSizePolicy kept = mark->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(kept);
    mark->setVisible(stored);
}

} // namespace

formScreenGlobalCfg::formScreenGlobalCfg(MDIForm1 *frame) : frame_(frame), tabConfig_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("formScreenGlobalCfg"));
    setWindowTitle(QStringLiteral("Configuracion Global"));
    spinWait_ = libraryLoader().spinWait();
    senseWait_ = libraryLoader().timeOutWait(TimeOut::Sense);
    countWait_ = libraryLoader().timeOutWait(TimeOut::Count);
    tabConfig_->setObjectName(QStringLiteral("tabConfig"));
    const struct {
        const char *caption;
        const char *key;
        QWidget *page;
    } tabs[] = {{"Motores", "cfgMotores", motorsPage()},
                {"Sensores", "cfgSensors", sensorsPage()},
                {"Comunicaciones", "cfgCom", comPage()},
                {"Compilador", "cfgCompi", compilerPage()}};
    for (int i = 0; i < 4; ++i) {
        tabs[i].page->setObjectName(QStringLiteral("picConfig(%1)").arg(i));
        tabConfig_->addTab(tabs[i].page, QString::fromLatin1(tabs[i].caption));
        tabConfig_->tabBar()->setTabData(i, QString::fromLatin1(tabs[i].key));
    }

    auto *ok = named(new QPushButton(QStringLiteral("Aceptar"), this), "cmdOk");
    auto *cancel = named(new QPushButton(QStringLiteral("Cancelar"), this), "cmdCancel");
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &formScreenGlobalCfg::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &formScreenGlobalCfg::cmdCancel_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabConfig_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    loadValues();
}

QWidget *formScreenGlobalCfg::numberRow(QLineEdit *&box, common::UpDown *&arrows, const char *boxName,
                                        const char *arrowsName, int maximum, int step,
                                        int (*typed)(const QString &), const QString &unit)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    box = named(new QLineEdit(row), boxName);
    box->setFixedWidth(80);
    arrows = named(new common::UpDown(row), arrowsName);
    arrows->setRange(0, maximum);
    arrows->setIncrement(step);
    arrows->setFixedHeight(box->sizeHint().height());
    h->addWidget(box);
    h->addWidget(arrows);
    if (!unit.isEmpty())
        h->addWidget(new QLabel(unit, row));
    h->addStretch(1);
    QLineEdit *b = box;
    common::UpDown *a = arrows;
    // The box shows the arrows' value once the text stands for another whole number;
    // a fraction stays as typed until Aceptar rounds it.
    const auto showValue = [b, a] {
        if (common::roundHalfEven(common::readNumber(b->text())) != a->value())
            b->setText(common::spaced(a->value()));
    };
    connect(box, &QLineEdit::textChanged, this, [a, typed, showValue](const QString &text) {
        a->setValue(typed(text));
        showValue();
    });
    connect(arrows, &common::UpDown::valueChanged, this, showValue);
    return row;
}

QWidget *formScreenGlobalCfg::motorsPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);

    auto *names = named(new QGroupBox(QStringLiteral("Identificacion de los Motores"), page), "fraMotNames");
    auto *n = new QHBoxLayout(names);
    const auto nameBox = [&](QLineEdit *&box, const char *name, const char *label) {
        auto *col = new QVBoxLayout;
        col->addWidget(caption(label, names));
        box = named(new QLineEdit(names), name);
        box->setMaxLength(kMotorNameLength);
        QLineEdit *b = box;
        // A "%" would shift the fields of the program file; names hold Windows-1252 only.
        connect(box, &QLineEdit::textChanged, this, [b](const QString &text) {
            const QString kept = motorNameTyped(text);
            if (kept != text)
                b->setText(kept);
        });
        col->addWidget(box);
        n->addLayout(col);
    };
    nameBox(txtMotNameLF_, "txtMotNameLF", "Motor Izquierdo (A)");
    nameBox(txtMotNameRG_, "txtMotNameRG", "Motor Derecho (B)");
    v->addWidget(names);

    auto *steering = named(new QGroupBox(QStringLiteral("Configuracion del Sistema de Direccion"), page), "fraDirMode");
    auto *s = new QVBoxLayout(steering);
    optDirRobot_ = named(new QRadioButton(QStringLiteral("Motores Independientes para sentido de giro (Tipo Robot)"), steering), "optDirRobot");
    optDirAuto_ = named(new QRadioButton(QStringLiteral("Direccion controlada por un motor (Tipo Auto)"), steering), "optDirAuto");
    dirModeMark_ = storedValueMark("lblDirModeMark");
    s->addWidget(optDirRobot_);
    s->addWidget(optDirAuto_);
    s->addWidget(dirModeMark_);
    connect(optDirRobot_, &QRadioButton::clicked, this, [this] { setDirMode(0, true); });
    connect(optDirAuto_, &QRadioButton::clicked, this, [this] { setDirMode(1, true); });
    for (QRadioButton *option : {optDirRobot_, optDirAuto_})
        connect(option, &QRadioButton::toggled, dirModeMark_,
                [this] { showWhileStored(dirModeMark_, !dirModeChosen()); });
    v->addWidget(steering);

    v->addWidget(caption("Tiempo de activacion para direccion controlada por un motor", page));
    // The brick's pulse holds no more: the box says so rather than take a longer time. It
    // pulses in hundredths: a typed time shows as it pulses once the box is left.
    v->addWidget(numberRow(txtMotorTime_, UpDnMotorTime_, "txtMotorTime", "UpDnMotorTime", kMotorTimeMax, 100,
                           motorTimeTyped,
                           QStringLiteral("mSegs (0 a %1, pasos de %2)").arg(kMotorTimeMax).arg(kMotorTimeStep)));
    v->addWidget(storedMark(motorTimeMark_, "lblMotorTimeMark", txtMotorTime_));
    connect(txtMotorTime_, &QLineEdit::editingFinished, this, [this] {
        // Only what the user typed: a stored time left alone stays as it opened.
        if (!txtMotorTime_->isModified())
            return;
        const int pulsed = motorTimeShown(txtMotorTime_->text());
        if (common::readNumber(txtMotorTime_->text()) != pulsed)
            txtMotorTime_->setText(common::spaced(pulsed));
    });
    v->addWidget(caption("Tiempo de Giro de 45° para Direccion de Motores Independientes", page));
    // The brick waits a turn in whole tenths: a typed time shows as it turns once the box is left.
    v->addWidget(numberRow(txtMotorSpin_, UpDnMotorSpin_, "txtMotorSpin", "UpDnMotorSpin",
                           motorSpinBoxMax(spinWait_), kMotorSpinStep, motorSpinTyped,
                           QStringLiteral("mSegs (pasos de %1)").arg(kMotorSpinStep)));
    v->addWidget(storedMark(motorSpinMark_, "lblMotorSpinMark", txtMotorSpin_));
    connect(txtMotorSpin_, &QLineEdit::editingFinished, this, [this] {
        // Only what the user typed: a stored time left alone stays as it opened.
        if (!txtMotorSpin_->isModified())
            return;
        const int turned = motorSpinShown(txtMotorSpin_->text(), spinWait_);
        if (common::readNumber(txtMotorSpin_->text()) != turned)
            txtMotorSpin_->setText(common::spaced(turned));
    });
    v->addStretch(1);
    return page;
}

QWidget *formScreenGlobalCfg::sensorsPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->addWidget(caption("Fuente de Referencia de estado Iluminado", page));
    cmbSetLuz_ = named(new QComboBox(page), "cmbSetLuz");
    cmbSetLuz_->addItems({QStringLiteral("Constante"), QStringLiteral("Contenedor Rojo"),
                          QStringLiteral("Contenedor Azul"), QStringLiteral("Contenedor Verde"),
                          QStringLiteral("Contenedor Rosa"), QStringLiteral("Contenedor Naranja")});
    auto *row = new QHBoxLayout;
    row->addWidget(cmbSetLuz_);
    row->addStretch(1);
    v->addLayout(row);
    v->addWidget(caption("Nivel de Luz para Reportar Estado Iluminado", page));
    v->addWidget(numberRow(txtSetLuz_, UpDownLuz_, "txtSetLuz", "UpDownLuz", kLightConstantMax, 1, anyNumber,
                           QStringLiteral("(0 a 245)")));
    v->addWidget(storedMark(setLuzMark_, "lblSetLuzMark", txtSetLuz_, cmbSetLuz_));
    connect(cmbSetLuz_, &QComboBox::currentIndexChanged, this, [this](int i) {
        txtSetLuz_->setEnabled(i == 0);
        UpDownLuz_->setEnabled(i == 0);
    });
    // The brick waits a time-out in the steps of the library's placeholders: a typed one
    // shows as it is waited once the box is left, and one that is not 0 waits a step at least.
    const auto timeOutUnit = [](const TimeOutWait &wait) {
        return QStringLiteral("mSegs (pasos de %1)").arg(wait.stepMs);
    };
    v->addWidget(caption("Tiempo de TimeOut para Conteo de Pulsos (Entradas)", page));
    v->addWidget(numberRow(txtCountTO_, UpDownCountTO_, "txtCountTO", "UpDownCountTO", timeOutBoxMax(countWait_),
                           kTimeOutStep, anyNumber, timeOutUnit(countWait_)));
    v->addWidget(storedMark(countTOMark_, "lblCountTOMark", txtCountTO_));
    v->addWidget(caption("Tiempo de TimeOut para Esperas de Sensores (0 es Infinito)", page));
    v->addWidget(numberRow(txtSenseTO_, UpDownSenseTO_, "txtSenseTO", "UpDownSenseTO", timeOutBoxMax(senseWait_),
                           kTimeOutStep, anyNumber, timeOutUnit(senseWait_)));
    v->addWidget(storedMark(senseTOMark_, "lblSenseTOMark", txtSenseTO_));
    for (const auto &[box, wait] : {std::pair{txtCountTO_, countWait_}, std::pair{txtSenseTO_, senseWait_}})
        connect(box, &QLineEdit::editingFinished, this, [box, wait] {
            // Only what the user typed: a stored time-out left alone stays as it opened.
            if (!box->isModified())
                return;
            const int waited = timeOutShown(box->text(), wait);
            if (common::readNumber(box->text()) != waited)
                box->setText(common::spaced(waited));
        });
    v->addStretch(1);
    return page;
}

QWidget *formScreenGlobalCfg::comPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    chkAutoConnect_ = named(new QCheckBox(QStringLiteral("Conectar automaticamente antes de la accion \"CompiGrabar\""), page),
                            "chkAutoConnect");
    v->addWidget(chkAutoConnect_);
    ClearDontShows_ = named(new QPushButton(QStringLiteral("Restear \"No volver a mostrar\""), page), "ClearDontShows");
    connect(ClearDontShows_, &QPushButton::clicked, this, &formScreenGlobalCfg::ClearDontShows_Click);
    auto *row = new QHBoxLayout;
    row->addWidget(ClearDontShows_);
    row->addStretch(1);
    v->addLayout(row);
    // The port is kept in Config.txt only; the brick is reached over USB.
    auto *port = named(caption("Puerto Serie para Conectar el Ladrillo", page), "lblComInUse");
    cmbComInUse_ = named(new QComboBox(page), "cmbComInUse");
    cmbComInUse_->addItems({QStringLiteral("Com 1"), QStringLiteral("Com 2"), QStringLiteral("Com 3"),
                            QStringLiteral("Com 4")});
    for (QWidget *w : {static_cast<QWidget *>(port), static_cast<QWidget *>(cmbComInUse_)}) {
        w->setVisible(false);
        w->setEnabled(false);
        v->addWidget(w);
    }
    v->addStretch(1);
    return page;
}

QWidget *formScreenGlobalCfg::compilerPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->addWidget(caption("Libreria para Generacion de Codigo", page));
    auto *row = new QHBoxLayout;
    txtClibs_ = named(new QLineEdit(page), "txtClibs");
    txtClibs_->setMinimumWidth(360);
    cmdOpenCLibs_ = named(new QPushButton(QStringLiteral("..."), page), "cmdOpenCLibs");
    cmdOpenCLibs_->setFixedWidth(32);
    connect(cmdOpenCLibs_, &QPushButton::clicked, this, &formScreenGlobalCfg::cmdOpenCLibs_Click);
    row->addWidget(txtClibs_, 1);
    row->addWidget(cmdOpenCLibs_);
    v->addLayout(row);

    auto *id = named(new QGroupBox(QStringLiteral("Numero de ID del Programa (0 a 31)"), page), "fraAppID");
    auto *idRow = new QHBoxLayout(id);
    // One line: wrapped beside the box, it took the least width and broke in two.
    idRow->addWidget(new QLabel(QStringLiteral("Identificacion por omision"), id));
    idRow->addWidget(numberRow(txtAppID_, UpDnAppID_, "txtAppID", "UpDnAppID", kAppIdMax, 1, anyNumber, {}));
    v->addWidget(id);

    chkNoSintaxis_ = named(new QCheckBox(QStringLiteral("Desactivar Errores en Tiempo Programacion (Asistente de Sintaxis)"), page),
                           "chkNoSintaxis");
    chkStoreScrFile_ = named(new QCheckBox(QStringLiteral("Guardar los Archivos Fuentes Generados por Todos Programas Graficos"), page),
                             "chkStoreScrFile");
    chkShowEmptyIcons_ = named(new QCheckBox(QStringLiteral("Avisar si se usan Iconos de Programacion (Grafos) sin Codigo Relacionado"), page),
                               "chkShowEmptyIcons");
    v->addWidget(chkNoSintaxis_);
    v->addWidget(chkStoreScrFile_);
    v->addWidget(chkShowEmptyIcons_);
    v->addStretch(1);
    return page;
}

bool formScreenGlobalCfg::StoredMark::untouched() const
{
    return box->text() == opened && (!list || list->currentIndex() == openedSelection);
}

QLabel *formScreenGlobalCfg::storedMark(StoredMark &mark, const char *name, QLineEdit *box, QComboBox *list)
{
    mark.box = box;
    mark.list = list;
    mark.label = storedValueMark(name);
    const auto follow = [&mark] { showWhileStored(mark.label, mark.untouched()); };
    connect(box, &QLineEdit::textChanged, mark.label, follow);
    if (list)
        connect(list, &QComboBox::currentIndexChanged, mark.label, follow);
    return mark.label;
}

void formScreenGlobalCfg::openStored(StoredMark &mark, common::UpDown *arrows, const TimeOpenState &state)
{
    // The arrows go as far as the box takes; the box shows the value as it is stored.
    arrows->setValue(int(common::readNumber(state.text)));
    {
        const QSignalBlocker blocked(mark.box);
        mark.box->setText(state.text);
    }
    mark.opened = state.text;
    if (mark.list)
        mark.openedSelection = mark.list->currentIndex();
    mark.label->setText(state.mark);
    mark.label->setVisible(!state.mark.isEmpty());
}

void formScreenGlobalCfg::loadValues()
{
    const AppConfig &c = ed().Config;
    const ProgramSettings &p = prog().Settings;
    txtClibs_->setText(c.CLibFile);
    // The stored names, not the fixed pair of the steering mode.
    txtMotNameLF_->setText(motorNameTyped(p.MotNameLF));
    txtMotNameRG_->setText(motorNameTyped(p.MotNameRG));
    openStored(motorTimeMark_, UpDnMotorTime_, motorTimeOpenState(p.MotorTime));
    openStored(motorSpinMark_, UpDnMotorSpin_, motorSpinOpenState(p.MotorSpin, spinWait_));
    const LightOpenState light = setLuzOpenState(p.SetLuz);
    cmbSetLuz_->setCurrentIndex(light.selection);
    txtSetLuz_->setEnabled(light.enabled);
    UpDownLuz_->setEnabled(light.enabled);
    openStored(setLuzMark_, UpDownLuz_, {light.text, light.mark});
    // As the brick waits them: a file's 50 ms waits a tenth.
    openStored(senseTOMark_, UpDownSenseTO_, timeOutOpenState(p.SenseTO, senseWait_));
    openStored(countTOMark_, UpDownCountTO_, timeOutOpenState(p.CountTO, countWait_));
    txtAppID_->setText(common::spaced(std::min<int>(p.AppID, kAppIdMax)));
    cmbComInUse_->setCurrentIndex(c.ComInUse >= 1 && c.ComInUse <= 4 ? c.ComInUse - 1 : -1);
    chkShowEmptyIcons_->setChecked(c.ShowEmptyIcons);
    chkStoreScrFile_->setChecked(c.StoreScrFile);
    // A type that is neither opens with no option chosen.
    const DirModeOpenState steering = dirModeOpenState(p.DirMode);
    if (steering.selection >= 0)
        setDirMode(uint8_t(steering.selection), false);
    dirModeMark_->setText(steering.mark);
    dirModeMark_->setVisible(!steering.mark.isEmpty());
    chkAutoConnect_->setChecked(prog().AutoConnect);
    chkNoSintaxis_->setChecked(prog().NoSintaxis != 0);
    dontShows_ = c.DontShows;
    ClearDontShows_->setEnabled(dontShows_ != 0);
}

void formScreenGlobalCfg::setDirMode(uint8_t mode, bool fixedNames)
{
    (mode != 0 ? optDirAuto_ : optDirRobot_)->setChecked(true);
    if (!fixedNames)
        return;
    txtMotNameLF_->setText(mode != 0 ? QStringLiteral("Direccion") : QStringLiteral("Izquierdo"));
    txtMotNameRG_->setText(mode != 0 ? QStringLiteral("Traccion") : QStringLiteral("Derecho"));
}

bool formScreenGlobalCfg::dirModeChosen() const { return optDirRobot_->isChecked() || optDirAuto_->isChecked(); }

void formScreenGlobalCfg::ClearDontShows_Click()
{
    dontShows_ = 0;
    // Greyed: nothing is left to show again.
    ClearDontShows_->setEnabled(false);
}

void formScreenGlobalCfg::cmdOpenCLibs_Click()
{
    const std::optional<QString> chosen =
        common::fileChooser().openFile(QStringLiteral("Seleccionar Nueva Libreria de Codigo"), common::programFolder(),
                                       QStringLiteral("Librerias de Compilacion (*.lib *.LIB)"));
    if (chosen)
        txtClibs_->setText(*chosen);
}

void formScreenGlobalCfg::cmdOk_Click()
{
    if (closing_)
        return;
    // Written with "?" in place of what it cannot hold, the path would name no file and
    // every later start would fall back to the default library.
    if (const QString chosen = txtClibs_->text().trimmed(); !configCanHold(chosen)) {
        common::showMessage(QStringLiteral("Error"),
                            QStringLiteral("La ruta de la Libreria tiene caracteres que Config.txt no puede "
                                           "guardar:\r\n") +
                                chosen + QStringLiteral("\r\nElija una Libreria en una carpeta sin esos caracteres."),
                            common::MsgIcon::Exclamation);
        return;
    }
    closing_ = true;
    EditorState &s = ed();
    ProgramState &p = prog();

    GlobalCfgEntries e;
    e.motNameLF = txtMotNameLF_->text();
    e.motNameRG = txtMotNameRG_->text();
    e.lightSelection = cmbSetLuz_->currentIndex();
    e.setLuz = txtSetLuz_->text();
    e.senseTO = txtSenseTO_->text();
    e.countTO = txtCountTO_->text();
    e.motorTime = txtMotorTime_->text();
    e.motorSpin = txtMotorSpin_->text();
    e.appID = txtAppID_->text();
    e.dirMode = optDirAuto_->isChecked() ? 1 : 0;
    e.spinWait = spinWait_;
    e.senseWait = senseWait_;
    e.countWait = countWait_;
    // A value the user left alone stays as stored, also one beyond its box's range.
    const auto kept = [](const StoredMark &mark, auto stored) {
        return mark.untouched() ? std::optional(stored) : std::nullopt;
    };
    e.keptMotorTime = kept(motorTimeMark_, p.Settings.MotorTime);
    e.keptMotorSpin = kept(motorSpinMark_, p.Settings.MotorSpin);
    e.keptSetLuz = kept(setLuzMark_, p.Settings.SetLuz);
    e.keptSenseTO = kept(senseTOMark_, p.Settings.SenseTO);
    e.keptCountTO = kept(countTOMark_, p.Settings.CountTO);
    if (!dirModeChosen())
        e.keptDirMode = p.Settings.DirMode;
    const ProgramSettings settings = acceptedSettings(e);
    const bool settingsChanged = !(settings == p.Settings);
    p.Settings = settings;
    p.NoSintaxis = chkNoSintaxis_->isChecked() ? 1 : 0;
    p.AutoConnect = chkAutoConnect_->isChecked();

    AppConfig &c = s.Config;
    if (cmbComInUse_->currentIndex() >= 0)
        c.ComInUse = int16_t(cmbComInUse_->currentIndex() + 1);
    c.StoreScrFile = chkStoreScrFile_->isChecked();
    c.ShowEmptyIcons = chkShowEmptyIcons_->isChecked();
    c.DontShows = dontShows_;
    // The library is loaded before Config.txt names it, so the file names the one in use;
    // only the configured one, left as it was, stays named while it cannot be opened.
    const QString asked = txtClibs_->text().trimmed();
    QString lib = asked;
    if (isOtherLibrary(lib)) {
        const common::FileResult<void> loaded = reloadLibrary(lib);
        // A library that fails its control is said as at the start; one that cannot be
        // opened, with the one that serves instead, is a notice.
        if (!loaded.ok())
            common::showFileError(loaded.error(), loaded.error().text == QString::fromLatin1(kLibraryCheckFailed)
                                                      ? common::MsgIcon::Critical
                                                      : common::MsgIcon::Exclamation);
    }
    c.CLibFile = asked == c.CLibFile ? asked : lib;
    frame_->StoreConfig();

    const bool recordsChanged = applyDirModeToRecords(settings.DirMode);
    if (settingsChanged || recordsChanged)
        s.ProgramChanged = true;
    rebuildDescriptions();
    RedrawGrid();
    // The toolbar shows the link as it is, automatic connection included.
    bool open = brick::ls().UsbLinkOpen;
    frame_->ConnectTool(open);
    common::closeChild(this);
}

void formScreenGlobalCfg::keyPressEvent(QKeyEvent *e)
{
    // Enter that no control took is the focused command button's, else Aceptar's;
    // Escape is Cancelar. An open drop-down list gets its keys first and keeps them.
    if (!common::takeWindowKey(this, e, [this] { cmdOk_Click(); }, [this] { cmdCancel_Click(); }))
        QWidget::keyPressEvent(e);
}

void formScreenGlobalCfg::cmdCancel_Click()
{
    if (closing_)
        return;
    closing_ = true;
    common::closeChild(this);
}

formScreenGlobalCfg *formScreenGlobalCfg::showSettings(MDIForm1 *frame)
{
    if (openDialog) {
        common::showChild(openDialog);
        return openDialog;
    }
    auto *w = new formScreenGlobalCfg(frame);
    QMdiSubWindow *sub = common::addChild(frame->mdiArea(), w, {.deactivated = [w] { w->cmdCancel_Click(); }});
    sub->adjustSize();
    const int left = frame->width() / 2 - sub->width() / 2;
    const int top = int(frame->height() / 2.0 - sub->height() / 1.6);
    sub->move(std::max(0, left), std::max(0, top));
    openDialog = w;
    common::showChild(w);
    return w;
}

} // namespace editor
