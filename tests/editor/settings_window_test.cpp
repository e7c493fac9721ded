// The settings dialog as the user meets it: what it shows on opening, the typing
// rules of its boxes, and what Aceptar, Cancelar and a click elsewhere leave behind.
#include "editor/win/formscreenglobalcfg.h"

#include "app/frame.h"
#include "editor/config.h"
#include "editor/descriptions.h"
#include "editor/win/formmain.h"
#include "editor/model.h"
#include "editor/win/mdiform1.h"
#include "fakeloader.h"

#include "brick/link.h"
#include "common/services.h"
#include "common/textfile.h"
#include "common/win/updown.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace editor;
using namespace program;

namespace {

class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = app::createFrame();
        frame->resize(1000, 700);
        frame->show();
        frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
        ed().ConfigFile = folder.file(QStringLiteral("Config.txt"));
        ed().Config.CLibFile = defaultLibraryPath();
        ed().Config.DontShows = 3;
        loader.loaded = defaultLibraryPath();
        loader.opens << other;
        loader.log.clear(); // the frame's load
        // Turn blocks on the main sheet and in a subroutine.
        for (GrafoRecord *r : {&prog().ProgGrafos[1], &prog().SubGrafos[2][1]}) {
            r->Type = Motores;
            r->Subtype = MotorGirarHorario;
            r->Variant = DireccionRobot;
        }
        prog().ProgLength = 2;
        prog().SubLength[2] = 2;
        prog().SubGrafos[2][0].Type = Saltos;
    }
    void TearDown() override
    {
        frame.reset();
        brick::resetLinkState();
    }

    formScreenGlobalCfg *open()
    {
        frame->menuAction(QStringLiteral("mnuConfig"))->trigger();
        return dialog();
    }
    formScreenGlobalCfg *dialog() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame->mdiArea()->findChild<formScreenGlobalCfg *>(QStringLiteral("formScreenGlobalCfg"));
    }
    template <typename W>
    W *control(const char *name) const
    {
        W *w = dialog()->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(name); }
    // The unit beside a number box.
    QString unitOf(const char *name) const
    {
        const QLabel *unit = box(name)->parentWidget()->findChild<QLabel *>();
        return unit ? unit->text() : QString();
    }
    common::UpDown *arrows(const char *name) const { return control<common::UpDown>(name); }
    void click(const char *name) const { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }

    // Changes on every tab, as a user would make them.
    void changeEverything()
    {
        click("optDirAuto");
        box("txtMotNameRG")->clear();
        QTest::keyClicks(box("txtMotNameRG"), QStringLiteral("Rueda%Trasera"));
        control<QComboBox>("cmbSetLuz")->setCurrentIndex(2);
        box("txtCountTO")->setText(QStringLiteral("2500"));
        box("txtAppID")->setText(QStringLiteral("7"));
        click("chkAutoConnect");
        click("chkNoSintaxis");
        click("chkStoreScrFile");
        click("chkShowEmptyIcons");
        click("ClearDontShows");
        chooser.result(other);
        click("cmdOpenCLibs");
    }

    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages messages;
    testing_support::FakeFileChooser chooser;
    testing_support::FakeLoader loader;
    std::unique_ptr<MDIForm1> frame;
    const QString other = QStringLiteral("/libs/Otra.LIB");
};

