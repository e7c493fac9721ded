#include "pictures/imagelist.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

// Outside the namespace: the resource initialiser is a global symbol. The pictures live in a
// static library, whose resource object the linker may otherwise leave out.
static void initPictureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures_svg);
        return true;
    }();
    (void)done;
}

namespace pictures {

namespace {

struct ListInfo {
    QSize size;
    std::optional<QRgb> mask;
};

const QHash<QString, ListInfo> &lists()
{
    static const QHash<QString, ListInfo> table = [] {
        QHash<QString, ListInfo> t;
        const QSize block(95, 119);
        for (const char *n : {"imlstGrafosFrame", "imlstGrafosMotores", "imlstGrafosSalidas", "imlstGrafosEntradas",
                              "imlstGrafosEsperas", "imlstGrafosCalculos", "imlstGrafosDecisiones", "imlstGrafosSaltos",
                              "imlstGrafosEspecial"})
            t.insert(QString::fromLatin1(n), {block, std::nullopt});
        // Palette cells and their tool buttons: 975 twips square.
        for (const char *n : {"imlstMotores", "imlstSalidas", "imlstEntradas", "imlstEsperas", "imlstCalculo",
                              "imlstDecisiones", "imlstSaltos"})
            t.insert(QString::fromLatin1(n), {QSize(65, 65), std::nullopt});
        // Items of the dialogs' picture-only lists, sized to fit a 330-twip list box.
        t.insert(QStringLiteral("imlstTeclas"), {QSize(48, 18), std::nullopt});
        t.insert(QStringLiteral("imlstToolBar"), {QSize(32, 32), std::nullopt});
        t.insert(QStringLiteral("imlstRobotCenter"), {QSize(144, 96), qRgb(0, 255, 0)});
        t.insert(QStringLiteral("imlstRobotCentSmall"), {QSize(144, 48), std::nullopt});
        t.insert(QStringLiteral("imgTarvokMode"), {QSize(48, 48), std::nullopt});
        t.insert(QStringLiteral("imlstMenuScreen"), {QSize(64, 64), std::nullopt});
        // The web picture is 5200 twips wide.
        t.insert(QStringLiteral("imlstMisc"), {QSize(346, 40), std::nullopt});
        t.insert(QStringLiteral("imlstIntro"), {QSize(400, 260), std::nullopt});
        t.insert(QStringLiteral("application"), {QSize(256, 256), std::nullopt});
        return t;
    }();
    return table;
}

QImage render(const QString &path, QSize size)
{
    QSvgRenderer svg(path);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (!svg.isValid())
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    return img;
}

} // namespace

ImageList::ImageList(QString name, QSize size, std::optional<QRgb> maskColour)
    : name_(std::move(name)), size_(size), mask_(maskColour)
{
}

// Only counts the pictures; each one is rendered the first time it is asked for, so a
// window that shows two pictures of a list does not pay for all of them.
void ImageList::load() const
{
    if (loaded_)
        return;
    loaded_ = true;
    initPictureResources();
    if (!size_.isValid())
        return;
    for (int i = 1; QFile::exists(picturePath(i)); ++i)
        images_.emplace_back();
}

QString ImageList::picturePath(int index) const
{
    return QStringLiteral(":/pictures/%1/%2.svg").arg(name_).arg(index);
}

int ImageList::count() const
{
    load();
    return static_cast<int>(images_.size());
}

QImage ImageList::image(int index) const
{
    load();
    if (index < 1 || index > static_cast<int>(images_.size()))
        return {};
    QImage &img = images_[index - 1];
    if (img.isNull()) {
        img = render(picturePath(index), size_);
        if (mask_)
            clearMaskColour(img, *mask_);
    }
    return img;
}

QPixmap ImageList::pixmap(int index) const { return QPixmap::fromImage(image(index)); }

QIcon ImageList::icon(int index) const { return QIcon(pixmap(index)); }

const ImageList &imageList(const QString &name)
{
    static QHash<QString, std::shared_ptr<ImageList>> made;
    auto it = made.find(name);
    if (it == made.end()) {
        const ListInfo info = lists().value(name);
        it = made.insert(name, std::make_shared<ImageList>(name, info.size, info.mask));
    }
    return **it;
}

QStringList listNames() { return lists().keys(); }

QSize listSize(const QString &name) { return lists().value(name).size; }

void clearMaskColour(QImage &image, QRgb maskColour)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb opaqueMask = maskColour | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == opaqueMask)
                row[x] = 0;
    }
}

QIcon applicationIcon()
{
    initPictureResources();
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(render(QStringLiteral(":/pictures/application/1.svg"), QSize(side, side))));
    return icon;
}

} // namespace pictures
