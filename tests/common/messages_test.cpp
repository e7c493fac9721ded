// The message boxes as the application shows them.
#include "common/win/widgetservices.h"

#include "common/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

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
        EXPECT_EQ(buttons, QStringList({QStringLiteral("No"), QString::fromUtf8("Sí")}));
    }
    common::setMessageService(nullptr);
    common::setFileChooser(nullptr);
    common::setDocumentOpener(nullptr);
}

} // namespace