TEST_F(SettingsDialog, OpensWithTheStoredValues)
{
    ProgramSettings &p = prog().Settings;
    p.MotNameLF = QStringLiteral("Brazo");
    p.MotNameRG = QStringLiteral("Pinza");
    p.DirMode = 1;
    prog().AutoConnect = true;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Configuracion Global"));
    const auto *tabs = control<QTabWidget>("tabConfig");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const QStringList captions = {"Motores", "Sensores", "Comunicaciones", "Compilador"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->tabText(i), captions[i]);
    // The stored names, not the fixed pair of the steering mode.
    EXPECT_EQ(box("txtMotNameLF")->text(), QStringLiteral("Brazo"));
    EXPECT_EQ(box("txtMotNameRG")->text(), QStringLiteral("Pinza"));
    EXPECT_TRUE(control<QRadioButton>("optDirAuto")->isChecked());
    const struct {
        const char *box;
        const char *arrows;
        const char *text;
        int value;
    } numbers[] = {{"txtMotorTime", "UpDnMotorTime", " 400", 400}, {"txtMotorSpin", "UpDnMotorSpin", " 800", 800},
                   {"txtSetLuz", "UpDownLuz", " 150", 150},         {"txtSenseTO", "UpDownSenseTO", " 0", 0},
                   {"txtCountTO", "UpDownCountTO", " 1000", 1000}, {"txtAppID", "UpDnAppID", " 31", 31}};
    for (const auto &n : numbers) {
        EXPECT_EQ(box(n.box)->text(), QString::fromLatin1(n.text)) << n.box;
        EXPECT_EQ(arrows(n.arrows)->value(), n.value) << n.arrows;
    }
    EXPECT_EQ(box("txtClibs")->text(), defaultLibraryPath());
    EXPECT_TRUE(control<QCheckBox>("chkAutoConnect")->isChecked());
    EXPECT_TRUE(control<QCheckBox>("chkShowEmptyIcons")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkNoSintaxis")->isChecked());
    EXPECT_TRUE(control<QPushButton>("ClearDontShows")->isEnabled());
    EXPECT_TRUE(control<QComboBox>("cmbComInUse")->isHidden());
    // A second opening brings the same window forward.
    open();
    EXPECT_EQ(frame->mdiArea()->findChildren<formScreenGlobalCfg *>().size(), 1);
}

TEST_F(SettingsDialog, LightReferenceOpensAsConstantOrContainer)
{
    const struct {
        uint8_t setLuz;
        int selection;
        const char *text;
        bool enabled;
    } cases[] = {{245, 0, " 245", true}, {248, 3, "150", false}};
    for (const auto &c : cases) {
        prog().Settings.SetLuz = c.setLuz;
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(control<QComboBox>("cmbSetLuz")->currentIndex(), c.selection) << int(c.setLuz);
        EXPECT_EQ(box("txtSetLuz")->text(), QString::fromLatin1(c.text)) << int(c.setLuz);
        EXPECT_EQ(box("txtSetLuz")->isEnabled(), c.enabled) << int(c.setLuz);
        EXPECT_EQ(arrows("UpDownLuz")->isEnabled(), c.enabled) << int(c.setLuz);
        click("cmdCancel");
        ASSERT_EQ(dialog(), nullptr);
    }
}

// Every caption of every tab reads on one line: the dialog is as wide as its widest
// row, and a caption that wraps beside a box breaks a phrase in two. The marks of
// stored values may take two lines.
TEST_F(SettingsDialog, EveryCaptionReadsOnOneLine)
{
    ASSERT_NE(open(), nullptr);
    auto *tabs = control<QTabWidget>("tabConfig");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        for (const QLabel *label : tabs->widget(i)->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->objectName().endsWith(u"Mark"))
                continue;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing());
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
        }
    }
}

TEST_F(SettingsDialog, TypedValuesBringTheArrowsWithThemWithinRange)
{
    ASSERT_NE(open(), nullptr);
    const struct {
        const char *box;
        const char *arrows;
        const char *typed;
        const char *shown;
        int value;
    } cases[] = {
        {"txtAppID", "UpDnAppID", "45", " 31", 31},
        {"txtAppID", "UpDnAppID", "12", "12", 12},
        {"txtMotorTime", "UpDnMotorTime", "12000", " 2550", 2550},
        {"txtMotorTime", "UpDnMotorTime", "3000", " 2550", 2550},
        {"txtMotorSpin", "UpDnMotorSpin", "3000", "3000", 3000},
        {"txtMotorTime", "UpDnMotorTime", "-300", " 300", 300},
        {"txtMotorTime", "UpDnMotorTime", "2.5", "2.5", 2},
        {"txtMotorSpin", "UpDnMotorSpin", "3.5", "3.5", 4},
        {"txtSetLuz", "UpDownLuz", "248", " 245", 245},
        {"txtSetLuz", "UpDownLuz", "245", "245", 245},
        {"txtSenseTO", "UpDownSenseTO", "25000", " 20000", 20000},
        {"txtCountTO", "UpDownCountTO", "", "", 0},
    };
    for (const auto &c : cases) {
        box(c.box)->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(box(c.box)->text(), QString::fromLatin1(c.shown)) << c.box << " " << c.typed;
        EXPECT_EQ(arrows(c.arrows)->value(), c.value) << c.box << " " << c.typed;
    }
    // The arrows write their value into the box.
    arrows("UpDnMotorTime")->setValue(500);
    arrows("UpDnMotorTime")->stepUp();
    EXPECT_EQ(box("txtMotorTime")->text(), QStringLiteral(" 600"));
    // A "%" never reaches a motor name, and ten characters are the most.
    box("txtMotNameLF")->clear();
    QTest::keyClicks(box("txtMotNameLF"), QStringLiteral("Mo%tor Grande"));
    EXPECT_EQ(box("txtMotNameLF")->text(), QStringLiteral("Motor Gran"));
    // The steering options put their fixed pair of names in.
    click("optDirAuto");
    EXPECT_EQ(box("txtMotNameLF")->text(), QStringLiteral("Direccion"));
    EXPECT_EQ(box("txtMotNameRG")->text(), QStringLiteral("Traccion"));
    click("optDirRobot");
    EXPECT_EQ(box("txtMotNameLF")->text(), QStringLiteral("Izquierdo"));
    // Only a constant light level takes a typed value.
    control<QComboBox>("cmbSetLuz")->setCurrentIndex(4);
    EXPECT_FALSE(box("txtSetLuz")->isEnabled());
    control<QComboBox>("cmbSetLuz")->setCurrentIndex(0);
    EXPECT_TRUE(box("txtSetLuz")->isEnabled());
}

