#include "pictures/imagelist.h"
#include "pictures/listtable.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QResource>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <memory>

// Outside the namespace: the resource initialiser is a global symbol. The pictures live in a
// static library, whose resource object the linker may otherwise leave out.
static void initPictureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pictures_plain);
        Q_INIT_RESOURCE(pictures_packed);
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
        for (const ListSpec &l : kListSpecs)
            t.insert(QString::fromLatin1(l.name),
                     {QSize(l.width, l.height), l.mask ? std::optional<QRgb>(l.mask) : std::nullopt});
        return t;
    }();
    return table;
}

// The pictures are rendered from their SVGs at build time. Those stored as they are stay
// where they lie (an image of them copies them before any change); the others are unpacked.
QImage decode(const QString &path, QSize size)
{
    const QResource resource(path);
    const int w = size.width(), h = size.height();
    const qsizetype bytes = qsizetype(w) * h * 4;
    if (resource.compressionAlgorithm() == QResource::NoCompression && resource.size() == bytes &&
        reinterpret_cast<quintptr>(resource.data()) % alignof(QRgb) == 0)
        return QImage(resource.data(), w, h, w * 4, QImage::Format_ARGB32_Premultiplied);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    const QByteArray pixels = resource.uncompressedData();
    if (pixels.size() == bytes)
        std::memcpy(img.bits(), pixels.constData(), size_t(bytes));
    else
        img.fill(Qt::transparent);
    return img;
}

} // namespace

ImageList::ImageList(QString name, QSize size, std::optional<QRgb> maskColour)
    : name_(std::move(name)), size_(size), mask_(maskColour)
{
}

// Only counts the pictures; each one is decoded the first time it is asked for, so a
// window that shows two pictures of a list does not pay for all of them.
void ImageList::load() const
{
    if (loaded_)
        return;
    loaded_ = true;
    initPictureResources();
    if (!size_.isValid())
        return;
    // Counted from the folder's listing: opening each picture's resource would read its
    // length from the pixel data and so bring every picture of the list into memory.
    struct Folder : QResource {
        using QResource::children;
        using QResource::QResource;
    };
    const QStringList names = Folder(QStringLiteral(":/pictures/") + name_).children();
    const QSet<QString> present(names.cbegin(), names.cend());
    int n = 0;
    while (present.contains(QStringLiteral("%1.pixels").arg(n + 1)))
        ++n;
    images_.resize(size_t(n));
    pixmaps_.resize(size_t(n));
}

QString ImageList::picturePath(int index) const
{
    return QStringLiteral(":/pictures/%1/%2.pixels").arg(name_).arg(index);
}

int ImageList::count() const
{
    load();
    return static_cast<int>(images_.size());
}

QImage ImageList::unpack(int index) const
{
    QImage img = decode(picturePath(index), size_);
    if (mask_)
        clearMaskColour(img, *mask_);
    return img;
}

QImage ImageList::image(int index) const
{
    load();
    if (index < 1 || index > static_cast<int>(images_.size()))
        return {};
    QImage &img = images_[index - 1];
    if (img.isNull())
        img = unpack(index);
    return img;
}

// Buttons and toolbar pictures are set again at every new program and link change, so
// the pixmap is kept too.
QPixmap ImageList::pixmap(int index) const
{
    load();
    if (index < 1 || index > static_cast<int>(pixmaps_.size()))
        return {};
    QPixmap &p = pixmaps_[size_t(index - 1)];
    if (p.isNull()) {
        const QImage &kept = images_[size_t(index - 1)];
        // Handed over, not copied: the pixmap shares the pixels with the kept image.
        p = QPixmap::fromImage(kept.isNull() ? unpack(index) : QImage(kept));
    }
    return p;
}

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
    // Read first: a picture with nothing to clear (the stored ones are cleared already)
    // is not copied.
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::find(row, row + image.width(), opaqueMask) != row + image.width()) {
            for (int from = y; from < image.height(); ++from)
                clearMaskPixels(reinterpret_cast<QRgb *>(image.scanLine(from)), image.width(), maskColour);
            return;
        }
    }
}

namespace {

// The application icon at each of its drawn sides, unpacked only when a size is asked
// for: the window system takes them once, and nothing needs to keep them afterwards.
class ApplicationIconEngine final : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    // The largest side that fits, as an icon of pixmaps gives it; below the smallest side
    // that one scaled down.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int want = std::min(size.width(), size.height());
        const std::vector<int> all = sides();
        int side = all.front();
        for (int s : all)
            if (s <= want)
                side = s;
        const QPixmap p = unpack(side);
        return side > want ? p.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation) : p;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> out;
        for (int s : sides())
            out.append(QSize(s, s));
        return out;
    }
    QIconEngine *clone() const override { return new ApplicationIconEngine; }
    QString key() const override { return QStringLiteral("ApplicationIconEngine"); }

private:
    static std::vector<int> sides()
    {
        std::vector<int> all(std::begin(kApplicationIconSides), std::end(kApplicationIconSides));
        all.push_back(listSize(QString::fromLatin1(kApplicationList)).width());
        std::sort(all.begin(), all.end());
        return all;
    }
    static QPixmap unpack(int side)
    {
        const QString list = QString::fromLatin1(kApplicationList);
        const QString path = side == listSize(list).width() ? QStringLiteral(":/pictures/%1/1.pixels").arg(list)
                                                            : QStringLiteral(":/pictures/%1/1-%2.pixels").arg(list).arg(side);
        return QPixmap::fromImage(decode(path, QSize(side, side)));
    }
};

} // namespace

QIcon applicationIcon()
{
    initPictureResources();
    return QIcon(new ApplicationIconEngine);
}

} // namespace pictures
