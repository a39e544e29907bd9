#pragma once

#include <QPixmap>
#include <QWidget>

namespace loopconv {

// A picture component: shows its picture stretched over its own size, or at its natural size
// at the top left. An auto-sized image takes the size of every picture it is given.
class TSkinImage : public QWidget {
    Q_OBJECT
public:
    explicit TSkinImage(QWidget* parent = nullptr, const QString& name = {});

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return FPicture; }
    // False (and nothing changed) when the file is not a picture.
    bool LoadFromFile(const QString& fileName);

    void SetStretch(bool on);
    void SetAutoSize(bool on);
    bool AutoSize() const { return FAutoSize; }
    // The picture's size in widget coordinates; the widget's own size when it has none.
    QSize PictureSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap FPicture;
    bool FStretch = true;
    bool FAutoSize = false;
};

} // namespace loopconv
