#pragma once

#include "loopconv/Bitmap.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace loopconv {

// The preview picture (`imgPreview`): shows a picture stretched over its own size. The
// picture is shared, not copied, and scaled once when it is set or the widget resized, not
// at every paint.
class TPreviewPicture : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPicture(QWidget* parent);

    void SetPicture(std::shared_ptr<const TBitmap> picture);
    void Clear();
    bool HasPicture() const { return FSource && !FSource->Empty(); }
    // The picture before scaling; none when there is none.
    const TBitmap* Picture() const { return FSource.get(); }
    // The picture as it is shown, at device pixels; null when there is none.
    const QImage& Shown() const { return FShown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rescale();

    std::shared_ptr<const TBitmap> FSource;
    QImage FShown;
};

} // namespace loopconv
