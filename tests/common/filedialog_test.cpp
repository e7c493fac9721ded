// The application's own file dialog keeps nothing of itself once it is closed.
#include "common/win/widgetservices.h"

#include "common/services.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

// The file list's header shows a picture before "Nombre", asked of the model at every
// paint: a new picture at each would stay in the pixmap cache under a key of its own,
// for every dialog of a session. One picture serves every paint of every dialog.
TEST(FileDialog, TheHeaderPictureIsOneForTheWholeRun)
{
    common::installWidgetServices();
    QTemporaryDir folder;
    QList<qint64> pictures;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!list) {
            ADD_FAILURE() << "no file list";
        } else {
            for (int paint = 0; paint < 2; ++paint) {
                const QVariant picture = list->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole);
                pictures << qvariant_cast<QPixmap>(picture).cacheKey();
            }
        }
        dialog->reject();
    });
    hand.start(10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(common::fileChooser().openFile(QStringLiteral("Abrir Programa Grafico"), folder.path(),
                                                    QStringLiteral("Programas Graficos (*.gtf)")));
        EXPECT_FALSE(common::fileChooser().saveFile(QStringLiteral("Guardar Programa Grafico"), folder.path(),
                                                    QStringLiteral("Programas Graficos (*.gtf)")));
    }
    ASSERT_EQ(pictures.size(), 8);
    EXPECT_NE(pictures[0], 0);
    for (const qint64 key : pictures)
        EXPECT_EQ(key, pictures[0]);
}
