#include "editor/win/mdiform1.h"

#include "editor/config.h"
#include "editor/examples.h"
#include "editor/win/formapphelp.h"
#include "editor/win/formmain.h"
#include "editor/win/formmonitorwarning.h"
#include "editor/win/formwelcome.h"
#include "editor/frametexts.h"
#include "editor/gridedit.h"
#include "editor/library.h"
#include "editor/model.h"
#include "editor/programfile.h"

#include "common/brickbusy.h"
#include "common/services.h"
#include "common/textfile.h"
#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/clickguard.h"
#include "program/panels.h"
#include "pictures/imagelist.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QWindow>
#include <QToolButton>

#include <algorithm>

namespace editor {

using namespace program;

namespace {

// Failure numbers of the resize failure message.
constexpr int kFileNotFound = 53;
constexpr int kBrokenLibrary = 5;

const ::pictures::ImageList &toolbarPictures()
{
    return ::pictures::imageList(QStringLiteral("imlstToolBar"));
}

// Every caption the link display gives button 10.
const char *const kConnectCaptions[] = {"Conectar", "Conectado!", "Automatico"};
constexpr int kConnectButton = 10;
constexpr int kWebPictureLeftTw = 10100;
constexpr int kWebPictureWidthTw = 5200;

} // namespace

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent), area_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Tarvok Lab 2.0"));
    setWindowIcon(::pictures::applicationIcon());
    area_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(area_);
    createMenus();
    createToolbar();

    formMain_ = new editor::formMain(this);
    // Not fixed: fitFormMain sizes the workspace with the frame.
    formMainWindow_ = common::addChild(area_, formMain_, {.flags = common::kFramelessChild, .fixedSize = false});
    // The workspace fills the frame, so it stays behind the windows it activates past.
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        // The area raises the window after telling, so lower it once that is done.
        if (w && w == formMainWindow_)
            QMetaObject::invokeMethod(formMainWindow_, &QWidget::lower, Qt::QueuedConnection);
    });
    connect(formMain_, &editor::formMain::blockMenuRequested, this, [this](const QPoint &at) {
        popupMenu(QStringLiteral("mnuGrafo"))->popup(at);
    });
    connect(formMain_, &editor::formMain::exampleMenuRequested, this, [this](int i, const QPoint &at) {
        popupMenu(QString::fromLatin1(exampleMenuOfButton(i).menu))->popup(at);
    });
    connect(formMain_, &editor::formMain::helpRequested, this, [this] {
        if (ed().HelpAvailable)
            formAppHelp::showHelp(area_);
    });
    // While an insert or replace waits the block menu offers only its help.
    connect(popupMenu(QStringLiteral("mnuGrafo")), &QMenu::aboutToShow, this, &MDIForm1::updateMenuItems);
    setSaveProgram([](bool saveAs) { return SaveProgram(saveAs); });
    setOpenProgram([] { return OpenProgram(QString()); });
    setOpenExample([](const QString &file) { return OpenProgram(file); });
}

void MDIForm1::Form_Load()
{
    // The start values.
    EditorState &s = ed();
    s.FirstResize = 1;
    libraryLoader().setStartValues();
    brick::LinkState &link = brick::ls();
    link.BrickModelText.clear();
    link.BrickModel = 0;
    link.BrickEdition = 0;
    link.BrickIdExtra = 0;
    link.BrickMemSize = 0;
    s.ProgramTitle = QStringLiteral("Mi Programa.gtf");
    s.ProgramPath = common::programFile(s.ProgramTitle);

    // The workspace loads, and builds the empty program, before the panels exist.
    formMain_->Form_Load();
    formMain_->createPanels();
}

