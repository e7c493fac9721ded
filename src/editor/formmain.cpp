/*
 * Builds the workspace window as an empty stretch with the status bar beneath it, and runs the
 * new-program reset as soon as it is constructed. The frame later calls createPanels, which makes
 * seven labels and hooks ed().Panels.changed to showPanel, so every later set or show on the
 * shared panel state reaches its label. The destructor unhooks that callback. optSysModeClick
 * hands the chosen interface mode to the frame, records it in the shared config and writes the
 * config out.
 */
#include "formmain.h"

#include "config.h"
#include "mdiform1.h"
#include "model.h"

#include "common/units.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace editor {

FormMain::FormMain(MDIForm1 *frame, QWidget *parent)
    : QWidget(parent), frame_(frame), sbar_(new QStatusBar(this))
{
    setObjectName(QStringLiteral("formMain"));
    sbar_->setObjectName(QStringLiteral("sbarMain"));
    sbar_->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch takes all spare height, which keeps the status bar pinned to the bottom edge.
    layout->addStretch(1);
    layout->addWidget(sbar_);
    Form_Load();
}

// The shared panel state outlives this window, so its callback must stop pointing at it here.
FormMain::~FormMain() { ed().Panels.changed = nullptr; }

void FormMain::Form_Load()
{
    ResetProgramModel();
    frame_->setWindowTitle(QStringLiteral("Tarvok Lab 2.0 : ") + ed().ProgramTitle);
    bool off = false;
    frame_->ConnectTool(off);
}

void FormMain::createPanels()
{
    struct Panel {
        const char *text;
        int width; // twips
        const char *tip;
    };
    static const Panel table[8] = {
        {"", 0, ""},
        {"USB", 800, "Numero de Puerto de Conexion con el Ladrillo"},
        {"Ladrillo: Ninguno", 3700, "Modelo del Ladrillo Conectado"},
        {"Libreria: K3Q5", 2000, "Modelo de Ladrillo de la Libreria de Compilacion Activa"},
        {"Objetos: 0/0", 2000, "Objetos Contenidos en el Programa: Visibles/Totales"},
        {"Memoria: 0/255", 2000, "Memoria Usada/Disponible"},
        {"Editor: Normal", 2600, "Estado del Editor de Grafos"},
        {"Cancelar Insertar", 2500, ""},
    };
    // Entry 0 of the table and slot 0 of panels_ stay unused, so panel numbers run 1..7 as they do
    // in the shared state.
    for (int i = 1; i <= 7; ++i) {
        auto *label = new QLabel(sbar_);
        label->setObjectName(QStringLiteral("Panels(%1)").arg(i));
        label->setFixedWidth(common::twipsToPx(table[i].width));
        label->setToolTip(QString::fromUtf8(table[i].tip));
        // Panels 1..6 are sunken and left-aligned. Panel 7 is raised and centred, and it starts
        // hidden.
        if (i < 7) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        } else {
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        }
        sbar_->addWidget(label);
        panels_[i] = label;
    }
    StatusPanels &p = ed().Panels;
    // The callback is hooked before the texts are set, so each set and show below reaches its
    // label through showPanel.
    p.changed = [this](int panel) { showPanel(panel); };
    for (int i = 1; i <= 7; ++i)
        p.set(i, QString::fromUtf8(table[i].text));
    for (int i = 1; i <= 6; ++i)
        p.show(i, true);
    p.show(7, false);
}

void FormMain::showPanel(int index)
{
    // Before createPanels every slot is null, and an index outside 1..7 would fall off the array,
    // so both are ignored.
    if (index < 1 || index > 7 || !panels_[index])
        return;
    panels_[index]->setText(ed().Panels.text[index]);
    panels_[index]->setVisible(ed().Panels.visible[index]);
}

bool FormMain::optSysModeClick(int index, QString *error)
{
    EditorState &s = ed();
    // A config file name shorter than four characters leaves the mode unchanged, writes nothing
    // and reports success.
    if (s.ConfigFile.size() < 4)
        return true;
    const bool full = index == 0;
    frame_->InterfaceMode(full);
    s.Config.FullMode = full;
    return StoreConfig(error);
}

void FormMain::DrawAppendedGrafo() {}

} // namespace editor
