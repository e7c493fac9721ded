// Renders the picture set at build time, so that the application only unpacks bitmaps
// when it starts. Each <list>/<index>.svg under the source folder becomes
// <list>/<index>.pixels at its list's size (and the application icon at every icon side):
// the rows of premultiplied ARGB32 pixels as this machine holds them, top row first, the
// list's mask colour already made transparent. plain.qrc lists the pictures the main
// window shows as it starts, to be embedded as they are and used in place; packed.qrc
// all the others, to be compressed.
// Usage: picturebake SVG_FOLDER OUTPUT_FOLDER
#include "svgrender.h"

#include "pictures/listtable.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

bool bake(const QString &svg, QSize size, QRgb mask, const QString &outFolder, const QString &name,
          QStringList &written)
{
    QImage img = renderSvg(svg, size);
    if (mask)
        pictures::clearMaskPixels(reinterpret_cast<QRgb *>(img.bits()), qsizetype(img.width()) * img.height(), mask);
    QSaveFile file(QDir(outFolder).filePath(name));
    const auto bytes = qsizetype(img.width()) * img.height() * 4;
    Q_ASSERT(img.bytesPerLine() * img.height() == bytes);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(img.constBits()), bytes) != bytes || !file.commit()) {
        std::fprintf(stderr, "picturebake: cannot write %s\n", qPrintable(QDir(outFolder).filePath(name)));
        return false;
    }
    written << name;
    return true;
}

bool writeQrc(const QString &path, const QStringList &files)
{
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/pictures\">\n";
    for (const QString &f : files)
        qrc += "    <file>" + f.toUtf8() + "</file>\n";
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc) != qrc.size() || !file.commit()) {
        std::fprintf(stderr, "picturebake: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: picturebake SVG_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir source(args[1]);
    const QDir out(args[2]);
    QStringList plain, packed;
    for (const pictures::ListSpec &spec : pictures::kListSpecs) {
        const QString list = QString::fromLatin1(spec.name);
        if (!out.mkpath(list)) {
            std::fprintf(stderr, "picturebake: cannot create %s\n", qPrintable(out.filePath(list)));
            return 1;
        }
        const QSize size(spec.width, spec.height);
        int i = 1;
        for (; QFile::exists(source.filePath(QStringLiteral("%1/%2.svg").arg(list).arg(i))); ++i)
            if (!bake(source.filePath(QStringLiteral("%1/%2.svg").arg(list).arg(i)), size, spec.mask, out.path(),
                      QStringLiteral("%1/%2.pixels").arg(list).arg(i), spec.isShownAtStart(i) ? plain : packed))
                return 1;
        if (i == 1) {
            std::fprintf(stderr, "picturebake: no pictures in %s\n", qPrintable(source.filePath(list)));
            return 1;
        }
    }
    const QString icon = QString::fromLatin1(pictures::kApplicationList);
    for (int side : pictures::kApplicationIconSides)
        if (!bake(source.filePath(icon + QStringLiteral("/1.svg")), QSize(side, side), 0, out.path(),
                  QStringLiteral("%1/1-%2.pixels").arg(icon).arg(side), packed))
            return 1;

    return writeQrc(out.filePath(QStringLiteral("plain.qrc")), plain) &&
                   writeQrc(out.filePath(QStringLiteral("packed.qrc")), packed)
               ? 0
               : 1;
}