namespace {

QAction *addMenuItem(QMenu *menu, const MenuItemDef &item)
{
    QAction *a = QString::fromUtf8(item.caption) == QLatin1String("-")
                     ? menu->addSeparator()
                     : menu->addAction(QString::fromUtf8(item.caption));
    a->setObjectName(QString::fromUtf8(item.name));
    return a;
}

// imgWeb's click opens the web page.
class WebPicture final : public QLabel {
public:
    WebPicture(QWidget *parent, std::function<void()> click) : QLabel(parent), click_(std::move(click)) {}

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            click_();
    }

private:
    std::function<void()> click_;
};

} // namespace

void MDIForm1::createMenus()
{
    const auto fill = [this](QMenu *menu, const MenuDef &def) {
        menu->setObjectName(QString::fromUtf8(def.name));
        for (const MenuItemDef &item : def.items) {
            QAction *a = addMenuItem(menu, item);
            const Command c = item.command;
            menuCommands_.push_back({a, c});
            if (c != Command::None)
                connect(a, &QAction::triggered, this, [this, c] { runCommand(c, *this); });
        }
    };
    QMenuBar *bar = menuBar();
    for (const MenuDef &def : menuBarDefs()) {
        if (def.items.empty()) {
            QAction *a = bar->addAction(QString::fromUtf8(def.caption));
            a->setObjectName(QString::fromUtf8(def.name));
            const Command c = def.command;
            menuCommands_.push_back({a, c});
            connect(a, &QAction::triggered, this, [this, c] { runCommand(c, *this); });
            continue;
        }
        fill(bar->addMenu(QString::fromUtf8(def.caption)), def);
    }
    for (const MenuDef &def : popupMenuDefs()) {
        auto *menu = new QMenu(QString::fromUtf8(def.caption), this);
        // They open where the pointer is, at the click that opens them.
        common::guardPopup(menu);
        fill(menu, def);
        popups_.push_back(menu);
    }
    setWindows({});
}

void MDIForm1::setWindows(FrameWindows windows)
{
    windows_ = std::move(windows);
    updateMenuItems();
}

void MDIForm1::updateMenuItems()
{
    const bool pending = ed().Pending.has_value();
    for (const auto &[action, command] : menuCommands_) {
        const Command window = windowOf(command);
        const bool there = window == Command::None || windows_.open.count(window) > 0;
        action->setEnabled(there && !(pending && editsGrid(command)));
    }
}

void MDIForm1::createToolbar()
{
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (int i = 1; i <= kToolbarButtons; ++i) {
        const ToolbarButtonDef &b = toolbarButtonDef(i);
        if (!*b.key) {
            buttons_[i] = toolbar_->addSeparator();
            continue;
        }
        QAction *a = toolbar_->addAction(toolbarPictures().icon(b.picture), QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromUtf8(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a); });
        buttons_[i] = a;
        toolbar_->widgetForAction(a)->installEventFilter(this);
    }
    // Button 10 is as wide as its widest caption, so the buttons after it stay where
    // they are while the link's state changes it.
    if (auto *connectButton = qobject_cast<QToolButton *>(toolbar_->widgetForAction(buttons_[kConnectButton]))) {
        QToolButton measure;
        measure.setToolButtonStyle(connectButton->toolButtonStyle());
        measure.setIconSize(connectButton->iconSize());
        measure.setIcon(connectButton->icon());
        measure.setFont(connectButton->font());
        int widest = 0;
        for (const char *caption : kConnectCaptions) {
            measure.setText(QString::fromUtf8(caption));
            widest = std::max(widest, measure.sizeHint().width());
        }
        connectButton->setMinimumWidth(widest);
    }
    // The web picture sits on the toolbar at a fixed place.
    picWeb_ = new QLabel(toolbar_);
    picWeb_->setObjectName(QStringLiteral("picWeb"));
    auto *imgWeb = new WebPicture(picWeb_, [this] { imgWeb_Click(); });
    imgWeb->setObjectName(QStringLiteral("imgWeb"));
    imgWeb->setPixmap(::pictures::imageList(QStringLiteral("imlstMisc")).pixmap(1));
    imgWeb->setToolTip(QStringLiteral("Ir a la pagina web de Brumelia"));
    imgWeb->setCursor(Qt::PointingHandCursor);
    const int width = common::twipsToPx(kWebPictureWidthTw);
    picWeb_->setGeometry(common::twipsToPx(kWebPictureLeftTw), 0, width, toolbar_->sizeHint().height());
    imgWeb->setGeometry(0, 0, width, picWeb_->height());
    placeWebPicture();
}

