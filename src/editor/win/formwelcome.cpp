#include "editor/win/formwelcome.h"

#include "editor/config.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"

#include "pictures/imagelist.h"

#include "common/win/childwindow.h"
#include "common/win/windowkeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

using namespace program;

namespace {
// Until the welcome art is drawn the picture keeps this size.
const QSize kIntroSize(480, 300);
} // namespace

formWelcome::formWelcome(MDIForm1 *frame)
    : frame_(frame), chkDontShow_(new QCheckBox(this)), cmdAccept_(new QPushButton(this))
{
    setObjectName(QStringLiteral("formWelcome"));
    // A single fixed border and no title bar: nothing to minimise, maximise or close.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *imgIntro = new QLabel(this);
    imgIntro->setObjectName(QStringLiteral("imgIntro"));
    const QPixmap intro = ::pictures::imageList(QStringLiteral("imlstIntro")).pixmap(2);
    imgIntro->setPixmap(intro);
    imgIntro->setMinimumSize(intro.isNull() ? kIntroSize : intro.size());
    imgIntro->setAlignment(Qt::AlignCenter);

    chkDontShow_->setObjectName(QStringLiteral("chkDontShow"));
    chkDontShow_->setText(QStringLiteral("No volver a mostrar esta pantalla"));
    cmdAccept_->setObjectName(QStringLiteral("CmdAccept"));
    cmdAccept_->setText(QStringLiteral("Aceptar"));
    cmdAccept_->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imgIntro);
    auto *row = new QHBoxLayout;
    row->addWidget(chkDontShow_);
    row->addStretch(1);
    row->addWidget(cmdAccept_);
    layout->addLayout(row);

    connect(chkDontShow_, &QCheckBox::toggled, this, [](bool ticked) {
        AppConfig &c = ed().Config;
        c.DontShows = withDontShow(c.DontShows, kDontShowWelcome, ticked);
    });
    connect(cmdAccept_, &QPushButton::clicked, this, &formWelcome::CmdAccept_Click);
    // Ready for Enter; given before the window shows, so that its activation keeps it.
    cmdAccept_->setFocus();
}

void formWelcome::keyPressEvent(QKeyEvent *e)
{
    // "Aceptar" is the only way out, for Escape as well.
    const auto accept = [this] { CmdAccept_Click(); };
    if (!common::takeWindowKey(this, e, accept, accept))
        QFrame::keyPressEvent(e);
}

QMdiSubWindow *formWelcome::create(MDIForm1 *frame)
{
    auto *w = new formWelcome(frame);
    // Another child becoming active is the user clicking elsewhere.
    QMdiSubWindow *sub = common::addChild(frame->mdiArea(), w,
                                          {.flags = common::kFramelessChild,
                                           .deactivated = [w] { w->CmdAccept_Click(); }});
    ed().DialogDone = false;
    return sub;
}

void formWelcome::CmdAccept_Click()
{
    if (closing_)
        return;
    closing_ = true;
    if (chkDontShow_->isChecked())
        frame_->StoreConfig();
    ed().DialogDone = true;
    common::closeChild(this);
}

} // namespace editor
