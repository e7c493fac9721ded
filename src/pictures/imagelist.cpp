#include "imagelist.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

namespace pictures {

namespace {

// Picture size of every list, in pixels.
QSize listSize(const QString &name)
{
    static const QHash<QString, QSize> sizes = {
        {QStringLiteral("imlstGrafosFrame"), {95, 119}},
        {QStringLiteral("imlstGrafosMotores"), {95, 119}},
        {QStringLiteral("imlstGrafosSalidas"), {95, 119}},
        {QStringLiteral("imlstGrafosEntradas"), {95, 119}},
        {QStringLiteral("imlstGrafosEsperas"), {95, 119}},
        {QStringLiteral("imlstGrafosCalculos"), {95, 119}},
        {QStringLiteral("imlstGrafosDecisiones"), {95, 119}},
        {QStringLiteral("imlstGrafosSaltos"), {95, 119}},
        {QStringLiteral("imlstGrafosEspecial"), {95, 119}},
    };
    return sizes.value(name, QSize(32, 32));
}

} // namespace

ImageList::ImageList(QString name, QSize size) : name_(std::move(name)), size_(size) {}

void ImageList::load() const
{
    if (loaded_)
        return;
    loaded_ = true;
    for (int i = 1;; ++i) {
        const QString path = QStringLiteral(":/pictures/%1/%2.svg").arg(name_).arg(i);
        if (!QFile::exists(path))
            break;
        QSvgRenderer svg(path);
        QImage img(size_, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        svg.render(&p);
        p.end();
        images_.push_back(img);
    }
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
    return images_[index - 1];
}

QPixmap ImageList::pixmap(int index) const { return QPixmap::fromImage(image(index)); }

QIcon ImageList::icon(int index) const { return QIcon(pixmap(index)); }

const ImageList &imageList(const QString &name)
{
    static QHash<QString, std::shared_ptr<ImageList>> lists;
    auto it = lists.find(name);
    if (it == lists.end())
        it = lists.insert(name, std::make_shared<ImageList>(name, listSize(name)));
    return **it;
}

} // namespace pictures