// The steering time, the 45° time and the time-outs show what the program does with
// them: the box beside each says how far, or in which steps; a program file's values show
// as they are built, one beyond its box's range as it is, marked with why, and each stays
// as it was until the user changes that box.
TEST_F(SettingsDialog, TimesShowAsTheProgramRunsThem)
{
    // Focus moves only in an active window.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ProgramSettings &p = prog().Settings;
    p.MotorTime = 3000;
    p.MotorSpin = 850;
    p.SenseTO = 25000;
    p.CountTO = 1;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(unitOf("txtMotorTime"), QStringLiteral("mSegs (0 a 2550, pasos de 10)"));
    EXPECT_EQ(unitOf("txtMotorSpin"), QStringLiteral("mSegs (pasos de 100)"));
    EXPECT_EQ(unitOf("txtSenseTO"), QStringLiteral("mSegs (pasos de 100)"));
    EXPECT_EQ(unitOf("txtCountTO"), QStringLiteral("mSegs (pasos de 100)"));
    const struct {
        const char *box;
        const char *arrows;
        const char *text;
        int value;
        const char *mark;
        const char *why;
    } opened[] = {{"txtMotorTime", "UpDnMotorTime", " 3000", 2550, "lblMotorTimeMark",
                   "Fuera de rango: el programa solo puede activar la direccion hasta 2550 mSegs, y no se compila "
                   "con este tiempo."},
                  {"txtMotorSpin", "UpDnMotorSpin", " 800", 800, "lblMotorSpinMark", ""},
                  {"txtSenseTO", "UpDownSenseTO", " 25000", 20000, "lblSenseTOMark",
                   "Fuera de rango (0 a 20000), pero el ladrillo lo espera asi: queda como esta mientras no lo "
                   "cambie."},
                  {"txtCountTO", "UpDownCountTO", " 100", 100, "lblCountTOMark", ""}};
    const auto showsAsOpened = [&] {
        for (const auto &o : opened) {
            EXPECT_EQ(box(o.box)->text(), QString::fromLatin1(o.text)) << o.box;
            EXPECT_EQ(arrows(o.arrows)->value(), o.value) << o.arrows;
            const QLabel *mark = control<QLabel>(o.mark);
            EXPECT_EQ(mark->isHidden(), !*o.why) << o.mark;
            if (*o.why) {
                EXPECT_EQ(mark->text(), QString::fromLatin1(o.why)) << o.mark;
            }
        }
    };
    showsAsOpened();
    // Leaving the boxes, by Tab, changes none of them.
    for (const int tab : {0, 1}) {
        control<QTabWidget>("tabConfig")->setCurrentIndex(tab);
        for (const auto &o : opened) {
            QLineEdit *b = box(o.box);
            if (!b->isVisible())
                continue;
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Tab);
            EXPECT_FALSE(b->hasFocus()) << o.box;
        }
    }
    showsAsOpened();
    // Aceptar for another change keeps them as they are stored.
    box("txtAppID")->setText(QStringLiteral("7"));
    click("cmdOk");
    ASSERT_EQ(dialog(), nullptr);
    EXPECT_EQ(p.AppID, 7);
    EXPECT_EQ(p.MotorTime, 3000);
    EXPECT_EQ(p.MotorSpin, 850);
    EXPECT_EQ(p.SenseTO, 25000);
    EXPECT_EQ(p.CountTO, 1);

    // A box the user changes, by typing or by its arrows, takes its range, and its mark
    // goes, leaving its place: the dialog does not move under the pointer.
    ASSERT_NE(open(), nullptr);
    showsAsOpened();
    QCoreApplication::sendPostedEvents();
    const QPoint aceptar = control<QPushButton>("cmdOk")->mapTo(dialog(), QPoint());
    box("txtMotorTime")->setFocus();
    box("txtMotorTime")->selectAll();
    QTest::keyClicks(box("txtMotorTime"), QStringLiteral("4000"));
    EXPECT_EQ(box("txtMotorTime")->text(), QStringLiteral(" 2550"));
    EXPECT_TRUE(control<QLabel>("lblMotorTimeMark")->isHidden());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(control<QPushButton>("cmdOk")->mapTo(dialog(), QPoint()), aceptar);
    arrows("UpDownSenseTO")->stepDown();
    EXPECT_EQ(box("txtSenseTO")->text(), QStringLiteral(" 19900"));
    EXPECT_TRUE(control<QLabel>("lblSenseTOMark")->isHidden());
    click("cmdOk");
    ASSERT_EQ(dialog(), nullptr);
    EXPECT_EQ(p.MotorTime, 2550);
    EXPECT_EQ(p.SenseTO, 19900);
    EXPECT_EQ(p.CountTO, 1);

    // A typed time-out, 45° time or steering time shows as it is waited or pulsed once the
    // box is left, by Tab or by a click on Aceptar, which stores what the box shows.
    ASSERT_NE(open(), nullptr);
    const struct {
        int page;
        const char *box;
        const char *typed;
        const char *shown;
    } typed[] = {{0, "txtMotorTime", "25", " 20"},   {0, "txtMotorTime", "4", " 10"},
                 {0, "txtMotorTime", "35", " 40"},   {0, "txtMotorTime", "2550", "2550"},
                 {0, "txtMotorSpin", "850", " 800"}, {0, "txtMotorSpin", "851", " 900"},
                 {0, "txtMotorSpin", "50", " 100"},  {0, "txtMotorSpin", "700", "700"},
                 {1, "txtSenseTO", "50", " 100"},    {1, "txtSenseTO", "0", "0"},
                 {1, "txtSenseTO", "250", " 200"},   {1, "txtCountTO", "1", " 100"},
                 {1, "txtCountTO", "1500", "1500"}};
    for (const auto &t : typed) {
        control<QTabWidget>("tabConfig")->setCurrentIndex(t.page);
        QLineEdit *b = box(t.box);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, QString::fromLatin1(t.typed));
        EXPECT_EQ(b->text(), QString::fromLatin1(t.typed)) << t.box << " " << t.typed; // as typed meanwhile
        QTest::keyClick(b, Qt::Key_Tab);
        EXPECT_FALSE(b->hasFocus());
        EXPECT_EQ(b->text(), QString::fromLatin1(t.shown)) << t.box << " " << t.typed;
    }
    box("txtSenseTO")->setFocus();
    box("txtSenseTO")->selectAll();
    QTest::keyClicks(box("txtSenseTO"), QStringLiteral("30"));
    click("cmdOk");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(p.SenseTO, 100);
    EXPECT_EQ(p.CountTO, 1500);
    EXPECT_EQ(p.MotorTime, 2550);
    EXPECT_EQ(p.MotorSpin, 700);

    // A program file's steering time opens as the brick pulses it, and stays as stored
    // while the box is left alone.
    p.MotorTime = 25;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(box("txtMotorTime")->text(), QStringLiteral(" 20"));
    EXPECT_TRUE(control<QLabel>("lblMotorTimeMark")->isHidden());
    box("txtMotorTime")->setFocus();
    QTest::keyClick(box("txtMotorTime"), Qt::Key_Tab);
    EXPECT_EQ(box("txtMotorTime")->text(), QStringLiteral(" 20"));
    click("cmdOk");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(p.MotorTime, 25);
}