void MDIForm1::placeWebPicture()
{
    // Larger fonts or captions than the design's push the buttons further right; a
    // button under the picture would lose its clicks to the web page.
    int end = 0;
    for (QAction *a : toolbar_->actions())
        if (QWidget *w = toolbar_->widgetForAction(a); w && w != picWeb_ && !w->isHidden())
            end = std::max(end, w->geometry().right() + 1);
    const int gap = end > 0 ? toolbar_->layout()->spacing() + 1 : 0;
    picWeb_->move(std::max(common::twipsToPx(kWebPictureLeftTw), end + gap), picWeb_->y());
}

bool MDIForm1::event(QEvent *e)
{
    // The frame's window hears of a close before the frame and the windows that watch it.
    if (e->type() == QEvent::WinIdChange && windowHandle())
        windowHandle()->installEventFilter(this);
    return QMainWindow::event(e);
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == windowHandle()) {
        if (e->type() != QEvent::Close || !common::brickBusy())
            return false;
        // The exchange ends in sight first: a send is not left to go on, and start the
        // program, after the window has gone. The questions come once it has ended.
        e->ignore();
        closeWhenFree_ = true;
        common::stopBrickExchange();
        return true;
    }
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (picWeb_)
            placeWebPicture();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void MDIForm1::Toolbar1_ButtonClick(QAction *button)
{
    if (button)
        runCommand(toolbarCommand(button->objectName()), *this);
}

void MDIForm1::imgWeb_Click() { runCommand(Command::GoWeb, *this); }

QAction *MDIForm1::menuAction(const QString &name) const
{
    for (QAction *a : menuBar()->actions()) {
        if (a->objectName() == name)
            return a;
        if (QMenu *m = a->menu())
            for (QAction *item : m->actions())
                if (item->objectName() == name)
                    return item;
    }
    for (QMenu *m : popups_)
        for (QAction *item : m->actions())
            if (item->objectName() == name)
                return item;
    return nullptr;
}

