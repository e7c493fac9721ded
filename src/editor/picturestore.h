#pragma once
#include <QImage>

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
            return index;
        }
        return add(img);
    }
    void clear() { images_.clear(); }

private:
    std::vector<QImage> images_;
};

} // namespace editor