// A library whose templates wait the time-outs in hundredths: the boxes go in its steps
// and as far as its byte of them holds, and a longer stored one is marked as one the
// program does not build.
TEST_F(SettingsDialog, TimeOutsGoInTheStepsOfTheLibrary)
{
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    loader.wait = {.stepMs = 10, .finestStepMs = 10};
    ProgramSettings &p = prog().Settings;
    p.SenseTO = 25000;
    p.CountTO = 250;
    ASSERT_NE(open(), nullptr);
    control<QTabWidget>("tabConfig")->setCurrentIndex(1);
    EXPECT_EQ(unitOf("txtSenseTO"), QStringLiteral("mSegs (pasos de 10)"));
    EXPECT_EQ(arrows("UpDownCountTO")->maximum(), 2550);
    EXPECT_EQ(box("txtSenseTO")->text(), QStringLiteral(" 25000"));
    EXPECT_EQ(control<QLabel>("lblSenseTOMark")->text(),
              QStringLiteral("Fuera de rango: la Libreria solo puede esperarlo hasta 2550 mSegs, y el programa no "
                             "se compila con este tiempo."));
    EXPECT_EQ(box("txtCountTO")->text(), QStringLiteral(" 250"));
    EXPECT_TRUE(control<QLabel>("lblCountTOMark")->isHidden());
    const struct {
        const char *typed;
        const char *shown;
    } typed[] = {{"255", " 260"}, {"4", " 10"}, {"3000", " 2550"}, {"250", "250"}};
    for (const auto &t : typed) {
        QLineEdit *b = box("txtCountTO");
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, QString::fromLatin1(t.typed));
        QTest::keyClick(b, Qt::Key_Tab);
        EXPECT_EQ(b->text(), QString::fromLatin1(t.shown)) << t.typed;
    }
    click("cmdOk");
    EXPECT_EQ(p.CountTO, 250);
    EXPECT_EQ(p.SenseTO, 25000);
}

