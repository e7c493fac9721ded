// Opens one document through the desktop's opener, as "Ayuda General" does, then ends as
// the application does: its QApplication goes, and with it every object it owns.
// Exit status 0 when the document opened, 1 when not, 2 for a wrong command line.
#include "common/win/widgetservices.h"

#include "common/services.h"

#include <QApplication>
#include <QUrl>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 2)
        return 2;
    return common::desktopDocuments().open(QUrl::fromLocalFile(args[1])) ? 0 : 1;
}