QMenu *MDIForm1::popupMenu(const QString &name) const
{
    for (QMenu *m : popups_)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

bool MDIForm1::brickLinkOn() const { return brick::ls().BrickLinkOn; }
bool MDIForm1::usbLinkOpen() const { return brick::ls().UsbLinkOpen; }

void MDIForm1::connectTool(bool connected) { ConnectTool(connected); }

void MDIForm1::programHelpOff()
{
    ed().HelpAvailable = false;
    // The help window showed the program that is gone.
    formAppHelp::closeHelp();
    if (programHelpOff_) {
        programHelpOff_();
        return;
    }
    if (QLabel *help = formMain_->findChild<QLabel *>(QStringLiteral("lblHelp"))) {
        QPalette p = help->palette();
        p.setColor(QPalette::WindowText, common::bgrColor(0xC0C0C0));
        help->setPalette(p);
        help->setToolTip(QStringLiteral("No hay ayuda para este programa"));
    }
}

bool MDIForm1::newProgram() { return mnuFileNuevo_Click(); }

bool MDIForm1::openProgram() { return openProgram_ && openProgram_(); }

void MDIForm1::saveProgram(bool saveAs)
{
    if (saveProgram_)
        saveProgram_(saveAs);
}

bool MDIForm1::build(int16_t request) { return windows_.build && windows_.build(request); }

void MDIForm1::showLinkAfterBuild() { brick::showLinkAfterBuild(); }

void MDIForm1::fullComConnect()
{
    if (windows_.connect)
        windows_.connect();
}

bool MDIForm1::brickRunProgram() { return brick::BrickRunProgram(); }

bool MDIForm1::brickTurnOff() { return brick::BrickTurnOff(); }

bool MDIForm1::showMonitorWarning() { return showAndWait(formMonitorWarning::create(this), 2.5); }

void MDIForm1::showWindow(Command c)
{
    const auto row = windows_.open.find(c);
    if (row != windows_.open.end())
        row->second();
}

void MDIForm1::exitProgram() { mnuFileSalir_Click(); }

QAction *MDIForm1::toolbarButton(int index) const
{
    return index >= 1 && index <= 13 ? buttons_[index] : nullptr;
}

void MDIForm1::setButtonPicture(int button, int picture)
{
    if (QAction *a = toolbarButton(button))
        a->setIcon(toolbarPictures().icon(picture));
}

void MDIForm1::setButtonCaption(int button, const QString &caption)
{
    if (QAction *a = toolbarButton(button))
        a->setText(caption);
}

void MDIForm1::setPortPanel(const QString &text) { program::setPortPanel(text); }

void MDIForm1::setBrickPanel(const QString &text) { program::setBrickPanel(text); }

void MDIForm1::ConnectTool(bool &BrickConnected) { brick::ConnectTool(BrickConnected); }

void MDIForm1::InterfaceMode(bool FullMode)
{
    for (int i = 0; formMain_ && i <= 6; ++i) {
        formMain_->imgTools(i)->setEnabled(FullMode);
        formMain_->imgTools(i)->setVisible(FullMode);
    }
    for (int i : {5, 6, 7, 13, 12}) {
        buttons_[i]->setEnabled(FullMode);
        buttons_[i]->setVisible(FullMode);
    }
}

bool MDIForm1::StoreConfig()
{
    return reportConfigWrite(editor::StoreConfig());
}

void MDIForm1::OpenConfig()
{
    EditorState &s = ed();
    if (s.ConfigFile.isEmpty())
        s.ConfigFile = configFilePath();
    const ConfigReading r =
        parseConfig(readConfigFile(s.ConfigFile).value_or(QByteArray()), s.Config);
    if (r.useDefaults)
        return;
    s.Config = r.config;
    InterfaceMode(s.Config.FullMode);
    if (const common::FileResult<void> opened = openConfiguredLibrary(s.Config.CLibFile); !opened.ok())
        common::showFileError(opened.error());
    reportConfigWrite(formMain_->optSysModeClick(s.Config.FullMode ? 0 : 1));
}

void MDIForm1::mnuFileSalir_Click() { close(); }

bool MDIForm1::mnuFileNuevo_Click()
{
    EditorState &s = ed();
    if (s.ProgramChanged) {
        const common::MsgAnswer a =
            common::showMessage(QStringLiteral("Aviso"),
                                QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?"),
                                common::MsgIcon::Question, common::MsgButtons::YesNoCancel);
        // Cancel, Escape or closing the question keeps the program, and so does a save
        // that was cancelled or failed.
        if (a == common::MsgAnswer::Cancel || (a == common::MsgAnswer::Yes && !(saveProgram_ && saveProgram_(true))))
            return false;
    }
    // A waiting insert or replace, or an open block window, would land in the new program.
    programReplacing();
    cancelPendingEdit();
    LibraryLoader &lib = libraryLoader();
    program::setLibraryPanel(libraryPanelText(lib.model()));
    program::setMemoryPanel(program::memoryPanelText(std::nullopt, 0, lib.memory()));
    s.ProgramTitle = QStringLiteral("Mi Programa.gtf");
    s.ProgramPath = common::programFile(s.ProgramTitle);
    formMain_->Form_Load();
    // AutoConnect was just switched off, so the copy is never written back.
    bool open = brick::ls().UsbLinkOpen;
    ConnectTool(open);
    formMain_->DrawAppendedGrafo();
    s.EditorReturned = true;
    RefreshPanelObjects();
    s.PendingRefresh = false;
    return true;
}

void MDIForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    queueResize();
}

void MDIForm1::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        queueResize();
}