// The 45° time and the light reference follow the same rule as the other times: a
// program file's value opens as it runs, one beyond its box's range as it is, marked
// with why, and it stays as stored until the user changes its box (or the light's list).
TEST_F(SettingsDialog, TheFortyFiveDegreeTimeAndTheLightKeepAFilesValue)
{
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ProgramSettings &p = prog().Settings;
    const auto leave = [this](const char *name) {
        box(name)->setFocus();
        QTest::keyClick(box(name), Qt::Key_Tab);
    };
    const auto typeInto = [this](const char *name, const char *text) {
        box(name)->setFocus();
        box(name)->selectAll();
        QTest::keyClicks(box(name), QString::fromLatin1(text));
        QTest::keyClick(box(name), Qt::Key_Tab);
    };
    const struct {
        int16_t stored;
        const char *text;
        int arrows;
        const char *mark;
    } spins[] = {{850, " 800", 800, ""},
                 {12049, " 12000", 10000,
                  "Fuera de rango (0 a 10000), pero el ladrillo lo espera asi: queda como esta mientras no lo "
                  "cambie."},
                 {30000, " 30000", 10000,
                  "Fuera de rango: la Libreria solo puede esperarlo hasta 25500 mSegs, y el programa no se "
                  "compila con este tiempo."}};
    for (const auto &c : spins) {
        SCOPED_TRACE(c.stored);
        p.MotorSpin = c.stored;
        ASSERT_NE(open(), nullptr);
        const QLabel *mark = control<QLabel>("lblMotorSpinMark");
        EXPECT_EQ(box("txtMotorSpin")->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(arrows("UpDnMotorSpin")->value(), c.arrows);
        EXPECT_EQ(mark->isHidden(), !*c.mark);
        EXPECT_EQ(mark->text(), QString::fromLatin1(c.mark));
        leave("txtMotorSpin");
        EXPECT_EQ(box("txtMotorSpin")->text(), QString::fromLatin1(c.text));
        box("txtAppID")->setText(QStringLiteral("7"));
        click("cmdOk");
        ASSERT_EQ(dialog(), nullptr);
        EXPECT_EQ(p.MotorSpin, c.stored);

        ASSERT_NE(open(), nullptr);
        typeInto("txtMotorSpin", "12000");
        EXPECT_EQ(box("txtMotorSpin")->text(), QStringLiteral(" 10000"));
        EXPECT_TRUE(control<QLabel>("lblMotorSpinMark")->isHidden());
        click("cmdOk");
        ASSERT_EQ(dialog(), nullptr);
        EXPECT_EQ(p.MotorSpin, 10000);
    }

    // A code that names no light reference opens as a constant out of range; the mark
    // shows while the box and the list are as they opened.
    p.SetLuz = 251;
    ASSERT_NE(open(), nullptr);
    control<QTabWidget>("tabConfig")->setCurrentIndex(1);
    auto *list = control<QComboBox>("cmbSetLuz");
    const QLabel *mark = control<QLabel>("lblSetLuzMark");
    EXPECT_EQ(box("txtSetLuz")->text(), QStringLiteral(" 251"));
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(box("txtSetLuz")->isEnabled());
    EXPECT_FALSE(mark->isHidden());
    EXPECT_EQ(mark->text(), QStringLiteral("Fuera de rango: un nivel constante va de 0 a 245 (246 a 250 son los "
                                           "contenedores), y el programa no se compila con este valor."));
    leave("txtSetLuz");
    EXPECT_EQ(box("txtSetLuz")->text(), QStringLiteral(" 251"));
    list->setCurrentIndex(2);
    EXPECT_TRUE(mark->isHidden());
    list->setCurrentIndex(0);
    EXPECT_FALSE(mark->isHidden());
    box("txtAppID")->setText(QStringLiteral("7"));
    click("cmdOk");
    ASSERT_EQ(dialog(), nullptr);
    EXPECT_EQ(p.SetLuz, 251);

    ASSERT_NE(open(), nullptr);
    control<QTabWidget>("tabConfig")->setCurrentIndex(1);
    typeInto("txtSetLuz", "251");
    EXPECT_EQ(box("txtSetLuz")->text(), QStringLiteral(" 245"));
    EXPECT_TRUE(control<QLabel>("lblSetLuzMark")->isHidden());
    click("cmdOk");
    ASSERT_EQ(dialog(), nullptr);
    EXPECT_EQ(p.SetLuz, 245);

    // A library that waits seven 45° times at once takes no more than its byte holds.
    loader.spin = {7};
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(arrows("UpDnMotorSpin")->maximum(), 3600);
    typeInto("txtMotorSpin", "5000");
    EXPECT_EQ(box("txtMotorSpin")->text(), QStringLiteral(" 3600"));
    click("cmdOk");
    EXPECT_EQ(p.MotorSpin, 3600);
}

// A steering type a file holds that is neither opens with no option chosen, marked, and
// stays, with the turns as they are, until the user chooses one.
TEST_F(SettingsDialog, ASteeringTypeThatIsNeitherIsKeptUntilOneIsChosen)
{
    ProgramSettings &p = prog().Settings;
    const QString neither = QStringLiteral("Fuera de rango: el tipo guardado (%1) no es Tipo Robot (0) ni Tipo "
                                           "Auto (1), y el programa no se compila hasta que elija uno.");
    const struct {
        uint8_t stored;
        bool robot, autoType;
        // The turns of the main sheet and of the subroutine after Aceptar.
        uint8_t mainTurn, subTurn;
    } cases[] = {{0, true, false, DireccionRobot, DireccionRobot},
                 {1, false, true, DireccionAuto, DireccionAuto},
                 {2, false, false, DireccionAuto, DireccionRobot},
                 {255, false, false, DireccionAuto, DireccionRobot}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.stored));
        p.DirMode = c.stored;
        p.MotNameLF = QStringLiteral("Brazo");
        prog().ProgGrafos[1].Variant = DireccionAuto;
        prog().SubGrafos[2][1].Variant = DireccionRobot;
        ASSERT_NE(open(), nullptr);
        const QLabel *mark = control<QLabel>("lblDirModeMark");
        EXPECT_EQ(control<QRadioButton>("optDirRobot")->isChecked(), c.robot);
        EXPECT_EQ(control<QRadioButton>("optDirAuto")->isChecked(), c.autoType);
        const bool isNeither = !c.robot && !c.autoType;
        EXPECT_EQ(mark->isHidden(), !isNeither);
        EXPECT_EQ(mark->text(), isNeither ? neither.arg(c.stored) : QString());
        // Another field changed: the type stays as stored.
        box("txtAppID")->setText(QStringLiteral("7"));
        click("cmdOk");
        ASSERT_EQ(dialog(), nullptr);
        EXPECT_EQ(p.DirMode, c.stored);
        EXPECT_EQ(p.MotNameLF, QStringLiteral("Brazo"));
        EXPECT_EQ(prog().ProgGrafos[1].Variant, c.mainTurn);
        EXPECT_EQ(prog().SubGrafos[2][1].Variant, c.subTurn);

        // Chosen, it is stored, with its names and its turns.
        ASSERT_NE(open(), nullptr);
        click("optDirRobot");
        EXPECT_TRUE(control<QLabel>("lblDirModeMark")->isHidden());
        click("cmdOk");
        ASSERT_EQ(dialog(), nullptr);
        EXPECT_EQ(p.DirMode, 0);
        EXPECT_EQ(p.MotNameLF, QStringLiteral("Izquierdo"));
        EXPECT_EQ(prog().ProgGrafos[1].Variant, DireccionRobot);
    }
    // Cancelar keeps it as well.
    p.DirMode = 2;
    ASSERT_NE(open(), nullptr);
    click("optDirAuto");
    click("cmdCancel");
    ASSERT_EQ(dialog(), nullptr);
    EXPECT_EQ(p.DirMode, 2);
}

