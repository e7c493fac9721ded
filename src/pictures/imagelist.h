#pragma once
// Picture lists as the controls use them: 1-based, every picture of one size.
// The pictures are our own SVGs compiled into the binary, rendered once on first use.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

namespace pictures {

class ImageList {
public:
    ImageList(QString name, QSize size);
    const QString &name() const { return name_; }
    QSize size() const { return size_; }
    int count() const;
    // Index 1..count; anything else gives a null image.
    QImage image(int index) const;
    QPixmap pixmap(int index) const;
    QIcon icon(int index) const;

private:
    void load() const;
    QString name_;
    QSize size_;
    mutable bool loaded_ = false;
    mutable std::vector<QImage> images_;
};

// The list of that name (for example "imlstGrafosFrame"); an unknown name gives an empty list.
const ImageList &imageList(const QString &name);

} // namespace pictures