// One handler run per burst of resize events, outside the event that raised them,
// so that its messages and waits never nest inside a resize.
void MDIForm1::queueResize()
{
    if (resizeQueued_)
        return;
    resizeQueued_ = true;
    QMetaObject::invokeMethod(this, &MDIForm1::Form_Resize, Qt::QueuedConnection);
}

void MDIForm1::Form_Resize()
{
    resizeQueued_ = false;
    // Restored to normal size, the frame is maximised again; minimised stays minimised.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        showMaximized();

    // A resize during the start-up's own waits only fits the workspace and checks.
    const bool startup = ed().FirstResize == 1 && !startupRunning_;
    if (startup) {
        startupRunning_ = true;
        const bool configured = startupConfigAndLibrary();
        libraryReadAtStart_ = configured;
        // The examples come from their own file, whatever became of the library.
        loadExampleMenus();
        if (!configured) {
            // The rest is skipped, but the workspace still shows.
            fitFormMain();
            ed().FirstResize = 0;
            mnuFileNuevo_Click();
            startupRunning_ = false;
            emit startupFinished();
            return;
        }
    }
    fitFormMain();
    CheckLibControlCode();
    if (!startup)
        return;
    if (!(ed().Config.DontShows & kDontShowWelcome))
        showAndWait(formWelcome::create(this), 2.5);
    ed().FirstResize = 0;
    mnuFileNuevo_Click();
    startupRunning_ = false;
    emit startupFinished();
}

bool MDIForm1::startupConfigAndLibrary()
{
    EditorState &s = ed();
    LibraryLoader &lib = libraryLoader();
    s.Config.ComInUse = 1;
    s.Config.ShowEmptyIcons = true;
    s.Config.FullMode = false;
    lib.clearControlCode();
    s.ConfigFile = configFilePath();
    if (!readOrWriteConfig())
        return false;
    if (const common::FileResult<void> read = lib.readLines(); !read.ok()) {
        reportResizeFailure(kBrokenLibrary, read.error().text);
        return false;
    }
    program::setLibraryPanel(libraryPanelText(lib.model()));
    program::setMemoryPanel(program::memoryPanelText(std::nullopt, 0, lib.memory()));
    return true;
}

bool MDIForm1::readOrWriteConfig()
{
    EditorState &s = ed();
    // Config.txt never stops the start-up: a file that cannot be read takes the defaults,
    // and one that cannot be written (a read-only program folder) is reported once by
    // the write below. Only a library that does not open stops it.
    (void)common::createFileIfMissing(s.ConfigFile);
    const common::FileResult<QByteArray> bytes = readConfigFile(s.ConfigFile);
    // One box for the file: a Config.txt that cannot be read (a folder) cannot be written either.
    const bool unreadable = !bytes && QFile::exists(s.ConfigFile);
    if (unreadable)
        reportResizeFailure(kFileAccessFailure, bytes.error().text);
    AppConfig start = s.Config;
    start.CLibFile = defaultLibraryPath();
    const ConfigReading r = parseConfig(bytes.value_or(QByteArray()), start);
    // A configured library missing at this start stays in Config.txt for the next.
    const auto opened = [&] {
        const common::FileResult<void> open = openConfiguredLibrary(s.Config.CLibFile);
        if (!open.ok())
            reportResizeFailure(kFileNotFound, open.error().text);
        return open.ok();
    };
    if (r.useDefaults) {
        s.Config.CLibFile = defaultLibraryPath();
        if (!opened())
            return false;
        InterfaceMode(s.Config.FullMode);
    } else {
        s.Config = r.config;
        InterfaceMode(s.Config.FullMode);
        if (!opened())
            return false;
    }
    // The mode button applies the mode again and writes the file, defaults or not, in
    // one write that changes it only when what it holds differs. Told as every write
    // is, a failure as one of the resize.
    const common::FileResult<void> stored = formMain_->optSysModeClick(s.Config.FullMode ? 0 : 1);
    if (!unreadable || stored.ok())
        common::reportWrite(stored, [this](const common::FileError &error) {
            reportResizeFailure(kFileAccessFailure, error.text);
        });
    return true;
}