TEST_F(SettingsDialog, AceptarStoresEverythingAndLoadsTheChosenLibrary)
{
    ASSERT_NE(open(), nullptr);
    changeEverything();
    EXPECT_EQ(box("txtClibs")->text(), other);
    EXPECT_EQ(chooser.titles, QStringList{QStringLiteral("Seleccionar Nueva Libreria de Codigo")});
    EXPECT_EQ(chooser.starts, QStringList{common::programFolder()});
    EXPECT_FALSE(control<QPushButton>("ClearDontShows")->isEnabled());
    loader.model_ = QStringLiteral("K9Z1");
    click("cmdOk");
    EXPECT_EQ(dialog(), nullptr);

    const ProgramSettings &p = prog().Settings;
    EXPECT_EQ(p.MotNameLF, QStringLiteral("Direccion"));
    EXPECT_EQ(p.MotNameRG, QStringLiteral("RuedaTrase"));
    EXPECT_EQ(p.DirMode, 1);
    EXPECT_EQ(p.SetLuz, 247);
    EXPECT_EQ(p.CountTO, 2500);
    EXPECT_EQ(p.AppID, 7);
    EXPECT_EQ(prog().NoSintaxis, 1);
    EXPECT_TRUE(prog().AutoConnect);
    const AppConfig &c = ed().Config;
    EXPECT_TRUE(c.StoreScrFile);
    EXPECT_FALSE(c.ShowEmptyIcons);
    EXPECT_EQ(c.DontShows, 0);
    EXPECT_EQ(c.CLibFile, other);
    EXPECT_EQ(common::readWholeFile(ed().ConfigFile).value_or("?"), serializeConfig(c));
    EXPECT_EQ(loader.log, (QStringList{"start values", "open Otra.LIB", "read", "check"}));
    EXPECT_EQ(panels().text[3], QStringLiteral("Libreria: K9Z1"));
    EXPECT_EQ(prog().ProgGrafos[1].Variant, DireccionAuto);
    EXPECT_EQ(prog().SubGrafos[2][1].Variant, DireccionAuto);
    EXPECT_TRUE(ed().ProgramChanged);
    // Automatic connection shows the link as usable.
    EXPECT_TRUE(brick::ls().BrickLinkOn);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SettingsDialog, AceptarWithoutAChangeRewritesConfigOnly)
{
    ASSERT_NE(open(), nullptr);
    click("cmdOk");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(common::readWholeFile(ed().ConfigFile).value_or("?"), serializeConfig(ed().Config));
    EXPECT_TRUE(loader.log.isEmpty());
    EXPECT_FALSE(ed().ProgramChanged);
    EXPECT_EQ(prog().Settings, ProgramSettings{});
    EXPECT_FALSE(brick::ls().BrickLinkOn);
}

