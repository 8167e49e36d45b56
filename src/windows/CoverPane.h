#pragma once

#include "library/Cover.h"

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

// The selected book's cover beside the form, scaled to fit and keeping its
// proportions, or a quiet placeholder. While a book is edited the user gives
// it a cover by dropping an image file or a picture on it, pasting one
// (Ctrl+V on the cover) or "Choose Cover...", and takes it away with
// "Remove Cover"; each is checked before it is taken (CoverImage), a refusal
// told through the services.
class CoverPane : public QWidget
{
    Q_OBJECT

public:
    explicit CoverPane(QWidget* parent = nullptr);

    // Shows a cover's thumbnail; a null pixmap shows the placeholder.
    void ShowThumbnail(const QPixmap& thumbnail);
    // Only while a book is edited does the pane take covers.
    void SetEditing(bool editing);
    bool IsEditing() const { return editing_; }

    // The user gave the book this cover, or took it away (nothing).
    std::function<void(const std::optional<Cover>&)> CoverChanged;

    QPushButton* btnChooseCover;
    QPushButton* btnRemoveCover;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ChooseCover();
    void PasteCover();
    void Take(const std::function<Cover()>& read);
    QRect PictureRect() const;

    QPixmap thumbnail_;
    bool editing_ = false;
};
