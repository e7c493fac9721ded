#pragma once
// The one failure type of every loader and file reader or writer: what went wrong,
// as the user is told it.
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace common {

// Why a file could not be read, written or loaded: a message's title and its text.
// Callers that add what they were doing build a new one around `text`.
struct FileError {
    QString title = QStringLiteral("Error");
    QString text;
};

// Why a system call failed, in the application's own words: the system's text would
// be English whatever the language of the windows.
QString systemReason(int error);
inline FileError systemError(int error) { return FileError{.text = systemReason(error)}; }

// What a reader gives: the value, or the failure. True when the value is there.
template <typename T>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    FileResult(FileError error) : held_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &operator*() const & { return std::get<0>(held_); }
    T &operator*() & { return std::get<0>(held_); }
    T &&operator*() && { return std::get<0>(std::move(held_)); }
    const T *operator->() const { return &std::get<0>(held_); }
    T *operator->() { return &std::get<0>(held_); }
    T value_or(T other) const { return *this ? **this : std::move(other); }
    // Only after a failure.
    const FileError &error() const { return std::get<1>(held_); }

    // Equal to a value when it holds that value, as std::optional is.
    friend bool operator==(const FileResult &r, const T &value) { return r && *r == value; }

private:
    std::variant<T, FileError> held_;
};

// What a writer or a loader gives: done, or the failure. Asked with ok() only: a bare
// truth test of "load(...)" would read as "loaded" to some and as "failed" to others.
// Done may come with a warning the user is still to be told (a file that holds the new
// bytes, but whose folder could not be synced).
template <>
class [[nodiscard]] FileResult<void> {
public:
    FileResult() = default;
    FileResult(FileError error) : error_(std::move(error)) {}
    static FileResult warned(QString warning)
    {
        FileResult done;
        done.warning_ = std::move(warning);
        return done;
    }

    bool ok() const { return !error_; }
    // Only after a failure.
    const FileError &error() const { return *error_; }
    // Only after a success: empty when there is nothing to tell.
    const QString &warning() const { return warning_; }

private:
    std::optional<FileError> error_;
    QString warning_;
};

} // namespace common