void MDIForm1::reportResizeFailure(int number, const QString &description)
{
    common::showMessage(QStringLiteral("Error"), resizeFailureText(ed().ConfigFile, number, description));
}

void MDIForm1::loadExampleMenus()
{
    EditorState &s = ed();
    s.Examples = readExampleList();
    const ExampleList &l = s.Examples;
    for (const ExampleMenuDef &m : exampleMenus()) {
        QMenu *menu = popupMenu(QString::fromLatin1(m.menu));
        menu->clear();
        for (int i = 0; i < m.itemCount; ++i) {
            const bool listed = i < l.counts[m.list];
            QString caption = listed ? l.captions[m.list][i]
                                     : QString::fromLatin1(i == 0 ? m.designCaption : kNoExampleCaption);
            // An ampersand of a caption is text, not a shortcut mark.
            QAction *a = menu->addAction(caption.replace(u'&', QStringLiteral("&&")));
            a->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(m.items)).arg(i));
            a->setVisible(i == 0 || listed);
            connect(a, &QAction::triggered, this, [this, list = m.list, i] { mnuProgList_Click(list, i); });
        }
    }
    if (!l.readFailure.isEmpty())
        common::showMessage(QStringLiteral("Aviso"),
                            common::programFile(QString::fromLatin1(kExampleListFile)) + QStringLiteral("\r\n") +
                                l.readFailure,
                            common::MsgIcon::Exclamation);
    if (l.stoppedAt)
        common::showMessage(QStringLiteral("Aviso"),
                            common::programFile(QString::fromLatin1(kExampleListFile)) +
                                QStringLiteral("\r\nLa entrada %1 no es valida (%2): la lista de ejemplos termina antes.")
                                    .arg(*l.stoppedAt)
                                    .arg(l.stopReason),
                            common::MsgIcon::Exclamation);
}

void MDIForm1::mnuProgList_Click(int list, int item)
{
    const ExampleList &l = ed().Examples;
    const QString file = l.ExampleFiles[list][item];
    const QString help = l.ExampleHelps[list][item];
    if (!opensExample(file))
        return;
    if (!isPlainExampleName(file) || (namesHelp(help) && !isPlainExampleName(help))) {
        common::showMessage(QStringLiteral("Aviso"),
                            QStringLiteral("El programa de ejemplo no esta en la carpeta del programa: ") + file,
                            common::MsgIcon::Exclamation);
        return;
    }
    const QString path = common::programFile(file.trimmed());
    if (!QFile::exists(path)) {
        common::showMessage(QStringLiteral("Aviso"), QStringLiteral("No se encuentra el programa de ejemplo ") + path,
                            common::MsgIcon::Exclamation);
        return;
    }
    // The help follows the program only once it is open: a cancelled save question
    // leaves the program on screen with its own help.
    if (openExample_(file.trimmed()))
        OpenHelp(help);
}

void MDIForm1::OpenHelp(const QString &HelpName)
{
    EditorState &s = ed();
    QString failure;
    if (namesHelp(HelpName)) {
        const common::FileResult<QString> text = readHelpText(HelpName);
        if (text) {
            s.ProgHelpText = *text;
            s.HelpAvailable = true;
            formAppHelp::refreshHelp();
            if (QLabel *label = formMain_->findChild<QLabel *>(QStringLiteral("lblHelp"))) {
                // Blue while it can be clicked: greyed with the workspace, it looks greyed.
                QPalette p = label->palette();
                for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                    p.setColor(g, QPalette::WindowText, QColor(0, 0, 255));
                p.setColor(QPalette::Disabled, QPalette::WindowText,
                           formMain_->palette().color(QPalette::Disabled, QPalette::WindowText));
                label->setPalette(p);
                label->setToolTip(QStringLiteral("Haga click aqui para ver la ayuda del programa"));
            }
            return;
        }
        // A missing help is no help; one that is there but cannot be shown (far too
        // long) is said, as the example list's failures are.
        const QString path = common::programFile(HelpName.trimmed());
        if (QFile::exists(path))
            failure = path + QStringLiteral("\r\n") + text.error().text;
    }
    programHelpOff();
    if (!failure.isEmpty())
        common::showMessage(QStringLiteral("Aviso"), failure, common::MsgIcon::Exclamation);
}

