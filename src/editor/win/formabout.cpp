/*
 * Builds a frameless, fixed-size About dialog with the intro picture, the library banner and a
 * single Aceptar button. showAbout creates a modeless instance that deletes itself on close, sizes
 * it and centres it on the primary screen. changeEvent closes the window as soon as it loses
 * activation after having been active once.
 */
#include "editor/win/formabout.h"

#include "editor/frametexts.h"
#include "editor/library.h"

#include "pictures/imagelist.h"

#include <QEvent>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace editor {

formAbout::formAbout(QWidget *parent)
    // A fixed border without a title bar: no title-bar buttons, and no caption of its own.
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      lblInfo_(new QLabel(this))
{
    setObjectName(QStringLiteral("formAbout"));
    auto *imgIntro = new QLabel(this);
    imgIntro->setObjectName(QStringLiteral("imgIntro"));
    const QPixmap intro = ::pictures::imageList(QStringLiteral("imlstIntro")).pixmap(2);
    imgIntro->setPixmap(intro);
    // With no intro picture the label still keeps a 480 by 300 pixel area, so the dialog keeps its
    // shape.
    imgIntro->setMinimumSize(intro.isNull() ? QSize(480, 300) : intro.size());
    imgIntro->setAlignment(Qt::AlignCenter);

    const LibraryLoader &lib = libraryLoader();
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setTextFormat(Qt::PlainText);
    // The banner keeps CR LF; the label breaks lines at LF alone.
    lblInfo_->setText(aboutBanner(lib.setVersion(), lib.version(), lib.controlCode()).remove(QLatin1Char('\r')));

    auto *ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    // Closing an instance from showAbout also deletes it, through WA_DeleteOnClose.
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    auto *border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);
    auto *layout = new QVBoxLayout(border);
    layout->addWidget(imgIntro);
    layout->addWidget(lblInfo_);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The dialog takes exactly the size its contents ask for and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

formAbout *formAbout::showAbout(QWidget *parent)
{
    auto *about = new formAbout(parent);
    about->setAttribute(Qt::WA_DeleteOnClose);
    // The size is settled before frameGeometry is read, so the centring uses the final size.
    about->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = about->frameGeometry();
        r.moveCenter(screen->geometry().center());
        about->move(r.topLeft());
    }
    about->show();
    about->activateWindow();
    return about;
}

void formAbout::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Only activation changes matter here. wasActive_ lets a deactivation close the window only
    // after it has been active once, so losing focus before its first activation leaves it open.
    if (e->type() != QEvent::ActivationChange)
        return;
    // Clicking anywhere else closes it, as Aceptar does.
    if (isActiveWindow())
        wasActive_ = true;
    else if (wasActive_)
        close();
}

} // namespace editor