// Aceptar shows the link in the toolbar as it is, whatever was shown before and whether
// or not automatic connection changed.
TEST_F(SettingsDialog, AceptarShowsTheLinkAsItIs)
{
    struct Case {
        const char *what;
        bool autoConnectBefore;
    };
    const Case cases[] = {
        {"automatic connection switched off", true},
        {"nothing changed, the toolbar out of date", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prog().AutoConnect = c.autoConnectBefore;
        brick::ls().UsbLinkOpen = false;
        brick::ls().BrickLinkOn = true;
        frame->toolbarButton(10)->setText(QStringLiteral("Automatico"));
        ASSERT_NE(open(), nullptr);
        if (c.autoConnectBefore)
            click("chkAutoConnect");
        click("cmdOk");
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_FALSE(prog().AutoConnect);
        EXPECT_FALSE(brick::ls().BrickLinkOn);
        EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectar"));
    }
}

// Aceptar builds every block's description (its cell's tooltip) again from the
// settings now stored, on every sheet.
TEST_F(SettingsDialog, AceptarRebuildsTheDescriptions)
{
    prog().ProgGrafos[1].Description = QStringLiteral("vieja");
    prog().SubGrafos[2][1].Description = QStringLiteral("vieja");
    ASSERT_NE(open(), nullptr);
    box("txtMotNameRG")->setText(QStringLiteral("Rueda"));
    click("cmdOk");
    EXPECT_EQ(dialog(), nullptr);
    for (GrafoRecord *r : {&prog().ProgGrafos[1], &prog().SubGrafos[2][1]}) {
        GrafoRecord rebuilt = *r;
        BuildGrafoHelp(rebuilt);
        EXPECT_NE(r->Description, QStringLiteral("vieja"));
        EXPECT_EQ(r->Description, rebuilt.Description);
    }
}

TEST_F(SettingsDialog, AFailedLibraryLoadIsShown)
{
    ASSERT_NE(open(), nullptr);
    box("txtClibs")->setText(QStringLiteral("/libs/Falta.LIB"));
    click("cmdOk");
    ASSERT_EQ(messages.shown.size(), 1);
    // In the start-up's words for the same event, title and icon included.
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(messages.shown[0].icon, common::MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Error al Abrir la Libreria!\r\n/libs/Falta.LIB\r\n"
                                                     "no se encuentra /libs/Falta.LIB\r\nSe usa la Libreria ") +
                                          defaultLibraryPath());
    // The library in use is the one Config.txt names.
    EXPECT_EQ(ed().Config.CLibFile, defaultLibraryPath());
}

// The configured library, missing since the start-up took the default in its place, stays
// named in Config.txt through an Aceptar that leaves it as it was; another one chosen
// that cannot be opened gives way to the library in use.
TEST_F(SettingsDialog, AConfiguredLibraryThatCannotBeOpenedStaysNamedUntilAnotherIsChosen)
{
    const QString missing = QStringLiteral("/libs/Falta.LIB");
    struct Case {
        const char *name;
        QString typed; // empty: left as it was
        QString named;
    };
    const Case cases[] = {
        {"left as it was", QString(), missing},
        {"another that cannot be opened", QStringLiteral("/libs/Tampoco.LIB"), defaultLibraryPath()},
        {"another that opens", other, other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ed().Config.CLibFile = missing;
        loader.loaded = defaultLibraryPath();
        ASSERT_NE(open(), nullptr);
        EXPECT_EQ(box("txtClibs")->text(), missing);
        if (!c.typed.isEmpty())
            box("txtClibs")->setText(c.typed);
        click("cmdOk");
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(ed().Config.CLibFile, c.named);
        EXPECT_TRUE(common::readWholeFile(ed().ConfigFile).value_or("?").contains("\r\n" + c.named.toUtf8() + "\r\n"));
    }
}

// Config.txt holds Windows-1252 only: a library under "łódź" would come back as "?" and
// the default would replace it at every start. Aceptar refuses it and the dialog stays.
TEST_F(SettingsDialog, ALibraryPathConfigCannotHoldIsRefused)
{
    const QString lodz = QString::fromUtf8("/libs/łódź/Otra.LIB");
    loader.opens << lodz;
    ASSERT_NE(open(), nullptr);
    chooser.result(lodz);
    click("cmdOpenCLibs");
    click("chkStoreScrFile");
    click("cmdOk");
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("La ruta de la Libreria tiene caracteres que Config.txt no puede guardar:\r\n") + lodz +
                  QStringLiteral("\r\nElija una Libreria en una carpeta sin esos caracteres."));
    EXPECT_EQ(ed().Config.CLibFile, defaultLibraryPath());
    EXPECT_FALSE(ed().Config.StoreScrFile);
    EXPECT_FALSE(QFile::exists(ed().ConfigFile));
    EXPECT_TRUE(loader.log.isEmpty());

    // A path of Windows-1252 characters, accents included, is taken.
    const QString accents = QString::fromUtf8("/libs/Señal é/Otra.LIB");
    loader.opens << accents;
    box("txtClibs")->setText(accents);
    click("cmdOk");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(ed().Config.CLibFile, accents);
    EXPECT_EQ(common::readWholeFile(ed().ConfigFile).value_or("?"), serializeConfig(ed().Config));
}