void MDIForm1::fitFormMain()
{
    formMainWindow_->setGeometry(QRect(QPoint(0, 0), area_->viewport()->size()));
    formMainWindow_->show();
    if (waiting_)
        placeCentred(waiting_, waitingDivisor_);
}

void MDIForm1::CheckLibControlCode()
{
    // The window manager's maximise arrives while a start-up box is open, or just after:
    // before the start-up has read the library there is nothing to check yet; then one
    // box per start, and none over an open one.
    if (libraryBoxOpen_ || (startupRunning_ && (!libraryReadAtStart_ || libraryReportedAtStart_)))
        return;
    if (!libraryLoader().checkControlCode()) {
        libraryBoxOpen_ = true;
        libraryReportedAtStart_ = startupRunning_;
        common::showMessage(QStringLiteral("Error"),
                            QString::fromLatin1(kLibraryCheckFailed),
                            common::MsgIcon::Critical);
        libraryBoxOpen_ = false;
    }
}

void MDIForm1::showBrickBusy(bool busy)
{
    if (busy) {
        greyWhileBusy();
        return;
    }
    for (const QPointer<QWidget> &w : std::exchange(greyed_, {}))
        if (w)
            w->setEnabled(true);
    // Queued: the exchange's caller still has its last steps to take.
    if (std::exchange(closeWhenFree_, false))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MDIForm1::greyWhileBusy()
{
    if (!common::brickBusy())
        return;
    const QObject *own = common::brickBusyWindow();
    std::vector<QWidget *> parts{menuBar(), toolbar_};
    parts.insert(parts.end(), popups_.begin(), popups_.end());
    for (QMdiSubWindow *sub : area_->subWindowList())
        if (sub->widget() != own)
            parts.push_back(sub);
    for (QWidget *w : parts) {
        if (!w->isEnabled())
            continue;
        w->setEnabled(false);
        greyed_.emplace_back(w);
    }
    // Painted now, between two commands: left to the next turn of events, the paint
    // would run inside the wait of a packet and hold the download up.
    if (!greyed_.empty() && isVisible())
        repaint();
}

void MDIForm1::closeEvent(QCloseEvent *e)
{
    // The program first, then the source editor's text. Asked here rather than by a
    // filter on the frame: Qt walks the frame's filters by position, and one installed
    // while the question is open (the menu bar's, once Alt has gone down, as for Alt+F4)
    // would run the filters after it again, and the question with them.
    if (!askToSaveChanges() || (windows_.sourceMayGo && !windows_.sourceMayGo())) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
    if (e->isAccepted())
        emit closing();
}

void MDIForm1::placeCentred(QMdiSubWindow *child, double heightDivisor)
{
    const double left = width() / 2.0 - child->width() / 2.0;
    const double top = height() / heightDivisor - child->height() / 2.0;
    child->move(static_cast<int>(left), static_cast<int>(top));
}

bool MDIForm1::showAndWait(QMdiSubWindow *child, double heightDivisor)
{
    QPointer<QMdiSubWindow> w(child);
    waiting_ = child;
    waitingDivisor_ = heightDivisor;
    placeCentred(child, heightDivisor);
    child->show();
    area_->setActiveSubWindow(child);
    QEventLoop loop;
    connect(child, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Closing the frame ends the program, and the wait with it (a quit of the
    // application ends every event loop by itself).
    connect(this, &MDIForm1::closing, &loop, &QEventLoop::quit);
    if (w && !ed().DialogDone)
        loop.exec();
    return ed().DialogDone;
}

} // namespace editor
