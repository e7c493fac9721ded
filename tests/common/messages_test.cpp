// The application's message boxes as the user answers them from the keyboard: every
// answer has its letter, alone or with Alt.
#include "common/win/widgetservices.h"

#include "common/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using common::MsgAnswer;
using common::MsgButtons;

namespace {

struct Seen {
    QStringList texts;
    MsgAnswer answer = MsgAnswer::Ok;
    bool unanswered = false;
};

// Shows a box, notes its buttons' texts and presses `key` in it.
Seen answerWith(MsgButtons buttons, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Seen seen;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // A key that answers nothing leaves the box open: the test ends it as Escape does.
        QTimer::singleShot(500, box, [box, &seen] {
            seen.unanswered = true;
            box->reject();
        });
        for (QAbstractButton *b : box->buttons())
            seen.texts << b->text();
        // Alt and a letter goes through the shortcuts of the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, key, modifiers);
    });
    seen.answer = common::showMessage(QStringLiteral("Aviso"), QStringLiteral("Desea Guardar los Cambios?"),
                                      common::MsgIcon::Question, buttons);
    seen.texts.sort();
    return seen;
}

} // namespace

TEST(MessageBoxes, EveryAnswerHasItsOwnLetter)
{
    common::installWidgetServices();
    const struct {
        MsgButtons buttons;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        MsgAnswer answer;
        QStringList texts;
    } cases[] = {
        {MsgButtons::YesNoCancel, Qt::Key_N, Qt::NoModifier, MsgAnswer::No, {"&Cancelar", "&No", "&Sí"}},
        {MsgButtons::YesNoCancel, Qt::Key_N, Qt::AltModifier, MsgAnswer::No, {"&Cancelar", "&No", "&Sí"}},
        {MsgButtons::YesNoCancel, Qt::Key_S, Qt::NoModifier, MsgAnswer::Yes, {"&Cancelar", "&No", "&Sí"}},
        {MsgButtons::YesNoCancel, Qt::Key_C, Qt::AltModifier, MsgAnswer::Cancel, {"&Cancelar", "&No", "&Sí"}},
        {MsgButtons::YesNo, Qt::Key_N, Qt::NoModifier, MsgAnswer::No, {"&No", "&Sí"}},
        {MsgButtons::YesNo, Qt::Key_S, Qt::AltModifier, MsgAnswer::Yes, {"&No", "&Sí"}},
        {MsgButtons::OkCancel, Qt::Key_C, Qt::NoModifier, MsgAnswer::Cancel, {"&Aceptar", "&Cancelar"}},
        {MsgButtons::OkCancel, Qt::Key_A, Qt::NoModifier, MsgAnswer::Ok, {"&Aceptar", "&Cancelar"}},
        {MsgButtons::Ok, Qt::Key_A, Qt::AltModifier, MsgAnswer::Ok, {"&Aceptar"}},
        {MsgButtons::YesNoDefaultNo, Qt::Key_S, Qt::NoModifier, MsgAnswer::Yes, {"&No", "&Sí"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << int(c.buttons) << " key " << QTest::toString(c.key)
                                        << " modifiers " << int(c.modifiers));
        const Seen seen = answerWith(c.buttons, c.key, c.modifiers);
        EXPECT_EQ(seen.texts.join(QLatin1Char(' ')).toStdString(), c.texts.join(QLatin1Char(' ')).toStdString());
        EXPECT_FALSE(seen.unanswered);
        EXPECT_EQ(seen.answer, c.answer);
    }
}

// A letter no answer has leaves the question open.
TEST(MessageBoxes, AnotherLetterAnswersNothing)
{
    common::installWidgetServices();
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTimer::singleShot(500, box, [box] { box->reject(); });
        QTest::keyClick(box, Qt::Key_X);
        QTest::keyClick(box, Qt::Key_X, Qt::AltModifier);
        QTest::qWait(50);
        stillOpen = box->isVisible();
        QTest::keyClick(box, Qt::Key_N);
    });
    EXPECT_EQ(common::showMessage(QStringLiteral("Aviso"), QStringLiteral("Desea Guardar los Cambios?"),
                                  common::MsgIcon::Question, MsgButtons::YesNoCancel),
              MsgAnswer::No);
    EXPECT_TRUE(stillOpen);
}

// A question whose Yes replaces a file is answered No by Enter as well as by Escape.
TEST(MessageBoxes, ADefaultNoQuestionTakesNoForEnterAndEscape)
{
    common::installWidgetServices();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        QStringList buttons;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !buttons.isEmpty())
                return;
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            QTest::keyClick(box, key);
        });
        poll.start(10);
        const common::MsgAnswer a = common::showMessage(QStringLiteral("Aviso"), QStringLiteral("¿Reemplazar?"),
                                                        common::MsgIcon::Exclamation,
                                                        common::MsgButtons::YesNoDefaultNo);
        EXPECT_EQ(a, common::MsgAnswer::No);
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({QStringLiteral("&No"), QString::fromUtf8("&Sí")}));
    }
    common::setMessageService(nullptr);
    common::setFileChooser(nullptr);
    common::setDocumentOpener(nullptr);
}

// A box asked while no window is active (the second question of a close, once the
// first is answered) belongs to the main window all the same; otherwise to the active one.
TEST(MessageBoxes, ABoxBelongsToTheActiveWindowOrElseToTheMainWindow)
{
    common::installWidgetServices();
    QWidget main;
    QWidget other;
    common::setMainWindow(&main);
    main.show();
    other.show();
    const auto parentOfABox = [] {
        QWidget *parent = nullptr;
        QTimer::singleShot(0, [&parent] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            parent = box->parentWidget();
            box->reject();
        });
        common::showMessage(QStringLiteral("Aviso"), QStringLiteral("Desea Guardar los Cambios?"),
                            common::MsgIcon::Question, MsgButtons::YesNoCancel);
        return parent;
    };
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(parentOfABox(), &main);
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(parentOfABox(), &other);
    common::setMainWindow(nullptr);
    common::setMessageService(nullptr);
}
