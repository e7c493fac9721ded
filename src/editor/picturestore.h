#pragma once
#include <QHashFunctions>
#include <QImage>

#include <unordered_map>
#include <vector>

namespace editor {

// A list of pictures numbered from 1, as the grid and the renderer keep them.
class PictureStore {
public:
    int count() const { return static_cast<int>(images_.size()); }
    bool has(int index) const { return index >= 1 && index <= count(); }
    // A null image outside 1..count.
    QImage at(int index) const { return has(index) ? images_[index - 1] : QImage(); }
    // Returns the new picture's position.
    int add(const QImage &img)
    {
        images_.push_back(img);
        return count();
    }
    // Puts a picture at `index`; an index past the end adds it at the end instead.
    int put(int index, const QImage &img)
    {
        if (has(index)) {
            images_[index - 1] = img;
            // The replaced picture may have been looked up: look them all up anew.
            keys_.clear();
            indexed_ = 0;
            return index;
        }
        return add(img);
    }
    void clear()
    {
        images_.clear();
        keys_.clear();
        indexed_ = 0;
    }
    // The position of a picture equal to `img`, pixel for pixel, or 0. Equal blocks
    // share one picture this way.
    int find(const QImage &img) const
    {
        if (img.isNull())
            return 0;
        // Only a list that is searched pays for the keys, and each picture once.
        for (; indexed_ < count(); ++indexed_)
            keys_.emplace(keyOf(images_[indexed_]), indexed_ + 1);
        const auto [first, last] = keys_.equal_range(keyOf(img));
        for (auto it = first; it != last; ++it)
            if (images_[it->second - 1] == img)
                return it->second;
        return 0;
    }

private:
    // Every fourth row is enough to tell block pictures apart; equal keys are compared whole.
    static size_t keyOf(const QImage &img)
    {
        size_t key = qHashMulti(0, img.width(), img.height(), int(img.format()));
        const qsizetype row = img.bytesPerLine();
        for (int y = 0; y < img.height(); y += 4)
            key = qHashBits(img.constScanLine(y), size_t(row), key);
        return key;
    }

    std::vector<QImage> images_;
    mutable std::unordered_multimap<size_t, int> keys_;
    mutable int indexed_ = 0;
};

} // namespace editor
