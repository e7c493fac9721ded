// The application's own save dialog: it asks nothing before a name that is there, so
// that the one question comes in the application's words, for the name really written.
#include "common/win/widgetservices.h"

#include "common/services.h"
#include "common/textfile.h"
#include "support/fakes.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SaveDialog, OnlyTheApplicationAsksBeforeAFileIsReplaced)
{
    common::installWidgetServices();
    QTemporaryDir folder;
    const QString victim = folder.filePath(QStringLiteral("victim.gtf"));
    ASSERT_TRUE(common::writeWholeFile(victim, "someone else's program").ok());
    for (const char *typed : {"victim.gtf", "victim"}) {
        SCOPED_TRACE(typed);
        testing_support::ScriptedMessages answers; // the application's question, answered No
        int dialogs = 0;
        bool confirmsItself = false;
        bool qtAsked = false;
        // Two hands: a box the dialog opens from its Save comes up inside the dialog hand's
        // call, and a timer does not fire again while its own handler runs.
        QTimer boxHand;
        QObject::connect(&boxHand, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                qtAsked = true;
                box->reject();
            }
        });
        QTimer dialogHand;
        QObject::connect(&dialogHand, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const bool seen = dialog->property("seen").toBool();
            dialog->setProperty("seen", true);
            if (seen || dialogs++ > 0) {
                // Shown again after No, or still open after its own question.
                dialog->reject();
                return;
            }
            confirmsItself = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // Typed in the name box, as the user does, then its Save button.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "no name box";
                dialog->reject();
                return;
            }
            name->setText(QString::fromLatin1(typed));
            static_cast<QDialog *>(dialog)->accept();
        });
        boxHand.start(10);
        dialogHand.start(10);
        const std::optional<QString> chosen =
            common::chooseSaveFile(QStringLiteral("Guardar Programa Grafico"), folder.path(),
                                   QStringLiteral("Programas Graficos (*.gtf)"), QStringLiteral(".gtf"));
        EXPECT_FALSE(confirmsItself);
        EXPECT_FALSE(qtAsked);
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_EQ(answers.shown[0].text, QString::fromUtf8("El archivo victim.gtf ya existe.\r\n¿Desea reemplazarlo?"));
        // No brings the dialog back; its cancel chooses nothing.
        EXPECT_EQ(dialogs, 2);
        EXPECT_FALSE(chosen);
    }
    EXPECT_EQ(common::readWholeFile(victim), QByteArray("someone else's program"));
}
