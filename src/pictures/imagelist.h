#pragma once
// Picture lists as the controls use them: 1-based, every picture of one size.
// The pictures are our own SVGs, rendered at build time onto a transparent background
// (so that stacked layers compose by alpha) and compiled in as bitmaps, each decoded on
// first use.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pictures {

class ImageList {
public:
    // maskColour: pixels of exactly this colour become transparent (lists drawn on a mask colour).
    ImageList(QString name, QSize size, std::optional<QRgb> maskColour = std::nullopt);
    const QString &name() const { return name_; }
    QSize size() const { return size_; }
    int count() const;
    // Index 1..count; anything else gives a null image.
    QImage image(int index) const;
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const;

private:
    void load() const;
    QString picturePath(int index) const;
    QImage unpack(int index) const;
    QString name_;
    QSize size_;
    std::optional<QRgb> mask_;
    mutable bool loaded_ = false;
    mutable std::vector<QImage> images_;
    mutable std::vector<QPixmap> pixmaps_;
};

// The list of that name (for example "imlstGrafosFrame"); an unknown name gives an empty list.
const ImageList &imageList(const QString &name);

// Every list the program has, in no particular order.
QStringList listNames();

// Picture size of a list; an invalid size for an unknown name.
QSize listSize(const QString &name);

// Makes every pixel of exactly maskColour transparent.
void clearMaskColour(QImage &image, QRgb maskColour);

// The icon of the frame window and of the desktop entry, at the usual icon sizes.
QIcon applicationIcon();

} // namespace pictures
