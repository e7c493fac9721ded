// Every file dialog and message box draws with the same icons, so that the pictures
// Qt's pixmap cache keeps for an icon are kept once, not once more at every Abrir.
#include "common/win/sharedicons.h"
#include "common/win/widgetservices.h"

#include "common/services.h"

#include <QApplication>
#include <QFileDialog>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The icons of the open dialog's buttons, as the file-chooser seam shows it to Abrir.
std::vector<qint64> openDialogIcons()
{
    std::vector<qint64> keys;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        for (const QToolButton *b : dialog->findChildren<QToolButton *>())
            if (!b->icon().isNull())
                keys.push_back(b->icon().cacheKey());
        dialog->reject();
    });
    poll.start(5);
    const std::optional<QString> chosen =
        common::fileChooser().openFile(QStringLiteral("Abrir Programa Grafico"), QDir::tempPath(),
                                       QStringLiteral("Archivos de Lenguaje Grafico (*.gtf *.GTF)"));
    EXPECT_FALSE(chosen.has_value());
    return keys;
}

} // namespace

TEST(SharedIcons, EveryOpenDialogShowsTheIconsOfTheFirst)
{
    common::installWidgetServices();
    const std::vector<qint64> first = openDialogIcons();
    // Back, forward, up, new folder, list and detail view.
    EXPECT_GE(first.size(), 6u);
    const QStyle *style = QApplication::style();
    common::installWidgetServices();
    EXPECT_EQ(QApplication::style(), style);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(openDialogIcons(), first) << "dialog " << i + 2;
}

// Each picture the dialogs and boxes ask for is one icon per direction, and it looks
// as the application's own style draws it.
TEST(SharedIcons, APictureIsOneIconForEachDirectionAndLooksAsBefore)
{
    common::shareStandardIcons();
    const auto *style = dynamic_cast<const QProxyStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxCritical, QStyle::SP_DirIcon,               QStyle::SP_FileIcon,
        QStyle::SP_ArrowBack,          QStyle::SP_ArrowForward,          QStyle::SP_FileDialogNewFolder,
        QStyle::SP_FileDialogToParent, QStyle::SP_FileDialogListView,    QStyle::SP_FileDialogDetailedView,
    };
    for (const QStyle::StandardPixmap p : pictures) {
        SCOPED_TRACE(int(p));
        const QIcon icon = style->standardIcon(p);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(style->standardIcon(p).cacheKey(), icon.cacheKey());
        EXPECT_EQ(style->standardIcon(p, &rightToLeft).cacheKey(), style->standardIcon(p, &rightToLeft).cacheKey());
        EXPECT_EQ(icon.pixmap(32).toImage(), plain->standardIcon(p).pixmap(32).toImage());
        EXPECT_EQ(style->standardIcon(p, &rightToLeft).pixmap(16).toImage(),
                  plain->standardIcon(p, &rightToLeft).pixmap(16).toImage());
    }
    // Right to left, back points the other way.
    EXPECT_NE(style->standardIcon(QStyle::SP_ArrowBack, &rightToLeft).pixmap(16).toImage(),
              style->standardIcon(QStyle::SP_ArrowBack).pixmap(16).toImage());
}