TEST_F(SettingsDialog, AFailedConfigWriteIsShown)
{
    ed().ConfigFile = folder.file(QStringLiteral("no/such/folder/Config.txt"));
    ASSERT_NE(open(), nullptr);
    click("cmdOk");
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(ed().ConfigFile));
}

// Enter is Aceptar unless a command button has the focus, which then takes it; Escape
// is Cancelar, except in an open drop-down list, which closes alone.
TEST_F(SettingsDialog, EnterIsAceptarAndEscapeIsCancelar)
{
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    enum Ends { Stored, Cancelled, StaysOpen };
    const struct {
        const char *focus;
        Qt::Key key;
        bool popup;
        Ends ends;
    } cases[] = {
        {"txtMotNameRG", Qt::Key_Return, false, Stored},   {"txtCountTO", Qt::Key_Enter, false, Stored},
        {"cmbSetLuz", Qt::Key_Return, false, Stored},      {"cmdOk", Qt::Key_Return, false, Stored},
        {"cmdCancel", Qt::Key_Return, false, Cancelled},   {"cmdCancel", Qt::Key_Enter, false, Cancelled},
        {"ClearDontShows", Qt::Key_Return, false, StaysOpen},
        {"txtMotNameRG", Qt::Key_Escape, false, Cancelled}, {"cmdOk", Qt::Key_Escape, false, Cancelled},
        {"cmbSetLuz", Qt::Key_Escape, false, Cancelled},    {"cmbSetLuz", Qt::Key_Escape, true, StaysOpen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.focus << " key " << c.key << (c.popup ? " in the open list" : ""));
        QFile::remove(ed().ConfigFile);
        ASSERT_NE(open(), nullptr);
        QLineEdit *name = box("txtMotNameRG");
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Trasera"));
        QWidget *focus = control<QWidget>(c.focus);
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
        QWidget *keys = focus;
        if (c.popup) {
            static_cast<QComboBox *>(focus)->showPopup();
            QWidget *popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            keys = QApplication::focusWidget() && QApplication::focusWidget()->window() == popup
                       ? QApplication::focusWidget()
                       : popup;
        }
        QTest::keyClick(keys, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(dialog() != nullptr, c.ends == StaysOpen);
        EXPECT_EQ(QFile::exists(ed().ConfigFile), c.ends == Stored);
        EXPECT_EQ(prog().Settings.MotNameRG == QStringLiteral("Trasera"), c.ends == Stored);
        if (dialog()) {
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            // The focused button was pressed: it greys once nothing is left to show again.
            if (QLatin1String(c.focus) == QLatin1String("ClearDontShows")) {
                EXPECT_FALSE(focus->isEnabled());
            }
            // What was set stays in the open dialog.
            EXPECT_EQ(name->text(), QStringLiteral("Trasera"));
            click("cmdCancel");
            ASSERT_EQ(dialog(), nullptr);
        }
        prog().Settings = ProgramSettings{};
    }
}

TEST_F(SettingsDialog, CancelarAndAClickElsewhereLeaveEverythingAsItWas)
{
    const ProgramState before = prog();
    const AppConfig config = ed().Config;
    for (const bool elsewhere : {false, true}) {
        ASSERT_NE(open(), nullptr);
        changeEverything();
        if (elsewhere)
            frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
        else
            click("cmdCancel");
        EXPECT_EQ(dialog(), nullptr) << elsewhere;
        EXPECT_EQ(prog().Settings, before.Settings) << elsewhere;
        EXPECT_EQ(prog().NoSintaxis, 0) << elsewhere;
        EXPECT_FALSE(prog().AutoConnect) << elsewhere;
        EXPECT_EQ(prog().ProgGrafos[1].Variant, DireccionRobot) << elsewhere;
        EXPECT_EQ(prog().SubGrafos[2][1].Variant, DireccionRobot) << elsewhere;
        EXPECT_EQ(ed().Config.CLibFile, config.CLibFile) << elsewhere;
        EXPECT_EQ(ed().Config.DontShows, 3) << elsewhere;
        EXPECT_EQ(ed().Config.ShowEmptyIcons, config.ShowEmptyIcons) << elsewhere;
        EXPECT_EQ(ed().Config.StoreScrFile, config.StoreScrFile) << elsewhere;
        EXPECT_FALSE(QFile::exists(ed().ConfigFile)) << elsewhere;
        EXPECT_TRUE(loader.log.isEmpty()) << elsewhere;
        EXPECT_FALSE(ed().ProgramChanged) << elsewhere;
    }
}

} // namespace
